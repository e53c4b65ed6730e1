/*
 * Keeps named, typed values in insertion order and turns them into JSON text closed by a CRC-32
 * line, and back. encode() writes the body by hand, value by value, and passes it to seal().
 * decode() checks size, checksum and nesting before the JSON parser sees the text, then the
 * format, the version and each tagged value, and yields a file only when all of them hold. The
 * encoding and decoding helpers form pairs and must change together, since what one writes the
 * other has to accept.
 */
#include "platform/storage/KeyValueFile.h"
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

using ojson = nlohmann::ordered_json;

namespace {

constexpr std::string_view kFormat = "orvane-kvf";
constexpr int kVersion = 1;
// bodyOf() finds the last line by matching these exact bytes, not by parsing: 12 bytes of prefix,
// 8 hex digits, 4 bytes of suffix. The suffix also closes the root object, so the body is not
// complete JSON without this line.
constexpr std::string_view kCrcPrefix = "  \"crc32\": \"";
constexpr std::string_view kCrcSuffix = "\"\n}\n";
// The deepest a well-formed file nests ({ values { key { value [ [ } } } }); anything deeper is refused
// before parsing so a hostile file cannot exhaust the stack.
constexpr int kMaxDepth = 8;

// Works out the effect of each byte value bit by bit at compile time, so crc32() can advance a
// whole byte per lookup. The constant is the CRC-32 polynomial in bit-reversed form, which is why
// the shifts go right.
constexpr std::array<uint32_t, 256> makeCrcTable() {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}
constexpr auto kCrcTable = makeCrcTable();

// Filled from the right, lowest four bits first, so leading zeros stay: 0x1f gives "0000001f".
std::string hex8(uint32_t v) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string s(8, '0');
    for (int i = 7; i >= 0; --i, v >>= 4)
        s[size_t(i)] = digits[v & 0xf];
    return s;
}

