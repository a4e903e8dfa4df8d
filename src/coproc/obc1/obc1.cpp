/*
 * Redirects the record and field ports to the object that the two select registers point at; other
 * addresses go straight to the shadow.
 */
#include "coproc/obc1/obc1.h"

#include "core/ports/io_shadow.h"

namespace vorlen {
namespace {

constexpr u16 RecordPort = 0x7FF0; ///< four bytes
constexpr u16 FieldPort = 0x7FF4;
constexpr u16 TableSelect = 0x7FF5;
constexpr u16 ObjectSelect = 0x7FF6;

/// As in OAM, the two spare bits of each object follow the 128 records.
constexpr u16 FieldsOffset = 0x200;

u16 SelectedTable() { return Bit(Shadow(TableSelect), 0) ? 0x7800 : 0x7C00; }
u32 SelectedObject() { return Shadow(ObjectSelect) & 0x7F; }

u8& ByteBehind(u16 address) {
    if (address >= RecordPort && address < FieldPort)
        return Shadow(SelectedTable() + 4 * SelectedObject() + (address - RecordPort));
    return Shadow(address == FieldPort ? SelectedTable() + FieldsOffset + SelectedObject() / 4 : address);
}

} // namespace

// A read of FieldPort gives the whole byte, with the bits of four objects.
u8 ReadObc1Port(u16 address) { return ByteBehind(address); }

void WriteObc1Port(u16 address, u8 value) {
    u8& byte = ByteBehind(address);
    // Object 5 has bits 2 and 3 of the second field byte; the other six bits belong to its
    // neighbours and must survive.
    const u32 shift = 2 * (SelectedObject() % 4);
    byte = address == FieldPort ? (byte & ~(3 << shift)) | (value & 3) << shift : value;
    Shadow(address) = value;
}

} // namespace vorlen
