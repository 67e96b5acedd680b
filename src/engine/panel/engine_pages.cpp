// Front-panel pages kept with the engine machinery.

#include "engine/panel/engine_pages.h"
#include "engine/core/block_params.h"
#include "engine/core/engine_state.h"

int control_page_tempo (int event)
{
    static const int items[3] = { 30, 31, 51 };
    int& cursor = engine_state.tempo_page_cursor;
    fx_block* control = block_find_by_id (BLOCK_ID_CONTROL);
    switch (event)
    {
        case 3: case 4:
            cursor = value_wrap_step (event, cursor, 2);
            return 0;
        case MODE_STEP_UP: case MODE_STEP_DOWN:
            if (cursor < 0 || cursor > 2)
                cursor = 0;
            block_set_param_checked (control, items[cursor], event, 0.0f);
            return 0;
        case 21:
            control_load_defaults (control, event);
            return 0;
        case 10:
            panel_mode = engine_state.panel_previous_mode;
            return 1;
        default:
            return 0;
    }
}
