#include "engine/blocks/multidelay.h"
#include "engine/panel/panel_page.h"

#include <cstdio>
#include <utility>

namespace
{
// Page label of a multidelay parameter index.
const char* label_of (int index)
{
    static char numbered[MULTIDELAY_TAPS * 2 + 40][16];
    static bool built = false;
    static const char* fixed[128] = {};
    if (! built)
    {
        built = true;
        int slot = 0;
        auto make = [&] (int idx, const char* format, int n)
        {
            std::snprintf (numbered[slot], sizeof (numbered[slot]), format, n);
            fixed[idx] = numbered[slot++];
        };
        for (int i = 0; i < 4; ++i)
        {
            make (i, "TIME %d", i + 1);
            make (4 + i, "TEMPO %d", i + 1);
            make (8 + i, "LEVEL %d", i + 1);
            make (12 + i, "FEEDBACK %d", i + 1);
            make (16 + i, "PAN %d", i + 1);
            make (20 + i, "LFO %d RATE", i + 1);
            make (24 + i, "LFO %d TEMPO", i + 1);
            make (48 + i, "DETUNE %d", i + 1);
            make (52 + i, "SHIFT %d", i + 1);
            make (56 + i, "FREQ %d", i + 1);
            make (60 + i, "Q %d", i + 1);
            make (69 + i, "LFO %d DEPTH", i + 1);
        }
        static char taps[20][16];
        for (int k = 0; k < MULTIDELAY_TAPS; ++k)
        {
            std::snprintf (taps[k], 16, "TAP%d TIME", k + 1);
            std::snprintf (taps[10 + k], 16, "TAP%d LEVEL", k + 1);
            fixed[93 + 2 * k] = taps[k];
            fixed[113 + k] = taps[10 + k];
        }
        const std::pair<int, const char*> named[] = {
            { 33, "INGAIN" }, { 35, "TYPE" }, { 36, "DECAY TIME" }, { 37, "DIFFUSION" }, { 38, "DUCKER THRESH" },
            { 39, "CROSSFADE" }, { 40, "MASTER TIME" }, { 41, "MASTER LEVEL" }, { 42, "MASTER PAN" },
            { 43, "MASTER FREQ" }, { 44, "MASTER Q" }, { 45, "MASTER FEEDBK" }, { 46, "MASTER PITCH" },
            { 47, "MASTER DETUNE" }, { 64, "MASTER RATE" }, { 65, "DUCKER ATTEN" }, { 66, "MASTER DEPTH" },
            { 67, "DIRECTION" }, { 73, "LFO 1 AS MSTR" }, { 74, "FDBK SEND" }, { 75, "FDBK RET" },
            { 76, "MONO | STEREO" }, { 77, "DELAY TIME" }, { 80, "QUANTIZE" }, { 81, "DECAY" },
            { 83, "NUMBER OF TAPS" }, { 84, "SHUFFLE" }, { 85, "DELAY TEMPO" }, { 86, "SPREAD" },
            { 87, "PAN SHAPE" }, { 88, "PAN ALPHA" }, { 89, "LOW CUT" }, { 90, "HIGH CUT" }, { 91, "RATIO" },
            { 92, "FEEDBACK" }, { 125, "DUCKER REL TIME" }, { 126, "DIFF TIME" }, { 127, "TAP" } };
        for (const auto& n : named)
            fixed[n.first] = n.second;
    }
    return (index >= 0 && index < 128 && fixed[index] != nullptr) ? fixed[index] : "";
}

struct mode_rows
{
    int rows[64];
    int targets[64];
    int count;
};

void add (mode_rows& m, int index, int target = -1)
{
    if (m.count < 64)
    {
        m.rows[m.count] = index;
        m.targets[m.count++] = target;
    }
}

void add_run (mode_rows& m, int first, int n, int first_target = -1)
{
    for (int i = 0; i < n; ++i)
        add (m, first + i, first_target < 0 ? -1 : first_target + i);
}

mode_rows rows_for_mode (int mode)
{
    mode_rows m {};
    auto masters = [&] {
        add (m, 40, 204); add (m, 41, 205); add (m, 42, 206); add (m, 45, 209);
        add (m, 43, 207); add (m, 44, 208); add (m, 64, 212); add (m, 66, 213);
    };
    auto ducker = [&] { add (m, 65); add (m, 38); add (m, 125); };
    switch (mode)
    {
        case MULTIDELAY_QUAD_TAP:
        case MULTIDELAY_BAND_DELAY:
        case MULTIDELAY_QUAD_SERIES:
            masters();
            add_run (m, 0, 4); add_run (m, 4, 4);
            if (mode == MULTIDELAY_QUAD_SERIES)
            {
                add (m, 74); add (m, 75); add (m, 92);
                add_run (m, 8, 4); add_run (m, 16, 4);
            }
            else
            {
                add_run (m, 8, 4); add_run (m, 16, 4); add_run (m, 12, 4);
            }
            add_run (m, 56, 4, 214); add_run (m, 60, 4);
            if (mode == MULTIDELAY_QUAD_TAP)
            {
                add (m, 37); add (m, 126);
            }
            ducker();
            add (m, 73); add_run (m, 20, 4); add_run (m, 24, 4); add_run (m, 69, 4);
            break;
        case MULTIDELAY_PLEX_DELAY:
            add (m, 41, 205); add (m, 42, 206); add (m, 36); add (m, 37);
            add_run (m, 0, 4); add_run (m, 4, 4); add_run (m, 8, 4); add_run (m, 16, 4);
            ducker(); add (m, 20); add (m, 24); add (m, 69);
            break;
        case MULTIDELAY_PLEX_DETUNE:
            add (m, 41, 205); add (m, 42, 206); add (m, 47, 211); add (m, 36); add (m, 37); add (m, 39);
            add_run (m, 48, 4); add_run (m, 0, 4); add_run (m, 4, 4); add_run (m, 8, 4); add_run (m, 16, 4);
            ducker();
            break;
        case MULTIDELAY_PLEX_SHIFT:
            add (m, 41, 205); add (m, 42, 206); add (m, 46, 210); add (m, 47, 211);
            add (m, 36); add (m, 37); add (m, 67); add (m, 39);
            add_run (m, 52, 4); add_run (m, 48, 4); add_run (m, 0, 4); add_run (m, 4, 4); add_run (m, 8, 4);
            add_run (m, 16, 4);
            ducker();
            break;
        case MULTIDELAY_TEN_TAP:
            add (m, 76); add (m, 77); add (m, 85); add (m, 83); add (m, 81); add (m, 84); add (m, 86); add (m, 91);
            add (m, 87); add (m, 88); add (m, 89); add (m, 90); add_run (m, 113, 10);
            break;
        case MULTIDELAY_RHYTHM_TAP:
            add (m, 76); add (m, 81); add (m, 92); add (m, 86); add (m, 87); add (m, 88); add (m, 89); add (m, 90);
            add (m, 80); add (m, 127);
            for (int k = 0; k < MULTIDELAY_TAPS; ++k)
                add (m, 93 + 2 * k);
            add_run (m, 113, 10);
            break;
        default:
            add (m, 40, 204); add (m, 45, 209); add_run (m, 0, 4); add_run (m, 4, 4); add_run (m, 12, 4);
            break;
    }
    return m;
}

// Entering the rhythm-tap list: finished captures become the tap times.
void take_captured_taps (fx_block* block)
{
    multidelay_tap_capture& c = multidelay_capture;
    if (c.enabled || c.count < 2)
        return;
    const int intervals = c.count - 1 < MULTIDELAY_TAPS ? c.count - 1 : MULTIDELAY_TAPS;
    for (int k = 0; k < MULTIDELAY_TAPS; ++k)
    {
        float t = 0.0f;
        if (k < intervals)
        {
            t = (float) ((double) (c.stamps[k + 1] - c.stamps[k]) / 600000000.0);
            t = t < 0.0f ? 0.0f : (t > 10.0f ? 10.0f : t);
        }
        multidelay_set_param (block, 93 + 2 * k, MODE_SET, t);
    }
    multidelay_set_param (block, 123, MODE_SET, 0.0f);
    c.count = 0;
}
} // namespace

