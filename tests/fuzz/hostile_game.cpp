#include "cart/saves/freeze_file.h"
#include "cart/saves/freeze_image.h"
#include "core/bus/bus.h"
#include "core/machine/resets.h"
#include "core/ports/registers.h"
#include "fuzz/targets.h"
#include "sound/cpu/sound_memory.h"

namespace vorlen::fuzz {
namespace {

constexpr Ports ConsolePorts[] = {{0x2100, 0x34}, {0x2105, 0x10}, {0x211A, 0x1A}, {0x2134, 0x10},
                                  {0x2180, 4},    {0x4016, 2},    {0x4200, 0x20}, {0x4300, 0x80}};

/// Nearly all of a run's time goes into its frames and transfers, so the list ends when they have cost this much.
constexpr int Budget = 400;

struct Game {
    Rig& Machine;
    const Board& Cartridge;
    Recipe& Choices;
};

/// One port over and over, or one after another. A chip with a data register takes a command and its parameters so.
std::vector<u32> ChooseAddresses(Recipe& recipe, const Ports& ports) {
    constexpr size_t Counts[] = {1, 1, 1, 2, 2, 4, 8, 16, 64, 600};
    const u32 start = recipe.Below(ports.Count);
    const u32 step = !recipe.OneIn(4);
    std::vector<u32> addresses(recipe.Pick(Counts));
    for (size_t i = 0; i < addresses.size(); ++i)
        addresses[i] = ports.First + (start + i * step) % ports.Count;
    return addresses;
}

void Write(Recipe& recipe, const Ports& ports) {
    const auto addresses = ChooseAddresses(recipe, ports);
    Bytes values(addresses.size());
    recipe.Fill(values);
    for (size_t i = 0; i < values.size(); ++i)
        if (static_cast<u16>(addresses[i]) != reg::MDMAEN) // that is a step of its own, at its own cost
            WriteBusByte(values[i], addresses[i]);
}

void Read(Recipe& recipe, const Ports& ports) { std::ranges::for_each(ChooseAddresses(recipe, ports), ReadBusByte); }

void WriteChip(Game& game) { Write(game.Choices, game.Choices.Pick(game.Cartridge.Chip)); }
void ReadChip(Game& game) { Read(game.Choices, game.Choices.Pick(game.Cartridge.Chip)); }
void WriteConsole(Game& game) { Write(game.Choices, game.Choices.Pick(ConsolePorts)); }
void ReadConsole(Game& game) { Read(game.Choices, game.Choices.Pick(ConsolePorts)); }

/// A port access costs next to nothing beside the rest of a run, so two bytes of the recipe may stand for hundreds.
void BombardChip(Game& game) {
    Bytes noise(0x1000);
    FillWithNoise(noise, game.Choices.Below(0x10000));
    for (Recipe recipe(noise); recipe.HasMore();)
        (recipe.OneIn(4) ? Read : Write)(recipe, recipe.Pick(game.Cartridge.Chip));
}

void TouchAnywhere(Game& game) {
    const Ports anywhere = {game.Choices.Below(AddressMask - 8), 8};
    (game.Choices.OneIn(2) ? Write : Read)(game.Choices, anywhere);
}

void StartDma(Game& game) {
    const u32 channel = game.Choices.Below(8);
    for (u32 i = 0; i < 7; ++i)
        WriteBusByte(game.Choices.Byte(), reg::DMAP0 + 16 * channel + i);
    WriteBusByte(1 << channel, reg::MDMAEN);
}

void WriteSoundDsp(Game& game) {
    Bytes values(game.Choices.OneIn(4) ? 128 : 1);
    game.Choices.Fill(values);
    u8 index = game.Choices.Byte();
    for (const u8 value : values) {
        WriteSoundIoPort(SoundDspAddressPort, index++ % 128);
        WriteSoundIoPort(SoundDspDataPort, value);
    }
}

std::span<u8> Image() { return std::span(memoryState.Rom).first(memoryState.CalculatedSize); }

void PatchMemory(Game& game) {
    const std::span<u8> memories[] = {Image(), memoryState.Ram, memoryState.Vram, memoryState.Sram,
                                      soundCpuState.SoundRam};
    game.Choices.Patch(game.Choices.Pick(memories));
}

/// The main CPU waits at the start of its first bank. The vectors at the end lead back into that bank.
void ReplaceProgram(Game& game) {
    const auto bank = std::span(memoryState.Rom).subspan(memoryState.HiRom ? 0x8000 : 0, 0x8000);
    game.Choices.Fill(bank.first(0x1000));
    for (size_t i = 0x7FE0; i < bank.size(); i += 2) {
        bank[i] = game.Choices.Byte();
        bank[i + 1] = 0x80;
    }
}

void ReplaceSoundProgram(Game& game) {
    soundCpuState.LivePc = game.Choices.Below(SoundRamSize - 0x200);
    game.Choices.Fill(std::span(soundCpuState.SoundRam).subspan(soundCpuState.LivePc, 0x200));
}

void PlayFrame(Game& game) {
    game.Machine.Host.Pads[0] ^= game.Choices.Below(0x10000);
    game.Machine.Play(1);
}

void Interrupt(Game& game) {
    switch (game.Choices.Below(8)) {
    case 0: return SoftResetMachine();
    case 1: return Require(ReadFreezeStream(WriteFreezeStream(), "") == StateResult::Success, "our own state loads");
    default: return game.Machine.Inspect();
    }
}

struct Step {
    void (*Take)(Game&);
    int Share; ///< how often it is chosen, out of 256
    int Cost;
};

constexpr Step Steps[] = {
    {WriteChip, 110, 1},  {BombardChip, 10, 60},  {ReadChip, 40, 1},           {WriteConsole, 40, 1},
    {ReadConsole, 8, 1},  {TouchAnywhere, 6, 1},  {StartDma, 8, 20},           {WriteSoundDsp, 12, 1},
    {PatchMemory, 12, 4}, {ReplaceProgram, 3, 4}, {ReplaceSoundProgram, 3, 1}, {PlayFrame, 3, 150},
    {Interrupt, 1, 200},
};

const Step& ChooseStep(Recipe& recipe) {
    const Step* step = Steps;
    for (int number = recipe.Byte(); number >= step->Share; ++step)
        number -= step->Share;
    return *step;
}

} // namespace

void PlayHostileGame(Rig& rig, const Board& board, Recipe& recipe) {
    Game game{rig, board, recipe};
    WriteBusByte(0x0F, reg::INIDISP);
    for (int spent = 0; spent < Budget && recipe.HasMore();) {
        const Step& step = ChooseStep(recipe);
        step.Take(game);
        spent += step.Cost;
    }
    rig.Play(1);
}

} // namespace vorlen::fuzz
