#include "engine/core/modifier_curve.h"

#include <cmath>

namespace
{
    // Inverts a 5x5 matrix in place by Gauss-Jordan with partial pivoting; false when singular.
    bool invert5 (double a[5][5])
    {
        double inv[5][5] = {};
        for (int i = 0; i < 5; ++i)
            inv[i][i] = 1.0;
        for (int col = 0; col < 5; ++col)
        {
            int pivot = col;
            for (int r = col + 1; r < 5; ++r)
                if (std::fabs (a[r][col]) > std::fabs (a[pivot][col]))
                    pivot = r;
            if (std::fabs (a[pivot][col]) < 1e-300)
                return false;
            for (int k = 0; k < 5; ++k)
            {
                std::swap (a[col][k], a[pivot][k]);
                std::swap (inv[col][k], inv[pivot][k]);
            }
            const double d = a[col][col];
            for (int k = 0; k < 5; ++k)
            {
                a[col][k] /= d;
                inv[col][k] /= d;
            }
            for (int r = 0; r < 5; ++r)
            {
                if (r == col)
                    continue;
                const double f = a[r][col];
                for (int k = 0; k < 5; ++k)
                {
                    a[r][k] -= f * a[col][k];
                    inv[r][k] -= f * inv[col][k];
                }
            }
        }
        for (int r = 0; r < 5; ++r)
            for (int k = 0; k < 5; ++k)
                a[r][k] = inv[r][k];
        return true;
    }
}

void modifier_quartic_fit (float start, float middle, float end, float slope, float c[5])
{
    const double y[5] = { start, start + (middle - start) * (1.0 - slope), middle, middle + (end - middle) * slope, end };
    const double x[5] = { 0.0, 0.25, 0.5, 0.75, 1.0 };
    double V[5][5];
    for (int r = 0; r < 5; ++r)
    {
        double p = 1.0;
        for (int k = 0; k < 5; ++k, p *= x[r])
            V[r][k] = p;
    }
    V[3][4] = 0.31641;  // the stored table value of 0.75^4

    double VtV[5][5] = {};
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            for (int r = 0; r < 5; ++r)
                VtV[i][j] += V[r][i] * V[r][j];
    if (! invert5 (VtV))
    {
        for (int i = 0; i < 5; ++i)
            c[i] = 0.0f;
        return;
    }
    double Vty[5] = {};
    for (int i = 0; i < 5; ++i)
        for (int r = 0; r < 5; ++r)
            Vty[i] += V[r][i] * y[r];
    for (int i = 0; i < 5; ++i)
    {
        double s = 0.0;
        for (int j = 0; j < 5; ++j)
            s += VtV[i][j] * Vty[j];
        c[i] = (float) s;
    }
}

float modifier_quartic_value (const float c[5], float m)
{
    return c[0] + m * (c[1] + m * (c[2] + m * (c[3] + m * c[4])));
}

void modifier_two_parabolas (float start, float middle, float end, float slope, float left[3], float right[3])
{
    const float s = 2.0f * start - 1.0f, m = 2.0f * middle - 1.0f, e = 2.0f * end - 1.0f;
    const float u = 2.0f * (end + 2.0f * slope - 1.0f) - 1.0f;
    const float v = 2.0f * (start - 2.0f * slope + 1.0f) - 1.0f;
    left[2] = ((u - m) + (s - m)) / 2.0f;
    left[1] = left[2] - s + m;
    left[0] = m;
    right[2] = ((e - m) + (v - m)) / 2.0f;
    right[1] = right[2] - v + m;
    right[0] = m;
}

float modifier_two_parabola_value (const float left[3], const float right[3], float m)
{
    const float x = 2.0f * m - 1.0f;
    const float* k = x < 0.0f ? left : right;
    const float y = (k[0] + k[1] * x + k[2] * x * x + 1.0f) / 2.0f;
    return y < 0.0f ? 0.0f : (y > 1.0f ? 1.0f : y);
}
