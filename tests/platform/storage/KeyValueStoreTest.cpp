/*
 * Exercises the save-file store on real temporary folders: values are set in a KeyValueFile,
 * flushed to disk and read back through a second KeyValueStore, so that the first one's memory
 * cannot answer. A flush over a good file leaves the previous version as .bak. The damage tests
 * spoil the main file, the backup or both, then check which one is loaded, what is kept aside
 * under a .corrupt- name and what is logged. After writeTwoGenerations, reading stage 1 means the
 * backup was used and stage 2 the main file.
 */
#include "platform/storage/KeyValueStore.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "tests/platform/TempFolder.h"
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <sys/resource.h>

namespace fs = std::filesystem;

// The fuzz target's entry point, declared here so that the tests below can run their inputs
// through it as well. The C linkage has to match its definition.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// Gives the bytes unchanged. A file that cannot be opened gives an empty string, so a comparison
// with expected content fails rather than throws.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Truncating first means that a shorter replacement leaves no tail of the old content, and writing
// by length lets the bytes include zeros.
void writeAll(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// Names in the folder that start with the prefix, sorted.
std::vector<std::string> filesStartingWith(const TempFolder& dir, const std::string& prefix) {
    std::vector<std::string> out;
    // Longer names match as well: "0000.kvf" also finds 0000.kvf.bak and 0000.kvf.corrupt-…, which
    // some tests rely on when they count what is left.
    for (const auto& e : fs::directory_iterator(dir.path()))
        if (e.path().filename().string().starts_with(prefix)) out.push_back(e.path().filename().string());
    // A directory iterator promises no order, so callers could not compare whole lists without
    // this.
    std::sort(out.begin(), out.end());
    return out;
}

// The soul roster's map as the game fills it: ids in roster order, a record text each.
IntStringMap souls() {
    // 5, -1, 12 neither rises nor falls, so a map that sorted its ids would be noticed.
    return {{5, R"({"id":5,"name":"ミナ"})"}, {-1, R"({"id":-1})"}, {12, "{}"}};
}

// A file like the game's parameter file, with every kind of value in it.
void fillEveryKind(KeyValueFile& f) {
    f.set("KEY_NOW_STAGE", int32_t(12));
    f.set("KEY_MIN", std::numeric_limits<int32_t>::min());
    f.set("KEY_PLAY_TIME", 1234.56f);
    f.set("KEY_TENTH", 0.1f);
    f.set("KEY_NEG_ZERO", -0.0f);
    // The smallest and largest floats show whether the text form keeps full precision and range;
    // too few digits or a flush to zero would lose them.
    f.set("KEY_TINY", std::numeric_limits<float>::denorm_min());
    f.set("KEY_HUGE", std::numeric_limits<float>::max());
    // JSON has no number for NaN or infinity, so these two need a written form of their own. NaN
    // is also unequal to itself, so sameValues cannot rely on plain == for it.
    f.set("KEY_NAN", std::numeric_limits<float>::quiet_NaN());
    f.set("KEY_INF", -std::numeric_limits<float>::infinity());
    f.set("KEY_PRE_TIME", int64_t(1700000000123));
    // 9223372036854775807 has no exact double. A reader that went through double would round it to
    // 9223372036854775808, which no longer fits.
    f.set("KEY_LONG_MAX", std::numeric_limits<int64_t>::max());
    f.set("KEY_TUTORIAL", true);
    f.set("KEY_AUTO_MODE", false);
    f.set("KEY_PLAYER_STATUS", R"({"name":"勇者","hp":10.5,"note":"a \"quote\"\n\ttab"})");
    f.set("KEY_EMPTY", "");
    // The length is given because the string would otherwise end at its zero byte: four raw bytes
    // and the nine characters of " not text" make 13. The first bytes are not valid UTF-8, so they
    // cannot be put into JSON as they stand.
    f.set("KEY_BYTES", std::string("\xff\xfe\x00\x01 not text", 13));
    IntStringMap m = souls();
    // A new id goes to the end, so the order to expect after a restart is 5, -1, 12, 7. Its text
    // is not valid UTF-8 either.
    m.set(7, std::string("\x80\x81", 2));
    f.set("KEY_SOUL_LIST", m);
}

// The false on KEY_PRE_TIME makes that key optional: writeTwoGenerations never sets it and its
// files still load. A file that lacks one of the other three keys, or holds it as another kind, is
// refused.
const KvSchema kParamSchema = {{"KEY_NOW_STAGE", KvType::Int},
                               {"KEY_PLAY_TIME", KvType::Float},
                               {"KEY_TUTORIAL", KvType::Bool},
                               {"KEY_PRE_TIME", KvType::Long, false}};

