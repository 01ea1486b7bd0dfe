/*
 * Connects the object's pointer events to its audio source in Awake, so a press plays the sound
 * and a release stops it. If either component is absent, nothing happens.
 */
#include "level/Horn.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/PointerEvents.h"

namespace game {

void Horn::Awake() {
    if (auto* pointer = GetGameObject().GetComponent<engine::PointerEvents>()) {
        // Each listener asks this Ref for the horn when it fires and does nothing on null.
        engine::Ref<Horn> self(this);
        pointer->OnPointerDown.AddListener([self] {
            if (Horn* horn = self.Get()) horn->OnPointerDown();
        });
        pointer->OnPointerUp.AddListener([self] {
            if (Horn* horn = self.Get()) horn->OnPointerUp();
        });
    }
}

void Horn::OnPointerDown() {
    if (auto* sound = GetGameObject().GetComponent<engine::AudioSource>()) sound->Play();
}

void Horn::OnPointerUp() {
    if (auto* sound = GetGameObject().GetComponent<engine::AudioSource>()) sound->Stop();
}

} // namespace game
