#pragma once

#include "coproc/spc7110/table_file.h"

#include <array>

// What a graphics pack holds, and the two files that list it: its index and the usage log.
namespace vorlen::spc7110 {

/// The part of an entry that one request read.
struct Usage {
    u16 Start = 0;
    u16 Length = 0;

    /// Keeps whichever reaches further.
    void Merge(Usage other) {
        if (other.Start + other.Length > Start + Length)
            *this = other;
    }
};

struct PackEntry {
    u32 Offset = 0; ///< in the table's file
    u32 Length = 0;
    Usage Used;
};

struct PackTable {
    u32 Address = 0; ///< 0 while the slot is free
    TableFile File;
    std::array<PackEntry, 256> Entries;
};

using PackTables = std::array<PackTable, 48>;

/// The first slot with that address, or null.
PackTable* FindTable(PackTables& tables, u32 address);

/// Stops at the first table for which there is no slot.
void ReadSpc7110PackIndex(PackTables& tables, const std::string& path);

/// Merges what the log holds from earlier runs into the tables, and writes it anew.
void UpdateUsageLog(PackTables& tables, const std::string& path);

} // namespace vorlen::spc7110
