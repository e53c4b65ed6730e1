#pragma once
#include <string>

// One game per data folder: the lock is held for the whole run and goes with the process, however it
// ends. A second game on the same folder finds it taken and must change nothing there.
class DataFolderLock {
public:
    // Tries to take the lock of `folder` (the file "orvane.lock" in it, never through a link).
    explicit DataFolderLock(const std::string& folder);
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

    bool held() const { return fd_ >= 0; }
    // Why the lock is not held: another game has it (with its process id when known), or the file
    // could not be opened.
    const std::string& why() const { return why_; }
    bool takenByAnother() const { return taken_; }

    static constexpr const char* kFileName = "orvane.lock";

private:
    int fd_ = -1;
    bool taken_ = false;
    std::string why_;
};
