/*
 * Moves save files between memory and one folder, where each has a main file, a ".bak" and copies
 * set aside. A read runs from open through readFromDisk and verify, and turns to loadBackup when
 * the main file is missing or fails. Both kinds of write end in writeToDisk: flush calls it on the
 * caller's thread, flushLater queues a job for writerLoop. The mutex guards the queue and the two
 * flags busy_ and stop_, not the entries. That is why flush, reject and deleteFile first wait for
 * the queue to drain before they touch files the writer may be using.
 */
#include "platform/storage/KeyValueStore.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/storage/SafeFile.h"
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

// Entries stay in files_ until the store is destroyed, even after deleteFile, so the pointers in
// queued jobs and the references handed out by open keep pointing at live objects.
struct KeyValueStore::Entry {
    std::string name; // also read by the writer thread, which never touches `file`
    // The caller may change these values while a background write runs, because that write fills a
    // KeyValueFile of its own.
    KeyValueFile file;
    // Taken from the open that loads the file; a schema passed to a later open is not looked at.
    // writeToDisk checks against it too.
    KvSchema schema;
    Source source = Source::None;
    // Set even when nothing was found on disk, so a missing file is not searched for again.
    bool loaded = false;
    // flushLater sets this before its write has happened, so it does not prove that the bytes have
    // reached the disk.
    bool onDisk = false;
    // The last flush failed; further failures are not logged again until one succeeds, since the game
    // may try again every frame.
    bool failing = false;
    // The same for writes refused because they would not read back.
    bool refusing = false;
    // A background write failed on the disk; the caller is told once (takeWriteFailure).
    std::atomic<bool> diskFailed{false};
    // The file as this store last wrote it; while the disk still shows that same file, it is known to be
    // good without reading it back.
    struct Written {
        dev_t dev = 0;
        ino_t ino = 0;
        // No file has a negative size, so -1 means that nothing is known and the next write must
        // read the main file again.
        off_t size = -1;
        timespec mtime{};
    } written;
    // All four parts must match: a file renamed into place normally has another inode, and an edit
    // in place normally changes the size or the modification time.
    bool isWrittenFile(const struct stat& st) const {
        const auto& w = written;
        return w.size >= 0 && st.st_dev == w.dev && st.st_ino == w.ino && st.st_size == w.size &&
               st.st_mtim.tv_sec == w.mtime.tv_sec && st.st_mtim.tv_nsec == w.mtime.tv_nsec;
    }
};

namespace {

std::string errnoText(int e) {
    return std::strerror(e);
}

// One attempt to read a whole file; exists is false only when there is no such file.
struct ReadResult {
    bool exists = false;
    std::string bytes;
    std::string error;
};

// On an error, bytes may hold part of the file, so callers must look at error before they use
// them.
ReadResult readFile(const std::string& path) {
    ReadResult r;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only ENOENT counts as absent. A file that is there but may not be opened must not pass
        // for one that was never written.
        r.exists = errno != ENOENT;
        r.error = "cannot open: " + errnoText(errno);
        return r;
    }
    r.exists = true;
    struct stat st {};
    // Asking the open descriptor, not the path, ties the type and size to the very file that is
    // read below. A folder can be opened for reading and is turned away here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        r.error = "not a regular file";
    } else if (size_t(st.st_size) > KeyValueFile::kMaxFileBytes) {
        r.error = "larger than " + std::to_string(KeyValueFile::kMaxFileBytes) + " bytes";
    } else {
        r.bytes.resize(size_t(st.st_size));
        size_t got = 0;
        while (true) {
            // Growing a full buffer also keeps read from being asked for zero bytes, whose answer
            // of 0 would look like the end of the file. A 100-byte file fills its buffer, which
            // grows to 4196; the next read gives 0, and the last resize cuts it back to 100.
            if (got == r.bytes.size()) r.bytes.resize(got + 4096); // the file may have grown since fstat
            ssize_t n = ::read(fd, r.bytes.data() + got, r.bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                r.error = "read failed: " + errnoText(errno);
                break;
            }
            if (n == 0) break;
            got += size_t(n);
            // The size limit is tested again here because the fstat check covers only the size at
            // that moment.
            if (got > KeyValueFile::kMaxFileBytes) {
                r.error = "larger than " + std::to_string(KeyValueFile::kMaxFileBytes) + " bytes";
                break;
            }
        }
        r.bytes.resize(got);
    }
    ::close(fd);
    return r;
}