// While alive, files cannot grow past a few bytes: writes fail as on a full disk (root ignores
// permissions, so this is the refusal a test can count on).
struct DiskFull {
    rlimit old{};
    DiskFull() {
        ::getrlimit(RLIMIT_FSIZE, &old);
        // Going past the limit raises SIGXFSZ, which by default ends the process. With the signal
        // ignored, the write returns an error that the store can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        // Only the soft limit is lowered. A process without privileges may raise that again up to
        // the hard limit, and the destructor depends on it.
        small.rlim_cur = 16;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    // The limit applies to the whole process, so it has to end with the scope, before the test
    // expects a write to succeed.
    ~DiskFull() { ::setrlimit(RLIMIT_FSIZE, &old); }
};

// Writes two generations of the parameter file: stage 1 (now the backup), then stage 2 (the file).
void writeTwoGenerations(const TempFolder& dir) {
    KeyValueStore store(dir.str());
    KeyValueFile& f = store.open("0000.kvf");
    f.set("KEY_NOW_STAGE", int32_t(1));
    f.set("KEY_PLAY_TIME", 10.0f);
    f.set("KEY_TUTORIAL", true);
    ASSERT_TRUE(store.flush("0000.kvf"));
    // Only the stage differs between the two generations, so it alone tells which file a later
    // read came from.
    f.set("KEY_NOW_STAGE", int32_t(2));
    ASSERT_TRUE(store.flush("0000.kvf"));
}

// A copy of a good file with its body edited and the checksum made right again, as a tool could.
std::string resealed(std::string text, const std::string& from, const std::string& to) {
    std::string body(KeyValueFile::bodyOf(text));
    // Only the first match is edited. A pattern that is not found fails the test, since an
    // undamaged file would otherwise pass for a damaged one.
    auto at = body.find(from);
    if (at == std::string::npos)
        ADD_FAILURE() << "no " << from;
    else
        body.replace(at, from.size(), to);
    return KeyValueFile::seal(body);
}

} // namespace

TEST(KeyValueStore, EveryKindOfValueSurvivesARestart) {
    TempFolder dir("kv");
    KeyValueFile written("0000.kvf");
    {
        KeyValueStore store(dir.str());
        KeyValueFile& f = store.open("0000.kvf");
        EXPECT_FALSE(store.hasFile("0000.kvf"));
        fillEveryKind(f);
        EXPECT_FALSE(store.hasFile("0000.kvf")); // only in memory until flushed
        ASSERT_TRUE(store.flush("0000.kvf"));
        EXPECT_TRUE(store.hasFile("0000.kvf"));
        // f refers to a file held by the store that ends with this block, so its values are copied
        // out for the comparison below.
        written = f;
    }
    EXPECT_TRUE(fs::exists(dir / "0000.kvf"));
    KeyValueStore store(dir.str());
    ASSERT_TRUE(store.hasFile("0000.kvf"));
    const KeyValueFile& f = store.open("0000.kvf");
    EXPECT_EQ(store.source("0000.kvf"), KeyValueStore::Source::Main);
    EXPECT_TRUE(f.sameValues(written));
    EXPECT_EQ(f.keys(), written.keys()); // in the order they were set
    EXPECT_EQ(f.get<int32_t>("KEY_NOW_STAGE"), 12);
    EXPECT_EQ(f.get<float>("KEY_TENTH"), 0.1f);
    // -0.0f == 0.0f is true, so only the sign bit shows whether the minus was kept.
    EXPECT_TRUE(std::signbit(f.get<float>("KEY_NEG_ZERO")));
    EXPECT_EQ(f.get<float>("KEY_TINY"), std::numeric_limits<float>::denorm_min());
    EXPECT_TRUE(std::isnan(f.get<float>("KEY_NAN")));
    EXPECT_EQ(f.get<int64_t>("KEY_PRE_TIME"), 1700000000123);
    EXPECT_EQ(f.get<int64_t>("KEY_LONG_MAX"), std::numeric_limits<int64_t>::max());
    EXPECT_TRUE(f.get<bool>("KEY_TUTORIAL"));
    EXPECT_EQ(f.get<std::string>("KEY_BYTES"), std::string("\xff\xfe\x00\x01 not text", 13));
    // The souls come back in roster order, not sorted by id.
    std::vector<int32_t> ids;
    for (const auto& [id, text] : f.get<IntStringMap>("KEY_SOUL_LIST"))
        ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<int32_t>{5, -1, 12, 7}));
    EXPECT_EQ(*f.get<IntStringMap>("KEY_SOUL_LIST").find(5), R"({"id":5,"name":"ミナ"})");
}

