// The level scene's sounds beyond the trucks' engines and the horn: the rain and its thunder on
// the sun, a motor on each gate, a plunge on each water zone, the landslide's rumble on its
// stones, a splash on each tyre's spray, and the jingles of the end screens. Each source is set
// as the mix table says; the sounds of things that freeze with the game pause with it.

#include "scenes/GamePlaySceneParts.h"

#include "level/LevelManager.h"
#include "level/PlayUI.h"

#include "core/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundMix.h"
#include "platform/audio/SoundRecipes.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Light.h"

#include <functional>

namespace scenes::gameplay {

using namespace engine;

namespace {

AudioSource& Speaker(GameObject& object, AudioClipPtr clip, bool pausesWithGame, bool playOnAwake = false) {
    auto& source = object.AddComponent<AudioSource>();
    source.Clip = std::move(clip);
    source.Volume = SoundMix::Effects;
    source.PausesWithGame = pausesWithGame;
    source.PlayOnAwake = playOnAwake;
    return source;
}

void EachBelow(GameObject& root, const std::function<void(GameObject&)>& visit) {
    visit(root);
    for (Transform* child : root.GetTransform().GetChildren())
        EachBelow(child->GetGameObject(), visit);
}

// The rain's bed on the sun (switched on by the rain look) and the thunder that follows a flash.
void Weather(World& world, game::LevelManager& level) {
    if (!level.DirectionalLight) return;
    GameObject& sun = level.DirectionalLight->GetGameObject();
    if (auto* rain = sun.GetComponent<AudioSource>()) {
        rain->Clip = SoundRecipes::RainLoop();
        rain->Volume = SoundMix::Effects;
        rain->PausesWithGame = true;
    }
    GameObject& thunder = world.CreateGameObject("Thunder", &sun.GetTransform());
    level.Thunder = &Speaker(thunder, SoundRecipes::Thunder(), true);
}

// A gate's motor plays when it starts to open or close; water plunges when a truck goes in (it
// is the moment the level fails and freezes, so it plays on); stones rumble as they come down.
void Zones(GameObject& levelObject) {
    EachBelow(levelObject, [](GameObject& object) {
        if (object.Tag == "Gate") Speaker(object, SoundRecipes::GateMotor(), true);
        if (object.Tag == "Water") Speaker(object, SoundRecipes::WaterPlunge(), false);
        if (object.Name == "Stones") Speaker(object, SoundRecipes::Landslide(), true, true);
    });
}

// Each tyre's spray splashes as it shows.
void Tyres(game::LevelManager& level) {
    for (const auto& truck : level.Trucks) {
        if (!truck) continue;
        EachBelow(*truck, [](GameObject& object) {
            if (object.Name == "TireWater") Speaker(object, SoundRecipes::TyreSplash(), true, true);
        });
    }
}

// The end screens' jingles: the sound manager's success and failure clips, as the panels open.
void Jingles(game::PlayUI& ui) {
    game::SoundManager* sound = game::SoundManager::Instance();
    if (!sound) return;
    if (ui.LevelCompleteEffects) Speaker(*ui.LevelCompleteEffects, sound->Success, false, true);
    for (const auto* panel : {&ui.LevelFailPanel, &ui.TimesUpPanel})
        if (*panel) Speaker(**panel, sound->Failure, false, true);
}

} // namespace

void AddLevelSounds(World& world, game::LevelManager& level, game::PlayUI& ui, GameObject& levelObject) {
    Weather(world, level);
    Zones(levelObject);
    Tyres(level);
    Jingles(ui);
}

} // namespace scenes::gameplay
