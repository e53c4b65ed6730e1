#pragma once
// The balance targets kept with the repository (tools/balancelab/targets.json), measured on the lab's runs.
#include "tools/balancelab/LabData.h"
#include <string>
#include <vector>

struct TargetResult {
    std::string name;     // the target's own words
    std::string wanted;   // what it asks, in figures
    std::string measured; // what the runs gave
    bool met = false;
};

struct TargetSet {
    std::vector<uint64_t> seeds;
    double hours = 168;
    std::vector<std::string> profiles; // the profiles the targets name, in order
    struct Target {
        std::string kind, profile, name;
        double a = 0, b = 0; // the kind's figures (see targets.json)
    };
    std::vector<Target> targets;

    // Reads a targets file; false with `error` on a bad one.
    bool load(const std::string& path, std::string& error);
    std::vector<TargetResult> measure(const std::vector<RunGroup>& groups) const;
};

// The table of targets with their measured values (Markdown, for the closing note and the terminal).
std::string targetTable(const std::vector<TargetResult>& results);
