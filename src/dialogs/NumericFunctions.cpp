#include "dialogs/NumericFunctions.h"
#include <cmath>

int positiveModulo (int m, int v) noexcept
{
    if (v >= 0 && v < m)
        return v;
    const int r = v % m;
    return r < 0 ? r + m : r;
}

int wrapAngle360 (int& angle) noexcept
{
    return positiveModulo (360, angle);
}

float positiveModuloFloat (float m, float v) noexcept
{
    if (v >= 0.0f && v < m)
        return v;
    const float r = std::fmod (v, m);
    // A tiny negative remainder plus m can round up to m itself.
    const float wrapped = r < 0.0f ? r + m : r;
    return wrapped < m ? wrapped : 0.0f;
}

bool nearlyEqual (const float& a, const float& b) noexcept
{
    return std::fabs (a - b) <= 1e-20f;
}

double roundToDecimalPlaces (double x, int n) noexcept
{
    // One digit more than asked, then 5 added away from zero and that digit cut off.
    const double shifted = x * std::pow (10.0, n + 1);
    const double nudged = (x < 0.0 ? shifted - 5.0 : shifted + 5.0) / 10.0;
    return std::trunc (nudged) / std::pow (10.0, n);
}

float roundToDecimalPlaces (const float& x, int n) noexcept
{
    const float shifted = x * std::pow (10.0f, (float) (n + 1));
    const float nudged = (x < 0.0f ? shifted - 5.0f : shifted + 5.0f) / 10.0f;
    return std::trunc (nudged) / std::pow (10.0f, (float) n);
}

float roundToSignificantDigits (float x, int n) noexcept
{
    if (n <= 0 || x == 0.0f)
        return x;
    const float a = std::fabs (x);
    const float c = std::pow (10.0f, std::floor (std::log10 (a)) + 1.0f);
    const float scaled = a / c;
    const float rounded = roundToDecimalPlaces (scaled, n) * c;
    return x < 0.0f ? -rounded : rounded;
}
