#include "engine/engine_generation.h"
#include "platform/dsp/Denormals.h"
#include <gtest/gtest.h>
#include <thread>

TEST (EngineGenerationTest, OnlyQuartzRunsTheSecondGeneration)
{
    const std::pair<int, int> cases[] = { { ENGINE_MODEL_BASALT, 1 }, { ENGINE_MODEL_GRANITE, 1 },
                                          { ENGINE_MODEL_ZOLT, 1 }, { ENGINE_MODEL_QUARTZ, 2 },
                                          { -1, 1 }, { 4, 1 }, { 99, 1 } };
    for (auto [model, generation] : cases)
        EXPECT_EQ (engine_generation_for_model (model), generation) << model;
}

TEST (DenormalsTest, FlushToZeroIsPerThreadAndFlushesTinyResults)
{
    std::thread ([]
    {
        volatile float tiny = 1.0e-38f;
        volatile float half = 0.5f;
        EXPECT_NE (tiny * half, 0.0f);   // a denormal, not zero, with default rounding

        platform::enableFlushToZero();
        EXPECT_TRUE (platform::isFlushToZeroEnabled());
        EXPECT_EQ (tiny * half, 0.0f);
    }).join();
}
