#include "platform/backends/curl/CurlHttpClient.h"

#include "platform/backends/stb/StbPicture.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

constexpr int IdleWaitMilliseconds = 500; // longest sleep of the worker between checks
// How long the client's end waits for the worker to stop; past it the worker is left to end on
// its own (a decoder or a library call that never returns must not hang quitting the game).
constexpr auto StopWait = std::chrono::milliseconds(1000);

// curl's global setup must run once before other curl calls, even if several clients are created
// at the same time.
void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsFileUrl(const std::string& url) {
    return url.size() >= 7 && std::equal(url.begin(), url.begin() + 7, "file://",
                                         [](char a, char b) { return (a | 0x20) == b || a == b; });
}

// curl reads a timeout of 0 as its default or as no limit, so tiny values are raised: 0.0004 s
// becomes 1 ms, while 2.5 s becomes 2500.
long Milliseconds(float seconds) {
    return std::max(1L, static_cast<long>(seconds * 1000.0f));
}

// One transfer, owned by the worker thread from the moment it is handed over.
struct Transfer {
    std::string Url;
    HttpBody Kind = HttpBody::Text;
    HttpLimits Limits;
    std::weak_ptr<HttpRequest> Request;
    std::shared_ptr<std::atomic<bool>> Cancelled;
    const std::atomic<bool>* Stopping = nullptr;
    CURL* Easy = nullptr;
    std::string Body;
    std::string ContentType; // as the server sent it; empty for a file or when none came
    bool TooLarge = false;

    ~Transfer() {
        if (Easy) curl_easy_cleanup(Easy);
    }
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    // With a cap of 100 bytes and 90 buffered, a chunk of 10 still fits and one of 20 ends the
    // transfer.
    if (transfer->Body.size() + bytes > transfer->Limits.MaxBytes) {
        transfer->TooLarge = true;
        return 0; // aborts the transfer: nothing past the cap is buffered
    }
    transfer->Body.append(data, bytes);
    return bytes;
}

// Any result but 0 makes curl abort the transfer. Finish then finds the same flag raised and posts
// nothing.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    return transfer->Cancelled->load() || transfer->Stopping->load() ? 1 : 0;
}

} // namespace

// Shared by the client and its thread, so that a thread left to end on its own still has it.
struct CurlHttpClient::Worker : std::enable_shared_from_this<CurlHttpClient::Worker> {
    Worker(std::shared_ptr<MainThreadQueue> queue, HttpClientSettings settings)
        : Queue(std::move(queue)), Config(std::move(settings)), Multi(curl_multi_init()) {}

    void Start() {
        Thread = std::thread([self = shared_from_this()] { self->Run(); });
    }

    // Asks the thread to stop and waits a moment for it: joined when it ends in time, else left
    // to end on its own (it abandons everything in flight either way).
    void Stop() {
        {
            std::lock_guard lock(Mutex);
            Stopping = true;
            if (Multi) curl_multi_wakeup(Multi);
        }
        if (Ended.wait_for(StopWait) == std::future_status::ready)
            Thread.join();
        else
            Thread.detach();
    }

    void Hand(std::unique_ptr<Transfer> transfer) {
        std::lock_guard lock(Mutex);
        Incoming.push_back(std::move(transfer));
        curl_multi_wakeup(Multi);
    }

    void Run() {
        while (!Stopping) {
            Adopt();
            int running = 0;
            curl_multi_perform(Multi, &running);
            Collect();
            if (Stopping) break;
            curl_multi_poll(Multi, nullptr, 0, IdleWaitMilliseconds, nullptr);
        }
        CleanUp();
        EndedPromise.set_value();
    }

    void CleanUp() {
        std::lock_guard lock(Mutex);
        for (auto& transfer : Active)
            curl_multi_remove_handle(Multi, transfer->Easy);
        Active.clear();
        Incoming.clear();
        curl_multi_cleanup(Multi);
        Multi = nullptr;
    }

    // Takes the transfers handed over since the last pass and starts them.
    void Adopt() {
        std::vector<std::unique_ptr<Transfer>> taken;
        {
            std::lock_guard lock(Mutex);
            // Swapping keeps the lock short: Hand never waits while curl handles are being set up.
            taken.swap(Incoming);
        }
        for (auto& transfer : taken) {
            // Must be set before the handle is added, because OnProgress reads it once the
            // transfer runs.
            transfer->Stopping = &Stopping;
            transfer->Easy = MakeEasy(*transfer);
            if (!transfer->Easy || curl_multi_add_handle(Multi, transfer->Easy) != CURLM_OK) {
                Finish(*transfer, false, 0);
                continue;
            }
            Active.push_back(std::move(transfer));
        }
    }

