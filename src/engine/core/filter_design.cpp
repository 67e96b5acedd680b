// Biquad and first-order coefficient design, and the two-slot filter records.

#include "engine/core/filter_design.h"
#include "engine/core/engine_state.h"

#include <cmath>
#include <cstring>

namespace
{
    struct common_terms
    {
        float w0, sinw, cosw, alpha;
    };

    common_terms terms (float Q, float frequency)
    {
        common_terms t;
        t.w0 = (float) (ENGINE_TWO_PI * (double) frequency * (double) sample_period);
        t.sinw = (float) std::sin ((double) t.w0);
        t.cosw = (float) std::cos ((double) t.w0);
        t.alpha = t.sinw / (2.0f * Q);
        return t;
    }

    float gain_a (float gain) { return (float) std::pow (10.0, (double) (gain * 0.025f)); }

    void set (biquad_coefficients* d, float b0, float b1, float b2, float a0, float a1, float a2)
    {
        d->b0 = b0; d->b1 = b1; d->b2 = b2; d->a0 = a0; d->a1 = a1; d->a2 = a2;
    }

    bool finite_design (const biquad_coefficients& d)
    {
        return std::isfinite (d.b0) && std::isfinite (d.b1) && std::isfinite (d.b2)
            && std::isfinite (d.a0) && std::isfinite (d.a1) && std::isfinite (d.a2) && d.a0 != 0.0f;
    }
}

void biquad_unity (biquad_coefficients* d) { set (d, 1, 0, 0, 1, 0, 0); }

void biquad_lowpass (biquad_coefficients* d, float Q, float frequency)
{
    const auto t = terms (Q, frequency);
    const float h = (1.0f - t.cosw) / 2.0f;
    set (d, h, 1.0f - t.cosw, h, 1.0f + t.alpha, -2.0f * t.cosw, 1.0f - t.alpha);
}

void biquad_bandpass (biquad_coefficients* d, float Q, float frequency)
{
    const auto t = terms (Q, frequency);
    set (d, t.alpha, 0.0f, -t.alpha, 1.0f + t.alpha, -2.0f * t.cosw, 1.0f - t.alpha);
}

void biquad_highpass (biquad_coefficients* d, float Q, float frequency)
{
    const auto t = terms (Q, frequency);
    const float h = (1.0f + t.cosw) / 2.0f;
    set (d, h, -(1.0f + t.cosw), h, 1.0f + t.alpha, -2.0f * t.cosw, 1.0f - t.alpha);
}

void biquad_low_shelf (biquad_coefficients* d, float gain, float Q, float frequency)
{
    const auto t = terms (Q, frequency);
    const float A = gain_a (gain);
    const float S = (float) std::sqrt ((double) A) * t.sinw / Q;
    set (d,
         A * ((A + 1) - (A - 1) * t.cosw + S),
         2 * A * ((A - 1) - (A + 1) * t.cosw),
         A * ((A + 1) - (A - 1) * t.cosw - S),
         (A + 1) + (A - 1) * t.cosw + S,
         -2 * ((A - 1) + (A + 1) * t.cosw),
         (A + 1) + (A - 1) * t.cosw - S);
}

void biquad_high_shelf (biquad_coefficients* d, float gain, float Q, float frequency)
{
    const auto t = terms (Q, frequency);
    const float A = gain_a (gain);
    const float S = (float) std::sqrt ((double) A) * t.sinw / Q;
    set (d,
         A * ((A + 1) + (A - 1) * t.cosw + S),
         -2 * A * ((A - 1) + (A + 1) * t.cosw),
         A * ((A + 1) + (A - 1) * t.cosw - S),
         (A + 1) - (A - 1) * t.cosw + S,
         2 * ((A - 1) - (A + 1) * t.cosw),
         (A + 1) - (A - 1) * t.cosw - S);
}

void biquad_peaking (biquad_coefficients* d, float gain, float Q, float frequency)
{
    const auto t = terms (Q, frequency);
    const float A = gain_a (gain);
    set (d, 1 + t.alpha * A, -2 * t.cosw, 1 - t.alpha * A, 1 + t.alpha / A, -2 * t.cosw, 1 - t.alpha / A);
}

void biquad_notch (biquad_coefficients* d, float Q, float frequency)
{
    const auto t = terms (Q, frequency);
    set (d, 1, -2 * t.cosw, 1, 1 + t.alpha, -2 * t.cosw, 1 - t.alpha);
}

