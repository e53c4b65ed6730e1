#pragma once
#include "platform/storage/KeyValueFile.h"
#include <map>
#include <memory>
#include <string>
#include <string_view>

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
// Reading a key that is not there throws KeyValueError (KeyValueFile::get); find() is the non-throwing
// form. Main thread only.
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
    // Writes the file's values in memory to disk. False, with one log line, when the disk refused; the
    // values stay in memory and the old file stays as it was.
    bool flush(const std::string& name);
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

    mutable std::string folder_;
    bool sync_ = true;
    std::map<std::string, std::unique_ptr<Entry>, std::less<>> files_;
};
