#pragma once
// Records a drive as it is played, or plays a recorded one back. Recording, it takes down the
// length of every frame, the controls every truck reads in each physics step and the presses of
// buttons, dashboard and gear lever; playing, it hands the trucks the recorded controls and makes
// the same presses at the same step or frame, so the drive ends in the same state. A world
// system, found with Find; the trucks, the buttons and the driving controls report to it through
// the services Install provides.

#include "platform/engine/World.h"
#include "replay/DrivingTape.h"
#include "vehicles/MobileInput.h"

#include <string>

namespace game {

class DrivingRecorder final : public engine::WorldSystem {
public:
    enum class Mode { Record, Play };

    DrivingRecorder(engine::World& world, Mode mode) : W(world), M(mode) {}
    // Adds a recorder to the world and has the world's driving controls report to it; returns it.
    static DrivingRecorder& Install(engine::World& world, Mode mode);
    // The world's recorder, or nullptr.
    static DrivingRecorder* Find(const engine::World& world);

    Mode GetMode() const { return M; }
    // Starts recording now, once the recorded scene is built: the generator is seeded, the
    // physics clock's leftover cleared and the counts start from zero. Once only.
    void Begin(std::uint32_t seed, std::vector<std::pair<std::string, int>> setup);
    // Starts playing the tape back now, in the same state of the scene.
    void Begin(DrivingTape tape);
    bool HasBegun() const { return Begun; }
    // Playing: every recorded frame has run.
    bool Finished() const {
        return M == Mode::Play && Begun && Frame >= static_cast<long>(T.FrameSeconds.size());
    }

    // The controls a truck drives with this step: the ones it read, taken down when recording;
    // the recorded ones when playing (none where nothing was recorded).
    VehicleControls Controls(const std::string& truck, const VehicleControls& read);
    // Reports of what was pressed, taken down when recording. A press lasts until PressEnded:
    // what its handler does in the meantime follows from the press and is not taken down.
    void Pressed(const std::string& button); // a button clicked
    void Called(const std::string& button);  // a button's handler called without a click
    void Dashboard(DashboardButton button);  // a dashboard button pressed
    void PressEnded();
    void GearMoved(float value); // the gear lever set, 0..1

    // Playing: makes the presses due before the next frame; returns the frame's real seconds, 0
    // once the tape has ended.
    float NextFrame();
    // Recording: the tape so far, closed with the state hash of the world now.
    DrivingTape Finish() const;
    const DrivingTape& Tape() const { return T; }

    void FixedUpdatesDone() override;
    void FixedStep(float dt) override;
    void LateFrame() override;

private:
    bool Recording() const { return M == Mode::Record && Begun; }
    void Take(TapeEvent::Kind kind, std::string name, float value = 0);
    void Perform(const TapeEvent& event);
    void PerformDue(bool inStep);

    engine::World& W;
    Mode M;
    bool Begun = false;
    DrivingTape T;
    long Step = 0, Frame = 0;
    int Pressing = 0; // presses under way
    size_t NextControls = 0, NextEvent = 0;
};

// The name a dashboard button has on a tape.
const char* DashboardName(DashboardButton button);

} // namespace game
