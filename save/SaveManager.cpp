#include "save/SaveManager.h"
#include "battle/AutoButton.h"
#include "battle/CharaController.h"
#include "battle/MonsterController.h"
#include "battle/SoulController.h"
#include "data/Chara_Master.h"
#include "data/Chara_Status.h"
#include "data/Character_Sprites.h"
#include "data/Game_Parameter.h"
#include "game/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Time.h"
#include "platform/loop/Engine.h"
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

// A line per file write, before it starts and once it is complete, for the crash trials: with the
// journal they can tell which version of each file a kill may leave. Opened when ORVANE_SAVE_JOURNAL
// names a file; each line goes straight to the kernel, so a killed process loses none.
class SaveManager::Journal {
public:
    static std::unique_ptr<Journal> fromEnvironment() {
        const char* path = std::getenv("ORVANE_SAVE_JOURNAL");
        if (!path || !*path) return nullptr;
        int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0) {
            Log::error(std::string("save journal ") + path + " cannot be opened: " + std::strerror(errno));
            return nullptr;
        }
        return std::unique_ptr<Journal>(new Journal(fd));
    }
    ~Journal() { ::close(fd_); }
    // Called on the save writer's thread; one write(2) a line, so lines never mix.
    void line(const char* what, const std::string& file, uint32_t crc) {
        char buf[128];
        int n = std::snprintf(buf, sizeof buf, "%s %s %08x\n", what, file.c_str(), crc);
        if (n > 0 && ::write(fd_, buf, size_t(n)) != n) Log::warning("save journal: a line was not written");
    }

private:
    explicit Journal(int fd) : fd_(fd) {}
    int fd_;
};

namespace {

// Opens the file and asks `use` whether its values can be used. Values that cannot are rejected: the
// store keeps that file aside and loads its backup in their place, which is asked in turn. Null when
// nothing usable is saved, so the caller starts from new-game values.
template <class Use>
KeyValueFile* openUsable(KeyValueStore& store, const std::string& name, const KvSchema& schema, Use use) {
    KeyValueFile* f = &store.open(name, schema);
    while (store.hasFile(name)) {
        std::string why = use(*f);
        if (why.empty()) return f;
        f = &store.reject(name, why);
    }
    return nullptr;
}

// Runs one load step; a step that fails is logged and the others still run.
template <class F> void step(const char* what, F f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::error(std::string("SaveManager: ") + what + " failed: " + e.what());
    }
}

// A character's record must name a picture the game has; the monster's is looked up otherwise.
std::string pictureProblem(const Chara_Status& cs) {
    if (cs.texutre_id >= 0 && cs.texutre_id < Character_Sprites::kCharacterPictures) return {};
    return "texutre_id " + std::to_string(cs.texutre_id) + " has no picture (0.." +
           std::to_string(Character_Sprites::kCharacterPictures - 1) + ")";
}

bool finite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

} // namespace

std::optional<Chara_Status> SaveManager::readStatus(const std::string& json, std::string& why) {
    Chara_Status cs;
    try {
        cs = Chara_Status::FromJson(json);
    } catch (const std::exception& e) {
        why = e.what();
        return std::nullopt;
    }
    if (!finite({cs.max_hp, cs.hp, cs.atk, cs.def, cs.next_hp, cs.next_atk, cs.next_def, cs.next_exp, cs.exp,
                 static_cast<double>(cs.spd)}))
        why = "a value is not a finite number";
    else if (cs.level < 1 || cs.level > Chara_Status::kMaxLevel)
        why =
            "level " + std::to_string(cs.level) + " is outside 1.." + std::to_string(Chara_Status::kMaxLevel);
    else if (!(cs.max_hp > 0))
        why = "maximum hit points are not above 0";
    if (!why.empty()) return std::nullopt;
    return cs;
}

std::string SaveManager::writableStatus(const Chara_Status& cs, std::string& json) {
    json = cs.ToJson();
    std::string why;
    auto back = readStatus(json, why);
    if (!back) return why;
    if (!(*back == cs)) return "it would read back different values";
    return {};
}

