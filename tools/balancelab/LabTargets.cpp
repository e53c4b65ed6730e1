/*
 * Reads balance targets from JSON and judges them against groups of recorded runs. load checks the
 * kind of each entry and collects the seeds, hours and profiles asked for, which a caller can use
 * to decide what to play before it calls measure. measure picks one group of runs per target,
 * reduces its seeds to a median or a median series, and fills in a wanted text, a measured text
 * and a verdict. NaN stands for a figure that a run does not have. targetTable turns the results
 * into Markdown rows.
 */
#include "tools/balancelab/LabTargets.h"
#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {
// Fixed-point text: num(12.34, 1) gives 12.3 and num(12.34) gives 12. NaN becomes a dash, so a
// figure that could not be measured still fills its cell.
std::string num(double v, int decimals = 0) {
    if (std::isnan(v)) return "-";
    char b[64];
    std::snprintf(b, sizeof b, "%.*f", decimals, v);
    return b;
}

// The runs of the profile over the targets' hours, or else its longest runs.
const RunGroup* groupOf(const std::vector<RunGroup>& groups, const std::string& profile, double hours) {
    const RunGroup* longest = nullptr;
    for (const RunGroup& g : groups) {
        if (g.profile != profile) continue;
        // Lengths are doubles, so they are compared with a small margin rather than with ==.
        if (std::abs(g.hours - hours) < 1e-9) return &g;
        if (!longest || g.hours > longest->hours) longest = &g;
    }
    // Null when no group has this profile; measure turns that into a row of its own.
    return longest;
}

// The median series' value at a game time (rows are a minute apart, the first at minute 1).
double seriesAt(const std::vector<double>& s, double seconds) {
    if (seconds <= 0) return 0;
    // 3600 s is row 59: the quotient is 60 and the first row is minute 1. The small addend keeps a
    // quotient a hair under a whole minute from falling back a row. Times under a minute give row
    // -1 and so NaN.
    const long row = std::lround(std::floor(seconds / 60.0 + 1e-9)) - 1;
    if (s.empty() || row < 0) return std::nan("");
    return s[std::min(static_cast<size_t>(row), s.size() - 1)];
}
} // namespace

bool TargetSet::load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    // With exceptions off, a missing or malformed file gives a discarded value, which is not an
    // object and so ends in the error below.
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object() || !j.contains("targets") || !j["targets"].is_array()) {
        error = path + ": not a targets file (a JSON object with a \"targets\" list)";
        return false;
    }
    seeds.clear();
    // The file holds a count, not a list: 8 gives the seeds 1 to 8.
    for (int s = 1; s <= j.value("seeds", 8); ++s)
        seeds.push_back(static_cast<uint64_t>(s));
    hours = j.value("hours", 168.0);
    // Keep this list in step with the branches in measure: a kind accepted here without a branch
    // there would give a row with empty figures that is never met.
    static const char* const kKinds[] = {"tutorial_ends_within", "first_life_stage", "tensei_every",
                                         "max_stage_grows_slower_each_day", "diamonds_held_at_most"};
    for (const auto& t : j["targets"]) {
        Target x;
        x.kind = t.value("kind", "");
        x.profile = t.value("profile", "casual");
        x.name = t.value("name", x.kind);
        if (std::find(std::begin(kKinds), std::end(kKinds), x.kind) == std::end(kKinds)) {
            error = path + ": unknown target kind \"" + x.kind + "\"";
            return false;
        }
        x.a = t.value("a", 0.0);
        x.b = t.value("b", 0.0);
        targets.push_back(x);
        // Keeps each profile once, in order of first mention, however many targets share it.
        if (std::find(profiles.begin(), profiles.end(), x.profile) == profiles.end())
            profiles.push_back(x.profile);
    }
    return true;
}

