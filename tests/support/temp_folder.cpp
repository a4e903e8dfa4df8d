/*
 * Gives tests scratch files on disk, with cleanup tied to scope: the constructor makes the folder,
 * the file methods build paths inside it, and the destructor deletes it.
 */
#include "support/temp_folder.h"

#include "base/file_io.h"
#include "base/text.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace vorlen {

TempFolder::TempFolder() : path_(std::filesystem::temp_directory_path() / "vorlen-XXXXXX") {
    // mkdtemp overwrites the six X's in place, so path_ holds the real name afterwards.
    if (!mkdtemp(path_.data()))
        throw std::runtime_error("cannot create " + path_);
}

TempFolder::~TempFolder() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::Write(std::string_view name, std::span<const u8> bytes) const {
    return Write(name, AsText(bytes));
}

std::string TempFolder::Write(std::string_view name, std::string_view text) const {
    std::string path = *this / name;
    // Flushing inside the condition brings write errors into the stream state before it is tested.
    if (!(std::ofstream(path, std::ios::binary) << text << std::flush))
        throw std::runtime_error("cannot write " + path);
    return path;
}

std::vector<u8> TempFolder::Read(std::string_view name) const {
    // A missing file and an empty one both give an empty vector.
    return ReadWholeFile(*this / name).value_or(std::vector<u8>{});
}

std::string TempFolder::ReadText(std::string_view name) const { return std::string(AsText(Read(name))); }

std::vector<std::string> TempFolder::List() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        names.push_back(entry.path().filename());
    // Directory iteration has no specified order.
    std::ranges::sort(names);
    return names;
}

CurrentFolder::CurrentFolder(const TempFolder& folder) : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder.Path());
}

CurrentFolder::~CurrentFolder() { std::filesystem::current_path(before_); }

} // namespace vorlen