// Makes the renames in the folder durable.
bool syncFolder(const std::string& dir, std::string& error) {
    // Syncing a file does not by itself make its name in the folder durable, so the folder needs a
    // descriptor and an fsync of its own.
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open the folder " + dir + ": " + errnoText(errno);
        return false;
    }
    bool ok = ::fsync(fd) == 0;
    // The text is built before close, which could change errno.
    if (!ok) error = "cannot sync the folder " + dir + ": " + errnoText(errno);
    ::close(fd);
    return ok;
}

// A file that is already gone counts as removed, so callers need not look first. The error text is
// set only on failure.
bool removeIfThere(const std::string& path, std::string& error) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    error = "cannot remove " + path + ": " + errnoText(errno);
    return false;
}

// lstat does not follow links, so a link that leads nowhere still counts as a name in use.
bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Eight date digits, a T, six time digits and a Z make 16 characters. The stamp is no finer than a
// second, so setAside has to deal with equal ones.
std::string utcStamp() {
    std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    ::gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// The name is joined to the folder path, so a slash or a dot name could lead elsewhere, and a null
// character would cut the path short in c_str().
void checkName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos)
        throw std::invalid_argument("not a save file name: \"" + name + "\"");
}

// A file's text is good when it decodes and holds what the caller needs.
KeyValueFile::Decoded verify(const ReadResult& r, const std::string& name, const KvSchema& schema) {
    KeyValueFile::Decoded d;
    if (!r.error.empty()) {
        d.error = r.error;
        return d;
    }
    d = KeyValueFile::decode(r.bytes, name);
    if (d.file) {
        // check answers with an empty string when all is well. Dropping the file on any other
        // answer means callers need to test only d.file.
        if (std::string why = d.file->check(schema); !why.empty()) {
            d.file.reset();
            d.error = std::move(why);
        }
    }
    return d;
}

} // namespace

KeyValueStore::KeyValueStore(std::string folder) : folder_(std::move(folder)) {}

