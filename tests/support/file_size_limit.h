#pragma once
// The file-size limit, as `ulimit -f` sets it, for as long as the object lives; SIGXFSZ is
// ignored meanwhile, as the program ignores it, so that a write past the limit fails with EFBIG.

#include <sys/resource.h>

#include <csignal>

namespace quadrake::testing {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        set_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // False where the limit cannot be set (the test is then skipped).
    bool Set() const { return set_; }

private:
    rlimit before_{};
    void (*previous_)(int) = nullptr;
    bool set_ = false;
};

}  // namespace quadrake::testing
