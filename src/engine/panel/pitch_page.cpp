#include "engine/blocks/pitch.h"
#include "engine/panel/panel_page.h"

namespace
{
struct pitch_list
{
    const page_row* rows;
    int count;
};

#define ROWS(name) { name, (int) (sizeof (name) / sizeof (name[0])) }

const page_row detune_rows[] = {
    { 8, "VOICE1 DETUNE", 204 }, { 9, "VOICE2 DETUNE", 205 }, { 12, "VOICE1 LEVEL", -1 }, { 13, "VOICE2 LEVEL", -1 },
    { 14, "VOICE1 PAN", -1 }, { 15, "VOICE2 PAN", -1 }, { 78, "VOICE1 DELAY", -1 }, { 79, "VOICE2 DELAY", -1 } };

const page_row fixed_rows[] = {
    { 2, "MASTER PITCH", 203 }, { 40, "MASTER DELAY", 207 }, { 41, "MASTER FEEDBACK", 208 }, { 42, "MASTER PAN", 209 },
    { 43, "MASTER LEVEL", 210 }, { 8, "VOICE1 DETUNE", 204 }, { 9, "VOICE2 DETUNE", 205 }, { 10, "VOICE1 SHIFT", -1 },
    { 11, "VOICE2 SHIFT", -1 }, { 12, "VOICE1 LEVEL", -1 }, { 13, "VOICE2 LEVEL", -1 }, { 14, "VOICE1 PAN", -1 },
    { 15, "VOICE2 PAN", -1 }, { 16, "VOICE1 DELAY", -1 }, { 17, "VOICE2 DELAY", -1 }, { 32, "VOICE1 DLYTEMPO", -1 },
    { 33, "VOICE2 DLYTEMPO", -1 }, { 18, "VOICE1 FEEDBACK", -1 }, { 19, "VOICE2 FEEDBACK", -1 },
    { 20, "PITCH TRACK", -1 }, { 21, "TRACK ADJUST", -1 } };

const page_row intel_rows[] = {
    { 40, "MASTER DELAY", 207 }, { 42, "MASTER PAN", 209 }, { 43, "MASTER LEVEL", 210 }, { 8, "VOICE1 DETUNE", 204 },
    { 9, "VOICE2 DETUNE", 205 }, { 5, "KEY", -1 }, { 6, "SCALE", -1 }, { 7, "TRACK MODE", -1 }, { 21, "TRACKING", -1 },
    { 39, "GLIDE TIME", -1 }, { 3, "VOICE1 HARMNY", -1 }, { 4, "VOICE2 HARMNY", -1 }, { 12, "VOICE1 LEVEL", -1 },
    { 13, "VOICE2 LEVEL", -1 }, { 14, "VOICE1 PAN", -1 }, { 15, "VOICE2 PAN", -1 }, { 16, "VOICE1 DELAY", -1 },
    { 17, "VOICE2 DELAY", -1 }, { 32, "VOICE1 DLYTEMPO", -1 }, { 33, "VOICE2 DLYTEMPO", -1 },
    { 44, "CUSTOM NOTES", -1 }, { 81, "TONIC", -1 }, { 45, "NOTE 2", -1 }, { 46, "NOTE 3", -1 }, { 47, "NOTE 4", -1 },
    { 48, "NOTE 5", -1 }, { 49, "NOTE 6", -1 }, { 50, "NOTE 7", -1 }, { 51, "NOTE 8", -1 } };

const page_row crystals_rows[] = {
    { 2, "MASTER PITCH", 203 }, { 41, "MASTER FEEDBACK", 208 }, { 8, "VOICE1 DETUNE", 204 }, { 9, "VOICE2 DETUNE", 205 },
    { 10, "VOICE1 SHIFT", -1 }, { 11, "VOICE2 SHIFT", -1 }, { 12, "VOICE1 LEVEL", -1 }, { 13, "VOICE2 LEVEL", -1 },
    { 14, "VOICE1 PAN", -1 }, { 15, "VOICE2 PAN", -1 }, { 16, "VOICE1 DELAY", -1 }, { 17, "VOICE2 DELAY", -1 },
    { 32, "VOICE1 DLYTEMPO", -1 }, { 33, "VOICE2 DLYTEMPO", -1 }, { 30, "VOICE1 SPLICE", -1 }, { 31, "VOICE2 SPLICE", -1 },
    { 34, "VOICE1 SPLTEMPO", -1 }, { 35, "VOICE2 SPLTEMPO", -1 }, { 18, "VOICE1 FEEDBACK", -1 },
    { 19, "VOICE2 FEEDBACK", -1 }, { 37, "DIRECTION", -1 }, { 36, "FEEDBACK TYPE", -1 }, { 29, "CROSSFADE", -1 } };

const page_row arpeggiator_rows[] = {
    { 56, "RUN", 211 }, { 43, "MASTER LEVEL", 210 }, { 42, "MASTER PAN", 209 }, { 6, "SCALE", -1 }, { 5, "KEY", -1 },
    { 21, "TRACKING", -1 }, { 54, "STAGES", -1 }, { 55, "REPEATS", -1 }, { 57, "TEMPO", -1 }, { 39, "GLIDE TIME", -1 },
    { 74, "AMPLITUDE SHAPE", -1 }, { 75, "AMPLITUDE ALPHA", -1 }, { 76, "PAN SHAPE", -1 }, { 77, "PAN ALPHA", -1 },
    { 58, "STAGE 1 SHIFT", -1 }, { 59, "STAGE 2 SHIFT", -1 }, { 60, "STAGE 3 SHIFT", -1 }, { 61, "STAGE 4 SHIFT", -1 },
    { 62, "STAGE 5 SHIFT", -1 }, { 63, "STAGE 6 SHIFT", -1 }, { 64, "STAGE 7 SHIFT", -1 }, { 65, "STAGE 8 SHIFT", -1 },
    { 66, "STAGE 9 SHIFT", -1 }, { 67, "STAGE 10 SHIFT", -1 }, { 68, "STAGE 11 SHIFT", -1 }, { 69, "STAGE 12 SHIFT", -1 },
    { 70, "STAGE 13 SHIFT", -1 }, { 71, "STAGE 14 SHIFT", -1 }, { 72, "STAGE 15 SHIFT", -1 }, { 73, "STAGE 16 SHIFT", -1 },
    { 44, "CUSTOM NOTES", -1 }, { 81, "TONIC", -1 }, { 45, "NOTE 2", -1 }, { 46, "NOTE 3", -1 }, { 47, "NOTE 4", -1 },
    { 48, "NOTE 5", -1 }, { 49, "NOTE 6", -1 }, { 50, "NOTE 7", -1 }, { 51, "NOTE 8", -1 } };

const page_row custom_rows[] = {
    { 40, "MASTER DELAY", 207 }, { 42, "MASTER PAN", 209 }, { 43, "MASTER LEVEL", 210 }, { 8, "VOICE1 DETUNE", 204 },
    { 9, "VOICE2 DETUNE", 205 }, { 21, "TRACKING", -1 }, { 39, "GLIDE TIME", -1 }, { 52, "VOICE1 SCALE", -1 },
    { 53, "VOICE2 SCALE", -1 }, { 12, "VOICE1 LEVEL", -1 }, { 13, "VOICE2 LEVEL", -1 }, { 14, "VOICE1 PAN", -1 },
    { 15, "VOICE2 PAN", -1 }, { 16, "VOICE1 DELAY", -1 }, { 17, "VOICE2 DELAY", -1 }, { 32, "VOICE1 DLYTEMPO", -1 },
    { 33, "VOICE2 DLYTEMPO", -1 } };

const page_row auto_rows[] = {
    { 40, "MASTER DELAY", 207 }, { 42, "MASTER PAN", 209 }, { 43, "MASTER LEVEL", 210 }, { 21, "TRACKING", -1 },
    { 39, "GLIDE TIME", -1 }, { 12, "LEVEL", -1 }, { 14, "PAN", -1 }, { 16, "DELAY", -1 }, { 32, "DLYTEMPO", -1 } };

pitch_list list_for_type (int type)
{
    switch (type)
    {
        case PITCH_DETUNE: return ROWS (detune_rows);
        case PITCH_FIXED_HARM: return ROWS (fixed_rows);
        case PITCH_INTEL_HARM: return ROWS (intel_rows);
        case PITCH_CRYSTALS: return ROWS (crystals_rows);
        case PITCH_ARPEGGIATOR: return ROWS (arpeggiator_rows);
        case PITCH_CUST_SHIFT: return ROWS (custom_rows);
        case PITCH_AUTO_PITCH: return ROWS (auto_rows);
        default: return { nullptr, 0 };
    }
}

int type_knob_page (fx_block* block, int event, int32_t* cursor, int type)
{
    static const page_knob whammy[4] = {
        { 1, "MODE", "", -1, 6 }, { 2, "CONTROL", "", 203, 0 }, { 20, "PITCH", "TRACK", -1, 2 }, { 21, "TRACK", "ADJ", -1, 0 } };
    static const page_knob octave[4] = {
        { 12, "LVL1", "", -1, 0 }, { 13, "LVL2", "", -1, 0 }, { 14, "PAN1", "", -1, 0 }, { 15, "PAN2", "", -1, 0 } };
    static const page_knob adv[5] = {
        { 10, "START", "", -1, 49 }, { 11, "STOP", "", -1, 49 }, { 2, "CTRL", "", 203, 0 }, { 20, "PITCH", "TRACK", -1, 2 },
        { 21, "TRACK", "ADJ", -1, 0 } };
    if (type == PITCH_CL_WHAMMY)
        return page_knob_row (block, event, cursor, whammy, 4, 21, 28, 33, 9, 1);
    if (type == PITCH_OCTAVE_DIV)
        return page_knob_row (block, event, cursor, octave, 4, 21, 28, 33, 9, 1);
    return page_knob_row (block, event, cursor, adv, 5, 15, 24, 33, 9, 1);
}
} // namespace

