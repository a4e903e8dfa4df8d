/*
 * Appends whole runs to the end of the buffer exactly as given, whatever byte order the writer
 * has.
 */
#include "base/byte_writer.h"

namespace vorlen {

void ByteWriter::WriteBytes(std::span<const u8> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
void ByteWriter::WriteText(std::string_view text) { bytes_.insert(bytes_.end(), text.begin(), text.end()); }
void ByteWriter::WriteZeros(size_t count) { bytes_.resize(bytes_.size() + count); }

} // namespace vorlen
