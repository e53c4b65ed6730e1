/*
 * Runs HttpClient against a local HTTPS server and checks which outcomes count as replies, which
 * as network errors, and when callbacks run. The fixture writes the server's certificate to a
 * file, and settings() hands that file to each client so that the server is accepted. Results of
 * get() wait in MainThread's queue until a test drains it or an engine frame runs, while
 * getBlocking() returns its result directly. Tests that ask for /hang call server.release()
 * afterwards, so that its handler can finish.
 */
#include "platform/net/HttpClient.h"
#include "platform/core/MainThread.h"
#include "tests/platform/HeadlessEngine.h"
#include "tests/platform/TempFolder.h"
#include "tests/platform/TestHttpsServer.h"
#include <gtest/gtest.h>
#include <optional>

using namespace std::chrono_literals;

namespace {

// A trusted local server answering the kinds of reply a time or data service might give.
struct HttpFixture : ::testing::Test {
    // Order matters here: the server is built from cert and caFile from dir, and members are
    // initialised in the order they are declared.
    TempFolder dir{"http"};
    TestCertificate cert;
    TestHttpsServer server{cert};
    std::string caFile = dir / "ca.pem";

    void SetUp() override {
        cert.writePem(caFile);
        auto& http = server.http();
        http.Get("/time", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"st": 1700000000.25})", "application/json");
        });
        http.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("internal error", "text/plain");
        });
        http.Get("/page", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html><body>メンテナンス中</body></html>", "text/html; charset=utf-8");
        });
        http.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
            // The length is given because the data holds a zero byte: built from the bare literal,
            // the string would end after the three bytes of the byte-order mark.
            res.set_content(std::string("\xEF\xBB\xBF\x00\xFF\x01", 6), "application/octet-stream");
        });
        http.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
            server.hold();
            res.set_content("late", "text/plain");
        });
        // 10 MB announced up front, and 10 MB streamed without a length.
        http.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            // 10,485,760 bytes, ten times the limit that settings() sets, so a client can refuse
            // it by its announced length.
            res.set_content(std::string(size_t(10) << 20, 'x'), "text/plain");
        });
        http.Get("/big-stream", [](const httplib::Request&, httplib::Response& res) {
            // The provider is called again with the offset reached so far. Each call sends 65,536
            // bytes, so a full reply takes 160 calls. When the client hangs up, write() returns
            // false, and returning that ends the stream early.
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= (size_t(10) << 20)) {
                    sink.done();
                    return true;
                }
                std::string chunk(64 * 1024, 'y');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        server.start();
    }

    HttpClient::Settings settings(std::chrono::milliseconds total = 2000ms) {
        HttpClient::Settings s;
        s.caFile = caFile;
        s.connectTimeout = 1000ms;
        s.totalTimeout = total;
        // 1,048,576 bytes: far above the small replies and far below the two 10 MB ones.
        s.maxBodyBytes = size_t(1) << 20;
        return s;
    }
};

// Runs the main loop's posted work until the client has delivered everything (at most a few seconds).
void drainUntilDone(const HttpClient& client) {
    // The 5 s limit is longer than the total timeout of any client passed here, so a request that
    // times out still gets to deliver its error.
    auto until = std::chrono::steady_clock::now() + 5s;
    while (client.pending() > 0 && std::chrono::steady_clock::now() < until) {
        MainThread::drain();
        std::this_thread::sleep_for(2ms);
    }
    // One last pass for work posted after the loop's final drain.
    MainThread::drain();
}

HttpResponse getAndWait(HttpClient& client, const std::string& url) {
    std::optional<HttpResponse> got;
    client.get(url, [&](const HttpResponse& r) { got = r; });
    drainUntilDone(client);
    // A missing result fails the test without stopping it; the caller then gets a default response
    // to check.
    if (!got) ADD_FAILURE() << "no result for " << url;
    return got.value_or(HttpResponse{});
}

} // namespace

TEST_F(HttpFixture, RepliesArriveWithStatusAndBody) {
    HttpClient client(settings());
    struct Case {
        const char* path;
        long status;
        std::string body;
    };
    for (const auto& c :
         {Case{"/time", 200, R"({"st": 1700000000.25})"}, Case{"/fail", 500, "internal error"},
          Case{"/page", 200, "<html><body>メンテナンス中</body></html>"}}) {
        HttpResponse r = getAndWait(client, server.url(c.path));
        // A 500 is still an answer from the server, so it must come back with its status and body
        // and not as a network error.
        EXPECT_FALSE(r.isNetworkError) << c.path << ": " << r.error;
        EXPECT_EQ(r.status, c.status) << c.path;
        EXPECT_EQ(r.text(), c.body) << c.path;
        EXPECT_TRUE(r.error.empty()) << c.path;
    }
    // Bytes come through untouched; only the text view drops a byte-order mark.
    HttpResponse r = getAndWait(client, server.url("/bytes"));
    // An assertion that stops the test, since the next lines index into the bytes.
    ASSERT_EQ(r.bytes().size(), 6u);
    EXPECT_EQ(r.bytes()[3], 0x00);
    EXPECT_EQ(r.bytes()[4], 0xFF);
    EXPECT_EQ(r.text(), std::string_view("\x00\xFF\x01", 3));
}

