#pragma once

#include "base/types.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlen {

/// A new folder that is removed, with all in it, at the end of its scope.
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    const std::string& Path() const { return path_; }
    std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

    /// Makes a file and returns its path.
    std::string Write(std::string_view name, std::span<const u8> bytes) const;
    std::string Write(std::string_view name, std::string_view text) const;
    /// A file's contents; none if it is missing.
    std::vector<u8> Read(std::string_view name) const;
    std::string ReadText(std::string_view name) const;
    /// The names in the folder, sorted.
    std::vector<std::string> List() const;

private:
    std::string path_;
};

/// Makes a folder the current one until the end of its scope.
class CurrentFolder {
public:
    explicit CurrentFolder(const TempFolder& folder);
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;
    ~CurrentFolder();

private:
    std::string before_;
};

} // namespace vorlen
