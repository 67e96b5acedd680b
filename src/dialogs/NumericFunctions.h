#pragma once

/*  Small free functions for wrapping values into a range, comparing floats and rounding to a
    number of digits, kept beside the settings pages. Halves round away from zero.            */

// v wrapped into 0 .. m - 1 (m above 0); negative whole multiples of m give 0.
int positiveModulo (int m, int v) noexcept;

// The angle wrapped into 0 .. 359.
int wrapAngle360 (int& angle) noexcept;

// v wrapped into [0, m) (m above 0).
float positiveModuloFloat (float m, float v) noexcept;

// Equal within an absolute 1e-20: far below float resolution, so only equal values (or values
// below about 1e-20 in magnitude) compare equal.
bool nearlyEqual (const float& a, const float& b) noexcept;

// x rounded to n significant digits; x unchanged when n <= 0 or x is 0.
float roundToSignificantDigits (float x, int n) noexcept;

// x rounded to n digits after the point.
float roundToDecimalPlaces (const float& x, int n) noexcept;
double roundToDecimalPlaces (double x, int n) noexcept;
