#include "app/ProgramWiring.h"
#include "config/ConfigManager.h"
#include "config/ProfileEngineSource.h"
#include "device/protocol/KestrixDumpBuilder.h"
#include "device/protocol/KestrixSysexFrame1.h"
#include "document/EngineGridCells.h"
#include "library/SysexCodec.h"
#include "presets/PresetManager.h"
#include "engine/core/engine_state.h"
#include "engine/gen2/engine2.h"
#include "engine/gen2/engine2_profile.h"
#include "support/GraniteLink.h"
#include "support/ProtocolTestSupport.h"

/*  The simulated processors against the firmware model, on both generations: every preset they
    hold at the start is one the editor loads and stores back byte for byte, and a parameter the
    editor sets lands in the edit buffer, whose dump then carries it back into the editor.
    A simulator simpler than the processor would let a check pass that the processor fails.   */
namespace
{
using ImageWords = std::vector<juce::uint32>;

// Walks the records of an image of either generation to the word of a block's parameter (in the
// block's current set); -1 when the image records none.
int parameterWord (const ImageWords& image, int modifierRows, int effectId, int paramId)
{
    size_t pos = 130;
    while (pos + 1 < image.size() && image[pos] >= 1 && (int) image[pos] <= modifierRows)
        pos += 2 + image[pos + 1];
    while (pos + 1 < image.size() && image[pos] != 0)
    {
        const int header = (int) image[pos], count = (int) image[pos + 1];
        if ((header & 0xfff) == effectId)
            return paramId < count ? (int) pos + 2 + ((header & 0x8000) != 0 ? count / 2 : 0) + paramId : -1;
        pos += 2 + (size_t) count;
    }
    return -1;
}

struct Quartz
{
    using Link = QuartzLink;
    using Settings = ProtocolSettingsScope;
    static constexpr int modifierRows = 24;

    static ImageWords storedDump (Link& link, int slot)   { return asWords (link.peer.buildPresetDump (slot)); }
    static ImageWords editBufferDump (Link& link)         { return asWords (link.peer.buildPresetDump (-1)); }
    static ImageWords editorsDump (int slot)              { return asWords (KestrixDumpBuilder::buildSecondGenerationDeviceDump (slot >= 0, slot)); }
    static ImageWords imageOf (const ImageWords& dump)
    {
        std::vector<juce::uint8> bytes (dump.begin(), dump.end());
        const auto words = SysexCodec::decodePresetSysex (bytes.data(), (int) bytes.size());
        return ImageWords (words.begin(), words.end());
    }

    static ImageWords asWords (const std::vector<juce::uint8>& bytes)   { return ImageWords (bytes.begin(), bytes.end()); }
};

struct Granite
{
    using Link = GraniteLink;
    using Settings = GraniteSettingsScope;
    static constexpr int modifierRows = 17;

    static ImageWords storedDump (Link& link, int slot)   { return asWords (link.peer.buildPresetDump (0, slot)); }
    static ImageWords editBufferDump (Link& link)         { return asWords (link.peer.buildPresetDump (1, 0)); }
    static ImageWords editorsDump (int slot)              { return asWords (KestrixDumpBuilder::buildFirstGenerationDump (slot >= 0 ? 0 : 1, juce::jmax (0, slot))); }
    static ImageWords imageOf (const ImageWords& dump)
    {
        ImageWords words (1024);
        for (size_t i = 0; i < words.size() && 10 + 2 * i < dump.size(); ++i)
            words[i] = (juce::uint32) KestrixSysexFrame1::fromNibbles ((juce::uint8) dump[9 + 2 * i], (juce::uint8) dump[10 + 2 * i]);
        return words;
    }

    static ImageWords asWords (const std::vector<juce::uint8>& bytes)   { return ImageWords (bytes.begin(), bytes.end()); }
};

template <class Generation>
class SimulatedProcessor : public ::testing::Test
{
protected:
    typename Generation::Settings settings;
    std::unique_ptr<typename Generation::Link> link;

    void SetUp() override
    {
        engine_reset_for_tests();
        engine2_reset_for_tests();
        ProgramWiring::install();
        // As in the program: the model's configuration and, on the second generation, its
        // profile, which gives the engine's blocks their parameters.
        ASSERT_TRUE (ConfigManager::getInstance()->loadDefaultConfig (false));
        if (DefaultProfile.load() == 3 && ! engine2_profile_loaded())
        {
            juce::String error;
            auto* profiles = ProfileManager::getInstanceWithoutCreating();
            ASSERT_TRUE (profiles != nullptr && ProfileEngineSource::installInto (*profiles, error)) << error;
            engine2_reinit();
        }
        // The processor is switched on once the editor's engine stands as the program sets it up.
        link = std::make_unique<typename Generation::Link>();
    }

    void TearDown() override
    {
        link.reset();
        ProgramWiring::uninstall();
        engine2_profile_clear();
    }

    // The editor takes a dump as it takes the processor's answer.
    bool loadIntoEditor (const ImageWords& dump, int number)
    {
        const std::vector<juce::uint8> bytes (dump.begin(), dump.end());
        auto& parse = PresetManager::getInstance()->getServices().parseDeviceDump;
        return parse != nullptr && parse (1, number, bytes.data(), bytes.size());
    }
};

using Generations = ::testing::Types<Quartz, Granite>;
TYPED_TEST_SUITE (SimulatedProcessor, Generations);
}

TYPED_TEST (SimulatedProcessor, EveryPresetItHoldsLoadsIntoTheEditorAndStoresBackByteEqual)
{
    for (int slot = 0; slot < 384; ++slot)
    {
        const auto stored = TypeParam::storedDump (*this->link, slot);
        ASSERT_TRUE (this->loadIntoEditor (stored, slot)) << "slot " << slot;
        ASSERT_EQ (TypeParam::editorsDump (slot), stored) << "slot " << slot;
        // Whole: the blocks in use are recorded, not only placed.
        const auto image = TypeParam::imageOf (stored);
        for (int effect : { 106, 139, 140, 141 })
            ASSERT_GE (parameterWord (image, TypeParam::modifierRows, effect, 0), 0) << "slot " << slot << ", effect " << effect;
    }
}

TYPED_TEST (SimulatedProcessor, AParameterSetGoesIntoTheEditBufferAndComesBackWithItsDump)
{
    constexpr int amp = 106, knob = 1;
    auto& link = *this->link;
    link.protocol->sendProgramChange (3);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return link.peer.getCurrentProgram() == 2; }));

    const auto stored = TypeParam::imageOf (TypeParam::storedDump (link, 2));
    const int word = parameterWord (stored, TypeParam::modifierRows, amp, knob);
    ASSERT_GE (word, 0);
    const int value = stored[(size_t) word] == 0 ? 1 : (int) stored[(size_t) word] - 1;

    link.protocol->setParameter (amp, knob, value, true);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return link.peer.getParameter (amp, knob) == value; }));

    // The edit buffer's dump carries the value; the stored preset keeps its own.
    const auto editBuffer = TypeParam::editBufferDump (link);
    auto expected = stored;
    expected[(size_t) word] = (juce::uint32) value;
    EXPECT_EQ (TypeParam::imageOf (editBuffer), expected);
    EXPECT_EQ (TypeParam::imageOf (TypeParam::storedDump (link, 2)), stored);

    // Fetched back (as "Refresh From Hardware" fetches it), the editor holds and stores the edit.
    ASSERT_TRUE (this->loadIntoEditor (editBuffer, 3));
    EXPECT_EQ (TypeParam::editorsDump (-1), editBuffer);

    // A program change gives the edit buffer the stored preset again.
    link.protocol->sendProgramChange (3);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return link.peer.getParameter (amp, knob) == (int) stored[(size_t) word]; }));
}

// The editor sends the grid of the preset it holds as the processor takes it (no input rows for
// the first column, which always takes the input): the processor loads it as it loads a preset,
// so the edit buffer still equals the stored preset, and a later store of it keeps the routing.
TYPED_TEST (SimulatedProcessor, TheGridTheEditorSendsLeavesTheEditBufferAsTheFirmwareHoldsIt)
{
    auto& link = *this->link;
    link.protocol->sendProgramChange (3);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return link.peer.getCurrentProgram() == 2; }));
    const auto stored = TypeParam::storedDump (link, 2);
    ASSERT_TRUE (this->loadIntoEditor (stored, 3));

    KestrixGridCell cells[kestrixGridCellCount];
    EngineGridCells (DefaultProfile.load()).fillGridImage (cells);
    link.protocol->setGrid (cells);
    auto gridsReceived = [&link]
    {
        int n = 0;
        for (auto& m : link.peer.getReceived())
            n += m.size() > 5 && m[0] == 0xf0 && m[5] == 12 ? 1 : 0;
        return n;
    };
    ASSERT_TRUE (runMessageLoopUntil ([&] { return gridsReceived() == 1; }));
    EXPECT_EQ (TypeParam::imageOf (TypeParam::editBufferDump (link)), TypeParam::imageOf (stored));
}
