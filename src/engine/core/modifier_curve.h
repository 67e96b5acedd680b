#pragma once

/*  Response curves of the modifiers. First generation: a quartic fitted through five points made
    from start, middle, end and slope. Second generation: two parabolas meeting at the middle. */

// Quartic c0..c4 through (0, y0) (0.25, y1) (0.5, y2) (0.75, y3) (1, y4), the points of start,
// middle, end (-0.5..0.5) and slope (0..1). Solved as (VᵀV)⁻¹Vᵀy in double precision.
void modifier_quartic_fit (float start, float middle, float end, float slope, float c[5]);
float modifier_quartic_value (const float c[5], float m);

// Two parabolas over x in -1..1 from start, middle, end (0..1) and slope (0..1): k0 k1 k2 of the
// left half (x < 0) and of the right half (x >= 0).
void modifier_two_parabolas (float start, float middle, float end, float slope, float left[3], float right[3]);
// Output 0..1 of the curve for a smoothed source m (0..1).
float modifier_two_parabola_value (const float left[3], const float right[3], float m);