std::string SaveManager::paramProblem(const KeyValueFile& f) const {
    const int32_t now = f.get<int32_t>(key_now_stage), max = f.get<int32_t>(key_max_stage);
    const int32_t bgm = f.get<int32_t>(key_bgm), se = f.get<int32_t>(key_se);
    const float play = f.get<float>(key_play_time);
    if (now < 1 || max < 1 || now > GameManager::kMaxStage || max > GameManager::kMaxStage)
        return "stage " + std::to_string(now) + " / " + std::to_string(max) + " outside 1.." +
               std::to_string(GameManager::kMaxStage);
    if (f.get<int32_t>(key_tensei_num) < 0 || f.get<int32_t>(key_diamond_num) < 0) return "a count below 0";
    if (bgm < 0 || bgm > 100 || se < 0 || se > 100) return "a volume outside 0..100";
    if (!std::isfinite(play) || play < 0) return key_play_time + " is not a time";
    if (auto t = f.find<int64_t>(key_pre_time); t && *t < 0) return key_pre_time + " is before 1970";
    return {};
}

SaveManager::SaveManager() = default;
SaveManager::~SaveManager() {
    store_.reset(); // its writer finishes first: the journal it reports to goes after it
    journal_.reset();
}

void SaveManager::Awake() {
    SingletonComponent<SaveManager>::Awake();
    store();
    journal_ = Journal::fromEnvironment();
    if (Journal* j = journal_.get())
        store().setWriteObserver([j](bool done, const std::string& name, uint32_t crc) {
            j->line(done ? "done" : "begin", name, crc);
        });
}

KeyValueStore& SaveManager::store() {
    if (!store_) {
        store_ = std::make_unique<KeyValueStore>(Paths::data());
        // Headless runs write every frame and are never cut off by a power loss: a write is still
        // whole-or-nothing when the process dies, without waiting for the disk.
        if (Engine* e = Engine::current(); e && e->backend().headless()) store_->setSyncToDisk(false);
    }
    return *store_;
}

void SaveManager::Start() {
    loadAll();
    GameManager::Instance()->retryGetTime();
}

KvSchema SaveManager::schemaOf(const std::string& name) const {
    // The parameters' nine values are checked together when loading (see loadParam).
    if (name == file_game)
        return {{key_play_time, KvType::Float, false}, {key_now_stage, KvType::Int, false},
                {key_max_stage, KvType::Int, false},   {key_tutorial, KvType::Bool, false},
                {key_auot_mode, KvType::Bool, false},  {key_tensei_num, KvType::Int, false},
                {key_bgm, KvType::Int, false},         {key_se, KvType::Int, false},
                {key_diamond_num, KvType::Int, false}, {key_pre_time, KvType::Long, false}};
    if (name == file_player) return {{key_player_status, KvType::String}, {key_player_is_dead, KvType::Bool}};
    if (name == file_enemy) return {{key_enemy_status, KvType::String}, {key_enemy_is_dead, KvType::Bool}};
    if (name == file_soul) return {{key_soul_list, KvType::IntStringMap}};
    if (name == file_option)
        return {{key_option_fps, KvType::Bool},
                {key_option_dmg_txt, KvType::Bool},
                {key_option_exp_ball, KvType::Bool},
                {key_option_exp_txt, KvType::Bool},
                {key_option_effect, KvType::Bool}};
    return {};
}

KeyValueFile& SaveManager::file(const std::string& name) {
    // The schema is only read when the file is first opened; later calls do not build it again.
    if (KeyValueFile* f = store().opened(name)) return *f;
    return store().open(name, schemaOf(name));
}

// --- loading ---------------------------------------------------------------------------------------------

void SaveManager::loadAll() {
    step("loading the game parameters", [this] { loadParam(); });
    step("loading the hero", [this] { loadPlayer(); });
    step("loading the monster", [this] { loadEnemy(); });
    step("loading the souls", [this] { loadSouls(); });
}

