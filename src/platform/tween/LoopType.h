#pragma once
// How a looping tween repeats.

namespace engine {

enum class LoopType {
    Restart,     // each loop starts again from the start value
    Yoyo,        // every second loop plays backwards, towards the start value
    Incremental, // each loop continues from where the last one ended, adding the change again
};

} // namespace engine
