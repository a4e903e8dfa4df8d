; Shows whatever a test has put in banks 1 to 3: all of VRAM, CGRAM and OAM, a list of register writes and two HDMA
; tables.

.include "snes.inc"
.include "picture.inc"

header "SCENE", reset, nmi, 0

low_vram    = $018000
high_vram   = $028000
cgram       = $038000
oam         = $038200
writes      = $038600           ; pairs of a port's low byte and a value, up to a port of $FF
bg1_scrolls = $039000           ; for BG1HOFS
matrix_as   = $03A000           ; for M7A

.code
reset:
    native_mode
    put INIDISP, $80
    put VMAIN, $80
    send 1, VMDATAL, low_vram, $8000
    send 1, VMDATAL, high_vram, $8000
    send 0, CGDATA, cgram, 512
    send 0, OAMDATA, oam, 512 + 32

    ldx #0
:   lda #.hibyte(INIDISP)
    xba
    lda f:writes,x
    tay
    inc
    beq :+
    lda f:writes + 1,x
    sta a:0,y
    inx
    inx
    bra :-

:   set_hdma 1, 2, BG1HOFS, bg1_scrolls
    set_hdma 2, 2, M7A, matrix_as
    put NMITIMEN, $80
:   wai
    bra :-

nmi:
    put HDMAEN, $06
    rti
