#include "engine/panel/layout_page.h"

#include "engine/blocks/noisegate.h"
#include "engine/core/block_params.h"
#include "engine/core/engine_state.h"
#include "engine/core/grid.h"
#include "engine/gen2/engine2.h"
#include "engine/panel/output_page.h"
#include "engine/panel/panel_lcd.h"
#include "engine/panel/panel_page.h"
#include "engine/panel/panel_screens.h"
#include "engine/panel/panel_utility.h"

#include <initializer_list>

layout_page_state layout_state {};

namespace
{
    // The order events 7 and 8 cycle through the block types (0 empty, 1 shunt).
    const int type_order[35] = { 0, 1, 5, 6, 10, 2, 28, 8, 19, 21, 20, 24, 23, 18, 11, 15, 29, 3, 27, 22,
                                 31, 9, 16, 4, 13, 17, 32, 33, 7, 30, 12, 25, 26, 34, 14 };
    const char* const tab_texts[4] = { "EDIT", "MOVE", "GATE", "MIX" };
    const char* const move_texts[8] = { "MOVE EFF LEFT", "MOVE EFF RIGHT", "MOVE EFF UP", "MOVE EFF DOWN",
                                        "MOVE COL LEFT", "MOVE COL RIGHT", "MOVE ROW UP", "MOVE ROW DOWN" };
    const char* const gate_captions[4] = { "THRESH", "RATIO", "RELEASE", "ATTACK" };

    layout_page_state& st = layout_state;

    bool empty_cell (int cell) { return grid_cells[cell] == nullptr || grid_cells[cell]->type == BLOCK_TYPE_EMPTY; }
    int  type_of (const fx_block* b) { return b == nullptr ? 0 : b->type; }

    void block_name (const fx_block* b, char* out, int room)
    {
        int i = 0;
        if (b != nullptr && b->name != nullptr)
            for (; i < room - 1 && b->name[i] != 0; ++i)
                out[i] = b->name[i] < 128 ? (char) b->name[i] : '?';
        out[i] = 0;
    }

    fx_block* step_block (fx_block* proposal, fx_block* current, int direction)
    {
        int index = 35;
        for (int i = 0; i < 35; ++i)
            if (type_order[i] == type_of (proposal))
            {
                index = i;
                break;
            }
        for (int n = 0; n < 36; ++n)
        {
            index = ((index + direction) % 35 + 35) % 35;
            const int type = type_order[index];
            if (current != nullptr && type == current->type)
                return current;
            if (fx_block* b = block_find_free (type))
                return b;
        }
        return current;
    }

    bool placed (const fx_block* b)
    {
        for (const fx_block* c : grid_cells)
            if (c == b)
                return true;
        return false;
    }

    /*  A cell's proposal changes. Exit takes a free shunt for its proposal at once (marked placed);
        one that is then withdrawn or cycled away stands in no cell and is given back, or every
        Exit that is not confirmed would use up a shunt for good. */
    void set_proposal (int cell, fx_block* next)
    {
        fx_block* old = st.proposal[cell];
        if (old != nullptr && old != next && old->type == BLOCK_TYPE_SHUNT && old->in_use && ! placed (old))
            old->in_use = 0;
        st.proposal[cell] = next;
    }

    void withdraw()
    {
        set_proposal (st.cursor, grid_cells[st.cursor]);
        st.edit_state = LAYOUT_IDLE;
    }