void biquad_design (const filter_record* f, biquad_coefficients* d)
{
    biquad_coefficients out = *d;
    switch ((unsigned) f->type)
    {
        case 0: biquad_unity (&out); break;
        case 1: biquad_lowpass (&out, f->Q, f->frequency); break;
        case 2: biquad_bandpass (&out, f->Q, f->frequency); break;
        case 3: biquad_highpass (&out, f->Q, f->frequency); break;
        case 4: biquad_low_shelf (&out, f->gain, f->Q, f->frequency); break;
        case 5: biquad_high_shelf (&out, f->gain, f->Q, f->frequency); break;
        case 6: biquad_peaking (&out, f->gain, f->Q, f->frequency); break;
        case 7: biquad_notch (&out, f->Q, f->frequency); break;
        default: biquad_unity (&out); break;   // no such type: a pass-through, never stale data
    }
    // A zero Q or frequency must not put NaN or infinity into a filter: pass through instead.
    if (! finite_design (out))
        biquad_unity (&out);
    *d = out;
}

float* biquad_normalize (const biquad_coefficients* d, float* slot)
{
    const float g = 1.0f / d->a0;
    slot[0] = d->b0 * g;
    slot[1] = d->b1 * g;
    slot[2] = d->b2 * g;
    slot[3] = -d->a1 * g;
    slot[4] = -d->a2 * g;
    slot[5] = d->a0;
    return slot + 6;
}

namespace
{
    void copy_raw (float* raw, const biquad_coefficients* d)
    {
        raw[0] = d->b0; raw[1] = d->b1; raw[2] = d->b2; raw[3] = d->a0; raw[4] = d->a1; raw[5] = d->a2;
    }
}

void biquad_store_pair (filter_record* f, const biquad_coefficients* d1, const biquad_coefficients* d2)
{
    copy_raw (f->raw1, d1);
    copy_raw (f->raw2, d2);
    biquad_normalize (d1, f->section1);
    biquad_normalize (d2, f->section2);
}

void biquad_store (filter_record* f, const biquad_coefficients* d, int which)
{
    if (which == 0)
    {
        copy_raw (f->raw1, d);
        biquad_normalize (d, f->section1);
    }
    else
    {
        copy_raw (f->raw2, d);
        biquad_normalize (d, f->section2);
    }
}

namespace
{
    float first_order_k (float frequency)
    {
        return (float) std::tan (0.5 * ENGINE_TWO_PI * (double) frequency * (double) sample_period);
    }
}

void filter_prototype_init (biquad_coefficients* d, float frequency)
{
    const float K = first_order_k (frequency);
    d->b0 = K; d->b1 = K; d->a0 = K + 1.0f; d->a1 = K - 1.0f;
}

void filter_prototype_highpass (biquad_coefficients* d, float frequency)
{
    const float K = first_order_k (frequency);
    d->b0 = 1.0f; d->b1 = -1.0f; d->a0 = K + 1.0f; d->a1 = K - 1.0f;
}

float* filter_prototype_normalize (const biquad_coefficients* d, float* out)
{
    const float g = 1.0f / d->a0;
    out[0] = d->b0 * g;
    out[1] = d->b1 * g;
    out[2] = -d->a1 * g;
    return out + 3;
}

void filter_first_order_design (biquad_coefficients* d, float zero_hz, float pole_hz, int unity)
{
    const float cz = (float) std::tan (ENGINE_PI * (double) zero_hz / (double) sample_rate);
    const float cp = (float) std::tan (ENGINE_PI * (double) pole_hz / (double) sample_rate);
    float e = unity ? 1.0f : cp / cz;
    if (! std::isfinite (e))
        e = 1.0f;
    d->b0 = e * (cz + 1.0f);
    d->b1 = e * (cz - 1.0f);
    d->a0 = cp + 1.0f;
    d->a1 = cp - 1.0f;
}

void filter_update (filter_record* f)
{
    biquad_coefficients d {};
    std::memcpy (&d, f->raw1, sizeof d);
    biquad_design (f, &d);
    biquad_store_pair (f, &d, &d);
}

void filter_update_section (filter_record* f, int which)
{
    biquad_coefficients d {};
    std::memcpy (&d, which == 0 ? f->raw1 : f->raw2, sizeof d);
    biquad_design (f, &d);
    biquad_store (f, &d, which);
}

void filter_set_bandpass_edges (filter_record* f, float lower, float upper)
{
    const float centre = (float) std::sqrt ((double) (upper * lower));
    const float width = upper - lower;
    // Equal or crossed edges (or a non-finite centre) would give an infinite or undefined Q:
    // keep the previous design.
    if (! (width > 0.0f) || ! std::isfinite (centre) || ! (centre > 0.0f))
        return;
    f->type = 2;
    f->frequency = centre;
    f->Q = centre / width;
    filter_update (f);
}

void filter_design (first_order_record* r)
{
    biquad_coefficients d {};
    if (r->kind == 0)
        filter_prototype_init (&d, r->frequency);
    else if (r->kind == 1)
        filter_prototype_highpass (&d, r->frequency);
    else
        return;
    filter_store_sections (r, &d, &d);
}

void filter_store_sections (first_order_record* r, const biquad_coefficients* d1, const biquad_coefficients* d2)
{
    r->raw1[0] = d1->b0; r->raw1[1] = d1->b1; r->raw1[2] = d1->a0; r->raw1[3] = d1->a1;
    r->raw2[0] = d2->b0; r->raw2[1] = d2->b1; r->raw2[2] = d2->a0; r->raw2[3] = d2->a1;
    filter_prototype_normalize (d1, r->section1);
    filter_prototype_normalize (d2, r->section2);
}

float biquad_slot_response (const float* c, float w)
{
    const float b0 = c[0] * c[5], b1 = c[1] * c[5], b2 = c[2] * c[5];
    const float a0 = c[5], a1 = -c[3] * c[5], a2 = -c[4] * c[5];
    const float cw = (float) std::cos ((double) w), c2w = (float) std::cos (2.0 * w);
    const float sw = (float) std::sin ((double) w), s2w = (float) std::sin (2.0 * w);
    const float nr = b0 + b1 * cw + b2 * c2w, ni = b1 * sw + b2 * s2w;
    const float dr = a0 + a1 * cw + a2 * c2w, di = a1 * sw + a2 * s2w;
    return (nr * nr + ni * ni) / (dr * dr + di * di);
}

void filter_response_curve (const filter_record* const* filters, int count, float* out64)
{
    for (int i = 0; i < 64; ++i)
    {
        const float f = (float) std::pow (10.0, (double) ((float) i * 3.0f * (1.0f / 63.0f))) * 20.0f;
        const float w = 2.0f * f * (float) (ENGINE_PI / (double) sample_rate);
        float sum = 0.0f;
        for (int k = 0; k < count; ++k)
            sum += 10.0f * (float) std::log10 ((double) biquad_slot_response (filters[k]->section1, w));
        out64[i] = sum;
    }
}

void biquad_from_analog (biquad_coefficients* d, float a, float b, float c, float dd, float e, float f)
{
    const float fs = sample_rate;
    const float k1 = 2.0f * fs, k2 = 4.0f * fs * fs, k3 = 8.0f * fs * fs;
    d->b0 = a + k1 * b + k2 * c;
    d->b1 = 2.0f * a - k3 * c;
    d->b2 = a - k1 * b + k2 * c;
    d->a0 = dd + k1 * e + k2 * f;
    d->a1 = 2.0f * dd - k3 * f;
    d->a2 = dd - k1 * e + k2 * f;
}

void biquad_two_frequency (biquad_coefficients* d, float q1, float w1, float q2, float w2)
{
    const float u = w1 * sample_period, v = w2 * sample_period;
    const float su = (float) std::sin ((double) u), cu = (float) std::cos ((double) u);
    const float sv = (float) std::sin ((double) v), cv = (float) std::cos ((double) v);
    // An angle at half the sample rate (cos = -1) has no finite design: pass the signal instead
    // of dividing by zero.
    if (! (cu + 1.0f > 1.0e-6f) || ! (cv + 1.0f > 1.0e-6f))
    {
        biquad_unity (d);
        return;
    }
    d->b0 = (q1 * su + 2.0f) / (cu + 1.0f);
    d->b1 = -4.0f * cu / (cu + 1.0f);
    d->b2 = (2.0f - q1 * su) / (cu + 1.0f);
    d->a0 = (q2 * sv + 2.0f) / (cv + 1.0f);
    d->a1 = -4.0f * cv / (cv + 1.0f);
    d->a2 = (2.0f - q2 * sv) / (cv + 1.0f);
}

float one_pole_coefficient (float time, float rate)
{
    return (float) std::pow (2.7182817, -1.0 / ((double) time * (double) rate));
}

void onepole_coeff_from_time (float* out_pair, float time, float rate)
{
    const float c = one_pole_coefficient (time, rate);
    out_pair[0] = c;
    out_pair[1] = 1.0f - c;
}
