/*
 * Turns the files of finished runs into numbers and tables. RunData::load parses a run's CSV and
 * JSON report, groupRuns gathers runs by profile and length, and summarise and daily reduce the
 * groups to medians over their seeds, which SummaryTable lays out as text or CSV. A missing value
 * travels as NaN: the lookups return it, the statistics skip it and the tables print it as "-".
 * Groups hold pointers to the runs, so the loaded list must outlive them and must not be resized
 * meanwhile.
 */
#include "tools/balancelab/LabData.h"
#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> v;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, ','))
        v.push_back(cell);
    // getline yields nothing after a final comma, so the last empty cell is added here: "1,2,"
    // gives three cells and stays aligned with the columns.
    if (!line.empty() && line.back() == ',') v.emplace_back();
    return v;
}

std::string number(double v, int decimals = 0) {
    if (std::isnan(v)) return "-";
    char b[64];
    std::snprintf(b, sizeof b, "%.*f", decimals, v);
    return b;
}
} // namespace

double RunData::at(size_t row, const std::string& column) const {
    auto it = std::find(columns.begin(), columns.end(), column);
    if (it == columns.end() || row >= rows.size()) return kNaN;
    const size_t c = static_cast<size_t>(it - columns.begin());
    return c < rows[row].size() ? rows[row][c] : kNaN;
}

double RunData::atTime(double seconds, const std::string& column) const {
    // Rows are a game minute apart, the first at minute 1.
    const long row = std::lround(std::floor(seconds / 60.0 + 1e-9)) - 1;
    if (row < 0 || rows.empty()) return kNaN;
    return at(std::min(static_cast<size_t>(row), rows.size() - 1), column);
}

bool RunData::load(const std::string& csvPath, const std::string& reportPath, std::string& error) {
    std::ifstream in(csvPath);
    if (!in) {
        error = "cannot read " + csvPath;
        return false;
    }
    std::string line;
    if (!std::getline(in, line)) {
        error = csvPath + " is empty";
        return false;
    }
    columns = split(line);
    rows.clear();
    for (int n = 2; std::getline(in, line); ++n) {
        if (line.empty()) continue;
        std::vector<double> row;
        for (const std::string& cell : split(line)) {
            if (cell.empty()) {
                row.push_back(kNaN);
                continue;
            }
            char* end = nullptr;
            const double v = std::strtod(cell.c_str(), &end);
            if (end == cell.c_str()) {
                error = csvPath + " line " + std::to_string(n) + ": not a number: \"" + cell + "\"";
                return false;
            }
            row.push_back(v);
        }
        rows.push_back(std::move(row));
    }
    std::ifstream rep(reportPath);
    // With exceptions off, a missing or malformed report yields a discarded value, which is not an
    // object and so fails the next test.
    auto j = nlohmann::json::parse(rep, nullptr, false);
    if (!j.is_object()) {
        error = "cannot read the report " + reportPath;
        return false;
    }
    // A report without a number here leaves the field untouched, at -1 in a fresh RunData.
    if (j.contains("tutorial_end_seconds") && j["tutorial_end_seconds"].is_number())
        tutorialEndSeconds = j["tutorial_end_seconds"].get<double>();
    lives.clear();
    if (j.contains("lives") && j["lives"].is_array())
        for (const auto& l : j["lives"])
            lives.emplace_back(l.value("end_seconds", 0.0), l.value("stage", 0));
    return true;
}

