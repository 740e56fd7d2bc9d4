// Bounded reads of regular files.
#include "platform/FileRead.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

bool checkStat(const struct stat& st, const std::string& path, std::size_t limit, std::string& error) {
    if (!S_ISREG(st.st_mode)) {
        error = path + ": not a regular file";
        return false;
    }
    if (static_cast<unsigned long long>(st.st_size) > limit) {
        error = path + ": larger than " + std::to_string(limit) + " bytes";
        return false;
    }
    return true;
}

// Closes the descriptor on every way out.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

bool checkFileLimited(const std::string& path, std::size_t limit, std::string& error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        error = path + ": cannot be read (" + std::strerror(errno) + ")";
        return false;
    }
    return checkStat(st, path, limit, error);
}

bool readFileLimited(const std::string& path, std::size_t limit, std::string& out, std::string& error) {
    // The non-blocking open keeps a FIFO from stalling the program; the file is checked once it is open,
    // so that what is read is what was checked.
    Fd f{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (f.fd < 0) {
        error = path + ": cannot be read (" + std::strerror(errno) + ")";
        return false;
    }
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) {
        error = path + ": cannot be read (" + std::strerror(errno) + ")";
        return false;
    }
    if (!checkStat(st, path, limit, error)) return false;
    out.clear();
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    // A file that grows while it is read still stops at the limit.
    char extra[4096];
    for (;;) {
        char* dst = got < out.size() ? out.data() + got : extra;
        std::size_t room = got < out.size() ? out.size() - got : sizeof extra;
        ssize_t n = ::read(f.fd, dst, room);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = path + ": cannot be read (" + std::strerror(errno) + ")";
            return false;
        }
        if (n == 0) break;
        if (dst == extra) {
            if (got + static_cast<std::size_t>(n) > limit) {
                error = path + ": larger than " + std::to_string(limit) + " bytes";
                return false;
            }
            out.append(extra, static_cast<std::size_t>(n));
        }
        got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    return true;
}

} // namespace plat
