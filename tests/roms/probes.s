; Reads back what games probe before they trust the console: the auto-joypad busy bit, with auto-joypad reading off
; and on, and an HDMA channel's line counter as it counts down. Each reading is a byte from RESULTS on.

.include "snes.inc"

header "PROBES", reset, nmi, 0

RESULTS = $0200
CHANNEL = $70                   ; channel 7's registers

.code
reset:
    native_mode
    put NMITIMEN, $80
    wai                         ; to the first line of V-blank, with auto-joypad reading off
    lda HVBJOY
    sta RESULTS + 0             ; not busy
    put NMITIMEN, $81
    wai
    lda HVBJOY
    sta RESULTS + 1             ; busy
    put NMITIMEN, $80           ; switched off while it reads
    lda HVBJOY
    sta RESULTS + 2

    put DMAP0 + CHANNEL, $00    ; one byte a line to COLDATA, with no component chosen
    put BBAD0 + CHANNEL, <COLDATA
    ldx #.loword(table)
    stx A1T0L + CHANNEL
    put A1B0 + CHANNEL, ^table
    put HDMAEN, $80
:   bit HVBJOY                  ; to the next frame, where the channel starts
    bmi :-
    jsr next_line
    put NTRL0 + CHANNEL, $FF    ; repeat, 127 lines
    jsr next_line
    lda NTRL0 + CHANNEL
    sta RESULTS + 3             ; $FE
    jsr next_line
    lda NTRL0 + CHANNEL
    sta RESULTS + 4             ; $FD
    put NTRL0 + CHANNEL, $05    ; once, 5 lines
    jsr next_line
    lda NTRL0 + CHANNEL
    sta RESULTS + 5             ; $04

:   wai
    bra :-

; Returns early on the next line, after that line's HDMA.
next_line:
:   bit HVBJOY
    bvs :-
:   bit HVBJOY
    bvc :-
:   bit HVBJOY
    bvs :-
    rts

nmi:
    rti

table:
    .byte $7F
    .res 127
    .byte 0
