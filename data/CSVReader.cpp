/*
 * Loads the two text tables into the scene's stores when the component awakes. A shared reader
 * fetches each text, checks its size, encoding and line count, and splits it into views; each line
 * then becomes a record that is moved into its store. Errors start at the lowest level with just
 * the field and gain the resource and line number on the way up. The first one ends the loading
 * and is kept in load_error, and since the stages come first, a failure there leaves the
 * characters unloaded.
 */
#include "data/CSVReader.h"
#include "data/Chara_Master.h"
#include "data/MasterText.h"
#include "data/Monster_Sprites.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Resources.h"
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <utility>

namespace {

std::string sourceName(const std::string& resource) {
    return "text resource \"" + resource + "\"";
}

// The index counts from 0: fieldName(3, "hp") gives "field 3 (hp)", which is the fourth column.
std::string fieldName(size_t index, const char* what) {
    return "field " + std::to_string(index) + " (" + what + ")";
}

// Byte offset of the first byte that breaks UTF-8, or npos.
size_t firstBadUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        // Eight bytes at once while they are all plain ASCII (no high bit, no zero byte).
        constexpr uint64_t kLow = 0x0101010101010101u, kHigh = 0x8080808080808080u;
        for (uint64_t w; i + 8 <= s.size(); i += 8) {
            // memcpy reads the eight bytes without needing the text to be aligned.
            std::memcpy(&w, s.data() + i, 8);
            // The second test finds a zero byte: 0x00 - 0x01 borrows and sets the high bit, while
            // 'A' (0x41) gives 0x40 and leaves it clear. On a hit, i still points at the start of
            // the block, and the code below goes through it byte by byte.
            if ((w & kHigh) != 0 || ((w - kLow) & ~w & kHigh) != 0) break;
        }
        if (i >= s.size()) break;
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x01 && c < 0x80) { // plain ASCII, most of a table
            ++i;
            continue;
        }
        // The top bits of the lead byte give the length of the sequence: 0xE3 >> 4 is 0xE, so 3
        // bytes. A stray continuation byte such as 0x80 matches no pattern and gives 0.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // A zero byte gets length 1 above and is refused here. The length test also refuses a
        // sequence cut off by the end of the text, which keeps the loop below inside the view.
        if (n == 0 || c == 0 || i + n > s.size()) return i;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return i;
        i += n;
    }
    return std::string::npos;
}

using Fields = std::span<const std::string_view>;

// Runs a parser on one field and turns its std::invalid_argument into a MasterDataError that names
// the field; other exceptions pass through unchanged. The source and line stay blank for the load
// loops to fill in. The index is not checked here, so requireFields must have run first.
template <class F> auto parseField(Fields d, size_t index, const char* what, F parse) {
    try {
        return parse(d[index]);
    } catch (const std::invalid_argument& e) {
        throw MasterDataError("", 0, fieldName(index, what), e.what());
    }
}

int32_t intField(Fields d, size_t i, const char* what) {
    return parseField(d, i, what, [](std::string_view s) { return MasterText::parseInt(s); });
}

// The database keeps these columns as 32-bit INTEGERs; the CSV takes the same range, so the two master
// sources accept the same characters.
double numberField(Fields d, size_t i, const char* what) {
    return parseField(d, i, what, [](std::string_view s) {
        const double v = MasterText::parseNumber(s);
        if (v < -2147483648.0 || v > 2147483647.0)
            throw std::invalid_argument("\"" + std::string(s) +
                                        "\" is outside the 32-bit range the database allows");
        return v;
    });
}

float speedField(Fields d, size_t i, const char* what) {
    return parseField(d, i, what, [](std::string_view s) {
        // Finiteness is tested after the narrowing, because a value such as 1e39 is finite as a
        // double but not as a float.
        const float v = static_cast<float>(MasterText::parseNumber(s));
        if (!std::isfinite(v))
            throw std::invalid_argument("\"" + std::string(s) + "\" is too large for a wait in seconds");
        return v;
    });
}

// Checks the field count of one line; an empty line is called by its name.
void requireFields(Fields d, size_t wanted) {
    // An empty line arrives as one empty field; without this test it would be reported as a line
    // with 1 fields.
    if (d.size() == 1 && d[0].empty()) throw MasterDataError("", 0, "", "empty line");
    // Extra fields are accepted and ignored.
    if (d.size() < wanted)
        throw MasterDataError("", 0, "",
                              "the line has " + std::to_string(d.size()) + " fields, " +
                                  std::to_string(wanted) + " expected");
}