// Gives one result per target, in the order of the targets. met starts out false and only the
// branch for the target's kind sets it, so a target without runs stays unmet.
std::vector<TargetResult> TargetSet::measure(const std::vector<RunGroup>& groups) const {
    std::vector<TargetResult> out;
    for (const Target& t : targets) {
        TargetResult r;
        r.name = t.name + " (" + t.profile + ")";
        const RunGroup* g = groupOf(groups, t.profile, hours);
        if (!g) {
            r.wanted = "-";
            r.measured = "no runs of " + t.profile;
            out.push_back(r);
            continue;
        }
        // From here on, hours is the length of the chosen runs and this->hours the length the
        // targets ask for.
        const double hours = g->hours; // shorter runs than the targets ask are measured over what they have
        if (std::abs(hours - this->hours) > 1e-9) {
            std::ostringstream h;
            h << hours;
            r.name += ", over " + h.str() + " h only";
        }
        if (t.kind == "tutorial_ends_within") {
            std::vector<double> v;
            // A negative end time becomes NaN; left as it is, it would pass for a very early
            // finish.
            for (const RunData* d : g->runs)
                v.push_back(d->tutorialEndSeconds < 0 ? std::nan("") : d->tutorialEndSeconds);
            const double m = median(v);
            r.wanted = "median <= " + num(t.a) + " s";
            r.measured = num(m, 1) + " s (seeds " + num(lowest(v), 1) + "-" + num(highest(v), 1) + ")";
            r.met = !std::isnan(m) && m <= t.a;
        } else if (t.kind == "first_life_stage") {
            std::vector<double> v;
            // The stage is taken from the second entry of lives. A run with fewer entries gives
            // NaN rather than a stage of 0.
            for (const RunData* d : g->runs)
                v.push_back(d->lives.size() > 1 ? d->lives[1].second : std::nan(""));
            const double m = median(v);
            r.wanted = "median " + num(t.a) + "-" + num(t.b);
            r.measured = "stage " + num(m) + " (seeds " + num(lowest(v)) + "-" + num(highest(v)) + ")";
            r.met = !std::isnan(m) && m >= t.a && m <= t.b;
        } else if (t.kind == "tensei_every") {
            // In every window of a hours, the median over the seeds of the reincarnations in it.
            const double window = t.a * 3600;
            // Only whole windows count: 168 h with a = 24 gives 7 windows, while 60 h gives 2 and
            // leaves the last 12 h unjudged.
            const int windows = static_cast<int>(std::floor(hours * 3600 / window + 1e-9));
            int failing = 0;
            double least = 1e300;
            std::string firstFail;
            for (int w = 0; w < windows; ++w) {
                std::vector<double> v;
                // The difference is taken within each seed before the median, so a seed is
                // compared with itself. The first window counts from 0 instead of reading a row at
                // time 0.
                for (const RunData* d : g->runs) {
                    const double before = w == 0 ? 0 : d->atTime(w * window, "tensei_num");
                    v.push_back(d->atTime((w + 1) * window, "tensei_num") - before);
                }
                const double m = median(v);
                least = std::min(least, m);
                // Written as a negation so that a NaN median counts as short. std::min above keeps
                // its first argument against NaN, so such a window does not change least.
                if (!(m >= t.b)) {
                    if (!failing) firstFail = num(w * t.a) + "-" + num((w + 1) * t.a) + " h";
                    ++failing;
                }
            }
            r.wanted = ">= " + num(t.b) + " in each of the " + std::to_string(windows) + " windows of " +
                       num(t.a) + " h";
            r.measured = "fewest in a window " + num(windows ? least : std::nan(""), 1) + "; " +
                         std::to_string(failing) + " windows short" +
                         (failing ? " (first " + firstFail + ")" : "");
            // Runs shorter than one window have nothing to judge and do not meet the target.
            r.met = windows > 0 && failing == 0;
        } else if (t.kind == "max_stage_grows_slower_each_day") {
            const auto s = g->medianSeries("max_stage");
            const int days = static_cast<int>(std::floor(hours / 24 + 1e-9));
            std::vector<double> gain;
            // Day 2 is the value at 172800 s less the one at 86400 s, rows 2879 and 1439. The
            // first day's gain is counted from 0, which seriesAt gives for time 0.
            for (int d = 0; d < days; ++d)
                gain.push_back(seriesAt(s, (d + 1) * 86400.0) - seriesAt(s, d * 86400.0));
            bool ok = days > 0;
            std::string list;
            for (size_t d = 0; d < gain.size(); ++d) {
                list += (d ? ", " : "") + num(gain[d]);
                // Gains of 50, 30, 20 pass; 50, 30, 30 fail, because each day must be strictly
                // below the one before. A NaN gain fails the comparison too.
                ok = ok && gain[d] > 0 && (d == 0 || gain[d] < gain[d - 1]);
            }
            r.wanted = "each day's gain > 0 and below the day before";
            r.measured = "daily gains " + list + " (stage " + num(seriesAt(s, hours * 3600)) + " at the end)";
            r.met = ok;
        } else if (t.kind == "diamonds_held_at_most") {
            const auto s = g->medianSeries("diamonds");
            double most = 0;
            for (double v : s)
                if (!std::isnan(v)) most = std::max(most, v);
            // The peaks of the single seeds are only shown; the verdict rests on the peak of the
            // median series.
            std::vector<double> perSeed;
            for (const RunData* d : g->runs) {
                double p = 0;
                for (size_t i = 0; i < d->rows.size(); ++i)
                    p = std::max(p, d->at(i, "diamonds"));
                perSeed.push_back(p);
            }
            r.wanted = "median <= " + num(t.a) + " at every minute";
            r.measured = "most " + num(most) + " (single seeds up to " + num(highest(perSeed)) + ")";
            r.met = most <= t.a;
        }
        out.push_back(r);
    }
    return out;
}

std::string targetTable(const std::vector<TargetResult>& results) {
    std::ostringstream s;
    s << "| target | wanted | measured | met |\n|---|---|---|---|\n";
    for (const TargetResult& r : results)
        s << "| " << r.name << " | " << r.wanted << " | " << r.measured << " | " << (r.met ? "yes" : "NO")
          << " |\n";
    return s.str();
}
