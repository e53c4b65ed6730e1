#pragma once
#include "data/Chara_Status.h"
#include "data/SingletonComponent.h"
#include "platform/core/Ref.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/WriterSnapshot.h"
#include <memory>
#include <optional>
#include <string>

class CharaController;
class MonsterController;
class AutoButton;

// Keeps the player's progress in five save files and restores it at start. Requests only mark a file;
// the marked files are written once, after the frame's updates, with the values at the end of the frame.
// Options and the time of leaving are written at once.
//
// A file that cannot be used (damaged, a key missing, a record inside that does not parse) never stops
// the other files from loading and is never written over: the store keeps it aside and loads its
// backup, or the file starts from the new-game values.
class SaveManager : public SingletonComponent<SaveManager> {
public:
    SaveManager();
    ~SaveManager() override;

    Ref<CharaController> player;
    Ref<MonsterController> enemy;
    Ref<GameObject> Tutrial_Window;
    Ref<AutoButton> Auto_Button;

    std::string file_game = "0000.kvf";
    std::string file_player = "0001.kvf";
    std::string file_enemy = "0002.kvf";
    std::string file_soul = "0003.kvf";
    std::string file_option = "0004.kvf";

    std::string key_play_time = "KEY_PLAY_TIME";
    std::string key_now_stage = "KEY_NOW_STAGE";
    std::string key_max_stage = "KEY_MAX_STAGE";
    std::string key_tutorial = "KEY_TUTORIAL";
    std::string key_auot_mode = "KEY_AUTO_MODE";
    std::string key_tensei_num = "KEY_TENSEI_NUM";
    std::string key_bgm = "KEY_BGM";
    std::string key_se = "KEY_SE";
    std::string key_pre_time = "KEY_PRE_TIME";
    std::string key_diamond_num = "KEY_DIAMOND_NUM";
    std::string key_player_status = "KEY_PLAYER_STATUS";
    std::string key_player_is_dead = "KEY_PLAYER_IS_DEAD";
    std::string key_enemy_status = "KEY_ENEMY_STATUS";
    std::string key_enemy_is_dead = "KEY_ENEMY_IS_DEAD";
    std::string key_soul_list = "KEY_SOUL_LIST";
    std::string key_option_fps = "KEY_OPTION_FPS";
    std::string key_option_dmg_txt = "KEY_OPTION_DMG_TXT";
    std::string key_option_exp_ball = "KEY_OPTION_EXP_BALL";
    std::string key_option_exp_txt = "KEY_OPTION_EXP_TXT";
    std::string key_option_effect = "KEY_OPTION_EFFECT";

    bool is_player_save = false;
    bool is_param_save = false;
    bool is_enemy_save = false;
    bool is_soul_save = false;
    bool is_save_delete = false;

    void saveParam() { is_param_save = true; }
    void savePlayer() { is_player_save = true; }
    void saveEnemy() { is_enemy_save = true; }
    void saveSouls() { is_soul_save = true; }
    void saveAll() { is_param_save = is_player_save = is_enemy_save = is_soul_save = true; }

    // Writes the five options to "0004.kvf" at once.
    void saveOption();
    // Removes the game, hero, monster and soul files (not the options) and stops the deferred writes
    // for the rest of the run.
    void deleteSave();
    void loadAll();

    // Seconds between two deferred flushes, so each file is written at most once in that time; 0 writes
    // at the end of every frame that asked. The window uses one second; the headless runner raises it
    // (its frames pass thousands of times faster than a player's). A pause and a reincarnation always
    // write what is still asked for at the end of their frame.
    double min_flush_interval = 0;
    // The asked-for files are written at the end of this frame, whatever the interval.
    void saveNow() { flush_now_ = true; }
    // Hands the asked-for files to the writer now, as the end of a frame would (benchmarks, tools).
    void flushNow();
    // Blocks until the writes handed to the writer thread are on disk (tests, leaving).
    void waitForWrites();

    // File writes handed to the writer so far (reports, tests).
    int writes_player = 0, writes_param = 0, writes_enemy = 0, writes_soul = 0, writes_option = 0;

    // The store the files live in (the data folder).
    KeyValueStore& store();
    // A status record as the save files hold it; none (with the reason) when the text does not parse
    // or holds values no character can have.
    static std::optional<Chara_Status> readStatus(const std::string& json, std::string& why);
    // Empty when the record's text (put in `json`) reads back as the same record; otherwise why not.
    static std::string writableStatus(const Chara_Status& cs, std::string& json);
    // Why the loader would refuse these parameter values (empty when it would take them).
    std::string paramProblem(const KeyValueFile& f) const;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;

private:
    void loadParam();
    void loadOption();
    void loadPlayer();
    void loadEnemy();
    void loadSouls();
    void flush();
    double last_flush_time_ = -1e300;
    bool flush_now_ = false;
    void _saveParam();
    void _savePlayer();
    void _saveEnemy();
    void _saveSouls();
    KvSchema schemaOf(const std::string& name) const;
    // The file's values in memory (read from disk when first asked for).
    KeyValueFile& file(const std::string& name);
    // Hands a write to the store's writer thread.
    void writeLater(const std::string& name, KeyValueStore::Producer fill);
    // What each write hands to the writer thread, in buffers kept from one write to the next (a flush
    // allocates nothing once they have grown to the roster's size).
    struct Record {
        Chara_Status status;
        bool dead = false;
    };
    WriterSnapshot<KeyValueFile> game_snapshot_, option_snapshot_;
    WriterSnapshot<Record> player_snapshot_, enemy_snapshot_;
    WriterSnapshot<std::vector<std::pair<int32_t, Chara_Status>>> soul_snapshot_;
    // Writes a copy of the file's values in memory.
    void writeFileLater(const std::string& name);
    void writeRecordLater(const std::string& name, WriterSnapshot<Record>& snapshot,
                          const Chara_Status& status, bool dead);
    // The network-based time of this moment, for "KEY_PRE_TIME".
    int64_t lastSeenTime() const;

    std::unique_ptr<KeyValueStore> store_;
    class Journal;
    std::unique_ptr<Journal> journal_;
};
