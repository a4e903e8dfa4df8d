/*
 * Keeps the table of cartridges that the fuzz targets play, and hands out the part that belongs to
 * one family. Each entry joins the layout from which Rig::Insert makes an image to the address
 * ranges that the steps of PlayHostileGame draw from. The family names must match the target names
 * in main.cpp, since a cartridge target passes its own name here.
 */
#include "fuzz/boards.h"

namespace vorlen::fuzz {

std::vector<Board> Boards(std::string_view family) {
    constexpr u32 Size = 0x10000;
    // Recipe::Pick gives each entry an equal share, so the repeats send about four picks in five
    // to 0x308000.
    const std::vector<Ports> dsp = {{0x308000}, {0x308000}, {0x308000}, {0x308000}, {0x30BFFF, 2}};
    const std::vector<Ports> seta = {{0x600000, 2}, {0x680000, 0x20}, {0x680020, 2}, {0x680000, 0x1000}, {0x3800, 8}};
    const std::vector<Ports> spc7110 = {{0x4800, 0x0D}, {0x4810, 0x0B}, {0x4820, 0x15}, {0x4840, 3}, {0x500000, 4}};

    // Titles must differ, because Rig::Insert stores its finished images by title.
    std::vector<Board> boards = {
        {"plain", {"LOROM", Size, 0x20, 0x02, 3}, {{0x700000, 0x8000}}, "demo"},
        {"plain", {"HIROM", Size, 0x31, 0x02, 1, 2}, {{0x306000, 0x2000}}},
        {"dsp", {"DSP-1", Size, 0x20, 0x03}, dsp},
        {"dsp", {"DUNGEON MASTER", Size, 0x20, 0x03}, dsp},
        {"dsp", {"SD\xB6\xDE\xDD\xC0\xDE\xD1GX", Size, 0x20, 0x03}, dsp},
        {"dsp", {"TOP GEAR 3000", Size, 0x20, 0x03}, dsp},
        {"seta", {"ST-010", Size, 0x30, 0xF6}, seta},
        {"seta", {"ST-011", 0x80000, 0x30, 0xF6}, seta},
        {"seta", {"ST-018", Size, 0x30, 0xF5}, seta},
        {"superfx",
         {"SUPER FX", Size, 0x20, 0x15},
         {{0x3000, 32}, {0x301E, 2}, {0x3030, 16}, {0x303A}, {0x3100, 0x200}},
         "superfx_busy"},
        {"sa1",
         {"SA-1", Size, 0x23, 0x35, 5},
         {{0x2200},
          {0x2200, 0x16},
          {0x2220, 0x0B},
          {0x2230, 0x10},
          {0x2240, 0x1C},
          {0x2300, 0x0F},
          {0x3000, 0x800},
          {0x6000, 0x2000}},
         "sa1_busy"},
        {"c4", {"MEGAMAN X2", Size, 0x20, 0xF3}, {{0x7F40, 8}, {0x7F4D}, {0x7F4F}, {0x7F80, 0x20}, {0x6000, 0xC00}}},
        {"spc7110", {"SPC7110", 0x110000, 0x3A, 0xF9, 3}, spc7110},
        {"other-chips", {"S-DD1", Size, 0x32, 0x45, 3}, {{0x4800, 2}, {0x4804, 4}}},
        {"other-chips", {"OBC1", Size, 0x30, 0x25, 3}, {{0x7FF0, 8}, {0x6000, 0x2000}}},
        {"other-chips", {"S-RTC", Size, 0x31, 0x55, 3}, {{0x2800}, {0x2801}}},
    };
    // An empty family keeps every board. A name outside the table leaves an empty list, from which
    // Recipe::Pick cannot choose.
    std::erase_if(boards, [&](const Board& board) { return !family.empty() && board.Family != family; });
    return boards;
}

} // namespace vorlen::fuzz
