/*
 * Passes quality and sound both ways between the settings file and the preference store.
 * ApplyToSavedGame has to run before the first Watch, because it sets the Seen values Watch
 * compares with. Window changes arrive through their own calls and are written when they differ
 * from Saved.
 */
#include "app/DesktopSettings.h"

#include "core/GameUtils.h"
#include "platform/prefs/PreferenceStore.h"

namespace app {
namespace {
constexpr int DefaultQuality = 1, DefaultSound = 1;
}

void DesktopSettings::ApplyToSavedGame(engine::PreferenceStore& prefs) {
    if (File.FilePath().empty()) return;
    // A setting the file leaves out keeps the saved game's own value.
    if (Saved.Quality) prefs.SetInt(game::GameUtils::TAG_GRAPHICS, *Saved.Quality);
    if (Saved.Sound) prefs.SetInt(game::GameUtils::TAG_SOUND, *Saved.Sound ? 1 : 0);
    if (Saved.Quality || Saved.Sound) prefs.Save();
    // Read back after the writes, so Watch does not take the file's values for a player's change.
    SeenQuality = prefs.GetInt(game::GameUtils::TAG_GRAPHICS, DefaultQuality);
    SeenSound = prefs.GetInt(game::GameUtils::TAG_SOUND, DefaultSound);
}

void DesktopSettings::Watch(const engine::PreferenceStore& prefs) {
    if (File.FilePath().empty()) return;
    int quality = prefs.GetInt(game::GameUtils::TAG_GRAPHICS, DefaultQuality);
    int sound = prefs.GetInt(game::GameUtils::TAG_SOUND, DefaultSound);
    if (quality == SeenQuality && sound == SeenSound) return;
    // Only the codes the file can hold; another stored value leaves the file's as it was.
    if (quality != SeenQuality && quality >= 0 && quality <= 2) Saved.Quality = quality;
    if (sound != SeenSound && (sound == 0 || sound == 1)) Saved.Sound = sound == 1;
    // Remembered even when out of range, so such a value causes one write, not one a frame.
    SeenQuality = quality;
    SeenSound = sound;
    Write();
}

void DesktopSettings::FullscreenChanged(bool fullscreen) {
    if (Saved.Fullscreen == fullscreen) return;
    Saved.Fullscreen = fullscreen;
    Write();
}

void DesktopSettings::WindowResized(int width, int height) {
    std::pair<int, int> size{width, height};
    if (Saved.WindowSize == size) return;
    Saved.WindowSize = size;
    Write();
}

void DesktopSettings::Write() {
    if (!File.FilePath().empty()) File.Save(Saved);
}

} // namespace app
