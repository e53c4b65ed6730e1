#pragma once
#include "scene/GameScene.h"
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

// Follows a long headless run for balance work: a row of the game's figures every game minute, and the
// moments that the rows cannot show (each life's end, the end of the tutorial). The time to the next
// death is only known once the run is over, so the rows are written at the end.
class RunSampler {
public:
    explicit RunSampler(double every = 60) : every_(every) {}

    // Called after every frame with the game time reached.
    void afterFrame(double now);

    // The samples as CSV text, a header line first.
    std::string csv() const;
    // The lives and the tutorial's end, for the run's report.
    void report(nlohmann::ordered_json& out) const;
    // Whether a row was taken by the last afterFrame (progress reports follow the rows).
    bool sampledLastFrame() const { return sampled_; }

    static const char* csvHeader();

private:
    struct Row {
        double seconds;
        GameFigures f;
    };
    struct LifeEnd {
        double seconds;
        int32_t stage;
        bool forced;
    };
    double every_;
    double next_ = -1;
    bool sampled_ = false;
    bool wasDead_ = false, wasTutorial_ = true;
    int32_t lastForced_ = 0;
    double tutorialEnd_ = -1;
    std::vector<Row> rows_;
    std::vector<LifeEnd> lives_;
};
