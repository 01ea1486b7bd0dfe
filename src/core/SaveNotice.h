#pragma once
// Tells the player, quietly and once, that their progress could not be saved (the game keeps
// trying on its own), and once more when it is saved again; other quiet notices of the game go
// the same way. Lives on its own canvas of the first scene and survives scene loads; reads the
// preference store's save state each frame.

#include "platform/engine/Component.h"
#include "platform/engine/PersistentInstance.h"
#include "platform/engine/Ref.h"

#include <string>

namespace engine {
class GameObject;
class Text;
} // namespace engine

namespace game {

class SaveNotice : public engine::Component {
public:
    static constexpr float ShowSeconds = 5; // real time a notice stays
    static constexpr const char* FailedText = "Progress could not be saved - trying again";
    static constexpr const char* SavedText = "Progress saved";

    engine::Ref<engine::GameObject> NoticePanel; // hidden until there is something to say
    engine::Ref<engine::Text> NoticeText;

    // Shows another notice for ShowSeconds; nothing when the notice canvas does not exist.
    static void Tell(const std::string& text);

protected:
    void Awake() override;
    void Update() override;

private:
    void Show(const std::string& text);

    bool Told = false;  // the failure was told and no save has held since
    double HideAt = -1; // real seconds; -1 while nothing shows
    static engine::PersistentInstance<SaveNotice> instance;
};

} // namespace game