void SaveManager::loadParam() {
    GameManager* gm = GameManager::Instance();
    // The nine values are there together or not at all: a file holding only the last-seen time is the
    // pause write of a run that had not saved its parameters yet (or had deleted them).
    const std::string nine[] = {key_play_time,  key_now_stage, key_max_stage, key_tutorial,   key_auot_mode,
                                key_tensei_num, key_bgm,       key_se,        key_diamond_num};
    KeyValueFile* f =
        openUsable(store(), file_game, schemaOf(file_game), [&](const KeyValueFile& f) -> std::string {
            int present = 0;
            std::string missing;
            for (const auto& k : nine) {
                if (f.hasKey(k))
                    ++present;
                else if (missing.empty())
                    missing = k;
            }
            if (present > 0 && present < 9) return "no " + missing;
            if (present == 0) return {};
            std::string why = paramProblem(f);
            // An old last-seen time before 1970 is dealt with below: the rest of the file is good.
            return why.starts_with(key_pre_time) ? std::string() : why;
        });
    if (f && f->hasKey(key_now_stage)) {
        Game_Parameter::play_time = static_cast<double>(f->get<float>(key_play_time));
        gm->now_stage = f->get<int32_t>(key_now_stage);
        gm->max_stage = f->get<int32_t>(key_max_stage);
        gm->is_tutorial = f->get<bool>(key_tutorial);
        gm->is_auto = f->get<bool>(key_auot_mode);
        gm->tensei_num = f->get<int32_t>(key_tensei_num);
        Game_Parameter::bgm = f->get<int32_t>(key_bgm);
        Game_Parameter::se = f->get<int32_t>(key_se);
        gm->diamond_num = f->get<int32_t>(key_diamond_num);
    }
    if (f) {
        // A last-seen time before 1970 is no time: the reward waits for the next one, the rest loads.
        if (auto t = f->find<int64_t>(key_pre_time); t && *t < 0)
            Log::warning("save file " + file_game + ": " + key_pre_time + " " + std::to_string(*t) +
                         " is before 1970; no offline reward this time");
        else if (t)
            Game_Parameter::pre_end_time = *t;
    }
    if (f && f->hasKey(key_now_stage)) {
        if (!gm->is_tutorial && Tutrial_Window) Tutrial_Window->SetActive(false);
        if (gm->is_auto && Auto_Button) Auto_Button->enableAutoButton();
        gm->setLoadStage();
    }
    gm->rewriteDiamondText();
    step("loading the options", [this] { loadOption(); });
    gm->setFPS();
}

void SaveManager::loadOption() {
    KeyValueFile* f = openUsable(store(), file_option, schemaOf(file_option),
                                 [](const KeyValueFile&) { return std::string(); });
    if (!f) return;
    Game_Parameter::is_shouene = f->get<bool>(key_option_fps);
    Game_Parameter::is_damage_text = f->get<bool>(key_option_dmg_txt);
    Game_Parameter::is_exp_ball = f->get<bool>(key_option_exp_ball);
    Game_Parameter::is_exp_text = f->get<bool>(key_option_exp_txt);
    Game_Parameter::is_effect = f->get<bool>(key_option_effect);
}

void SaveManager::loadPlayer() {
    std::optional<Chara_Status> cs;
    bool dead = false;
    KeyValueFile* f =
        openUsable(store(), file_player, schemaOf(file_player), [&](const KeyValueFile& f) -> std::string {
            std::string why;
            cs = readStatus(f.get<std::string>(key_player_status), why);
            if (!cs) return key_player_status + ": " + why;
            if (why = pictureProblem(*cs); !why.empty()) return key_player_status + ": " + why;
            dead = f.get<bool>(key_player_is_dead);
            return {};
        });
    if (f) {
        player->setIsDead(dead);
        player->setNewChara(*cs, false);
    } else {
        auto* master = GetComponent<Chara_Master>();
        if (!master) throw MissingReference("SaveManager: no Chara_Master beside it for a new game");
        player->setNewChara(master->getCharaStatus(-1), true);
    }
}

void SaveManager::loadEnemy() {
    std::optional<Chara_Status> cs;
    bool dead = false;
    KeyValueFile* f =
        openUsable(store(), file_enemy, schemaOf(file_enemy), [&](const KeyValueFile& f) -> std::string {
            std::string why;
            cs = readStatus(f.get<std::string>(key_enemy_status), why);
            if (!cs) return key_enemy_status + ": " + why;
            dead = f.get<bool>(key_enemy_is_dead);
            return {};
        });
    if (f) {
        enemy->setIsDead(dead);
        enemy->setLoadData(*cs);
    } else {
        enemy->init();
    }
}

