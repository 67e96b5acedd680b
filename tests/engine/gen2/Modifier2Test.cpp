#include "Gen2TestProfile.h"

#include "engine/gen2/controllers_gen2.h"
#include "engine/core/looper.h"
#include "engine/core/modifier_curve.h"

#include "engine/core/device_settings.h"
#include "engine/core/engine_state.h"
#include "engine/core/modifier.h"
#include "platform/dsp/DspPrimitives.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>
#include <vector>

// Counts heap allocations made on this thread while a count is running: every C allocator entry
// (which the platform's aligned buffers and operator new both end in) and operator new itself.
// Under AddressSanitizer the sanitizer owns these entries, so only operator new is counted there.
namespace
{
    thread_local bool counting = false;
    thread_local long allocations = 0;
    void note_allocation() { if (counting) ++allocations; }
}

// g++ names AddressSanitizer with __SANITIZE_ADDRESS__, clang through __has_feature.
#if defined (__SANITIZE_ADDRESS__)
 #define ORVO_UNDER_ASAN 1
#elif defined (__has_feature)
 #if __has_feature (address_sanitizer)
  #define ORVO_UNDER_ASAN 1
 #endif
#endif

#if ! defined (ORVO_UNDER_ASAN) && defined (__GLIBC__)
 #define ORVO_COUNTS_C_ALLOCATIONS 1
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);

    void* malloc (std::size_t size) { note_allocation(); return __libc_malloc (size); }
    void* calloc (std::size_t n, std::size_t size) { note_allocation(); return __libc_calloc (n, size); }
    void* realloc (void* p, std::size_t size) { note_allocation(); return __libc_realloc (p, size); }
    void* aligned_alloc (std::size_t alignment, std::size_t size) { note_allocation(); return __libc_memalign (alignment, size); }
    void* memalign (std::size_t alignment, std::size_t size) { note_allocation(); return __libc_memalign (alignment, size); }
    int posix_memalign (void** out, std::size_t alignment, std::size_t size)
    {
        note_allocation();
        void* p = __libc_memalign (alignment, size);
        if (p == nullptr)
            return ENOMEM;
        *out = p;
        return 0;
    }
}
#endif