    void place_proposal (int cell)
    {
        fx_block* p = st.proposal[cell];
        const float load = engine_state.grid_load_percent + (p != nullptr ? p->cpu_percent : 0.0f);
        grid_reset_cell_block (grid_cells[cell]);
        if (! (load > 99.0f))   // a NaN load passes
        {
            grid_cells[cell] = grid_place_cell_block (p, cell);
            engine_state.grid_panel_cells[cell] = grid_cells[cell];
            grid_cell_id (cell) = empty_cell (cell) ? 0 : grid_cells[cell]->id;
            if (empty_cell (cell))
                grid_cell_mask (cell) = 0;
            else if (cell / 4 == 0)
                grid_connect (GRID_FROM_INPUT, cell, GRID_CONNECT_SET);
            else if (cell / 4 == ENGINE_GRID_COLUMNS - 1)
                grid_connect (cell, GRID_TO_OUTPUT, GRID_CONNECT_SET);
            grid_rebuild_routing();
            st.show = 0;
        }
        else
        {
            panel_show_message (grid_insufficient_cpu_text);
            grid_cells[cell] = getGen1EmptyBlock();
            engine_state.grid_panel_cells[cell] = grid_cells[cell];
            set_proposal (cell, grid_cells[cell]);
            grid_cell_id (cell) = 0;
            grid_clear_cell_mask (cell);
            panel_clear_marks();
        }
        st.edit_state = LAYOUT_IDLE;
        panel_preset_changed = 1;
    }

    void enter()
    {
        const int cell = st.cursor;
        if (st.edit_state == LAYOUT_CHOOSING)
        {
            place_proposal (cell);
            return;
        }
        if (st.edit_state == LAYOUT_CONNECTING)
        {
            if (empty_cell (cell))
                if (fx_block* shunt = block_find_free (BLOCK_TYPE_SHUNT))
                {
                    grid_cells[cell] = grid_place_cell_block (shunt, cell);
                    engine_state.grid_panel_cells[cell] = shunt;
                    grid_cell_id (cell) = shunt->id;
                    st.proposal[cell] = shunt;
                }
            if (grid_connect (st.marked, cell, GRID_CONNECT_TOGGLE))
            {
                st.edit_state = LAYOUT_IDLE;
                st.show = 0;
                panel_preset_changed = 1;
            }
            return;
        }
        if (cell / 4 == ENGINE_GRID_COLUMNS - 1)
            return;
        st.edit_state = LAYOUT_CONNECTING;
        st.show = 1;
        st.marked = cell;
        st.cursor = cell + 4;
    }

    void leave()
    {
        if (st.edit_state == LAYOUT_CHOOSING)
        {
            withdraw();
            return;
        }
        if (st.edit_state == LAYOUT_CONNECTING)
        {
            st.edit_state = LAYOUT_IDLE;
            st.show = 0;
            st.cursor = st.marked;
        }
        fx_block* b = grid_cells[st.cursor];
        if (type_of (b) > BLOCK_TYPE_SHUNT)
        {
            // Thinning an effect out to a shunt: the shunt is taken now, Enter confirms.
            if (fx_block* shunt = block_find_free (BLOCK_TYPE_SHUNT))
            {
                set_proposal (st.cursor, grid_place_cell_block (shunt, -1));
                st.edit_state = LAYOUT_CHOOSING;
            }
        }
        else if (type_of (b) == BLOCK_TYPE_SHUNT)
        {
            set_proposal (st.cursor, getGen1EmptyBlock());
            st.edit_state = LAYOUT_CHOOSING;
        }
    }

    void move_cursor (int event)
    {
        const bool choosing = st.edit_state == LAYOUT_CHOOSING, connecting = st.edit_state == LAYOUT_CONNECTING;
        const int row = st.cursor % 4;
        if (choosing)
            withdraw();
        switch (event)
        {
            case PANEL_LIST_UP:
                if (! connecting || row > 0)
                    st.cursor = st.cursor - 1 < 0 ? 0 : st.cursor - 1;
                break;
            case PANEL_LIST_DOWN:
                if (! connecting || row < 3)
                    st.cursor = st.cursor + 1 > 47 ? 47 : st.cursor + 1;
                break;
            case PANEL_CURSOR_LEFT:
                if (! connecting)
                    st.cursor = st.cursor - 4 < 0 ? st.cursor : st.cursor - 4;
                break;
            case PANEL_CURSOR_RIGHT:
                if (! connecting)
                    st.cursor = st.cursor + 4 >= 48 ? st.cursor : st.cursor + 4;
                break;
            default: break;
        }
    }

