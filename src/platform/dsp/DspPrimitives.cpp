// Our own small signal-processing layer for the firmware model.

#include "platform/dsp/DspPrimitives.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <utility>
#if defined (__unix__)
 #include <sys/mman.h>
 #include <unistd.h>
#endif

// --- buffers ---------------------------------------------------------------------------------------
namespace
{
    // Large buffers (delay lines, loopers, FIR histories) come from the system as fresh zeroed
    // pages: a page takes memory only once something writes to it, and the editor never runs
    // most of the engine's signal processing. Clearing them by hand would make every page
    // resident (tens of megabytes at start-up for nothing). Small ones come from the heap.
    constexpr size_t dspMappedBufferBytes = 256 * 1024;

    struct DspMappedBuffers
    {
        std::mutex lock;
        std::map<const void*, size_t> sizes;   // by start, so that a range can be found in its block

        static DspMappedBuffers& get()
        {
            static DspMappedBuffers buffers;
            return buffers;
        }

        // Whether [begin, end) lies inside one block mapped from the system.
        bool holds (const char* begin, const char* end)
        {
            const std::lock_guard<std::mutex> held (lock);
            auto after = sizes.upper_bound (begin);
            if (after == sizes.begin())
                return false;
            const auto& block = *--after;
            const auto* start = static_cast<const char*> (block.first);
            return start <= begin && end <= start + block.second;
        }
    };

    void* dspZeroedBlock (size_t bytes)
    {
       #if defined (__unix__)
        if (bytes >= dspMappedBufferBytes)
        {
            void* p = mmap (nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p == MAP_FAILED)
                return nullptr;
            auto& mapped = DspMappedBuffers::get();
            const std::lock_guard<std::mutex> held (mapped.lock);
            mapped.sizes[p] = bytes;
            return p;   // page-aligned, and so 64-byte aligned
        }
       #endif
        void* p = std::aligned_alloc (64, bytes);
        if (p != nullptr)
            std::memset (p, 0, bytes);
        return p;
    }
}

float* dsp_malloc_float (int count)
{
    if (count <= 0)
        return nullptr;
    const size_t bytes = ((size_t) count * sizeof (float) + 63) & ~(size_t) 63;
    return static_cast<float*> (dspZeroedBlock (bytes));
}

unsigned char* dsp_malloc_bytes (int count)
{
    if (count <= 0)
        return nullptr;
    const size_t bytes = ((size_t) count + 63) & ~(size_t) 63;
    return static_cast<unsigned char*> (dspZeroedBlock (bytes));
}

void dsp_free (void* p)
{
    if (p == nullptr)
        return;
   #if defined (__unix__)
    {
        auto& mapped = DspMappedBuffers::get();
        size_t bytes = 0;
        {
            const std::lock_guard<std::mutex> held (mapped.lock);
            const auto found = mapped.sizes.find (p);
            if (found != mapped.sizes.end())
            {
                bytes = found->second;
                mapped.sizes.erase (found);
            }
        }
        if (bytes > 0)
        {
            munmap (p, bytes);
            return;
        }
    }
   #endif
    std::free (p);
}

void dsp_zero_float (float* p, int count)
{
    if (p != nullptr && count > 0)
        std::memset (p, 0, (size_t) count * sizeof (float));
}

namespace
{
    void dsp_zero_float_where_not_zero (float* p, int count)
    {
        // A page (1,024 floats) at a time: reading an untouched page costs no memory, writing does.
        constexpr int stretch = 1024;
        for (int start = 0; start < count; start += stretch)
        {
            const int n = count - start < stretch ? count - start : stretch;
            const float* q = p + start;
            bool zero = true;
            for (int i = 0; i < n && zero; ++i)
                zero = q[i] == 0.0f && ! std::signbit (q[i]);
            if (! zero)
                std::memset (p + start, 0, (size_t) n * sizeof (float));
        }
    }
}

void dsp_zero_float_sparse (float* p, int count)
{
    if (p == nullptr || count <= 0)
        return;
   #if defined (__unix__)
    // Whole pages of a block mapped from the system are handed back, and read as zeros again
    // without being touched: reading them to see whether they are zero cost a page fault each
    // (tens of thousands for the delay lines at every start). Only the pieces of pages at the
    // ends are read.
    auto* begin = reinterpret_cast<char*> (p);
    auto* end = begin + (size_t) count * sizeof (float);
    const auto page = (uintptr_t) sysconf (_SC_PAGESIZE);
    auto* first = reinterpret_cast<char*> ((reinterpret_cast<uintptr_t> (begin) + page - 1) & ~(page - 1));
    auto* last = reinterpret_cast<char*> (reinterpret_cast<uintptr_t> (end) & ~(page - 1));
    if (first < last && DspMappedBuffers::get().holds (first, last)
        && madvise (first, (size_t) (last - first), MADV_DONTNEED) == 0)
    {
        dsp_zero_float_where_not_zero (p, (int) ((first - begin) / (ptrdiff_t) sizeof (float)));
        dsp_zero_float_where_not_zero (reinterpret_cast<float*> (last), (int) ((end - last) / (ptrdiff_t) sizeof (float)));
        return;
    }
   #endif
    dsp_zero_float_where_not_zero (p, count);
}