int multidelay_edit_page (fx_block* block, int event)
{
    static const char* const tabs[3] = { "PG1", "PG2", "MIX" };
    static const page_knob knobs[2] = { { 35, "TYPE", "", -1, 9 }, { 33, "INGAIN", "", 203, 0 } };
    auto* st = block_state<multidelay_block_state> (block);
    const int previous_tab = st->tab;
    if (edit_page_select_tab (event, &st->tab, 2))
        return 1;
    if (event == PANEL_REFRESH)
        multidelay_load_defaults (block, 0);
    if (event == PANEL_LOAD_DEFAULTS)
        multidelay_load_defaults (block, 23);
    page_begin (block);
    lcd_draw_tab_bar (tabs, 3, st->tab);
    if (st->tab == 2)
        return block_mix_page (block, event, MIX_LAYOUT_5WAY);
    if (st->tab == 0)
    {
        const int result = page_knob_row (block, event, &st->cursor, knobs, 2, 42, 42, 33, 9, 1);
        lcd_draw_centred_text (multidelay_mode_names[st->type >= 0 && st->type < 9 ? st->type : 0]);
        return result;
    }
    if (previous_tab != 1 && st->type == MULTIDELAY_RHYTHM_TAP)
        take_captured_taps (block);
    const mode_rows m = rows_for_mode (st->type);
    page_row rows[64];
    for (int i = 0; i < m.count; ++i)
        rows[i] = page_row { m.rows[i], label_of (m.rows[i]), m.targets[i] };
    return page_list (block, event, &st->list, rows, m.count, 80);
}
