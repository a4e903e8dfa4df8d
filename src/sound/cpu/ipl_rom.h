#pragma once

#include "sound/sound_unit_state.h"

namespace vorlen {

/// The boot program: takes blocks from the main CPU through the ports, then jumps where it is told.
/// Games jump back into it to load more, so every address in it matters.
// clang-format off
constexpr std::array<u8, IplRomSize> SoundIplRom = {
    0xCD, 0xEF,       // FFC0 reset:   MOV X,#$EF
    0xBD,             // FFC2          MOV SP,X
    0xE8, 0x00,       // FFC3          MOV A,#$00
    0xC6,             // FFC5 clear:   MOV (X),A        zero the direct page from $EF down to $01
    0x1D,             // FFC6          DEC X
    0xD0, 0xFC,       // FFC7          BNE clear
    0x8F, 0xAA, 0xF4, // FFC9 ready:   MOV $F4,#$AA     announce that it is listening
    0x8F, 0xBB, 0xF5, // FFCC          MOV $F5,#$BB
    0x78, 0xCC, 0xF4, // FFCF wait:    CMP $F4,#$CC
    0xD0, 0xFB,       // FFD2          BNE wait
    0x2F, 0x19,       // FFD4          BRA command
    0xEB, 0xF4,       // FFD6 block:   MOV Y,$F4        a block starts when the counter in port 0 is 0
    0xD0, 0xFC,       // FFD8          BNE block
    0x7E, 0xF4,       // FFDA byte:    CMP Y,$F4
    0xD0, 0x0B,       // FFDC          BNE other
    0xE4, 0xF5,       // FFDE          MOV A,$F5        take the byte and echo its number
    0xCB, 0xF4,       // FFE0          MOV $F4,Y
    0xD7, 0x00,       // FFE2          MOV ($00)+Y,A
    0xFC,             // FFE4          INC Y
    0xD0, 0xF3,       // FFE5          BNE byte
    0xAB, 0x01,       // FFE7          INC $01
    0x10, 0xEF,       // FFE9 other:   BPL byte         a counter that has jumped ahead ends the block
    0x7E, 0xF4,       // FFEB          CMP Y,$F4
    0x10, 0xEB,       // FFED          BPL byte
    0xBA, 0xF6,       // FFEF command: MOVW YA,$F6      ports 2 and 3 give the address
    0xDA, 0x00,       // FFF1          MOVW $00,YA
    0xBA, 0xF4,       // FFF3          MOVW YA,$F4
    0xC4, 0xF4,       // FFF5          MOV $F4,A
    0xDD,             // FFF7          MOV A,Y
    0x5D,             // FFF8          MOV X,A
    0xD0, 0xDB,       // FFF9          BNE block        port 1 is 0 to run, anything else to load
    0x1F, 0x00, 0x00, // FFFB          JMP ($0000+X)
    0xC0, 0xFF,       // FFFE          the reset vector
};
// clang-format on

} // namespace vorlen
