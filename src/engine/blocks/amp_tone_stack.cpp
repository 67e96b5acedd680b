#include "engine/blocks/amp_tone_stack.h"

#include <cmath>

namespace
{
constexpr float pF = 1e-12f, nF = 1e-9f, k = 1000.0f, M = 1000000.0f;
} // namespace

const amp_tone_stack_record amp_tone_stack_table[AMP_TONE_STACK_COUNT] = {
    /*  0 BROWNFACE  */ { 1, 250 * pF, 100 * nF, 33 * nF, 250 * k, 250 * k, 10 * k, 100 * k, 38 * k, 1, 0, 1 },
    /*  1 BLACKFACE  */ { 1, 250 * pF, 100 * nF, 47 * nF, 250 * k, 250 * k, 10 * k, 100 * k, 38 * k, 3, 0, 1 },
    /*  2 BLUES      */ { 0, 250 * pF, 20 * nF, 20 * nF, 220 * k, 1 * M, 25 * k, 56 * k, 1.3f * k, 2, 0, 0 },
    /*  3 TOP BOOST  */ { 1, 47 * pF, 22 * nF, 22 * nF, 1 * M, 1 * M, 20 * k, 100 * k, 56 * k, 1, 0, 1 },
    /*  4 PLEXI      */ { 0, 470 * pF, 22 * nF, 22 * nF, 220 * k, 1 * M, 25 * k, 33 * k, 1.3f * k, 2, 0, 0 },
    /*  5 BOUTIQUE   */ { 1, 390 * pF, 47 * nF, 68 * nF, 250 * k, 250 * k, 10 * k, 100 * k, 1 * k, 1, 0, 1 },
    /*  6 HI POWER   */ { 1, 250 * pF, 47 * nF, 47 * nF, 250 * k, 500 * k, 20 * k, 250 * k, 1 * k, 1, 0, 0 },
    /*  7 USA CLEAN  */ { 1, 250 * pF, 100 * nF, 47 * nF, 250 * k, 250 * k, 10 * k, 100 * k, 38 * k, 2, 0, 2 },
    /*  8 USA LEAD   */ { 1, 1 * nF, 100 * nF, 47 * nF, 250 * k, 250 * k, 10 * k, 100 * k, 38 * k, 2, 0, 2 },
    /*  9 RECTO ORG  */ { 0, 500 * pF, 20 * nF, 20 * nF, 220 * k, 1 * M, 25 * k, 47 * k, 28 * k, 2, 0, 0 },
    /* 10 RECTO RED  */ { 0, 680 * pF, 20 * nF, 20 * nF, 220 * k, 1 * M, 25 * k, 47 * k, 28 * k, 2, 0, 0 },
    /* 11 SKYLINE    */ { 2, 330 * pF, 100 * nF, 10 * nF, 250 * k, 500 * k, 250 * k, 150 * k, 56 * k, 1, 0, 0 },
    /* 12 GERMAN     */ { 0, 220 * pF, 220 * nF, 22 * nF, 250 * k, 1 * M, 25 * k, 100 * k, 38 * k, 2, 0, 0 },
    /* 13 BLUES JR   */ { 0, 250 * pF, 22 * nF, 22 * nF, 250 * k, 250 * k, 25 * k, 100 * k, 38 * k, 2, 1, 1 },
    /* 14 WRECKER    */ { 1, 500 * pF, 22 * nF, 22 * nF, 250 * k, 250 * k, 25 * k, 100 * k, 38 * k, 1, 2, 1 },
    /* 15 VINTAGE    */ { 1, 1 * nF, 500 * nF, 50 * nF, 250 * k, 25 * k, 500.0f, 20 * k, 10 * k, 1, 0, 1 },
    /* 16 CA3+SE     */ { 0, 220 * pF, 22 * nF, 22 * nF, 250 * k, 1 * M, 25 * k, 34 * k, 1.3f * k, 2, 0, 0 },
    /* 17 FREYER D60 */ { 0, 220 * pF, 22 * nF, 22 * nF, 250 * k, 1 * M, 25 * k, 56 * k, 1.3f * k, 2, 1, 1 },
    /* 18 MR Z 38 SR */ { 0, 250 * pF, 100 * nF, 47 * nF, 250 * k, 250 * k, 10 * k, 56 * k, 1.3f * k, 2, 2, 1 },
    /* 19 EURO UBER  */ { 0, 270 * pF, 44 * nF, 22 * nF, 500 * k, 1 * M, 25 * k, 33 * k, 1.3f * k, 2, 0, 0 },
    /* 20 PVH 5105   */ { 0, 570 * pF, 22 * nF, 22 * nF, 250 * k, 1 * M, 25 * k, 47 * k, 28 * k, 2, 0, 0 },
    /* 21 SOLO X99   */ { 0, 470 * pF, 22 * nF, 22 * nF, 220 * k, 1 * M, 25 * k, 47 * k, 13 * k, 2, 0, 0 },
    /* 22 CORNCOB    */ { 0, 330 * pF, 100 * nF, 33 * nF, 250 * k, 1 * M, 25 * k, 43 * k, 1.3f * k, 2, 0, 0 },
    /* 23 EURO       */ { 0, 470 * pF, 20 * nF, 22 * nF, 220 * k, 1 * M, 25 * k, 33 * k, 1.3f * k, 3, 1, 3 },
    /* 24 CAROLANN   */ { 0, 500 * pF, 20 * nF, 20 * nF, 250 * k, 1 * M, 25 * k, 33 * k, 10 * k, 3, 0, 0 },
    /* 25 CITRUS     */ { 0, 560 * pF, 22 * nF, 22 * nF, 250 * k, 500 * k, 25 * k, 39 * k, 38 * k, 2, 0, 0 },
    /* 26 BRIT JM45  */ { 0, 270 * pF, 22 * nF, 22 * nF, 220 * k, 1 * M, 22 * k, 56 * k, 1.3f * k, 2, 0, 0 },
};