KeyValueStore::~KeyValueStore() {
    {
        // Setting the flag under the lock keeps the writer from missing it between testing its
        // condition and going to sleep.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable()) writer_.join(); // it finishes the queue first
}

const std::string& KeyValueStore::folder() const {
    if (folder_.empty()) folder_ = Paths::data();
    return folder_;
}

std::string KeyValueStore::path(std::string_view name) const {
    return Paths::join(folder(), std::string(name));
}

// Finds or creates the entry without reading the file; loading is left to open. A new name is
// checked first, and a bad one throws before anything is stored.
KeyValueStore::Entry& KeyValueStore::entry(const std::string& name) {
    if (auto it = files_.find(name); it != files_.end()) return *it->second;
    checkName(name);
    std::error_code ec;
    // An error here is not reported; if the folder is still missing, a later write fails and logs
    // it.
    fs::create_directories(folder(), ec);
    auto e = std::make_unique<Entry>();
    e->name = name;
    e->file = KeyValueFile(name);
    return *files_.emplace(name, std::move(e)).first->second;
}

KeyValueFile& KeyValueStore::open(const std::string& name, const KvSchema& schema) {
    Entry& e = entry(name);
    if (!e.loaded) {
        e.schema = schema;
        e.loaded = true;
        readFromDisk(e);
    }
    // The reference stays valid through reject and deleteFile, since they assign to or clear this
    // same object.
    return e.file;
}

KeyValueFile* KeyValueStore::opened(const std::string& name) {
    auto it = files_.find(name);
    return it != files_.end() && it->second->loaded ? &it->second->file : nullptr;
}

// May read the disk, and then with an empty schema. A caller that needs its schema checked must
// call open with it before this, hasFile or flush.
KeyValueStore::Source KeyValueStore::source(const std::string& name) {
    open(name);
    return entry(name).source;
}

bool KeyValueStore::hasFile(const std::string& name) {
    open(name);
    return entry(name).onDisk;
}

// Returns the new name, or an empty string with error filled in. It serves both the main file and
// the ".bak", which get separate prefixes.
std::string KeyValueStore::setAside(const std::string& fileName, std::string& error) {
    std::string base = fileName + ".corrupt-" + utcStamp();
    std::string target = base;
    // rename would silently replace an existing target, so a free name is looked for: three copies
    // within one second end in the stamp alone, "-2" and "-3".
    for (int n = 2; exists(path(target)); ++n)
        target = base + "-" + std::to_string(n);
    if (::rename(path(fileName).c_str(), path(target).c_str()) != 0) {
        error = "cannot rename it: " + errnoText(errno);
        return {};
    }
    // The file has already moved by now, so a failed folder sync does not turn the result into a
    // failure.
    std::string ignored;
    syncFolder(folder(), ignored);
    pruneAside(fileName);
    return target;
}

void KeyValueStore::pruneAside(const std::string& fileName) {
    // A failing disk could set a file aside at every start or every write; the newest few tell the story.
    const std::string prefix = fileName + ".corrupt-";
    std::vector<std::pair<fs::file_time_type, std::string>> aside;
    std::error_code ec;
    for (const auto& d : fs::directory_iterator(folder(), ec)) {
        std::string n = d.path().filename().string();
        // For "a" the prefix is "a.corrupt-", which does not match "a.bak.corrupt-", so copies of
        // the main file and of the backup are counted apart.
        if (!n.starts_with(prefix)) continue;
        std::error_code tec;
        // When the time cannot be read, t is the smallest possible value, so that copy sorts as
        // the oldest and is the first to go.
        auto t = fs::last_write_time(d.path(), tec);
        aside.emplace_back(t, n);
    }
    if (aside.size() <= size_t(kKeptAside)) return;
    // The time comes first in each pair, so this puts the newest first; equal times are ordered by
    // name.
    std::sort(aside.begin(), aside.end(), std::greater<>());
    // With five copies and a limit of three, the entries at index 3 and 4 are removed.
    for (size_t i = kKeptAside; i < aside.size(); ++i) {
        std::string error;
        if (removeIfThere(path(aside[i].second), error))
            Log::info("save file " + fileName + ": removed " + aside[i].second +
                      ", an older copy kept aside");
    }
}

void KeyValueStore::removeTemporaries(const std::string& name) {
    // A temporary left behind is a write that never finished; the file it was meant to replace still
    // holds the last completed one. Only one game uses the folder at a time, so no other writer owns it.
    std::error_code ec;
    // Names are gathered first so that the folder does not change while it is being listed.
    std::vector<std::string> found;
    for (const auto& d : fs::directory_iterator(folder(), ec)) {
        std::string n = d.path().filename().string();
        if (SafeFile::isTempOf(n, name) || SafeFile::isTempOf(n, name + ".bak")) found.push_back(n);
    }
    for (const std::string& tmp : found) {
        std::string error;
        if (removeIfThere(path(tmp), error))
            Log::info("save file " + name + ": removed " + tmp + ", an unfinished write of an earlier run");
    }
}

void KeyValueStore::readFromDisk(Entry& e) {
    // This must be a copy: name() refers into e.file, which may be assigned over below.
    const std::string name = e.file.name();
    e.file.clear();
    e.source = Source::None;
    e.onDisk = false;

    removeTemporaries(name);

    ReadResult main = readFile(path(name));
    if (!main.exists) {
        if (!exists(path(name + ".bak"))) return; // a file never written: empty, nothing to say
        // loadBackup sets e.source, so it has to run before the log level is chosen: a warning if
        // the backup saved the values, an error if nothing did.
        std::string what = "save file " + name + " was missing" + loadBackup(e);
        (e.source == Source::Backup ? Log::warning : Log::error)(what);
        return;
    }
    auto d = verify(main, name, e.schema);
    if (d.file) {
        e.file = std::move(*d.file);
        e.source = Source::Main;
        e.onDisk = true;
        return;
    }
    replaceWithBackup(e, "could not be read (" + d.error + ")");
}

void KeyValueStore::replaceWithBackup(Entry& e, const std::string& problem) {
    const std::string name = e.file.name();
    std::string what = "save file " + name + " " + problem;
    std::string error;
    if (std::string aside = setAside(name, error); !aside.empty()) {
        what += "; kept it aside as " + aside;
    } else {
        what += " and could not be kept aside (" + error + "), so it will not be written over";
    }
    what += loadBackup(e);
    (e.source == Source::Backup ? Log::warning : Log::error)(what);
}

// Sets file, source and onDisk together on each of its three ways out. The text it returns starts
// with a semicolon because callers append it to their own log line.
std::string KeyValueStore::loadBackup(Entry& e) {
    const std::string name = e.file.name();
    std::string bak = name + ".bak";
    ReadResult r = readFile(path(bak));
    if (!r.exists) {
        e.file.clear();
        e.source = Source::None;
        e.onDisk = false;
        return "; there is no backup, so it starts from its defaults";
    }
    // The main name is passed, not the backup's, because later steps take the name of the save
    // file from e.file.name().
    auto d = verify(r, name, e.schema);
    if (d.file) {
        e.file = std::move(*d.file);
        e.source = Source::Backup;
        e.onDisk = true;
        return "; loaded its backup " + bak;
    }
    e.file.clear();
    e.source = Source::None;
    e.onDisk = false;
    std::string error;
    std::string aside = setAside(bak, error);
    return "; its backup " + bak + " could not be read either (" + d.error + ")" +
           (aside.empty() ? " nor kept aside (" + error + ")" : "; kept it aside as " + aside) +
           "; the file starts from its defaults";
}

// Moves one source down per call: from Main to the backup, or to None if that fails too, and from
// Backup to None. With None there is nothing left to set aside, so the values stay as they are.
KeyValueFile& KeyValueStore::reject(const std::string& name, std::string_view why) {
    waitForWrites();
    open(name);
    Entry& e = entry(name);
    std::string error;
    switch (e.source) {
    case Source::None:
        break;
    case Source::Main: {
        replaceWithBackup(e, "could not be used (" + std::string(why) + ")");
        break;
    }
    case Source::Backup: {
        std::string bak = name + ".bak";
        // Only the backup is moved here, since the values came from it and not from the main file.
        std::string aside = setAside(bak, error);
        Log::error("save file " + name + ": its backup " + bak + " could not be used either (" +
                   std::string(why) + ")" + (aside.empty() ? "" : "; kept it aside as " + aside) +
                   "; the file starts from its defaults");
        e.file.clear();
        e.source = Source::None;
        e.onDisk = false;
        break;
    }
    }
    return e.file;
}

bool KeyValueStore::flush(const std::string& name) {
    // An older queued write could otherwise land after this one and undo it.
    waitForWrites();
    open(name);
    Entry& e = entry(name);
    // On failure source and onDisk keep what they said before the call.
    if (!writeToDisk(e, e.file)) return false;
    e.source = Source::Main;
    e.onDisk = true;
    return true;
}

// Runs on the caller's thread or on the writer, so it takes the name from e.name and the values
// from content, and leaves e.file alone.
bool KeyValueStore::writeToDisk(Entry& e, const KeyValueFile& content) {
    const std::string& name = e.name;
    const std::string mainPath = path(name), bakPath = path(name + ".bak");
    std::string error;
    auto failed = [&](const std::string& why) {
        if (!e.failing) Log::error("save file " + name + " was not written: " + why);
        e.failing = true;
        return false;
    };

    // Nothing goes to disk that its own reader would refuse or read differently.
    const std::string bytes = content.encode();
    {
        auto back = KeyValueFile::decode(bytes, name);
        // The order matters: back.file may be used only once it is known to be set. An empty
        // answer means the bytes decode, hold the same values and meet the schema.
        std::string why = !back.file                        ? back.error
                          : !back.file->sameValues(content) ? "it would read back different values"
                                                            : back.file->check(e.schema);
        if (!why.empty()) {
            if (!e.refusing)
                Log::error("save file " + name + " was not written: " + why + "; the last good file stays");
            e.refusing = true;
            return false;
        }
    }
    if (e.refusing) Log::info("save file " + name + " can be written again");
    e.refusing = false;
    const uint32_t crc = observer_ ? KeyValueFile::crc32(bytes) : 0;
    // A failure further down returns without the matching call with true, so an observer must
    // allow for a start that has no end.
    if (observer_) observer_(false, name, crc);

    // What is on disk now becomes the backup only if it is good; an unreadable file is kept aside, and
    // if it cannot be, nothing is written over it. The file this store wrote last and nobody touched
    // since is good without reading it again.
    struct stat st {};
    const bool untouched = ::stat(mainPath.c_str(), &st) == 0 && e.isWrittenFile(st);
    ReadResult current;
    bool currentGood = untouched;
    if (!untouched) {
        current = readFile(mainPath);
        // With no main file, currentGood stays false, so no backup is made and an existing one is
        // left alone.
        if (current.exists) {
            auto d = verify(current, name, e.schema);
            currentGood = d.file.has_value();
            if (!currentGood) {
                std::string aside = setAside(name, error);
                if (aside.empty()) {
                    return failed("the file on disk could not be read (" + d.error + ") nor kept aside (" +
                                  error + ")");
                }
                Log::warning("save file " + name + " on disk could not be read (" + d.error +
                             ") when writing; kept it aside as " + aside);
            }
        }
    }
    // Forgotten until this write is complete, so that after a failure part way the next write
    // checks the main file by reading it.
    e.written.size = -1;
    std::string tmpPath;
    // The new bytes are written out before the backup is touched, so a failure here leaves both
    // the main file and the backup in place.
    if (!SafeFile::writeTemp(mainPath, bytes, sync_, tmpPath, error)) return failed(error);

    if (currentGood) {
        // A hard link makes the backup without copying; where links are not allowed, copy the bytes.
        std::string bakTmp;
        bool linked = false;
        // The name is free for a moment between unlink and link. If link fails, a second try
        // starts again with a newly created temporary.
        for (int attempt = 0; attempt < 2 && !linked; ++attempt) {
            int fd = SafeFile::createTemp(bakPath, bakTmp, error);
            if (fd < 0) break;
            ::close(fd);
            ::unlink(bakTmp.c_str()); // the name is ours now; link() refuses to follow or overwrite
            linked = ::link(mainPath.c_str(), bakTmp.c_str()) == 0;
        }
        if (!linked) {
            // The untouched path skipped reading the main file, so its bytes have to be fetched
            // now for the copy.
            if (untouched) current = readFile(mainPath);
            linked = SafeFile::writeTemp(bakPath, current.bytes, sync_, bakTmp, error);
        }
        // Renaming replaces the old backup in one step. A failure is only a warning, because the
        // new main file can still be put in place.
        if (!linked || ::rename(bakTmp.c_str(), bakPath.c_str()) != 0) {
            Log::warning("save file " + name + ": the backup was not refreshed (" +
                         (linked ? errnoText(errno) : error) + "); the older backup stays");
            if (!bakTmp.empty()) removeIfThere(bakTmp, error);
        }
    }

    // After a hard link, the main name and ".bak" are two names for one file. Replacing the main
    // name leaves the old content reachable as the backup.
    if (::rename(tmpPath.c_str(), mainPath.c_str()) != 0) {
        std::string why = "cannot rename " + tmpPath + ": " + errnoText(errno);
        removeIfThere(tmpPath, error);
        return failed(why);
    }
    if (sync_ && !syncFolder(folder(), error)) Log::warning("save file " + name + ": " + error);
    // Taken after the rename, so it describes the file now under the main name. If stat fails,
    // size stays -1 and the next write reads the file again.
    if (::stat(mainPath.c_str(), &st) == 0) e.written = {st.st_dev, st.st_ino, st.st_size, st.st_mtim};
    if (e.failing) Log::info("save file " + name + " is written again");
    e.failing = false;
    if (observer_) observer_(true, name, crc);
    return true;
}

void KeyValueStore::flushLater(const std::string& name, Producer fill) {
    open(name);
    Entry& e = entry(name);
    // In memory the file counts as saved from now on; the disk catches up on the writer thread.
    e.source = Source::Main;
    e.onDisk = true;
    folder(); // settled here, before the writer reads it
    {
        std::lock_guard lock(mutex_);
        // A job already running has left the queue, so a newer one for the same file is added
        // behind it. A waiting job keeps its place: with A and B queued, a new A still goes before
        // B.
        auto it = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.entry == &e; });
        if (it != queue_.end())
            it->fill = std::move(fill);
        else
            queue_.push_back({&e, std::move(fill)});
        if (!writer_.joinable()) writer_ = std::thread([this] { writerLoop(); });
    }
    wake_.notify_one();
}

