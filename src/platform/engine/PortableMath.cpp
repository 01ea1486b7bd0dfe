#include "platform/engine/PortableMath.h"

#include <cmath>
#include <limits>

// Only +, -, *, /, sqrt and the exact floor, fabs, copysign, fmod, frexp and ldexp are used: each
// is correctly rounded (or exact) by IEEE 754 on every target. The series are Taylor's, carried
// far enough that their error stays below a double's last bit on the reduced ranges.

namespace engine {

namespace {

constexpr double Pi = 3.14159265358979311600e+00;
constexpr double HalfPi = 1.57079632679489655800e+00;
constexpr double QuarterPi = 7.85398163397448278999e-01;
constexpr double TwoOverPi = 6.36619772367581382433e-01;
// pi/2 in two parts, the first with 33 bits so that k times it is exact for |k| < 2^20.
constexpr double HalfPiHigh = 1.57079632673412561417e+00;
constexpr double HalfPiLow = 6.07710050650619224932e-11;
// ln 2 likewise, the first part with 32 bits.
constexpr double Ln2High = 6.93147180369123816490e-01;
constexpr double Ln2Low = 1.90821492927058770002e-10;
constexpr double InvLn2 = 1.44269504088896338700e+00;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();

// x = k pi/2 + r with |r| <= pi/4 (about); returns r and k mod 4 in quadrant.
double Reduce(double x, int& quadrant) {
    if (std::fabs(x) > 1e15) x = std::fmod(x, 4 * HalfPi); // far out: exact, if not exactly pi's
    const double k = std::floor(x * TwoOverPi + 0.5);
    const double r = (x - k * HalfPiHigh) - k * HalfPiLow;
    quadrant = static_cast<int>(k - 4 * std::floor(k / 4));
    return r;
}

// sin r and cos r for |r| <= pi/4.
double SinSeries(double r) {
    const double z = r * r;
    return r +
           r * z *
               (-1.0 / 6 +
                z * (1.0 / 120 +
                     z * (-1.0 / 5040 + z * (1.0 / 362880 + z * (-1.0 / 39916800 +
                                                                 z * (1.0 / 6227020800 +
                                                                      z * (-1.0 / 1307674368000 +
                                                                           z * (1.0 / 355687428096000))))))));
}

double CosSeries(double r) {
    const double z = r * r;
    return 1 + z * (-1.0 / 2 +
                    z * (1.0 / 24 + z * (-1.0 / 720 +
                                         z * (1.0 / 40320 + z * (-1.0 / 3628800 +
                                                                 z * (1.0 / 479001600 +
                                                                      z * (-1.0 / 87178291200 +
                                                                           z * (1.0 / 20922789888000))))))));
}

// atan h for |h| <= 0.09: h - h^3/3 + h^5/5 - ...
double AtanSeries(double h) {
    const double z = h * h;
    double sum = 0;
    for (int n = 8; n >= 1; --n)
        sum = z * ((n % 2 ? -1.0 : 1.0) / (2 * n + 1) + sum);
    return h + h * sum;
}

// 2 atanh s = ln((1 + s) / (1 - s)) for |s| <= 0.172: 2 (s + s^3/3 + s^5/5 + ...)
double LogSeries(double s) {
    const double z = s * s;
    double sum = 0;
    for (int n = 11; n >= 1; --n)
        sum = z * (1.0 / (2 * n + 1) + sum);
    return 2 * (s + s * sum);
}

// e^r for |r| <= 0.35.
double ExpSeries(double r) {
    double sum = 1;
    for (int n = 13; n >= 1; --n)
        sum = 1 + r * sum / n;
    return sum;
}

} // namespace

double PortableMath::SinD(double x) {
    if (!std::isfinite(x)) return NaN;
    if (x == 0) return x; // keeps the sign of a zero
    int quadrant = 0;
    const double r = Reduce(x, quadrant);
    switch (quadrant) {
    case 0:
        return SinSeries(r);
    case 1:
        return CosSeries(r);
    case 2:
        return -SinSeries(r);
    default:
        return -CosSeries(r);
    }
}

double PortableMath::CosD(double x) {
    if (!std::isfinite(x)) return NaN;
    int quadrant = 0;
    const double r = Reduce(x, quadrant);
    switch (quadrant) {
    case 0:
        return CosSeries(r);
    case 1:
        return -SinSeries(r);
    case 2:
        return -CosSeries(r);
    default:
        return SinSeries(r);
    }
}

double PortableMath::AtanD(double x) {
    if (std::isnan(x)) return x;
    double a = std::fabs(x);
    const bool inverted = a > 1;
    if (inverted) a = 1 / a; // atan a = pi/2 - atan(1/a)
    double base = 0;
    if (a > 0.41421356237309503) { // tan(pi/8): atan a = pi/4 + atan((a - 1) / (a + 1))
        base = QuarterPi;
        a = (a - 1) / (a + 1);
    }
    const double h = a / (1 + std::sqrt(1 + a * a)); // atan a = 2 atan h
    double t = base + 2 * AtanSeries(h);
    if (inverted) t = HalfPi - t;
    return std::copysign(t, x);
}

double PortableMath::ExpD(double x) {
    if (std::isnan(x)) return x;
    if (x > 709.78) return Infinity;
    if (x < -745.2) return 0;
    const double k = std::floor(x * InvLn2 + 0.5);
    const double r = (x - k * Ln2High) - k * Ln2Low;
    return std::ldexp(ExpSeries(r), static_cast<int>(k));
}

double PortableMath::LogD(double x) {
    if (std::isnan(x) || x < 0) return NaN;
    if (x == 0) return -Infinity;
    if (std::isinf(x)) return x;
    int e = 0;
    double m = std::frexp(x, &e); // x = m 2^e, m in [0.5, 1)
    if (m < 0.70710678118654752440) {
        m *= 2;
        --e;
    }
    const double f = m - 1; // exact: m is within a factor 2 of 1
    return e * Ln2High + (e * Ln2Low + LogSeries(f / (2 + f)));
}

float PortableMath::Sin(float x) {
    return static_cast<float>(SinD(x));
}

float PortableMath::Cos(float x) {
    return static_cast<float>(CosD(x));
}

float PortableMath::Tan(float x) {
    if (!std::isfinite(x)) return static_cast<float>(NaN);
    if (x == 0) return x; // keeps the sign of a zero
    int quadrant = 0;
    const double r = Reduce(x, quadrant);
    return static_cast<float>(quadrant % 2 ? -CosSeries(r) / SinSeries(r) : SinSeries(r) / CosSeries(r));
}

float PortableMath::Atan(float x) {
    return static_cast<float>(AtanD(x));
}

float PortableMath::Atan2(float y, float x) {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    const double dy = y, dx = x;
    if (dy == 0) return static_cast<float>(std::signbit(dx) ? std::copysign(Pi, dy) : dy);
    if (dx == 0) return static_cast<float>(std::copysign(HalfPi, dy));
    if (std::isinf(dx)) {
        if (std::isinf(dy)) return static_cast<float>(std::copysign(dx > 0 ? QuarterPi : 3 * QuarterPi, dy));
        return static_cast<float>(std::copysign(dx > 0 ? 0.0 : Pi, dy));
    }
    if (std::isinf(dy)) return static_cast<float>(std::copysign(HalfPi, dy));
    double t = AtanD(dy / dx);
    if (dx < 0) t += dy > 0 ? Pi : -Pi;
    return static_cast<float>(t);
}

float PortableMath::Asin(float x) {
    const double d = x;
    if (!(std::fabs(d) <= 1)) return static_cast<float>(NaN);
    return static_cast<float>(AtanD(d / std::sqrt((1 - d) * (1 + d))));
}

float PortableMath::Acos(float x) {
    const double d = x;
    if (!(std::fabs(d) <= 1)) return static_cast<float>(NaN);
    if (d == 0) return static_cast<float>(HalfPi);
    double t = AtanD(std::sqrt((1 - d) * (1 + d)) / d);
    if (d < 0) t += Pi;
    return static_cast<float>(t);
}

float PortableMath::Exp(float x) {
    return static_cast<float>(ExpD(x));
}

float PortableMath::Log(float x) {
    return static_cast<float>(LogD(x));
}

float PortableMath::Pow(float x, float y) {
    if (y == 0 || x == 1) return 1;
    if (std::isnan(x) || std::isnan(y)) return x + y;
    const double dx = x, dy = y;
    const bool integral = std::floor(dy) == dy;
    const bool odd = integral && std::fmod(dy, 2) != 0;
    if (std::isinf(dy)) {
        const double a = std::fabs(dx);
        if (a == 1) return 1;
        return static_cast<float>((a > 1) == (dy > 0) ? Infinity : 0);
    }
    if (dx == 0) {
        if (dy < 0) return static_cast<float>(odd ? std::copysign(Infinity, dx) : Infinity);
        return odd ? x : 0.0f;
    }
    if (std::isinf(dx)) {
        if (dx > 0) return static_cast<float>(dy > 0 ? Infinity : 0);
        if (dy > 0) return static_cast<float>(odd ? -Infinity : Infinity);
        return odd ? -0.0f : 0.0f;
    }
    if (dx < 0 && !integral) return static_cast<float>(NaN);
    const double r = ExpD(dy * LogD(std::fabs(dx)));
    return static_cast<float>(dx < 0 && odd ? -r : r);
}

float PortableMath::Hypot(float x, float y) {
    if (std::isinf(x) || std::isinf(y)) return static_cast<float>(Infinity);
    const double dx = x, dy = y; // their squares are exact in a double
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

} // namespace engine