const char* const amp_tone_stack_names[AMP_TONE_STACK_COUNT] = {
    "BROWNFACE", "BLACKFACE", "BLUES", "TOP BOOST", "PLEXI", "BOUTIQUE", "HI POWER", "USA CLEAN",
    "USA LEAD", "RECTO ORG", "RECTO RED", "SKYLINE", "GERMAN", "BLUES JR", "WRECKER", "VINTAGE",
    "CA3+SE", "FREYER D60", "MR Z 38 SR", "EURO UBER", "PVH 5105", "SOLO X99", "CORNCOB", "EURO",
    "CAROLANN", "CITRUS", "BRIT JM45"
};

float pot_taper (float x, int code)
{
    static const float taper_b[4] = { 0.0f, 0.75f, 1.5f, 1.9f };
    static const float taper_c[4] = { 0.0f, 0.2163f, 0.0327f, 0.0127f };
    const int row = code & 0x0f;
    float y = x;
    if (row >= 1 && row <= 3)
    {
        const float b = taper_b[row], c = taper_c[row];
        if (code & 0x10)
            y = 1.0f - c * ((float) std::pow (10.0, (double) (b * (1.0f - x))) - 1.0f);
        else
            y = c * ((float) std::pow (10.0, (double) (b * x)) - 1.0f);
    }
    return y < 0.01f ? 0.01f : y;
}

namespace
{
/* The largest real root of s^3 + a2 s^2 + a1 s + a0. With three real roots the trigonometric form
   is used; with one the general (Cardano) form, so no argument of acos or sqrt leaves its domain. */
double cubic_largest_real_root (double a2, double a1, double a0)
{
    const double q = (3.0 * a1 - a2 * a2) / 9.0;
    const double r = (9.0 * a2 * a1 - 27.0 * a0 - 2.0 * a2 * a2 * a2) / 54.0;
    const double d = q * q * q + r * r;
    if (q < 0.0 && d <= 0.0)
    {
        double arg = r / std::sqrt (-q * q * q);
        if (arg > 1.0)
            arg = 1.0;
        if (arg < -1.0)
            arg = -1.0;
        const double theta = std::acos (arg);
        return 2.0 * std::sqrt (-q) * std::cos (theta / 3.0) - a2 / 3.0;
    }
    const double sd = std::sqrt (d > 0.0 ? d : 0.0);
    return std::cbrt (r + sd) + std::cbrt (r - sd) - a2 / 3.0;
}
} // namespace

