#include "scenes/LoadingScene.h"

#include "core/GameManager.h"
#include "core/SaveNotice.h"
#include "core/SceneNames.h"
#include "core/SoundManager.h"
#include "scenes/LoadingSceneAds.h"
#include "scenes/LoadingSceneScreen.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundMix.h"
#include "platform/audio/SoundRecipes.h"
#include "platform/engine/World.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneObjects.h"
#include "platform/ui/Text.h"

namespace scenes {
namespace {

// The persistent game state, with the game's own placeholder links.
void BuildGameManager(engine::World& world) {
    auto& manager = world.CreateGameObject("GameManager").AddComponent<game::GameManager>();
    manager.PrivacyLink = "https://cargo-truck.example.com/privacy";
    manager.MoreGamesLink = "https://cargo-truck.example.com/more-games";
}

// The sound manager: its first audio source plays the one-shots; the music and the beep have
// their own sources on child objects, so their volumes never touch the clicks.
void BuildSoundManager(engine::World& world) {
    engine::GameObject& object = world.CreateGameObject("SoundManager");
    auto& oneShots = object.AddComponent<engine::AudioSource>();
    oneShots.PlayOnAwake = false;
    auto& sound = object.AddComponent<game::SoundManager>();

    auto& music =
        world.CreateGameObject("BackgroundLoop", &object.GetTransform()).AddComponent<engine::AudioSource>();
    music.Clip = engine::SoundRecipes::BackgroundMusic();
    music.Loop = true;
    music.Volume = engine::SoundMix::MusicInMenu;
    music.PlayOnAwake = true;

    auto& beep =
        world.CreateGameObject("BeepSound", &object.GetTransform()).AddComponent<engine::AudioSource>();
    beep.Clip = engine::SoundRecipes::ReversingBeep();
    beep.Loop = true;
    beep.Volume = engine::SoundMix::Effects;
    beep.PlayOnAwake = false;

    sound.BackgroundLoop = &music;
    sound.BeepSound = &beep;
    sound.buttonClick = engine::SoundRecipes::ButtonClick();
    sound.TrailerAttach = engine::SoundRecipes::CouplingClunk();
    sound.Failure = engine::SoundRecipes::Failure();
    sound.Success = engine::SoundRecipes::Success();
}

} // namespace

void BuildLoadingScene(engine::World& world) {
    BuildGameManager(world);
    BuildSoundManager(world);
    engine::SceneObjects scene = engine::SceneBuilder::Load(world, game::SceneNames::Loading);
    // Advertising: the persistent ads manager.
    AddAdsManager(scene);
    // The quiet notice of a save that failed, over every scene.
    auto& notice = scene.Object("SaveNoticeCanvas").AddComponent<game::SaveNotice>();
    notice.NoticePanel = &scene.Object("SaveNoticePanel");
    notice.NoticeText = &scene.Get<engine::Text>("SaveNoticeText");
    // Front end: the consent panel, the logo and the loading bar.
    AddLoadingScreen(scene);
}

} // namespace scenes