void KeyValueStore::writerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) return; // stopping, and nothing left to write
        Job job = std::move(queue_.front());
        queue_.erase(queue_.begin());
        // Covers the time when the queue is empty but its last job is still being written; without
        // it waitForWrites would return too early.
        busy_ = true;
        // The disk work runs unlocked, so flushLater can queue more without waiting for it.
        lock.unlock();
        Entry& e = *job.entry;
        // Starts empty, so the producer must set every value the file is to hold; nothing is
        // carried over from the values in memory.
        KeyValueFile content(e.name);
        std::string why;
        // An exception that left the thread's function would end the program; a std::exception
        // becomes the reason for a refusal instead.
        try {
            why = job.fill(content);
        } catch (const std::exception& ex) {
            why = ex.what();
        }
        if (!why.empty()) {
            if (!e.refusing)
                Log::error("save file " + e.name + " was not written: " + why + "; the last good file stays");
            e.refusing = true;
        } else if (!writeToDisk(e, content)) {
            // writeToDisk also returns false for a refusal, which sets refusing and is not
            // counted. The exchange counts a file once until it is told: two disk failures in a
            // row add 1, not 2.
            if (!e.refusing && !e.diskFailed.exchange(true)) ++untoldFailures_;
        }
        lock.lock();
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

// Must not be called from a producer: busy_ is set while one runs, so the writer would wait for
// itself forever.
void KeyValueStore::waitForWrites() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return queue_.empty() && !busy_; });
}

