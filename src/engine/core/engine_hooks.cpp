// The set-up's calls into engine parts that other files provide, found by their headers.

#include "engine/core/engine_hooks.h"

#if __has_include("engine/core/global_settings.h")
#include "engine/core/global_settings.h"
#define ORVO_HAVE_GLOBALS 1
#endif
#if __has_include("engine/core/modifier.h")
#include "engine/core/modifier.h"
#define ORVO_HAVE_MODIFIERS 1
#endif
#if __has_include("engine/core/device_settings.h")
#include "engine/core/device_settings.h"
#define ORVO_HAVE_DEVICE_SETTINGS 1
#endif
#if __has_include("engine/gen2/engine2_state.h")
#include "engine/gen2/engine2_state.h"
#define ORVO_HAVE_ENGINE2 1
#endif

bool hook_global_set_param (int index, int mode, float value)
{
#ifdef ORVO_HAVE_GLOBALS
    global_set_param (index, mode, value);
    return true;
#else
    return false;
#endif
}

bool hook_global_set_cell (int row, int column, int mode)
{
#ifdef ORVO_HAVE_GLOBALS
    global_set_cell (row, column, mode);
    return true;
#else
    return false;
#endif
}

bool hook_modifiers_init()
{
#ifdef ORVO_HAVE_MODIFIERS
    engine_modifiers_init();
    return true;
#else
    return false;
#endif
}

bool hook_modifier_load_defaults (int row, int mode)
{
#ifdef ORVO_HAVE_MODIFIERS
    modifier_load_defaults (row, mode);
    return true;
#else
    return false;
#endif
}

bool hook_modifier_reset_source (int row)
{
#ifdef ORVO_HAVE_MODIFIERS
    modifier_reset_source (row);
    return true;
#else
    return false;
#endif
}

bool hook_engine_init_tables()
{
#ifdef ORVO_HAVE_DEVICE_SETTINGS
    engine_init_tables();
    return true;
#else
    return false;
#endif
}

bool hook_engine2_init()
{
#ifdef ORVO_HAVE_ENGINE2
    engine2_init();
    return true;
#else
    return false;
#endif
}

bool hook_engine2_prepare()
{
#ifdef ORVO_HAVE_ENGINE2
    engine2_prepare();
    return true;
#else
    return false;
#endif
}

bool hook_engine2_release()
{
#ifdef ORVO_HAVE_ENGINE2
    engine2_release();
    return true;
#else
    return false;
#endif
}

bool hook_engine2_global_word (int index, int32_t* out)
{
#ifdef ORVO_HAVE_ENGINE2
    const int32_t* words = engine2_globals();
    if (words == nullptr || index < 0 || index >= ENGINE2_GLOBAL_WORDS || out == nullptr)
        return false;
    *out = words[index];
    return true;
#else
    (void) index;
    (void) out;
    return false;
#endif
}