// Views of a line held as strings (the forms the fuzz target and other callers hold).
template <class R> R fromStrings(const std::vector<std::string>& d, R (*read)(Fields)) {
    // The views point into the strings of d and last only for this call, so the reader must copy
    // any text it keeps.
    std::vector<std::string_view> views(d.begin(), d.end());
    return read(views);
}

} // namespace

// A monster_sprites set beforehand wins over the tag lookup. A store that is still missing is not
// an error here; the loader that needs it reports it.
void CSVReader::Awake() {
    chara_master = GetComponent<Chara_Master>();
    if (!monster_sprites) {
        if (GameObject* o = scene().FindWithTag("Chara_Sprites"))
            monster_sprites = o->GetComponent<Monster_Sprites>();
    }
    try {
        loadStageMaster();
        loadCharaMaster();
    } catch (const MasterDataError& e) {
        // Only MasterDataError is kept this way; any other exception leaves Awake.
        load_error = e;
    }
}

// Replaces csvFile and csvDatas with the named table, or throws. The refusals after loading drop
// the text again, so a refused table leaves no lines behind.
void CSVReader::readResource(const std::string& name, char separator) {
    csvDatas.clear(); // views into csvFile: dropped first
    csvFile.reset();
    // A table is a few kilobytes; one far past the caps is refused before it is read or split.
    std::error_code ec;
    const std::string path = Resources::textPath(name);
    // When the size cannot be read, for example because the file does not exist, this check is
    // skipped and LoadText decides whether the resource is missing.
    if (auto size = std::filesystem::file_size(path, ec); !ec && size > kMaxResourceBytes)
        throw MasterDataError(sourceName(name), 0, "",
                              "refused: the resource is " + std::to_string(size) + " bytes, more than the " +
                                  std::to_string(kMaxResourceBytes) + " a master table may have");
    csvFile = Resources::LoadText(name);
    if (!csvFile) {
        throw MasterDataError(sourceName(name), 0, "",
                              "the resource is missing (looked for " + Resources::textPath(name) + ")");
    }
    if (size_t bad = firstBadUtf8(*csvFile); bad != std::string::npos) {
        csvFile.reset();
        throw MasterDataError(sourceName(name), 0, "",
                              "the resource is not UTF-8 text (byte " + std::to_string(bad) + ")");
    }
    // The cap is tested again on the bytes in memory, since the check above may have been skipped.
    if (csvFile->size() > kMaxResourceBytes) {
        csvFile.reset();
        throw MasterDataError(sourceName(name), 0, "",
                              "refused: the resource is larger than the " +
                                  std::to_string(kMaxResourceBytes) + " bytes a master table may have");
    }
    // The lines are views into *csvFile, so the text must stay unchanged and alive for as long as
    // they are used.
    csvDatas.read(*csvFile, separator);
    if (const size_t lines = csvDatas.size(); lines > kMaxRows) {
        // The views go before the text they point into.
        csvDatas.clear();
        csvFile.reset();
        throw MasterDataError(sourceName(name), 0, "",
                              "refused: the resource has " + std::to_string(lines) +
                                  " lines, more than the " + std::to_string(kMaxRows) +
                                  " a master table may have");
    }
}

// Adds the stages to monster_sprites. The target is checked before the resource is read, so a
// missing store is reported ahead of any fault in the table.
void CSVReader::loadStageMaster() {
    const std::string source = sourceName("Stage_Master");
    if (!monster_sprites)
        throw MasterDataError(source, 0, "", "no Monster_Sprites (object tagged \"Chara_Sprites\") to fill");
    readResource("Stage_Master", ';');
    for (size_t i = 0; i < csvDatas.size(); ++i) {
        const Fields d = csvDatas[i];
        // Line numbers in messages count from 1, and no header line is skipped: the first line is
        // already data.
        const int line = static_cast<int>(i) + 1;
        try {
            Stage_Master sm = stageFromFields(d);
            if (monster_sprites->stage_monster.count(sm.id))
                throw MasterDataError("", 0, fieldName(0, "id"),
                                      "stage id " + std::to_string(sm.id) + " appears twice");
            // The row is the store's own copy: it is not used here again, so it moves in.
            const int id = sm.id;
            // The id is taken out beforehand so that this call does not read sm while also moving
            // from it.
            monster_sprites->setStageMonster(id, std::move(sm));
        } catch (const MasterDataError& e) {
            throw MasterDataError(source, line, e.field(), e.detail(), MasterDataError::Unit::Line);
        }
    }
}

