#pragma once

#include "base/byte_reader.h"
#include "base/byte_writer.h"

#include <array>
#include <initializer_list>

namespace vorlen {

/// A value of the machine, or an array of them, and the width that each has in a file. The byte order is that of the
/// reader or writer, so one table serves every format.
class FreezeField {
public:
    template <class T>
    requires std::is_scalar_v<T> FreezeField(T& value) : FreezeField(As<NaturalForm<T>>(value)) {}

    template <class T, size_t Count>
    FreezeField(std::array<T, Count>& values) : FreezeField(Of<NaturalForm<T>>(values.data(), Count)) {}

    FreezeField(std::span<u8> memory) : FreezeField(Of<u8>(memory.data(), memory.size())) {}

    /// A value that a file holds in another width than the machine does.
    template <class Stored, class T>
    static FreezeField As(T& value) {
        return Of<Stored>(&value, 1);
    }

    size_t Width() const { return width_; }
    void Pack(ByteWriter& writer) const { pack_(writer, first_, count_); }
    /// Values for which the reader has no bytes left stay as they are.
    void Unpack(ByteReader& reader) const { unpack_(reader, first_, std::min(count_, reader.Remaining() / width_)); }

private:
    template <class T>
    using NaturalForm = std::make_unsigned_t<std::conditional_t<std::is_same_v<T, bool>, u8, T>>;

    template <class Stored, class T>
    static FreezeField Of(T* first, size_t count) {
        FreezeField field;
        field.first_ = first;
        field.count_ = count;
        field.width_ = sizeof(Stored);
        field.pack_ = [](ByteWriter& writer, const void* values, size_t n) {
            for (const T value : std::span(static_cast<const T*>(values), n))
                writer.Write<Stored>(static_cast<Stored>(value));
        };
        field.unpack_ = [](ByteReader& reader, void* values, size_t n) {
            for (T& value : std::span(static_cast<T*>(values), n))
                value = static_cast<T>(reader.Read<Stored>());
        };
        return field;
    }

    FreezeField() = default;

    void* first_ = nullptr;
    size_t count_ = 0;
    size_t width_ = 0;
    void (*pack_)(ByteWriter&, const void*, size_t) = nullptr;
    void (*unpack_)(ByteReader&, void*, size_t) = nullptr;
};

using FreezeFieldTable = std::vector<FreezeField>;

/// A field at a fixed place in a little-endian record of the formats that are only imported.
struct PlacedField {
    size_t Offset;
    FreezeField Field;
};

/// Fields that lie beyond the record's end stay as they are.
inline void UnpackPlacedFields(std::span<const u8> record, std::initializer_list<PlacedField> fields) {
    for (const auto& [offset, field] : fields) {
        ByteReader reader(record);
        reader.Seek(offset);
        field.Unpack(reader);
    }
}

} // namespace vorlen