void dsp_set_float (float value, float* p, int count)
{
    if (p == nullptr)
        return;
    for (int i = 0; i < count; ++i)
        p[i] = value;
}

void dsp_copy_float (const float* src, float* dst, int count)
{
    if (src != nullptr && dst != nullptr && count > 0)
        std::memmove (dst, src, (size_t) count * sizeof (float));
}

void dsp_ramp_float (float* p, int count, float offset, float slope)
{
    if (p == nullptr)
        return;
    for (int i = 0; i < count; ++i)
        p[i] = offset + slope * (float) i;
}

double dsp_bessel_i0 (double x)
{
    // Power series: sum ((x/2)^k / k!)^2, to full double precision.
    const double half = 0.5 * x;
    double term = 1.0, sum = 1.0;
    for (int k = 1; k < 500; ++k)
    {
        term *= half / k;
        const double t2 = term * term;
        sum += t2;
        if (t2 < sum * 1e-17)
            break;
    }
    return sum;
}

void dsp_window_kaiser (float* p, int count, float alpha)
{
    if (p == nullptr || count <= 0)
        return;
    if (count == 1)
        return;   // a one-point window is 1
    const double centre = (count - 1) * 0.5;
    const double denom = dsp_bessel_i0 ((double) alpha * centre);
    for (int n = 0; n < count; ++n)
    {
        const double d = n - centre;
        const double r = centre * centre - d * d;
        const double w = dsp_bessel_i0 ((double) alpha * std::sqrt (r > 0.0 ? r : 0.0)) / denom;
        p[n] = (float) (p[n] * w);
    }
}

// --- IIR states ------------------------------------------------------------------------------------
struct dsp_iir_state
{
    int   order;        // 1 or 2
    float b0, b1, b2, a1, a2;   // normalised by a0; feedback coefficients as in y = b.x - a.y
    float x1, x2, y1, y2;
};

namespace
{
    void iir_load (dsp_iir_state* s, const float* raw)
    {
        if (s->order == 2)
        {
            const float a0 = raw[3] != 0.0f ? raw[3] : 1.0f;
            const float g = 1.0f / a0;
            s->b0 = raw[0] * g; s->b1 = raw[1] * g; s->b2 = raw[2] * g;
            s->a1 = raw[4] * g; s->a2 = raw[5] * g;
        }
        else
        {
            const float a0 = raw[2] != 0.0f ? raw[2] : 1.0f;
            const float g = 1.0f / a0;
            s->b0 = raw[0] * g; s->b1 = raw[1] * g; s->b2 = 0.0f;
            s->a1 = raw[3] * g; s->a2 = 0.0f;
        }
    }

    dsp_iir_state* iir_create (int order, const float* raw)
    {
        if (raw == nullptr)
            return nullptr;
        auto* s = new (std::nothrow) dsp_iir_state {};
        if (s == nullptr)
            return nullptr;
        s->order = order;
        iir_load (s, raw);
        return s;
    }
}

dsp_iir_state* dsp_iir_create_biquad (const float* raw6) { return iir_create (2, raw6); }
dsp_iir_state* dsp_iir_create_first_order (const float* raw4) { return iir_create (1, raw4); }

void dsp_iir_set_taps (dsp_iir_state* s, const float* raw)
{
    if (s != nullptr && raw != nullptr)
        iir_load (s, raw);
}

void dsp_iir_reset (dsp_iir_state* s)
{
    if (s != nullptr)
        s->x1 = s->x2 = s->y1 = s->y2 = 0.0f;
}

void dsp_iir_process (dsp_iir_state* s, const float* in, float* out, int count)
{
    if (s == nullptr || in == nullptr || out == nullptr)
        return;
    for (int i = 0; i < count; ++i)
    {
        const float x = in[i];
        const float y = s->b0 * x + s->b1 * s->x1 + s->b2 * s->x2 - s->a1 * s->y1 - s->a2 * s->y2;
        s->x2 = s->x1; s->x1 = x;
        s->y2 = s->y1; s->y1 = y;
        out[i] = y;
    }
}

