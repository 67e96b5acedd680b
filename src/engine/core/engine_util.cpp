// Small numeric routines shared across the engine, and the delay-line record operations.

#include "engine/core/engine_util.h"
#include "engine/core/engine_state.h"
#include "engine/core/filter_design.h"
#include "platform/dsp/DspPrimitives.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

void sum_floats (const float* values, float* out, int count)
{
    float s = 0.0f;
    for (int i = 0; i < count; ++i)
        s += values[i];
    *out = s;
}

int clamp_to_magnitude (int value, int limit)
{
    const long long m = std::llabs ((long long) limit);
    const long long v = value;
    if (std::llabs (v) < m)
        return value;
    const long long r = v < 0 ? -m : m;
    return r > 2147483647LL ? 2147483647 : (int) r;   // |INT_MIN| does not fit an int
}

float max_float (float x, float floor)
{
    // Unordered comparisons let a NaN x through.
    return (x < floor) ? floor : x;
}

float pow_float (float base, float exponent) { return (float) std::pow ((double) base, (double) exponent); }

float abs_float (float x) { return std::fabs (x); }

float clip_symmetric (float a, float b)
{
    const float m = std::fabs (b);
    if (std::fabs (a) < m)
        return a;
    return a >= 0.0f ? m : -m;
}

char* int_to_decimal_text (char* buffer, int value)
{
    char* p = buffer;
    if (value < -9999) value = -9999;   // the text has room for four digits
    if (value > 9999) value = 9999;
    if (value < 0)
    {
        *p++ = '-';
        value = -value;
    }
    bool started = false;
    for (int power = 1000; power >= 1; power /= 10)
    {
        const int digit = value / power;
        value -= digit * power;
        if (digit != 0 || started || power == 1)
        {
            *p++ = (char) ('0' + digit);
            started = true;
        }
    }
    *p = 0;
    return p;
}

void vec_zero2 (float* a, float* b, int count)
{
    for (int i = 0; i < count; ++i)
    {
        a[i] = 0.0f;
        b[i] = 0.0f;
    }
}

void vec_copy (const float* src, float* dst, int count)
{
    if (count > 0)
        std::memmove (dst, src, (size_t) count * sizeof (float));
}

void vec_scale (const float* src, float factor, float* dst, int count)
{
    for (int i = 0; i < count; ++i)
        dst[i] = src[i] * factor;
}

void vec_add (const float* a, const float* b, float* dst, int count)
{
    for (int i = 0; i < count; ++i)
        dst[i] = a[i] + b[i];
}

void vec_mul (const float* a, const float* b, float* out, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = a[i] * b[i];
}

void vec_abs (const float* src, float* dst, int count)
{
    for (int i = 0; i < count; ++i)
        dst[i] = std::fabs (src[i]);
}

void vec_zero (delay_line* line)
{
    if (line != nullptr && line->storage != nullptr && line->length > 0)
        std::memset (line->storage, 0, (size_t) line->length * sizeof (float));
}

void empty_hook() {}

void stereo_cross_mix (float pan1, float pan2, float* left, float* right)
{
    const float a = (pan1 + 1.0f) / 2.0f, b = (pan2 + 1.0f) / 2.0f;
    for (int i = 0; i < block_length; ++i)
    {
        const float l = left[i], r = right[i];
        left[i] = l * (1.0f - a) + r * (1.0f - b);
        right[i] = l * a + r * b;
    }
}

char* text_in_parentheses (char* out, const char* text)
{
    const char* open = std::strchr (text, '(');
    const char* close = open != nullptr ? std::strchr (open + 1, ')') : nullptr;
    char* p = out;
    if (open != nullptr && close != nullptr)
        for (const char* c = open + 1; c < close; ++c)
            *p++ = *c;
    *p = 0;
    return p;
}

// --- delay lines -----------------------------------------------------------------------------------
void delay_line_register (fx_block* owner, delay_line* line, float* storage, int length)
{
    if (line == nullptr)
        return;
    if (length < 0 || storage == nullptr)
        length = 0;
    line->storage = storage;
    line->write_pos = storage;
    line->length = length;
    line->owner = owner;
    if (length > 0)
        dsp_zero_float_sparse (storage, length);
    // A line laid out again is listed once. The list has fixed room: a registration past it is
    // refused rather than written past the end.
    if (owner == nullptr)
        return;
    for (int i = 0; i < engine_state.delay_line_count && i < DELAY_LINE_LIST_ROOM; ++i)
        if (engine_state.delay_line_list[i] == line)
            return;
    if (engine_state.delay_line_count < DELAY_LINE_LIST_ROOM)
        engine_state.delay_line_list[engine_state.delay_line_count++] = line;
}

