#include "engine/core/control_sources.h"

#include <cmath>

namespace
{
    constexpr double two_pi = 6.283185307392;
    constexpr double pi = 3.141592653696;

    float clampf (float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

    // Uniform in -1..1 from a small xorshift generator (no allocation, no locks).
    float next_random (uint32_t& s)
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return (float) ((double) s / 4294967295.0 * 2.0 - 1.0);
    }

    // The triangle ramp shared by TRIANGLE and TRAPEZOID.
    double ramp (double p, double duty)
    {
        const double P = duty * two_pi;
        if (p <= P)
            return P > 0.0 ? p / P : 1.0;
        const double rest = (1.0 - duty) * two_pi;
        return rest > 0.0 ? (two_pi - p) / rest : 0.0;
    }

}

double control_lfo_wave (int waveform, double p, double duty) noexcept
{
    switch (waveform)
    {
        case 0: return std::sin (p);
        case 1: return 2.0 * ramp (p, duty) - 1.0;
        case 2: return p <= duty * two_pi ? -1.0 : 1.0;
        case 3: return (p - pi) / pi;
        case 4: return -(p - pi) / pi;
        case 6: return (std::fabs (std::sin (p)) - 0.5) * 2.0;
        case 7: return -(std::fabs (std::sin (p)) - 0.5) * 2.0;
        case 8:
        {
            const double v = 4.0 * ramp (p, duty) - 2.0;
            return v < -1.0 ? -1.0 : (v > 1.0 ? 1.0 : v);
        }
        default: return 0.0;
    }
}

const float control_division_beats[29] = {
    4.0f, 3.0f, 2.0f, 1.333333f, 1.5f, 1.0f, 0.666666f, 0.75f, 0.5f, 0.333333f, 0.375f, 0.25f,
    0.166666f, 8.0f, 2.666666f, 3.75f, 3.5f, 3.25f, 2.75f, 2.5f, 2.25f, 1.75f, 1.25f, 0.1875f,
    0.125f, 0.083333f, 0.09375f, 0.0625f, 0.041666f
};

double control_division_seconds (int division, double tempo_bpm)
{
    if (division < 1 || division > 29)
        return 0.0;
    const double tempo = tempo_bpm > 30.0 ? tempo_bpm : 30.0;
    return (double) control_division_beats[division - 1] * 60.0 / tempo;
}

void control_onepole_pair (float pair[2], double seconds, double updates_per_second)
{
    if (! (seconds > 0.0) || ! (updates_per_second > 0.0))
    {
        pair[0] = 0.0f;
        pair[1] = 1.0f;
        return;
    }
    const float a = (float) std::exp (-1.0 / (updates_per_second * seconds));
    pair[0] = a;
    pair[1] = 1.0f - a;
}

void control_lfo_advance (control_lfo& lfo, const control_lfo& first, uint32_t& random_state,
                          float sample_rate, int block_length) noexcept
{
    if ((lfo.flags & CONTROL_LFO_FOLLOW_FIRST) != 0 && &lfo != &first)
    {
        lfo.phase = first.phase;
        lfo.rate = first.rate;
    }

    double increment = (double) lfo.rate * two_pi * (1.0 / (double) sample_rate) * (double) block_length;
    if (lfo.waveform >= 6 && lfo.waveform <= 8)
        increment *= 0.5;

    double p = (double) lfo.phase + increment;
    bool wrapped = false;
    if (p > two_pi)
    {
        p -= two_pi;
        wrapped = true;
    }
    if (! (p >= 0.0 && p <= two_pi))  // a NaN or runaway rate never sticks
        p = 0.0;
    if ((lfo.flags & CONTROL_LFO_HOLD) != 0)
        p = 0.0;
    lfo.phase = (float) p;

    if (lfo.waveform == 5)
    {
        if (wrapped)
            lfo.held = next_random (random_state) * lfo.depth;
        lfo.out_a = lfo.held;
        lfo.out_b = lfo.held;
        return;
    }

    double pb = p + (double) lfo.phase_offset;
    if (pb > two_pi)
        pb -= two_pi;
    lfo.out_a = (float) (control_lfo_wave (lfo.waveform, p, lfo.duty) * lfo.depth);
    lfo.out_b = (float) (control_lfo_wave (lfo.waveform, pb, lfo.duty) * lfo.depth);
}

void lfo_generate (control_lfo& lfo, const control_lfo& first, uint32_t& random_state, float sample_rate,
                   float* out_a, float* out_b, int count, bool smooth) noexcept
{
    if (out_a == nullptr || out_b == nullptr || count < 1 || ! (sample_rate > 0.0f))
        return;
    const bool follows = (lfo.flags & CONTROL_LFO_FOLLOW_FIRST) != 0 && &lfo != &first;
    double p = follows ? (double) first.phase : (double) lfo.phase;
    const double rate = follows ? (double) first.rate : (double) lfo.rate;
    double increment = two_pi * rate / (double) sample_rate;
    if (lfo.waveform == 6 || lfo.waveform == 7)
        increment *= 0.5;
    if (! (increment >= 0.0 && increment < two_pi))   // a NaN, negative or runaway rate stands still
        increment = 0.0;
    if (! (p >= 0.0 && p <= two_pi))
        p = 0.0;
    const bool hold = (lfo.flags & CONTROL_LFO_HOLD) != 0;
    const double duty = lfo.duty;
    const double depth = lfo.depth;
    double offset = lfo.phase_offset;
    if (! (offset >= 0.0 && offset <= two_pi))
        offset = 0.0;

    // One-pole smoothers at the modulation oscillator's 100 Hz.
    float pair[2];
    control_onepole_pair (pair, 1.0 / (two_pi * 100.0), sample_rate);
    float sa = std::isfinite (lfo.smooth_a) ? lfo.smooth_a : 0.0f;
    float sb = std::isfinite (lfo.smooth_b) ? lfo.smooth_b : 0.0f;

    for (int i = 0; i < count; ++i)
    {
        bool wrapped = false;
        if (! hold)
        {
            p += increment;
            if (p >= two_pi)
            {
                p -= two_pi;
                wrapped = true;
            }
        }
        float a, b;
        if (lfo.waveform == 5)
        {
            if (wrapped)
                lfo.held = (float) (next_random (random_state) * depth);
            a = b = lfo.held;
        }
        else
        {
            double pb = p + offset;
            if (pb >= two_pi)
                pb -= two_pi;
            a = (float) (control_lfo_wave (lfo.waveform, p, duty) * depth);
            b = (float) (control_lfo_wave (lfo.waveform, pb, duty) * depth);
        }
        if (smooth)
        {
            sa = pair[0] * sa + pair[1] * a;
            sb = pair[0] * sb + pair[1] * b;
            a = sa;
            b = sb;
        }
        out_a[i] = a;
        out_b[i] = b;
    }
    lfo.phase = (float) p;
    lfo.smooth_a = sa;
    lfo.smooth_b = sb;
}

void control_adsr_advance (control_adsr& env, float e, float block_seconds) noexcept
{
    const int32_t previous_gate = env.gate;
    if (e > env.threshold)
        env.gate = 1;
    else if (e < env.threshold - 3.0f)
        env.gate = 0;

    env.elapsed += block_seconds;
    if (env.elapsed > 100.0f)
        env.elapsed = 100.0f;

    if (previous_gate == 0 && env.gate == 1 && env.idle != 0)
    {
        env.elapsed = 0.0f;
        env.idle = 0;
        env.output = 0.0f;
    }
    if (env.retrigger != 0)
        env.idle = 1;

    const float t = env.elapsed;
    const float a = env.attack, ad = a + env.decay, ads = ad + env.sustain_time, adsr = ads + env.release;
    int32_t stage = t <= a ? 0 : t <= ad ? 1 : t <= ads ? 2 : t <= adsr ? 3 : 4;
    if (stage == 2 && env.mode == CONTROL_ADSR_SUST && env.gate != 0)
        env.elapsed -= block_seconds;
    env.stage = stage;

    const float* pair = stage == 0 ? env.attack_pair : (stage <= 2 ? env.decay_pair : env.release_pair);
    const float target = stage == 0 ? 1.0f : (stage <= 2 ? env.sustain_level : 0.0f);
    env.output = pair[1] * target + pair[0] * env.output;

    if (stage == 4)
    {
        env.idle = 1;
        if (env.mode == CONTROL_ADSR_LOOP && env.gate != 0)
        {
            env.elapsed = 0.0f;
            env.idle = 0;
        }
    }
}