void SaveManager::loadSouls() {
    // A soul is a character of the master data, so the roster holds at most one per master row.
    const auto* master = GetComponent<Chara_Master>();
    std::vector<std::pair<int32_t, Chara_Status>> souls;
    int unknown = 0;
    KeyValueFile* f =
        openUsable(store(), file_soul, schemaOf(file_soul), [&](const KeyValueFile& f) -> std::string {
            souls.clear();
            unknown = 0;
            for (const auto& [id, json] : f.get<IntStringMap>(key_soul_list)) {
                if (master && !master->charaDictonary.count(id)) {
                    ++unknown;
                    continue;
                }
                std::string why;
                auto cs = readStatus(json, why);
                if (cs) why = pictureProblem(*cs);
                if (!why.empty()) return key_soul_list + ", soul " + std::to_string(id) + ": " + why;
                souls.emplace_back(id, *cs);
            }
            return {};
        });
    if (!f) return;
    if (unknown > 0)
        Log::warning("save file " + file_soul + ": " + std::to_string(unknown) +
                     " souls of characters the master data does not have were left out");
    GameManager* gm = GameManager::Instance();
    for (const auto& [id, cs] : souls)
        gm->setNewSoul(id, cs);
    gm->checkSoulList();
}

// --- writing ---------------------------------------------------------------------------------------------

void SaveManager::LateUpdate() {
    // A write the disk refused is asked for again.
    if (store().takeWriteFailure(file_player)) is_player_save = true;
    if (store().takeWriteFailure(file_game)) is_param_save = true;
    if (store().takeWriteFailure(file_enemy)) is_enemy_save = true;
    if (store().takeWriteFailure(file_soul)) is_soul_save = true;
    const double now = Time::unscaledTimeAsDouble();
    if (!flush_now_ && min_flush_interval > 0 && now - last_flush_time_ < min_flush_interval) return;
    flush_now_ = false;
    last_flush_time_ = now;
    flush();
}

void SaveManager::waitForWrites() {
    if (store_) store_->waitForWrites();
}

void SaveManager::flushNow() {
    flush();
}

void SaveManager::flush() {
    if (is_save_delete) return;
    if (is_player_save) {
        is_player_save = false;
        _savePlayer();
    }
    if (is_param_save) {
        is_param_save = false;
        _saveParam();
    }
    if (is_enemy_save) {
        is_enemy_save = false;
        _saveEnemy();
    }
    if (is_soul_save) {
        is_soul_save = false;
        _saveSouls();
    }
}

void SaveManager::writeLater(const std::string& name, KeyValueStore::Producer fill) {
    store().flushLater(name, std::move(fill));
}

void SaveManager::writeFileLater(const std::string& name) {
    // The file's values are few; the copy goes to the writer, which checks them as the loader will.
    const bool game = name == file_game;
    if (!game && name != file_option) throw std::logic_error("SaveManager: no snapshot for " + name);
    WriterSnapshot<KeyValueFile>& snapshot = game ? game_snapshot_ : option_snapshot_;
    snapshot.next() = file(name);
    snapshot.publish();
    writeLater(name, [this, s = &snapshot](KeyValueFile& out) -> std::string {
        const KeyValueFile& copy = s->take();
        if (s == &game_snapshot_ && copy.hasKey(key_now_stage))
            if (std::string why = paramProblem(copy); !why.empty()) return why;
        out = copy;
        return {};
    });
}

int64_t SaveManager::lastSeenTime() const {
    return GameManager::Instance()->start_time + static_cast<int64_t>(Game_Parameter::one_play_time);
}

void SaveManager::_saveParam() {
    GameManager* gm = GameManager::Instance();
    KeyValueFile& f = file(file_game);
    f.set(key_play_time, static_cast<float>(Game_Parameter::play_time));
    f.set(key_now_stage, gm->now_stage);
    f.set(key_max_stage, gm->max_stage);
    f.set(key_tutorial, gm->is_tutorial);
    f.set(key_auot_mode, gm->is_auto);
    f.set(key_tensei_num, gm->tensei_num);
    f.set(key_bgm, Game_Parameter::bgm);
    f.set(key_se, Game_Parameter::se);
    f.set(key_diamond_num, gm->diamond_num);
    if (gm->start_time != 0) f.set(key_pre_time, lastSeenTime());
    writeFileLater(file_game);
    ++writes_param;
}