void amp_tone_stack_design (const amp_tone_stack_input& in, amp_tone_stack_output& out)
{
    int index = in.record;
    if (index < 0)
        index = 0;
    if (index >= AMP_TONE_STACK_COUNT)
        index = AMP_TONE_STACK_COUNT - 1;
    const amp_tone_stack_record& t = amp_tone_stack_table[index];
    out.vintage = (index == AMP_TONE_STACK_VINTAGE) ? 1 : 0;
    out.valid = 0;

    const double denom = (double) in.tonestack_freq * (double) in.model_divisor;
    if (! (denom > 0.0))
        return;
    const double s = (double) in.model_freq / denom;
    const double Ca = s * t.c1, Cb = s * t.c2, Cc = s * t.c3;

    const double tp = pot_taper (in.treble, t.treble_taper);
    double mp = pot_taper (in.mid, t.mid_taper);
    const double lp = pot_taper (in.bass, t.bass_taper);
    if (out.vintage)
        mp = 1.0;

    const double R1 = t.r1, R2 = t.r2, R3 = t.r3, R4 = t.r4, R5 = t.r5;
    const double Rt = R1, Rm = R3 * mp;
    const double Rl = (t.kind == 0) ? R2 * lp + R3 * (1.0 - mp) : R2 * lp;
    const double C = Ca * Cb * Cc;

    double b1, b2, b3, a1, a2, a3;
    if (t.kind == 2)
    {
        b1 = tp * Rt * Ca + Rl * (Ca + Cb);
        b2 = tp * R4 * Rt * Ca * (Cb + Cc) + tp * Rm * Rt * Ca * Cc + R4 * Rl * Ca * (Cb + Cc)
             + Rm * Rl * Cc * (Ca + Cb) + Rl * Rt * Ca * Cb;
        b3 = C * (tp * R4 * Rm * Rt + tp * R4 * Rl * Rt + R4 * Rm * Rl + Rm * Rl * Rt);
        a1 = R5 * (Ca + Cb + Cc) + R4 * (Cb + Cc) + Rm * Cc + Rl * (Ca + Cb) + Rt * Ca;
        a2 = R5 * R4 * Ca * (Cb + Cc) + R5 * Rm * Cc * (Ca + Cb) + R5 * Rl * Cc * (Ca + Cb)
             + R5 * Rt * Ca * (Cb + Cc) + R4 * Rm * Cb * Cc + R4 * Rl * (Cb * Cc + Ca * Cc + Ca * Cb)
             + R4 * Rt * Ca * (Cb + Cc) + Rm * Rl * Cc * (Ca + Cb) + Rm * Rt * Ca * Cc + Rl * Rt * Ca * Cb;
        a3 = C * (R5 * R4 * Rm + R5 * R4 * Rl + R5 * Rm * Rt + R5 * Rl * Rt + R4 * Rm * Rl + R4 * Rm * Rt
                  + R4 * Rl * Rt + Rm * Rl * Rt);
    }
    else
    {
        b1 = tp * Rt * Ca + Rm * (Ca + Cb + Cc) + Rl * (Ca + Cb);
        b2 = tp * R4 * Rt * Ca * (Cb + Cc) + R4 * Rm * Ca * (Cb + Cc) + R4 * Rl * Ca * (Cb + Cc)
             + Rm * Rl * Cc * (Ca + Cb) + Rm * Rt * Ca * (Cb + Cc) + Rl * Rt * Ca * Cb;
        b3 = C * (tp * R4 * Rl * Rt + R4 * Rm * Rl + Rm * Rl * Rt);
        a1 = R5 * (Ca + Cb + Cc) + R4 * (Cb + Cc) + Rm * (Ca + Cb + Cc) + Rl * (Ca + Cb) + Rt * Ca;
        a2 = R5 * R4 * Ca * (Cb + Cc) + R5 * Rl * Cc * (Ca + Cb) + R5 * Rt * Ca * (Cb + Cc)
             + R4 * Rm * Ca * (Cb + Cc) + R4 * Rl * (Cb * Cc + Ca * Cc + Ca * Cb) + R4 * Rt * Ca * (Cb + Cc)
             + Rm * Rl * Cc * (Ca + Cb) + Rm * Rt * Ca * (Cb + Cc) + Rl * Rt * Ca * Cb;
        a3 = C * (R5 * Rl * Rt + R4 * Rm * Rl + R4 * Rl * Rt + Rm * Rl * Rt + R5 * R4 * Rl);
    }
    if (! (a3 != 0.0) || ! (b3 != 0.0))
        return;

    const double A2 = a2 / a3, A1 = a1 / a3, A0 = 1.0 / a3;
    const double B2 = b2 / b3, B1 = b1 / b3;
    double G = b3 / a3;

    const double x = cubic_largest_real_root (A2, A1, A0);
    const double p = -x;
    if (! (std::fabs (p) > 0.0))
        return;
    const double P0 = A0 / p, P1 = (A1 - P0) / p;

    const double K = 2.0 * (double) in.sample_rate * (double) in.oversampling_factor;
    const double K2 = K * K;
    const double num0 = K2 + K * B2 + B1, num1 = 2.0 * B1 - 2.0 * K2, num2 = K2 - K * B2 + B1;
    const double den0 = K2 + K * P1 + P0, den1 = 2.0 * P0 - 2.0 * K2, den2 = K2 - K * P1 + P0;

    const double Rp = R4 * R1 / (R4 + R1);
    const double t5 = pot_taper (0.5f, t.treble_taper), m5 = pot_taper (0.5f, t.mid_taper);
    const double corr = (R3 * m5 + Rp + R5) / (R3 * m5 + Rp * t5);
    G *= corr;

    const double f_inv = in.oversampling_factor > 0 ? 1.0 / (double) in.oversampling_factor : 0.0;
    const double values[] = { G * num0 / den0, G * num1 / den0, G * num2 / den0, den1 / den0, den2 / den0,
                              p / 6.283185307392 * f_inv };
    for (double v : values)
        if (! std::isfinite (v) || den0 == 0.0)
            return;

    out.biquad5[0] = (float) values[0];
    out.biquad5[1] = (float) values[1];
    out.biquad5[2] = (float) values[2];
    out.biquad5[3] = (float) -values[3];
    out.biquad5[4] = (float) -values[4];
    out.biquad6[0] = (float) values[0];
    out.biquad6[1] = (float) values[1];
    out.biquad6[2] = (float) values[2];
    out.biquad6[3] = 1.0f;
    out.biquad6[4] = (float) values[3];
    out.biquad6[5] = (float) values[4];
    out.highpass_hz = (float) values[5];
    out.valid = 1;
}