bool KeyValueStore::takeWriteFailure(const std::string& name) {
    if (untoldFailures_.load(std::memory_order_relaxed) == 0) return false;
    auto it = files_.find(name);
    // The exchange clears the flag as it reads it, which is what makes the answer true only once
    // per recorded failure.
    if (it == files_.end() || !it->second->diskFailed.exchange(false)) return false;
    --untoldFailures_;
    return true;
}

bool KeyValueStore::deleteFile(const std::string& name) {
    // A write still in the queue would otherwise bring the file back after it was removed.
    waitForWrites();
    Entry& e = entry(name);
    // Marks the empty values as the loaded ones, so a later open does not read the disk, even if a
    // removal below fails.
    e.loaded = true;
    e.file.clear();
    e.source = Source::None;
    e.onDisk = false;
    // The backup goes first, so an interrupted delete never leaves a backup to bring the file back.
    bool ok = true;
    std::string error;
    removeTemporaries(name);
    for (const std::string& f : {name + ".bak", name}) {
        if (!removeIfThere(path(f), error)) {
            Log::error("save file " + name + " was not deleted: " + error);
            ok = false;
        }
    }
    // Makes the removals durable. This is done even with syncing off, and a failure is logged but
    // does not change the result.
    if (!syncFolder(folder(), error)) Log::warning("save file " + name + ": " + error);
    return ok;
}
