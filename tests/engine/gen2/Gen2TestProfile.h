#pragma once

#include "engine/gen2/engine2.h"
#include "engine/gen2/engine2_profile.h"
#include "engine/core/engine_state.h"
#include "engine/gen2/modifier_gen2.h"
#include "engine/gen2/preset2_image.h"
#include "Gen2TestProfileSource.h"

#include <cmath>

#include <gtest/gtest.h>
#include <map>
#include <string>

// Fresh engine with the test profile installed and every block at its defaults.
class Gen2Test : public ::testing::Test
{
protected:
    Gen2TestProfile profile;

    void SetUp() override
    {
        // Filter designs read the engine's shared timing, which the first generation sets up.
        sample_rate = 48000.0f;
        sample_period = 1.0f / 48000.0f;
        std::string error;
        ASSERT_TRUE (engine2_profile_install (profile, error)) << error;
        engine2_reset_for_tests();
        engine2_reinit();
    }

    void TearDown() override { engine2_profile_clear(); }

    static engine2_block* block (int id) { return findEngineBlockById (id); }
};
