/*
 * Turns the reply text into a NictResponse without throwing on malformed JSON. The overall shape
 * and "st" are checked first, and a fault there rejects the whole reply. The other fields are
 * copied only after that, and one that is absent or of the wrong kind keeps its default.
 */
#include "game/NictResponse.h"
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace {
template <class T> void readInt(const nlohmann::json& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return;
    // Unsigned values are compared as uint64_t, so a large one is left out instead of wrapping:
    // for an int32_t field, 2147483648 fails the test and the field keeps its value.
    if (it->is_number_unsigned()) {
        const auto v = it->get<uint64_t>();
        if (v <= static_cast<uint64_t>(std::numeric_limits<T>::max())) out = static_cast<T>(v);
        return;
    }
    const auto v = it->get<int64_t>();
    if (v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max()) out = static_cast<T>(v);
}

void readNumber(const nlohmann::json& j, const char* key, double& out) {
    auto it = j.find(key);
    if (it != j.end() && it->is_number()) out = it->get<double>();
}
} // namespace

std::optional<NictResponse> NictResponse::FromJson(std::string_view text, std::string* why) {
    auto fail = [&](const char* reason) -> std::optional<NictResponse> {
        if (why) *why = reason;
        return std::nullopt;
    };
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) return fail("the reply is not JSON");
    if (!j.is_object()) return fail("the reply is not a JSON object");
    auto st = j.find("st");
    if (st == j.end()) return fail("the reply has no \"st\"");
    if (!st->is_number()) return fail("the reply's \"st\" is not a number");
    NictResponse r;
    r.st = st->get<double>();
    // Only finiteness is settled here; whether the number is a plausible time is left to the
    // caller.
    if (!std::isfinite(r.st)) return fail("the reply's \"st\" is not a finite number");
    if (auto id = j.find("id"); id != j.end() && id->is_string()) r.id = id->get<std::string>();
    readNumber(j, "it", r.it);
    readInt(j, "leap", r.leap);
    readInt(j, "next", r.next);
    readInt(j, "step", r.step);
    return r;
}