void dsp_iir_free (dsp_iir_state* s) { delete s; }

// --- FIR states ------------------------------------------------------------------------------------
struct dsp_fir_state
{
    int    tap_count;
    int    up, down;
    int    phase;          // position in the up-sampled stream modulo down
    float* taps;
    float* history;        // circular, most recent input at history[pos]
    int    history_length;
    int    pos;
};

dsp_fir_state* dsp_fir_create_multirate (const float* taps, int tap_count, int up, int down)
{
    if (taps == nullptr || tap_count <= 0 || up <= 0 || down <= 0)
        return nullptr;
    auto* s = new (std::nothrow) dsp_fir_state {};
    if (s == nullptr)
        return nullptr;
    s->tap_count = tap_count;
    s->up = up;
    s->down = down;
    s->history_length = tap_count / up + 2;
    s->taps = dsp_malloc_float (tap_count);
    s->history = dsp_malloc_float (s->history_length);
    if (s->taps == nullptr || s->history == nullptr)
    {
        dsp_fir_free (s);
        return nullptr;
    }
    std::memcpy (s->taps, taps, (size_t) tap_count * sizeof (float));
    return s;
}

dsp_fir_state* dsp_fir_create (const float* taps, int tap_count) { return dsp_fir_create_multirate (taps, tap_count, 1, 1); }

bool dsp_fir_set_taps (dsp_fir_state* s, const float* taps)
{
    if (s == nullptr || taps == nullptr)
        return false;
    std::memcpy (s->taps, taps, (size_t) s->tap_count * sizeof (float));
    return true;
}

void dsp_fir_reset (dsp_fir_state* s)
{
    if (s == nullptr)
        return;
    dsp_zero_float (s->history, s->history_length);
    s->pos = 0;
    s->phase = 0;
}

int dsp_fir_tap_count (const dsp_fir_state* s) { return s != nullptr ? s->tap_count : 0; }

void dsp_fir_process (dsp_fir_state* s, const float* in, float* out, int count)
{
    if (s == nullptr || in == nullptr || out == nullptr)
        return;
    int o = 0;
    for (int i = 0; i < count; ++i)
    {
        s->pos = (s->pos + 1) % s->history_length;
        s->history[s->pos] = in[i];
        for (int p = 0; p < s->up; ++p)
        {
            // The up-sampled stream holds x at phase 0 of each input sample and zeros between.
            const bool keep = s->phase == 0;
            s->phase = (s->phase + 1) % s->down;
            if (! keep)
                continue;
            float acc = 0.0f;
            int h = s->pos;
            for (int k = p; k < s->tap_count; k += s->up)
            {
                acc += s->taps[k] * s->history[h];
                h = h == 0 ? s->history_length - 1 : h - 1;
            }
            out[o++] = acc;
        }
    }
}

void dsp_fir_free (dsp_fir_state* s)
{
    if (s == nullptr)
        return;
    dsp_free (s->taps);
    dsp_free (s->history);
    delete s;
}

// --- real FFT --------------------------------------------------------------------------------------
struct dsp_fft_spec
{
    int     n;
    int     order;
    double* cos_table;
    double* sin_table;
    double* work;          // 2n doubles
};

dsp_fft_spec* dsp_fft_create (int order)
{
    if (order < 1 || order > 16)
        return nullptr;
    auto* s = new (std::nothrow) dsp_fft_spec {};
    if (s == nullptr)
        return nullptr;
    s->order = order;
    s->n = 1 << order;
    s->cos_table = new (std::nothrow) double[(size_t) s->n / 2];
    s->sin_table = new (std::nothrow) double[(size_t) s->n / 2];
    s->work = new (std::nothrow) double[(size_t) s->n * 2];
    if (s->cos_table == nullptr || s->sin_table == nullptr || s->work == nullptr)
    {
        dsp_fft_free (s);
        return nullptr;
    }
    for (int k = 0; k < s->n / 2; ++k)
    {
        const double a = 6.283185307179586 * k / s->n;
        s->cos_table[k] = std::cos (a);
        s->sin_table[k] = std::sin (a);
    }
    return s;
}

void dsp_fft_free (dsp_fft_spec* s)
{
    if (s == nullptr)
        return;
    delete[] s->cos_table;
    delete[] s->sin_table;
    delete[] s->work;
    delete s;
}

int dsp_fft_size (const dsp_fft_spec* s) { return s != nullptr ? s->n : 0; }

