#include "engine/engine_generation.h"

int engine_generation_for_model (int model_index)
{
    return model_index == ENGINE_MODEL_QUARTZ ? 2 : 1;
}
