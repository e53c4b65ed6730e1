#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The six kinds of value a save file holds under a key.
enum class KvType { Int, Float, Long, Bool, String, IntStringMap };

// The type tag written in the file for each kind ("int", "float", "long", "bool", "string",
// "int_string_map").
std::string_view kvTypeName(KvType t);
std::optional<KvType> kvTypeFromName(std::string_view name);

// A map from int to string that keeps the order its entries were put in: the soul roster is saved and
// restored in roster order, so a sorted map would reorder it.
class IntStringMap {
public:
    using Entry = std::pair<int32_t, std::string>;

    IntStringMap() = default;
    IntStringMap(std::initializer_list<Entry> entries) {
        for (const auto& e : entries)
            set(e.first, e.second);
    }

    // Adds the id at the end, or replaces the text of an id already there (keeping its place).
    void set(int32_t id, std::string text) {
        for (auto& e : entries_)
            if (e.first == id) {
                e.second = std::move(text);
                return;
            }
        entries_.emplace_back(id, std::move(text));
    }
    const std::string* find(int32_t id) const {
        for (const auto& e : entries_)
            if (e.first == id) return &e.second;
        return nullptr;
    }
    bool contains(int32_t id) const { return find(id) != nullptr; }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    const std::vector<Entry>& entries() const { return entries_; }
    bool operator==(const IntStringMap&) const = default;

private:
    std::vector<Entry> entries_;
};

// Thrown when a value is read that the file does not hold, or holds as another kind.
class KeyValueError : public std::runtime_error {
public:
    enum class Kind { MissingKey, WrongType };
    KeyValueError(Kind kind, std::string file, std::string key, std::string what)
        : std::runtime_error(std::move(what)), kind_(kind), file_(std::move(file)), key_(std::move(key)) {}
    Kind kind() const { return kind_; }
    const std::string& file() const { return file_; }
    const std::string& key() const { return key_; }

private:
    Kind kind_;
    std::string file_;
    std::string key_;
};

// One key a caller expects in a file: its kind, and whether the file is unusable without it.
struct KvKeySpec {
    std::string key;
    KvType type;
    bool required = true;
};
using KvSchema = std::vector<KvKeySpec>;
