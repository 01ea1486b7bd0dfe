#pragma once
// App services of the desktop: links go to the desktop's opener (xdg-open), started directly
// with the link as its one argument, never through a shell. Store links, which a desktop has
// no app for, open as the store's web page.

#include "platform/app/AppServices.h"

#include <sys/types.h>

#include <vector>

namespace engine {

class DesktopAppServices : public AppServices {
public:
    // `opener` is the program that opens a link, looked up on PATH unless it holds a '/'.
    explicit DesktopAppServices(std::string applicationIdentifier, std::string opener = "xdg-open");
    ~DesktopAppServices() override;

    // The link as the desktop opens it: "market://details?id=X" becomes the store's web page.
    static std::string DesktopLink(const std::string& url);

    // Collects openers that have finished; with `wait`, waits for all of them first.
    void ReapOpeners(bool wait);

protected:
    bool Launch(const std::string& url) override;

private:
    std::string Opener;
    std::vector<pid_t> Running;
};

} // namespace engine
