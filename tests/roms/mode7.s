; A flight over a tiled floor: mode 7 with a new matrix on every line, and a haze added towards the horizon.

.include "snes.inc"
.include "picture.inc"

header "MODE 7", reset, nmi, 0

.zeropage
distance: .res 2

.code
reset:
    native_mode
    put INIDISP, $80
    stz distance
    stz distance + 1
    load_colours 0, colours

    stz VMAIN                   ; the map goes to the low bytes
    ldx #0
    stx VMADDL
    .repeat 16
        send 0, VMDATAL, map, 1024
    .endrepeat
    put VMAIN, $80              ; and the tiles to the high bytes
    ldx #0
    stx VMADDL
    send 0, VMDATAH, tiles, 2 * 64

    put BGMODE, 7
    put TM, $01
    put CGADSUB, $01            ; add the fixed colour to BG1
    put_twice M7X, 128
    set_hdma 1, 3, M7A, matrix_ab
    set_hdma 2, 3, M7C, matrix_cd
    set_hdma 3, 0, COLDATA, haze
    put NMITIMEN, $80
:   wai
    bra :-

.macro copy_twice register, source
    lda source
    sta register
    lda source + 1
    sta register
.endmacro

nmi:
    rep #$20
    dec distance
    lda distance
    and #1023
    sta distance
    sep #$20
    copy_twice BG1VOFS, distance
    copy_twice M7Y, distance
    put HDMAEN, $0E
    put INIDISP, $0F
    lda RDNMI
    rti

.rodata
colours:
    colour 0, 0, 0
    colour 4, 10, 20
    colour 20, 12, 4
    colour 2, 2, 4
colours_end:

; Eight rows of a chequerboard whose squares are four tiles wide.
map:
    .repeat 1024, i
        .byte (i / 4 + i / 512) & 1
    .endrepeat

; Two plain tiles with a dark joint.
tiles:
    .repeat 2 * 64, i
        .byte 1 + i / 64 | 3 * ((i & 7) = 0 .or (i & 56) = 0)
    .endrepeat

; The floor shrinks with its distance, and is turned by the angle whose tangent is 5/12.
.macro matrix_table first, second
    .repeat 2, half
        .byte $80 | 112
        .repeat 112, i
            .word .loword(first * 40000 / (half * 112 + i + 40) / 13), .loword(second * 40000 / (half * 112 + i + 40) / 13)
        .endrepeat
    .endrepeat
    .byte 0
.endmacro

matrix_ab: matrix_table 12, -20
matrix_cd: matrix_table 5, 48

haze:
    .repeat 2, half
        .byte $80 | 112
        .repeat 112, i
            .byte $E0 | 1000 / (half * 112 + i + 40) - 3
        .endrepeat
    .endrepeat
    .byte 0
