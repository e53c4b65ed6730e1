/*
 * Decides whether the loaded tables are complete enough to start a game, stopping at the first
 * problem found. The manager overload of verify gathers the components and the loader's error and
 * hands them to the other overload, which reports a load error before it looks at the data through
 * firstProblem. Failures go through fail, which logs the text and keeps it in the static message_,
 * so message() describes the latest check alone. The loader must have run first, with maximum hit
 * points, picture indexes and rarity lists already filled in.
 */
#include "data/MasterDataCheck.h"
#include "data/CSVReader.h"
#include "data/Chara_Master.h"
#include "data/Character_Sprites.h"
#include "data/DataBase.h"
#include "data/Game_Parameter.h"
#include "data/Monster_Sprites.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include <vector>

namespace {

// "7", "7, 9", "101–250", "3, 101–250" …, shortened after a few runs.
std::string describeIds(const std::vector<int>& ids) {
    // Expects ascending ids without repeats, as the caller's counting loop produces them. The ids
    // 3, 101, 102, 103 become "3, 101–103".
    std::string out;
    int runs = 0;
    for (size_t i = 0; i < ids.size();) {
        size_t j = i;
        while (j + 1 < ids.size() && ids[j + 1] == ids[j] + 1)
            ++j;
        // Checked before a run is added, so exactly four runs end without the ellipsis: 1, 3, 5,
        // 7, 9 gives "1, 3, 5, 7, …".
        if (runs == 4) return out + ", …";
        if (!out.empty()) out += ", ";
        out += std::to_string(ids[i]);
        if (j > i) out += "–" + std::to_string(ids[j]);
        ++runs;
        i = j + 1;
    }
    return out;
}

// Indexed by rarity 0 to 4, so the order must follow Game_Parameter::Rarelity.
const char* kStarNames[] = {"star1", "star2", "star3", "star4", "star5"};

} // namespace

MasterDataCheck::Sources MasterDataCheck::Sources::csv() {
    return {"text resource \"Chara_Master\"", "text resource \"Stage_Master\""};
}

// Worded like the source names DataBase puts in its own errors, so load errors and check errors
// name a table the same way.
MasterDataCheck::Sources MasterDataCheck::Sources::database() {
    return {std::string("database ") + DataBase::kFileName + ", table Chara_Master",
            std::string("database ") + DataBase::kFileName + ", table Stage_Master"};
}

std::optional<std::string> MasterDataCheck::fail(const std::string& detail) {
    message_ =
        "マスターデータに誤りがあるため開始できません / master data error, the game cannot start: " + detail;
    Log::error(message_);
    return message_;
}

std::optional<std::string> MasterDataCheck::verify(const Chara_Master& master, const Monster_Sprites& stages,
                                                   const MasterDataError* loadError, const Sources& sources) {
    // Without this, failed() would stay true after a good check that follows a bad one.
    message_.clear();
    // Reported first because a load that stopped midway also leaves rows missing, and the bad row
    // is the cause to show.
    if (loadError) return fail(loadError->what());
    if (auto problem = firstProblem(master, stages, sources)) return fail(*problem);
    return std::nullopt;
}

std::optional<std::string> MasterDataCheck::verify(const GameObject& manager) {
    message_.clear();
    const Chara_Master* master = manager.GetComponent<Chara_Master>();
    const Monster_Sprites* stages = nullptr;
    if (GameObject* o = manager.scene().FindWithTag("Chara_Sprites"))
        stages = o->GetComponent<Monster_Sprites>();
    const CSVReader* csv = manager.GetComponent<CSVReader>();
    const DataBase* db = manager.GetComponent<DataBase>();
    if (!csv && !db) return fail("no master loader (CSVReader or DataBase) on " + manager.name);
    if (!master) return fail("no Chara_Master on " + manager.name);
    if (!stages) return fail("no Monster_Sprites on the object tagged \"Chara_Sprites\"");
    // CSVReader wins when both loaders are present, and the source names passed below follow the
    // same choice.
    const MasterDataError* error = csv ? (csv->loadError() ? &*csv->loadError() : nullptr)
                                       : (db->loadError() ? &*db->loadError() : nullptr);
    return verify(*master, *stages, error, csv ? Sources::csv() : Sources::database());
}

std::optional<std::string> MasterDataCheck::firstProblem(const Chara_Master& master,
                                                         const Monster_Sprites& stages,
                                                         const Sources& sources) {
    // Characters: the starting hero, sound rows, and at least one character of every rarity.
    if (master.charaDictonary.empty()) return sources.chara + ": the table has no rows";
    if (!master.charaDictonary.count(-1)) return sources.chara + ": no row with id -1 (the starting hero)";
    for (const auto& [id, cs] : master.charaDictonary) {
        // The row's name is written only for a problem: the good rows are hundreds.
        const auto row = [&, id = id] { return sources.chara + ", id " + std::to_string(id); };
        if (!(cs.max_hp > 0))
            return row() + ", max_hp: must be above 0 (is " + std::to_string(cs.max_hp) + ")";
        // For database rows the index is id + 1, so id 99 gets picture 100 and passes, while id
        // 100 gets 101 and is refused.
        if (cs.texutre_id < 0 || cs.texutre_id >= Character_Sprites::kCharacterPictures)
            return row() + ", texutre_id: " + std::to_string(cs.texutre_id) + " has no picture (0.." +
                   std::to_string(Character_Sprites::kCharacterPictures - 1) + ")";
    }
    for (int r = 0; r < 5; ++r)
        if (master.rareList(r).empty())
            return sources.chara + ": the rarity list " + kStarNames[r] +
                   " is empty (no drawable character of rarity " + std::to_string(r) + ")";

    // Stages: every row 1..max_stage, each able to give the monster its slot 3 shows.
    std::vector<int> missing;
    // Gathers all the gaps for one message. Returning on them also protects the next loop, whose
    // at(s) would throw for an absent stage. Rows beyond max_stage are not examined.
    for (int s = 1; s <= Game_Parameter::max_stage; ++s)
        if (!stages.stage_monster.count(s)) missing.push_back(s);
    if (!missing.empty()) return sources.stage + ": stage ids " + describeIds(missing) + " are missing";
    // With no sprites loaded yet, the fixed picture count stands in, so the check does not depend
    // on the pictures being there.
    const int pictures =
        stages.sprites.empty() ? Monster_Sprites::kMonsterPictures : static_cast<int>(stages.sprites.size());
    for (int s = 1; s <= Game_Parameter::max_stage; ++s) {
        const Stage_Master& sm = stages.stage_monster.at(s);
        const auto row = [&] { return sources.stage + ", id " + std::to_string(s); };
        // Monster numbers count from 1, so the picture count itself is still valid: with 50
        // pictures, 50 passes and 51 does not. Zero passes as well.
        auto badNumber = [&](int v) { return v < 0 || v > pictures; };
        // A non-zero monster_3 settles the stage, and its list is then not checked at all. Zero
        // means the monster comes from the list, which therefore needs at least one entry.
        if (sm.monster_3 != 0) {
            if (badNumber(sm.monster_3))
                return row() + ", monster_3: monster " + std::to_string(sm.monster_3) +
                       " has no picture (1.." + std::to_string(pictures) + ")";
            continue;
        }
        if (sm.monster.empty())
            return row() + ", monster list: empty while monster_3 is 0 (no monster to show)";
        for (int v : sm.monster)
            if (badNumber(v))
                return row() + ", monster list: monster " + std::to_string(v) + " has no picture (1.." +
                       std::to_string(pictures) + ")";
    }
    return std::nullopt;
}
