/*
 * Writes lines to a stdio stream, and sends each failed write, flush or close through Fail, which
 * closes the stream and reports it.
 */
#include "base/trace_file.h"

#include "base/host.h"

#include <utility>

namespace vorlen {

TraceFile::~TraceFile() {
    if (file_)
        std::fclose(file_);
}

bool TraceFile::Open(const std::string& path) {
    if (!Close())
        return false;
    path_ = path;
    file_ = std::fopen(path.c_str(), "wbe");
    if (!file_)
        host->AppendConsoleText("Can't open " + path + " for writing\r\n");
    return IsOpen();
}

bool TraceFile::WriteLine(std::string_view text) {
    // After a failure the file is closed, so later lines are dropped without another message.
    if (!file_)
        return false;
    // The unlocked calls take no stream lock, so two threads must not write at once.
    return (fwrite_unlocked(text.data(), 1, text.size(), file_) == text.size() && putc_unlocked('\n', file_) != EOF) ||
           Fail();
}

bool TraceFile::Flush() { return !file_ || std::fflush(file_) == 0 || Fail(); }

bool TraceFile::Close() { return !file_ || std::fclose(std::exchange(file_, nullptr)) == 0 || Fail(); }

bool TraceFile::Fail() {
    if (file_)
        std::fclose(std::exchange(file_, nullptr));
    host->AppendConsoleText("Can't write to " + path_ + "\r\n");
    return false;
}

} // namespace vorlen
