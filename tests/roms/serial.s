; Once a frame, strobes the controller ports and clocks 32 bits out of each data line. The first bit read ends up
; as bit 31 of its stream.

.include "snes.inc"

header "SERIAL", reset, 0, 0

FIRST_PORT  = $00
SECOND_PORT = $04               ; two streams, with the port's pin high
OTHER_PAIR  = $0C               ; two more, with it low
WHILE_STROBED = $14

.macro shift_into stream
    lsr
    rol stream
    rol stream + 1
    rol stream + 2
    rol stream + 3
.endmacro

.macro read_second_port streams
    ldx #32
:   lda JOYSER1
    shift_into streams
    shift_into streams + 4
    dex
    bne :-
.endmacro

.code
reset:
    native_mode
    put NMITIMEN, 1
frame:
:   lda HVBJOY                  ; wait for the automatic read to begin, and to end
    lsr
    bcc :-
:   lda HVBJOY
    lsr
    bcs :-

    put JOYSER0, 1
    lda JOYSER1
    sta WHILE_STROBED
    stz JOYSER0

    ldx #32
:   lda JOYSER0
    shift_into FIRST_PORT
    dex
    bne :-
    read_second_port SECOND_PORT
    stz WRIO
    read_second_port OTHER_PAIR
    put WRIO, $80
    jmp frame
