; Mode 5 at 512 pixels a line, with every line a batch of its own: two scrolling layers on both screens, and a back
; colour that HDMA fades and that the sub screen is added to.

.include "snes.inc"
.include "picture.inc"

header "HI-RES", reset, nmi, 0

.zeropage
frame: .res 1

.code
reset:
    native_mode
    put INIDISP, $80
    stz frame
    load_colours 0, colours
    load_vram $0000, lattice_tiles
    load_vram $1000, stripe_tiles
    load_vram $2000, map
    put BGMODE, 5
    put BG12NBA, $10
    put BG1SC, $20
    put BG2SC, $20
    put TM, $01
    put TS, $03
    put CGWSEL, $02             ; colour math takes the sub screen
    put CGADSUB, $63            ; and averages
    put COLDATA, $88
    set_hdma 1, 3, CGADD, fade
    put NMITIMEN, $80
:   wai
    bra :-

nmi:
    inc frame
    lda frame
    sta BG1HOFS
    stz BG1HOFS
    sta BG2VOFS
    stz BG2VOFS
    put HDMAEN, $02
    put INIDISP, $0F
    lda RDNMI
    rti

.rodata
colours:
    colour 0, 0, 0
    colour 31, 31, 31
    colour 31, 20, 4
    colour 4, 24, 31
colours_end:

; The two halves of a cross in colour 1, one hi-res pixel thick.
lattice_tiles:
    .repeat 2, half
        .repeat 8, row
            .word ($8000 >> (2 * row) | 1 << (2 * row)) >> (8 - 8 * half) & $FF
        .endrepeat
        .res 16
    .endrepeat
lattice_tiles_end:

; Stripes of colours 2 and 3, with gaps between them.
stripe_tiles:
    .repeat 2, half
        .repeat 8, row
            .byte $7E * half * (row > 0), $7E * (row > 0)
        .endrepeat
    .endrepeat
stripe_tiles_end:

map:
    .res 2048
map_end:

fade:
    back_colour_fade 112, 0, 0, 16, 16, 0, 16
    back_colour_fade 112, 16, 0, 16, 24, 12, 0
    .byte 0
