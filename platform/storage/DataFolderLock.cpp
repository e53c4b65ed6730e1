/*
 * Opens a file in the folder and takes an exclusive flock on it without waiting. The open
 * descriptor is the lock: it stays in fd_ until the destructor, while on failure fd_ stays -1 and
 * why_ holds the reason.
 */
#include "platform/storage/DataFolderLock.h"
#include "platform/core/Paths.h"
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

DataFolderLock::DataFolderLock(const std::string& folder) {
    const std::string path = Paths::join(folder, kFileName);
    // O_CLOEXEC keeps started programs from inheriting the descriptor, which would hold the lock
    // after the game ends.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        why_ = "cannot open " + path + ": " + std::strerror(errno);
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved before later calls can change errno.
        const int e = errno;
        if (e == EWOULDBLOCK) {
            taken_ = true;
            char buf[32] = {};
            ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
            std::string pid = n > 0 ? std::string(buf, size_t(n)) : std::string();
            while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' '))
                pid.pop_back();
            why_ = "another game is running with " + folder + (pid.empty() ? "" : " (process " + pid + ")");
        } else {
            why_ = "cannot lock " + path + ": " + std::strerror(e);
        }
        ::close(fd);
        return;
    }
    // The holder's process id, for the message a second game shows.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Truncated only once the lock is held, so a second game cannot wipe the holder's number.
    if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // Only the message of a second game loses the number.
    }
    fd_ = fd;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_); // closing releases the lock
}
