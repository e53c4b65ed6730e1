#pragma once
#include <filesystem>
#include <string>

// A late game for benchmarks: a roster of many souls, made from the master rows, and the saved state
// of one (tests/data/late_game_66, written by orvane_lategame).
class LateGame {
public:
    // Adds souls to the running game's roster (master rows in id order, never the hero) until it holds
    // `souls`, and asks for every save file to be written.
    static void fillRoster(int souls);
    // Where the repository keeps the saved 66-soul state.
    static std::filesystem::path savedState(const std::string& sourceDir);
    // Copies a saved state into a data folder (its files only).
    static void copyState(const std::filesystem::path& from, const std::filesystem::path& to);
};
