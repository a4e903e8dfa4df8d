#pragma once

#include "base/types.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace vorlen {

/// A buffered file of lines. When it cannot be made or written it says so in the console, closes, and returns false.
class TraceFile {
public:
    TraceFile() = default;
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;
    ~TraceFile();

    bool IsOpen() const { return file_ != nullptr; }

    /// Closes the file before it, if there is one.
    bool Open(const std::string& path);
    bool WriteLine(std::string_view text);
    bool Flush();
    bool Close();

private:
    bool Fail();

    std::FILE* file_ = nullptr;
    std::string path_;
};

} // namespace vorlen