int pitch_edit_page (fx_block* block, int event)
{
    static const char* const tabs[3] = { "PAGE1", "PAGE2", "MIX" };
    auto* st = block_state<pitch_block_state> (block);
    if (page_open_tabbed (block, event, &st->tab, &st->cursor, 2, pitch_load_defaults))
        return 1;
    lcd_draw_tab_bar (tabs, 3, st->tab);
    if (st->tab == 2)
        return block_mix_page (block, event, MIX_LAYOUT_5WAY);
    if (st->tab == 0)
    {
        static const page_knob knobs[4] = {
            { 0, "TYPE", "", -1, 40 }, { 27, "INGAIN", "", 206, 0 }, { 38, "HICUT", "FREQ", -1, 0 }, { 80, "PITCH", "SOURCE", -1, 3 } };
        const int result = page_knob_row (block, event, &st->cursor, knobs, 4, 21, 28, 33, 9, 1);
        lcd_draw_centred_text (pitch_type_text (st->type));
        return result;
    }
    if (st->type == PITCH_CL_WHAMMY || st->type == PITCH_OCTAVE_DIV || st->type == PITCH_AD_WHAMMY)
        return type_knob_page (block, event, &st->cursor, st->type);
    const pitch_list l = list_for_type (st->type);
    if (l.count == 0)
        return 0;   // the unnamed types 10-39 have no page of their own
    return page_list (block, event, &st->list, l.rows, l.count, 80);
}
