#pragma once

#include "base/types.h"

#include <array>

namespace vorlen {

constexpr int BackgroundCount = 4;
constexpr int SpriteCount = 128;
constexpr int OamLowTableSize = 512;
constexpr int OamSize = OamLowTableSize + 32;
constexpr u16 NormalScreenHeight = 224;
constexpr u16 OverscanScreenHeight = 239;

// The window arrays are indexed by BG1-BG4 and then these two.
constexpr int SpriteLayer = 4;
constexpr int ColourWindow = 5;
constexpr int WindowedLayerCount = 6;

enum WindowCombination : u8 { WindowOr, WindowAnd, WindowXor, WindowXnor };

struct BackgroundLayer {
    u16 MapBase = 0; ///< a VRAM word address
    u16 VScroll = 0;
    u16 HScroll = 0;
    bool BigTiles = false;
    u16 TileBase = 0; ///< a VRAM word address
    u16 MapSize = 0;
};

struct Sprite {
    s16 XPos = 0;
    u16 YPos = 0;
    u16 Tile = 0; ///< nine bits: the table and the tile in it
    bool VFlip = false;
    bool HFlip = false;
    u8 Priority = 0;
    u8 Palette = 0;
    u8 Large = 0; ///< the bit as it stands in its OAM byte, so any value but 0
};

/// The picture unit's registers as the ports have decoded them. A fresh record is, nearly, the state after a reset.
struct PictureUnitState {
    // Screen
    u8 BgMode = 0;
    bool Bg3HighPriority = false;
    u8 Brightness = 0;
    bool ForcedBlank = true;
    u16 ScreenHeight = NormalScreenHeight;
    u8 LayerHideMask = 0; ///< the user's, not the game's: bits 0-3 hide BG1-BG4, bit 4 the sprites

    // Backgrounds
    std::array<BackgroundLayer, BackgroundCount> Bg{};
    u8 ScrollLatch = 0;
    u8 MosaicSize = 0;
    std::array<bool, BackgroundCount> BgMosaic{};

    // Mode 7
    s16 Mode7A = 0;
    s16 Mode7B = 0;
    s16 Mode7C = 0;
    s16 Mode7D = 0;
    s16 Mode7CentreX = 0;
    s16 Mode7CentreY = 0;
    bool Mode7HFlip = false;
    bool Mode7VFlip = false;
    u8 Mode7Repeat = 0;
    bool MultiplyPending = false;

    // VRAM port
    u16 VramAddress = 0;
    bool VramIncrementOnHigh = false;
    u8 VramIncrement = 1;
    u16 VramRemapMask = 0;
    u16 VramRemapCount = 0; ///< 0 when addresses are not remapped
    u16 VramRemapShift = 0;

    // Colours
    std::array<u16, 256> Cgram{};
    u8 CgramAddress = 0;
    bool CgramHighNext = false;
    bool CgramReadHighNext = false;
    u8 FixedRed = 0;
    u8 FixedGreen = 0;
    u8 FixedBlue = 0;

    // Sprites
    std::array<u8, OamSize> OamData{};
    std::array<Sprite, SpriteCount> Sprites{};
    u8 FirstSprite = 0;
    bool OamPriorityRotation = false;
    u16 OamAddress = 0; ///< a word address
    u16 SavedOamAddress = 0;
    u8 OamByteToggle = 0; ///< bit 0: the next byte is the second of its word
    u16 OamWriteLatch = 0;
    u8 OamReadToggle = 0; ///< carried by freeze files only
    u16 OamReserved = 0;  ///< carried by freeze files only
    u8 SpriteStatus = 0;  ///< the range-over and time-over bits of STAT77
    u8 SpriteSizeSelect = 0;
    u16 SpriteTileBase = 0;   ///< in bytes
    u16 SpriteNameSelect = 0; ///< in bytes

    // Windows
    u8 Window1Left = 1;
    u8 Window1Right = 0;
    u8 Window2Left = 1;
    u8 Window2Right = 0;
    std::array<u8, WindowedLayerCount> WindowLogic{}; ///< WindowCombination values
    std::array<bool, WindowedLayerCount> Window1Enable{};
    std::array<bool, WindowedLayerCount> Window2Enable{};
    std::array<bool, WindowedLayerCount> Window1Inside{true, true, true, true, true, true};
    std::array<bool, WindowedLayerCount> Window2Inside{true, true, true, true, true, true};
    bool RecomputeClipWindows = true;

    // The beam: its timers and its latched position
    bool VTimerEnabled = false;
    bool HTimerEnabled = false;
    u16 VIrqLine = 0;
    u16 HIrqDot = 0;
    s16 HTimerCycle = 0;
    bool CountersLatched = false;
    u16 VCounterLatched = 0;
    u16 HCounterLatched = 0;
    bool VCounterHighNext = false;
    bool HCounterHighNext = false;

    // The other ports that freeze files keep with the picture unit
    u32 WramAddress = 0;
    u8 Pad1ReadPos = 0;
    u8 Pad2ReadPos = 0;
    u8 Pad3ReadPos = 0;
    std::array<u8, 2> MouseSpeed{};

    // The last byte read from each of the two picture chips
    u8 OpenBus1 = 0;
    u8 OpenBus2 = 0;
};

inline PictureUnitState pictureUnitState;

} // namespace vorlen
