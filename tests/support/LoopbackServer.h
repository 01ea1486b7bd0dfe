#pragma once
// A real HTTP server on 127.0.0.1 inside the test process, on a port of its own: serves texts
// and bytes, redirects, endless bodies and responses that stall until the server stops (at the
// latest after ten seconds), and counts the requests per path.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace testsupport {

class LoopbackServer {
public:
    // With `tls`, an https server whose certificate is self-signed: no verifying client trusts it.
    explicit LoopbackServer(bool tls = false);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return BoundPort; }
    // "http://127.0.0.1:PORT" (or https), the base of every address.
    std::string Base() const;
    std::string Url(const std::string& path) const { return Base() + path; }

    void Serve(const std::string& path, std::string body, int status = 200,
               std::string contentType = "text/xml");
    void Redirect(const std::string& path, const std::string& location);
    // Answers nothing until the server stops.
    void Stall(const std::string& path);
    // Streams a body without a length, in 64 KB chunks, up to `limit` bytes.
    void Endless(const std::string& path, std::size_t limit);

    int Hits(const std::string& path) const;
    // Stalled requests the server is holding right now, their answers not yet sent.
    int Holding() const { return Held; }
    // Blocks until the path has had this many requests, or the real-time bound passed.
    bool WaitForHits(const std::string& path, int count,
                     std::chrono::milliseconds bound = std::chrono::seconds(5));
    // Bytes the endless bodies have handed to the network so far.
    std::size_t StreamedBytes() const { return Streamed; }
    // Stops answering and releases stalled responses; the port then refuses connections.
    void Stop();

private:
    void Count(const std::string& path);

    std::unique_ptr<httplib::Server> Server;
    std::thread Listener;
    int BoundPort = 0;
    bool Tls = false;
    mutable std::mutex Mutex;
    std::condition_variable Released;
    std::condition_variable Arrived;
    bool Stopping = false;
    std::map<std::string, int> HitCount;
    std::atomic<std::size_t> Streamed{0};
    std::atomic<int> Held{0};
};

} // namespace testsupport
