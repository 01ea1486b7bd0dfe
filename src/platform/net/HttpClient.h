#pragma once
// The platform's HTTP client: asynchronous GETs of text or pictures, completed on the main
// thread. Only http and https addresses are fetched, and file:// addresses below the one
// directory the client is given (the game's bundled files). Failures never throw: the request
// ends not succeeded.

#include "platform/net/HttpRequest.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Bounds of one kind of request.
struct HttpLimits {
    std::size_t MaxBytes = 1 << 20;   // a longer body aborts the transfer
    float ConnectTimeoutSeconds = 10; // real seconds to reach the server
    float TotalTimeoutSeconds = 30;   // real seconds for the whole transfer
};

struct HttpClientSettings {
    HttpLimits Text{1 << 20, 10, 30};    // a feed: 1 MB
    HttpLimits Picture{4 << 20, 10, 60}; // a picture: 4 MB
    int MaxRedirects = 3;                // followed only to http and https
    // The largest picture, refused before a pixel is decoded: what the largest placement shows.
    // The full-screen cross-promotion ad is 1280x720 of the 1920x1080 canvas, so 2048x1152 stays
    // sharp in a window up to 3072x1728 and takes 9 MB decoded (a 4096x4096 one would take 64 MB).
    int MaxPictureSide = 2048;            // pixels, either side
    long MaxPicturePixels = 2048L * 1152; // pixels in all
    std::string FileRoot;                 // file:// is served only below this directory; empty: never
};

// The picture formats a feed may carry. Anything else (Radiance HDR, GIF, BMP, PSD ...) is never
// handed to a decoder: their decoders are the ones a hostile server would aim at.
enum class PictureFormat { None, Png, Jpeg };

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Starts a GET. The request completes on the main thread, at the latest when the limits run
    // out; an address the client does not fetch completes, not succeeded, without a transfer.
    virtual std::shared_ptr<HttpRequest> Get(const std::string& url, HttpBody kind) = 0;

    // Whether this address may be fetched: http or https with a host, or file:// naming a path
    // inside `fileRoot` (when not empty); only printable ASCII without spaces or quotes.
    static bool IsFetchableUrl(std::string_view url, const std::string& fileRoot);
    // What a picture body is, told by its signature (its first bytes) and the server's
    // Content-Type: "image/png" or "image/jpeg", or none at all (a bundled file). None when the
    // two do not name PNG or JPEG, whatever the other says. Every backend asks before decoding.
    static PictureFormat PictureFormatOf(std::string_view bytes, std::string_view contentType);
};

} // namespace engine
