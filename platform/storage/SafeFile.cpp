/*
 * Each write goes to a temporary beside its target: replace has writeTemp create and fill that
 * file through createTemp, then renames it over the target. The name only extends the target's
 * path, so both lie in the same folder and the rename can swap them in one step. Failures return
 * false or -1, with the reason as text in `error`.
 */
#include "platform/storage/SafeFile.h"
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
std::atomic<unsigned> g_counter{0};
}

int SafeFile::createTemp(const std::string& target, std::string& tmpPath, std::string& error) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The process id keeps processes apart and the counter keeps calls and threads apart: for
        // "a.db" in process 42 the first name is "a.db.tmp-42-0". A name already taken gives
        // EEXIST, and the loop tries the next number.
        tmpPath = target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(g_counter++);
        int fd = ::open(tmpPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) return fd;
        if (errno != EEXIST) {
            error = "cannot create " + tmpPath + ": " + std::strerror(errno);
            return -1;
        }
    }
    error = "cannot find a free temporary name beside " + target;
    return -1;
}

bool SafeFile::writeTemp(const std::string& target, std::string_view bytes, bool sync, std::string& tmpPath,
                         std::string& error) {
    int fd = createTemp(target, tmpPath, error);
    if (fd < 0) return false;
    // Builds the message before close and unlink, because either of them may change errno.
    auto fail = [&](const char* what) {
        error = std::string("cannot ") + what + " " + tmpPath + ": " + std::strerror(errno);
        ::close(fd);
        ::unlink(tmpPath.c_str());
        return false;
    };
    size_t done = 0;
    // One write may take only part of the bytes, so `done` moves on by what was taken; a call
    // interrupted by a signal is repeated.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail("write");
        done += size_t(n);
    }
    if (sync && ::fsync(fd) != 0) return fail("sync");
    if (::close(fd) != 0) {
        error = "cannot close " + tmpPath + ": " + std::strerror(errno);
        ::unlink(tmpPath.c_str());
        return false;
    }
    return true;
}

bool SafeFile::replace(const std::string& target, std::string_view bytes, bool sync, std::string& error) {
    std::string tmp;
    if (!writeTemp(target, bytes, sync, tmp, error)) return false;
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        error = "cannot replace " + target + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

bool SafeFile::isTempOf(std::string_view fileName, std::string_view base) {
    if (fileName.size() <= base.size() || !fileName.starts_with(base)) return false;
    std::string_view rest = fileName.substr(base.size());
    // ".tmp" alone is the name earlier versions used.
    return rest == ".tmp" || rest.starts_with(".tmp-");
}
