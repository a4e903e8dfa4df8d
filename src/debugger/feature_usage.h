#pragma once

#include "base/types.h"

#include <array>

namespace vorlen {

/// What the game has been seen to do. The machine only writes these; the debugger's reports read them.
struct FeatureUsageFlags {
    // Processor
    bool EmulationModeUsed = false;
    bool DecimalModeUsed = false;
    bool FastRom = false;

    // Screen
    std::array<bool, 8> BgModes{};
    bool Interlace = false;
    bool PseudoHiRes = false;
    bool Overscan = false;
    bool InterlacedSprites = false;
    bool Mode7PriorityPerPixel = false;
    bool DirectColour = false;
    bool Mosaic = false;
    bool SpritePriorityRotation = false;

    // Colour math and windows; the layers are BG1-BG4, the sprites and the colour window
    bool SubScreen = false;
    bool SubScreenAdd = false;
    bool SubScreenSubtract = false;
    bool FixedColourAdd = false;
    bool FixedColourSubtract = false;
    std::array<bool, 6> Window1{};
    std::array<bool, 6> Window2{};

    // Reads of the picture unit's page
    bool Mode7MatrixRead = false;
    bool BgOffsetRead = false;
    bool OamAddressRead = false;
    bool MatrixMultiply = false;
    bool OamRead = false;
    bool VramRead = false;
    bool CgramRead = false;
    bool WramRead = false;

    // The beam
    bool VIrq = false;
    bool HIrq = false;
    u16 VIrqLine = 0;
    u16 HIrqDot = 0;
    bool CountersLatched = false;
    bool HCounterRead = false;
    bool VCounterRead = false;

    // The last settings of VMAIN that were not the plain ones, or 0
    u8 VramIncrement = 0;
    u8 VramFullGraphic = 0;

    // Channel masks
    u8 DmaChannels = 0;   ///< the last write to MDMAEN
    u8 DmaThisFrame = 0;  ///< the same, until V-blank starts
    u8 HdmaChannels = 0;  ///< every channel ever enabled
    u8 HdmaThisFrame = 0; ///< those enabled at the top of the frame or since

    // The last address of each kind that nothing answers for, or 0
    u16 UnknownPpuRead = 0;
    u16 UnknownPpuWrite = 0;
    u16 UnknownCpuRead = 0;
    u16 UnknownCpuWrite = 0;
    u16 UnknownDspWrite = 0;
};

inline FeatureUsageFlags featureUsageFlags;

} // namespace vorlen
