/*
 * Collects figures while a run is under way and turns them into CSV and report entries afterwards.
 * Each frame is compared with the one before to catch deaths and the tutorial's end, while rows
 * are stored on a fixed schedule. The CSV step then joins the two lists by time, so it belongs
 * after the last frame.
 */
#include "app/RunSampler.h"
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

const char* RunSampler::csvHeader() {
    return "minute,game_seconds,stage,max_stage,level,diamonds,diamonds_spent,diamonds_gained,souls,"
           "tensei_num,forced_tensei_num,limit_breaks_bought,fairy_diamonds,time_to_next_death,hero_atk,"
           "hero_def,hero_max_hp,monster_atk,monster_max_hp\n";
}

void RunSampler::afterFrame(double now) {
    sampled_ = false;
    // The first row is due one full interval into the run, not at time 0.
    if (next_ < 0) next_ = every_;
    const GameFigures f = GameScene::figures();
    // A life ends when the hero falls, or is marked fallen by a forced reincarnation.
    if (f.hero_dead && !wasDead_) lives_.push_back({now, f.now_stage, f.forced_tensei_num != lastForced_});
    // Updated after the comparison above, so a hero who stays dead for many frames adds one life.
    wasDead_ = f.hero_dead;
    lastForced_ = f.forced_tensei_num;
    if (wasTutorial_ && !f.is_tutorial && tutorialEnd_ < 0) tutorialEnd_ = now;
    wasTutorial_ = f.is_tutorial;
    // The small tolerance absorbs rounding in the summed frame times. The row is stamped with its
    // scheduled time rather than now.
    if (now + 1e-9 >= next_) {
        rows_.push_back({next_, f});
        next_ += every_;
        sampled_ = true;
    }
}

std::string RunSampler::csv() const {
    std::string out = csvHeader();
    size_t life = 0;
    char buf[512];
    for (size_t i = 0; i < rows_.size(); ++i) {
        const Row& r = rows_[i];
        // Both lists are in time order, so life only moves forward. With deaths at 90 and 200, the
        // rows at 60, 120 and 180 get 30.00, 80.00 and 20.00.
        while (life < lives_.size() && lives_[life].seconds <= r.seconds + 1e-9)
            ++life;
        // Stays empty after the last death, which leaves an empty CSV field.
        std::string toDeath;
        if (life < lives_.size()) {
            std::snprintf(buf, sizeof buf, "%.2f", lives_[life].seconds - r.seconds);
            toDeath = buf;
        }
        const GameFigures& f = r.f;
        std::snprintf(buf, sizeof buf,
                      "%zu,%.0f,%d,%d,%d,%d,%lld,%lld,%d,%d,%d,%d,%lld,%s,%.0f,%.0f,%.0f,%.0f,%.0f\n", i + 1,
                      r.seconds, f.now_stage, f.max_stage, f.level, f.diamond_num,
                      static_cast<long long>(f.diamonds_spent), static_cast<long long>(f.diamonds_gained),
                      f.souls, f.tensei_num, f.forced_tensei_num, f.limit_breaks_bought,
                      static_cast<long long>(f.fairy_diamonds), toDeath.c_str(), f.hero_atk, f.hero_def,
                      f.hero_max_hp, f.monster_atk, f.monster_max_hp);
        out += buf;
    }
    return out;
}

void RunSampler::report(nlohmann::ordered_json& out) const {
    // Null marks a tutorial that did not end during the run.
    out["tutorial_end_seconds"] = tutorialEnd_ < 0
                                      ? nlohmann::ordered_json(nullptr)
                                      : nlohmann::ordered_json(std::round(tutorialEnd_ * 100) / 100);
    nlohmann::ordered_json lives = nlohmann::ordered_json::array();
    for (const LifeEnd& l : lives_)
        lives.push_back(
            {{"end_seconds", std::round(l.seconds * 100) / 100}, {"stage", l.stage}, {"forced", l.forced}});
    out["lives"] = lives;
}