// Only lower-case digits pass, because hex8() writes no others and decode() compares the digits as
// text.
bool isHex8(std::string_view s) {
    return s.size() == 8 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

constexpr std::string_view kB64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64Encode(std::string_view in) {
    std::string out;
    // Four characters for each started group of three bytes: 4 bytes reserve (4 + 2) / 3 * 4 = 8.
    out.reserve((in.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        // The uint8_t casts stop a negative char from spreading its sign bits over the other
        // bytes.
        uint32_t n = uint32_t(uint8_t(in[i])) << 16 | uint32_t(uint8_t(in[i + 1])) << 8 | uint8_t(in[i + 2]);
        for (int s = 18; s >= 0; s -= 6)
            out.push_back(kB64[(n >> s) & 63]);
    }
    if (size_t rest = in.size() - i; rest > 0) {
        // One byte left gives two characters and "==", two left give three and "=": "M" becomes
        // "TQ==" and "Ma" becomes "TWE=".
        uint32_t n = uint32_t(uint8_t(in[i])) << 16 | (rest == 2 ? uint32_t(uint8_t(in[i + 1])) << 8 : 0);
        out.push_back(kB64[(n >> 18) & 63]);
        out.push_back(kB64[(n >> 12) & 63]);
        out.push_back(rest == 2 ? kB64[(n >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

std::optional<std::string> base64Decode(std::string_view in) {
    // Unpadded text is refused here; empty text passes and decodes to an empty string.
    if (in.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(in.size() / 4 * 3);
    for (size_t i = 0; i < in.size(); i += 4) {
        uint32_t n = 0;
        int pad = 0;
        for (size_t k = 0; k < 4; ++k) {
            char c = in[i + k];
            uint32_t v = 0;
            if (c == '=') {
                // Padding only in the last group, only in its last two places, and nothing after it.
                if (i + 4 != in.size() || k < 2) return std::nullopt;
                ++pad;
            } else {
                if (pad) return std::nullopt;
                auto p = kB64.find(c);
                if (p == std::string_view::npos) return std::nullopt;
                v = uint32_t(p);
            }
            n = n << 6 | v;
        }
        // Each group yields three bytes less one per '=': "TQ==" makes n = 0x4D0000 with pad 2, so
        // only 0x4D, the letter M, is kept.
        out.push_back(char(n >> 16));
        if (pad < 2) out.push_back(char(n >> 8 & 0xff));
        if (pad < 1) out.push_back(char(n & 0xff));
    }
    return out;
}

// A JSON string literal, or nullopt when the text is not valid UTF-8 (JSON cannot carry raw bytes).
std::optional<std::string> jsonString(const std::string& s) {
    try {
        // dump() is strict by default and throws on invalid UTF-8, which is how such bytes are
        // noticed; the same call does the quoting and escaping.
        return ojson(s).dump();
    } catch (const ojson::exception&) {
        return std::nullopt;
    }
}

// Text is written as a JSON string; bytes that are not UTF-8 as {"base64": "..."} so nothing is lost.
std::string encodeText(const std::string& s) {
    if (auto j = jsonString(s)) return *j;
    return "{\"base64\": \"" + base64Encode(s) + "\"}";
}

// Takes either form encodeText() writes. The object must have "base64" as its one member, and
// malformed base64 gives nullopt.
std::optional<std::string> decodeText(const ojson& j) {
    if (j.is_string()) return j.get<std::string>();
    if (j.is_object() && j.size() == 1 && j.contains("base64") && j["base64"].is_string())
        return base64Decode(j["base64"].get_ref<const std::string&>());
    return std::nullopt;
}

std::string encodeFloat(float f) {
    // JSON has no literal for NaN or the infinities, so they travel as text; asFloat() turns the
    // same three words back.
    if (std::isnan(f)) return "\"nan\"";
    if (std::isinf(f)) return f > 0 ? "\"inf\"" : "\"-inf\"";
    char buf[64];
    // The shortest text that reads back as the same float, when reading it as a double and narrowing
    // gives the same float too; otherwise the exact double.
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    std::string s(buf, r.ptr);
    // Repeats what asFloat() does on loading, a read as double and then a narrowing. Rounding
    // twice can land on a neighbouring float, so the text is tested rather than assumed to be
    // right.
    if (float(std::strtod(s.c_str(), nullptr)) != f) {
        r = std::to_chars(buf, buf + sizeof buf, double(f));
        s.assign(buf, r.ptr);
    }
    // Keep it a JSON fraction so -0 keeps its sign and a reader sees a float.
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    // By now 3 has become 3.0, while 0.5 and 1e+20 were left as they are.
    return s;
}

std::string encodeValue(const KvValue& v) {
    // The variant's index is cast straight to KvType, so the alternatives and the enum must stay
    // in the same order.
    std::string type(kvTypeName(KvType(v.index())));
    std::string value = std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, bool>)
                return x ? "true" : "false";
            else if constexpr (std::is_same_v<T, float>)
                return encodeFloat(x);
            else if constexpr (std::is_same_v<T, std::string>)
                return encodeText(x);
            else if constexpr (std::is_same_v<T, IntStringMap>) {
                // Pairs instead of an object, because JSON member names are text and these ids are
                // ints: 1 to "a" and 2 to "b" gives [[1, "a"], [2, "b"]].
                std::string s = "[";
                bool first = true;
                for (const auto& [id, text] : x) {
                    s += first ? "[" : ", [";
                    s += std::to_string(id) + ", " + encodeText(text) + "]";
                    first = false;
                }
                return s + "]";
            } else
                return std::to_string(x);
        },
        v);
    return "{\"type\": \"" + type + "\", \"value\": " + value + "}";
}

// Outside strings, how deeply brackets nest; stops counting past the limit.
bool nestsTooDeep(std::string_view s) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : s) {
        if (inString) {
            // The character after a backslash is passed over, so an escaped quote does not end the
            // string and brackets in text are not counted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // Eight open brackets pass; the ninth is refused.
            if (++depth > kMaxDepth) return true;
        } else if (c == '}' || c == ']') {
            // Unbalanced text can take this below zero; the parser refuses such text later.
            --depth;
        }
    }
    return false;
}

std::optional<int64_t> asInt64(const ojson& j) {
    // The parser stores literals without a minus as unsigned and negative ones as signed, so both
    // kinds are handled. 9223372036854775808 is one past the largest int64_t and gives nullopt.
    if (j.is_number_unsigned()) {
        auto u = j.get<uint64_t>();
        if (u > uint64_t(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return int64_t(u);
    }
    if (j.is_number_integer()) return j.get<int64_t>();
    return std::nullopt;
}

// The range is checked in 64 bits before narrowing, so 2147483648 is refused instead of wrapping
// to a negative number.
std::optional<int32_t> asInt32(const ojson& j) {
    auto v = asInt64(j);
    if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return int32_t(*v);
}

std::optional<float> asFloat(const ojson& j) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "nan") return std::numeric_limits<float>::quiet_NaN();
        if (s == "inf") return std::numeric_limits<float>::infinity();
        if (s == "-inf") return -std::numeric_limits<float>::infinity();
        return std::nullopt;
    }
    if (!j.is_number()) return std::nullopt;
    // Beyond the largest float plus half a step, narrowing would give infinity: not a float's text.
    constexpr double kLimit = double(std::numeric_limits<float>::max()) + 0x1p103;
    double d = j.get<double>();
    // 3.4028235e38 lies just above the largest float but below kLimit, so it passes and narrows to
    // that float; 3.5e38 is refused.
    if (!(std::fabs(d) < kLimit)) return std::nullopt;
    return float(d);
}

std::string aKind(KvType t);

// Reads one tagged value; the error names the key and what is wrong with it.
std::optional<KvValue> decodeValue(const std::string& key, const ojson& j, std::string& error) {
    auto fail = [&](const std::string& why) -> std::optional<KvValue> {
        error = "\"" + key + "\": " + why;
        return std::nullopt;
    };
    if (!j.is_object() || !j.contains("type") || !j.contains("value")) return fail("not a tagged value");
    const ojson& tag = j["type"];
    if (!tag.is_string()) return fail("type tag is not text");
    auto type = kvTypeFromName(tag.get_ref<const std::string&>());
    if (!type) return fail("unknown type tag \"" + tag.get<std::string>() + "\"");
    const ojson& v = j["value"];
    std::string wanted = "value is not " + aKind(*type);
    switch (*type) {
    case KvType::Int:
        // in_place_type names the alternative outright, so a value cannot convert into a
        // neighbouring one and come back with a different tag.
        if (auto x = asInt32(v)) return KvValue(std::in_place_type<int32_t>, *x);
        return fail(wanted);
    case KvType::Float:
        // An integer literal passes as a float too, while Int and Long refuse a fraction such as
        // 3.0.
        if (auto x = asFloat(v)) return KvValue(std::in_place_type<float>, *x);
        return fail(wanted);
    case KvType::Long:
        if (auto x = asInt64(v)) return KvValue(std::in_place_type<int64_t>, *x);
        return fail(wanted);
    case KvType::Bool:
        if (v.is_boolean()) return KvValue(std::in_place_type<bool>, v.get<bool>());
        return fail(wanted);
    case KvType::String:
        if (auto x = decodeText(v)) return KvValue(std::in_place_type<std::string>, std::move(*x));
        return fail(wanted);
    case KvType::IntStringMap: {
        if (!v.is_array()) return fail(wanted);
        IntStringMap m;
        for (const auto& e : v) {
            if (!e.is_array() || e.size() != 2) return fail("map entry is not an [id, text] pair");
            auto id = asInt32(e[0]);
            if (!id) return fail("map id is not an int");
            auto text = decodeText(e[1]);
            if (!text) return fail("map text of id " + std::to_string(*id) + " is not text");
            // A repeated id fails the whole value rather than letting one of the two texts win
            // silently.
            if (m.contains(*id)) return fail("map id " + std::to_string(*id) + " appears twice");
            m.set(*id, std::move(*text));
        }
        return KvValue(std::in_place_type<IntStringMap>, std::move(m));
    }
    }
    return fail("unknown type");
}

} // namespace

namespace {
// The first letter picks the article for messages: "an int", "a float". front() is valid because
// kvTypeName() returns at least "?".
std::string aKind(KvType t) {
    std::string_view n = kvTypeName(t);
    return (n.front() == 'i' ? "an " : "a ") + std::string(n);
}
} // namespace

// These names are the type tags in saved files, so renaming one makes files that already hold it
// unreadable.
std::string_view kvTypeName(KvType t) {
    switch (t) {
    case KvType::Int:
        return "int";
    case KvType::Float:
        return "float";
    case KvType::Long:
        return "long";
    case KvType::Bool:
        return "bool";
    case KvType::String:
        return "string";
    case KvType::IntStringMap:
        return "int_string_map";
    }
    return "?";
}

std::optional<KvType> kvTypeFromName(std::string_view name) {
    // Searches through kvTypeName(), so each spelling lives in one place. A new type has to join
    // this list as well, or decode() reports its tag as unknown.
    for (KvType t :
         {KvType::Int, KvType::Float, KvType::Long, KvType::Bool, KvType::String, KvType::IntStringMap})
        if (kvTypeName(t) == name) return t;
    return std::nullopt;
}

// Linear search, null when the key is absent. The pointer leads into values_, so adding or
// removing a key can invalidate it.
const KvValue* KeyValueFile::slot(std::string_view key) const {
    for (const auto& [k, v] : values_)
        if (k == key) return &v;
    return nullptr;
}

void KeyValueFile::put(std::string_view key, KvValue value) {
    for (auto& [k, v] : values_)
        if (k == key) {
            // Replacing keeps the key's place in the order but may change its type.
            v = std::move(value);
            return;
        }
    std::string k(key);
    // encode() dereferences jsonString() of each key without testing it, so a key that cannot be
    // written must be stopped here. A replaced key passed this test, or came from parsed JSON,
    // when it was added.
    if (!jsonString(k)) throw std::invalid_argument("save key is not UTF-8 text");
    values_.emplace_back(std::move(k), std::move(value));
}

std::optional<KvType> KeyValueFile::typeOf(std::string_view key) const {
    if (const KvValue* v = slot(key)) return KvType(v->index());
    return std::nullopt;
}

std::vector<std::string> KeyValueFile::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& kv : values_)
        out.push_back(kv.first);
    return out;
}

