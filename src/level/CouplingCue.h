#pragma once
// The coupling cue of the driving view: while a trailer truck with its engine running is near
// its parked trailer, a panel shows how far the coupling points are apart, how far off to the
// side and at what angle, with a bar and the way to steer; a guide line on the ground runs from
// the truck's point to the trailer's. While the truck near the trailer stands or reverses (engine
// running or not) the chase camera looks back at the trailer (the bar then shows the trailer on
// the side the view shows it); once the truck drives off it looks ahead again.
// The panel turns green when the truck is lined up and close ("Ready to couple"), with a short
// chime as it does (once each time the truck comes into that place). Once the
// trailer is coupled the cue goes and a short message says so. It only reads the coupling's
// state: when coupling happens is the coupling's business alone.

#include "level/CouplingReading.h"

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

#include <string>

namespace engine {
class AudioSource;
class Image;
class Text;
} // namespace engine
namespace game {

class ChaseCamera;

class CouplingGuide;
class GamePlay;
class TrailerAttach;
class TrailerAttachPoint;

class CouplingCue : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    ObjectRef CouplingPanel; // the gauge
    ObjectRef CoupledPanel;  // the message once coupled
    ObjectRef Instruction;   // the coupling instruction: the gauge waits until it has gone
    engine::Ref<engine::Text> DistanceText, HintText, DetailText;
    engine::Ref<engine::Image> PanelPlate, BarMarker;
    engine::Ref<CouplingGuide> Guide;
    engine::Ref<ChaseCamera> DrivingCamera;
    engine::Ref<engine::AudioSource> ReadySound; // plays its clip as "Ready to couple" shows

    float ShowDistance = 25.0f;  // metres between the two coupling points within which the cue shows
    float ReadyDistance = 1.0f;  // metres still to go, lined up, that read "Ready to couple"
    float BarRange = 2.0f;       // metres of sideways offset at either end of the bar
    float BarHalfWidth = 260.0f; // canvas units from the bar's middle to its end
    float CoupledSeconds = 2.0f; // game time the coupled message stays
    float StandingKmh = 1.0f;    // below this speed either way the truck counts as standing
    // Within ReadyDistance and ReachSideways metres of the trailer's point but turned against it by
    // more than AngleTolerance degrees, the ray misses: the advice is to straighten up, not to steer.
    float AngleTolerance = 10.0f;
    float ReachSideways = 0.5f;

    bool IsShowing() const { return Showing; }
    // The last reading shown (meaningful while IsShowing).
    const CouplingReading& Reading() const { return Last; }
    // Whether a reading is lined up and close enough to say "Ready to couple".
    bool IsReady(const CouplingReading& reading) const;
    // Whether a reading is close enough to couple but turned too far against the trailer.
    bool IsCrooked(const CouplingReading& reading) const;
    // The advice shown for a reading: the way to steer is the steering control's, whatever the view.
    // Out of reverse with the trailer still behind, the first thing to do is to shift to R.
    std::string Hint(const CouplingReading& reading, bool reversing = true) const;
    // Whether the driving view is the chase camera looking back (the view is then mirrored).
    bool LooksBack() const;

protected:
    void Update() override;
    void OnDisable() override;

private:
    struct Pair {
        GamePlay* Truck = nullptr;
        TrailerAttach* Hitch = nullptr;
        TrailerAttachPoint* Point = nullptr;
    };
    Pair Find();
    void Watch(GamePlay& truck);
    void Show(const Pair& pair, const CouplingReading& reading);
    void HideGauge();
    void FaceTheTrailer(const Pair& pair, bool near);
    void ShowCoupled();
    engine::Sequence CoupledMessage();

    engine::Ref<GamePlay> Watched;
    engine::Ref<TrailerAttach> WatchedHitch;
    bool WasAttached = false;
    bool Showing = false;
    bool WasReady = false; // the chime has sounded for this time lined up
    CouplingReading Last;
    engine::SequenceHandle Message;
};

} // namespace game
