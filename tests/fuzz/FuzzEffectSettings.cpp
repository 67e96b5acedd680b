/*  An effect's settings as an effect file or the clipboard hands them to the editor, applied to
    the software processor's effect instance:
      byte 0  the model the editor runs (Basalt, Granite or Quartz)
      byte 1  the effect instance (100 upwards)
      byte 2  the model the settings came from
      rest    the settings' bytes (name, state, id, value count, values, modifier records)
    The count and the modifier records come from the bytes: nothing may be read or written
    outside the buffer or the instance's own words.                                            */
#include "FuzzJuceSupport.h"
#include "library/AssetLibraryEnvironment.h"
#include "config/ModalRunner.h"
#include "app/ProgramWiring.h"
#include "presets/PresetManager.h"
#include "config/SettingsFile.h"
#include "config/SettingsGlobals.h"
#include "document/KestrixFilter.h"

namespace
{
using FuzzSupport::Bytes;

const int models[] = { 0, 1, 3 };

std::vector<Bytes> seeds()
{
    std::vector<Bytes> out;
    for (const int m : { 1, 2 })
    {
        Bytes seed { (uint8_t) m, 6, (uint8_t) m };
        std::vector<int32_t> words ((size_t) PresetManager::effectBufferWords, 0);
        words[(size_t) PresetManager::effectIdWord] = 106;
        words[(size_t) PresetManager::effectCountWord] = 12;
        for (int j = 0; j < 12; ++j)
            words[(size_t) (PresetManager::effectValuesWord + j)] = 1000 * j;
        const auto* bytes = reinterpret_cast<const uint8_t*> (words.data());
        seed.insert (seed.end(), bytes, bytes + 2155);
        out.push_back (seed);
    }
    return out;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    const auto work = FuzzJuceSupport::startTarget ("effects", [] (const juce::File&) { return seeds(); });
    setenv ("HOME", work.getChildFile ("home").getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", work.getChildFile ("config").getFullPathName().toRawUTF8(), 1);
    const auto workspace = work.getChildFile ("Workspace");
    AssetLibraryEnvironment::setWorkspaceFolderProvider ([workspace] { return workspace; });
    ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 1; });
    SettingsFile::setUp();
    new KestrixFilter();
    ProgramWiring::install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 3 || size > 8192)
        return 0;

    DefaultProfile = models[data[0] % 3];
    const int effectId = 100 + data[1] % 70;
    const int sourceModel = models[data[2] % 3];

    auto* presets = PresetManager::getInstance();
    PresetManager::loadEffectSettings (PresetManager::getCustomEffectBuffer(), data + 3, (int) (size - 3));
    presets->pasteEffectFromClipboard (effectId, true, sourceModel);
    PresetManager::readEffectName (PresetManager::getCustomEffectBuffer());
    return 0;
}
