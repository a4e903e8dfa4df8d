#pragma once

#include "base/types.h"

namespace vorlen {

/// The value of SkipFrames that paces frames by the clock and skips only those there is no time for.
constexpr u32 AutoFrameSkip = 200;

constexpr s32 NominalCyclesPerLine = 1368;
constexpr s32 NominalHBlankStart = 1024;

/// Why the emulation is being held, apart from the user's own pause.
enum PauseReason : u8 {
    PauseFullScreenSwitch = 0x02,
    PauseExiting = 0x04,
    PauseMenuLoop = 0x08,
    PauseInactive = 0x10,
    PauseSizing = 0x20,
    PauseModalDialog = 0x40,
    PauseFreezeFile = 0x80,
};

enum class DspChip : u8 { Dsp1, Dsp2, Dsp3, Dsp4 };
enum class SetaChip : u8 { None, St010, St011, St018 };

/// What is plugged into the controller ports, in the order that the hot key cycles through.
enum class Controllers : u8 {
    MultiPlayer5,
    Joypads,
    MouseInFirstPort,
    MouseInSecondPort,
    SuperScope,
    Justifier1,
    Justifier2,
};

/// The options and the run state. A fresh record holds the defaults.
struct EmulatorSettings {
    // Timing
    bool SpeedHacks = true;   ///< the user allows idle loops to be skipped
    bool IdleLoopSkip = true; ///< and the loaded game tolerates it
    s32 CyclesPerLine = NominalCyclesPerLine;
    s32 HBlankStart = NominalHBlankStart;
    s32 CyclesPercentage = 100;
    bool DisableIrq = false;
    bool DisableHdma = false;
    bool Pal = false;

    // Run state and pacing
    bool Paused = false;
    u8 ForcedPause = 0; ///< PauseReason bits
    bool NoRom = false;
    bool FrameAdvance = false;
    bool TurboMode = false;
    u32 FrameTimePal = 20; ///< milliseconds
    u32 FrameTimeNtsc = 17;
    u32 FrameTime = 17;
    u32 SkipFrames = AutoFrameSkip; ///< one frame in so many is drawn
    u32 TurboSkipFrames = 15;
    u32 AutoMaxSkipFrames = 10;

    // The debugger's loggers
    bool TraceDma = false;
    bool TraceHdma = false;
    bool TraceVram = false;
    bool TraceUnknownRegisters = false;
    bool TraceDsp = false;
    bool TraceSoundDsp = false;

    // Overrides for the next load only
    bool ForceLoRom = false;
    bool ForceHiRom = false;
    bool ForceHeader = false;
    bool ForceNoHeader = false;
    bool ForceInterleaved = false;
    bool ForceInterleaved2 = false;
    bool ForceNotInterleaved = false;

    // Overrides for every load
    bool ForceInterleaveGd24 = false;
    bool ForcePal = false;
    bool ForceNtsc = false;
    bool NoPatch = false;
    bool ForceSuperFx = false;
    bool ForceNoSuperFx = false;
    bool ForceDsp1 = false;
    bool ForceNoDsp1 = false;
    bool ForceSa1 = false;
    bool ForceNoSa1 = false;
    bool ForceC4 = false;
    bool ForceNoC4 = false;
    bool ForceSdd1 = false;
    bool ForceNoSdd1 = false;

    // What the loaded cartridge carries and needs
    bool SuperFx = false;
    bool Dsp1 = false;
    bool Sa1 = false;
    bool C4 = false;
    bool Sdd1 = false;
    bool Sdd1Decompress = false; ///< there is no graphics pack to take the data from
    bool Spc7110 = false;
    bool Spc7110Rtc = false;
    bool Obc1 = false;
    bool Srtc = false;
    bool Bs = false; ///< satellite data
    DspChip DspKind = DspChip::Dsp1;
    SetaChip SetaKind = SetaChip::None;
    bool StarFoxQuirk = false;
    bool IrqTimingQuirk = false;

    // Controllers. The "Master" switches say which devices the hot key may choose.
    Controllers ControllerConfiguration = Controllers::MultiPlayer5; ///< the choice that a reset returns to
    bool SwapJoypads = false;
    bool NoHostInput = false;
    bool MultiPlayer5 = false;
    bool Mouse = false;
    bool SuperScope = false;
    bool Justifier = false;
    bool SecondJustifier = false;
    bool MultiPlayer5Master = false;
    bool MouseMaster = false;
    bool SuperScopeMaster = false;
    bool JustifierMaster = false;

    // Sound
    bool EnableSpc700 = true; ///< the user's choice
    bool ApuEnabled = true;   ///< the choice in force
    u8 SoundSkipMethod = 0;   ///< how waits on the sound ports are left while the sound CPU is off
    u32 PlaybackRate = 32000; ///< Hz; 0 is no sound
    bool Stereo = true;
    bool ReverseStereo = false;
    bool SixteenBitSound = true;
    u32 SoundBufferLength = 4; ///< blocks that the writer stays ahead of the play cursor
    u32 SoundMixInterval = 20; ///< milliseconds a block
    u32 SoundDriver = 0;       ///< anything else turns the streaming off
    u8 SyncSound = 0;          ///< 1: samples are also made at every line's end; 2: only there
    bool SoundEnvelopeHeightReading = true;
    bool InterpolatedSound = true;
    bool DisableEcho = false;
    bool DisableSampleCaching = true;
    bool DisableMasterVolume = false;
    bool MuteSound = false;
    bool FixFrequency = false;
    u8 AltSampleDecode = 0;

    // Picture
    bool SixteenBit = true;
    bool Transparency = true;
    bool ForceTransparency = false;
    bool ForceNoTransparency = false;
    bool SupportHiRes = true;
    bool Mode7Interpolate = false;
    bool BgLayering = false;
    bool DisableGraphicWindows = false;
    bool DisplayFrameRate = false;
    bool OpenGlInUse = false;
    bool TakeScreenshot = false;
    u8 ScreenshotScale = 1;
    u16 OverlayTextColour = 0; ///< an output pixel

    // Game files
    u32 AutoSaveDelay = 15; ///< seconds from a write to S-RAM to its save; 0 is never
    bool ApplyCheats = true;

    u32 AidoShmId = 0;
};

inline EmulatorSettings emulatorSettings;

} // namespace vorlen