    // A grid edge on show: its framed bar with the vertical caption; else three arrows to it.
    void side_bar (bool shown, int x, const char* caption, int caption_y, int arrow, int arrow_x)
    {
        if (shown)
        {
            // Each letter centred in the bar's five inner columns (the widest fill them).
            lcd_draw_rect (x, 13, x + 6, 54, 0, 0, 0);
            for (int k = 0; caption[k] != 0; ++k)
            {
                const char letter[2] = { caption[k], 0 };
                const int ink = lcd_text_width (letter, 0) - 1;
                lcd_draw_text (x + 1 + (ink < 5 ? (5 - ink) / 2 : 0), caption_y + 6 * k, letter, 0, 1, 0);
            }
            return;
        }
        for (int y : { 18, 30, 42 })
        {
            lcd_set_text_cursor (arrow_x, y);
            lcd_draw_char (arrow, 1, 1, 0);
        }
    }

    /*  A block's tag inside its cell, centred between columns left and right; a tag wider than that
        closes up its letters so that it never crosses the cell's border. Light on dark in the
        highlighted cell. */
    void draw_cell_tag (int left, int right, int y, const char* tag, bool lit)
    {
        if (tag == nullptr || *tag == 0)
            return;
        const int room = right - left + 1;
        const int ink = lcd_text_ink_within (tag, room);
        lcd_draw_text_within (left + (ink < room ? (room - ink) / 2 : 0), y, tag, room, 1, lit ? 1 : 0);
    }

    template <class Block>
    void draw_cables (Block* const* cells, const Block* empty, int first)
    {
        lcd_select_buffer (1);
        const int last = first < 8 ? first + 4 : first + 3;
        for (int j = first; j <= last && j < ENGINE_GRID_COLUMNS; ++j)
        {
            if (j == 0)
                continue;
            const int x = (j - first) * 28;
            for (int i = 0; i < 4; ++i)
            {
                const Block* b = cells[4 * j + i];
                if (b == nullptr || b == empty || b->type == 0)
                    continue;
                for (int k = 0; k < 4; ++k)
                    if (b->inputs[k] != nullptr)
                        lcd_draw_line (x + 14, 11 * i + 17, x, 11 * k + 17, 0, 0);
            }
        }
        if (first == 0)
            for (int i = 0; i < 4; ++i)
            {
                const Block* b = cells[i];
                if (b != nullptr && b != empty && b->type != 0 && b->inputs[0] != nullptr)
                    lcd_draw_line (14, 11 * i + 17, 6, 11 * i + 17, 0, 0);
            }
    }
}

void layout_reset()
{
    st = layout_page_state {};
    for (int c = 0; c < ENGINE_GRID_CELLS; ++c)
        st.proposal[c] = grid_cells[c];
}

fx_block* layout_next_block (fx_block* proposal, fx_block* current) { return step_block (proposal, current, 1); }
fx_block* layout_prev_block (fx_block* proposal, fx_block* current) { return step_block (proposal, current, -1); }

