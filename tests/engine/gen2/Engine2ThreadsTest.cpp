#include "Gen2TestProfile.h"

#include "engine/gen2/controllers_gen2.h"

#include <atomic>
#include <thread>
#include <vector>

// The audio thread evaluates modifiers and runs the looper while the message thread applies
// presets (which rebind every modifier) and presses looper buttons. Run under the sanitizers.
TEST_F (Gen2Test, PresetApplyWhileTheAudioThreadRuns)
{
    const int id = modifier2_first_free();
    modifier2_set_param (id, 8, 23, 110.0f);
    modifier2_set_param (id, 9, 23, 3.0f);
    modifier2_set_param (id, 0, 23, 1.0f);
    grid2_place_cell_block (block (110), -1);

    std::vector<int32_t> image (ENGINE2_IMAGE_WORDS, 0);
    ASSERT_EQ (preset2_image_encode (-1, image.data(), engine2_state()), PRESET2_ENCODE_OK);

    std::atomic<bool> stop { false };
    std::atomic<long> blocks { 0 };
    std::thread audio ([&]
    {
        std::vector<float> in (256, 0.01f), out (256);
        while (! stop.load())
        {
            engine2_audio_block (-30.0f, in.data(), in.data(), out.data(), 256);
            blocks.fetch_add (1);
        }
    });

    for (int i = 0; i < 50; ++i)
    {
        ASSERT_TRUE (preset2_parse_image (1, -1, image.data(), image.size()));
        engine2_set_param_by_id (169, 6, (float) (i & 1));
        engine2_set_param_by_id (110, 3, (float) (i * 100));
    }
    while (blocks.load() < 20)
        std::this_thread::yield();
    stop.store (true);
    audio.join();

    EXPECT_EQ (modifier2_find (110, 3), id);
    EXPECT_GT (blocks.load(), 0);
}
