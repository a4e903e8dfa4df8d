/*
 * Lists a zip file's members once, while the archive is being opened, and later unpacks single
 * members through minizip. Find and Read work with entries of that list. Each Read moves the
 * position of the one shared handle, so two reads must not run at the same time, even though Read
 * is const.
 */
#include "cart/loading/zip_archive.h"

#include <algorithm>
#include <unzip.h>

namespace vorlen {

// ReadDirectory fills members_ during this initialisation, so valid_ has to stay declared after
// it.
ZipArchive::ZipArchive(const std::string& path) : file_(unzOpen64(path.c_str())), valid_(file_ && ReadDirectory()) {}

ZipArchive::~ZipArchive() { unzClose(file_); }

bool ZipArchive::ReadDirectory() {
    int status = unzGoToFirstFile(file_);
    for (; status == UNZ_OK; status = unzGoToNextFile(file_)) {
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(file_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            return false;
        std::string name(info.size_filename, '\0');
        if (unzGetCurrentFileInfo64(file_, nullptr, name.data(), name.size(), nullptr, 0, nullptr, 0) != UNZ_OK)
            return false;
        members_.push_back({std::move(name), info.uncompressed_size, unzGetOffset64(file_)});
    }
    return status == UNZ_END_OF_LIST_OF_FILE;
}

const ZipMember* ZipArchive::Find(std::string_view name) const {
    const auto member = std::ranges::find(members_, name, &ZipMember::Name);
    return member != members_.end() ? &*member : nullptr;
}

std::optional<std::vector<u8>> ZipArchive::Read(const ZipMember& member) const {
    if (unzSetOffset64(file_, member.DirectoryEntry) != UNZ_OK || unzOpenCurrentFile(file_) != UNZ_OK)
        return std::nullopt;
    std::vector<u8> bytes(member.Size);
    const int count = unzReadCurrentFile(file_, bytes.data(), bytes.size());
    // minizip reports a wrong CRC on closing a member that was read to its end. A negative count
    // is a read error and cannot equal the size.
    if (unzCloseCurrentFile(file_) != UNZ_OK || count != std::ssize(bytes))
        return std::nullopt;
    return bytes;
}

} // namespace vorlen
