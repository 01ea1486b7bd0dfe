#pragma once
// A module's file for the border check's tests, never compiled: it includes headers of three
// engine modules, and the tests declare two or three of them.

#include "platform/engine/Math.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
