#pragma once

#include <csignal>
#include <sys/resource.h>

namespace vorlen {

/// While this lives, no file of the process can grow past a size.
class FullDisk {
public:
    enum Outcome { WriteFails, ProcessIsKilled };

    explicit FullDisk(rlim_t size, Outcome outcome = WriteFails) {
        getrlimit(RLIMIT_FSIZE, &usual_);
        std::signal(
            SIGXFSZ, outcome == WriteFails ? SIG_IGN : +[](int) { std::raise(SIGKILL); });
        const rlimit full{size, usual_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &full);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    ~FullDisk() { setrlimit(RLIMIT_FSIZE, &usual_); }

private:
    rlimit usual_{};
};

} // namespace vorlen