void CSVReader::loadCharaMaster() {
    const std::string source = sourceName("Chara_Master");
    if (!chara_master) throw MasterDataError(source, 0, "", "no Chara_Master on the loader's object to fill");
    readResource("Chara_Master", ',');
    for (size_t i = 0; i < csvDatas.size(); ++i) {
        const Fields d = csvDatas[i];
        const int line = static_cast<int>(i) + 1;
        try {
            // charaFromFields repeats this check, but the id is read before that call and needs
            // the field to exist.
            requireFields(d, kCharaFields);
            const int id = intField(d, 0, "id");
            Chara_Status cs = setCharaData(d);
            // Tested here so that a duplicate is reported with its field and line; setCharaStatus
            // would throw std::invalid_argument, which the catch below does not take.
            if (chara_master->charaDictonary.count(id))
                throw MasterDataError("", 0, fieldName(0, "id"),
                                      "character id " + std::to_string(id) + " appears twice");
            chara_master->setCharaStatus(id, std::move(cs)); // as above: the store's own copy
        } catch (const MasterDataError& e) {
            throw MasterDataError(source, line, e.field(), e.detail(), MasterDataError::Unit::Line);
        }
    }
    // The rarity lists are built from the finished map. A bad line throws past this call, so a
    // failed load does not build them.
    chara_master->setRareList();
}

Chara_Status CSVReader::setCharaData(const std::vector<std::string>& d) const {
    return charaFromFields(d);
}

Chara_Status CSVReader::charaFromFields(const std::vector<std::string>& d) {
    // fromStrings takes a pointer to a function over Fields, which selects the span overload; this
    // function does not call itself.
    return fromStrings<Chara_Status>(d, &charaFromFields);
}

Stage_Master CSVReader::stageFromFields(const std::vector<std::string>& d) {
    return fromStrings<Stage_Master>(d, &stageFromFields);
}

Stage_Master CSVReader::stageFromFields(Fields d) {
    // Must come first, as the fields below are indexed without a check.
    requireFields(d, kStageFields);
    // Each line stands alone: a line with an empty candidate field has no candidates, rather than
    // silently keeping those of the line above.
    Stage_Master sm;
    sm.id = intField(d, 0, "id");
    sm.monster_1 = intField(d, 1, "monster_1");
    sm.monster_2 = intField(d, 2, "monster_2");
    sm.monster_3 = intField(d, 3, "monster_3");
    if (!d[4].empty())
        sm.monster = parseField(d, 4, "monster list",
                                [](std::string_view s) { return MasterText::getStringToInt(s); });
    return sm;
}

Chara_Status CSVReader::charaFromFields(Fields d) {
    requireFields(d, kCharaFields);
    Chara_Status cs;
    cs.id = intField(d, 0, "id");
    // Copies the name out of the view, which would dangle once the next table replaces csvFile.
    cs.name.assign(d[1]);
    cs.rare = intField(d, 2, "rare");
    cs.hp = numberField(d, 3, "hp");
    // The table has one HP column, so a new record starts at full health.
    cs.max_hp = cs.hp;
    cs.atk = numberField(d, 4, "atk");
    cs.def = numberField(d, 5, "def");
    cs.spd = speedField(d, 6, "spd");
    cs.next_hp = numberField(d, 7, "next_hp");
    cs.next_atk = numberField(d, 8, "next_atk");
    cs.next_def = numberField(d, 9, "next_def");
    // Fields 10 and 11 must be present but are not read. Members without a column here, such as
    // level and exp, keep the defaults of a new record.
    cs.texutre_id = intField(d, 12, "texutre_id");
    return cs;
}

std::vector<int32_t> CSVReader::getStringToInt(const std::string& str) {
    return MasterText::getStringToInt(str);
}
