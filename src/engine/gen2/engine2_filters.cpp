#include "engine/gen2/engine2_filters.h"

#include "engine/gen2/controllers_gen2.h"
#include "engine/gen2/engine2.h"
#include "engine/gen2/engine2_sync.h"
#include "engine/core/engine_state.h"
#include "engine/core/filter_design.h"

#include <cmath>
#include <cstring>

/*  PARAEQ and FILTER of the second generation. The blocks' filter objects, values and curves live
    here, one record per instance. A modifier may write these parameters on the audio thread while
    the editor reads them, so every shared field is read and written as a whole word; designs are
    made on local copies and only their results are stored. The response curves are drawn only on
    the message thread: a change made on the audio thread marks the curve as behind instead. */

namespace
{
    constexpr int filter_ids[4] = { 131, 132, 164, 165 };
    constexpr int paraeq_ids[4] = { 104, 105, 162, 163 };
    constexpr int lowest_band_types[3] = { 4, 6, 3 };    // shelving, peaking, blocking (high-pass)
    constexpr int highest_band_types[3] = { 5, 6, 1 };   // shelving, peaking, blocking (low-pass)
    constexpr float curve_floor_db = -120.0f;

    struct filter2_state
    {
        filter_record band;
        int32_t multiplier_choice;
        float frequency_multiplier;
        float values[FILTER2_PARAM_COUNT];
        float curve[ENGINE2_FILTER_CURVE_POINTS];
        int32_t curve_changed;
    };

    struct paraeq2_state
    {
        filter_record bands[PARAEQ2_BANDS];
        int32_t shapes[2];
        float values[PARAEQ2_PARAM_COUNT];
    };

    struct filters2_area
    {
        filter2_state filters[4];
        paraeq2_state eqs[4];
        float eq_curve[ENGINE2_FILTER_CURVE_POINTS];
        int32_t eq_curve_changed;
        int32_t eq_curve_owner;      // the PARAEQ instance whose bands the curve shows
        int32_t eq_marker;
        int32_t texts[ENGINE2_PARAM_TEXT_ENTRIES][(ENGINE2_PARAM_TEXT_BYTES + 3) / 4];
    };
    filters2_area area {};

    int slot_of (int id, const int (&ids)[4])
    {
        for (int i = 0; i < 4; ++i)
            if (ids[i] == id)
                return i;
        return -1;
    }

    filter2_state* filter_state (const engine2_block* b)
    {
        if (b == nullptr || b->type != BLOCK2_FIL || b->params == nullptr)
            return nullptr;
        const int i = slot_of (b->id, filter_ids);
        return i >= 0 ? &area.filters[i] : nullptr;
    }

    paraeq2_state* paraeq_state (const engine2_block* b)
    {
        if (b == nullptr || b->type != BLOCK2_PEQ || b->params == nullptr)
            return nullptr;
        const int i = slot_of (b->id, paraeq_ids);
        return i >= 0 ? &area.eqs[i] : nullptr;
    }

