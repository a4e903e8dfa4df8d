/*
 * Keeps a table's data file as bytes in memory or as an open stream, as its size against the
 * caller's budget decides, and lets Read serve both alike.
 */
#include "coproc/spc7110/table_file.h"

#include "base/file_io.h"

#include <algorithm>
#include <filesystem>

namespace vorlen::spc7110 {

void TableFile::Open(const std::string& path, size_t& budget) {
    std::error_code error;
    const size_t size = std::filesystem::file_size(path, error);
    if (error) // also for anything but a regular file
        return;
    if (size < budget)
        bytes_ = ReadWholeFile(path);
    // Without bytes_, the budget stays whole and the file is opened instead.
    if (bytes_)
        budget -= size;
    else
        file_.reset(std::fopen(path.c_str(), "rbe"));
}

void TableFile::Read(u32 offset, std::span<u8> destination) const {
    size_t count = 0;
    if (bytes_ && offset < bytes_->size()) {
        count = std::min(destination.size(), bytes_->size() - offset);
        std::copy_n(bytes_->begin() + offset, count, destination.begin());
    } else if (file_ && std::fseek(file_.get(), offset, SEEK_SET) == 0) {
        count = std::fread(destination.data(), 1, destination.size(), file_.get());
    }
    // With neither bytes nor stream, count is 0 and the whole destination is cleared.
    std::ranges::fill(destination.subspan(count), 0);
}

} // namespace vorlen::spc7110
