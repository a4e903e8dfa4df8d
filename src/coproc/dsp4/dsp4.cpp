/*
 * Collects commands and their blocks byte by byte, and hands each full block to the step set for
 * it. Steps put answers in the shared port record and may ask for another block through Expect.
 * Until the answers are used up, a written byte is not taken as input.
 */
#include "coproc/dsp4/dsp4.h"

#include "coproc/dsp4/port_state.h"
#include "coproc/dsp4/road.h"
#include "coproc/dsp4/sprites.h"

#include <algorithm>

namespace vorlen {
namespace {

using namespace dsp4;

Dsp4PortState& port = dsp4PortState;

/// The multiplier has 31 bits, so the one product that needs more comes out negative.
void Dsp4Multiply() {
    const s32 product = port.Word(0) * port.Word(1) << 1 >> 1;
    port.PutWord(product);
    port.PutWord(product >> 16);
}

/// A signed nibble stands for 48 times its value.
void Dsp4ExpandNibbles() {
    // The shift brings the nibble to the top of a 16-bit word and the cast gives it its sign, so
    // 0xF becomes -1 and goes out as -48.
    for (const int nibble : {2, 3, 0, 1})
        port.PutWord(48 * (static_cast<s16>(port.Word(1) << (12 - 4 * nibble)) >> 12));
}

/// 341 / 16384 is the chip's 1 / 48.
void Dsp4PackNibbles() {
    // Bits from 14 up are kept, which rounds down: 48 * 341 is 16368, just short of 16384, so 48
    // packs to 0 and 49 to 1.
    u16 packed = 0;
    for (int nibble = 0; nibble < 4; ++nibble)
        packed |= Bits(port.Word(nibble) * 341, 14, 4) << 4 * nibble;
    port.PutWord(packed);
}

struct Command {
    u16 Code;
    u8 FirstBlockWords;
    void (*FirstStep)();
};

constexpr Command Commands[] = {
    {0x0000, 2, Dsp4Multiply},      {0x0001, 18, Dsp4ProjectRoad},      {0x0003, 0, [] { Dsp4ResetRowCounts(33); }},
    {0x0005, 0, Dsp4ClearOamHigh},  {0x0006, 0, Dsp4ReadOamHigh},       {0x0007, 11, Dsp4ProjectRoadFromTable},
    {0x0008, 36, Dsp4ProjectEdges}, {0x0009, 7, Dsp4PlaceSprites},      {0x000A, 3, Dsp4ExpandNibbles},
    {0x000B, 3, Dsp4AddSprite},     {0x000D, 17, Dsp4ProjectRoadLanes}, {0x000E, 0, [] { Dsp4ResetRowCounts(16); }},
    {0x0011, 4, Dsp4PackNibbles},
};

void TakeCommandByte(u8 value) {
    port.CommandLowReceived = !port.CommandLowReceived;
    if (port.CommandLowReceived) {
        port.CommandLow = value;
        return;
    }

    const auto* command = std::ranges::find(Commands, MakeWord(port.CommandLow, value), &Command::Code);
    // An unknown code is dropped, and the next byte is the low half of a new command.
    if (command == std::end(Commands))
        return;
    if (command->FirstBlockWords == 0)
        command->FirstStep();
    else
        port.Expect(command->FirstBlockWords, command->FirstStep);
}

} // namespace

u8 ReadDsp4Port(u16 address) { return IsDspDataAddress(address) ? port.TakeResult() : DspStatusReady; }

void WriteDsp4Port(u16 address, u8 value) {
    if (!IsDspDataAddress(address))
        return;

    // The chip cannot tell a write from a read: while it is answering, either moves it on.
    if (port.HasResults()) {
        port.TakeResult();
    } else if (port.WaitingForCommand) {
        TakeCommandByte(value);
    } else if (port.Receive(value)) {
        // This must come before the step, because Expect clears it; set afterwards, it would
        // cancel the step's request for more words.
        port.WaitingForCommand = true;
        port.Next();
    }
}

void ResetDsp4Port() { port = {}; }

} // namespace vorlen