void control_sequencer_advance (control_sequencer& seq, float sample_rate, int block_length) noexcept
{
    const int count = seq.stages < 1 ? 1 : (seq.stages > 16 ? 16 : seq.stages);
    if (seq.run != 0)
    {
        seq.phase += seq.rate * (1.0f / sample_rate) * (float) block_length;
        if (seq.phase > 1.0f)
        {
            seq.phase -= 1.0f;
            seq.stage = (seq.stage + 1) % count;
        }
        if (! (seq.phase >= 0.0f && seq.phase <= 2.0f))
            seq.phase = 0.0f;
    }
    else
    {
        seq.phase = 0.0f;
        seq.stage = 0;
    }
    if (seq.stage < 0 || seq.stage >= count)
        seq.stage = 0;
    seq.output = seq.values[seq.stage];
}

void control_follower_advance (control_follower& f, float level_db) noexcept
{
    const float x = level_db <= f.threshold ? 0.0f : clampf ((level_db + 80.0f) * 0.0125f, 0.0f, 1.0f);
    const float* pair = f.state >= x ? f.release_pair : f.attack_pair;
    f.state = pair[0] * f.state + pair[1] * x;
    const float v = f.state * f.gain;
    f.output = v < 1.0f ? v : 1.0f;
}

void control_sources_advance (control_sources& s, float input_level_db, float sample_rate,
                              int block_length) noexcept
{
    if (! (sample_rate > 0.0f) || block_length <= 0)
        return;
    control_lfo_advance (s.lfo[0], s.lfo[0], s.random_state, sample_rate, block_length);
    control_lfo_advance (s.lfo[1], s.lfo[0], s.random_state, sample_rate, block_length);

    s.smoothed_level = 0.9f * s.smoothed_level + 0.1f * input_level_db;
    if (! std::isfinite (s.smoothed_level))
        s.smoothed_level = -100.0f;
    const float block_seconds = (float) block_length / sample_rate;
    control_adsr_advance (s.adsr[0], s.smoothed_level, block_seconds);
    control_adsr_advance (s.adsr[1], s.smoothed_level, block_seconds);

    control_sequencer_advance (s.sequencer, sample_rate, block_length);
    control_follower_advance (s.follower, input_level_db);
}

int control_envelope_sample (float a, float d, float s, float level, float r, float step, float* points, int count) noexcept
{
    if (points == nullptr || count <= 0)
        return -1;
    int segment = 0;
    float t = step * 0.5f;
    for (int i = 0; i < count; ++i, t += step)
    {
        segment = 0;
        if (t > a) segment = 1;
        if (t > a + d) segment = 2;
        if (t > a + d + s) segment = 3;
        if (t > a + d + s + r) segment = 4;
        float v = 0.0f;
        switch (segment)
        {
            case 0: v = a > 0.0f ? t / a : 1.0f; break;
            case 1:
                if (d > 0.0f)
                {
                    const float m = (level - 1.0f) / d;
                    v = t * m + (1.0f - m * a);
                }
                else
                    v = level;
                break;
            case 2: v = level; break;
            case 3:
                if (r > 0.0f)
                {
                    const float m = (0.0f - level) / r;
                    v = t * m + (level - m * (a + d + s));
                }
                break;
            default: v = 0.0f; break;
        }
        points[i] = v;
    }
    return segment;
}
