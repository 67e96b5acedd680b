#pragma once

#include "engine/engine_generation.h"

// The model number that speaks the second protocol generation (Quartz): one constant for every
// file that branches on the generation, so batched builds see one definition.
inline constexpr int secondGenerationModel = ENGINE_MODEL_QUARTZ;

#include "config/SettingsGlobals.h"

// Whether the model the program is set up for speaks the second generation.
inline bool isSecondGeneration()   { return DefaultProfile.load() == secondGenerationModel; }
