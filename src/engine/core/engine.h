#pragma once

/*  The first-generation engine's shared header: include this to build on the engine.

      engine_types.h   records (fx_block, descriptors, filter and delay records), codes, the
                       per-type contract block_type_ops
      engine_tables.h  tags, the block type table, the instance table, the preset word layout
      engine_state.h   the static state area and its names, set-up, block_find_by_id
      block_params.h   steppers, value texts, descriptor dispatch, common group, load defaults
      filter_design.h  biquad and first-order designs, filter records, FIR design, delay lines
      engine_util.h    small numeric routines
      grid.h           grid cells and routing
      grid_runner.h    the device's grid runner, sample I/O and MIDI intake (not run by the editor)
      lfo.h            the oscillator record of the LFO-driven blocks and its renderer
      codec_port.h     the device's codec control port
      engine_pages.h   front-panel pages kept with the machinery (the controllers' tempo page)
      preset_image.h   preset images and dumps
      engine_prepare.h preparation and teardown

    The processor document drives the engine with engine_startup() (constructor),
    engine_set_rate_and_block() (prepareToPlay; false when nothing changed), engine_shutdown()
    (destructor), preset_dump_parse() / preset_image_build() for presets, and
    block_find_by_id(id)->params[k] / block_set_param_checked() for parameter words.

    Plugging a block type in: see block_type_ops in engine_types.h. Other engine files that the
    set-up calls when they are linked in are found by their headers (block_type_registry.cpp):
      "engine/core/controllers_block.h"  extern const block_type_ops control_ops;
                                         (init_state: the CONTROL set-up; init_defaults: the 55
                                         defaults with mode 23; load_defaults: re-derives the 55
                                         parameters from their words and clears bit 5 of the two
                                         status words, whatever the mode)
      "engine/core/global_settings.h"    void global_set_param (int index, int mode, float value);
                                         void global_set_cell (int row, int column, int mode);
      "engine/core/modifier.h"           void engine_modifiers_init();
                                         void modifier_load_defaults (int row, int mode);
                                         void modifier_reset_source (int row);
      "engine/core/device_settings.h"    void engine_init_tables();
      "engine/gen2/engine2_state.h"      void engine2_init(); void engine2_prepare();
                                         void engine2_release();
                                         int32_t* engine2_globals();  (ENGINE2_GLOBAL_WORDS
                                         words, read by param_word_value)
*/

#include "engine/core/engine_types.h"
#include "engine/core/engine_tables.h"
#include "engine/core/engine_state.h"
#include "engine/core/block_params.h"
#include "engine/core/filter_design.h"
#include "engine/core/engine_util.h"
#include "engine/core/grid.h"
#include "engine/core/preset_image.h"
#include "engine/core/engine_prepare.h"
#include "engine/core/engine_shared_tables.h"
#include "engine/core/device_sysex.h"
#include "engine/core/grid_runner.h"
#include "engine/core/lfo.h"
#include "engine/core/codec_port.h"
#include "engine/panel/engine_pages.h"
