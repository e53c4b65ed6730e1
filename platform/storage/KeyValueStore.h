#pragma once
#include "platform/storage/KeyValueFile.h"
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// The save store: named files of typed values in one folder (the data folder unless told otherwise).
//
// A file is opened once: its whole content is read into memory, values are read and changed there, and
// flush() writes the file in one go (write a temporary file, sync it, keep the old file as "<name>.bak",
// rename the new one over the old, sync the folder). A crash at any moment leaves either the old or the
// new file, never a mix.
//
// A file that cannot be read (empty, truncated, bad checksum, unknown type tag, a key the caller needs
// missing or of another kind) is never overwritten: it is renamed "<name>.corrupt-<UTC time>" and the
// backup is loaded instead, with one log line. Only when the backup is unreadable too (or missing) does
// the file start empty, and the unreadable backup is kept aside as well.
//
// Nothing is written that would not read back: every write is decoded again before it goes to disk, and
// one that differs is refused with a log line (the last good file stays). Temporaries get unique names,
// created exclusively and never through a link. Files kept aside are capped at the newest few per file.
//
// Reading a key that is not there throws KeyValueError (KeyValueFile::get); find() is the non-throwing
// form. The store is used from the main thread; flushLater hands the disk work to the store's own writer
// thread.
class KeyValueStore {
public:
    // Where the values in memory came from.
    enum class Source {
        None,   // nothing readable on disk: the file starts empty
        Main,   // the file itself
        Backup, // its backup, because the file was missing or unreadable
    };

    // An empty folder means the data folder (Paths::data()), found when first needed.
    explicit KeyValueStore(std::string folder = {});
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;
    ~KeyValueStore();

    const std::string& folder() const;
    // With syncing off, writes skip fsync: still whole-or-nothing if the process dies (the renames are
    // atomic), but not if the machine loses power. For headless test runs that write every frame.
    void setSyncToDisk(bool sync) { sync_ = sync; }
    bool syncToDisk() const { return sync_; }
    std::string path(std::string_view name) const;

    // The file's values in memory, read from disk on the first call (later calls return the same object,
    // which lives as long as the store). The schema, checked on that first read, lists the keys the
    // caller will read: a file that lacks a required one, or holds one as another kind, counts as
    // unreadable.
    KeyValueFile& open(const std::string& name, const KvSchema& schema = {});
    // The file's values in memory if it has been opened already, else null (reads nothing).
    KeyValueFile* opened(const std::string& name);
    // Writes the file's values in memory to disk, after any background writes still under way. False,
    // with one log line, when the disk refused; the values stay in memory and the old file stays as it was.
    bool flush(const std::string& name);

    // Fills the values of one write of the file; a non-empty answer refuses the write with that reason.
    // Runs on the writer thread, so it may only use what it holds itself.
    using Producer = std::function<std::string(KeyValueFile&)>;
    // Queues a write of the file on the writer thread and returns at once. A queued write of the same
    // file that has not started yet is replaced: only the newest values go to disk. The values in memory
    // (open()) are not changed by it.
    void flushLater(const std::string& name, Producer fill);
    // Blocks until every queued write is on disk (or has failed).
    void waitForWrites();
    // True, once, when the last background write of the file failed on the disk (not when it was
    // refused), so the caller can ask again.
    bool takeWriteFailure(const std::string& name);
    // Told before each write to disk starts and once it is complete, with the CRC-32 of the whole file;
    // called on the thread doing the write.
    using WriteObserver = std::function<void(bool done, const std::string& name, uint32_t crc)>;
    void setWriteObserver(WriteObserver observer) { observer_ = std::move(observer); }
    // Files kept aside as "<name>.corrupt-*": only this many of the newest stay for each file.
    static constexpr int kKeptAside = 3;
    // The caller found the loaded values unusable (a record inside one does not parse): the file they
    // came from is kept aside like any unreadable file and the next source is loaded in their place.
    KeyValueFile& reject(const std::string& name, std::string_view why);
    Source source(const std::string& name);

    // Whether the file holds saved values: it was read from disk (or its backup) or has been flushed.
    bool hasFile(const std::string& name);
    bool hasKey(const std::string& name, std::string_view key) { return open(name).hasKey(key); }
    // The file, its backup and any half-written temporary go; the values in memory are emptied. Files
    // kept aside stay. False (and a log line) when something could not be removed.
    bool deleteFile(const std::string& name);

    // One-shot forms: save sets the value and writes the file at once; load throws KeyValueError.
    template <KvStorable T> bool save(const std::string& name, std::string_view key, T value) {
        open(name).set(key, std::move(value));
        return flush(name);
    }
    bool save(const std::string& name, std::string_view key, const char* value) {
        return save(name, key, std::string(value));
    }
    template <KvStorable T> T load(const std::string& name, std::string_view key) {
        return open(name).get<T>(key);
    }

private:
    struct Entry;
    Entry& entry(const std::string& name);
    void readFromDisk(Entry& e);
    // Loads the backup into e after the main file was found missing or unreadable; returns the log text.
    std::string loadBackup(Entry& e);
    // Keeps the main file aside (or refuses to write over it) and loads the backup, in one log line.
    void replaceWithBackup(Entry& e, const std::string& problem);
    std::string setAside(const std::string& fileName, std::string& error);
    void pruneAside(const std::string& fileName);
    void removeTemporaries(const std::string& name);
    // The disk half of a write: keeps the good old file as the backup and puts `content` in its place.
    bool writeToDisk(Entry& e, const KeyValueFile& content);
    void writerLoop();

    mutable std::string folder_;
    bool sync_ = true;
    std::map<std::string, std::unique_ptr<Entry>, std::less<>> files_;
    // Failed background writes not yet told: asked about every frame, so none costs one look.
    std::atomic<int> untoldFailures_{0};
    WriteObserver observer_;

    struct Job {
        Entry* entry;
        Producer fill;
    };
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::vector<Job> queue_;
    bool busy_ = false, stop_ = false;
    std::thread writer_;
};
