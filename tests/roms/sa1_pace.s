; The SA-1 counts as fast as it can, while the main CPU works, then polls RDNMI, then sits in WAI, then copies 32 KB
; of work RAM to VRAM by DMA over and over, for PHASE frames each. The main CPU notes in each NMI how far
; the SA-1 has counted since the last: a word a frame at passes_per_frame.
; The SA-1's loop is one slice long. Last comes an interrupt from the SA-1 that must end the main CPU's WAI at once:
; the SA-1 raises it after RAISE_AT passes of its loop, and the main CPU's handler notes the count that it finds.

.include "snes.inc"
.include "sa1.inc"

sa1_header "SA-1 PACE", reset, nmi, main_irq

PHASE    = 6
FRAMES   = 4 * PHASE
RAISE_AT = 1000

; In I-RAM
passes = $00
raise  = $02                    ; the main CPU asks for the interrupt

.zeropage
frames:   .res 2
previous: .res 2

; In work RAM, where the test reads them
passes_per_frame = $0200
passes_at_irq    = passes_per_frame + 2 * FRAMES

.code
reset:
    native_mode
    ldx #0
    stx frames
    stx previous
    stx IRAM + raise
    start_sa1 sa1_reset
    put NMITIMEN, $80

busy:
    inx
    lda frames
    cmp #PHASE
    bcc busy

poll:
    lda RDNMI
    bpl poll
    lda frames
    cmp #2 * PHASE
    bcc poll

sleep:
    wai
    lda frames
    cmp #3 * PHASE
    bcc sleep

    put VMAIN, $80
    put DMAP0, 1                ; to VMDATAL and VMDATAH in turn
    put BBAD0, <VMDATAL
copy:
    ldx #0
    stx VMADDL
    put_address A1T0L, $7F0000
    ldx #$8000
    stx DAS0L
    put MDMAEN, 1               ; most of a frame, so the NMI often comes only when it ends
    lda frames
    cmp #4 * PHASE
    bcc copy

    stz NMITIMEN                ; nothing but the SA-1 may end the next WAI
    put SIE, $80
    cli
    put IRAM + raise, 1
:   wai
    bra :-

nmi:
    rep #$30
    pha
    phx
    lda IRAM + passes
    tax
    sec
    sbc previous
    stx previous
    ldx frames
    cpx #FRAMES
    bcs :+
    pha
    txa
    asl
    tax
    pla
    sta passes_per_frame,x
:   inc frames
    plx
    pla
    rti

main_irq:
    rep #$20
    pha
    lda IRAM + passes
    sta passes_at_irq
    sep #$20
    put SIC, $80
    rep #$20
    pla
    rti

sa1_reset:
    sa1_native_mode
    rep #$20
    stz passes
:   inc passes
    lda raise
    beq :-

    stz passes                  ; counted afresh, so that the main CPU can tell how late it heard
    ldx #RAISE_AT
:   inc passes
    dex
    bne :-
    sep #$20
    put SCNT, $80
    rep #$20
:   inc passes
    nop
    bra :-
