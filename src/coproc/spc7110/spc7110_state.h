#pragma once

#include "base/types.h"

#include <array>

// The two records are stored in freeze files field by field. Any values in them give a chip that is safe to run.
namespace vorlen {

struct Spc7110State {
    /// $4800-$480C, $4811-$4818, $4820-$4834 and $4840-$4842, then three bytes that a game cannot address.
    std::array<u8, 48> Registers{};
    u32 DataRomOffset = 0; ///< where in the image the data ROM begins
    u32 DataRomSize = 0;
    u32 ReadPosition = 0;                 ///< bytes taken from the buffer since the last request
    std::array<u8, 0x10000> DataBuffer{}; ///< the unpacked graphics of the last request
};

struct Spc7110RtcState {
    std::array<u8, 16> Registers{};
    s16 Index = 0; ///< of the register that the next access reaches; -1 until the game has named one
    u8 Mode = 0;   ///< the command byte
    bool CommandReceived = false;
    u32 HostTime = 0; ///< of the last update
};

inline Spc7110State spc7110State;
inline Spc7110RtcState spc7110RtcState;

} // namespace vorlen
