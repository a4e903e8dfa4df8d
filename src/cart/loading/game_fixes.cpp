/*
 * Adjusts the emulated machine to single games, which it recognises by title, game code, maker
 * code or CRC-32. ApplyGameFixes runs the steps one after another on shared global records:
 * memoryState, emulatorSettings, cpuTiming and gameQuirkFlags. The memory map must stand already,
 * because one step overwrites parts of it, and the TV system and the image's CRC must be known.
 * Two steps replace the title, and the steps after them match against the new one.
 */
#include "cart/loading/game_fixes.h"

#include "base/emulator_settings.h"
#include "base/text.h"
#include "cart/loading/game_quirks.h"
#include "core/bus/map_builder.h"
#include "core/bus/memory_maps.h"
#include "core/machine/cpu_timing.h"
#include "sound/sound_unit.h"

#include <initializer_list>

// Escaped bytes in the titles are half-width katakana.
namespace vorlen {
namespace {

using Texts = std::initializer_list<std::string_view>;

bool BeginsWithAny(std::string_view text, Texts starts) {
    return std::ranges::any_of(starts, [&](std::string_view start) { return text.starts_with(start); });
}

// Compares the whole title, so "LEGEND" does not match a longer title that starts with it;
// TitleBegins would.
bool TitleIs(Texts titles) { return std::ranges::find(titles, memoryState.RomTitle) != titles.end(); }
bool TitleBegins(Texts starts) { return BeginsWithAny(memoryState.RomTitle, starts); }
bool GameCodeBegins(Texts starts) { return BeginsWithAny(memoryState.GameCode, starts); }

bool TitleBeginsInAnyCase(std::string_view start) {
    // substr stops at the end of a shorter title, which then simply compares unequal.
    return EqualsIgnoringCase(memoryState.RomTitle.substr(0, start.size()), start);
}

void MarkBadDumps(ReportColour& colour) {
    const u32 crc = memoryState.RomCrc32;
    if (crc == 0x1B4A5616 && TitleBegins({"RUDORA NO HIHOU"})) {
        // This title also reaches the information line, and the title tests that follow no longer
        // see the old one.
        memoryState.RomTitle = "THIS SCRIPT WAS STOLEN";
        Report(colour, ReportColour::Red);
    }
    if (crc == 0x6810AA95 || crc == 0x340F23E5 || crc == 0x77FD806A || TitleBegins({"HIGHWAY BATTLE 2"}) ||
        (TitleIs({"FX SKIING NINTENDO 96"}) && memoryState.Rom[0x7FDA] == 0))
        Report(colour, ReportColour::Red);
}

/// The four DSPs are one chip with different programs, and the header does not say which.
void ChooseDspVariant() {
    // Set first, so that a game without a match does not keep the variant of the one loaded
    // before.
    emulatorSettings.DspKind = DspChip::Dsp1;
    if (TitleBegins({"DUNGEON MASTER"})) {
        emulatorSettings.DspKind = DspChip::Dsp2;
    } else if (TitleBegins({"SD\xB6\xDE\xDD\xC0\xDE\xD1GX"})) {
        emulatorSettings.DspKind = DspChip::Dsp3;
        // The katakana title is replaced by a readable one. It has to happen after the match,
        // which needs the raw bytes.
        memoryState.RomTitle = "SD Gundam GX";
    } else if (TitleBegins({"TOP GEAR 3000", "PLANETS CHAMP TG3000"})) {
        emulatorSettings.DspKind = DspChip::Dsp4;
    }
}

// Lays single ranges over the map that the cartridge's builder has made, so it must run after that
// builder; otherwise the builder would overwrite them.
void FixMemoryMap() {
    using namespace maps;
    constexpr Range Page5000 = {0x5000, 0x5FFF};
    if (TitleBegins({"XBAND"}))
        Map({0xE0, 0xE0}, WholeBank, BusHandlerCode::LoRomSram, Polled);
    if (TitleIs({"WANDERERS FROM YS"}))
        Map({0x70, 0x7D}, WholeBank, BusHandlerCode::LoRomSram, Polled);
    if (TitleIs({"GOGO ACKMAN3", "HOME ALONE"}))
        Map(SystemBanks, ExpansionPage, std::span(memoryState.Sram).subspan(0x6000), Polled);
    // The lambda gives each bank its place in the buffer: bank $70 starts at 0x200000 and bank $77
    // at 0x270000, so the eight banks take 512 KB.
    if (TitleIs({"RADICAL DREAMERS", "TREASURE CONFLIX"})) {
        // The satellite receiver's RAM is lent from the image buffer, above these small games.
        Map({0x70, 0x77}, WholeBank, memoryState.Rom, Polled,
            [](u32 bank) { return 0x200000 + ((bank - 0x70) << 16); });
        Map(SystemBanks, Page5000, std::span(memoryState.Rom).subspan(0x305000), Polled);
    }
    if (TitleBegins({"WAR 2410"})) { // only reads go there
        // Replaces a single block of bank 0 in the read map and leaves the write map as it was.
        memoryState.ReadMap[BlockOf(Page5000.First)] = MapEntry::Memory(&memoryState.Ram[Page5000.First]);
        memoryState.BlockIsRam[BlockOf(Page5000.First)] = true;
    }
    if (TitleIs({"BATMAN--REVENGE JOKER"})) {
        // Turns the cartridge into LoROM whatever was detected. The flags change along with the
        // map because later readers, such as the information line, go by HiRom.
        memoryState.HiRom = false;
        memoryState.LoRom = true;
        BuildLoRomMap();
    }
}

bool ToleratesIdleLoopSkip() {
    return !TitleIs({"EARTHWORM JIM 2", "PRIMAL RAGE", "CLAY FIGHTER", "ClayFighter 2", "WeaponLord"}) &&
           !TitleBeginsInAnyCase("MADDEN") && !TitleBegins({"NHL", "WAR 2410"});
}

s32 SoundCpuCycleMultiplier() {
    // The first match returns, so a game takes the value of the earliest group it fits. Codes are
    // compared by their beginning: "ARF" covers that game with any last letter, and the blanks in
    // "E9 " keep longer codes out.
    if (GameCodeBegins({"AVCJ", "ARF", "ATV", "AQT", "E9 ", "APR", "A4B", "Y7 ", "Y9 ", "APB"}) ||
        TitleBegins({"THE FISHING MASTER", "TokyoDome '95Battle 7", "SWORD WORLD SFC", "LETs PACHINKO("}) ||
        TitleBeginsInAnyCase("ActRaiser") ||
        TitleIs({"SOULBLAZER - 1 USA", "SOULBLADER - 1", "SLAP STICK 1 JPN", "DARK KINGDOM", "ZAN3 SFC", "HIOUDEN",
                 "\xC3\xDD\xBC\xC9\xB3\xC0", "FORTUNE QUEST", "FISHING TO BASSING", "OHMONO BLACKBASS", "MASTERS",
                 "SFC \xB6\xD2\xDD\xD7\xB2\xC0\xDE\xB0"}))
        return 15;
    // MakerCode holds either the two characters of an extended header or the old maker byte in
    // hexadecimal, so an old byte of 0xA0 matches as well.
    if (memoryState.MakerCode == "A0" &&
        (TitleBegins({"Parlor", "SANKYO Fever! \xCC\xA8\xB0\xCA\xDE\xB0!"}) || TitleIs({"HEIWA Parlor!Mini8"})))
        return 15;
    if (GameCodeBegins({"CQ  ", "JG"}) || TitleIs({"GAIA GENSOUKI 1 JPN"}))
        return 13;
    return 21;
}

/// The later tests win.
s32 CyclesPerLine() {
    const u32 percentage = emulatorSettings.CyclesPercentage;
    // Tests that ask for the nominal percentage give way to a percentage set by the user; the
    // others replace the scaled value regardless.
    const bool nominal = percentage == 100;
    s32 cycles = static_cast<s32>(percentage * NominalCyclesPerLine / 100);
    if (TitleIs({"SFX SUPERBUTOUDEN2", "ALIEN vs. PREDATOR", "STONE PROTECTORS", "SUPER BATTLETANK 2"}))
        cycles = 1778;
    if (TitleIs({"HOME IMPROVEMENT"}))
        cycles = 2736;
    if (nominal && GameCodeBegins({"ASRJ"}))
        cycles = 1299;
    if (GameCodeBegins({"A3R", "AJE"}))
        cycles = 1409;
    if (nominal && GameCodeBegins({"A3M"}))
        cycles = 1504;
    if (nominal && TitleIs({"\xBD\xDA\xB2\xD4\xB0\xBD\xDE"}))
        cycles = 1381;
    if (nominal && GameCodeBegins({"A9D"}))
        cycles = 1504;
    return cycles;
}

void FixTiming() {
    // Both cases assign, so the delay of one game does not carry over to the next.
    cpuTiming.NmiDelay = TitleIs({"CACOMA KNIGHT"}) ? 25 : 4;
    emulatorSettings.IdleLoopSkip = emulatorSettings.SpeedHacks && ToleratesIdleLoopSkip();
    SetSoundCpuCycleMultiplier(SoundCpuCycleMultiplier());
    emulatorSettings.CyclesPerLine = CyclesPerLine();
    // H-blank starts after 256 of 342 parts of the line, so CyclesPerLine must be set first. With
    // 1778 cycles it starts at 1778 * 256 / 342 = 1330, rounded down.
    emulatorSettings.HBlankStart = static_cast<s32>(s64{emulatorSettings.CyclesPerLine} * 256 / 342);
}

// Each flag takes the result of its test, true or false, so loading another game clears it again.
void SetQuirks() {
    emulatorSettings.StarFoxQuirk = TitleIs({"STAR FOX", "STAR WING"});
    emulatorSettings.IrqTimingQuirk =
        TitleIs({"DAFFY DUCK: MARV MISS", "ROBOCOP VS THE TERMIN", "ROBOCOP VS TERMINATOR"});
    // "LEGEND" counts only on an NTSC machine, which is why the TV system must have been chosen
    // before this runs.
    gameQuirkFlags.KingArthurQuirk = (TitleIs({"LEGEND"}) && !emulatorSettings.Pal) || TitleIs({"King Arthurs World"});
    gameQuirkFlags.UniracersQuirk = TitleBegins({"UNIRACERS"});
    gameQuirkFlags.AlienVsPredatorQuirk = TitleIs({"ALIENS vs. PREDATOR"});
    gameQuirkFlags.KatakanaTitleQuirk =
        TitleIs({"\xBD\xB0\xCA\xDF\xB0\xCC\xA7\xD0\xBD\xC0", "\xBD\xB0\xCA\xDF\xB0\xCC\xA7\xD0\xBD\xC0 2",
                 "ZENKI TENCHIMEIDOU", "GANBA LEAGUE"});
    gameQuirkFlags.SirenQuirk = TitleIs({"FURAI NO SIREN"});
}

/// The bytes that a game's SA-1 program polls while it waits for the main CPU.
void SetSa1WakeAddresses() {
    // The I-RAM bytes lie in IoShadow at their CPU address: $304A is offset 0x304A. The BW-RAM
    // entries below count from the start of Sram instead.
    u8* const iRam = memoryState.IoShadow.data();
    u8* const bwRam = memoryState.Sram.data();
    // A row with one address leaves the second null. The first must be filled, since
    // HasSa1WakeAddress looks at that one alone.
    const struct {
        Texts GameCodes;
        std::array<const u8*, 2> Bytes;
    } games[] = {
        {{"ZBPJ"}, {iRam + 0x304A}},
        {{"AEVJ", "ARWJ", "ARWE", "A4RE"}, {iRam + 0x3000}},
        {{"AZIJ"}, {iRam + 0x3020}},
        {{"ZX3J"}, {iRam + 0x30C4}},
        {{"AVRJ"}, {iRam + 0x3024}},
        {{"AO3J", "AONJ"}, {iRam + 0x37B4}},
        {{"AEPE", "A3GE"}, {iRam + 0x3102}},
        {{"AKFJ", "AKFE"}, {iRam + 0x300A, iRam + 0x300E}},
        {{"AARJ"}, {bwRam + 0x0C64, bwRam + 0x0C66}},
        {{"A23J"}, {bwRam + 0x0C06, bwRam + 0x0C08}},
        {{"AIIJ"}, {bwRam + 0x1002, bwRam + 0x1004}},
        {{"AFJJ", "AFJE"}, {bwRam + 0x72A4}},
        {{"ASYJ"}, {bwRam + 0x7FFE, bwRam + 0x7FFC}},
        {{"AHJJ"}, {bwRam + 0x0806, bwRam + 0x0808}},
    };
    // Without a matching row the addresses stay as they were, which in a fresh record is null.
    for (const auto& game : games)
        if (GameCodeBegins(game.GameCodes))
            gameQuirkFlags.Sa1WakeAddress = game.Bytes;
}

void FixSram() {
    if (TitleIs({"SFX \xC5\xB2\xC4\xB6\xDE\xDD\xC0\xDE\xD1\xD3\xC9\xB6\xDE\xC0\xD8 1"})) {
        // The game jumps to $6B18, where there is nothing.
        static constexpr u8 JumpBack[] = {0x4C, 0x4B, 0xEA}; // jmp $EA4B
        // 0xB18 is the position of $6B18 within its 4 KB page.
        std::ranges::copy(JumpBack, &memoryState.EmptyPage[0xB18]);
        gameQuirkFlags.SramFillByte = 0x6B;
    }
    // Code 1 stands for 2 KB. InitCartridge derives SramMask after these fixes, so the mask
    // follows the new code and becomes 0x7FF.
    if (TitleIs({"HITOMI3"}))
        memoryState.SramSizeCode = 1;
    if (TitleIs({"SUPER DRIFT OUT", "SATAN IS OUR FATHER!", "goemon 4"}))
        gameQuirkFlags.SramFillByte = 0;
}

void PatchImage() {
    static constexpr struct {
        std::string_view Title;
        u32 Offset;
        u8 Expected;
        u8 Replacement;
    } Patches[] = {
        {"LOVE QUEST", 0x1385EC, 0xD0, 0xEA},          {"LOVE QUEST", 0x1385ED, 0xB2, 0xEA},
        {"NANGOKUSYONEN PAPUWA", 0x1F0D1, 0xA0, 0x6B}, {"Super Batter Up", 0x27AE0, 0xD0, 0xEA},
        {"Super Batter Up", 0x27AE1, 0xFA, 0xEA},
    };
    // A byte changes only if it still has the expected value, so a differing revision stays as it
    // is and a second run does nothing. The reference is formed before the title is tested, so Rom
    // must reach past 0x1385ED for every game.
    for (const auto& patch : Patches)
        if (u8& byte = memoryState.Rom[patch.Offset]; TitleIs({patch.Title}) && byte == patch.Expected)
            byte = patch.Replacement;
}

} // namespace

void ApplyGameFixes(ReportColour& colour) {
    // Goes first because it needs the title from the header, and a title it replaces must not
    // trigger the fixes below.
    MarkBadDumps(colour);
    ChooseDspVariant();
    FixMemoryMap();
    FixTiming();
    SetQuirks();
    SetSa1WakeAddresses();
    FixSram();
    // The CRC-32 and the checksum were taken before this point, so they describe the image as it
    // was loaded, without these patches.
    PatchImage();
}

} // namespace vorlen
