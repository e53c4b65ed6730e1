#pragma once
#include <string>

class Chara_Status;
class GameManager;

// The value lines the status window and the soul rows share, written into a caller's text (each row
// keeps its own, so refilling rows while scrolling makes no new texts).
struct StatusTexts {
    static void level(std::string& out, const char* prefix, const Chara_Status& cs);
    static void maxHp(std::string& out, const Chara_Status& cs, const GameManager& gm);
    static void attack(std::string& out, const Chara_Status& cs, const GameManager& gm);
    static void defence(std::string& out, const Chara_Status& cs, const GameManager& gm);
    static void speed(std::string& out, const Chara_Status& cs, const GameManager& gm);
    static void activeSkill(std::string& out, const GameManager& gm);
    static void limitBreak(std::string& out, const Chara_Status& cs);
};
