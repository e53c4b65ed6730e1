#pragma once
#include "platform/storage/KeyValueTypes.h"
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The value types a save file can hold, in the order of KvType.
using KvValue = std::variant<int32_t, float, int64_t, bool, std::string, IntStringMap>;

template <class T>
concept KvStorable = std::same_as<T, int32_t> || std::same_as<T, float> || std::same_as<T, int64_t> ||
    std::same_as<T, bool> || std::same_as<T, std::string> || std::same_as<T, IntStringMap>;

template <KvStorable T> constexpr KvType kvTypeOf() {
    if constexpr (std::same_as<T, int32_t>)
        return KvType::Int;
    else if constexpr (std::same_as<T, float>)
        return KvType::Float;
    else if constexpr (std::same_as<T, int64_t>)
        return KvType::Long;
    else if constexpr (std::same_as<T, bool>)
        return KvType::Bool;
    else if constexpr (std::same_as<T, std::string>)
        return KvType::String;
    else
        return KvType::IntStringMap;
}

struct KvDecoded;

// The contents of one save file in memory: typed values under string keys, in the order they were first
// set. Knows the on-disk text form (encode/decode); reading and writing the disk is KeyValueStore's job.
class KeyValueFile {
public:
    explicit KeyValueFile(std::string name = {}) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    bool hasKey(std::string_view key) const { return slot(key) != nullptr; }
    std::optional<KvType> typeOf(std::string_view key) const;
    std::vector<std::string> keys() const;
    size_t size() const { return values_.size(); }
    bool empty() const { return values_.empty(); }

    // Creates the key or replaces its value (and kind). Keys must be UTF-8 text.
    template <KvStorable T> void set(std::string_view key, T value) {
        put(key, KvValue(std::in_place_type<T>, std::move(value)));
    }
    void set(std::string_view key, const char* value) { set(key, std::string(value)); }

    // The value under the key; throws KeyValueError when the key is missing or holds another kind.
    template <KvStorable T> T get(std::string_view key) const {
        const KvValue* v = slot(key);
        if (!v) throw missing(key);
        if (!std::holds_alternative<T>(*v)) throw wrongType(key, kvTypeOf<T>());
        return std::get<T>(*v);
    }
    // As get, but a missing key gives nullopt (another kind still throws).
    template <KvStorable T> std::optional<T> find(std::string_view key) const {
        const KvValue* v = slot(key);
        if (!v) return std::nullopt;
        if (!std::holds_alternative<T>(*v)) throw wrongType(key, kvTypeOf<T>());
        return std::get<T>(*v);
    }

    bool remove(std::string_view key);
    void clear() { values_.clear(); }

    // Empty when every required key of the schema is present and every listed key has its kind;
    // otherwise says what is wrong with the first key that fails.
    std::string check(const KvSchema& schema) const;

    // Same keys, same kinds, same values (order aside).
    bool sameValues(const KeyValueFile& other) const;

    // The file's text: JSON with a type tag per value and a CRC-32 line at the end.
    std::string encode() const;

    using Decoded = KvDecoded;
    // Reads a file's text. Never throws: anything that is not exactly a well-formed file is refused.
    static Decoded decode(std::string_view text, std::string name = {});

    // The checksum line that closes a file, for the bytes before it.
    static std::string checksumLine(std::string_view body);
    // Appends the right checksum line to the body (used by tools and the fuzzer).
    static std::string seal(std::string_view body) { return std::string(body) + checksumLine(body); }
    // A file's text without its checksum line (the whole text when it has none).
    static std::string_view bodyOf(std::string_view text);
    static constexpr size_t kChecksumLineBytes = 24;
    static uint32_t crc32(std::string_view bytes);
    // Save files larger than this are refused unread.
    static constexpr size_t kMaxFileBytes = 32u << 20;

private:
    const KvValue* slot(std::string_view key) const;
    void put(std::string_view key, KvValue value);
    KeyValueError missing(std::string_view key) const;
    KeyValueError wrongType(std::string_view key, KvType wanted) const;

    std::string name_;
    std::vector<std::pair<std::string, KvValue>> values_;
};

// What KeyValueFile::decode made of a text: the file, or why it was refused.
struct KvDecoded {
    std::optional<KeyValueFile> file;
    std::string error;
};
