#pragma once
#include "data/Chara_Status.h"
#include "data/MasterDataError.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/storage/SqliteDatabase.h"
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Chara_Master;
class Monster_Sprites;

// Master loader from the packaged SQLite file "Orvane_Tide.db" (tables Chara_Master and Stage_Master).
// Sits on the object that carries Chara_Master and loads on creation.
class DataBase : public Component {
public:
    static constexpr const char* kFileName = "Orvane_Tide.db";

    // Both throw MasterDataError at the first bad row; the rows before it stay loaded.
    void setCharaMaster();
    void setStageMonster();
    // Throws MasterDataError naming the column (its row is filled in by the caller).
    Chara_Status setCharaData(const SqliteRow& row) const;
    static std::vector<int32_t> getStringToInt(const std::string& str);
    // One character of the rarity straight from the database (the gacha draws from memory instead);
    // a fresh record when the rarity has no row.
    Chara_Status getGachaDataByCharacter(int rarelity);

    // The tables carry no picture index and no maximum hit points, and the rarity lists are built in
    // memory: max_hp = hp, texutre_id = id + 1 (the starting hero −1 → 0), then the rarity lists.
    void completeCharaRows();

    const std::optional<MasterDataError>& loadError() const { return load_error; }
    SqliteDatabase* database() const { return db.get(); }

protected:
    void Awake() override;

private:
    static void complete(Chara_Status& cs);
    std::optional<SqliteTable> readTable(const std::string& table);

    std::unique_ptr<SqliteDatabase> db;
    Ref<Chara_Master> chara_master;
    Ref<Monster_Sprites> monster_sprites;
    std::optional<MasterDataError> load_error;
};
