/*
 * Reads and replaces whole files through POSIX descriptors, and finds names without regard to
 * letter case. Reads and writes share one loop that completes partial transfers, and a
 * descriptor's owner closes it on every way out. A replacement is written in full to a temporary
 * file in the target's own folder and only then renamed over the target.
 */
#include "base/file_io.h"

#include "base/text.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vorlen {
namespace {

namespace fs = std::filesystem;

// Owns one descriptor, with a negative number for none. It can't be copied, since two owners would
// close the same number twice.
class Descriptor {
public:
    Descriptor(const fs::path& path, int flags) : number_(open(path.c_str(), flags | O_CLOEXEC, 0666)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { Close(); }

    bool IsOpen() const { return number_ >= 0; }
    int Number() const { return number_; }
    // The number is given up before the result is known, so the destructor can't close it again. A
    // second call returns false.
    bool Close() { return IsOpen() && close(std::exchange(number_, -1)) == 0; }

private:
    int number_;
};

/// Repeats a read or a write until all of the bytes have passed.
template <class Byte, class Call>
bool TransferAll(const Descriptor& file, std::span<Byte> bytes, Call call) {
    while (!bytes.empty()) {
        const ssize_t count = call(file.Number(), bytes.data(), bytes.size());
        // A short count only moves the span on. A count of 0, as when the file has shrunk since
        // its size was taken, is a failure; a call that a signal interrupted is repeated.
        if (count > 0)
            bytes = bytes.subspan(count);
        else if (count == 0 || errno != EINTR)
            return false;
    }
    return true;
}

fs::path FolderOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : "."; }

} // namespace

std::optional<std::vector<u8>> ReadFileStart(const std::string& path, size_t limit) {
    const Descriptor file(path, O_RDONLY | O_NONBLOCK); // opening a pipe must not wait for a writer
    struct stat status {};
    if (!file.IsOpen() || fstat(file.Number(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;

    std::vector<u8> bytes(std::min<size_t>(status.st_size, limit));
    if (!TransferAll(file, std::span(bytes), read))
        return std::nullopt;
    return bytes;
}

std::optional<std::vector<u8>> ReadWholeFile(const std::string& path, size_t limit) {
    std::error_code error;
    // The size is asked first because ReadFileStart would cut a longer file to the limit without a
    // word.
    if (fs::file_size(path, error) > limit || error)
        return std::nullopt;
    return ReadFileStart(path, limit);
}

bool WriteFileSafely(const std::string& path, std::span<const u8> bytes) {
    std::error_code error;
    // With links resolved, the rename below replaces the file itself and not the link to it. The
    // target need not exist yet.
    const fs::path target = fs::weakly_canonical(path, error);
    if (error)
        return false;

    struct stat old {};
    const bool replacing = stat(target.c_str(), &old) == 0;
    // A rename asks for write permission on the folder, not on the file, so a protected file has
    // to be refused here.
    if (replacing && (!S_ISREG(old.st_mode) || !CanWrite(target)))
        return false;

    // A rename can't cross file systems, hence the same folder. The thread's number keeps
    // simultaneous writers apart.
    const fs::path temporary = FolderOf(target) / fmt::format(".vorlen-{}.tmp", gettid());
    // A file left by an earlier crash would make O_EXCL fail.
    unlink(temporary.c_str());
    Descriptor file(temporary, O_WRONLY | O_CREAT | O_EXCL);
    if (!file.IsOpen())
        return false;
    if (replacing)
        fchmod(file.Number(), old.st_mode & 0777); // some file systems have no permissions to keep

    // The data must reach the disk before the new name does, or a power cut could leave the name
    // on an incomplete file. Close is checked too, as it can report a late write error.
    if (!TransferAll(file, bytes, write) || fsync(file.Number()) != 0 || !file.Close() ||
        rename(temporary.c_str(), target.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }

    // The new name survives a power cut only once the folder has reached the disk too.
    if (const Descriptor folder(FolderOf(target), O_RDONLY | O_DIRECTORY); folder.IsOpen())
        fsync(folder.Number());
    return true;
}

bool WriteFileSafely(const std::string& path, std::string_view text) { return WriteFileSafely(path, AsBytes(text)); }

void ReportFailedWrite(const std::string& path) { std::fprintf(stderr, "Could not write \"%s\".\n", path.c_str()); }

bool FileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }
bool CanWrite(const std::string& path) { return access(path.c_str(), W_OK) == 0; }

std::optional<std::string> FindFileIgnoringCase(const std::string& path) {
    if (FileExists(path))
        return path;

    const fs::path wanted(path);
    std::optional<std::string> found;
    std::error_code error;
    for (fs::directory_iterator entry(FolderOf(wanted), error), end; !error && entry != end; entry.increment(error)) {
        const fs::path name = entry->path().filename();
        if (!EqualsIgnoringCase(name.native(), wanted.filename().native()))
            continue;
        // A folder lists its files in no fixed order, and the choice among several must not depend on it.
        if (const std::string candidate = wanted.parent_path() / name; !found || candidate < *found)
            found = candidate;
    }
    return found;
}

} // namespace vorlen
