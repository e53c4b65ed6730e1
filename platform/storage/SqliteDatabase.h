#pragma once
#include "platform/net/HttpClient.h"
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// One cell as SQLite stored it: NULL, INTEGER (32-bit), REAL, TEXT (UTF-8) or BLOB.
using SqliteBlob = std::vector<uint8_t>;
using SqliteValue = std::variant<std::monostate, int32_t, double, std::string, SqliteBlob>;

enum class SqliteType { Null, Integer, Real, Text, Blob };
inline SqliteType sqliteType(const SqliteValue& v) {
    return static_cast<SqliteType>(v.index());
}
const char* sqliteTypeName(SqliteType t);

// Every failure of the access layer; the message is SQLite's own where SQLite gave one.
class SqliteException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One result row: values by column name.
class SqliteRow {
public:
    SqliteRow(std::shared_ptr<const std::vector<std::string>> columns, std::vector<SqliteValue> values)
        : columns_(std::move(columns)), values_(std::move(values)) {}
    // Null when `column` is not a column of the result (a NULL cell is a value holding monostate).
    const SqliteValue* find(std::string_view column) const;
    const std::vector<SqliteValue>& values() const { return values_; }

private:
    std::shared_ptr<const std::vector<std::string>> columns_;
    std::vector<SqliteValue> values_;
};

struct SqliteTable {
    std::vector<std::string> columns;
    std::vector<SqliteRow> rows;
};

// A database file shipped in the packaged assets, used through a fresh copy in the writable data folder
// made at construction. Every query opens the copy, runs, and closes it again.
class SqliteDatabase {
public:
    // Copies <assets>/<fileName> (a URL when the assets folder is one) to <data>/<fileName>. When the
    // source is missing or cannot be fetched or copied, the object is unusable and says so in the log.
    explicit SqliteDatabase(std::string fileName);
    // The same, fetching a URL source with these client settings (a test server's certificate, say).
    SqliteDatabase(std::string fileName, HttpClient::Settings http);

    bool usable() const { return usable_; }
    const std::string& fileName() const { return fileName_; }
    const std::string& sourcePath() const { return sourcePath_; }
    const std::string& workingPath() const { return workingPath_; }

    // Runs one statement, binding `params` to its ?-parameters in order. Nothing (after a log line)
    // when the object is unusable; SqliteException on any SQLite failure. An INTEGER outside 32 bits is a
    // failure too, rather than a silently truncated value.
    std::optional<SqliteTable> query(const std::string& sql, const std::vector<SqliteValue>& params = {});

    // Bounds well above any real master table; past them the copy or the query is refused with one
    // clear line (a query through SqliteException).
    static constexpr size_t kMaxFileBytes = 64u << 20;
    static constexpr size_t kMaxRows = 100000;
    static constexpr size_t kMaxCellBytes = 1u << 20;
    static constexpr long long kMaxQueryMemory = 128ll << 20;
    static constexpr std::chrono::milliseconds kMaxQueryTime{3000};

private:
    bool copyFromFile();
    bool fetchFromUrl(const HttpClient::Settings& http);

    std::string fileName_;
    std::string sourcePath_;
    std::string workingPath_;
    bool usable_ = false;
    bool open_ = false;
};
