/*
 * Builds small SQLite files from SQL text, constructs SqliteDatabase on them and checks the copy
 * it works on, the values queries return and the way problems are reported. A packaged file goes
 * into the fixture's assets folder first, because the constructor is what copies it into the data
 * folder. A source that cannot be had shows as usable() being false plus a log line, while a
 * failing query on a usable database throws SqliteException. Paths::setAssets swaps the folder for
 * a URL and therefore has to run before construction.
 */
#include "platform/storage/SqliteDatabase.h"
#include "platform/core/Log.h"
#include "tests/data/MasterFixture.h"
#include "tests/platform/TestHttpsServer.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;

TEST(SqliteDatabase, WorksOnAFreshCopyMadeAtEveryConstruction) {
    MasterFolders folders;
    folders.sql("t.db", "CREATE TABLE t (v INTEGER); INSERT INTO t VALUES (1);");
    {
        // The inner block destroys this database before the packaged file changes, so the second
        // construction stands for a new start of the program.
        SqliteDatabase db("t.db");
        ASSERT_TRUE(db.usable());
        EXPECT_EQ(db.workingPath(), (fs::path(folders.data()) / "t.db").string());
        auto t = db.query("select v from t");
        ASSERT_TRUE(t);
        EXPECT_EQ(std::get<int32_t>(*t->rows.at(0).find("v")), 1);
    }
    // A changed packaged file takes effect at the next start; the old copy is replaced.
    folders.sql("t.db", "UPDATE t SET v = 2;");
    SqliteDatabase again("t.db");
    EXPECT_EQ(std::get<int32_t>(*again.query("select v from t")->rows.at(0).find("v")), 2);
    EXPECT_FALSE(fs::exists(again.workingPath() + ".tmp"));
}

TEST(SqliteDatabase, CellsKeepTheirStorageClass) {
    MasterFolders folders;
    // The columns have no declared type, so SQLite applies no conversion and each literal keeps
    // the storage class it was written in.
    folders.sql("t.db", "CREATE TABLE t (a, b, c, d, e);"
                        "INSERT INTO t VALUES (-7, 1.5, 'ミレイユ', x'00ff10', NULL);");
    SqliteDatabase db("t.db");
    auto t = db.query("select * from t");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->columns, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    const SqliteRow& r = t->rows.at(0);
    EXPECT_EQ(std::get<int32_t>(*r.find("a")), -7);
    EXPECT_EQ(std::get<double>(*r.find("b")), 1.5);
    EXPECT_EQ(std::get<std::string>(*r.find("c")), "ミレイユ");
    // The blob begins with a zero byte, so it has to be read by its length; reading it as a C
    // string would give nothing.
    EXPECT_EQ(std::get<SqliteBlob>(*r.find("d")), (SqliteBlob{0x00, 0xff, 0x10}));
    EXPECT_EQ(sqliteType(*r.find("e")), SqliteType::Null);
    EXPECT_EQ(r.find("f"), nullptr); // not a column
}

TEST(SqliteDatabase, FailuresCarrySqlitesMessage) {
    MasterFolders folders;
    // 4294967301 is 2^32 + 5, so cutting it to 32 bits would quietly give 5.
    folders.sql("t.db", "CREATE TABLE t (v INTEGER); INSERT INTO t VALUES (4294967301);");
    SqliteDatabase db("t.db");
    try {
        db.query("select * from missing_table");
        ADD_FAILURE() << "no failure";
    } catch (const SqliteException& e) {
        EXPECT_NE(std::string(e.what()).find("no such table: missing_table"), std::string::npos) << e.what();
    }
    // A value that does not fit 32 bits is a failure, not a silently different number.
    EXPECT_THROW(db.query("select v from t"), SqliteException);
    // The connection was closed after each failure: the next query runs.
    EXPECT_TRUE(db.query("select 1 as one"));
}

// Values are bound, never pasted into the SQL text.
TEST(SqliteDatabase, ParametersAreBoundAsValues) {
    MasterFolders folders;
    folders.sql("t.db", "CREATE TABLE t (rare INTEGER, name TEXT);"
                        "INSERT INTO t VALUES (1, 'a'), (2, 'b'), (2, 'c');");
    SqliteDatabase db("t.db");
    EXPECT_EQ(db.query("select * from t where rare = ?", {2})->rows.size(), 2u);
    // Pasted between quotes, this text would make the condition name = 'a' or '1'='1' and match
    // all three rows. Bound, it is one odd string that equals no name.
    EXPECT_EQ(db.query("select * from t where name = ?", {std::string("a' or '1'='1")})->rows.size(), 0u);
    EXPECT_EQ(db.query("select * from t where name = ? and rare = ?", {std::string("c"), 2})->rows.size(),
              1u);
}

