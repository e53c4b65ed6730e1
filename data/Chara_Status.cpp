/*
 * Computes the totals of a record and converts it to and from JSON. A total scales the base value
 * by the limit-break factor, adds the passive bonus of the GameManager in the "All" forms, and is
 * rounded up once at the end; speed is the exception, with a plain subtraction. ToJson writes the
 * members one after another, and FromJson starts from a default record and overwrites what it
 * finds, with the read overload chosen by the type of the member.
 */
#include "data/Chara_Status.h"
#include "game/GameManager.h"
#include "platform/core/Object.h"
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

using ordered_json = nlohmann::ordered_json;

namespace {

const GameManager& gameManager() {
    const GameManager* gm = GameManager::Instance();
    if (!gm) throw MissingReference("Chara_Status: the totals need the GameManager of the scene");
    return *gm;
}

// The float as the double of its shortest decimal form (1.1f is written 1.1), when that double narrows
// back to the same float; otherwise its exact widening.
double floatForJson(float v) {
    // Widened directly, 1.1f would be saved as 1.100000023841858.
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    if (ec == std::errc()) {
        double d = 0;
        auto [p, ec2] = std::from_chars(buf, end, d);
        // The double is used only if the whole text was read and it narrows back to v, so saving
        // never changes the float.
        if (ec2 == std::errc() && p == end && static_cast<float>(d) == v) return d;
    }
    return static_cast<double>(v);
}

[[noreturn]] void badMember(const char* key, const char* expected) {
    throw std::runtime_error(std::string("Chara_Status JSON: member \"") + key + "\" is not " + expected);
}

void read(const ordered_json& j, const char* key, int32_t& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_number_integer()) badMember(key, "an integer");
    // Read at 64 bits, so that 3000000000 is refused instead of wrapping to a negative number.
    const int64_t v = it->get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        badMember(key, "a 32-bit integer");
    out = static_cast<int32_t>(v);
}

void read(const ordered_json& j, const char* key, double& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    // Integers pass as well, so 5 and 5.0 are both accepted.
    if (!it->is_number()) badMember(key, "a number");
    out = it->get<double>();
}

void read(const ordered_json& j, const char* key, float& out) {
    // Starts from the current value, so an absent member narrows back to the same float.
    double d = out;
    read(j, key, d);
    out = static_cast<float>(d);
}

void read(const ordered_json& j, const char* key, bool& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_boolean()) badMember(key, "true or false");
    out = it->get<bool>();
}

void read(const ordered_json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_string()) badMember(key, "a string");
    out = it->get<std::string>();
}

void read(const ordered_json& j, const char* key, std::vector<int32_t>& out) {
    auto it = j.find(key);
    // For the list, null counts as absent and leaves out as it was.
    if (it == j.end() || it->is_null()) return;
    if (!it->is_array()) badMember(key, "an array of integers");
    // Filled aside, so a bad element throws before out is touched.
    std::vector<int32_t> v;
    for (const auto& e : *it) {
        if (!e.is_number_integer()) badMember(key, "an array of integers");
        const int64_t x = e.get<int64_t>();
        if (x < std::numeric_limits<int32_t>::min() || x > std::numeric_limits<int32_t>::max())
            badMember(key, "an array of 32-bit integers");
        v.push_back(static_cast<int32_t>(x));
    }
    out = std::move(v);
}

} // namespace

double Chara_Status::getHP() const {
    // Rounded up, so a remaining 0.2 still counts as 1.
    return std::ceil(hp);
}

double Chara_Status::genkaiFactor() const {
    // The single precision shows in the rounded totals: a break_through of 7 gives about
    // 0.0700000003, so an atk of 100 comes to 107.00000003 and is rounded up to 108, where double
    // arithmetic would give 107.
    const float f = static_cast<float>(break_through) * 0.01f;
    return static_cast<double>(f);
}

double Chara_Status::getMHPGenkai() const {
    return std::ceil(max_hp + max_hp * genkaiFactor());
}
double Chara_Status::getAtkGenkai() const {
    return std::ceil(atk + atk * genkaiFactor());
}
double Chara_Status::getDefGenkai() const {
    return std::ceil(def + def * genkaiFactor());
}

double Chara_Status::getMHPAll() const {
    // The bonus is added before the rounding; rounding the parts separately could give a higher
    // total.
    return std::ceil(max_hp + max_hp * genkaiFactor() + static_cast<double>(gameManager().passive_skill_hp));
}
double Chara_Status::getAtkAll() const {
    return std::ceil(atk + atk * genkaiFactor() + static_cast<double>(gameManager().passive_skill_atk));
}
double Chara_Status::getDefAll() const {
    return std::ceil(def + def * genkaiFactor() + static_cast<double>(gameManager().passive_skill_def));
}
float Chara_Status::getSPDAll() const {
    // A bonus is subtracted because a shorter wait is faster.
    return spd - gameManager().passive_skill_spd;
}

std::string Chara_Status::ToJson() const {
    // ordered_json keeps the order of insertion, so the order of these assignments is the order of
    // the saved text.
    ordered_json j;
    j["id"] = id;
    j["rare"] = rare;
    j["name"] = name;
    j["max_hp"] = max_hp;
    j["hp"] = hp;
    j["atk"] = atk;
    j["def"] = def;
    j["spd"] = floatForJson(spd);
    j["next_hp"] = next_hp;
    j["next_atk"] = next_atk;
    j["next_def"] = next_def;
    j["next_exp"] = next_exp;
    j["level"] = level;
    j["exp"] = exp;
    j["is_battle"] = is_battle;
    j["keep_num"] = keep_num;
    j["type"] = type;
    j["texutre_id"] = texutre_id;
    j["break_through"] = break_through;
    j["enabled"] = enabled;
    // dump throws if the name is not valid UTF-8.
    return j.dump();
}

Chara_Status Chara_Status::FromJson(const std::string& text) {
    ordered_json j;
    try {
        j = ordered_json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(std::string("Chara_Status JSON: unreadable text: ") + e.what());
    }
    // Without this test, valid JSON such as [1,2] would find no members and come back as a default
    // record.
    if (!j.is_object()) throw std::runtime_error("Chara_Status JSON: the text is not an object");
    // An absent member keeps its default, for example level 1 and enabled true.
    Chara_Status cs;
    read(j, "id", cs.id);
    read(j, "rare", cs.rare);
    read(j, "name", cs.name);
    read(j, "max_hp", cs.max_hp);
    read(j, "hp", cs.hp);
    read(j, "atk", cs.atk);
    read(j, "def", cs.def);
    read(j, "spd", cs.spd);
    read(j, "next_hp", cs.next_hp);
    read(j, "next_atk", cs.next_atk);
    read(j, "next_def", cs.next_def);
    read(j, "next_exp", cs.next_exp);
    read(j, "level", cs.level);
    read(j, "exp", cs.exp);
    read(j, "is_battle", cs.is_battle);
    read(j, "keep_num", cs.keep_num);
    read(j, "type", cs.type);
    read(j, "texutre_id", cs.texutre_id);
    read(j, "break_through", cs.break_through);
    read(j, "enabled", cs.enabled);
    return cs;
}
