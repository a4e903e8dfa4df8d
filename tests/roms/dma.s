; Sends a few bytes everywhere that DMA can, then lets two HDMA channels write a log through the work-RAM port.

.include "snes.inc"

header "DMA", reset, nmi, 0

READ_BACK = $0200
HDMA_LOG  = $1000

.macro channel number, control, port, source
    put DMAP0 + 16 * number, control
    put BBAD0 + 16 * number, <port
    ldx #.loword(source)
    stx A1T0L + 16 * number
    put A1B0 + 16 * number, ^source
.endmacro

.macro transfer control, port, source, count
    channel 0, control, port, source
    ldx #count
    stx DAS0L
    put MDMAEN, 1
.endmacro

.macro vram_address word
    ldx #word
    stx VMADDL
.endmacro

.code
reset:
    native_mode
    put VMAIN, $80
    vram_address $0000
    transfer $01, VMDATAL, digits, 5            ; an odd count ends on a low byte
    vram_address $0010
    transfer $09, VMDATAL, digits, 4            ; fixed
    vram_address $0020
    transfer $11, VMDATAL, (digits + 3), 4      ; falling
    stz CGADD
    transfer $02, CGDATA, digits, 4
    vram_address $0000
    ldx RDVRAML                                 ; the first word comes twice
    transfer $81, RDVRAML, READ_BACK, 4

    channel 1, $00, WMDATA, direct
    channel 2, $42, WMDATA, indirect
    put DASB0 + 16 * 2, ^digits
    put NMITIMEN, $80
:   wai
    bra :-

nmi:
    ldx #HDMA_LOG
    stx WMADDL
    stz WMADDH
    put HDMAEN, %110
    rti

digits:
    .byte "012345"
direct:
    .byte 2, "a"                                ; once, then a line's rest
    .byte $82, "bc"                             ; on each of two lines
    .byte $80, "d"                              ; once in 128 lines
    .byte 1, "e"
    .byte 0
indirect:
    .byte $82
    .word .loword(digits)
    .byte 100
    .word .loword(digits + 4)
    .byte 1
    .word .loword(digits)
    .byte 0
