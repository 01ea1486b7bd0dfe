// The C library's float functions, answered by PortableMath for everything the programs run:
// the game's own calls and those of the physics library, which Debian ships prebuilt against the
// system's C library. Linked into every program (platform's link options ask for these names
// first), so a drive is computed the same on the desktop and in the browser. Kept apart from
// <cmath>, whose declarations of these names carry the C library's own attributes.

#include "platform/engine/PortableMath.h"

using engine::PortableMath;

extern "C" {
float sinf(float x) {
    return PortableMath::Sin(x);
}
float cosf(float x) {
    return PortableMath::Cos(x);
}
void sincosf(float x, float* sine, float* cosine) {
    *sine = PortableMath::Sin(x);
    *cosine = PortableMath::Cos(x);
}
float tanf(float x) {
    return PortableMath::Tan(x);
}
float asinf(float x) {
    return PortableMath::Asin(x);
}
float acosf(float x) {
    return PortableMath::Acos(x);
}
float atanf(float x) {
    return PortableMath::Atan(x);
}
float atan2f(float y, float x) {
    return PortableMath::Atan2(y, x);
}
float expf(float x) {
    return PortableMath::Exp(x);
}
float logf(float x) {
    return PortableMath::Log(x);
}
float powf(float x, float y) {
    return PortableMath::Pow(x, y);
}
float hypotf(float x, float y) {
    return PortableMath::Hypot(x, y);
}
}