TEST(KeyValueStore, TheFileIsTaggedJsonWithACheckableCrc) {
    EXPECT_EQ(KeyValueFile::crc32("123456789"), 0xCBF43926u); // the standard CRC-32 check value
    KeyValueFile f("0003.kvf");
    f.set("KEY_NOW_STAGE", int32_t(12));
    f.set("KEY_PLAY_TIME", 0.1f);
    f.set("KEY_SOUL_LIST", souls());
    std::string text = f.encode();
    // A maintainer reads it as it is: one tagged value a line, Japanese as Japanese.
    EXPECT_NE(text.find(R"("KEY_NOW_STAGE": {"type": "int", "value": 12})"), std::string::npos) << text;
    // 0.1 is enough to read back as the same float. Printed after widening to double, 0.1f would
    // come out as 0.10000000149011612.
    EXPECT_NE(text.find(R"("KEY_PLAY_TIME": {"type": "float", "value": 0.1})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"([[5, "{\"id\":5,\"name\":\"ミナ\"}"], [-1, )"), std::string::npos) << text;
    // Any JSON reader takes it, and the CRC-32 of everything before the checksum line matches.
    auto json = nlohmann::json::parse(text);
    EXPECT_EQ(json["format"], "orvane-kvf");
    EXPECT_EQ(json["values"]["KEY_SOUL_LIST"]["type"], "int_string_map");
    std::string_view body = KeyValueFile::bodyOf(text);
    // Eight digits and the terminating zero. The %08x keeps leading zeros, so 0x1a2b would become
    // "00001a2b", always the same width.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", KeyValueFile::crc32(body));
    EXPECT_EQ(json["crc32"], hex);
    // The same values always make the same text.
    EXPECT_EQ(KeyValueFile::decode(text).file->encode(), text);
}

TEST(KeyValueStore, AMissingKeyOrAnotherKindIsATypedError) {
    KeyValueFile f("0001.kvf");
    f.set("KEY_PLAYER_IS_DEAD", false);
    try {
        f.get<std::string>("KEY_PLAYER_STATUS");
        // Reached only if get returned without throwing. The try form is used because EXPECT_THROW
        // alone could not look at the error's kind, file and key.
        FAIL() << "no error";
    } catch (const KeyValueError& e) {
        EXPECT_EQ(e.kind(), KeyValueError::Kind::MissingKey);
        EXPECT_EQ(e.file(), "0001.kvf");
        EXPECT_EQ(e.key(), "KEY_PLAYER_STATUS");
    }
    try {
        f.get<int32_t>("KEY_PLAYER_IS_DEAD");
        FAIL() << "no error";
    } catch (const KeyValueError& e) {
        EXPECT_EQ(e.kind(), KeyValueError::Kind::WrongType);
        EXPECT_NE(std::string(e.what()).find("bool"), std::string::npos) << e.what();
    }
    // find reports an absent key as an empty optional but still throws for a key of another kind,
    // so a mistaken type is not taken for a value that was never saved.
    EXPECT_FALSE(f.find<std::string>("KEY_PLAYER_STATUS").has_value());
    EXPECT_THROW(f.find<float>("KEY_PLAYER_IS_DEAD"), KeyValueError);
    // A key can change kind when saved again, as a replaced value.
    f.set("KEY_PLAYER_IS_DEAD", int32_t(1));
    EXPECT_EQ(f.typeOf("KEY_PLAYER_IS_DEAD"), KvType::Int);
    EXPECT_EQ(f.size(), 1u);

    TempFolder dir("kv");
    KeyValueStore store(dir.str());
    EXPECT_THROW(store.load<int32_t>("0000.kvf", "KEY_NOW_STAGE"), KeyValueError);
    // File names must stay inside the store's folder; one that climbs out of it is refused as a
    // bad argument before any file is opened.
    EXPECT_THROW(store.open("../0000.kvf"), std::invalid_argument);
}

TEST(KeyValueStore, TheOneShotFormsSaveAtOnce) {
    TempFolder dir("kv");
    {
        KeyValueStore store(dir.str());
        EXPECT_FALSE(store.hasFile("0004.kvf"));
        EXPECT_FALSE(store.hasKey("0004.kvf", "KEY_OPTION_FPS"));
        EXPECT_TRUE(store.save("0004.kvf", "KEY_OPTION_FPS", true));
        EXPECT_TRUE(store.save("0004.kvf", "KEY_OPTION_EFFECT", false));
        EXPECT_TRUE(store.save("0004.kvf", "KEY_OPTION_FPS", false)); // replaced
    }
    // No flush was called above, so whatever this second store finds was written by save itself.
    KeyValueStore store(dir.str());
    EXPECT_TRUE(store.hasFile("0004.kvf"));
    EXPECT_TRUE(store.hasKey("0004.kvf", "KEY_OPTION_EFFECT"));
    EXPECT_FALSE(store.load<bool>("0004.kvf", "KEY_OPTION_FPS"));
    EXPECT_EQ(store.open("0004.kvf").size(), 2u);
}

TEST(KeyValueStore, EachWriteKeepsThePreviousGoodVersionAsTheBackup) {
    TempFolder dir("kv");
    KeyValueStore store(dir.str());
    KeyValueFile& f = store.open("0002.kvf");
    for (int32_t stage = 1; stage <= 3; ++stage) {
        f.set("KEY_STAGE", stage);
        ASSERT_TRUE(store.flush("0002.kvf"));
    }
    // Decodes straight from disk, without a store, so that looking at a file cannot set off a
    // recovery or be answered from memory.
    auto stageIn = [&](const std::string& file) {
        return KeyValueFile::decode(readAll(dir / file)).file->get<int32_t>("KEY_STAGE");
    };
    // Stages 1, 2 and 3 were flushed in turn: 3 is in the file, 2 in the backup, and 1 is gone
    // because a single backup is kept.
    EXPECT_EQ(stageIn("0002.kvf"), 3);
    EXPECT_EQ(stageIn("0002.kvf.bak"), 2);
    EXPECT_EQ(filesStartingWith(dir, "0002"), (std::vector<std::string>{"0002.kvf", "0002.kvf.bak"}));

    // The file went bad on disk behind the store's back: it is kept aside, not made the backup.
    writeAll(dir / "0002.kvf", "garbage");
    LogCapture log;
    f.set("KEY_STAGE", int32_t(4));
    ASSERT_TRUE(store.flush("0002.kvf"));
    EXPECT_EQ(stageIn("0002.kvf"), 4);
    // Stage 3 was lost when the file was overwritten, so 2 is still the last good version. Had the
    // garbage become the backup, no readable older version would be left.
    EXPECT_EQ(stageIn("0002.kvf.bak"), 2);
    auto aside = filesStartingWith(dir, "0002.kvf.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readAll(dir / aside[0]), "garbage");
    EXPECT_EQ(log.count("save file 0002.kvf"), 1) << log.text();
}

TEST(KeyValueStore, WithoutSyncingTheSameFilesAreWritten) {
    TempFolder dir("kv");
    {
        KeyValueStore store(dir.str());
        // Set before the first save so that both writes go without a sync. The contents, the
        // backup and the absence of leftover temporaries must be the same as with it.
        store.setSyncToDisk(false);
        for (int32_t stage = 1; stage <= 2; ++stage)
            ASSERT_TRUE(store.save("0002.kvf", "KEY_STAGE", stage));
    }
    KeyValueStore store(dir.str());
    EXPECT_EQ(store.load<int32_t>("0002.kvf", "KEY_STAGE"), 2);
    EXPECT_EQ(KeyValueFile::decode(readAll(dir / "0002.kvf.bak")).file->get<int32_t>("KEY_STAGE"), 1);
    EXPECT_EQ(filesStartingWith(dir, "0002"), (std::vector<std::string>{"0002.kvf", "0002.kvf.bak"}));
}

TEST(KeyValueStore, AnUnreadableFileIsKeptAsideAndItsBackupLoaded) {
    struct Case {
        const char* what;
        // Takes the intact text of the stage 2 file and returns what is written in its place.
        std::function<std::string(const std::string& good)> damage;
        const char* reason; // in the log line
    };
    // Cases that cut or flip bytes keep the old checksum. Those that go through resealed get a
    // matching one, so the reader goes on to tags, ranges and required keys instead of stopping at
    // "bad checksum". In the out-of-range case, 4294967296 is 2^32, which would turn into 0 if it
    // were cut to 32 bits.
    const std::vector<Case> cases = {
        {"truncated", [](const std::string& s) { return s.substr(0, s.size() / 2); }, "truncated"},
        {"cut one byte short", [](const std::string& s) { return s.substr(0, s.size() - 1); }, "truncated"},
        {"a flipped byte",
         [](std::string s) {
             // The searched text has ten characters, so + 9 lands on the digit. The file stays
             // well-formed with stage 7, and only the checksum gives it away.
             s[s.find("\"value\": 2") + 9] = '7';
             return s;
         },
         "bad checksum"},
        {"an unknown type tag",
         [](const std::string& s) { return resealed(s, "\"type\": \"int\"", "\"type\": \"quux\""); },
         "unknown type tag"},
        {"a tag that does not fit its value",
         [](const std::string& s) { return resealed(s, "\"type\": \"bool\"", "\"type\": \"long\""); },
         "not a long"},
        {"a needed key of another kind",
         [](const std::string& s) {
             // A string is well-formed here; it is wrong only because kParamSchema, passed to open
             // below, asks for an int.
             return resealed(s, "{\"type\": \"int\", \"value\": 2}",
                             "{\"type\": \"string\", \"value\": \"2\"}");
         },
         "holds a string, not an int"},
        {"a needed key missing",
         [](const std::string& s) { return resealed(s, "\"KEY_TUTORIAL\"", "\"KEY_TUTORIAL_OLD\""); },
         "\"KEY_TUTORIAL\" is missing"},
        {"an int out of range",
         [](const std::string& s) { return resealed(s, "\"value\": 2}", "\"value\": 4294967296}"); },
         "not an int"},
        {"a newer format",
         [](const std::string& s) { return resealed(s, "\"version\": 1", "\"version\": 2"); },
         "another version"},
        {"nested without end",
         [](const std::string& s) {
             // 5000 open brackets need a depth limit in the reader, because a recursive parser
             // without one could run out of stack.
             return resealed(s, "\"value\": 2", "\"value\": " + std::string(5000, '['));
         },
         "nested too deeply"},
        {"empty", [](const std::string&) { return std::string(); }, "empty file"},
        {"garbage", [](const std::string&) { return std::string("\x89PNG\r\n\x1a\n\0\0\0", 11); },
         "truncated"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir("kv");
        writeTwoGenerations(dir);
        std::string damaged = c.damage(readAll(dir / "0000.kvf"));
        writeAll(dir / "0000.kvf", damaged);

        // Made before the file is opened, because the recovery and its log line happen inside
        // open.
        LogCapture log;
        KeyValueStore store(dir.str());
        KeyValueFile& f = store.open("0000.kvf", kParamSchema);
        EXPECT_EQ(store.source("0000.kvf"), KeyValueStore::Source::Backup);
        EXPECT_TRUE(store.hasFile("0000.kvf"));
        EXPECT_EQ(f.get<int32_t>("KEY_NOW_STAGE"), 1); // the generation before
        // One line says what happened, and why.
        EXPECT_EQ(log.count("save file 0000.kvf"), 1) << log.text();
        EXPECT_TRUE(log.contains(c.reason)) << log.text();
        EXPECT_TRUE(log.contains("loaded its backup 0000.kvf.bak")) << log.text();
        // The unreadable bytes are kept, under a new name, and stay when the file is next written.
        auto aside = filesStartingWith(dir, "0000.kvf.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readAll(dir / aside[0]), damaged);
        f.set("KEY_NOW_STAGE", int32_t(3));
        ASSERT_TRUE(store.flush("0000.kvf"));
        EXPECT_EQ(readAll(dir / aside[0]), damaged);
        EXPECT_EQ(KeyValueStore(dir.str()).load<int32_t>("0000.kvf", "KEY_NOW_STAGE"), 3);
        // The backup still holds the last good version from before this flush; the damaged stage 2
        // never took its place.
        EXPECT_EQ(KeyValueFile::decode(readAll(dir / "0000.kvf.bak")).file->get<int32_t>("KEY_NOW_STAGE"), 1);
    }
}

TEST(KeyValueStore, WhenTheBackupIsBrokenTooTheFileStartsFromDefaults) {
    TempFolder dir("kv");
    writeTwoGenerations(dir);
    std::string main = readAll(dir / "0000.kvf");
    std::string bak = readAll(dir / "0000.kvf.bak");
    writeAll(dir / "0000.kvf", main.substr(0, 40));
    writeAll(dir / "0000.kvf.bak", bak.substr(0, bak.size() - 3));

    LogCapture log;
    KeyValueStore store(dir.str());
    KeyValueFile& f = store.open("0000.kvf", kParamSchema);
    // Source::None says that neither file could be used, which is how a caller can tell an empty
    // start from a loaded file.
    EXPECT_EQ(store.source("0000.kvf"), KeyValueStore::Source::None);
    EXPECT_FALSE(store.hasFile("0000.kvf")); // the game takes its new-game path for this file
    EXPECT_TRUE(f.empty());
    EXPECT_EQ(log.count("save file 0000.kvf"), 1) << log.text();
    EXPECT_TRUE(log.contains("starts from its defaults")) << log.text();
    // Both are kept aside, with their bytes, and nothing else is left under the old names.
    EXPECT_EQ(filesStartingWith(dir, "0000.kvf.corrupt-").size(), 1u);
    auto bakAside = filesStartingWith(dir, "0000.kvf.bak.corrupt-");
    ASSERT_EQ(bakAside.size(), 1u);
    EXPECT_EQ(readAll(dir / bakAside[0]), bak.substr(0, bak.size() - 3));
    EXPECT_FALSE(fs::exists(dir / "0000.kvf"));
    EXPECT_FALSE(fs::exists(dir / "0000.kvf.bak"));
    // The next write starts the file afresh; the kept files stay. It must hold what the reader needs:
    // a file short of a required key is refused before it is written.
    f.set("KEY_NOW_STAGE", int32_t(1));
    // The schema given to open is remembered and checked on writing too. Only the stage is set so
    // far, so the play time is the first key reported missing.
    EXPECT_FALSE(store.flush("0000.kvf"));
    EXPECT_TRUE(log.contains("save file 0000.kvf was not written: key \"KEY_PLAY_TIME\" is missing"))
        << log.text();
    f.set("KEY_PLAY_TIME", 1.0f);
    f.set("KEY_TUTORIAL", true);
    ASSERT_TRUE(store.flush("0000.kvf"));
    // The new file and the two kept aside. There is no .bak, because no good version existed for
    // this flush to preserve.
    EXPECT_EQ(filesStartingWith(dir, "0000.kvf").size(), 3u);
}

TEST(KeyValueStore, AFileLostWithItsBackupLeftIsRestoredFromIt) {
    TempFolder dir("kv");
    writeTwoGenerations(dir);
    fs::remove(dir / "0000.kvf");
    LogCapture log;
    KeyValueStore store(dir.str());
    // A backup alone is enough for hasFile, so a player whose main file vanished is not sent down
    // the new-game path.
    EXPECT_TRUE(store.hasFile("0000.kvf"));
    EXPECT_EQ(store.load<int32_t>("0000.kvf", "KEY_NOW_STAGE"), 1);
    EXPECT_TRUE(log.contains("save file 0000.kvf was missing; loaded its backup")) << log.text();
}

TEST(KeyValueStore, AWriteCutShortByACrashLeavesTheLastCompletedOne) {
    TempFolder dir("kv");
    writeTwoGenerations(dir);
    // The crash came after the temporary file was begun and before the rename.
    std::string good = readAll(dir / "0000.kvf");
    writeAll(dir / "0000.kvf.tmp", good.substr(0, good.size() / 3));
    KeyValueStore store(dir.str());
    // Stage 2 from the main file: the unfinished temporary neither replaces it nor sends the
    // reader to the backup.
    EXPECT_EQ(store.open("0000.kvf", kParamSchema).get<int32_t>("KEY_NOW_STAGE"), 2);
    EXPECT_EQ(store.source("0000.kvf"), KeyValueStore::Source::Main);
    // Opening the file also clears away the leftover.
    EXPECT_FALSE(fs::exists(dir / "0000.kvf.tmp"));
}

TEST(KeyValueStore, AFailedWriteLeavesTheOldFileAndTheValuesInMemory) {
    TempFolder dir("kv");
    writeTwoGenerations(dir);
    std::string before = readAll(dir / "0000.kvf");
    KeyValueStore store(dir.str());
    KeyValueFile& f = store.open("0000.kvf");
    f.set("KEY_NOW_STAGE", int32_t(9));
    LogCapture log;
    {
        DiskFull full; // the temporary cannot be written
        EXPECT_FALSE(store.flush("0000.kvf"));
        EXPECT_FALSE(store.flush("0000.kvf")); // tried again next frame: said once, not every frame
    }
    EXPECT_EQ(log.count("save file 0000.kvf was not written"), 1) << log.text();
    // The old bytes survive because new content goes to a temporary name first and takes the real
    // name only once it is complete.
    EXPECT_EQ(readAll(dir / "0000.kvf"), before);
    EXPECT_EQ(f.get<int32_t>("KEY_NOW_STAGE"), 9);
    EXPECT_EQ(filesStartingWith(dir, "0000.kvf.tmp").size(), 0u); // nothing half-written is left
    EXPECT_TRUE(store.flush("0000.kvf"));                         // and a later write goes through
    EXPECT_TRUE(log.contains("save file 0000.kvf is written again")) << log.text();
    EXPECT_EQ(KeyValueStore(dir.str()).load<int32_t>("0000.kvf", "KEY_NOW_STAGE"), 9);
}

TEST(KeyValueStore, ContentTheCallerRejectsIsKeptAsideLikeAnyUnreadableFile) {
    TempFolder dir("kv");
    writeTwoGenerations(dir);
    LogCapture log;
    KeyValueStore store(dir.str());
    // Opened without a schema, the file reads well. Only the caller, who understands the records
    // inside, can find it unusable, and reject is how it says so.
    store.open("0000.kvf");
    KeyValueFile& f = store.reject("0000.kvf", "the hero's record does not parse");
    EXPECT_EQ(f.get<int32_t>("KEY_NOW_STAGE"), 1);
    EXPECT_TRUE(log.contains("the hero's record does not parse")) << log.text();
    EXPECT_EQ(filesStartingWith(dir, "0000.kvf.corrupt-").size(), 1u);
    // Each reject goes one step further back: the first moved from the main file to the backup
    // with stage 1, and this one has nothing older to load and leaves the file empty.
    store.reject("0000.kvf", "the backup's record does not parse either");
    // f came from the first reject and shows the result of the second, so the file is emptied in
    // place and the reference stays usable.
    EXPECT_TRUE(f.empty());
    EXPECT_FALSE(store.hasFile("0000.kvf"));
    EXPECT_EQ(filesStartingWith(dir, "0000.kvf.bak.corrupt-").size(), 1u);
}

TEST(KeyValueStore, DeletingAFileTakesItsBackupButNotWhatWasKeptAside) {
    TempFolder dir("kv");
    writeTwoGenerations(dir);
    writeAll(dir / "0000.kvf.corrupt-20200101T000000Z", "old damage");
    {
        KeyValueStore store(dir.str());
        KeyValueFile& f = store.open("0000.kvf");
        ASSERT_TRUE(store.deleteFile("0000.kvf"));
        EXPECT_FALSE(store.hasFile("0000.kvf"));
        EXPECT_TRUE(f.empty());
        EXPECT_TRUE(store.deleteFile("0003.kvf")); // deleting a file never written is fine
    }
    // The backup has to go with the file. If it were left, the next store would restore the
    // deleted save from it, as it does for a lost file.
    EXPECT_EQ(filesStartingWith(dir, "0000"),
              (std::vector<std::string>{"0000.kvf.corrupt-20200101T000000Z"}));
    KeyValueStore store(dir.str());
    EXPECT_FALSE(store.hasFile("0000.kvf"));
}

TEST(KeyValueStore, TheDataFolderIsTheDefault) {
    TempFolder dir("kv");
    Paths::setData(dir.str());
    KeyValueStore store;
    EXPECT_TRUE(store.save("0004.kvf", "KEY_OPTION_FPS", true));
    EXPECT_TRUE(fs::exists(dir / "0004.kvf"));
    // The data folder is a setting for the whole process and dir is removed when this test ends,
    // so the path must not stay set for later tests.
    Paths::setData({});
}

TEST(KeyValueStore, DamagedTextNeverCrashesTheReader) {
    // Random damage to a good file, with and without a fresh checksum: each is refused cleanly or, if it
    // is still a well-formed file, reads back the same after writing it again.
    KeyValueFile f("0000.kvf");
    fillEveryKind(f);
    const std::string good = f.encode();
    // The fixed seed gives the same 3000 inputs on every run, so a failure can be repeated.
    SeededRandom rng(2024);
    int accepted = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string s = good;
        int edits = 1 + int(rng.nextU32() % 4);
        for (int k = 0; k < edits; ++k) {
            size_t at = rng.nextU32() % s.size();
            switch (rng.nextU32() % 3) {
            case 0:
                s[at] = char(rng.nextU32());
                break;
            case 1:
                // erase stops at the end of the string, so a count of up to 8 is valid even at the
                // last byte.
                s.erase(at, 1 + rng.nextU32() % 8);
                break;
            default:
                // The literal holds 11 characters, matching the % 11, and each has a meaning in
                // JSON, which reaches more parser paths than random bytes would.
                s.insert(at, 1, "{}[]\",:0e-\\"[rng.nextU32() % 11]);
                break;
            }
            // The next edit takes a remainder by s.size(), which must not be zero.
            if (s.empty()) s = "x";
        }
        // Odd rounds get a matching checksum so that the damage reaches the parser behind it; even
        // rounds keep the old one and mostly test the checksum itself.
        if (i % 2) s = KeyValueFile::seal(KeyValueFile::bodyOf(s));
        auto d = KeyValueFile::decode(s);
        // Exactly one of the two is set: a file without an error, or an error without a file.
        ASSERT_EQ(d.file.has_value(), d.error.empty());
        if (d.file) {
            ++accepted;
            auto again = KeyValueFile::decode(d.file->encode());
            ASSERT_TRUE(again.file.has_value()) << again.error;
            ASSERT_TRUE(again.file->sameValues(*d.file));
        }
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    }
    EXPECT_GT(accepted, 0); // some edits (inside strings) still make a valid file
}

TEST(KeyValueStore, TheFuzzSeedsAreReadAsExpected) {
    // Each seed file's name says whether the reader must take it.
    int seen = 0;
    for (const auto& e : fs::directory_iterator(fs::path(ORVANE_SOURCE_DIR) / "tests/fuzz/corpus/kvf")) {
        std::string bytes = readAll(e.path().string());
        // A seed whose name does not start with "good-" must be refused, so naming a new seed also
        // states what is expected of it.
        bool good = e.path().filename().string().starts_with("good-");
        EXPECT_EQ(KeyValueFile::decode(bytes).file.has_value(), good) << e.path();
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++seen;
    }
    // An empty corpus folder would skip the loop and pass without testing anything.
    EXPECT_GT(seen, 0);
}

TEST(KeyValueStore, FilesKeptAsideAreCappedAtTheNewestFew) {
    TempFolder dir("kv");
    writeTwoGenerations(dir);
    // A disk that damages the file at every start: each start keeps one more aside.
    for (int i = 0; i < KeyValueStore::kKeptAside + 4; ++i) {
        // The number in the text identifies the round, so the contents show afterwards which
        // copies were kept.
        writeAll(dir / "0000.kvf", "damaged " + std::to_string(i));
        KeyValueStore store(dir.str());
        store.open("0000.kvf", kParamSchema);
    }
    auto aside = filesStartingWith(dir, "0000.kvf.corrupt-");
    ASSERT_EQ(aside.size(), size_t(KeyValueStore::kKeptAside));
    std::set<std::string> kept;
    for (const auto& n : aside)
        kept.insert(readAll(dir / n));
    // There were kKeptAside + 4 rounds, so the four oldest copies, "damaged 0" to "damaged 3",
    // must be gone and the kept ones start at 4.
    for (int i = 4; i < KeyValueStore::kKeptAside + 4; ++i)
        EXPECT_TRUE(kept.count("damaged " + std::to_string(i))) << i;
}

TEST(KeyValueStore, LinksPlantedBesideTheFileAreNeverWrittenThrough) {
    TempFolder dir("kv");
    writeTwoGenerations(dir);
    const std::string victim = dir / "victim.txt";
    writeAll(victim, "keep me");
    KeyValueStore store(dir.str());
    // Opened before the links are planted, because opening a file clears a leftover 0000.kvf.tmp
    // and could remove a link of that name before the flushes meet it.
    KeyValueFile& f = store.open("0000.kvf", kParamSchema);
    // Every name an earlier version wrote through, and the next ones this process would pick.
    std::vector<std::string> names = {"0000.kvf.tmp", "0000.kvf.bak.tmp"};
    // Temporary names carry the process id and a number. Numbers 0 to 63 for both bases make 128
    // names besides the two fixed ones.
    for (int n = 0; n < 64; ++n)
        for (const char* base : {"0000.kvf", "0000.kvf.bak"})
            names.push_back(std::string(base) + ".tmp-" + std::to_string(::getpid()) + "-" +
                            std::to_string(n));
    for (const std::string& n : names)
        fs::create_symlink(victim, dir / n);
    f.set("KEY_NOW_STAGE", int32_t(3));
    ASSERT_TRUE(store.flush("0000.kvf"));
    f.set("KEY_NOW_STAGE", int32_t(4));
    // The second flush makes stage 3 the backup, so both the file and its backup have been
    // replaced while the links were in place.
    ASSERT_TRUE(store.flush("0000.kvf"));
    EXPECT_EQ(readAll(victim), "keep me");
    EXPECT_EQ(KeyValueStore(dir.str()).load<int32_t>("0000.kvf", "KEY_NOW_STAGE"), 4);
    // Reading follows links, so correct values alone would not prove that these two names are
    // plain files.
    EXPECT_FALSE(fs::is_symlink(dir / "0000.kvf"));
    EXPECT_FALSE(fs::is_symlink(dir / "0000.kvf.bak"));
    // A backup is a complete save file and can be opened under its own name.
    EXPECT_EQ(KeyValueStore(dir.str()).load<int32_t>("0000.kvf.bak", "KEY_NOW_STAGE"), 3);
}

TEST(KeyValueStore, BackgroundWritesKeepOnlyTheNewestValuesAndRefuseWhatWouldNotReadBack) {
    TempFolder dir("kv");
    writeTwoGenerations(dir);
    KeyValueStore store(dir.str());
    store.open("0000.kvf", kParamSchema);
    std::vector<std::string> journal;
    std::mutex m;
    // Writes run in the background while this thread keeps queueing, hence the lock. The journal
    // is read without it only after waitForWrites has returned.
    store.setWriteObserver([&](bool done, const std::string& name, uint32_t) {
        std::lock_guard lock(m);
        journal.push_back((done ? "done " : "begin ") + name);
    });
    auto values = [](int stage) {
        // The stage is captured by value because the callback may run after values has returned.
        // An empty result accepts the file; other text is the reason for refusing it.
        return [stage](KeyValueFile& f) {
            f.set("KEY_NOW_STAGE", int32_t(stage));
            f.set("KEY_PLAY_TIME", 1.0f);
            f.set("KEY_TUTORIAL", false);
            return std::string();
        };
    };
    for (int stage = 10; stage < 200; ++stage)
        store.flushLater("0000.kvf", values(stage));
    store.waitForWrites();
    EXPECT_EQ(KeyValueStore(dir.str()).load<int32_t>("0000.kvf", "KEY_NOW_STAGE"), 199);
    // Stages 10 to 199 are 190 requests. Writing each one would journal a begin and a done, 380
    // entries in all.
    EXPECT_LT(journal.size(), 2u * 190u); // queued writes not yet begun were replaced
    EXPECT_EQ(journal.back(), "done 0000.kvf");

    // Refused by the caller's own check, or by the reader (a required key missing): the good file stays.
    LogCapture log;
    const std::string before = readAll(dir / "0000.kvf");
    store.flushLater("0000.kvf", [](KeyValueFile&) { return std::string("a value is not a finite number"); });
    store.flushLater("0001.kvf", [](KeyValueFile&) { return std::string(); });
    // Without this wait the next request for 0000.kvf could replace the first before it was begun,
    // and its refusal would never be logged.
    store.waitForWrites();
    // The callback's file does not start with the saved values. Setting the stage alone leaves the
    // play time and the tutorial flag missing, so the schema given to open refuses it.
    store.flushLater("0000.kvf", [](KeyValueFile& f) {
        f.set("KEY_NOW_STAGE", int32_t(5));
        return std::string();
    });
    store.waitForWrites();
    EXPECT_EQ(readAll(dir / "0000.kvf"), before);
    EXPECT_EQ(log.count("save file 0000.kvf was not written"), 1) << log.text(); // once per run of refusals
    EXPECT_TRUE(log.contains("a value is not a finite number; the last good file stays")) << log.text();
    EXPECT_FALSE(store.takeWriteFailure("0000.kvf")); // a refusal is not tried again
    // A complete set of values passes both checks and ends the run of refusals, which is what
    // brings the "can be written again" line.
    store.flushLater("0000.kvf", values(7));
    store.waitForWrites();
    EXPECT_TRUE(log.contains("save file 0000.kvf can be written again")) << log.text();
    EXPECT_EQ(KeyValueStore(dir.str()).load<int32_t>("0000.kvf", "KEY_NOW_STAGE"), 7);
}
