#include "engine/blocks/pitch_tracker.h"
#include "engine/blocks/pitch.h"
#include "engine/blocks/block_kit.h"
#include "platform/dsp/DspPrimitives.h"

#include <algorithm>
#include <vector>

float pitch_note_frequencies[PITCH_NOTE_TABLE_SIZE];

namespace
{
float refine (const std::vector<double>& d, int lag, float rate)
{
    const int last = (int) d.size() - 2;
    lag = lag < 0 ? 0 : (lag > last ? last : lag);
    // d[k] is the slope between lags k and k + 1, so the peak after lag k lies at
    // k + 0.5 + d[k] / (d[k] - d[k + 1]).
    const double slope = std::min (d[(size_t) lag + 1] - d[(size_t) lag], -1e-15);
    const double t = lag + 0.5 - d[(size_t) lag] / slope;
    return t > 0.0 ? (float) (rate / t / 8.0) : 0.0f;
}
} // namespace

void pitch_build_note_table (float reference_hz)
{
    for (int i = 0; i < PITCH_NOTE_TABLE_SIZE; ++i)
        pitch_note_frequencies[i] = (float) (reference_hz * std::pow (2.0, i / 12.0) / 32.0);
}

int pitch_nearest_note (float frequency)
{
    if (pitch_note_frequencies[69] == 0.0f)
        pitch_build_note_table (440.0f);
    int best = 0;
    float best_distance = std::fabs (pitch_note_frequencies[0] - frequency);
    for (int i = 1; i < 80; ++i)
    {
        const float distance = std::fabs (pitch_note_frequencies[i] - frequency);
        if (distance < best_distance)
        {
            best = i;
            best_distance = distance;
        }
    }
    return best;
}

void pitch_tracker_reset (pitch_tracker* tracker, int frame_length)
{
    *tracker = pitch_tracker {};
    tracker->frame_length = frame_length == 256 ? 256 : 512;
    tracker->held_factor = 1.0f;
}

void pitch_tracker_write (pitch_tracker* tracker, const float* samples, int count)
{
    const int size = tracker->frame_length + PITCH_TRACKER_RING_EXTRA;
    for (int i = 0; i < count; ++i)
    {
        tracker->ring[tracker->write_position] = samples[i];
        tracker->write_position = (tracker->write_position + 1) % size;
    }
}

