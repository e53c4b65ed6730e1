#pragma once
#include "data/Chara_Status.h"
#include "data/CsvTable.h"
#include "data/MasterDataError.h"
#include "data/Stage_Master.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Chara_Master;
class Monster_Sprites;

// Master loader from the packaged text tables "Stage_Master" (";"-separated) and "Chara_Master"
// (","-separated). Sits on the object that carries Chara_Master and loads on creation.
class CSVReader : public Component {
public:
    static constexpr int kStageFields = 5;
    static constexpr int kCharaFields = 13;
    // Caps well above any real table (the database copy has its own, SqliteDatabase).
    static constexpr size_t kMaxResourceBytes = 8u << 20;
    static constexpr size_t kMaxRows = 100000;

    std::optional<std::string> csvFile; // the text being read; none when the resource is missing
    CsvTable csvDatas;                  // the split lines of csvFile, views into it
    // Set by the scene; when unset, the Monster_Sprites on the object tagged "Chara_Sprites".
    Ref<Monster_Sprites> monster_sprites;
    Ref<Chara_Master> chara_master;

    // Both throw MasterDataError at the first bad line; the lines before it stay loaded.
    void loadStageMaster();
    void loadCharaMaster();
    // Throws MasterDataError naming the field (its row is filled in by the caller).
    Chara_Status setCharaData(std::span<const std::string_view> d) const { return charaFromFields(d); }
    Chara_Status setCharaData(const std::vector<std::string>& d) const;
    // One line's fields as a character or a stage; MasterDataError naming the field when they are not.
    static Chara_Status charaFromFields(std::span<const std::string_view> d);
    static Stage_Master stageFromFields(std::span<const std::string_view> d);
    static Chara_Status charaFromFields(const std::vector<std::string>& d);
    static Stage_Master stageFromFields(const std::vector<std::string>& d);
    static std::vector<int32_t> getStringToInt(const std::string& str);

    // The failure that stopped the load on creation, if any (the start-up check reports it).
    const std::optional<MasterDataError>& loadError() const { return load_error; }

protected:
    void Awake() override;

private:
    void readResource(const std::string& name, char separator);

    std::optional<MasterDataError> load_error;
};
