#pragma once

#include <cstdint>

/*  The second generation's parameter steppers. A continuous parameter keeps a 16-bit position
    p in 0..65534 as its raw word; its value follows from p linearly or logarithmically. Modes
    are those of every setter: 0 refresh, 7/8 step up/down, 21 and 23 set, 28 raw. Each stepper
    writes the raw word and the engineering value and returns nothing that callers need. */

enum { ENGINE2_POSITION_MAX = 65534 };

// Float to int by truncation toward zero, with NaN as 0 and the ends of the int range as limits.
int32_t engine2_trunc (double value) noexcept;

// The front panel's key acceleration (0 in the editor; the panel raises it up to 20).
int engine2_acceleration() noexcept;
void engine2_set_acceleration (int acceleration) noexcept;

void param2_step_int (int32_t& raw, float& out, int mode, float value, int min, int max) noexcept;
void param2_step_int_accel (int32_t& raw, float& out, int mode, float value, int min, int max) noexcept;
void param2_step_switch (int32_t& raw, float& out, int mode, float value) noexcept;
void param2_step_linear16 (int32_t& raw, float& out, int mode, float value, float min, float max, float step) noexcept;
void param2_step_log16 (int32_t& raw, float& out, int mode, float value, float min, float max) noexcept;

// Value of a 16-bit position under the linear and logarithmic rules.
double param2_linear16_value (int32_t position, double min, double max) noexcept;
double param2_log16_value (int32_t position, double min, double max) noexcept;

// The second-generation parameter descriptor (only CONTROL has a table of them).
struct param_descriptor2
{
    int32_t field;        // index of the engineering value in the block's value array
    int32_t flags;        // bits 4-7: kind
    float min;
    float max;
    float display_scale;
    float step;
    const char* const* texts;
};

inline int param_descriptor2_kind (const param_descriptor2& d) { return (d.flags >> 4) & 0xF; }