bool KeyValueFile::remove(std::string_view key) {
    auto it = std::find_if(values_.begin(), values_.end(), [&](const auto& kv) { return kv.first == key; });
    if (it == values_.end()) return false;
    values_.erase(it);
    return true;
}

// Returns a message for the first mismatch in schema order, or an empty string when the file fits.
// Keys the schema does not name are ignored, and an optional key is still checked for type when
// present.
std::string KeyValueFile::check(const KvSchema& schema) const {
    for (const auto& spec : schema) {
        auto t = typeOf(spec.key);
        if (!t) {
            if (spec.required) return "key \"" + spec.key + "\" is missing";
            continue;
        }
        if (*t != spec.type)
            return "key \"" + spec.key + "\" holds " + aKind(*t) + ", not " + aKind(spec.type);
    }
    return {};
}

bool KeyValueFile::sameValues(const KeyValueFile& other) const {
    // Keys are unique within a file, so with equal counts it is enough to find each key of this
    // file in the other. Order does not matter.
    if (size() != other.size()) return false;
    for (const auto& [k, v] : values_) {
        const KvValue* o = other.slot(k);
        if (!o || o->index() != v.index()) return false;
        // NaN is a value like any other here: a float NaN saved is a float NaN loaded.
        if (const float* f = std::get_if<float>(&v)) {
            float g = std::get<float>(*o);
            // Two NaNs match whatever their bits, and the sign test tells 0.0 from -0.0, which !=
            // alone would call equal.
            if (std::isnan(*f) ? !std::isnan(g) : (std::signbit(*f) != std::signbit(g) || *f != g))
                return false;
        } else if (*o != v) {
            return false;
        }
    }
    return true;
}