int layout_edit_tab (int event)
{
    const int cell = st.cursor;
    switch (event)
    {
        case PANEL_LIST_UP: case PANEL_LIST_DOWN: case PANEL_CURSOR_LEFT: case PANEL_CURSOR_RIGHT:
            move_cursor (event);
            break;
        case PANEL_TAB_PREVIOUS:
        case PANEL_REFRESH:
            for (int c = 0; c < ENGINE_GRID_CELLS; ++c)
                set_proposal (c, grid_cells[c]);
            st.edit_state = LAYOUT_IDLE;
            st.show = 0;
            break;
        case PANEL_INCREMENT:
        case PANEL_DECREMENT:
            st.edit_state = LAYOUT_CHOOSING;
            set_proposal (cell, event == PANEL_INCREMENT ? layout_next_block (st.proposal[cell], grid_cells[cell])
                                                         : layout_prev_block (st.proposal[cell], grid_cells[cell]));
            if (st.proposal[cell] == grid_cells[cell])
            {
                st.edit_state = LAYOUT_IDLE;
                st.show = 0;
            }
            break;
        case PANEL_MODIFIER: enter(); break;
        case PANEL_LEAVE:    leave(); break;
        case LAYOUT_EVENT_BLINK:
            if (st.edit_state != LAYOUT_IDLE)
                st.show = st.show ? 0 : 1;
            break;
        default: break;
    }

    const int column = st.cursor / 4;
    if (column < st.first_column)
        st.first_column = column;
    else if (column > st.first_column + 3)
        st.first_column = column - 3;
    int highlighted = st.cursor;
    if (st.show)
        highlighted = st.edit_state == LAYOUT_CHOOSING ? (int) LAYOUT_NO_CELL
                    : st.edit_state == LAYOUT_CONNECTING ? st.marked : st.cursor;
    layout_draw_grid (highlighted, st.first_column, 1);
    layout_draw_cables (st.first_column);
    if (st.edit_state == LAYOUT_CHOOSING)
    {
        char name[32];
        block_name (st.proposal[st.cursor], name, (int) sizeof name);
        lcd_draw_rect (32, 24, 96, 37, 0, LCD_RECT_FILL, 1);
        lcd_draw_rect (32, 24, 96, 37, 0, LCD_RECT_SHADOW, 0);
        lcd_draw_text (36, 28, name, 0, 0, 0);
    }
    return 0;
}

int layout_move_tab (int event)
{
    int& c = st.cursor;
    const int row = c % 4;
    switch (event)
    {
        case PANEL_LIST_UP:      c = c > 0 ? c - 1 : 0; break;
        case PANEL_LIST_DOWN:    c = c < 47 ? c + 1 : 47; break;
        case PANEL_CURSOR_LEFT:  if (c - 4 >= 0) c -= 4; break;
        case PANEL_CURSOR_RIGHT: if (c + 4 <= 47) c += 4; break;
        case PANEL_INCREMENT:    st.function = st.function < 7 ? st.function + 1 : 7; break;
        case PANEL_DECREMENT:    st.function = st.function > 0 ? st.function - 1 : 0; break;
        case PANEL_MODIFIER:
            switch (st.function)
            {
                case 0: if (c >= 4) { grid_swap_cells (c - 4, c); c -= 4; } break;
                case 1: if (c < 44) { grid_swap_cells (c, c + 4); c += 4; } break;
                case 2: if (row > 0) { grid_swap_rows (c - 1, c); c -= 1; } break;
                case 3: if (row < 3) { grid_swap_rows (c, c + 1); c += 1; } break;
                case 4:
                    if (c >= 4)
                    {
                        const int base = c - row;
                        for (int r = 0; r < 4; ++r)
                            grid_swap_cells (base - 4 + r, base + r);
                        c -= 4;
                    }
                    break;
                case 5:
                    if (c <= 43)
                    {
                        const int base = c - row;
                        for (int r = 0; r < 4; ++r)
                            grid_swap_cells (base + r, base + 4 + r);
                        c += 4;
                    }
                    break;
                case 6:
                    if (row > 0)
                    {
                        for (int column = 0; column < ENGINE_GRID_COLUMNS; ++column)
                            grid_swap_rows (4 * column + row - 1, 4 * column + row);
                        c -= 1;
                    }
                    break;
                default:
                    if (row < 3)
                    {
                        for (int column = 0; column < ENGINE_GRID_COLUMNS; ++column)
                            grid_swap_rows (4 * column + row, 4 * column + row + 1);
                        c += 1;
                    }
                    break;
            }
            panel_preset_changed = 1;
            break;
        default: break;
    }
    lcd_draw_rect (51, 12, 111, 21, 0, LCD_RECT_BEVEL, 0);
    lcd_draw_text (16, 14, "FUNCTION", 0, 1, 1);
    lcd_draw_text (55, 14, move_texts[st.function], 0, 1, 0);
    return 0;
}

