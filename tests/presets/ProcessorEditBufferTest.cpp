#include "PresetStoreFixture.h"

using namespace presetstoretest;

namespace
{
    // A second-generation dump of the words of a preset, numbered for slot 0 or as the edit buffer.
    Bytes dumpOf (const Bytes& preset, bool editBuffer)
    {
        const auto words = SysexCodec::decodePresetSysex (preset.data(), (int) preset.size());
        return SysexCodec::buildPresetSysex (words.data(), 0, editBuffer);
    }

    Bytes fileBytes (const juce::File& file)
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        const auto* bytes = static_cast<const uint8_t*> (data.getData());
        return Bytes (bytes, bytes + data.getSize());
    }
}

// The processor as the source shows its edit buffer, which lives in the editor only: the cache
// file of its slot keeps the preset stored there as the processor sent it. EDIT lights only when
// the edit buffer differs from that stored preset: the stored preset is asked for first unless
// the library holds it in step already (as it does after the first time).
TEST (ProcessorEditBuffer, TheCacheKeepsTheStoredPresetAndEditLightsOnlyForADifference)
{
    StoreFixture f (3);
    f.useEngineParser();
    f.waitForDeviceBanks();
    f.identifyProcessor (3);
    auto& pm = *f.presets;
    std::vector<std::pair<int, bool>> requests;
    pm.getServices().requestPreset = [&] (int n, bool stored) { requests.push_back ({ n, stored }); };
    auto deliver = [&] (const Bytes& dump, int error = 0)
    {
        PresetManager::ProtocolMessage reply;
        reply.functionId = 121;
        reply.lastError = error;
        reply.editBufferPatch = dump[6] == 127 ? 1 : 0;
        reply.receivedDump = dump.data();
        reply.receivedDumpSize = dump.size();
        pm.handleProtocolMessage (reply);
    };

    const auto stored = dumpOf (preset (SYX_PRESET_GEN2, 0, "Sim 1"), false);
    const auto asStored = dumpOf (stored, true);
    const auto edited = dumpOf (preset (SYX_PRESET_GEN2, 0, "Sim 1 live"), true);
    const auto cacheFile = juce::File (AssetManager::getInstance()->getBankDB (0)->getLocationPath()).getChildFile ("000.syx");
    pm.setSourceType (PresetManager::processorSource);

    using Requests = std::vector<std::pair<int, bool>>;
    // A stored preset the processor refuses to send still leads to the edit buffer, shown
    // edited since nothing tells it is the stored one.
    struct Step { const char* what; Bytes editBuffer; Requests asked; bool edited; const char* name; bool outOfStep = false; int storedError = 0; };
    const Step steps[] = {
        { "a start, the cache not in step",       asStored, { { 1, true }, { 1, false } }, false, "Sim 1" },
        { "in step, nothing edited",              asStored, { { 1, false } },              false, "Sim 1" },
        { "in step, edited on the processor",     edited,   { { 1, false } },              true,  "Sim 1 live" },
        { "the stored preset refused",            asStored, { { 1, true }, { 1, false } }, true,  "Sim 1", true, 1 },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        requests.clear();
        if (step.outOfStep)
            AssetManager::getInstance()->getBankDB (0)->markAssetSynced (0, false, false);
        pm.recallPreset (1, PresetManager::recallEditBuffer);
        ASSERT_FALSE (requests.empty());
        if (requests.front().second)
            deliver (stored, step.storedError);
        deliver (step.editBuffer);

        EXPECT_EQ (requests, step.asked);
        EXPECT_FALSE (pm.isAwaitingPatchDump());
        EXPECT_EQ (pm.isPresetEdited(), step.edited);
        EXPECT_EQ (pm.getCurrentPresetName().trimEnd(), step.name);
        EXPECT_TRUE (fileBytes (cacheFile) == stored) << "the slot's file holds the stored preset";
        EXPECT_TRUE (bytesOf (AssetManager::getInstance()->getBankDB (0)->getAsset (0)) == stored);
        EXPECT_EQ (AssetManager::getInstance()->getBankDB (0)->getAsset (0)->name.trimEnd(), "Sim 1");
    }
}