// The hero's and the monster's files: the record is copied here; its text is made on the writer thread,
// which only reads the manager's key names (set once).
void SaveManager::writeRecordLater(const std::string& name, WriterSnapshot<Record>& snapshot,
                                   const Chara_Status& status, bool dead) {
    Record& next = snapshot.next();
    next.status = status;
    next.dead = dead;
    snapshot.publish();
    writeLater(name, [this, s = &snapshot](KeyValueFile& out) -> std::string {
        const bool hero = s == &player_snapshot_;
        const std::string& statusKey = hero ? key_player_status : key_enemy_status;
        const Record& r = s->take();
        std::string json;
        if (std::string why = writableStatus(r.status, json); !why.empty()) return statusKey + ": " + why;
        out.set(statusKey, std::move(json));
        out.set(hero ? key_player_is_dead : key_enemy_is_dead, r.dead);
        return {};
    });
}

void SaveManager::_savePlayer() {
    writeRecordLater(file_player, player_snapshot_, player->status, player->isDead());
    ++writes_player;
}

void SaveManager::_saveEnemy() {
    writeRecordLater(file_enemy, enemy_snapshot_, enemy->status, enemy->isDead());
    ++writes_enemy;
}

void SaveManager::_saveSouls() {
    GameManager* gm = GameManager::Instance();
    // Filled in place: the buffer's records keep their text and type lists' room from the last time.
    auto& souls = soul_snapshot_.next();
    size_t n = 0;
    for (int32_t id : gm->soul_list_ids) {
        auto it = gm->soul_list.find(id);
        if (it == gm->soul_list.end() || !it->second) continue;
        if (n == souls.size()) souls.emplace_back();
        souls[n].first = id;
        souls[n].second = it->second->status;
        ++n;
    }
    souls.resize(n);
    soul_snapshot_.publish();
    writeLater(file_soul, [s = &soul_snapshot_, key = &key_soul_list](KeyValueFile& out) -> std::string {
        IntStringMap map;
        for (const auto& [id, cs] : s->take()) {
            std::string json;
            if (std::string why = writableStatus(cs, json); !why.empty())
                return *key + ", soul " + std::to_string(id) + ": " + why;
            map.set(id, std::move(json));
        }
        out.set(*key, std::move(map));
        return {};
    });
    ++writes_soul;
}

void SaveManager::saveOption() {
    KeyValueFile& f = file(file_option);
    f.set(key_option_fps, Game_Parameter::is_shouene);
    f.set(key_option_dmg_txt, Game_Parameter::is_damage_text);
    f.set(key_option_exp_ball, Game_Parameter::is_exp_ball);
    f.set(key_option_exp_txt, Game_Parameter::is_exp_text);
    f.set(key_option_effect, Game_Parameter::is_effect);
    writeFileLater(file_option);
    ++writes_option;
}

void SaveManager::deleteSave() {
    for (const std::string* f : {&file_game, &file_player, &file_enemy, &file_soul})
        store().deleteFile(*f);
    is_save_delete = true;
}

// --- leaving and coming back -------------------------------------------------------------------------------

void SaveManager::OnApplicationPause(bool paused) {
    GameManager* gm = GameManager::Instance();
    if (paused) {
        // The app may never come back: what was asked for is written now, and is on disk before the
        // pause is over.
        flush();
        if (gm->start_time != 0) {
            // Written even after deleteSave: the time away is paid whatever became of the progress.
            const int64_t t = lastSeenTime();
            file(file_game).set(key_pre_time, t);
            writeFileLater(file_game);
            Game_Parameter::pre_end_time = t;
        }
        waitForWrites();
        return;
    }
    if (gm->start_time == 0) return; // no network time yet: nothing to measure the absence against
    {
        Game_Parameter::one_play_time = 0;
        gm->retryGetTime();
    }
}
