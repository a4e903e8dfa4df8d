#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace vorlen {

/// A file of lines that is open only while its log is on. One that cannot be opened swallows its lines.
class SoundLogFile {
public:
    /// Starts the file afresh, unless one is open already.
    void Open(const std::string& path) {
        if (!file_)
            file_.reset(std::fopen(path.c_str(), "wb"));
    }

    void Close() { file_.reset(); }

    void WriteLine(std::string_view line) {
        if (!file_)
            return;
        std::fwrite(line.data(), 1, line.size(), file_.get());
        std::fputc('\n', file_.get());
    }

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    std::unique_ptr<std::FILE, Closer> file_;
};

} // namespace vorlen
