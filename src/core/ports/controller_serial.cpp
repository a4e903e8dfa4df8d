/*
 * Answers the bit-by-bit reads of the two controller ports from the words that UpdateJoypads
 * prepares each frame. A read returns the bit at the current position and moves on, and raising
 * the strobe sets the pad positions back to zero. While the strobe is held, reads move no
 * position.
 */
#include "core/ports/controller_serial.h"

#include "core/ports/controllers.h"
#include "core/ports/io_shadow.h"
#include "core/ports/picture_unit_state.h"

namespace vorlen {
namespace {

constexpr u8 MouseSpeedCount = 3;
constexpr u8 MultitapSignature = 2;

PictureUnitState& ppu = pictureUnitState;

bool StrobeHeld() { return Bit(Shadow(reg::JOYSER0), 0); }

/// A word is shifted out from bit 15 down, and then from bit 31 down.
u8 SerialBit(int pad, u8 position) { return Bit(controllerState.PadWords[pad], (position ^ 15) & 31); }

u8 ShiftOutTwoPads(int first, int second, u8& position) {
    const u8 bits = SerialBit(first, position) | SerialBit(second, position) << 1;
    ++position;
    return bits;
}

/// Being read while the strobe is held is how a mouse is told to change its speed.
u8 ReadWhileStrobed(int port) {
    // An empty MousePad() equals no port number, so without a mouse the speed stays put; with one
    // it steps 0, 1, 2, 0.
    if (MousePad() == PadInPort(port))
        ppu.MouseSpeed[0] = (ppu.MouseSpeed[0] + 1) % MouseSpeedCount;
    return 0;
}

} // namespace

void WriteControllerStrobe(u8 value) {
    // The shadow still holds the previous strobe, since WriteCpuIoRegister stores the new value
    // after this call; writing 1 again rewinds nothing.
    if (Bit(value, 0) && !StrobeHeld())
        ppu.Pad1ReadPos = ppu.Pad2ReadPos = ppu.Pad3ReadPos = 0;
}

u8 ReadFirstControllerPort() { return StrobeHeld() ? ReadWhileStrobed(0) : SerialBit(PadInPort(0), ppu.Pad1ReadPos++); }

u8 ReadSecondControllerPort() {
    const Controllers configuration = controllerState.ControllerConfiguration;
    if (StrobeHeld())
        return configuration == Controllers::MultiPlayer5 ? MultitapSignature : ReadWhileStrobed(1);

    switch (configuration) {
    case Controllers::MultiPlayer5:
        // Each pair keeps its own position, so flipping the pin mid-read loses neither place.
        return SecondPortPinHigh() ? ShiftOutTwoPads(PadInPort(1), 2, ppu.Pad2ReadPos)
                                   : ShiftOutTwoPads(3, 4, ppu.Pad3ReadPos);
    case Controllers::Justifier1:
    case Controllers::Justifier2: return Bit(controllerState.JustifierReport, controllerState.JustifierReadPos++ % 32);
    default: return SerialBit(PadInPort(1), ppu.Pad2ReadPos++);
    }
}

} // namespace vorlen
