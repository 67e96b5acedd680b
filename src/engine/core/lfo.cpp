// The LFO renderer shared by the oscillator-driven blocks.

#include "engine/core/lfo.h"
#include "engine/core/engine_state.h"

#include <cmath>

namespace
{
    constexpr float two_pi = 6.283185307392f;
    constexpr float pi = 3.141592653696f;   // half the stored constant
}

float lfo_random_unit2()
{
    uint32_t& s = engine_state.lfo_random_state;
    s = s * 1664525u + 1013904223u;
    return (float) (s >> 8) * (2.0f / 16777216.0f);   // 24 bits: never reaches 2
}

void lfo_render (lfo_oscillator* osc, float* out, int factor)
{
    if (osc == nullptr || out == nullptr || factor < 1 || block_length <= 0)
        return;
    const int n = block_length * factor;
    float step = two_pi * osc->rate * sample_period / (float) factor;
    if (! std::isfinite (step) || step < 0.0f)
        step = 0.0f;
    float duty = osc->duty;
    duty = duty > 0.01f ? (duty < 0.99f ? duty : 0.99f) : 0.01f;   // also catches NaN
    const float edge = two_pi * duty;
    float phase = osc->phase;
    if (! std::isfinite (phase))
        phase = 0.0f;

    for (int i = 0; i < n; ++i)
    {
        float v = 0.0f;
        switch (osc->type)
        {
            case LFO_SINE:     v = std::sin (phase); break;
            case LFO_TRIANGLE:
            {
                const float f = phase <= edge ? phase / edge : (two_pi - phase) / ((1.0f - duty) * two_pi);
                v = 2.0f * f - 1.0f;
                break;
            }
            case LFO_SQUARE:   v = phase <= edge ? -1.0f : 1.0f; break;
            case LFO_SAWTOOTH: v = (phase - pi) * 0.3183098861730297f; break;
            case LFO_RANDOM:   break;   // written below: the held value carries the amplitude
            case LFO_WHITE_NOISE: v = lfo_random_unit2() - 1.0f; break;
            case LFO_PINK_NOISE:
            {
                const float d = lfo_random_unit2() - 1.0f;
                osc->pink[0] = 0.99765f * osc->pink[0] + 0.0099046f * d;
                osc->pink[1] = 0.963f * osc->pink[1] + 0.02965164f * d;
                osc->pink[2] = 0.57f * osc->pink[2] + 0.10526913f * d;
                v = osc->pink[0] + osc->pink[1] + osc->pink[2] + 0.01848f * d;
                break;
            }
            default: break;
        }
        phase += step;
        const bool wrapped = phase > two_pi;
        if (wrapped)
            phase = std::fmod (phase, two_pi);   // one subtraction for any sane rate
        if (osc->type == LFO_RANDOM)
        {
            if (wrapped)
                osc->held = (lfo_random_unit2() - 1.0f) * osc->amplitude;
            out[i] = osc->held;
        }
        else
            out[i] = v * osc->amplitude;
    }
    osc->phase = phase;
}
