#pragma once
// App services of the desktop: links go to the desktop's opener (xdg-open), started directly
// with the link as its one argument, never through a shell. Store links, which a desktop has
// no app for, open as the store's web page.

#include "platform/app/AppServices.h"

#include <sys/types.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace engine {

class DesktopAppServices : public AppServices {
public:
    // `opener` is the program that opens a link, looked up on PATH unless it holds a '/'.
    explicit DesktopAppServices(std::string applicationIdentifier, std::string opener = "xdg-open");
    ~DesktopAppServices() override;

    // The link as the desktop opens it: "market://details?id=X" becomes the store's web page.
    static std::string DesktopLink(const std::string& url);

    // Forgets openers that have finished; with `wait`, waits for all of them first. Each opener
    // is collected by the system as soon as it ends either way.
    void ReapOpeners(bool wait);

protected:
    bool Launch(const std::string& url) override;

private:
    struct Opener {
        pid_t Pid;
        std::thread Waiter;                      // waits for the process, then ends
        std::shared_ptr<std::atomic<bool>> Done; // set by the waiter
    };
    static Opener Watch(pid_t pid);

    std::string OpenerProgram;
    std::vector<Opener> Running;
};

} // namespace engine