void delay_line_read (const delay_line* line, float* out, int delay, int count)
{
    if (line == nullptr || line->storage == nullptr || line->length <= 0 || out == nullptr)
        return;
    const long long len = line->length;
    long long pos = (long long) (line->write_pos - line->storage) - ((long long) delay + block_length);
    pos %= len;
    if (pos < 0)
        pos += len;
    for (int i = 0; i < count; ++i)
    {
        out[i] = line->storage[pos];
        if (++pos >= len)
            pos = 0;
    }
}

namespace
{
    // out[i] = x[k] - f[i] (x[k] - x[k - 1]), k the sample delays[i] behind the i-th sample of the
    // block last written (one later for `later`). Delays are held inside the line, so k and k - 1
    // are always samples of it.
    void read_interpolated (const delay_line* line, float* out, const int* delays, const float* fractions,
                            int count, int later)
    {
        if (line == nullptr || line->storage == nullptr || line->length < 2 || out == nullptr
            || delays == nullptr || fractions == nullptr || count <= 0)
            return;
        const long long len = line->length;
        long long write = (long long) (line->write_pos - line->storage);
        if (write < 0 || write >= len)
            write = 0;
        const long long max_delay = len - 2;
        for (int i = 0; i < count; ++i)
        {
            long long d = delays[i];
            d = d < 0 ? 0 : (d > max_delay ? max_delay : d);
            long long k = (write - block_length + i - d + later) % len;
            if (k < 0)
                k += len;
            const long long k1 = k == 0 ? len - 1 : k - 1;
            const float x0 = line->storage[k], x1 = line->storage[k1];
            out[i] = x0 - fractions[i] * (x0 - x1);
        }
    }
}

void delay_line_read_interp (const delay_line* line, float* out, const int* delays, const float* fractions, int count)
{
    read_interpolated (line, out, delays, fractions, count, 0);
}

void delay_line_read_interp2 (const delay_line* line, float* out, const int* delays, const float* fractions, int count)
{
    read_interpolated (line, out, delays, fractions, count, 1);
}

void delay_line_read_block (const delay_line* line, float* out, int delay)
{
    delay_line_read (line, out, delay, block_length);
}

void delay_line_write (delay_line* line, const float* in)
{
    if (line == nullptr || line->storage == nullptr || line->length <= 0 || in == nullptr)
        return;
    long long pos = line->write_pos - line->storage;
    if (pos < 0 || pos >= line->length)
        pos = 0;
    for (int i = 0; i < block_length; ++i)
    {
        line->storage[pos] = in[i];
        if (++pos >= line->length)
            pos = 0;
    }
    line->write_pos = line->storage + pos;
}

float acos_float_clamped (float x)
{
    if (! (x <= 1.0f))
        x = 1.0f;      // above 1, or NaN
    if (x < -1.0f)
        x = -1.0f;
    return (float) std::acos ((double) x);
}

void deinterleave (int channels, int length, const float* in, float* out)
{
    if (channels < 1 || length <= 0 || in == nullptr || out == nullptr)
        return;
    const int frames = length / channels;   // a trailing partial frame is not read
    for (int c = channels - 1; c >= 0; --c)
        for (int j = 0; j < frames; ++j)
            out[(size_t) c * (size_t) frames + (size_t) j] = in[(size_t) j * (size_t) channels + (size_t) c];
}

void level_follow_gain (level_follower* f, const float* left, const float* right, float* gain_out)
{
    const int n = block_length;
    if (f == nullptr || left == nullptr || right == nullptr || gain_out == nullptr || n <= 0)
        return;
    float sum = 0.0f;
    for (int i = 0; i < n; ++i)
        sum += left[i] * left[i] + right[i] * right[i];
    const float mean = sum / (float) (2 * n);
    f->power = max_float (0.9f * f->power + 0.1f * mean, 1e-14f);
    const float level = 10.0f * (float) std::log10 ((double) f->power);
    const float t = f->threshold_db < -1.0f ? f->threshold_db : -1.0f;
    const float target = t > level ? 1.0f : (float) std::pow (10.0, (double) (0.05f * (-f->ratio / t) * (t - level)));
    const float k = f->gain > target ? 0.99f : f->release;
    float g = f->gain;
    for (int i = 0; i < n; ++i)
    {
        g = k * g + target * (1.0f - k);
        gain_out[i] = g;
    }
    f->gain = g;
}
