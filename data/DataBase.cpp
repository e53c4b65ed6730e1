/*
 * Reads the character and stage tables from SQLite and fills Chara_Master and Monster_Sprites with
 * them when the component awakes. The column helpers check presence and stored type and throw
 * errors without a place; the row loops catch these and throw them again with the table and row
 * number. Awake keeps the resulting error in load_error instead of letting it escape, so whoever
 * starts the game has to ask for it. Derived fields are filled in only after both loads, while
 * getGachaDataByCharacter queries the open database again and completes its single record itself.
 */
#include "data/DataBase.h"
#include "data/Chara_Master.h"
#include "data/MasterText.h"
#include "data/Monster_Sprites.h"
#include "platform/core/GameObject.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include <cmath>
#include <stdexcept>

namespace {

std::string sourceName(const std::string& table) {
    return std::string("database ") + DataBase::kFileName + ", table " + table;
}

// The stored type must match exactly, with no conversion: a value stored as an integer is refused
// where a real is wanted. Source and row are left blank because only the caller knows them.
const SqliteValue& column(const SqliteRow& row, const char* name, SqliteType wanted) {
    const SqliteValue* v = row.find(name);
    const std::string field = std::string("column ") + name;
    if (!v) throw MasterDataError("", 0, field, "the column is missing");
    const SqliteType t = sqliteType(*v);
    if (t != wanted)
        throw MasterDataError("", 0, field,
                              t == SqliteType::Null
                                  ? std::string("is NULL, ") + sqliteTypeName(wanted) + " expected"
                                  : std::string("stored as ") + sqliteTypeName(t) + ", " +
                                        sqliteTypeName(wanted) + " expected");
    return *v;
}

int32_t intColumn(const SqliteRow& row, const char* name) {
    return std::get<int32_t>(column(row, name, SqliteType::Integer));
}
double realColumn(const SqliteRow& row, const char* name) {
    return std::get<double>(column(row, name, SqliteType::Real));
}
const std::string& textColumn(const SqliteRow& row, const char* name) {
    return std::get<std::string>(column(row, name, SqliteType::Text));
}

// Turns the parser's invalid_argument into a MasterDataError, the one type the row loops and Awake
// catch. An empty text is an error here, not an empty list, because the parser refuses an empty
// piece.
std::vector<int32_t> listColumn(const SqliteRow& row, const char* name) {
    const std::string& text = textColumn(row, name);
    try {
        return MasterText::getStringToInt(text);
    } catch (const std::invalid_argument& e) {
        throw MasterDataError("", 0, std::string("column ") + name, e.what());
    }
}

} // namespace

void DataBase::Awake() {
    db = std::make_unique<SqliteDatabase>(kFileName);
    chara_master = GetComponent<Chara_Master>();
    if (GameObject* o = scene().FindWithTag("Chara_Sprites"))
        monster_sprites = o->GetComponent<Monster_Sprites>();
    // Characters go first, and an error there skips the stages, so load_error holds the first
    // problem met.
    try {
        setCharaMaster();
        setStageMonster();
    } catch (const MasterDataError& e) {
        load_error = e;
    }
    // Outside the try block, so characters read before a failure are completed too.
    if (chara_master) completeCharaRows();
}

// The table name is pasted into the SQL, so pass fixed names only, as both callers do. The result
// holds a value whenever this returns, which is why callers use it unchecked. The query sets no
// order, so row numbers in messages count result rows, not ids.
std::optional<SqliteTable> DataBase::readTable(const std::string& table) {
    const std::string source = sourceName(table);
    std::optional<SqliteTable> result;
    try {
        result = db->query("select * from " + table);
    } catch (const SqliteException& e) {
        throw MasterDataError(source, 0, "", std::string("SQLite: ") + e.what());
    }
    if (!result)
        throw MasterDataError(source, 0, "",
                              "the database is not usable (its packaged file " + db->sourcePath() +
                                  " is missing or could not be copied)");
    return result;
}

