; A balloon ride at dusk: steer with the pad and catch the stars. Three layers scroll at their own speeds under an
; HDMA sky, and the best score is kept in battery RAM.

.include "snes.inc"
.include "picture.inc"

header "VORLEN DEMO", reset, nmi, 0, $20, $02, 1

.include "demo/scenery.inc"
.include "demo/sprites.inc"
.include "demo/tune.inc"

STAR_COUNT = 8
SAVE_MARK  = $5256              ; "VR"

; Battery RAM
save_mark  = $700000
best_score = $700002
power_ons  = $700004

; A sprite's attributes, as the high byte of its tile word
BEHIND_MOUNTAINS = $0000
IN_FRONT         = $3000

.zeropage
sprite_x:    .res 2             ; the arguments of add_sprite
sprite_y:    .res 2
sprite_size: .res 2             ; 0 for 8 x 8 pixels, 2 for 32 x 32
next_sprite: .res 2
digits:      .res 2

.bss
score:       .res 2             ; $7E0200
balloon_x:   .res 2             ; $7E0202
balloon_y:   .res 2             ; $7E0204
frame:       .res 2             ; $7E0206
random:      .res 2
star_x:      .res 2 * STAR_COUNT
star_y:      .res 2 * STAR_COUNT
oam:         .res 512 + 32

.code
reset:
    native_mode
    put INIDISP, $80
    jsr start_tune
    jsr set_up_picture
    rep #$20
    jsr open_save
    jsr start_game
    jsr place_sprites
    sep #$20
    put NMITIMEN, $81           ; the NMI, and the automatic reading of the pads
    rep #$20

main_loop:
    wai
:   lda HVBJOY
    lsr
    bcs :-                      ; until the pads have been read
    inc frame
    jsr steer_balloon
    jsr move_stars
    jsr place_sprites
    bra main_loop

; Sets a layer's horizontal scroll to the frame count, halved so many times.
.macro scroll register, halvings
    rep #$20
    lda frame
    .repeat halvings
        lsr
    .endrepeat
    sep #$20
    sta register
    stz register
.endmacro

nmi:
    rep #$30
    pha
    phx
    scroll BG1HOFS, 0
    scroll BG2HOFS, 1
    scroll BG3HOFS, 3
    stz OAMADDL
    stz OAMADDH
    send 0, OAMDATA, oam, 512 + 32
    put HDMAEN, $02
    put INIDISP, $0F
    lda RDNMI
    rep #$20
    plx
    pla
    rti

.a8
set_up_picture:
    load_vram $0000, meadow_tiles
    load_vram $1000, forest_tiles
    load_vram $3000, mountain_tiles
    load_vram $4000, sprite_tiles
    load_vram $7000, maps
    load_colours 0, landscape_colours
    load_colours 128, sprite_colours
    put BGMODE, 1
    put BG12NBA, $10
    put BG34NBA, $03
    put BG1SC, $70
    put BG2SC, $74
    put BG3SC, $78
    put OBSEL, $22              ; 8 and 32 pixels, tiles at $4000
    put TM, $17
    set_hdma 1, 3, CGADD, sky
    rts

; From here on all registers have 16 bits.
.a16

open_save:
    lda #SAVE_MARK
    cmp save_mark
    beq :+
    sta save_mark
    lda #0
    sta best_score
    sta power_ons
:   lda power_ons
    inc
    sta power_ons
    rts

start_game:
    stz score
    stz frame
    lda #64
    sta balloon_x
    sta balloon_y
    sta random
    ldx #2 * STAR_COUNT - 2
:   jsr renew_star
    txa
    asl
    asl
    asl
    asl
    adc #112
    sta star_x,x
    dex
    dex
    bpl :-
    rts

; Steps a coordinate while a button is held, unless it has reached its limit.
.macro steer button, coordinate, limit, step
    lda JOY1L
    and #button
    beq :+
    lda coordinate
    cmp #limit
    beq :+
    clc
    adc #.loword(step)
    sta coordinate
:
.endmacro

steer_balloon:
    steer $0100, balloon_x, 224, 2
    steer $0200, balloon_x, 0, -2
    steer $0400, balloon_y, 168, 2
    steer $0800, balloon_y, 8, -2
    rts

move_stars:
    ldx #2 * STAR_COUNT - 2
@star:
    dec star_x,x
    lda star_x,x
    cmp #.loword(-8)
    beq @renew
    sec
    sbc balloon_x
    cmp #26
    bcs @next
    lda star_y,x
    adc #4                      ; its middle
    sec
    sbc balloon_y
    cmp #32
    bcs @next
    jsr catch_star
