; Plays one note on the left, and lets it echo once on the right. The tests measure it from the recorded samples.

.include "snes.inc"
.include "sound.inc"

header "TONE", reset, 0, 0

.code
reset:
    native_mode
    upload_sound image, image_end
:   bra :-

.rodata
image:
    sound_image score, again, sine
sine:                                   ; 16 samples a cycle
    .byte $B3, $03, $56, $76, $53, $0D, $BA, $9A, $BD
score:
    dsp DSP_DIR, >SOUND_DIRECTORY
    dsp DSP_MVOLL, 127
    dsp DSP_MVOLR, 1                    ; next to nothing of the note itself
    dsp DSP_EVOLR, 64
    dsp DSP_ESA, $80
    dsp DSP_EDL, 10                     ; 160 ms
    dsp DSP_EON, $01
    dsp DSP_FIR, 127
    dsp DSP_FLG, 0
    instrument 0, 0, 127, 64, $88, $E0  ; rises for 96 ms and holds
    pitch 0, $0400                      ; 500 Hz on the console
again:
    rest 4
    dsp DSP_KOFF, $00
    dsp DSP_KON, $01
    rest 16                             ; half a second
    dsp DSP_KOFF, $01
    rest 12
    repeat_score
image_end:
