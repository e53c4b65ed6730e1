// Writes the game's master tables, assets/text/Chara_Master.csv and assets/text/Stage_Master.csv.
// The committed CSV files are what the game ships; run this again only to retune them:
//   cmake --build build --target orvane_mastergen && build/orvane_mastergen assets/text
// Each character takes its fighting style from the role its picture was drawn with, so a knight looks
// and plays like a tank and a rogue like a fast glass cannon.
#include "content/CharacterDesign.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using content::CharacterDesign;
using Role = CharacterDesign::Role;

// ---- the numbers to retune (each can be overridden on the command line as name=value) --------------
struct Tuning {
    // A balanced star5 character at level 1, and what it gains per level.
    // No defence per level: a hero whose defence grew with its level outgrew the monsters' attack after a
    // few days, stopped dying and stopped reincarnating. Defence now comes from the character's base, its
    // limit breaks and the souls' defence skills; hit points and attack carry the levels.
    // Less growth per level (half or a quarter, with two or three times the base to keep the first life
    // near stage 40) only scales the week down: the highest stage still climbs about as the square root
    // of the time played, since the curve's shape comes from the experience and monster formulas.
    // Steadier tables (hit points from the base, quicker souls) are studied in docs/balance/noise.md:
    // they pass the growth target on some seeds and miss it on others, at twice the cost of a late game.
    double hp = 1200, atk = 120, def = 45, next_hp = 80, next_atk = 40, next_def = 0;
    double next_def_min = 0;    // no character gains less defence per level than this
    double spd = 3.5;           // roulette wait in seconds, the mean of the star1 characters
    double spd_step = 0.1;      // the mean wait is this much shorter for each rarity above star1
    double star1_share = 0.6;   // star1 stats as a share of star5; the rarities between are even steps
    double jitter = 0.06;       // ± share by which two characters of one role and rarity differ
    double role_spread = 1;     // how far the roles' multipliers stand from the balanced 1 (0 = all alike)
    double star1_hp_share = -1; // star1 hit points as a share of star5 (below 0: star1_share)
    double role_hp_spread = -1; // role_spread for hit points alone (below 0: role_spread)
    // The starting hero: weak enough that the first (tutorial) life ends within its first two minutes.
    double hero_hp = 50, hero_atk = 10, hero_def = 4, hero_next_hp = 12, hero_next_atk = 3, hero_next_def = 1;
    double hero_spd = 4.0;
};
Tuning tuning;

bool overrideTuning(const std::string& arg) {
    const size_t eq = arg.find('=');
    if (eq == std::string::npos) return false;
    const std::string key = arg.substr(0, eq);
    double* field = nullptr;
    struct Named {
        const char* name;
        double* value;
    };
    const Named named[] = {{"hp", &tuning.hp},
                           {"atk", &tuning.atk},
                           {"def", &tuning.def},
                           {"next_hp", &tuning.next_hp},
                           {"next_atk", &tuning.next_atk},
                           {"next_def", &tuning.next_def},
                           {"next_def_min", &tuning.next_def_min},
                           {"spd", &tuning.spd},
                           {"spd_step", &tuning.spd_step},
                           {"star1_share", &tuning.star1_share},
                           {"jitter", &tuning.jitter},
                           {"role_spread", &tuning.role_spread},
                           {"star1_hp_share", &tuning.star1_hp_share},
                           {"role_hp_spread", &tuning.role_hp_spread},
                           {"hero_hp", &tuning.hero_hp},
                           {"hero_atk", &tuning.hero_atk},
                           {"hero_def", &tuning.hero_def},
                           {"hero_next_hp", &tuning.hero_next_hp},
                           {"hero_next_atk", &tuning.hero_next_atk},
                           {"hero_next_def", &tuning.hero_next_def},
                           {"hero_spd", &tuning.hero_spd}};
    for (const Named& n : named)
        if (key == n.name) field = n.value;
    if (!field) return false;
    *field = std::stod(arg.substr(eq + 1));
    return true;
}

// Stages: how many stages share one monster roster, and how many monsters a roster holds.
constexpr int kStageRows = 250, kBandStages = 15, kBandSize = 5;
constexpr int kRegularMonsters = 48, kBosses = 16; // numbers 1..48, bosses 49..64

// ---- styles -----------------------------------------------------------------------------------------
struct Style {
    double hp, atk, def, spd; // multipliers of the balanced character
    const char* title[3];     // star1-2, star3-4, star5
    std::vector<const char*> epithets;
};

const Style& styleOf(Role r, bool feminine) {
    static const Style adventurer{
        1.0,
        1.0,
        1.0,
        1.0,
        {"冒険者", "旅の剣士", "勇者"},
        {"果てなき旅路", "青空の誓い", "風来の剣", "陽だまりの笑顔", "はじまりの灯"}};
    static const Style warrior{1.2,
                               1.15,
                               0.9,
                               1.05,
                               {"戦士", "狂戦士", "覇王"},
                               {"猛き斧", "折れぬ闘志", "荒野の咆哮", "鋼の腕", "戦場の嵐", "紅の豪傑"}};
    static const Style knight{1.45,
                              0.8,
                              1.5,
                              1.25,
                              {"見習い騎士", "重騎士", "聖騎士"},
                              {"鉄壁の盾", "不動の誓い", "白銀の守り手", "城門の番人", "揺るがぬ忠義"}};
    static const Style mage{
        0.75,
        1.45,
        0.65,
        1.15,
        {"魔法使い", "魔導士", "大賢者"},
        {"紅蓮の詠唱", "星読みの瞳", "氷雪の指先", "雷鳴の書", "禁書の守人", "深淵の探究"}};
    static const Style ranger{0.9,
                              1.1,
                              0.85,
                              0.85,
                              {"狩人", "弓使い", "星弓の射手"},
                              {"千里の眼", "森の囁き", "風切りの矢", "月下の狩り", "翠の足跡"}};
    static const Style rogue{0.8,
                             1.15,
                             0.75,
                             0.7,
                             {"盗賊", "暗殺者", "影忍"},
                             {"疾風の刃", "音なき影", "夜霧の足音", "閃く双刃", "月影の疾走", "瞬きの一撃"}};
    static const Style clericF{1.2,
                               0.85,
                               1.15,
                               1.0,
                               {"修道女", "神官", "聖女"},
                               {"慈愛の祈り", "白百合の癒し", "朝露の聖歌", "光の導き", "静謐の誓い"}};
    static const Style clericM{1.2,
                               0.85,
                               1.15,
                               1.0,
                               {"修道士", "神官", "大司教"},
                               {"慈愛の祈り", "聖堂の守り", "光の導き", "静謐の誓い", "祝福の鐘"}};
    static const Style monk{1.1,
                            1.05,
                            1.0,
                            0.85,
                            {"修行僧", "武闘家", "拳聖"},
                            {"百裂の拳", "不屈の気", "山嶺の修行", "流水の構え", "烈火の蹴撃"}};
    static const Style bardF{0.95,
                             0.9,
                             0.95,
                             0.8,
                             {"旅芸人", "吟遊詩人", "歌姫"},
                             {"響く旋律", "春風の歌声", "星屑の調べ", "街角の喝采", "夢見る竪琴"}};
    static const Style bardM{0.95,
                             0.9,
                             0.95,
                             0.8,
                             {"旅芸人", "吟遊詩人", "楽聖"},
                             {"響く旋律", "星屑の調べ", "街角の喝采", "夢見る竪琴", "酒場の英雄譚"}};
    static const Style reaper{0.85,
                              1.5,
                              0.7,
                              1.2,
                              {"墓守", "死霊術師", "死神"},
                              {"冥府の鎌", "黄昏の葬送", "魂狩り", "常闇の契約", "黒百合の呪い"}};
    switch (r) {
    case Role::Adventurer:
        return adventurer;
    case Role::Warrior:
        return warrior;
    case Role::Knight:
        return knight;
    case Role::Mage:
        return mage;
    case Role::Ranger:
        return ranger;
    case Role::Rogue:
        return rogue;
    case Role::Cleric:
        return feminine ? clericF : clericM;
    case Role::Monk:
        return monk;
    case Role::Bard:
        return feminine ? bardF : bardM;
    case Role::Reaper:
        return reaper;
    }
    return adventurer;
}

const std::vector<const char*> kFeminineNames = {
    "リリア",   "セレナ",     "ミレイユ",     "エルナ",   "フィオナ", "シエラ",     "ルミナ",   "アイリス",
    "ノエル",   "カレン",     "ティア",       "リゼット", "ソフィア", "エリス",     "クレア",   "ロゼ",
    "アリシア", "ヴィオラ",   "シャルロット", "ミア",     "ルナ",     "ステラ",     "フレイヤ", "イリス",
    "エマ",     "オリヴィア", "カノン",       "サクラ",   "ヒナ",     "コハク",     "ツバキ",   "アヤメ",
    "シオン",   "リン",       "ミナ",         "エレナ",   "マリエル", "ベアトリス", "リディア", "セシル",
    "アンナ",   "カミラ",     "ダリア",       "エステル", "フローラ", "ジゼル",     "ネリネ",   "ラピス",
    "ルチア",   "ミモザ",     "ユズハ",       "アカネ",   "シズク",   "ヒバリ",     "モモ",     "レティシア",
    "ナディア", "ペトラ",     "イザベル",     "オデット"};
const std::vector<const char*> kMasculineNames = {
    "レオン",   "カイ",       "ジーク",     "ガルド",     "ロラン",   "ユリウス", "ハルト",     "ライル",
    "ディラン", "グレン",     "セイジ",     "ヴォルフ",   "ラルフ",   "エドガー", "ギルバート", "オスカー",
    "ルーク",   "マルス",     "テオ",       "バルド",     "ゼノ",     "クロード", "アッシュ",   "シド",
    "ケイン",   "ダリウス",   "フェリクス", "ノア",       "ルカ",     "イヴァン", "ゴードン",   "ボルグ",
    "ランス",   "カイル",     "ヒューゴ",   "マグナス",   "ラグナ",   "ジン",     "ソウマ",     "タケル",
    "ハヤテ",   "ライゴウ",   "ゲンジ",     "コタロウ",   "ムサシ",   "リュウ",   "トウマ",     "ヤマト",
    "アレス",   "ヴァン",     "ジェイド",   "エリオット", "クラウス", "ベルント", "ルドルフ",   "セドリック",
    "アーサー", "ガウェイン", "ロイド",     "ザック"};

// A small hash stream, so every character gets the same numbers on every run.
uint64_t mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}
double unit(uint64_t seed, int salt) {
    return double(mix(seed * 977 + salt) >> 11) / double(1ull << 53);
}

struct Row {
    int id, rare;
    std::string name, title, epithet;
    long hp, atk, def, next_hp, next_atk, next_def;
    double spd;
    int texutre_id;
};

std::string spdText(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", s);
    return buf;
}

std::vector<Row> characters() {
    std::vector<Row> rows;
    const Tuning& k = tuning;
    rows.push_back({-1, 0, "レイン", "見習い冒険者", "はじまりの勇者", std::lround(k.hero_hp),
                    std::lround(k.hero_atk), std::lround(k.hero_def), std::lround(k.hero_next_hp),
                    std::lround(k.hero_next_atk), std::lround(k.hero_next_def), k.hero_spd, 0});
    const auto& designs = CharacterDesign::all();
    std::set<std::string> used = {"レイン"};
    size_t nextF = 0, nextM = 0;
    for (int id = 0; id < 100; ++id) {
        const int t = id + 1;
        const CharacterDesign& d = designs.at(static_cast<size_t>(t));
        const int rare = id / 20;
        const Style& st = styleOf(d.role, d.feminine);
        const double share = k.star1_share + (1.0 - k.star1_share) * rare / 4.0;
        auto jit = [&](int salt) { return 1.0 + k.jitter * (2.0 * unit(uint64_t(t), salt) - 1.0); };
        auto spread = [](double m, double by) { return by == 1 ? m : 1.0 + by * (m - 1.0); };
        auto role = [&](double m) { return spread(m, k.role_spread); };
        const double hpShare =
            k.star1_hp_share < 0 ? share : k.star1_hp_share + (1.0 - k.star1_hp_share) * rare / 4.0;
        const double hpRole = spread(st.hp, k.role_hp_spread < 0 ? k.role_spread : k.role_hp_spread);
        Row r;
        r.id = id;
        r.rare = rare;
        const auto& names = d.feminine ? kFeminineNames : kMasculineNames;
        size_t& next = d.feminine ? nextF : nextM;
        r.name = names.at(next++ % names.size());
        if (!used.insert(r.name).second) throw std::runtime_error("name used twice: " + r.name);
        r.title = st.title[rare <= 1 ? 0 : rare <= 3 ? 1 : 2];
        r.epithet = st.epithets[mix(uint64_t(t) * 31 + 7) % st.epithets.size()];
        r.hp = std::lround(k.hp * hpShare * hpRole * jit(1));
        r.atk = std::lround(k.atk * share * role(st.atk) * jit(2));
        r.def = std::lround(k.def * share * role(st.def) * jit(3));
        r.next_hp = std::lround(k.next_hp * hpShare * hpRole * jit(4));
        r.next_atk = std::lround(k.next_atk * share * role(st.atk) * jit(5));
        r.next_def =
            std::max(std::lround(k.next_def_min), std::lround(k.next_def * share * role(st.def) * jit(6)));
        r.spd = k.spd * role(st.spd) * jit(7); // brought to its rarity's mean below
        r.texutre_id = t;
        rows.push_back(r);
    }
    // Waits by rarity: the pictures decide the roles, so one rarity may hold more slow knights than the
    // next. Each rarity's waits are scaled to a mean a little shorter than the rarity below; within a
    // rarity every character keeps its role's spread.
    for (int rare = 0; rare < 5; ++rare) {
        double sum = 0;
        int n = 0;
        for (const Row& r : rows)
            if (r.id >= 0 && r.rare == rare) sum += r.spd, ++n;
        const double scale = (k.spd - k.spd_step * rare) / (sum / n);
        for (Row& r : rows)
            if (r.id >= 0 && r.rare == rare) r.spd = std::round(r.spd * scale * 10.0) / 10.0;
    }
    return rows;
}

std::string charaCsv() {
    std::ostringstream out;
    for (const Row& r : characters())
        out << r.id << ',' << r.name << ',' << r.rare << ',' << r.hp << ',' << r.atk << ',' << r.def << ','
            << spdText(r.spd) << ',' << r.next_hp << ',' << r.next_atk << ',' << r.next_def << ',' << r.title
            << ',' << r.epithet << ',' << r.texutre_id << '\n';
    return out.str();
}

// Candidates of the band a stage falls in: a window of kBandSize regular monsters sliding from the
// first tier (the slimes and bats of stage 1) to the last over the 250 rows.
std::vector<int> bandMonsters(int stage) {
    const int bands = (kStageRows + kBandStages - 1) / kBandStages;
    const int band = (stage - 1) / kBandStages;
    const int first = 1 + (band * (kRegularMonsters - kBandSize) + (bands - 1) / 2) / (bands - 1);
    std::vector<int> v;
    for (int i = 0; i < kBandSize; ++i)
        v.push_back(first + i);
    return v;
}

std::string stageCsv() {
    std::ostringstream out;
    const int bossStages = kStageRows / 10;
    for (int s = 1; s <= kStageRows; ++s) {
        if (s % 10 == 0) {
            // Bosses walk through the sixteen once over the 25 boss stages; the last one waits at 250.
            const int boss = kRegularMonsters + 1 + (s / 10 - 1) * kBosses / bossStages;
            out << s << ';' << boss << ';' << boss << ';' << boss << ";\n";
            continue;
        }
        const std::vector<int> c = bandMonsters(s);
        std::string list;
        for (int m : c)
            list += (list.empty() ? "" : ",") + std::to_string(m);
        // Stage 1 always shows the first slime.
        out << s << ";0;0;" << (s == 1 ? 1 : 0) << ';' << list << '\n';
    }
    return out.str();
}

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
    return bool(f);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: orvane_mastergen <folder for Chara_Master.csv and Stage_Master.csv> [name=value "
                     "...]\n";
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        if (!overrideTuning(argv[i])) {
            std::cerr << "orvane_mastergen: unknown tuning " << argv[i] << "\n";
            return 2;
        }
    }
    const std::string dir = argv[1];
    try {
        if (!writeFile(dir + "/Chara_Master.csv", charaCsv()) ||
            !writeFile(dir + "/Stage_Master.csv", stageCsv())) {
            std::cerr << "orvane_mastergen: cannot write into " << dir << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "orvane_mastergen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