    int clamp_int (int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

    // A whole-word snapshot of an object's filter settings, for designing away from shared memory.
    filter_record snapshot (const filter_record& f)
    {
        filter_record s {};
        s.type = engine2_load (f.type);
        s.gain = engine2_loadf (f.gain);
        s.Q = engine2_loadf (f.Q);
        s.frequency = engine2_loadf (f.frequency);
        return s;
    }

    void store_slot (float* slot, const float (&values)[6])
    {
        for (int k = 0; k < 6; ++k)
            engine2_storef (slot[k], values[k]);
    }

    // Designs at `frequency`, kept below half the sample rate: a corner above it would turn the
    // cookbook formulas into an unstable section (the right channel runs at up to four times the
    // set frequency).
    void design_at (const filter_record& spec, float frequency, biquad_coefficients* d)
    {
        filter_record s = spec;
        const float nyquist_guard = sample_rate > 0.0f ? 0.49f * sample_rate : 0.0f;
        s.frequency = nyquist_guard > 0.0f && frequency > nyquist_guard ? nyquist_guard : frequency;
        *d = biquad_coefficients { 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f };
        biquad_design (&s, d);
    }

    void design_slot_at (filter_record& f, int slot, float frequency)
    {
        biquad_coefficients d;
        design_at (snapshot (f), frequency, &d);
        filter2_store_section (&f, &d, slot);
    }

    float term_db (float power)
    {
        if (! (power > 0.0f))
            return curve_floor_db;
        const float db = 10.0f * (float) std::log10 ((double) power);
        if (! std::isfinite (db))
            return db > 0.0f ? -curve_floor_db : curve_floor_db;
        return db;
    }

    void update_filter_curve (filter2_state& st)
    {
        if (engine2_on_audio_thread())
        {
            engine2_store (st.curve_changed, 1);
            return;
        }
        const filter_record* one = &st.band;
        filter2_response_curve (&one, 1, st.curve);
        engine2_store (st.curve_changed, 0);
    }

    void update_eq_curve (paraeq2_state& st)
    {
        engine2_store (area.eq_curve_owner, (int32_t) (&st - area.eqs));
        if (engine2_on_audio_thread())
        {
            engine2_store (area.eq_curve_changed, 1);
            return;
        }
        const filter_record* bands[PARAEQ2_BANDS];
        for (int b = 0; b < PARAEQ2_BANDS; ++b)
            bands[b] = &st.bands[b];
        filter2_response_curve (bands, PARAEQ2_BANDS, area.eq_curve);
        engine2_store (area.eq_curve_changed, 0);
    }

    void set_text (int index, const char* text)
    {
        if (index < 0 || index >= ENGINE2_PARAM_TEXT_ENTRIES)
            return;
        char bytes[sizeof (area.texts[0])] = {};
        for (int i = 0; i < ENGINE2_PARAM_TEXT_BYTES && text != nullptr && text[i] != 0; ++i)
            bytes[i] = text[i];
        for (size_t w = 0; w < sizeof (area.texts[0]) / 4; ++w)
        {
            int32_t word;
            std::memcpy (&word, bytes + w * 4, 4);
            engine2_store (area.texts[index][w], word);
        }
    }

    void update_output_gain (engine2_block* b)
    {
        engine2_storef (b->output_gain, (float) std::pow (10.0, (double) engine2_loadf (b->level_db) * 0.05));
    }

    // The bypass (index 1001): a switch step on the stored bypass word.
    void step_bypass (engine2_block* b, int word, int mode, float value)
    {
        int32_t r = engine2_load (b->params[word]);
        float v = 0.0f;
        param2_step_switch (r, v, mode, value);
        engine2_store (b->params[word], r);
        engine2_store (b->bypassed, r);
    }

    void no_process (engine2_block*) {}
    int no_page (engine2_block*, int) { return 0; }

    void setup_paraeq (engine2_block* b, paraeq2_state& st)
    {
        static const int types[PARAEQ2_BANDS] = { 4, 6, 6, 6, 5 };
        b->set_param = paraeq2_set_param;
        b->process = no_process;
        b->edit_page = no_page;
        b->param_count = PARAEQ2_PARAM_COUNT;
        b->cpu_percent = 2.0f;
        b->mix = 1.0f;
        b->bypass_mode = 0;
        st = paraeq2_state {};
        st.shapes[0] = st.shapes[1] = 0;
        for (int k = 0; k < PARAEQ2_BANDS; ++k)
        {
            // Placeholders until the defaults load; at 0 dB every one of these passes through.
            filter_record& band = st.bands[k];
            band.type = types[k];
            band.gain = 0.0f;
            band.Q = 0.707f;
            band.frequency = 200.0f;
            filter2_design_both (&band);
        }
        paraeq2_load_defaults (b, 23);
    }

    void setup_filter (engine2_block* b, filter2_state& st)
    {
        b->set_param = filter2_set_param;
        b->process = no_process;
        b->edit_page = no_page;
        b->param_count = FILTER2_PARAM_COUNT;
        b->mix = 1.0f;
        b->cpu_percent = 1.0f;
        st = filter2_state {};
        st.band.type = 1;
        st.band.gain = 0.0f;
        st.band.Q = 1.0f;
        st.band.frequency = 1000.0f;
        st.frequency_multiplier = 1.0f;
        filter2_design_both (&st.band);
        filter2_load_defaults (b, 23);
    }
}

void filter2_store_section (filter_record* f, const biquad_coefficients* d, int slot)
{
    if (f == nullptr || d == nullptr)
        return;
    float values[6];
    biquad_normalize (d, values);
    // A design with a0 = 0 (or one carrying NaN) would normalise to infinities: pass through.
    for (float v : values)
        if (! std::isfinite (v))
        {
            const float unity[6] = { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f };
            std::memcpy (values, unity, sizeof values);
            break;
        }
    store_slot (slot == 0 ? f->section1 : f->section2, values);
}

void filter2_store_both (filter_record* f, const biquad_coefficients* d)
{
    filter2_store_section (f, d, 0);
    filter2_store_section (f, d, 1);
}

void filter2_design_slot (filter_record* f, int slot)
{
    if (f == nullptr)
        return;
    design_slot_at (*f, slot, engine2_loadf (f->frequency));
}

void filter2_design_both (filter_record* f)
{
    if (f == nullptr)
        return;
    biquad_coefficients d;
    design_at (snapshot (*f), engine2_loadf (f->frequency), &d);
    filter2_store_both (f, &d);
}

void filter2_response_curve (const filter_record* const* filters, int count, float* out)
{
    const float rate = sample_rate > 0.0f ? sample_rate : 48000.0f;
    for (int i = 0; i < ENGINE2_FILTER_CURVE_POINTS; ++i)
    {
        const float f = (float) std::pow (10.0, (double) ((float) i * 3.0f * (1.0f / 63.0f))) * 20.0f;
        const float w = 2.0f * f * (float) (ENGINE_PI / (double) rate);
        float sum = 0.0f;
        for (int k = 0; k < count; ++k)
        {
            float slot[6];
            for (int c = 0; c < 6; ++c)
                slot[c] = engine2_loadf (filters[k]->section1[c]);
            sum += term_db (biquad_slot_response (slot, w));
        }
        engine2_storef (out[i], sum);
    }
}

int filter2_set_param (engine2_block* b, int index, int mode, float value)
{
    filter2_state* st = filter_state (b);
    if (st == nullptr || (index != 1001 && (index < 0 || index >= FILTER2_PARAM_COUNT)))
        return 0;
    if (mode == 27)
    {
        mode = 23;
        value = index == 1001 ? 0.0f : filter2_defaults[index];
    }

    if (index == 1001)
        step_bypass (b, FILTER2_BYPASS_WORD, mode, value);
    else
    {
        block2_set_param_by_descriptor (b, index, filter2_descriptors, mode, value, st->values);
        const float v = engine2_loadf (st->values[index]);
        switch (index)
        {
            case 0: engine2_store (st->band.type, clamp_int (engine2_trunc (v), 0, 7)); break;
            case 1: engine2_storef (st->band.frequency, v); break;
            case 2: engine2_storef (st->band.Q, v); break;
            case 3: engine2_storef (st->band.gain, v); break;
            case 4:
                engine2_storef (b->level_db, v);
                update_output_gain (b);
                break;
            case 7:
            {
                const int choice = clamp_int (engine2_trunc (v), 0, 1);
                engine2_store (st->multiplier_choice, choice);
                engine2_storef (st->frequency_multiplier, 2.0f * (float) (choice + 1));
                break;
            }
            default: break;
        }
    }

    if ((index >= 0 && index <= 3) || index == 7)
    {
        // Left from the filter settings, right at the multiplied frequency; the stored frequency
        // itself never changes.
        const float f = engine2_loadf (st->band.frequency);
        design_slot_at (st->band, 0, f);
        design_slot_at (st->band, 1, f * engine2_loadf (st->frequency_multiplier));
    }
    update_filter_curve (*st);
    return 0;
}

void filter2_load_defaults (engine2_block* b, int mode)
{
    for (int i = 0; i < FILTER2_PARAM_COUNT; ++i)
        filter2_set_param (b, i, mode, filter2_defaults[i]);
}

int paraeq2_set_param (engine2_block* b, int index, int mode, float value)
{
    paraeq2_state* st = paraeq_state (b);
    if (st == nullptr || (index != 1001 && (index < 0 || index >= PARAEQ2_PARAM_COUNT)))
        return 0;
    if (mode == 27)
    {
        mode = 23;
        value = index == 1001 ? 0.0f : paraeq2_defaults[index];
    }
    if (index == 1001)
    {
        step_bypass (b, PARAEQ2_BYPASS_WORD, mode, value);
        return 0;
    }

    block2_set_param_by_descriptor (b, index, paraeq2_descriptors, mode, value, st->values);
    const float v = engine2_loadf (st->values[index]);
    int band = -1;
    if (index < 5)
    {
        band = index;
        engine2_storef (st->bands[band].frequency, v);
    }
    else if (index < 10)
    {
        band = index - 5;
        engine2_storef (st->bands[band].Q, v);
    }
    else if (index < 15)
    {
        band = index - 10;
        engine2_storef (st->bands[band].gain, v);
    }
    else if (index == 15 || index == 16)
    {
        const int which = index - 15;
        const int shape = clamp_int (engine2_trunc (v), 0, 2);
        band = which == 0 ? 0 : PARAEQ2_BANDS - 1;
        engine2_store (st->shapes[which], shape);
        set_text (index, paraeq2_descriptors[index].texts[shape]);
        engine2_store (st->bands[band].type, (which == 0 ? lowest_band_types : highest_band_types)[shape]);
    }

    if (band >= 0)
    {
        filter2_design_both (&st->bands[band]);
        update_eq_curve (*st);
        engine2_store (area.eq_marker, engine2_eq_marker_for_frequency (engine2_loadf (st->bands[band].frequency)));
    }
    return 0;
}

void paraeq2_load_defaults (engine2_block* b, int mode)
{
    for (int i = 0; i < PARAEQ2_PARAM_COUNT; ++i)
        paraeq2_set_param (b, i, mode, paraeq2_defaults[i]);
}

void engine2_filters_setup()
{
    for (int i = 0; i < 4; ++i)
    {
        if (engine2_block* b = findEngineBlockById (paraeq_ids[i]); b != nullptr && b->type == BLOCK2_PEQ)
            setup_paraeq (b, area.eqs[i]);
        if (engine2_block* b = findEngineBlockById (filter_ids[i]); b != nullptr && b->type == BLOCK2_FIL)
            setup_filter (b, area.filters[i]);
    }
}

void engine2_filters_refresh (engine2_block* b)
{
    if (filter_state (b) != nullptr)
    {
        for (int i = 0; i < FILTER2_PARAM_COUNT && i < b->param_count; ++i)
            filter2_set_param (b, i, 0, 0.0f);
    }
    else if (paraeq_state (b) != nullptr)
    {
        for (int i = 0; i < PARAEQ2_PARAM_COUNT && i < b->param_count; ++i)
            paraeq2_set_param (b, i, 0, 0.0f);
    }
}

bool engine2_filters_own_word (const engine2_block* b, int index)
{
    const param_descriptor2* table = nullptr;
    int count = 0;
    if (filter_state (b) != nullptr)
    {
        table = filter2_descriptors;
        count = FILTER2_PARAM_COUNT;
    }
    else if (paraeq_state (b) != nullptr)
    {
        table = paraeq2_descriptors;
        count = PARAEQ2_PARAM_COUNT;
    }
    return table != nullptr && index >= 0 && index < count && b->set_param != nullptr
        && param_descriptor2_kind (table[index]) != KIND_NONE;
}

const filter_record* filter2_band (int id)
{
    const int i = slot_of (id, filter_ids);
    return i >= 0 ? &area.filters[i].band : nullptr;
}

const filter_record* paraeq2_band (int id, int band)
{
    const int i = slot_of (id, paraeq_ids);
    return i >= 0 && band >= 0 && band < PARAEQ2_BANDS ? &area.eqs[i].bands[band] : nullptr;
}

float filter2_frequency_multiplier (int id)
{
    const int i = slot_of (id, filter_ids);
    return i >= 0 ? engine2_loadf (area.filters[i].frequency_multiplier) : 0.0f;
}

int paraeq2_band_shape (int id, int which)
{
    const int i = slot_of (id, paraeq_ids);
    return i >= 0 && (which == 0 || which == 1) ? engine2_load (area.eqs[i].shapes[which]) : 0;
}

const float* filter2_curve (int id)
{
    const int i = slot_of (id, filter_ids);
    return i >= 0 ? area.filters[i].curve : nullptr;
}

int filter2_curve_changed (int id)
{
    const int i = slot_of (id, filter_ids);
    return i >= 0 ? engine2_load (area.filters[i].curve_changed) : 0;
}

void engine2_filter_curves_update()
{
    if (engine2_on_audio_thread())
        return;
    for (auto& st : area.filters)
        if (engine2_load (st.curve_changed) != 0)
            update_filter_curve (st);
    const int owner = engine2_load (area.eq_curve_owner);
    if (engine2_load (area.eq_curve_changed) != 0 && owner >= 0 && owner < 4)
        update_eq_curve (area.eqs[owner]);
}

const float* paraeq2_curve()     { return area.eq_curve; }
int paraeq2_curve_changed()      { return engine2_load (area.eq_curve_changed); }
int paraeq2_marker()             { return engine2_load (area.eq_marker); }

void engine2_param_text (int index, char out[ENGINE2_PARAM_TEXT_BYTES + 1])
{
    if (out == nullptr)
        return;
    std::memset (out, 0, ENGINE2_PARAM_TEXT_BYTES + 1);
    if (index < 0 || index >= ENGINE2_PARAM_TEXT_ENTRIES)
        return;
    char bytes[sizeof (area.texts[0])];
    for (size_t w = 0; w < sizeof (area.texts[0]) / 4; ++w)
    {
        const int32_t word = engine2_load (area.texts[index][w]);
        std::memcpy (bytes + w * 4, &word, 4);
    }
    std::memcpy (out, bytes, ENGINE2_PARAM_TEXT_BYTES);
}
