; Keeps both processors at work for the whole frame. The SA-1 plots rings into a bitmap with its arithmetic unit, over
; and over; the main CPU fetches a strip of it as tiles in each V-blank, and counts in between.

.include "snes.inc"
.include "picture.inc"
.include "sa1.inc"

sa1_header "SA-1 BUSY", reset, nmi, 0

STRIP_SIZE = $1000
STRIPS     = 7
TILE_MAP   = $4000

; In I-RAM
down  = $00
phase = $02

.zeropage
strip: .res 2
count: .res 2

.code
reset:
    native_mode
    start_sa1 sa1_reset
    put INIDISP, $80
    load_colours 0, colours
    put VMAIN, $80
    ldx #TILE_MAP
    stx VMADDL
    ldx #0
    stx strip
:   stx VMDATAL
    inx
    cpx #32 * 28
    bne :-
    put BGMODE, 1
    put BG1SC, >TILE_MAP
    stz BG12NBA
    put_twice BG1VOFS, $3FF
    put TM, 1
    put INIDISP, $0F
    put NMITIMEN, $80
    rep #$20
:   lda count
    adc IRAM + phase
    sta count
    inx
    bra :-

nmi:
    pha
    lda strip
    sta A1T0L
    lsr
    sta VMADDL
    lda #<VMDATAL << 8 | 1
    sta DMAP0
    lda #STRIP_SIZE
    sta DAS0L
    clc
    adc strip
    cmp #STRIPS * STRIP_SIZE
    bcc :+
    lda #0
:   sta strip
    sep #$20
    put A1B0, ^BWRAM
    put MDMAEN, 1
    rep #$20
    pla
    rti

sa1_reset:
    sa1_native_mode
    put DCNT, $B0               ; 32 characters wide, 4 bits a pixel
    put CDMA, 5 << 2 | 1
    stx DDA
    rep #$20
    stz phase
picture:
    ldx #0
    lda #.loword(-112)
    sta down
line:
    ldy #.loword(-128)
pixel:
    lda #2                      ; the square of the distance from the middle
    sta MCNT
    sty MA
    sty MB
    lda down
    sta MA
    sta MB
    lda MR + 1
    sep #$20
    sec
    sbc phase
    sta PIXELS,x
    rep #$20
    inx
    iny
    cpy #128
    bne pixel
    inc down
    cpx #256 * 224
    bne line
    inc phase
    bra picture

.rodata
colours:
    .repeat 16, i
        colour 2 * i, i * i / 8, 20 - i
    .endrepeat
colours_end:
