#include "engine/core/engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
    struct DeviceSysex : ::testing::Test
    {
        void SetUp() override { engine_reset_for_tests(); }

        static std::vector<uint8_t> message (int function, std::vector<uint8_t> body)
        {
            std::vector<uint8_t> m = { 0xF0, 0x00, 0x2D, 0x49, 0x00, (uint8_t) function };
            m.insert (m.end(), body.begin(), body.end());
            m.push_back (0xF7);
            return m;
        }
        static std::vector<uint8_t> reply() { return { engine_state.device_reply, engine_state.device_reply + engine_state.device_reply_length }; }
    };
}

TEST_F (DeviceSysex, ParameterSetStoresAndReplies)
{
    // MAIN OUTPUT (140 = 0x8C) parameter 11 (bypass mode) := 1, stored.
    auto m = message (DEVICE_FN_PARAM_SET, { 0x0C, 0x08, 0x0B, 0x00, 0x01, 0x00, 0x01 });
    EXPECT_EQ (device_sysex_dispatch (m.data(), m.size()), 1);
    fx_block* out = block_find_by_id (140);
    EXPECT_EQ (out->params[11], 1);
    EXPECT_EQ (out->bypass_mode, 1);
    const std::vector<uint8_t> expected = { 0xF0, 0x00, 0x2D, 0x49, 0x00, 0x02, 0x0C, 0x08, 0x0B, 0x00, 0x01, 0x00, 'M', 'U', 'T', 'E', 0x00, 0xF7 };
    EXPECT_EQ (reply(), expected);

    auto bypass = message (DEVICE_FN_PARAM_SET, { 0x0C, 0x08, 0x0F, 0x0F, 0x01, 0x00, 0x00 });
    EXPECT_EQ (device_sysex_dispatch (bypass.data(), bypass.size()), 1);
    EXPECT_EQ (out->bypassed, 1);
}

TEST_F (DeviceSysex, ShortOrForeignMessagesAreIgnored)
{
    auto truncated = message (DEVICE_FN_PARAM_SET, { 0x0C, 0x08 });
    EXPECT_EQ (device_sysex_dispatch (truncated.data(), truncated.size()), 0);
    auto foreign = message (DEVICE_FN_QUERY_VERSION, {});
    foreign[2] = 0x2E;
    EXPECT_EQ (device_sysex_dispatch (foreign.data(), foreign.size()), 0);
    EXPECT_EQ (engine_state.device_reply_length, 0);
    auto unterminated = message (DEVICE_FN_QUERY_VERSION, {});
    unterminated.back() = 0x00;
    EXPECT_EQ (device_sysex_dispatch (unterminated.data(), unterminated.size()), 0);
    auto ir = message (DEVICE_FN_CAB_IR, std::vector<uint8_t> (40, 0));   // far shorter than an impulse response
    EXPECT_EQ (device_sysex_dispatch (ir.data(), ir.size()), 1);
    EXPECT_STREQ (engine_state.panel_message, "Bad checksum");
}

TEST_F (DeviceSysex, VersionNameAndPlacement)
{
    auto version = message (DEVICE_FN_QUERY_VERSION, {});
    device_sysex_dispatch (version.data(), version.size());
    EXPECT_EQ (reply(), (std::vector<uint8_t> { 0xF0, 0x00, 0x2D, 0x49, 0x00, 0x08, 10, 0, 0xF7 }));

    auto name = message (DEVICE_FN_SET_NAME, { 'B', 'l', 'u', 'e', 's', 0 });
    device_sysex_dispatch (name.data(), name.size());
    auto query = message (DEVICE_FN_QUERY_NAME, {});
    device_sysex_dispatch (query.data(), query.size());
    const auto r = reply();
    ASSERT_EQ (r.size(), 6u + 32u + 1u);
    EXPECT_EQ (std::string (r.begin() + 6, r.begin() + 11), "Blues");
    EXPECT_EQ (r[11], 0);

    auto place = message (DEVICE_FN_PLACE_EFFECT, { 0x04, 0x06, 12 });   // 100 into cell 12
    device_sysex_dispatch (place.data(), place.size());
    EXPECT_EQ (grid_cells[12], block_find_by_id (100));
    EXPECT_EQ (reply(), (std::vector<uint8_t> { 0xF0, 0x00, 0x2D, 0x49, 0x00, 0x0B, 0x05, 0x01, 0xF7 }));
}
