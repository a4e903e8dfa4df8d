; The demo's music by itself: eight voices with echo, while the main CPU sleeps.

.include "snes.inc"

header "TUNE", reset, 0, 0

.code
reset:
    native_mode
    jsr start_tune
:   wai
    bra :-

.include "demo/tune.inc"
