; The Super FX plots a new picture of spreading rings for every frame: 256 by 128 pixels in 16 colours, which takes
; it 132,000 instructions. The picture is sent to VRAM while the lines above and below it are blank.
;
; The colour of a pair of pixels is bits 8 to 11 of x * x + y * y - 64 * frame, with x and y counted from the middle.

.include "snes.inc"

header "SUPER FX BUSY", reset, 0, 0, $20, $13

FX_R0    = $3000
FX_R15   = $301E
FX_SFR   = $3030
FX_PBR   = $3034
FX_SCBR  = $3038
FX_SCMR  = $303A
FX_GO    = $20

TOP      = 48                   ; the picture's first line on the screen
HEIGHT   = 128
MAP      = $4000                ; in VRAM, in words

; The chip's instructions that the job uses.
.define fx_stop         .byte $00
.define fx_nop          .byte $01
.define fx_cache        .byte $02
.define fx_bne(target)  .byte $08, <(target - (* + 1))
.define fx_to(n)        .byte $10 + n
.define fx_loop         .byte $3C
.define fx_plot         .byte $4C
.define fx_color        .byte $4E
.define fx_cmode        .byte $3D, $4E
.define fx_add(n)       .byte $50 + n
.define fx_sub(n)       .byte $60 + n
.define fx_mult(n)      .byte $80 + n
.define fx_ibt(n, v)    .byte $A0 + n, <(v)
.define fx_from(n)      .byte $B0 + n
.define fx_hib          .byte $C0
.define fx_inc(n)       .byte $D0 + n
.define fx_dec(n)       .byte $E0 + n
.define fx_iwt(n, v)    .byte $F0 + n, <(v), >(v)

.macro wait_for_line line
    ldx #line
    stx VTIMEL
    wai
    lda TIMEUP
.endmacro

.code
reset:
    native_mode
    put INIDISP, $80
    put BGMODE, 1
    put BG1SC, >MAP
    stz BG12NBA
    put TM, $01
    put BG1HOFS, 128            ; the chip takes x as signed, which puts the middle at column 0
    stz BG1HOFS
    put BG1VOFS, <-(TOP + 1)
    put BG1VOFS, >-(TOP + 1)

    stz CGADD
    ldx #0
:   lda palette,x
    sta CGDATA
    inx
    cpx #32
    bne :-

    ; The chip's tiles run down the columns.
    put VMAIN, $81
    rep #$20
    ldx #0
    ldy #MAP
column:
    sty VMADDL
:   stx VMDATAL
    inx
    txa
    and #HEIGHT / 8 - 1
    bne :-
    iny
    cpy #MAP + 32
    bne column

    ; The chip has the ROM to itself while it runs.
    lda #show_end - show - 1
    ldx #show
    ldy #in_ram
    mvn #0, #0
    sep #$20

    put VMAIN, $80
    put DMAP0, $01
    put BBAD0, <VMDATAL
    put A1B0, $70
    put NMITIMEN, $20
    stz FX_PBR
    stz FX_SCBR
    put FX_SCMR, $19            ; ROM, RAM, 128 lines, 16 colours
    ldy #0
    jmp in_ram

show:
    sty FX_R0 + 2 * 7
    ldx #job
    stx FX_R15
    wait_for_line TOP
    put INIDISP, $0F
    wait_for_line TOP + HEIGHT
    put INIDISP, $80
:   lda FX_SFR
    and #FX_GO
    bne :-

    ldx #0
    stx VMADDL
    stx A1T0L
    ldx #256 * HEIGHT / 2
    stx DAS0L
    put MDMAEN, $01

    rep #$21
    tya
    adc #64
    tay
    sep #$20
    bra show
show_end:

; R7 is 64 * frame. R3 is the part of the sum that stays the same along a line, R4 is y, and R5 counts the lines.
job:
    fx_ibt 0, 1                 ; colour 0 is plotted too
    fx_cmode
    fx_ibt 1, 0
    fx_ibt 2, 0
    fx_ibt 4, -HEIGHT / 2
    fx_iwt 5, HEIGHT
    fx_iwt 13, pair
    fx_cache
line:
    fx_from 4
    fx_mult 4
    fx_to 3
    fx_sub 7
    fx_iwt 12, 256 / 2
pair:
    fx_from 1
    fx_mult 1
    fx_add 3
    fx_hib
    fx_color
    fx_plot
    fx_loop
    fx_plot

    fx_inc 4
    fx_dec 5
    fx_bne line
    fx_inc 2
    fx_stop
    fx_nop

.bss
in_ram: .res show_end - show

.rodata
palette:
    .repeat 16, i
        .if i < 8
            .word (i * 4) | (i * 2 + 2) << 5 | (12 + i) << 10
        .else
            .word (63 - i * 4) | (34 - i * 2) << 5 | (28 - i) << 10
        .endif
    .endrepeat