double median(std::vector<double> v) {
    // NaN would break the ordering std::sort relies on, so it is dropped first. 1, 4, 2, NaN gives
    // 2; 1, 2, 4, 8 gives (2 + 4) / 2 = 3.
    std::erase_if(v, [](double x) { return std::isnan(x); });
    if (v.empty()) return kNaN;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double lowest(const std::vector<double>& v) {
    // Starts as NaN so that the first real value is taken whatever its size; with no real value
    // the result stays NaN.
    double r = kNaN;
    for (double x : v)
        if (!std::isnan(x) && (std::isnan(r) || x < r)) r = x;
    return r;
}

double highest(const std::vector<double>& v) {
    double r = kNaN;
    for (double x : v)
        if (!std::isnan(x) && (std::isnan(r) || x > r)) r = x;
    return r;
}

std::vector<double> RunGroup::medianSeries(const std::string& column) const {
    // The length of the longest run. Shorter ones read as NaN past their end, so late minutes may
    // be medians over fewer seeds.
    size_t n = 0;
    for (const RunData* r : runs)
        n = std::max(n, r->rows.size());
    std::vector<double> out(n, kNaN);
    for (size_t i = 0; i < n; ++i) {
        std::vector<double> v;
        for (const RunData* r : runs)
            v.push_back(r->at(i, column));
        out[i] = median(v);
    }
    return out;
}

std::vector<double> RunGroup::endValues(const std::string& column) const {
    std::vector<double> v;
    for (const RunData* r : runs)
        v.push_back(r->rows.empty() ? kNaN : r->at(r->rows.size() - 1, column));
    return v;
}

std::vector<RunGroup> groupRuns(const std::vector<RunData>& runs) {
    std::vector<RunGroup> groups;
    for (const RunData& r : runs) {
        auto it = std::find_if(groups.begin(), groups.end(), [&](const RunGroup& g) {
            return g.profile == r.profile && g.hours == r.hours;
        });
        if (it == groups.end()) {
            groups.push_back({r.profile, r.hours, {}});
            // push_back may have moved the groups, so the iterator is taken afresh.
            it = groups.end() - 1;
        }
        it->runs.push_back(&r);
    }
    return groups;
}

SummaryTable summarise(const std::vector<RunGroup>& groups) {
    SummaryTable t;
    t.headers.push_back("median [lowest-highest] over the seeds");
    for (const RunGroup& g : groups) {
        std::ostringstream h;
        h << g.profile << ", " << g.hours << " h, " << g.runs.size() << " seeds";
        t.headers.push_back(h.str());
    }
    // Gives texts such as "12 [9-15]", or "- [---]" when no run of the group has a value.
    auto spread = [](const std::vector<double>& v, int decimals = 0) {
        return number(median(v), decimals) + " [" + number(lowest(v), decimals) + "-" +
               number(highest(v), decimals) + "]";
    };
    struct Line {
        const char* label;
        const char* column;
    };
    for (Line l :
         {Line{"highest stage", "max_stage"}, Line{"reincarnations", "tensei_num"},
          Line{"forced reincarnations", "forced_tensei_num"}, Line{"hero level", "level"},
          Line{"souls", "souls"}, Line{"diamonds held", "diamonds"}, Line{"diamonds spent", "diamonds_spent"},
          Line{"limit breaks bought", "limit_breaks_bought"}, Line{"fairy diamonds", "fairy_diamonds"}}) {
        std::vector<std::string> row = {std::string(l.label) + " at the end"};
        for (const RunGroup& g : groups)
            row.push_back(spread(g.endValues(l.column)));
        t.rows.push_back(row);
    }
    std::vector<std::string> diamondsPeak = {"most diamonds held at once"};
    std::vector<std::string> tutorial = {"tutorial ends (game s)"};
    std::vector<std::string> first = {"first real life reaches stage"};
    std::vector<std::string> longest = {"longest life (game min)"};
    for (const RunGroup& g : groups) {
        std::vector<double> peak, tut, fst, lng;
        for (const RunData* r : g.runs) {
            // p stays the first argument of std::max below: a comparison with a NaN sample is
            // false, which leaves p as it was.
            double p = 0;
            for (size_t i = 0; i < r->rows.size(); ++i)
                p = std::max(p, r->at(i, "diamonds"));
            peak.push_back(p);
            tut.push_back(r->tutorialEndSeconds < 0 ? kNaN : r->tutorialEndSeconds);
            // Takes the second entry of lives, so a run with fewer than two ended lives gives no
            // value.
            fst.push_back(r->lives.size() > 1 ? r->lives[1].second : kNaN);
            // A life is taken to start where the previous one ended. Ends at 600 and 4200 s in a 2
            // h run give 600, 3600 and a rest of 3000 s, so the longest is 60 minutes.
            double prev = 0, most = 0;
            for (auto [end, stage] : r->lives) {
                most = std::max(most, end - prev);
                prev = end;
            }
            most = std::max(most, g.hours * 3600 - prev); // the life still going at the end
            lng.push_back(most / 60);
        }
        diamondsPeak.push_back(spread(peak));
        tutorial.push_back(spread(tut, 1));
        first.push_back(spread(fst));
        longest.push_back(spread(lng));
    }
    for (auto* row : {&diamondsPeak, &tutorial, &first, &longest})
        t.rows.push_back(*row);
    return t;
}

SummaryTable daily(const RunGroup& g) {
    SummaryTable t;
    t.headers = {g.profile + " by day", "highest stage",      "gain",
                 "reincarnations",      "longest life (min)", "hero def / monster atk"};
    // Only whole days get a row: 60 h gives 2.
    const int days = static_cast<int>(std::floor(g.hours / 24 + 1e-9));
    double before = 0;
    for (int d = 0; d < days; ++d) {
        const double from = d * 86400.0, to = (d + 1) * 86400.0;
        std::vector<double> stage, tensei, longest, ratio;
        for (const RunData* r : g.runs) {
            stage.push_back(r->atTime(to, "max_stage"));
            // The first day counts from 0, since atTime has no sample at 0 s and would give NaN.
            tensei.push_back(r->atTime(to, "tensei_num") - (d ? r->atTime(from, "tensei_num") : 0));
            double prev = 0, most = 0;
            for (auto [end, s] : r->lives) {
                // Only the part of a life inside the day counts: on day 2 (86400 to 172800 s) a
                // life from 80000 to 90000 s adds 3600 s. A life that starts after the day gives a
                // negative length, which never exceeds most.
                if (end > from) most = std::max(most, std::min(end, to) - std::max(prev, from));
                prev = end;
            }
            // prev is now the last recorded end; if it lies before the day's end, the unfinished
            // life fills the rest.
            if (prev < to) most = std::max(most, to - std::max(prev, from));
            longest.push_back(most / 60);
            ratio.push_back(r->atTime(to, "hero_def") / r->atTime(to, "monster_atk"));
        }
        const double m = median(stage);
        t.rows.push_back({"day " + std::to_string(d + 1), number(m), number(m - before),
                          number(median(tensei), 1), number(median(longest)), number(median(ratio), 2)});
        before = m;
    }
    return t;
}

std::string SummaryTable::text() const {
    std::vector<size_t> w(headers.size(), 0);
    // In UTF-8 each byte after a character's first has the form 10xxxxxx, so skipping those counts
    // characters: "é" is two bytes but counts as one.
    auto widthOf = [](const std::string& s) {
        size_t n = 0; // characters, not bytes
        for (unsigned char c : s)
            n += (c & 0xC0) != 0x80;
        return n;
    };
    // Each row must have at least as many cells as there are headers. Taking the widest cell also
    // keeps the padding subtraction below from wrapping.
    for (size_t c = 0; c < headers.size(); ++c) {
        w[c] = widthOf(headers[c]);
        for (const auto& r : rows)
            w[c] = std::max(w[c], widthOf(r[c]));
    }
    std::string out;
    auto line = [&](const std::vector<std::string>& cells) {
        for (size_t c = 0; c < cells.size(); ++c) {
            out += cells[c] + std::string(w[c] - widthOf(cells[c]), ' ');
            out += c + 1 < cells.size() ? "  " : "\n";
        }
    };
    line(headers);
    std::vector<std::string> rule;
    for (size_t c = 0; c < headers.size(); ++c)
        rule.push_back(std::string(w[c], '-'));
    line(rule);
    for (const auto& r : rows)
        line(r);
    return out;
}

std::string SummaryTable::csv() const {
    // Quoted because the group headers contain commas, as in "profile, 24 h, 5 seeds".
    auto quote = [](const std::string& s) { return "\"" + s + "\""; };
    std::string out;
    for (const auto* r : {&headers}) {
        for (size_t c = 0; c < r->size(); ++c)
            out += quote((*r)[c]) + (c + 1 < r->size() ? "," : "\n");
    }
    for (const auto& r : rows)
        for (size_t c = 0; c < r.size(); ++c)
            out += quote(r[c]) + (c + 1 < r.size() ? "," : "\n");
    return out;
}
