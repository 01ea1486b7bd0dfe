#pragma once
// The float functions the game's state is computed with (sine, cosine, tangent, their inverses,
// exponential, logarithm, power and hypotenuse), written out with the four basic operations and square root
// only, in double precision. Those are rounded the same way by every C library and compiler, so
// a drive recorded with one build replays bit for bit on another (glibc's and musl's own sinf,
// expf ... differ in the last bit now and then). Within an ulp or so of the exact result; angles
// in radians; NaN in, NaN out, and the C library's answers at zeros and infinities.

namespace engine {

struct PortableMath {
    static float Sin(float x);
    static float Cos(float x);
    static float Tan(float x);
    static float Asin(float x);
    static float Acos(float x);
    static float Atan(float x);
    static float Atan2(float y, float x);
    static float Exp(float x);
    static float Log(float x);
    static float Pow(float x, float y);
    static float Hypot(float x, float y); // the length of (x, y)

    // The same in double, for the float ones to round once.
    static double SinD(double x);
    static double CosD(double x);
    static double AtanD(double x);
    static double ExpD(double x);
    static double LogD(double x);
};

} // namespace engine
