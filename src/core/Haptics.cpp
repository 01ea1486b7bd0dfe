/*
 * Lets a vibration through only when a sound manager exists, its status is exactly 1 and a world
 * is current, so callers need no checks.
 */
#include "core/Haptics.h"

#include "core/SoundManager.h"

#include "platform/app/AppServices.h"
#include "platform/engine/World.h"

namespace game {

void Haptics::Pulse(int milliseconds) {
    SoundManager* sound = SoundManager::Instance();
    if (!sound || sound->GetSoundStatus() != 1 || !engine::World::HasCurrent()) return;
    if (auto* services = engine::World::Current().FindService<engine::AppServices>())
        services->Vibrate(milliseconds);
}

} // namespace game
