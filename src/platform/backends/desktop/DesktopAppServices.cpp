#include "platform/backends/desktop/DesktopAppServices.h"

#include "platform/engine/Log.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>

extern char** environ;

namespace engine {

DesktopAppServices::DesktopAppServices(std::string applicationIdentifier, std::string opener)
    : AppServices(std::move(applicationIdentifier)), Opener(std::move(opener)) {}

DesktopAppServices::~DesktopAppServices() {
    ReapOpeners(false);
}

std::string DesktopAppServices::DesktopLink(const std::string& url) {
    constexpr std::string_view store = "market://details?id=";
    if (url.size() >= store.size() && url.compare(0, store.size(), store) == 0)
        return "https://play.google.com/store/apps/details?id=" + url.substr(store.size());
    return url;
}

bool DesktopAppServices::Launch(const std::string& url) {
    ReapOpeners(false);
    std::string link = DesktopLink(url);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener reads nothing from the game's input.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    char* argv[] = {Opener.data(), link.data(), nullptr};
    pid_t pid = 0;
    int result = posix_spawnp(&pid, Opener.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        Log::Warning("could not open '" + link + "': " + Opener + ": " + std::strerror(result));
        return false;
    }
    Running.push_back(pid);
    return true;
}

void DesktopAppServices::ReapOpeners(bool wait) {
    std::erase_if(Running, [wait](pid_t pid) {
        int status = 0;
        pid_t done;
        do {
            done = waitpid(pid, &status, wait ? 0 : WNOHANG);
        } while (done < 0 && errno == EINTR);
        return done != 0; // finished, or not ours to wait for any more
    });
}

} // namespace engine
