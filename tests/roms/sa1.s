; Gives each unit of the SA-1 some work on the fourth megabyte of the image, which the test appends and fills. The two
; processors hand over to each other by interrupts, and each notes the flags that it finds as it takes one.

.include "snes.inc"
.include "picture.inc"
.include "sa1.inc"

sa1_header "SA-1 UNITS", reset, 0, main_irq

DATA     = $D00000

; In BW-RAM
SUM      = BWRAM + $0000
DIVISION = BWRAM + $0008
MAIN_LOG = $0010                ; through the main CPU's window
COPY     = BWRAM + $1000
FIELDS   = $2000                ; through the SA-1's window
BITMAP   = $4000                ; 32 by 16 pixels of 4 bits

; In I-RAM
sa1_irqs = $00
sa1_log  = $01
TILES    = $0400

.zeropage
main_irqs: .res 2

.code
reset:
    native_mode
    ldx #0
    stx main_irqs
    ldx #.loword(sa1_irq)
    stx CIV
    put SIE, $A0
    cli
    start_sa1 sa1_reset
:   inx
    bra :-

main_irq:
    phx
    ldx main_irqs
    inc main_irqs
    lda SFR
    sta $6000 + MAIN_LOG,x
    sta SIC
    bit #$20
    beq :+
    put VMAIN, $80
    ldx #0
    stx VMADDL
    send 1, VMDATAL, (BWRAM + BITMAP), 256
    put CCNT, $83
:   plx
    rti

sa1_irq:
    pha
    phx
    lda #0
    xba
    lda sa1_irqs
    tax
    lda CFR
    sta sa1_log,x
    sta CIC
    inc sa1_irqs
    plx
    pla
    rti

sa1_reset:
    sa1_native_mode
    stz sa1_irqs
    put CIE, $A0
    put DXB, 3
    put BMAP, FIELDS / $2000
    cli

    put DCNT, $84               ; ROM to BW-RAM
    ldx #256
    stx DTC
    put_address SDA, DATA + $1234
    put_address DDA, COPY

    put MCNT, 2                 ; the sum of the products of its pairs of words
    rep #$20
    ldx #0
:   lda COPY,x
    sta MA
    lda COPY + 2,x
    sta MB
    inx
    inx
    inx
    inx
    cpx #256
    bne :-
    lda MR
    sta SUM
    lda MR + 2
    sta SUM + 2
    lda MR + 4
    sta SUM + 4

    lda #1                      ; its first word by 100
    sta MCNT
    lda COPY
    sta MA
    lda #100
    sta MB
    lda MR
    sta DIVISION
    lda MR + 2
    sta DIVISION + 2
    sep #$20

    put VBD, $85                ; 128 fields of 5 bits, over the end of a bank
    put_address VDA, DATA + $FFE1
    ldx #0
:   lda VDP
    bit VDP + 1
    and #$1F
    sta $6000,x
    inx
    cpx #128
    bne :-

    put DCNT, $A0               ; two tiles of 8 bits through the registers
    stz CDMA
    ldx #TILES
    stx DDA
    ldx #0
rows:
    ldy #0
:   lda DATA + $20000,x
    sta BRF,y
    inx
    iny
    cpy #16
    bne :-
    cpx #128
    bne rows

    ldx #0                      ; a bitmap, which the main CPU fetches as tiles
:   lda DATA + $30000,x
    sta PIXELS + 2 * BITMAP,x
    inx
    cpx #32 * 16
    bne :-
    put DCNT, $B0
    put CDMA, 2 << 2 | 1
    stx DDA
    wai

    put CDMA, $80
    put SCNT, $8C
    stp
