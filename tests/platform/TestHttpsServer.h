/*
 * Builds a P-256 key and a certificate signed with it, and serves HTTPS with them from a
 * background thread. The certificate comes first, then the server made from it, then the handlers,
 * then start(); url() gives a usable address only after that, since the port is chosen on binding.
 * A handler can park itself in hold() to play an unresponsive service until release() or stop()
 * lets it go.
 */
#pragma once
// A real HTTPS server on 127.0.0.1 (an ephemeral port) for tests, with a throwaway self-signed
// certificate made in memory. Trust it by pointing the client's CA file at TestCertificate::writePem.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <httplib.h>
#include <memory>
#include <mutex>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdexcept>
#include <string>
#include <thread>

class TestCertificate {
public:
    // A certificate for the address 127.0.0.1 only; commonName tells two of them apart.
    explicit TestCertificate(const std::string& commonName = "Orvane test server") {
        key_.reset(EVP_EC_gen("P-256"));
        cert_.reset(X509_new());
        if (!key_ || !cert_) throw std::runtime_error("cannot make a test key");
        X509* x = cert_.get();
        // Versions count from zero, so 2 means X.509 v3, the version that allows the extensions
        // added below.
        X509_set_version(x, 2);
        // Shared by all certificates in the process, so each gets its own serial number.
        static long serial = 1;
        ASN1_INTEGER_set(X509_get_serialNumber(x), serial++);
        // Valid from an hour ago until a day from now, so a small clock difference does not make
        // it look not yet valid.
        X509_gmtime_adj(X509_getm_notBefore(x), -3600);
        X509_gmtime_adj(X509_getm_notAfter(x), 24 * 3600);
        X509_set_pubkey(x, key_.get());
        X509_NAME* name = X509_get_subject_name(x);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
        // Issuer and subject are the same name, and CA:TRUE below lets a client use this one
        // certificate as its trust anchor.
        X509_set_issuer_name(x, name);
        addExtension(NID_basic_constraints, "critical,CA:TRUE");
        addExtension(NID_key_usage, "critical,digitalSignature,keyCertSign");
        addExtension(NID_subject_alt_name, "IP:127.0.0.1");
        // Signing comes last because the signature covers every field and extension set above.
        if (X509_sign(x, key_.get(), EVP_sha256()) == 0)
            throw std::runtime_error("cannot sign the test certificate");
    }
    X509* cert() const { return cert_.get(); }
    EVP_PKEY* key() const { return key_.get(); }
    void writePem(const std::string& path) const {
        std::FILE* f = std::fopen(path.c_str(), "w");
        if (!f || PEM_write_X509(f, cert_.get()) != 1) throw std::runtime_error("cannot write " + path);
        std::fclose(f);
    }

private:
    void addExtension(int nid, const char* value) {
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        // The certificate is passed as both issuer and subject because it signs itself.
        X509V3_set_ctx(&ctx, cert_.get(), cert_.get(), nullptr, nullptr, 0);
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        if (!ext) throw std::runtime_error("cannot make a certificate extension");
        X509_add_ext(cert_.get(), ext, -1);
        // X509_add_ext stores its own copy, so this one is still ours to free.
        X509_EXTENSION_free(ext);
    }
    struct KeyFree {
        void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
    };
    struct CertFree {
        void operator()(X509* c) const { X509_free(c); }
    };
    std::unique_ptr<EVP_PKEY, KeyFree> key_;
    std::unique_ptr<X509, CertFree> cert_;
};

class TestHttpsServer {
public:
    explicit TestHttpsServer(const TestCertificate& cert) : server_(cert.cert(), cert.key()) {
        if (!server_.is_valid()) throw std::runtime_error("cannot set up the test HTTPS server");
    }
    ~TestHttpsServer() { stop(); }
    TestHttpsServer(const TestHttpsServer&) = delete;
    TestHttpsServer& operator=(const TestHttpsServer&) = delete;

    // Add handlers before start().
    httplib::SSLServer& http() { return server_; }

    void start() {
        // Binding happens on the calling thread, so the port is known, and a failure can throw to
        // the test, before the listening thread exists.
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("cannot bind the test HTTPS server");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Waits for the listening loop to come up, for five seconds at most.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!server_.is_running() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void stop() {
        // Handlers parked in hold() are let go first; otherwise the join below would have to wait
        // for their limits to run out.
        release();
        // False before start() and after an earlier stop(), so the destructor can follow an
        // explicit stop().
        if (thread_.joinable()) {
            server_.stop();
            thread_.join();
        }
    }
    int port() const { return port_; }
    std::string url(const std::string& path, const std::string& host = "127.0.0.1") const {
        return "https://" + host + ":" + std::to_string(port_) + path;
    }

    // For a handler that must not answer: waits until the test releases it (or the server stops),
    // never longer than the limit.
    void hold(std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        std::unique_lock lock(mutex_);
        // The flag is checked before waiting and after each wake-up, so a release() that came
        // first is not missed. It is never reset: after one release, later calls return at once.
        released_.wait_for(lock, limit, [this] { return isReleased_; });
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            isReleased_ = true;
        }
        released_.notify_all();
    }

private:
    httplib::SSLServer server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable released_;
    bool isReleased_ = false;
};