@renew:
    jsr renew_star
@next:
    dex
    dex
    bpl @star
    rts

catch_star:
    inc score
    lda score
    cmp best_score
    bcc :+
    sta best_score
:   rts

; Puts star X beyond the right edge, at a new height.
renew_star:
    lda random
    asl
    asl
    sec
    adc random
    sta random
    xba
    and #127
    clc
    adc #28
    sta star_y,x
    lda #256
    sta star_x,x
    rts

.macro move_to left, top
    lda #left
    sta sprite_x
    lda #top
    sta sprite_y
.endmacro

; Sets the carry for half of every 2^(shifts) frames.
.macro blink shifts
    lda frame
    .repeat shifts
        lsr
    .endrepeat
.endmacro

; Fills the copy of OAM, from the front of the picture to the back.
place_sprites:
    jsr clear_sprites
    stz sprite_size
    jsr place_scores
    jsr place_stars
    lda #2
    sta sprite_size

    lda balloon_x
    sta sprite_x
    blink 6
    lda balloon_y
    adc #0
    sta sprite_y
    lda #IN_FRONT | BALLOON_TILE
    jsr add_sprite

    move_to 150, 34
    jsr place_cloud
    move_to 20, 52
    jsr place_cloud
    move_to 176, 84
    lda #BEHIND_MOUNTAINS | SUN_TILE
    jmp add_sprite

place_scores:
    move_to 8, 8
    lda #IN_FRONT | STAR_TILE + 1
    jsr add_sprite
    lda score
    jsr add_number
    move_to 104, 8
    lda #IN_FRONT | TITLE_TILE
    ldy #6
    jsr add_word
    move_to 188, 8
    lda #IN_FRONT | BEST_TILE
    ldy #4
    jsr add_word
    lda best_score
    jmp add_number

place_stars:
    ldy #2 * STAR_COUNT - 2
:   lda star_x,y
    sta sprite_x
    lda star_y,y
    sta sprite_y
    blink 4
    lda #IN_FRONT | STAR_TILE
    adc #0
    jsr add_sprite
    dey
    dey
    bpl :-
    rts

; A cloud drifts from where it began, round a circle of 512 pixels.
place_cloud:
    blink 4
    eor #$FFFF
    sec
    adc sprite_x
    sta sprite_x
    lda #BEHIND_MOUNTAINS | CLOUD_TILE
    jsr add_sprite
    lda #BEHIND_MOUNTAINS | CLOUD_TILE + 4
    jmp add_sprite

; Adds the last three decimal digits of A, after a small gap.
add_number:
    pha
    lda sprite_x
    clc
    adc #4
    sta sprite_x
    pla
    ldy #0
@digit:
    stz digits
    sec
:   inc digits
    sbc powers_of_ten,y
    bcs :-
    adc powers_of_ten,y
    pha
    tya
    beq :+                      ; the thousands are not shown
    lda digits
    clc
    adc #IN_FRONT | DIGIT_TILE - 1
    jsr add_sprite
:   pla
    iny
    iny
    cpy #8
    bne @digit
    rts

powers_of_ten:
    .word 1000, 100, 10, 1

; Adds Y sprites, with the tiles from A on.
add_word:
    pha
    jsr add_sprite
    pla
    inc
    dey
    bne add_word
    rts

clear_sprites:
    stz next_sprite
    lda #224 << 8               ; below the screen
    ldx #512 - 4
:   sta oam,x
    dex
    dex
    dex
    dex
    bpl :-
    ldx #32 - 2
:   stz oam + 512,x
    dex
    dex
    bpl :-
    rts

; Adds a sprite with the tile word in A, and moves sprite_x on past it. Keeps Y.
add_sprite:
    phy
    pha
    lda next_sprite
    asl
    asl
    tax
    lda sprite_x
    sta oam,x
    lda sprite_y
    sta oam + 1,x
    pla
    sta oam + 2,x

    ; Each word of the high table has two bits for each of eight sprites: the top bit of X, and the size.
    lda next_sprite
    and #7
    tay
    lda next_sprite
    lsr
    lsr
    and #$FFFE
    tax
    lda sprite_x + 1
    and #1
    ora sprite_size
:   dey
    bmi :+
    asl
    asl
    bra :-
:   ora oam + 512,x
    sta oam + 512,x

    inc next_sprite
    ldx sprite_size
    lda sprite_x
    clc
    adc sprite_widths,x
    sta sprite_x
    ply
    rts

sprite_widths:
    .word 8, 32
