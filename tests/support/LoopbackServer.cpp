/*
 * Runs an httplib server on its own thread so tests can make real requests to 127.0.0.1. The
 * constructor binds a port and waits for the listener; tests then register GET handlers, which run
 * on the server's threads. Each handler records its hit under Mutex and signals Arrived, which
 * wakes WaitForHits. Stop sets Stopping under the same mutex and signals Released, which wakes
 * stalled handlers.
 */
#include "LoopbackServer.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <chrono>
#include <vector>

namespace testsupport {
namespace {
constexpr auto StallBound = std::chrono::seconds(10); // a stalled response gives up by itself

// An https server with a fresh self-signed certificate for 127.0.0.1.
std::unique_ptr<httplib::Server> MakeTlsServer() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    X509_set_issuer_name(cert, name);
    // Signing comes last because the signature covers the fields set above. Issuer and subject are
    // the same name and the key signs itself, hence self-signed.
    X509_sign(cert, key, EVP_sha256());
    auto server = std::make_unique<httplib::SSLServer>(cert, key);
    // The server's TLS context keeps its own references, so the local ones can go.
    X509_free(cert);
    EVP_PKEY_free(key);
    return server;
}
} // namespace

LoopbackServer::LoopbackServer(bool tls)
    : Server(tls ? MakeTlsServer() : std::make_unique<httplib::Server>()), Tls(tls) {
    Server->set_tcp_nodelay(true);
    Server->set_keep_alive_max_count(1); // no idle connection holds up stopping the server
    // Binding before the thread starts means the port is known once the constructor returns.
    BoundPort = Server->bind_to_any_port("127.0.0.1");
    Listener = std::thread([this] { Server->listen_after_bind(); });
    // Stop calls stop() only on a running server, so returning earlier could leave its join
    // waiting on a listener that was never told to end.
    while (!Server->is_running())
        std::this_thread::yield();
}

LoopbackServer::~LoopbackServer() {
    Stop();
}

// Stalled handlers are released first: the listener ends only after its running handlers do, so
// the join could otherwise wait out StallBound. A second call, such as the destructor's after an
// explicit Stop, finds nothing to join.
void LoopbackServer::Stop() {
    {
        std::lock_guard lock(Mutex);
        Stopping = true;
    }
    Released.notify_all();
    if (Server->is_running()) Server->stop();
    if (Listener.joinable()) Listener.join();
}

std::string LoopbackServer::Base() const {
    return (Tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(BoundPort);
}

void LoopbackServer::Count(const std::string& path) {
    {
        std::lock_guard lock(Mutex);
        ++HitCount[path];
    }
    Arrived.notify_all();
}

bool LoopbackServer::WaitForHits(const std::string& path, int count, std::chrono::milliseconds bound) {
    std::unique_lock lock(Mutex);
    // The condition is tested before waiting, so earlier hits count too; a path not yet requested
    // reads as 0.
    return Arrived.wait_for(lock, bound, [&] { return HitCount[path] >= count; });
}

int LoopbackServer::Hits(const std::string& path) const {
    std::lock_guard lock(Mutex);
    auto found = HitCount.find(path);
    return found == HitCount.end() ? 0 : found->second;
}

void LoopbackServer::Serve(const std::string& path, std::string body, int status, std::string contentType) {
    Server->Get(path,
                [this, path, body, status, contentType](const httplib::Request&, httplib::Response& res) {
                    Count(path);
                    res.status = status;
                    res.set_content(body, contentType);
                });
}

void LoopbackServer::Redirect(const std::string& path, const std::string& location) {
    Server->Get(path, [this, path, location](const httplib::Request&, httplib::Response& res) {
        Count(path);
        res.set_redirect(location);
    });
}

void LoopbackServer::Stall(const std::string& path) {
    Server->Get(path, [this, path](const httplib::Request&, httplib::Response& res) {
        ++Held; // before the hit counts, so a test that saw the hit sees it held
        Count(path);
        {
            std::unique_lock lock(Mutex);
            Released.wait_for(lock, StallBound, [this] { return Stopping; });
        }
        --Held;
        res.status = 503;
    });
}

void LoopbackServer::Endless(const std::string& path, std::size_t limit) {
    Server->Get(path, [this, path, limit](const httplib::Request&, httplib::Response& res) {
        Count(path);
        res.set_chunked_content_provider("application/octet-stream",
                                         [this, limit](size_t offset, httplib::DataSink& sink) {
                                             static const std::vector<char> chunk(64 * 1024, 'x');
                                             // The limit is checked only between whole chunks:
                                             // with 100000, offsets 0 and 65536 each send 65536
                                             // bytes, and the call at 131072 ends the body.
                                             if (offset >= limit) {
                                                 sink.done();
                                                 return true;
                                             }
                                             // A failed write, as when the client has gone, ends
                                             // the response and is not counted.
                                             if (!sink.write(chunk.data(), chunk.size())) return false;
                                             Streamed += chunk.size();
                                             return true;
                                         });
    });
}

} // namespace testsupport