    CURL* MakeEasy(Transfer& transfer) const {
        CURL* easy = curl_easy_init();
        if (!easy) return nullptr;
        bool file = IsFileUrl(transfer.Url);
        curl_easy_setopt(easy, CURLOPT_URL, transfer.Url.c_str());
        // curl keeps this address here and in the callback options below. The Transfer sits behind
        // a unique_ptr, so it stays put when the Active list grows or shifts.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L); // never wait for a name lookup on shutdown
        // A file URL has to be asked for directly; a web server cannot redirect to one.
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, file ? "file" : "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(Config.MaxRedirects));
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                         Milliseconds(transfer.Limits.ConnectTimeoutSeconds));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(transfer.Limits.TotalTimeoutSeconds));
        // This refuses a body whose announced size is over the cap; OnData counts the bytes for
        // those that announce none.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.Limits.MaxBytes));
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "cargo-truck");
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnData);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
        // curl calls OnProgress only with this set to 0; without it a running transfer could not
        // be cancelled.
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
        return easy;
    }

    // Hands every finished transfer's outcome to the main thread.
    void Collect() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(Multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            auto found = std::find_if(Active.begin(), Active.end(),
                                      [&](const auto& t) { return t->Easy == message->easy_handle; });
            if (found == Active.end()) continue;
            std::unique_ptr<Transfer> transfer = std::move(*found);
            Active.erase(found);
            curl_multi_remove_handle(Multi, transfer->Easy);
            long status = 0;
            curl_easy_getinfo(transfer->Easy, CURLINFO_RESPONSE_CODE, &status);
            const char* type = nullptr;
            if (curl_easy_getinfo(transfer->Easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
                transfer->ContentType = type;
            bool statusOk = IsFileUrl(transfer->Url) || (status >= 200 && status < 300);
            Finish(*transfer, message->data.result == CURLE_OK && statusOk && !transfer->TooLarge,
                   static_cast<int>(status));
        }
    }

    void Finish(Transfer& transfer, bool succeeded, int status) {
        // Released, or abandoned because the client is going away: nobody waits for the outcome.
        if (transfer.Cancelled->load() || Stopping) return;
        std::shared_ptr<Texture> picture;
        if (succeeded && transfer.Kind == HttpBody::Picture &&
            HttpClient::PictureFormatOf(transfer.Body, transfer.ContentType) != PictureFormat::None)
            picture = DecodePicture(transfer.Body, Config.MaxPictureSide, Config.MaxPicturePixels);
        Queue->Post([request = transfer.Request, succeeded, status, body = std::move(transfer.Body),
                     picture = std::move(picture)]() mutable {
            if (std::shared_ptr<HttpRequest> live = request.lock())
                live->Complete(succeeded, status, std::move(body), std::move(picture));
        });
    }

    std::shared_ptr<MainThreadQueue> Queue;
    HttpClientSettings Config;
    CURLM* Multi;
    std::atomic<bool> Stopping{false};
    std::mutex Mutex; // guards Incoming, and Multi against its clean-up while it is woken
    std::vector<std::unique_ptr<Transfer>> Incoming;
    std::vector<std::unique_ptr<Transfer>> Active; // worker thread only
    std::promise<void> EndedPromise;
    std::future<void> Ended = EndedPromise.get_future();
    std::thread Thread;
};

CurlHttpClient::CurlHttpClient(std::shared_ptr<MainThreadQueue> queue, HttpClientSettings settings)
    : Queue(std::move(queue)), Config(std::move(settings)) {
    InitialiseCurlOnce();
    Work = std::make_shared<Worker>(Queue, Config);
    Work->Start();
}

CurlHttpClient::~CurlHttpClient() {
    Work->Stop();
}

std::shared_ptr<HttpRequest> CurlHttpClient::Get(const std::string& url, HttpBody kind) {
    auto request = std::make_shared<HttpRequest>(url, kind);
    if (!IsFetchableUrl(url, Config.FileRoot)) {
        // A refused URL reports its failure through the queue as well, so callers handle it like
        // any other failed request.
        Fail(request);
        return request;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->Url = url;
    transfer->Kind = kind;
    transfer->Limits = kind == HttpBody::Picture ? Config.Picture : Config.Text;
    transfer->Request = request;
    transfer->Cancelled = request->CancelFlag();
    Work->Hand(std::move(transfer));
    return request;
}

void CurlHttpClient::Fail(const std::shared_ptr<HttpRequest>& request) {
    Queue->Post([weak = std::weak_ptr<HttpRequest>(request)] {
        if (std::shared_ptr<HttpRequest> live = weak.lock()) live->Complete(false, 0, {}, nullptr);
    });
}

} // namespace engine
