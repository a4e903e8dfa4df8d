#pragma once

#include "base/types.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vorlen::spc7110 {

/// The data file of one table of a graphics pack: held in memory, open, or neither.
class TableFile {
public:
    /// Reads the file whole if it is smaller than the budget, which it then comes out of; otherwise opens it.
    void Open(const std::string& path, size_t& budget);
    void Close() { *this = {}; }
    bool IsOpen() const { return bytes_ || file_; }

    /// What lies past the end of the file reads as zeros.
    void Read(u32 offset, std::span<u8> destination) const;

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    std::optional<std::vector<u8>> bytes_;
    std::unique_ptr<std::FILE, Closer> file_;
};

} // namespace vorlen::spc7110
