/*
 * Converts the cheat list to and from a file of fixed-size records without a header. Loading
 * replaces the list and saving writes all of it, both through one GuardedFile, so that a save is
 * judged against the earlier load. ReadRecord and WriteRecord must agree field by field.
 */
#include "base/bits.h"
#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/file_io.h"
#include "base/guarded_file.h"
#include "base/host.h"
#include "base/text.h"
#include "cart/cheats/cheat_list.h"

#include <fmt/core.h>

namespace vorlen {
namespace {

// One byte each for flags, value, bank and replaced byte, two each for offset and mark, and 20 of
// text.
constexpr size_t RecordSize = 28;
constexpr u8 DisabledFlag = 0x04;
constexpr u8 ReplacedSavedFlag = 0x08;
constexpr u16 FirstRecordMark = 0xFCFE;

GuardedFile cheatFile;

CheatSlot ReadRecord(ByteReader& reader) {
    CheatSlot slot;
    const u8 flags = reader.Read<u8>();
    // Stored inverted: a clear bit means enabled.
    slot.CheatEnabled = !(flags & DisabledFlag);
    slot.ReplacedSaved = flags & ReplacedSavedFlag;
    slot.CheatByte = reader.Read<u8>();
    const u16 offset = reader.Read<u16>();
    slot.CheatAddress = MakeAddress(reader.Read<u8>(), offset);
    slot.ReplacedByte = reader.Read<u8>();
    reader.Skip(sizeof FirstRecordMark);
    const std::string_view description = AsText(reader.Take(MaxCheatDescription));
    // Text without a zero byte is taken whole, as find then returns npos.
    slot.CheatDescription = description.substr(0, description.find('\0'));
    return slot;
}

void WriteRecord(ByteWriter& writer, const CheatSlot& slot) {
    // Has to be asked before the first Write, while an empty writer still tells the first record
    // from the rest.
    const bool first = writer.Size() == 0;
    writer.Write<u8>((slot.CheatEnabled ? 0 : DisabledFlag) | (slot.ReplacedSaved ? ReplacedSavedFlag : 0));
    writer.Write<u8>(slot.CheatByte);
    writer.Write<u16>(slot.CheatAddress & 0xFFFF);
    writer.Write<u8>(BankOf(slot.CheatAddress));
    writer.Write<u8>(slot.ReplacedByte);
    writer.Write<u16>(first ? FirstRecordMark : 0);
    // Cut to 19 characters, so at least one zero follows; five characters are followed by 15
    // zeros.
    const std::string description = slot.CheatDescription.substr(0, MaxCheatDescription - 1);
    writer.WriteText(description);
    writer.WriteZeros(MaxCheatDescription - description.size());
}

} // namespace

bool LoadCheatFile(const std::string& path) {
    cheatList.Slots.clear();
    const auto bytes = cheatFile.Read(path, MaxCheats * RecordSize);
    if (!bytes) {
        // A missing file is no error to the user, so only one that exists is reported.
        if (FileExists(path))
            host->ShowError("Error", fmt::format("Could not read the cheats from \"{}\".", path));
        return false;
    }
    // A tail shorter than a record is ignored.
    for (ByteReader reader(*bytes); reader.Remaining() >= RecordSize;)
        cheatList.Slots.push_back(ReadRecord(reader));
    return true;
}

bool SaveCheatFile(const std::string& path) {
    ByteWriter writer;
    for (const CheatSlot& slot : cheatList.Slots)
        WriteRecord(writer, slot);

    const bool saved = cheatList.Slots.empty() ? cheatFile.Remove(path) : cheatFile.Write(path, writer.Bytes());
    if (!saved)
        host->ShowError("Error", fmt::format("Could not save the cheats to \"{}\".", path));
    return saved;
}

} // namespace vorlen