TEST_F(HttpFixture, FailuresAreNetworkErrorsWithAReason) {
    // This certificate is never written to caFile, so a client made by settings() has no reason to
    // accept its server.
    TestCertificate stranger("Someone else");
    TestHttpsServer untrusted(stranger);
    untrusted.http().Get("/time", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"st": 1})", "application/json");
    });
    untrusted.start();
    int closedPort = 0;
    {
        // Started only to obtain a port, which is read before the scope destroys the server; the
        // "connect" case then finds nobody listening there.
        TestHttpsServer gone(cert);
        gone.start();
        closedPort = gone.port();
    }

    // Short, because the /hang case has to wait the whole limit out.
    HttpClient client(settings(400ms));
    struct Case {
        std::string url;
        const char* reason; // a word the error text must hold
    };
    for (const auto& c : {
             Case{server.url("/hang"), "Timeout"},                // no answer
             Case{server.url("/big"), "larger than"},             // 10 MB announced
             Case{server.url("/big-stream"), "larger than"},      // 10 MB streamed
             Case{untrusted.url("/time"), "certificate"},         // signed by no one we trust
             Case{server.url("/time", "localhost"), "localhost"}, // trusted, but not for this name
             Case{"https://127.0.0.1:" + std::to_string(closedPort) + "/time", "connect"},
             Case{"ftp://127.0.0.1/file", "protocol"},
             Case{"not an address", "URL"},
         }) {
        HttpResponse r = getAndWait(client, c.url);
        EXPECT_TRUE(r.isNetworkError) << c.url;
        // Even when part of a streamed body had arrived before the limit was passed, none of it is
        // handed on.
        EXPECT_TRUE(r.body.empty()) << c.url;
        // The search is case-sensitive: "Timeout" would not match "timeout".
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.url << ": " << r.error;
    }
    server.release();
}

TEST_F(HttpFixture, WithoutTheCaFileTheThrowawayCertificateIsRefused) {
    HttpClient::Settings s = settings();
    s.caFile.clear(); // the system's certificates only
    HttpClient client(s);
    HttpResponse r = getAndWait(client, server.url("/time"));
    EXPECT_TRUE(r.isNetworkError);
    EXPECT_NE(r.error.find("certificate"), std::string::npos) << r.error;
}

TEST_F(HttpFixture, ResultsReachGameCodeOnlyThroughTheMainLoop) {
    HeadlessEngine h;
    HttpClient client(settings());
    const auto mainThread = std::this_thread::get_id();
    int calls = 0;
    bool onMainThread = false;
    client.get(server.url("/time"), [&](const HttpResponse& r) {
        ++calls;
        onMainThread = std::this_thread::get_id() == mainThread;
        EXPECT_EQ(r.status, 200);
    });
    // The worker has finished and posted, but nothing runs until the engine's next frame.
    auto until = std::chrono::steady_clock::now() + 5s;
    // Waits without draining, so the posted result stays in the queue and the check that no call
    // was made means something.
    while (MainThread::pending() == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(1ms);
    ASSERT_GT(MainThread::pending(), 0u);
    EXPECT_EQ(calls, 0);
    h.frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(onMainThread);
    EXPECT_EQ(client.pending(), 0u);
}

TEST_F(HttpFixture, AHangingRequestHoldsUpNeitherOthersNorShutdown) {
    // Declared outside the client's scope, because it is read after the client is gone.
    bool hangAnswered = false;
    auto started = std::chrono::steady_clock::now();
    {
        HttpClient client(settings(10'000ms));
        client.get(server.url("/hang"), [&](const HttpResponse&) { hangAnswered = true; });
        std::optional<HttpResponse> quick;
        client.get(server.url("/time"), [&](const HttpResponse& r) { quick = r; });
        auto until = std::chrono::steady_clock::now() + 5s;
        // Waits for the quick reply and not for pending() to reach zero: the hanging request keeps
        // that at 1, so drainUntilDone would use up its full 5 s.
        while (!quick && std::chrono::steady_clock::now() < until) {
            MainThread::drain();
            std::this_thread::sleep_for(2ms);
        }
        ASSERT_TRUE(quick.has_value());
        EXPECT_EQ(quick->status, 200);
        EXPECT_EQ(client.pending(), 1u);
        // The client goes while the other request is still waiting for its answer.
    }
    // It stopped the transfer instead of waiting out the server's 5 s hold or its own 10 s limit.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 4s);
    server.release();
    // Would run a callback that the destroyed client had left in the queue.
    MainThread::drain();
    EXPECT_FALSE(hangAnswered);
}

TEST_F(HttpFixture, ACancelledRequestNeverCallsBack) {
    HttpClient client(settings(3000ms));
    bool called = false;
    auto id = client.get(server.url("/hang"), [&](const HttpResponse&) { called = true; });
    auto quick = client.get(server.url("/time"), [&](const HttpResponse&) { called = true; });
    client.cancel(id);
    // This request may already have finished and posted its result. Nothing has drained the queue
    // since, so its callback cannot have run yet, and cancelling must still silence it.
    client.cancel(quick);
    EXPECT_EQ(client.pending(), 0u);
    server.release();
    // Gives a transfer that was not stopped time to post its result, which the drain would then
    // deliver.
    std::this_thread::sleep_for(100ms);
    MainThread::drain();
    EXPECT_FALSE(called);
}

TEST_F(HttpFixture, TheBlockingFormGivesTheSameResults) {
    HttpClient client(settings(400ms));
    HttpResponse ok = client.getBlocking(server.url("/time"));
    EXPECT_FALSE(ok.isNetworkError) << ok.error;
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.text(), R"({"st": 1700000000.25})");
    HttpResponse big = client.getBlocking(server.url("/big-stream"));
    EXPECT_TRUE(big.isNetworkError);
    // The text is checked because running into the 400 ms limit would be a network error too.
    EXPECT_NE(big.error.find("larger than"), std::string::npos) << big.error;
    EXPECT_EQ(MainThread::pending(), 0u); // nothing was posted: it returned the result directly
}