void pitch_detect (pitch_tracker* tracker)
{
    const int n = tracker->frame_length == 256 ? 256 : 512;
    const int size = n + PITCH_TRACKER_RING_EXTRA;
    // Autocorrelation through the engine's real FFT of twice the frame (zero-padded, so the
    // correlation does not wrap): the power spectrum transformed back.
    dsp_fft_spec* spec = static_cast<dsp_fft_spec*> (n == 256 ? engine_state.fft_spec_512 : engine_state.fft_spec_1024);
    dsp_fft_spec* own = nullptr;
    if (spec == nullptr || dsp_fft_size (spec) != 2 * n)
        spec = own = dsp_fft_create (n == 256 ? 9 : 10);
    if (spec == nullptr)
        return;
    std::vector<float> x ((size_t) (2 * n), 0.0f), spectrum ((size_t) (2 * n + 2), 0.0f);
    for (int i = 0; i < n; ++i)
        x[(size_t) i] = tracker->ring[(tracker->write_position + PITCH_TRACKER_RING_EXTRA + i) % size];
    dsp_fft_forward (spec, x.data(), spectrum.data());
    for (int k = 0; k <= n; ++k)
    {
        const float re = spectrum[(size_t) (2 * k)], im = spectrum[(size_t) (2 * k + 1)];
        spectrum[(size_t) (2 * k)] = re * re + im * im;
        spectrum[(size_t) (2 * k + 1)] = 0.0f;
    }
    dsp_fft_inverse (spec, spectrum.data(), x.data());
    dsp_fft_free (own);
    std::vector<double> r ((size_t) (n / 2));
    for (int k = 0; k < n / 2; ++k)
        r[(size_t) k] = x[(size_t) k];
    if (r[0] < 0.001)
        return;   // silence

    std::vector<double> d ((size_t) (n / 2 - 1));
    for (int k = 0; k + 1 < n / 2; ++k)
        d[(size_t) k] = r[(size_t) k + 1] - r[(size_t) k];
    int lags[20];
    double values[20];
    int found = 0;
    for (int k = 0; k + 1 < (int) d.size() && found < 20; ++k)
        if (d[(size_t) k] > 0.0 && d[(size_t) k + 1] < 0.0)
        {
            lags[found] = k;
            values[found++] = r[(size_t) k] * n / (double) (n - k);
        }
    int best = -1;
    for (int i = 0; i < found; ++i)
        if (best < 0 || values[i] > values[best])
            best = i;
    int lag = best >= 0 ? lags[best] : 100;
    lag = lag < 2 ? 2 : lag;

    const float rate = sample_rate > 48000.0f ? sample_rate * 0.5f : sample_rate;
    const float first = refine (d, lag, rate);
    if (first > 24.0f && first < 1500.0f)
        tracker->first_estimate = first;
    if (found == 0)
        return;

    int chosen = found - 1;
    for (int i = 0; i < found; ++i)
        if (values[i] > 0.85 * values[best])
        {
            chosen = i;
            break;
        }
    const float f = refine (d, lags[chosen], rate);
    if (f < 24.0f || f > 1500.0f)
        return;
    tracker->history[tracker->history_index] = f;
    tracker->current_frequency = f;
    float sorted[8];
    std::copy (tracker->history, tracker->history + 8, sorted);
    std::sort (sorted, sorted + 8);
    tracker->smoothed_frequency = 0.5f * (sorted[3] + sorted[4]);
    tracker->note = pitch_nearest_note (tracker->smoothed_frequency);
    tracker->history_index = (tracker->history_index + 1) % 8;
}

void pitch_harmony_update (fx_block* block, const int32_t* scale_notes, int note_count, const pitch_tracker* tracker)
{
    if (block == nullptr || tracker == nullptr || scale_notes == nullptr || note_count <= 0)
        return;
    if (pitch_note_frequencies[69] == 0.0f)
        pitch_build_note_table (440.0f);
    auto* st = block_state<pitch_block_state> (block);
    const int n = block_kit::clamp_int (tracker->note, 0, PITCH_NOTE_TABLE_SIZE - 1);
    const float q = st->source == 2 && tracker->period_estimate > 0.0f ? 1.0f / tracker->period_estimate : tracker->held_factor;

    const int degree_of_note = (((n - st->key) % 12) + 12) % 12;
    int j = 0;
    int best = 12;
    for (int i = 0; i < note_count; ++i)
    {
        const int distance = std::abs (scale_notes[i] - degree_of_note);
        if (distance < best)
        {
            best = distance;
            j = i;
        }
    }
    for (int v = 0; v < 2; ++v)
    {
        int d = j + st->harmony[v] - 127;
        int octave = 0;
        for (int fold = 0; fold < 2 && d >= note_count; ++fold)
        {
            d -= note_count;
            octave += 12;
        }
        for (int fold = 0; fold < 2 && d < 0; ++fold)
        {
            d += note_count;
            octave -= 12;
        }
        d = block_kit::clamp_int (d, 0, note_count - 1);
        const int target = block_kit::clamp_int (n + scale_notes[d] - scale_notes[j] + octave, 0, PITCH_NOTE_TABLE_SIZE - 1);
        const float ratio = st->track_mode == 0 ? pitch_note_frequencies[target] / pitch_note_frequencies[n]
                                                : q * pitch_note_frequencies[target];
        const float goal = (float) (std::pow (2.0, st->detune[v] / 1200.0) - 1.0) + (ratio - 1.0f);
        const float c = st->glide_coefficient;
        st->ratio_minus_1[v] = st->ratio_minus_1[v] * c + (1.0f - c) * goal;
    }
}