TEST(SqliteDatabase, AMissingPackagedFileMakesItUnusable) {
    MasterFolders folders;
    LogCapture log;
    SqliteDatabase db("absent.db");
    EXPECT_FALSE(db.usable());
    EXPECT_TRUE(log.contains("absent.db"));
    EXPECT_TRUE(log.contains("missing"));
    // Drops what the constructor logged, so the next message can only come from the query, which
    // returns an empty result here instead of throwing.
    log.clear();
    EXPECT_FALSE(db.query("select 1"));
    EXPECT_TRUE(log.contains("not usable"));
    // SQLite creates an empty file by default when it opens a path that does not exist; none may
    // be left behind here.
    EXPECT_FALSE(fs::exists(db.workingPath()));
}

TEST(SqliteDatabase, AnUnreachableUrlSourceMakesItUnusable) {
    MasterFolders folders;
    Paths::setAssets("https://127.0.0.1:1/assets");
    LogCapture log;
    SqliteDatabase db("t.db");
    EXPECT_FALSE(db.usable());
    EXPECT_TRUE(log.contains("cannot fetch https://127.0.0.1:1/assets/t.db"));
}

// Where the packaged assets live inside an app archive they are reached as a URL.
TEST(SqliteDatabase, AUrlSourceIsFetchedAndCopied) {
    MasterFolders folders;
    folders.sql("t.db", "CREATE TABLE t (v INTEGER); INSERT INTO t VALUES (5);");
    std::ostringstream bytes;
    bytes << std::ifstream((fs::path(folders.assets()) / "t.db").string(), std::ios::binary).rdbuf();
    const std::string body = bytes.str();

    TestCertificate cert;
    const std::string caFile = (fs::path(folders.root()) / "ca.pem").string();
    cert.writePem(caFile);
    TestHttpsServer server(cert);
    // The handler holds body by reference. body is declared before the server and so is destroyed
    // after it.
    server.http().Get("/pack/t.db", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, "application/octet-stream");
    });
    server.start();
    HttpClient::Settings trust;
    trust.caFile = caFile;
    trust.totalTimeout = std::chrono::seconds(5);

    // The base ends in /pack, so t.db is requested as /pack/t.db, the one route registered.
    // absent.db has no route and gets the 404 checked below.
    Paths::setAssets(server.url("/pack"));
    SqliteDatabase db("t.db", trust);
    ASSERT_TRUE(db.usable());
    EXPECT_EQ(std::get<int32_t>(*db.query("select v from t")->rows.at(0).find("v")), 5);

    LogCapture log;
    SqliteDatabase missing("absent.db", trust);
    EXPECT_FALSE(missing.usable());
    EXPECT_TRUE(log.contains("HTTP status 404"));
}

TEST(SqliteDatabase, AQueryThatRunsAwayIsStoppedWithOneClearLine) {
    MasterFolders folders;
    // Each view trips a different limit. forever never yields a row, since n starts at 1 and n < 0
    // never holds, so only the time limit can end it. hungry doubles s at each step, reaching 2^30
    // characters at n = 31, and the sort has to hold the strings. many gives 200000 rows, twice
    // the row limit.
    folders.sql("t.db",
                "CREATE TABLE t (v INTEGER);"
                // Endless: counts up for ever (time), and piles up text (memory).
                "CREATE VIEW forever AS WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c) "
                "SELECT n FROM c WHERE n < 0;"
                "CREATE VIEW hungry AS WITH RECURSIVE c(n, s) AS (SELECT 1, 'x' UNION ALL "
                "SELECT n + 1, s || s FROM c WHERE n < 40) SELECT length(s) AS l FROM c ORDER BY s;"
                "CREATE VIEW many AS WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c "
                "WHERE n < 200000) SELECT n FROM c;");
    SqliteDatabase db("t.db");
    for (const auto& [sql, why] : std::vector<std::pair<std::string, std::string>>{
             {"select * from forever", "query refused, it ran longer than 3000 ms"},
             {"select * from hungry", "query refused, it needed more than"},
             {"select * from many", "query refused, more than 100000 rows"}}) {
        try {
            db.query(sql);
            ADD_FAILURE() << sql << " was not stopped";
        } catch (const SqliteException& e) {
            EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << sql << ": " << e.what();
        }
    }
}

TEST(SqliteDatabase, ALinkPlantedAtTheCopysTemporaryNameIsNotWrittenThrough) {
    MasterFolders folders;
    folders.sql("t.db", "CREATE TABLE t (v INTEGER); INSERT INTO t VALUES (1);");
    const fs::path victim = fs::path(folders.root()) / "victim.txt";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // database is constructed.
    std::ofstream(victim) << "keep me";
    fs::create_symlink(victim, fs::path(folders.data()) / "t.db.tmp");
    SqliteDatabase db("t.db");
    ASSERT_TRUE(db.usable());
    EXPECT_EQ(std::get<int32_t>(*db.query("select v from t")->rows.at(0).find("v")), 1);
    std::ifstream in(victim);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "keep me");
    // Renaming the planted link into place would leave the working path itself a link to the
    // victim file.
    EXPECT_FALSE(fs::is_symlink(db.workingPath()));
}
