#pragma once

#include "engine/panel/panel_utility.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// An event source for routines that wait on the panel: hands out a fixed sequence of event words,
// then reports itself closed.
struct scripted_source
{
    std::vector<int32_t> words;
    size_t next = 0;
    static int32_t take (void* context)
    {
        auto* s = static_cast<scripted_source*> (context);
        return s->next < s->words.size() ? s->words[s->next++] : PANEL_SOURCE_CLOSED;
    }
};
