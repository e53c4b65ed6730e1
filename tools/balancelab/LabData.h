#pragma once
// What the lab's runs left behind, read back for the summary, the targets and the plots.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One run's samples (a row per game minute) and the moments of its report.
struct RunData {
    std::string profile;
    uint64_t seed = 0;
    double hours = 0;
    std::vector<std::string> columns;
    std::vector<std::vector<double>> rows;     // an empty cell is NaN
    double tutorialEndSeconds = -1;            // -1: the tutorial did not end
    std::vector<std::pair<double, int>> lives; // each life's end (game seconds) and the stage it reached

    // The column's value at a row; NaN when the column is missing (an older game) or the cell empty.
    double at(size_t row, const std::string& column) const;
    // The value at the last sample at or before `seconds`, or NaN.
    double atTime(double seconds, const std::string& column) const;
    // Reads a run's CSV and report; false with `error` on a file that cannot be read.
    bool load(const std::string& csvPath, const std::string& reportPath, std::string& error);
};

double median(std::vector<double> v); // NaN for none
double lowest(const std::vector<double>& v);
double highest(const std::vector<double>& v);

// The runs of one profile and length, and the median over their seeds of a column at every minute.
struct RunGroup {
    std::string profile;
    double hours = 0;
    std::vector<const RunData*> runs;
    std::vector<double> medianSeries(const std::string& column) const;
    std::vector<double> endValues(const std::string& column) const;
};
std::vector<RunGroup> groupRuns(const std::vector<RunData>& runs);

// The summary table over the seeds of every group, as aligned text and as CSV.
struct SummaryTable {
    std::vector<std::string> headers;
    std::vector<std::vector<std::string>> rows;
    std::string text() const;
    std::string csv() const;
};
SummaryTable summarise(const std::vector<RunGroup>& groups);
// Day by day for one group of runs of two days or more: the median highest stage at each day's end, the
// reincarnations of the day and its longest life, and the hero's defence against the monster's attack.
SummaryTable daily(const RunGroup& group);
