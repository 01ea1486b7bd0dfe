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
    : AppServices(std::move(applicationIdentifier)), OpenerProgram(std::move(opener)) {}

DesktopAppServices::~DesktopAppServices() {
    ReapOpeners(false);
    // Openers still running (a browser started in their place) are collected by their waiting
    // thread, or by the system once the game has ended.
    for (Opener& opener : Running)
        opener.Waiter.detach();
}

std::string DesktopAppServices::DesktopLink(const std::string& url) {
    if (IsStoreLink(url))
        return "https://play.google.com/store/apps/details?id=" + url.substr(StoreLinkPrefix.size());
    return url;
}

bool DesktopAppServices::Launch(const std::string& url) {
    ReapOpeners(false);
    std::string link = DesktopLink(url);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener reads nothing from the game's input and gets none of its open files (the saved
    // game, sockets): it may outlive the game as the browser it starts.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    char* argv[] = {OpenerProgram.data(), link.data(), nullptr};
    pid_t pid = 0;
    int result = posix_spawnp(&pid, OpenerProgram.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        Log::Warning("could not open '" + link + "': " + OpenerProgram + ": " + std::strerror(result));
        return false;
    }
    Running.push_back(Watch(pid));
    return true;
}

// A thread waits for the opener, so it is collected as soon as it ends, not left a zombie
// until the next link.
DesktopAppServices::Opener DesktopAppServices::Watch(pid_t pid) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread waiter([pid, done] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        done->store(true);
    });
    return {pid, std::move(waiter), std::move(done)};
}

void DesktopAppServices::ReapOpeners(bool wait) {
    std::erase_if(Running, [wait](Opener& opener) {
        if (!wait && !opener.Done->load()) return false;
        opener.Waiter.join();
        return true;
    });
}

} // namespace engine
