/*
 * Turns the object records in the C4's page into a table of hardware sprites, also in the page.
 * The entries from the given first one on are parked below the picture, then the objects are
 * walked once per priority, highest first. Each object is split into pieces by a list found
 * through the address in its record. One writer appends them and holds the next entry and the room
 * left, so the walk ends early once the table is full.
 */
#include "base/byte_reader.h"
#include "base/diagnostics.h"
#include "coproc/c4/operations.h"
#include "coproc/c4/page.h"
#include "core/bus/bus.h"

namespace vorlen::c4 {
namespace {

constexpr u32 OamImage = 0x6000;
constexpr u32 OamHighTable = 0x6200;
constexpr u32 ObjectRecords = 0x6220;
constexpr u32 ObjectCount = 0x6620;
constexpr u32 CameraX = 0x6621;
constexpr u32 CameraY = 0x6623;
constexpr u32 FirstEntry = 0x6626;

constexpr u32 OamEntries = 128;
constexpr u8 BelowScreen = 0xE0;

// An object's attributes, and the flags of a piece of it
constexpr u8 FlipY = 0x80;
constexpr u8 FlipX = 0x40;
constexpr u8 PriorityBits = 0x30;
constexpr u8 LargePiece = 0x20;

struct Sprite {
    s16 X = 0;
    s16 Y = 0;
    u8 Tile = 0;
    u8 Attributes = 0;
    bool Large = true;
};

class OamWriter {
public:
    explicit OamWriter(u8 first) : next_(first), free_(OamEntries - first) {}

    bool IsFull() const { return free_ == 0; }

    // Nothing here checks for room, so callers test IsFull first. The high table packs four
    // entries into a byte, two bits each, with bit 8 of X below the size. Entry 5 takes bits 2 and
    // 3 of byte 1, and the bits of its neighbours are kept.
    void Add(const Sprite& sprite) {
        SetWord(OamImage + 4 * next_, MakeWord(sprite.X, sprite.Y));
        SetWord(OamImage + 4 * next_ + 2, MakeWord(sprite.Tile, sprite.Attributes));
        const u32 high = OamHighTable + next_ / 4;
        const u32 shift = 2 * (next_ % 4);
        SetByte(high, (Byte(high) & ~(3 << shift)) | (sprite.Large << 1 | Bit(sprite.X, 8)) << shift);
        ++next_;
        --free_;
    }

private:
    u32 next_;
    u8 free_;
};

/// The game also gives the first entry as offsets into the two tables.
void CheckFirstEntry(u32 first) {
    if (Byte(0x6625) != 0)
        PrintDiagnostic("$6625={:02x}, expected 00", Byte(0x6625));
    if (Byte(0x6629) != first / 4)
        PrintDiagnostic("$6629={:02x}, expected {:02x}", Byte(0x6629), first / 4);
    if (Word(0x6627) != first * 4)
        PrintDiagnostic("$6627={:04x}, expected {:04x}", Word(0x6627), first * 4);
}

// Takes four bytes from the list: flags, X offset, Y offset, tile. Each offset is read as it is
// worked out, so x must stay ahead of y.
Sprite ReadPiece(ByteReader& list, const Sprite& object) {
    const u8 flags = list.Read<u8>();
    const bool large = flags & LargePiece;
    // A flipped object mirrors its pieces about its own position, so the piece's size comes off as
    // well: a small piece at 8 lands at -16.
    const auto offset = [&](u8 flip) {
        const int distance = list.Read<s8>();
        return object.Attributes & flip ? -(distance + (large ? 16 : 8)) : distance;
    };
    const s16 x = object.X + offset(FlipX);
    const s16 y = object.Y + offset(FlipY);
    const u8 tile = object.Tile + list.Read<u8>();
    return {x, y, tile, static_cast<u8>(object.Attributes ^ (flags & (FlipX | FlipY))), large};
}

void AddObject(OamWriter& oam, u32 record, u16 cameraX, u16 cameraY) {
    const Sprite object = {.X = static_cast<s16>(Word(record) - cameraX),
                           .Y = static_cast<s16>(Word(record + 2) - cameraY),
                           .Tile = Byte(record + 5),
                           .Attributes = static_cast<u8>(Byte(record + 4) | Byte(record + 6))};
    ByteReader list(GetStorageFrom(Long(record + 7)));
    if (list.Remaining() == 0)
        return;

    u32 pieces = list.Read<u8>();
    // With no pieces the object is itself one sprite, large by default, and skips the screen test
    // below.
    if (pieces == 0)
        oam.Add(object);
    for (; pieces > 0 && !oam.IsFull(); --pieces) {
        const Sprite piece = ReadPiece(list, object);
        if (piece.X >= -16 && piece.X <= 272 && piece.Y >= -16 && piece.Y <= 224)
            oam.Add(piece);
    }
}

} // namespace

void BuildC4Oam() {
    const u8 first = Byte(FirstEntry);
    // Only the Y byte is written. Entries before the first are left as they were.
    for (u32 entry = first; entry < OamEntries; ++entry)
        SetByte(OamImage + 4 * entry + 1, BelowScreen);
    CheckFirstEntry(first);

    const u32 count = Byte(ObjectCount);
    const u16 cameraX = Word(CameraX);
    const u16 cameraY = Word(CameraY);
    OamWriter oam(first);
    // Where sprites overlap the lower entry shows, whatever their priorities.
    for (const u8 priority : {0x30, 0x20, 0x10, 0x00})
        for (u32 i = 0; i < count && !oam.IsFull(); ++i)
            if (const u32 record = ObjectRecords + 16 * i; (Byte(record + 4) & PriorityBits) == priority)
                AddObject(oam, record, cameraX, cameraY);
}

} // namespace vorlen::c4
