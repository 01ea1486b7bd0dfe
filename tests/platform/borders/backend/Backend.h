#pragma once
// A game layer's file for the border check's tests, never compiled: it includes an engine module
// and a backend, which no game layer may.

#include "platform/backends/gl/GlApi.h"
#include "platform/engine/Math.h"
