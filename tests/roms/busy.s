; Keeps the CPU at work for the whole frame, with no loop that could be skipped as idle.

.include "snes.inc"

header "BUSY", reset, 0, 0

.zeropage
sum:     .res 2
pointer: .res 2

.bss
table:   .res 512

.code
reset:
    native_mode
    rep #$20
    lda #table
    sta pointer
pass:
    ldx #0
    ldy #510
:   lda table,x
    adc sum
    sta sum
    eor (pointer),y
    jsr scramble
    sta table,x
    inx
    inx
    dey
    dey
    bpl :-
    bra pass

scramble:
    pha
    asl
    adc #$1234
    eor 1,s
    sta 1,s
    pla
    rts
