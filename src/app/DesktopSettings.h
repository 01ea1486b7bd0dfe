#pragma once
// Keeps the settings file in step with the running game: writes its quality and sound into the
// saved game at start, and rewrites the file when the player changes one of its settings in the
// game (the settings panel, F11, resizing the window). Values given on the command line for one
// run are not written back.

#include "app/SettingsFile.h"

#include <filesystem>

namespace engine {
class PreferenceStore;
}

namespace app {

class DesktopSettings {
public:
    // No file: nothing is read or written (tests and benchmarks that open a window themselves).
    DesktopSettings() = default;
    DesktopSettings(std::filesystem::path file, PlayerSettings loaded)
        : File(std::move(file)), Saved(loaded) {}

    const PlayerSettings& Values() const { return Saved; }
    // The file's quality and sound become the saved game's (a player edited the file last).
    void ApplyToSavedGame(engine::PreferenceStore& prefs);
    // Each frame: a quality or sound the game has stored since is written to the file.
    void Watch(const engine::PreferenceStore& prefs);
    void FullscreenChanged(bool fullscreen);
    // The window's size in window units after a resize while windowed.
    void WindowResized(int width, int height);

private:
    void Write();

    SettingsFile File{""};
    PlayerSettings Saved;
    int SeenQuality = -1, SeenSound = -1; // as the saved game held them at the last look
};

} // namespace app
