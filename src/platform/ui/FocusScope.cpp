/*
 * Advances the unscaled time and frame count that Armed() reads.
 */
#include "platform/ui/FocusScope.h"

#include "platform/engine/Time.h"

namespace engine {

void FocusScope::Update() {
    OpenSeconds += Time::UnscaledDeltaTime();
    ++OpenFrames;
}

} // namespace engine