void DataBase::setCharaMaster() {
    const std::string source = sourceName("Chara_Master");
    if (!chara_master) throw MasterDataError(source, 0, "", "no Chara_Master on the loader's object to fill");
    const std::optional<SqliteTable> t = readTable("Chara_Master");
    for (size_t i = 0; i < t->rows.size(); ++i) {
        try {
            const int id = intColumn(t->rows[i], "id");
            Chara_Status cs = setCharaData(t->rows[i]);
            // Tested before storing, so a repeated id stops the load instead of replacing the
            // earlier character. An id left in the dictionary by a previous load counts as
            // repeated too.
            if (chara_master->charaDictonary.count(id))
                throw MasterDataError("", 0, "column id",
                                      "character id " + std::to_string(id) + " appears twice");
            chara_master->setCharaStatus(id, cs.Clone());
        } catch (const MasterDataError& e) {
            // Passes on field and detail rather than what(), whose text already contains the
            // field. With i = 4 and a repeated id 12 the message ends in ", row 5, column id:
            // character id 12 appears twice".
            throw MasterDataError(source, static_cast<int>(i) + 1, e.field(), e.detail());
        }
    }
}

void DataBase::setStageMonster() {
    const std::string source = sourceName("Stage_Master");
    if (!monster_sprites)
        throw MasterDataError(source, 0, "", "no Monster_Sprites (object tagged \"Chara_Sprites\") to fill");
    const std::optional<SqliteTable> t = readTable("Stage_Master");
    for (size_t i = 0; i < t->rows.size(); ++i) {
        const SqliteRow& row = t->rows[i];
        try {
            // Each row stands alone: an empty list means no candidates, not those of the row above.
            Stage_Master sm;
            sm.id = intColumn(row, "id");
            sm.monster_1 = intColumn(row, "monster_1");
            sm.monster_2 = intColumn(row, "monster_2");
            sm.monster_3 = intColumn(row, "monster_3");
            // The empty text has to be tested first, since listColumn would throw on it; "3,7"
            // gives the candidates 3 and 7.
            if (!textColumn(row, "list").empty()) sm.monster = listColumn(row, "list");
            if (monster_sprites->stage_monster.count(sm.id))
                throw MasterDataError("", 0, "column id",
                                      "stage id " + std::to_string(sm.id) + " appears twice");
            monster_sprites->setStageMonster(sm.id, sm.Clone());
        } catch (const MasterDataError& e) {
            throw MasterDataError(source, static_cast<int>(i) + 1, e.field(), e.detail());
        }
    }
}

Chara_Status DataBase::setCharaData(const SqliteRow& row) const {
    Chara_Status cs;
    cs.id = intColumn(row, "id");
    cs.name = textColumn(row, "name");
    cs.rare = intColumn(row, "rare");
    cs.next_exp = intColumn(row, "exp");
    cs.hp = intColumn(row, "hp");
    cs.atk = intColumn(row, "atk");
    cs.def = intColumn(row, "def");
    // The same range as the CSV's: a wait a float can hold.
    cs.spd = static_cast<float>(realColumn(row, "spd"));
    // A double such as 1e39 is finite but beyond a float's range and becomes infinite in the cast,
    // so the message prints the column's own value.
    if (!std::isfinite(cs.spd))
        throw MasterDataError("", 0, "column spd",
                              NumberFormat::general(realColumn(row, "spd")) +
                                  " is too large for a wait in seconds");
    cs.next_hp = intColumn(row, "next_hp");
    cs.next_atk = intColumn(row, "next_atk");
    cs.next_def = intColumn(row, "next_def");
    cs.type = listColumn(row, "type");
    return cs;
}

std::vector<int32_t> DataBase::getStringToInt(const std::string& str) {
    return MasterText::getStringToInt(str);
}

// Needs hp and id to be set already. Id -1 gives picture 0, id 0 gives 1 and id 99 gives 100, the
// last picture; every other negative id falls back to 0 as well.
void DataBase::complete(Chara_Status& cs) {
    cs.max_hp = cs.hp;
    cs.texutre_id = cs.id < 0 ? 0 : cs.id + 1;
}

void DataBase::completeCharaRows() {
    for (auto& [id, cs] : chara_master->charaDictonary)
        complete(cs);
    // Built after the loop, so the lists are made from completed records.
    chara_master->setRareList();
}

Chara_Status DataBase::getGachaDataByCharacter(int rarelity) {
    Chara_Status result;
    // The rarity is bound, never pasted into the SQL; the pick goes through the game's random source so
    // a seeded run replays.
    const std::optional<SqliteTable> t = db->query("select * from Chara_Master WHERE rare=?", {rarelity});
    // An unusable database and a rarity without rows give the same default record, so the caller
    // cannot tell them apart.
    if (!t || t->rows.empty()) return result;
    // The upper bound has to be exclusive for the index to fit: three rows allow picks 0 to 2.
    const int pick = Random::Range(0, static_cast<int>(t->rows.size()));
    result = setCharaData(t->rows[static_cast<size_t>(pick)]);
    complete(result);
    return result;
}