void* operator new (std::size_t size)
{
    note_allocation();
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void* operator new[] (std::size_t size) { return operator new (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    note_allocation();
    return std::malloc (size == 0 ? 1 : size);
}
void* operator new[] (std::size_t size, const std::nothrow_t& tag) noexcept { return operator new (size, tag); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

namespace
{
    // Takes a free modifier onto (block, parameter) with a source, as the dialogs do.
    int attach (int blockId, int paramId, int source)
    {
        const int id = modifier2_first_free();
        if (id == 0)
            return 0;
        modifier2_set_param (id, 8, 23, (float) blockId);
        modifier2_set_param (id, 9, 23, (float) paramId);
        modifier2_set_param (id, 0, 23, (float) source);
        for (int index : { 1, 2, 3, 4, 5, 6, 7, 10, 11, 12 })
            modifier2_set_param (id, index, 27, 0.0f);
        return id;
    }

    modifier2_record& record (int id) { return modifier2_table()[id - MODIFIER2_FIRST_ID]; }
}

TEST (ModifierCurveTest, SymmetricSettingsGiveStraightLines)
{
    float left[3], right[3];
    modifier_two_parabolas (0.0f, 0.5f, 1.0f, 0.5f, left, right);
    for (float m : { 0.0f, 0.1f, 0.37f, 0.5f, 0.81f, 1.0f })
        EXPECT_NEAR (modifier_two_parabola_value (left, right, m), m, 1e-6f) << m;

    float c[5];
    modifier_quartic_fit (-0.5f, 0.0f, 0.5f, 0.5f, c);
    for (float m : { 0.0f, 0.25f, 0.6f, 1.0f })
        EXPECT_NEAR (modifier_quartic_value (c, m), m - 0.5f, 1e-4f) << m;

    // Slope 0 puts the second and fourth points on the middle; slope 1 on the ends.
    modifier_quartic_fit (-0.5f, 0.0f, 0.5f, 0.0f, c);
    EXPECT_NEAR (modifier_quartic_value (c, 0.25f), 0.0f, 1e-3f);
    EXPECT_NEAR (modifier_quartic_value (c, 0.75f), 0.0f, 1e-3f);
    modifier_quartic_fit (-0.5f, 0.0f, 0.5f, 1.0f, c);
    EXPECT_NEAR (modifier_quartic_value (c, 0.25f), -0.5f, 1e-3f);
    EXPECT_NEAR (modifier_quartic_value (c, 0.75f), 0.5f, 1e-3f);
}

TEST_F (Gen2Test, LogTargetRangeGivesPositionScaleAndOffset)
{
    const int id = attach (110, 3, 1);
    ASSERT_EQ (record (id).curve_kind, 3);
    modifier2_set_param (id, 1, 23, 200.0f);
    modifier2_set_param (id, 2, 23, 2000.0f);
    EXPECT_NEAR (record (id).scale, 1.0f / 3.0f, 1e-3f);
    EXPECT_NEAR (record (id).offset, 1.0f / 3.0f, 1e-3f);

    // Without a target there is no scale, and nothing divides by zero.
    const int loose = attach (0, 3, 1);
    modifier2_set_param (loose, 1, 23, 5.0f);
    EXPECT_EQ (record (loose).scale, 0.0f);
    EXPECT_EQ (record (loose).offset, 0.0f);
}

TEST_F (Gen2Test, FindingAndTakingModifiers)
{
    EXPECT_EQ (modifier2_find (100, -1), -1);
    EXPECT_EQ (modifier2_find (100, 3), 0);
    for (int i = 0; i < MODIFIER2_COUNT; ++i)
        EXPECT_EQ (attach (100, i, 1), MODIFIER2_FIRST_ID + i);
    EXPECT_EQ (attach (100, 99, 1), 0);
    EXPECT_EQ (modifier2_find (100, 3), 103);

    // A block leaving the grid releases its modifiers.
    grid2_reset_cell_block (block (100));
    EXPECT_EQ (modifier2_first_free(), 100);
}

TEST_F (Gen2Test, AssigningWritesTheTargetAndDefaultsAndSaysWhenNoneIsFree)
{
    const int id = modifier2_assign (110, 3);
    ASSERT_EQ (id, 100);
    const auto& r = record (id);
    EXPECT_EQ (r.block_id, 110);
    EXPECT_EQ (r.param_id, 3);
    EXPECT_EQ (r.source, 0);
    EXPECT_NEAR (r.middle, 0.5f, 1e-3f);
    EXPECT_NEAR (r.end, 1.0f, 1e-3f);
    EXPECT_NEAR (r.slope, 0.5f, 1e-3f);

    for (int i = 0; i < MODIFIER2_COUNT; ++i)
        attach (100, i, 1);
    // All 24 in use: no id that could be taken for a record, and nothing written anywhere.
    std::vector<int32_t> before;
    for (int i = 0; i < MODIFIER2_COUNT; ++i)
        before.insert (before.end(), modifier2_table()[i].raw, modifier2_table()[i].raw + ENGINE2_MODIFIER_ROW_WORDS);
    EXPECT_EQ (modifier2_assign (120, 7), -1);
    std::vector<int32_t> after;
    for (int i = 0; i < MODIFIER2_COUNT; ++i)
        after.insert (after.end(), modifier2_table()[i].raw, modifier2_table()[i].raw + ENGINE2_MODIFIER_ROW_WORDS);
    EXPECT_EQ (before, after);
}

TEST_F (Gen2Test, AutoEngageMediumCounters)
{
    const int id = attach (100, 3, 22);  // manual controller A
    modifier2_set_param (id, 10, 23, 2.0f);  // MED
    engine2_set_param_by_id (100, 1001, 1.0f);
    ASSERT_EQ (block (100)->bypassed, 1);

    getModifierSourceValues()[25] = 0.5f;  // the smoothed manual value jumps
    controllers2_set_param (nullptr, CONTROL2_MANUAL_FIRST, 23, 0.5f);
    // Keep the manual source where it was put: its smoothing follows the CONTROL value.
    engine2_apply_modifiers (-100.0f);
    EXPECT_EQ (block (100)->bypassed, 0);
    EXPECT_EQ (record (id).counter, 999);

    controllers2_set_param (nullptr, CONTROL2_MANUAL_FIRST, 23, 0.0f);
    getModifierSourceValues()[25] = 0.0f;
    int blocks = 0;
    while (block (100)->bypassed == 0 && blocks < 5000)
    {
        engine2_apply_modifiers (-100.0f);
        ++blocks;
    }
    EXPECT_EQ (blocks, 998);
}

TEST_F (Gen2Test, ChoiceTargetWritesStayInsideTheChoiceRange)
{
    const int id = attach (100, 2, 22);
    modifier2_set_param (id, 1, 23, 0.0f);
    modifier2_set_param (id, 2, 23, 4.0f);
    getModifierSourceValues()[25] = 1.0f;
    controllers2_set_param (nullptr, CONTROL2_MANUAL_FIRST, 23, 1.0f);
    engine2_apply_modifiers (-100.0f);
    EXPECT_GE (block2_get_param_value (100, 2), 0.0);
    EXPECT_LE (block2_get_param_value (100, 2), 4.0);
}

TEST_F (Gen2Test, EvaluationAllocatesNothing)
{
    // Modifiers on an ordinary parameter, a bypass, the amp's variant selector and the looper.
    attach (110, 3, 1);
    attach (100, 255, 3);
    attach (106, 0, 5);
    attach (169, 7, 7);
    controllers2_set_param (nullptr, CONTROL2_SEQ_RUN, 23, 1.0f);
    std::vector<float> in (256, 0.1f), out (256);

    counting = true;
    allocations = 0;
    for (int i = 0; i < 200; ++i)
        engine2_audio_block (-20.0f + (float) (i % 40), in.data(), in.data(), out.data(), 256);
    counting = false;
    EXPECT_EQ (allocations, 0);
}

namespace { void* volatile kept_allocation = nullptr; }

// The counter sees every way the engine could allocate, so a count of zero above means something.
TEST (AllocationCounter, CountsEveryAllocator)
{
    struct entry { const char* name; void* (*allocate)(); void (*release) (void*); };
    const entry entries[] = {
        { "operator new", [] { return (void*) new int (1); }, [] (void* p) { delete (int*) p; } },
#if ORVO_COUNTS_C_ALLOCATIONS
        // The platform's buffers come from the C allocator, which the sanitizers keep for themselves.
        { "platform aligned buffer", [] { return (void*) dsp_malloc_float (64); }, [] (void* p) { dsp_free ((float*) p); } },
        { "malloc", [] { return std::malloc (24); }, [] (void* p) { std::free (p); } },
        { "aligned_alloc", [] { return std::aligned_alloc (64, 128); }, [] (void* p) { std::free (p); } },
#endif
    };
    for (const auto& e : entries)
    {
        counting = true;
        allocations = 0;
        kept_allocation = e.allocate();
        counting = false;
        EXPECT_GE (allocations, 1) << e.name;
        e.release (kept_allocation);
    }
}

// The first generation's modifier evaluation, on a parameter and on a bypass, allocates nothing.
TEST (Gen1Modifiers, EvaluationAllocatesNothing)
{
    engine_reset_for_tests();
    const int level = modifier_assign (140, 201);
    modifier_set_param (level, 0, MODE_SET, 10.0f);     // external controller 1
    modifier_set_param (level, 10, MODE_SET, 3.0f);     // auto-engage FAST
    const int bypass = modifier_assign (140, 255);
    modifier_set_param (bypass, 0, MODE_SET, 10.0f);
    const int cc = device_controller_value (ASSIGN_EXTERNAL_FIRST);

    counting = true;
    allocations = 0;
    for (int i = 0; i < 400; ++i)
    {
        device_controller_message (cc, (i * 7) % 128);
        engine_apply_modifiers (-20.0f + (float) (i % 40));
    }
    counting = false;
    EXPECT_EQ (allocations, 0);
    engine_reset_for_tests();
}

TEST (LooperTest, RecordPlayAndFades)
{
    looper_state s;
    std::vector<float> buffer (4096, 0.0f), in (64, 1.0f), out (64);
    const int capacity = (int) buffer.size();

    looper_set_control (s, LOOPER_RECORD, 1);
    looper_run (s, buffer.data(), capacity, 4000, in.data(), nullptr, out.data(), 64);
    EXPECT_EQ (s.length.load(), 64);

    // Record off: playback starts at once, and a loop shorter than 128 samples never reaches
    // full level.
    looper_set_control (s, LOOPER_RECORD, 0);
    looper_run (s, buffer.data(), capacity, 4000, nullptr, nullptr, out.data(), 64);
    EXPECT_EQ (s.play.load(), 1);
    for (float v : out)
        EXPECT_LT (v, 1.0f);

    // Play off fades out over 128 samples, then the position returns to 0.
    looper_set_control (s, LOOPER_PLAY, 0);
    for (int i = 0; i < 3; ++i)
        looper_run (s, buffer.data(), capacity, 4000, nullptr, nullptr, out.data(), 64);
    EXPECT_EQ (s.fade.load(), 0);
    EXPECT_EQ (s.position.load(), 0);
}

TEST (LooperTest, RecordingStopsAtTheLimitAndPressesAreKept)
{
    looper_state s;
    std::vector<float> buffer (3000, 0.0f), in (64, 0.5f), out (64);
    looper_set_control (s, LOOPER_RECORD, 1);
    for (int i = 0; i < 32; ++i)
        looper_run (s, buffer.data(), (int) buffer.size(), 2000, in.data(), in.data(), out.data(), 64);
    EXPECT_EQ (s.length.load(), 2000);
    EXPECT_EQ (s.record.load(), 0);

    // A once press is consumed by one block only; a second press while it runs fades out.
    looper_toggle_control (s, LOOPER_ONCE);
    looper_run (s, buffer.data(), (int) buffer.size(), 2000, nullptr, nullptr, out.data(), 64);
    EXPECT_EQ (s.once.load(), 0);
    EXPECT_EQ (s.once_running.load(), 1);
    looper_toggle_control (s, LOOPER_ONCE);
    looper_run (s, buffer.data(), (int) buffer.size(), 2000, nullptr, nullptr, out.data(), 64);
    EXPECT_EQ (s.stopping.load(), 1);
}
