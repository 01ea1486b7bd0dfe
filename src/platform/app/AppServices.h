#pragma once
// What the game asks of the system it runs on: open a web page or store listing, its own
// application identifier, quitting, keeping the screen awake, a buzz of the device and its
// tilt sensor. Implementations only say how a checked link is handed to the system.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class AppServices {
public:
    explicit AppServices(std::string applicationIdentifier);
    virtual ~AppServices() = default;

    // Opens an http or https address, or a store listing "market://details?id=<package>", with
    // the system's handler. Anything else is refused with a warning. False when refused or the
    // handler could not be started; true does not mean the user saw the page.
    bool OpenUrl(const std::string& url);
    // Whether OpenUrl accepts this link.
    static bool IsOpenableUrl(std::string_view url);
    // The prefix of a store listing link; schemes compare without regard to case, so
    // "MARKET://details?id=" is one too.
    static constexpr std::string_view StoreLinkPrefix = "market://details?id=";
    static bool IsStoreLink(std::string_view url);

    // The game's package name, as its store links use it ("com.example.game").
    const std::string& ApplicationIdentifier() const { return AppId; }

    // Asks the program to end after the current frame.
    void Quit() { QuitAsked = true; }
    bool QuitRequested() const { return QuitAsked; }

    // Keeps the display from dimming or locking while the game runs.
    virtual void SetKeepScreenOn(bool keepOn) { ScreenOn = keepOn; }
    bool KeepScreenOn() const { return ScreenOn; }

    // A short buzz of the device, in milliseconds, where it has a vibration motor; elsewhere
    // nothing happens.
    virtual void Vibrate(int milliseconds) { (void)milliseconds; }
    // Asks for the device's tilt readings (a browser may ask the player first); `answer` is
    // called once, now or on a later frame, with whether readings come. Where there is no
    // sensor to ask for, the steer keys lean a pretend device instead: the answer is yes at once.
    virtual void RequestTiltSensor(std::function<void(bool available)> answer) { answer(true); }

protected:
    // Hands an accepted link to the system; false when that could not be started.
    virtual bool Launch(const std::string& url) = 0;

private:
    std::string AppId;
    bool QuitAsked = false;
    bool ScreenOn = false;
};

} // namespace engine
