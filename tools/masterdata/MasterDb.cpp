// Builds the master database "Orvane_Tide.db" from the shipped CSV tables at build time, so the two
// master sources can never drift apart:
//   orvane_masterdb <Chara_Master.csv> <Stage_Master.csv> <Orvane_Tide.db>
// Storage classes are exact, because the database loader refuses any other: whole numbers INTEGER, the
// wait `spd` REAL, the type and candidate lists TEXT ("" when a stage has no candidates).
#include "data/MasterText.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <sqlite3.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Carries errors whose text already names the cause. It is not an invalid_argument, so it passes
// through the handler in eachLine without a line number added.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Failure("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Owns the connection and closes it on every way out, including a throw. Statements must be
// finalized first, because sqlite3_close refuses while one is still open.
struct Db {
    sqlite3* db = nullptr;
    ~Db() {
        // SQLite usually hands back a handle even when opening fails, so a failed open is closed
        // here too.
        if (db) sqlite3_close(db);
    }
    void exec(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            // The message is copied before SQLite's buffer is freed, since the exception outlives
            // it.
            std::string m = err ? err : "unknown error";
            sqlite3_free(err);
            throw Failure("SQLite: " + m);
        }
    }
};

// One prepared INSERT, bound and run again for each row. It borrows the connection, so it must not
// outlive its Db; parameter positions count from 1.
struct Statement {
    sqlite3* db;
    sqlite3_stmt* st = nullptr;
    Statement(sqlite3* d, const char* sql) : db(d) {
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) throw Failure(sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(st); }
    void run() {
        // An INSERT returns no rows, so SQLITE_DONE is the only success. The reset must come
        // before the next binding, and clearing keeps one row's values from leaking into the next.
        if (sqlite3_step(st) != SQLITE_DONE) throw Failure(std::string("SQLite: ") + sqlite3_errmsg(db));
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
    void integer(int at, int v) { sqlite3_bind_int(st, at, v); }
    void real(int at, double v) { sqlite3_bind_double(st, at, v); }
    void text(int at, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the string may be a temporary,
        // as the literal type value is.
        sqlite3_bind_text(st, at, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
};

// A field that the database keeps as INTEGER must be a whole number in the CSV as well.
int wholeNumber(const std::string& s) {
    const double v = MasterText::parseNumber(s);
    // A parsed 12.0 passes and 12.5 is refused. NaN fails the first comparison and infinity the
    // range checks, which must come before the cast because converting an out-of-range double to
    // int is undefined.
    if (v != std::floor(v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw std::invalid_argument("\"" + s +
                                    "\" is not a whole 32-bit number (the database keeps INTEGER)");
    return static_cast<int>(v);
}

// Calls f with the split fields of each line. `fields` is a minimum, so extra ones are accepted;
// an invalid_argument from the check or from f becomes a Failure naming the file and the line,
// counted from 1.
template <class F> void eachLine(const std::string& path, char sep, size_t fields, F f) {
    const std::vector<std::string> lines = MasterText::lines(readFile(path));
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> d = MasterText::split(lines[i], sep);
        try {
            if (d.size() < fields)
                throw std::invalid_argument("the line has " + std::to_string(d.size()) + " fields, " +
                                            std::to_string(fields) + " expected");
            f(d);
        } catch (const std::invalid_argument& e) {
            throw Failure(path + ", line " + std::to_string(i + 1) + ": " + e.what());
        }
    }
}

// Fills a temporary file beside the target and renames it only after the commit and the close, so
// a failed build leaves the previous database untouched.
void build(const std::string& charaCsv, const std::string& stageCsv, const std::string& out) {
    const std::string tmp = out + ".tmp";
    // A leftover from an interrupted run would already hold the tables, and CREATE TABLE would
    // fail.
    std::remove(tmp.c_str());
    {
        // Declared before the statements, so it is destroyed after them, and the block ends before
        // the rename so that the file is closed by then.
        Db db;
        if (sqlite3_open_v2(tmp.c_str(), &db.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK)
            throw Failure("cannot create " + tmp);
        // The BEGIN at the end puts all the inserts into one transaction, which spares a disk sync
        // for each row.
        db.exec("CREATE TABLE Chara_Master (id INTEGER PRIMARY KEY, name TEXT, rare INTEGER, exp INTEGER, "
                "hp INTEGER, atk INTEGER, def INTEGER, spd REAL, next_hp INTEGER, next_atk INTEGER, "
                "next_def INTEGER, type TEXT);"
                "CREATE TABLE Stage_Master (id INTEGER PRIMARY KEY, monster_1 INTEGER, monster_2 INTEGER, "
                "monster_3 INTEGER, list TEXT);"
                "BEGIN;");
        Statement chara(
            db.db, "INSERT INTO Chara_Master VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
        // Thirteen fields are required but only the first ten are stored. The CSV has no
        // experience column, so from hit points on the parameter number is two above the field
        // index: d[3] goes to ?5.
        eachLine(charaCsv, ',', 13, [&](const std::vector<std::string>& d) {
            chara.integer(1, MasterText::parseInt(d[0]));
            chara.text(2, d[1]);
            chara.integer(3, MasterText::parseInt(d[2]));
            chara.integer(4, 100); // what the first level needs; the game keeps its own curve
            chara.integer(5, wholeNumber(d[3]));
            chara.integer(6, wholeNumber(d[4]));
            chara.integer(7, wholeNumber(d[5]));
            chara.real(8, MasterText::parseNumber(d[6]));
            chara.integer(9, wholeNumber(d[7]));
            chara.integer(10, wholeNumber(d[8]));
            chara.integer(11, wholeNumber(d[9]));
            chara.text(12, "0"); // every character attacks normally
            chara.run();
        });
        Statement stage(db.db, "INSERT INTO Stage_Master VALUES (?1, ?2, ?3, ?4, ?5)");
        // Fields are split at semicolons here because the candidate list contains commas itself.
        eachLine(stageCsv, ';', 5, [&](const std::vector<std::string>& d) {
            stage.integer(1, MasterText::parseInt(d[0]));
            stage.integer(2, MasterText::parseInt(d[1]));
            stage.integer(3, MasterText::parseInt(d[2]));
            stage.integer(4, MasterText::parseInt(d[3]));
            if (!d[4].empty()) MasterText::getStringToInt(d[4]); // a bad list fails here, not in the game
            stage.text(5, d[4]);
            stage.run();
        });
        db.exec("COMMIT;");
    }
    if (std::rename(tmp.c_str(), out.c_str()) != 0) throw Failure("cannot replace " + out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: orvane_masterdb <Chara_Master.csv> <Stage_Master.csv> <Orvane_Tide.db>\n";
        return 2;
    }
    try {
        build(argv[1], argv[2], argv[3]);
    } catch (const std::exception& e) {
        std::cerr << "orvane_masterdb: " << e.what() << "\n";
        // Clears away the half-built file; if none was made, the call just fails and its result is
        // ignored.
        std::remove((std::string(argv[3]) + ".tmp").c_str());
        return 1;
    }
    return 0;
}
