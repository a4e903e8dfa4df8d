; Starts a DMA to VRAM in each way that an instruction can write MDMAEN, then writes work RAM through its port by INC
; and by DMA. Every transfer has a source and a target of its own, so that a breakpoint on one stops that one alone.
; It ends on a STP.

.include "snes.inc"

header "BREAKPOINTS", reset, 0, 0

PORT_TARGET = $1000             ; in bank $7E

; Channel `number` sends the four bytes of source `index` to VRAM word $10 x index.
.macro to_vram number, index
    ldx #$10 * index
    stx VMADDL
    put DMAP0 + 16 * number, $01
    put BBAD0 + 16 * number, <VMDATAL
    ldx #.loword(sources + 4 * index)
    stx A1T0L + 16 * number
    put A1B0 + 16 * number, ^sources
    ldx #4
    stx DAS0L + 16 * number
.endmacro

; Moves the direct page onto a register, whose read gives the open bus: a direct operand leaves its byte there.
.macro direct_page address
    pea address
    pld
.endmacro

.code
reset:
    native_mode
    put VMAIN, $80

    to_vram 0, 0
    put MDMAEN, 1

    to_vram 0, 1
    ldx #1
    stx MDMAEN                  ; and 0 to HDMAEN

    to_vram 0, 2
    direct_page MDMAEN
    lda #1
    tsb $00                     ; $00 OR 1
    direct_page 0

    to_vram 1, 3
    direct_page VTIMEH
    inc $01                     ; $01 + 1, so channel 1
    direct_page 0

    to_vram 0, 4
    lda #1
    sta f:MDMAEN

    to_vram 0, 5
    rep #$20
    lda #$0100
    sta VTIMEH                  ; 0 to VTIMEH first
    sep #$20

    to_vram 0, 6
    ldy #MDMAEN - $40
    lda #1
    sta $40,y

    to_vram 0, 7
    rep #$20
    lda #0                      ; one byte
    ldx #.loword(one)
    ldy #MDMAEN
    mvn #^one, #$00
    sep #$20

    ldx #PORT_TARGET
    stx WMADDL
    stz WMADDH
    inc WMDATA                  ; reads PORT_TARGET, writes PORT_TARGET + 1

    put DMAP0, $00
    put BBAD0, <WMDATA
    ldx #.loword(port_source)
    stx A1T0L
    put A1B0, ^port_source
    ldx #4
    stx DAS0L
    direct_page MDMAEN
    lda #1
    tsb $00
    direct_page 0
    stp

sources:
    .byte "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"
one:
    .byte 1
port_source:
    .byte "port"
