; Takes the NMI and an H/V IRQ every frame while it calls subroutines, follows pointers, feeds the work-RAM port, runs
; DMA, polls and waits. Whatever shifts the timing by one instruction shows in RAM, because the handlers fold the beam's
; position and the interrupted address into a sum.

.include "snes.inc"

header "INTERRUPTS", reset, nmi, irq

.zeropage
frames:  .res 1                 ; $00
irqs:    .res 1                 ; $01
sum:     .res 1                 ; $02
pointer: .res 2

.code
reset:
    native_mode
    ldx #0
    stx frames
    stz sum
    ldx #$0400
    stx pointer
    stx WMADDL
    stz WMADDH
    put HTIMEL, 100
    stz HTIMEH
    put VTIMEL, 20
    stz VTIMEH
    put NMITIMEN, $B0
    cli
frame:
    ldy #0
:   jsr work
    iny
    cpy #100
    bne :-

    ldx #$8000                  ; ROM to the work-RAM port
    stx DMAP0
    stx A1T0L
    stz A1B0
    ldx #32
    stx DAS0L
    put MDMAEN, 1

    lda frames
    lsr
    bcs poll
    wai
    bra frame
poll:
    lda frames
:   cmp frames
    beq :-
    bra frame

work:
    lda (pointer),y
    adc sum
    sta (pointer),y
    inc WMDATA
    rts

.macro fold_position
    lda STAT78
    lda SLHV
    lda OPHCT
    adc sum
    adc 3,s
    rol
    sta sum
.endmacro

nmi:
    pha
    fold_position
    inc frames
    pla
    rti

irq:
    pha
    fold_position
    inc irqs
    lda TIMEUP
    pla
    rti
