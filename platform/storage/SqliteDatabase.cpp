/*
 * Copies a packaged database into the data folder at construction and runs single statements on
 * that copy. The constructor chooses between a file copy and a fetch; both end in replaceFile, and
 * their result in usable_ decides whether query runs at all. A query opens its own connection,
 * binds, collects the rows into a table and closes again, so no connection or statement outlives
 * the call. While it runs, open_ marks the object as busy.
 */
#include "platform/storage/SqliteDatabase.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/storage/SafeFile.h"
#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sqlite3.h>
#include <system_error>

namespace fs = std::filesystem;

namespace {

struct ConnectionCloser {
    // Closing a null handle does nothing in SQLite, so an open that gave no handle needs no
    // special case.
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

// Clears the "a query is running" flag on every way out.
struct OpenFlag {
    bool& flag;
    explicit OpenFlag(bool& f) : flag(f) { flag = true; }
    ~OpenFlag() { flag = false; }
};

// Writes to a temporary file beside the target (a new name, created exclusively, never through a link)
// and renames it over, so a failed copy never leaves a half-written database where the next start would
// use it.
bool replaceFile(const std::string& target, const char* data, size_t size, std::string& error) {
    // The false skips the disk sync: the copy is made anew at each construction, so it need not
    // survive a power cut.
    return SafeFile::replace(target, std::string_view(data, size), false, error);
}

// Stops a statement that runs past its deadline (a recursive view, say).
int progressCheck(void* deadline) {
    // A non-zero result makes SQLite interrupt the statement; sqlite3_step then returns
    // SQLITE_INTERRUPT, which query reports as a query that ran too long.
    return std::chrono::steady_clock::now() > *static_cast<std::chrono::steady_clock::time_point*>(deadline);
}

} // namespace

const char* sqliteTypeName(SqliteType t) {
    switch (t) {
    case SqliteType::Null:
        return "NULL";
    case SqliteType::Integer:
        return "INTEGER";
    case SqliteType::Real:
        return "REAL";
    case SqliteType::Text:
        return "TEXT";
    case SqliteType::Blob:
        return "BLOB";
    }
    return "?";
}

// Names and values run in parallel, and the first exact match wins: with columns id, name, id a
// search for "id" gives the cell at index 0. The pointer leads into this row and is good only as
// long as the row is.
const SqliteValue* SqliteRow::find(std::string_view column) const {
    for (size_t i = 0; i < columns_->size() && i < values_.size(); ++i)
        if ((*columns_)[i] == column) return &values_[i];
    return nullptr;
}

SqliteDatabase::SqliteDatabase(std::string fileName)
    : SqliteDatabase(std::move(fileName), HttpClient::Settings{}) {}

// The paths are built from fileName_, not from the moved-from parameter, so fileName_ has to stay
// declared before them in the class.
SqliteDatabase::SqliteDatabase(std::string fileName, HttpClient::Settings http)
    : fileName_(std::move(fileName)), sourcePath_(Paths::join(Paths::assets(), fileName_)),
      workingPath_(Paths::join(Paths::data(), fileName_)) {
    // A packaged folder inside an app archive is reached as a URL; everywhere else it is a folder.
    usable_ = sourcePath_.find("://") != std::string::npos ? fetchFromUrl(http) : copyFromFile();
}

bool SqliteDatabase::copyFromFile() {
    std::error_code ec;
    if (!fs::is_regular_file(sourcePath_, ec)) {
        Log::error("database " + fileName_ + ": the packaged file " + sourcePath_ + " is missing");
        return false;
    }
    // Without this test the packaged file itself would be replaced. If there is no working copy
    // yet, the test gives false and the copy goes ahead.
    if (fs::equivalent(sourcePath_, workingPath_, ec)) return true; // assets and data are one folder
    // Tested before the read, so a file found too large is not loaded first. The limit is 64 << 20
    // = 67108864 bytes, and a file of exactly that size passes.
    if (auto size = fs::file_size(sourcePath_, ec); !ec && size > kMaxFileBytes) {
        Log::error("database " + fileName_ + ": refused, the packaged file is " + std::to_string(size) +
                   " bytes, more than the " + std::to_string(kMaxFileBytes) + " a master database may have");
        return false;
    }
    std::ifstream in(sourcePath_, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened has its fail bit set without the end-of-file bit, and so
    // ends here.
    if (!in.good() && !in.eof()) {
        Log::error("database " + fileName_ + ": cannot read " + sourcePath_);
        return false;
    }
    std::string error;
    if (!replaceFile(workingPath_, bytes.data(), bytes.size(), error)) {
        Log::error("database " + fileName_ + ": " + error);
        return false;
    }
    return true;
}

// Holds up the constructor until the answer is in. A failure leaves an earlier working copy on
// disk, but usable_ stays false, so that old data is not queried.
bool SqliteDatabase::fetchFromUrl(const HttpClient::Settings& http) {
    HttpClient client(http);
    const HttpResponse r = client.getBlocking(sourcePath_);
    // Only 200 to 299 counts as success; a 304 or 404 is refused even if it carries a body, which
    // would otherwise be stored as the database.
    if (r.isNetworkError || r.status < 200 || r.status >= 300) {
        Log::error("database " + fileName_ + ": cannot fetch " + sourcePath_ + ": " +
                   (r.isNetworkError ? r.error : "HTTP status " + std::to_string(r.status)));
        return false;
    }
    if (r.body.size() > kMaxFileBytes) {
        Log::error("database " + fileName_ + ": refused, the fetched file is " +
                   std::to_string(r.body.size()) + " bytes, more than the " + std::to_string(kMaxFileBytes) +
                   " a master database may have");
        return false;
    }
    std::string error;
    if (!replaceFile(workingPath_, r.body.data(), r.body.size(), error)) {
        Log::error("database " + fileName_ + ": " + error);
        return false;
    }
    return true;
}

std::optional<SqliteTable> SqliteDatabase::query(const std::string& sql,
                                                 const std::vector<SqliteValue>& params) {
    if (!usable_) {
        Log::error("database " + fileName_ + " is not usable; query not run: " + sql);
        return std::nullopt;
    }
    // Tested before OpenFlag is made: its destructor clears the flag, so a refused call would
    // otherwise mark the running query as finished.
    if (open_) throw SqliteException("database " + fileName_ + " is already open");
    OpenFlag running(open_);

    sqlite3* raw = nullptr;
    // Without the create flag a missing working copy is an error rather than a new empty database.
    const int rc = sqlite3_open_v2(workingPath_.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    // SQLite can hand back a connection even when opening fails; taking ownership before the check
    // closes it on the throw as well.
    Connection db(raw);
    if (rc != SQLITE_OK) throw SqliteException(raw ? sqlite3_errmsg(raw) : "cannot open " + workingPath_);

    // What one query may spend: memory through SQLite's heap limit, time through the progress handler.
    sqlite3_hard_heap_limit64(kMaxQueryMemory);
    auto deadline = std::chrono::steady_clock::now() + kMaxQueryTime;
    // The check runs about once per 1000 virtual machine steps. The handler holds the address of
    // `deadline`, so that variable must stay in scope while the statement runs.
    sqlite3_progress_handler(db.get(), 1000, progressCheck, &deadline);
    auto refused = [&](const std::string& why) {
        return SqliteException("database " + fileName_ + ": query refused, " + why + ": " + sql);
    };

    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db.get(), sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        throw SqliteException(sqlite3_errmsg(db.get()));
    // Declared after `db` so that it is destroyed first when an exception leaves: sqlite3_close
    // refuses a connection that still has a statement.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(stmt, sqlite3_finalize);
    if (!stmt) throw SqliteException("no statement in: " + sql); // empty or comment-only text

    for (size_t i = 0; i < params.size(); ++i) {
        // SQLite counts parameters from 1, so params[0] goes to the first one. A value too many
        // fails with a range error and throws; a parameter left without a value reads as NULL.
        const int at = static_cast<int>(i) + 1;
        const SqliteValue& p = params[i];
        int brc = SQLITE_OK;
        // The type is the variant's index, so the order of SqliteType must match the alternatives
        // of SqliteValue, or the std::get calls below would throw.
        switch (sqliteType(p)) {
        case SqliteType::Null:
            brc = sqlite3_bind_null(stmt, at);
            break;
        case SqliteType::Integer:
            brc = sqlite3_bind_int(stmt, at, std::get<int32_t>(p));
            break;
        case SqliteType::Real:
            brc = sqlite3_bind_double(stmt, at, std::get<double>(p));
            break;
        case SqliteType::Text: {
            const std::string& s = std::get<std::string>(p);
            // The length is given in bytes, so the text needs no terminator, and SQLITE_TRANSIENT
            // makes SQLite take its own copy.
            brc = sqlite3_bind_text(stmt, at, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            break;
        }
        case SqliteType::Blob: {
            const SqliteBlob& b = std::get<SqliteBlob>(p);
            brc = sqlite3_bind_blob(stmt, at, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
            break;
        }
        }
        if (brc != SQLITE_OK) throw SqliteException(sqlite3_errmsg(db.get()));
    }

    SqliteTable table;
    const int n = sqlite3_column_count(stmt);
    for (int c = 0; c < n; ++c) {
        const char* name = sqlite3_column_name(stmt, c);
        table.columns.emplace_back(name ? name : "");
    }
    // The rows share this one list of names instead of each holding a copy, and it stays alive for
    // a row kept after the table is gone.
    auto columns = std::make_shared<const std::vector<std::string>>(table.columns);

    int step = SQLITE_OK;
    while ((step = sqlite3_step(stmt)) == SQLITE_ROW) {
        // Tested before the row is added: 100000 rows pass, and the next one throws, dropping
        // those already collected.
        if (table.rows.size() >= kMaxRows) throw refused("more than " + std::to_string(kMaxRows) + " rows");
        std::vector<SqliteValue> values;
        values.reserve(static_cast<size_t>(n));
        for (int c = 0; c < n; ++c) {
            // SQLite types each cell, not the column, so the type is asked anew for every row.
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER: {
                // Read at 64 bits so the range can be tested before narrowing: 2147483647 passes,
                // 2147483648 throws.
                const sqlite3_int64 v = sqlite3_column_int64(stmt, c);
                if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
                    throw SqliteException("column " + table.columns[static_cast<size_t>(c)] + ": integer " +
                                          std::to_string(v) + " does not fit 32 bits");
                values.emplace_back(static_cast<int32_t>(v));
                break;
            }
            case SQLITE_FLOAT:
                values.emplace_back(sqlite3_column_double(stmt, c));
                break;
            case SQLITE_TEXT: {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                // Asked after sqlite3_column_text, because that call may convert the cell and the
                // length must be that of the UTF-8 result.
                const size_t bytes = static_cast<size_t>(sqlite3_column_bytes(stmt, c));
                if (bytes > kMaxCellBytes) throw refused("a text of " + std::to_string(bytes) + " bytes");
                values.emplace_back(std::string(t ? t : "", bytes));
                break;
            }
            case SQLITE_BLOB: {
                const auto* b = static_cast<const uint8_t*>(sqlite3_column_blob(stmt, c));
                const int size = sqlite3_column_bytes(stmt, c);
                if (size_t(size) > kMaxCellBytes)
                    throw refused("a blob of " + std::to_string(size) + " bytes");
                // SQLite gives a null pointer for a blob of zero length; it becomes an empty blob
                // here, distinct from a NULL cell.
                values.emplace_back(b ? SqliteBlob(b, b + size) : SqliteBlob{});
                break;
            }
            default:
                values.emplace_back(std::monostate{});
                break;
            }
        }
        table.rows.emplace_back(columns, std::move(values));
    }
    if (step == SQLITE_INTERRUPT)
        throw refused("it ran longer than " + std::to_string(kMaxQueryTime.count()) + " ms");
    // SQLite's heap limit holds for the whole process, so memory used by other connections counts
    // towards it too.
    if (step == SQLITE_NOMEM)
        throw refused("it needed more than " + std::to_string(kMaxQueryMemory >> 20) + " MB of memory");
    if (step != SQLITE_DONE) throw SqliteException(sqlite3_errmsg(db.get()));
    // Release gives up ownership first, so the statement is not finalized a second time when the
    // pointer goes out of scope.
    if (sqlite3_finalize(statement.release()) != SQLITE_OK) throw SqliteException(sqlite3_errmsg(db.get()));
    // Closed by hand because the deleter would drop the result; the statement has to be finalized
    // by now or the close would fail.
    if (sqlite3_close(db.release()) != SQLITE_OK) throw SqliteException("cannot close " + workingPath_);
    return table;
}
