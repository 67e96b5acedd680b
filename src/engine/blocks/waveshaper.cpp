#include "engine/blocks/waveshaper.h"

#include <cmath>
#include <cstring>

const char* const drive_clip_type_names[DRIVE_CLIP_TYPE_COUNT] = {
    "LV TUBE", "HARD", "SOFT", "GE DIODE", "FW RECT", "HV TUBE", "SI DIODE", "4558/DIODE"
};

void vec_add_scalar (const float* src, float x, float* dst, int count)
{
    for (int i = 0; i < count; ++i)
        dst[i] = src[i] + x;
}

void vec_clip_abs (const float* src, float x, float* dst, int count)
{
    const float limit = std::fabs (x);
    for (int i = 0; i < count; ++i)
    {
        const float s = src[i];
        if (std::fabs (s) < limit)
            dst[i] = s;
        else
            dst[i] = (s >= 0.0f) ? limit : -limit; // a NaN sample takes the negative limit
    }
}

void vec_clip_abs2 (const float* src, float x, float* dst, int count)
{
    vec_clip_abs (src, x, dst, count);
}

void vec_min_scalar (const float* src, float x, float* dst, int count)
{
    for (int i = 0; i < count; ++i)
        dst[i] = (src[i] < x) ? src[i] : x;
}

void vec_max_scalar (const float* src, float x, float* dst, int count)
{
    for (int i = 0; i < count; ++i)
        dst[i] = (src[i] > x) ? src[i] : x; // x wins a tie and any unordered comparison
}

float with_sign_of (float a, float b)
{
    return b < 0.0f ? -std::fabs (a) : std::fabs (a);
}

float abs_float2 (float x)
{
    return std::fabs (x);
}

float abs_float_bits (int bits)
{
    float x;
    std::memcpy (&x, &bits, sizeof x);
    return std::fabs (x);
}

float min3_float (float a, float b, float c)
{
    double m = a;
    if ((double) b < m)
        m = b;
    if ((double) c < m)
        m = c;
    return (float) m;
}

namespace
{
void scale_and_bias (float* src, float k, float bias, int count)
{
    for (int i = 0; i < count; ++i)
        src[i] = src[i] * k;
    vec_add_scalar (src, bias, src, count);
}

float lv_tube (float c)
{
    float v;
    if (c < -1.689f)
        v = -0.867528f;
    else if (c < -0.0411f)
    {
        const float p12 = (float) std::pow ((double) (c + 0.967153f), 12.0);
        v = ((-c - 0.032847f) * 0.33333334f + (1.0f - p12) + 0.01f) * -0.75f + 0.289f;
    }
    else if (c <= 0.320018f)
        v = 3.9375f * c - 6.152f * c * c;
    else
        v = 0.630035f;
    return 1.5f * v;
}

float hv_tube (float c)
{
    const float c2 = c * c, c3 = c2 * c, c4 = c3 * c, c5 = c4 * c, c6 = c5 * c;
    return 1.1927f * c + 0.1085f * c2 - 0.328f * c3 - 0.0854f * c4 + 0.0387f * c5 + 0.0143f * c6 + 0.0211f;
}

float diode_pair_half (float d)
{
    return 1.5f * d - 2.0f * d * d * d;
}
} // namespace

void waveshaper_process (float* src, float* dst, int curve, float bias, int count)
{
    switch (curve)
    {
        case 0:
            scale_and_bias (src, 0.9f, bias, count);
            for (int i = 0; i < count; ++i)
                dst[i] = lv_tube (src[i]);
            break;
        case 1:
            scale_and_bias (src, 5.0f, bias, count);
            vec_clip_abs (src, 1.0f, dst, count);
            break;
        case 2:
            scale_and_bias (src, 2.5f, bias, count);
            vec_clip_abs (src, 1.0f, src, count);
            for (int i = 0; i < count; ++i)
            {
                const float m = std::fabs (src[i]);
                dst[i] = with_sign_of (1.0f - (1.0f - m) * (1.0f - m), src[i]);
            }
            break;
        case 3:
            scale_and_bias (src, 3.3333f, bias, count);
            vec_clip_abs (src, 1.0f, src, count);
            for (int i = 0; i < count; ++i)
            {
                const float c = src[i];
                dst[i] = 1.5f * (c - c * c * c * 0.33333334f);
            }
            break;
        case 4:
            vec_add_scalar (src, bias, src, count);
            vec_clip_abs (src, 1.0f, src, count);
            for (int i = 0; i < count; ++i)
                dst[i] = std::fabs (src[i]);
            break;
        case 5:
            scale_and_bias (src, 4.2f, bias, count);
            vec_max_scalar (src, -1.8536f, src, count);
            vec_min_scalar (src, 1.2442f, src, count);
            for (int i = 0; i < count; ++i)
                dst[i] = hv_tube (src[i]);
            break;
        case 6:
            scale_and_bias (src, 3.75f, bias, count);
            vec_clip_abs (src, 1.0f, src, count);
            for (int i = 0; i < count; ++i)
            {
                const float c = src[i];
                const float m = std::fabs (c);
                dst[i] = with_sign_of ((m - c * c * c * c * 0.25f) * 1.3333334f, c);
            }
            break;
        case 7:
            scale_and_bias (src, 3.0f, bias, count);
            for (int i = 0; i < count; ++i)
            {
                const float u = src[i] - 0.35f;
                float d = u, e = -u;
                vec_clip_abs (&d, 0.5f, &d, 1);
                vec_clip_abs (&e, 0.5f, &e, 1);
                dst[i] = diode_pair_half (d) - diode_pair_half (e);
            }
            break;
        case 8:
        case 9:
            scale_and_bias (src, 3.3333333f, bias, count);
            vec_clip_abs (src, 1.0f, src, count);
            for (int i = 0; i < count; ++i)
            {
                const float c = src[i];
                if (curve == 9 && c >= 0.9f)
                    dst[i] = 0.9f - 9.5f * (1.0f - c) * (1.0f - c);
                else
                    dst[i] = c + 0.5f * c * c - 0.5f;
            }
            break;
        default:
            break;
    }
}

float waveshaper_rest_output (int curve, float bias)
{
    float probe[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
    float out[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
    waveshaper_process (probe, out, curve, bias, 4);
    return out[0];
}