int layout_gate_tab (fx_block* gate, int event)
{
    if (gate == nullptr)
        return 0;
    st.gate_knob = value_wrap_step (event, st.gate_knob, 3);
    if (event == PANEL_TAB_PREVIOUS || event == PANEL_TAB_NEXT || event == PANEL_REFRESH)
        noisegate_load_defaults (gate, 0);
    else if (event == PANEL_INCREMENT || event == PANEL_DECREMENT)
    {
        noisegate_set_param (gate, st.gate_knob, event, 0.0f);
        panel_preset_changed = 1;
    }
    else if (event == PANEL_LOAD_DEFAULTS)
        noisegate_load_defaults (gate, 23);
    for (int i = 0; i < 4; ++i)
    {
        const float value = gate->params != nullptr && i < gate->param_count ? (float) gate->params[i] / 254.0f : 0.0f;
        lcd_draw_knob (19 + 29 * i, 34, 9, value, i == st.gate_knob, gate_captions[i], nullptr, 0, 27);
    }
    lcd_draw_title_box (page_param_text (st.gate_knob));
    return 0;
}

int layout_page (int event)
{
    if (edit_page_select_tab (event, &st.tab, 3))
        return 1;
    lcd_clear_both();
    lcd_draw_page_title ("LAYOUT");
    lcd_draw_tab_bar (tab_texts, 4, st.tab);
    switch (st.tab)
    {
        case 0:  return layout_edit_tab (event);
        case 1:  return layout_move_tab (event);
        case 2:  return layout_gate_tab (block_find_by_id (BLOCK_ID_NOISEGATE), event);
        default: return main_output_edit_page (block_find_by_id (BLOCK_ID_MAIN_OUTPUT), event);
    }
}

void layout_draw_grid (int highlighted, int first, int flag)
{
    lcd_select_buffer (1);
    lcd_clear();
    for (int j = first; j < first + 4 && j < ENGINE_GRID_COLUMNS; ++j)
    {
        const int x = (j - first) * 28;
        for (int i = 0; i < 4; ++i)
        {
            const int cell = 4 * j + i;
            const fx_block* b = grid_cells[cell];
            const int type = type_of (b);
            const int x1 = x + 14, y1 = 11 * i + 13, x2 = x + 28, y2 = 11 * i + 21;
            const bool lit = cell == highlighted;
            const int dotted = type > BLOCK_TYPE_SHUNT && b->bypassed ? 1 : 0;
            if (type == BLOCK_TYPE_EMPTY)
                lcd_draw_rect (x1, y1, x2, y2, lit ? 0 : 1, lit ? LCD_RECT_FILL : 0, 0);
            else if (type == BLOCK_TYPE_SHUNT)
            {
                lcd_draw_rect (x1, y1, x2, y2, 0, lit ? (LCD_RECT_FILL | LCD_RECT_SHADOW) : LCD_RECT_SHADOW, 0);
                lcd_draw_line (x1, 11 * i + 17, x2, 11 * i + 17, 0, lit ? 1 : 0);
            }
            else
            {
                lcd_draw_rect (x1, y1, x2, y2, dotted, lit ? (LCD_RECT_FILL | LCD_RECT_SHADOW) : LCD_RECT_SHADOW, 0);
                draw_cell_tag (x + 15, x + 27, 11 * i + 14, b->short_tag, lit);
            }
        }
    }
    (void) flag;
    side_bar (first == 0, 0, "INPUT", 18, 17, 1);
    side_bar (first == 8, 121, "OUTPUT", 15, 16, 120);
    lcd_draw_hscroll_bar (2, 58, 123, (float) first * 0.125f);
}

void layout_draw_cables (int first)
{
    draw_cables<fx_block> (grid_cells, getGen1EmptyBlock(), first);
}

void layout2_draw_cables (int first)
{
    lcd_display_scope scope (2);
    draw_cables<engine2_block> (grid2_cell_blocks(), engine2_empty_block(), first);
}