namespace
{
    // In-place complex radix-2 transform of s->work; sign -1 forward, +1 inverse (unscaled).
    void fft_complex (const dsp_fft_spec* s, int sign)
    {
        const int n = s->n;
        double* w = s->work;
        for (int i = 1, j = 0; i < n; ++i)
        {
            int bit = n >> 1;
            for (; j & bit; bit >>= 1)
                j ^= bit;
            j ^= bit;
            if (i < j)
            {
                std::swap (w[2 * i], w[2 * j]);
                std::swap (w[2 * i + 1], w[2 * j + 1]);
            }
        }
        for (int len = 2; len <= n; len <<= 1)
        {
            const int stride = n / len;
            for (int i = 0; i < n; i += len)
                for (int k = 0; k < len / 2; ++k)
                {
                    const double c = s->cos_table[k * stride];
                    const double sn = sign * s->sin_table[k * stride];
                    double* a = w + 2 * (i + k);
                    double* b = w + 2 * (i + k + len / 2);
                    const double re = b[0] * c - b[1] * sn;
                    const double im = b[0] * sn + b[1] * c;
                    b[0] = a[0] - re; b[1] = a[1] - im;
                    a[0] += re;       a[1] += im;
                }
        }
    }
}

void dsp_fft_forward (const dsp_fft_spec* s, const float* in, float* out_complex)
{
    if (s == nullptr || in == nullptr || out_complex == nullptr)
        return;
    for (int i = 0; i < s->n; ++i)
    {
        s->work[2 * i] = in[i];
        s->work[2 * i + 1] = 0.0;
    }
    fft_complex (s, -1);
    for (int k = 0; k <= s->n / 2; ++k)
    {
        out_complex[2 * k] = (float) s->work[2 * k];
        out_complex[2 * k + 1] = (float) s->work[2 * k + 1];
    }
}

void dsp_fft_inverse (const dsp_fft_spec* s, const float* in_complex, float* out)
{
    if (s == nullptr || in_complex == nullptr || out == nullptr)
        return;
    const int n = s->n;
    for (int k = 0; k <= n / 2; ++k)
    {
        s->work[2 * k] = in_complex[2 * k];
        s->work[2 * k + 1] = in_complex[2 * k + 1];
    }
    for (int k = n / 2 + 1; k < n; ++k)   // Hermitian symmetry of a real signal's spectrum
    {
        s->work[2 * k] = in_complex[2 * (n - k)];
        s->work[2 * k + 1] = -in_complex[2 * (n - k) + 1];
    }
    fft_complex (s, +1);
    for (int i = 0; i < n; ++i)
        out[i] = (float) (s->work[2 * i] / n);
}

// --- 5 x 5 matrices --------------------------------------------------------------------------------
void dsp_mat5_transpose (const float* a, float* out)
{
    float t[25];
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            t[c * 5 + r] = a[r * 5 + c];
    std::memcpy (out, t, sizeof t);
}

void dsp_mat5_multiply (const float* a, const float* b, float* out)
{
    float t[25];
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
        {
            double acc = 0.0;
            for (int k = 0; k < 5; ++k)
                acc += (double) a[r * 5 + k] * b[k * 5 + c];
            t[r * 5 + c] = (float) acc;
        }
    std::memcpy (out, t, sizeof t);
}

bool dsp_mat5_invert (const float* a, float* out)
{
    double m[5][10];
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 10; ++c)
            m[r][c] = c < 5 ? a[r * 5 + c] : (c - 5 == r ? 1.0 : 0.0);
    for (int col = 0; col < 5; ++col)
    {
        int pivot = col;
        for (int r = col + 1; r < 5; ++r)
            if (std::fabs (m[r][col]) > std::fabs (m[pivot][col]))
                pivot = r;
        if (! (std::fabs (m[pivot][col]) > 1e-30))
            return false;
        if (pivot != col)
            for (int c = 0; c < 10; ++c)
                std::swap (m[pivot][c], m[col][c]);
        const double inv = 1.0 / m[col][col];
        for (int c = 0; c < 10; ++c)
            m[col][c] *= inv;
        for (int r = 0; r < 5; ++r)
            if (r != col)
            {
                const double f = m[r][col];
                for (int c = 0; c < 10; ++c)
                    m[r][c] -= f * m[col][c];
            }
    }
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            out[r * 5 + c] = (float) m[r][c + 5];
    return true;
}

void dsp_mat5_vector (const float* a, const float* v, float* out)
{
    float t[5];
    for (int r = 0; r < 5; ++r)
    {
        double acc = 0.0;
        for (int k = 0; k < 5; ++k)
            acc += (double) a[r * 5 + k] * v[k];
        t[r] = (float) acc;
    }
    std::memcpy (out, t, sizeof t);
}
