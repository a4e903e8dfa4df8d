/*
 * Translates between a pack's files and its tables. The index fills table slots, where an address
 * of 0 means that a slot is free, and the usage log is built from what each entry has recorded.
 * Both files pack a table's address and an entry's number into one 32-bit name, but in opposite
 * order.
 */
#include "coproc/spc7110/pack_tables.h"

#include "base/bits.h"
#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/file_io.h"

namespace vorlen::spc7110 {
namespace {

constexpr size_t IndexRecordSize = 12;

// The log is a count, padded with zeros, the records, and one record of zeros.
constexpr size_t LogHeaderSize = 35;
constexpr size_t LogRecordSize = 8;

void MergeUsageLog(PackTables& tables, std::span<const u8> log) {
    ByteReader reader(log);
    for (reader.Skip(LogHeaderSize); reader.Remaining() >= LogRecordSize;) {
        // The entry number is on top: 0x05123456 is entry 5 of the table at 0x123456.
        const u32 name = reader.Read<u32>();
        const u16 length = reader.Read<u16>();
        const u16 start = reader.Read<u16>();
        if (PackTable* const table = FindTable(tables, Bits(name, 0, 24)))
            table->Entries[name >> 24].Used.Merge({start, length});
    }
}

} // namespace

PackTable* FindTable(PackTables& tables, u32 address) {
    const auto table = std::ranges::find(tables, address, &PackTable::Address);
    return table == tables.end() ? nullptr : &*table;
}

void ReadSpc7110PackIndex(PackTables& tables, const std::string& path) {
    const auto index = ReadWholeFile(path);
    if (!index)
        return;
    for (ByteReader reader(*index); reader.Remaining() >= IndexRecordSize;) {
        // Here the address is on top: 0x12345605 is entry 5 of the table at 0x123456.
        const u32 name = reader.Read<u32>();
        PackTable* table = FindTable(tables, name >> 8);
        // A new address takes the first free slot; when none is left, the rest of the index is
        // ignored.
        if (!table)
            table = FindTable(tables, 0);
        if (!table)
            return;
        table->Address = name >> 8;
        table->Entries[LowByte(name)] = {.Offset = reader.Read<u32>(), .Length = reader.Read<u32>()};
    }
}

void UpdateUsageLog(PackTables& tables, const std::string& path) {
    // What the file already holds is merged first, since the write below replaces it as a whole.
    if (const auto earlier = ReadWholeFile(path))
        MergeUsageLog(tables, *earlier);

    ByteWriter records;
    for (const PackTable& table : tables)
        for (u32 number = 0; number < table.Entries.size(); ++number)
            if (const Usage used = table.Entries[number].Used; used.Length != 0) {
                records.Write<u32>(number << 24 | table.Address);
                records.Write<u16>(used.Length);
                records.Write<u16>(used.Start);
            }

    ByteWriter log;
    log.Write<u32>(records.Size() / LogRecordSize);
    // The count takes 4 bytes, so 31 zeros follow.
    log.WriteZeros(LogHeaderSize - log.Size());
    log.WriteBytes(records.Bytes());
    log.WriteZeros(LogRecordSize);
    if (!WriteFileSafely(path, log.Bytes()))
        ReportFailedWrite(path);
}

} // namespace vorlen::spc7110
