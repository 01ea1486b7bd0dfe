#pragma once
// Marks a canvas (or any UI subtree) whose buttons the keyboard and gamepad may focus and press,
// as desktop players expect of a menu. Screens without one keep the keys for driving.

#include "platform/engine/Component.h"

namespace engine {

class FocusScope : public Component {};

} // namespace engine
