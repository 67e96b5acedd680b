#pragma once

/* Which firmware generation a model index runs: 0 Basalt, 1 Granite and 2 Zolt are the first
   generation; 3 Quartz is the second. Every other value is treated as the first generation. */

enum { ENGINE_MODEL_BASALT = 0, ENGINE_MODEL_GRANITE = 1, ENGINE_MODEL_ZOLT = 2, ENGINE_MODEL_QUARTZ = 3 };

int engine_generation_for_model (int model_index);