KeyValueError KeyValueFile::missing(std::string_view key) const {
    return {KeyValueError::Kind::MissingKey, name_, std::string(key),
            "save file " + name_ + " has no key \"" + std::string(key) + "\""};
}

KeyValueError KeyValueFile::wrongType(std::string_view key, KvType wanted) const {
    auto t = typeOf(key);
    return {KeyValueError::Kind::WrongType, name_, std::string(key),
            "save file " + name_ + ": key \"" + std::string(key) + "\" holds " + (t ? aKind(*t) : "nothing") +
                ", not " + aKind(wanted)};
}

uint32_t KeyValueFile::crc32(std::string_view bytes) {
    // Starting from all ones makes leading zero bytes count, and the final flip completes standard
    // CRC-32: "123456789" gives 0xcbf43926 and empty input gives 0.
    uint32_t c = 0xFFFFFFFFu;
    for (char ch : bytes)
        c = kCrcTable[(c ^ uint8_t(ch)) & 0xff] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string KeyValueFile::checksumLine(std::string_view body) {
    return std::string(kCrcPrefix) + hex8(crc32(body)) + std::string(kCrcSuffix);
}

std::string_view KeyValueFile::bodyOf(std::string_view text) {
    // Without a well-formed checksum line the whole text comes back, and decode() recognises that
    // by the unchanged size.
    if (text.size() < kChecksumLineBytes) return text;
    std::string_view tail = text.substr(text.size() - kChecksumLineBytes);
    if (!tail.starts_with(kCrcPrefix) || !tail.ends_with(kCrcSuffix) ||
        !isHex8(tail.substr(kCrcPrefix.size(), 8)))
        return text;
    return text.substr(0, text.size() - kChecksumLineBytes);
}

std::string KeyValueFile::encode() const {
    std::string body = "{\n  \"format\": \"" + std::string(kFormat) +
                       "\",\n  \"version\": " + std::to_string(kVersion) + ",\n  \"values\": {";
    for (size_t i = 0; i < values_.size(); ++i) {
        body += i == 0 ? "\n    " : ",\n    ";
        body += *jsonString(values_[i].first) + ": " + encodeValue(values_[i].second);
    }
    // The comma is right even with no values, because the checksum member follows.
    body += values_.empty() ? "},\n" : "\n  },\n";
    return seal(body);
}

KeyValueFile::Decoded KeyValueFile::decode(std::string_view text, std::string name) {
    Decoded out;
    auto fail = [&](std::string why) {
        out.error = std::move(why);
        return std::move(out);
    };
    if (text.empty()) return fail("empty file");
    // Refused before any pass over the bytes, so an oversized file costs no checksum or parsing.
    if (text.size() > kMaxFileBytes) return fail("larger than " + std::to_string(kMaxFileBytes) + " bytes");
    std::string_view body = bodyOf(text);
    if (body.size() == text.size()) return fail("truncated or not a save file (no checksum line at the end)");
    // The body ends where the prefix starts, so the eight digits sit directly behind the prefix.
    std::string_view stored = text.substr(body.size() + kCrcPrefix.size(), 8);
    // Tested before the version, so a damaged version digit is reported as damage and not as
    // another format version.
    if (hex8(crc32(body)) != stored) return fail("bad checksum");
    if (nestsTooDeep(text)) return fail("nested too deeply");

    // The final false turns parse exceptions off; bad JSON comes back as a discarded value
    // instead.
    ojson root = ojson::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) return fail("not valid JSON");
    if (!root.is_object()) return fail("not a JSON object");
    if (!root.contains("format") || root["format"] != std::string(kFormat))
        return fail("not a save file (format)");
    if (!root.contains("version") || !root["version"].is_number_integer())
        return fail("not a save file (version)");
    if (auto v = asInt64(root["version"]); !v || *v != kVersion)
        return fail("written by another version of the save format (" + root["version"].dump() + ")");
    // Ties the parsed member to the digits checked above, which until here were only matched as
    // raw text.
    if (!root.contains("crc32") || root["crc32"] != std::string(stored))
        return fail("checksum member does not match");
    if (!root.contains("values") || !root["values"].is_object()) return fail("no values");

    KeyValueFile file(std::move(name));
    for (const auto& item : root["values"].items()) {
        std::string error;
        auto value = decodeValue(item.key(), item.value(), error);
        if (!value) return fail(std::move(error));
        // Appends without put()'s search: names in a parsed object are already unique and valid
        // UTF-8.
        file.values_.emplace_back(item.key(), std::move(*value));
    }
    // Set last, so one bad value leaves the result with an error and no partly read file.
    out.file = std::move(file);
    return out;
}
