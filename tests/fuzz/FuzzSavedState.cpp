/*  The document state saved in the settings ("filterState") as the main window restores it at
    start-up: the first byte chooses what the rest is.
      0  the state block itself (magic number, length, text), as the document is handed it
      1  the settings value: base64 text, decoded as the window decodes it
    A state that is taken is written again and read back, as the next quit and start would.
    The document is made once: its software processor is large to set up.                     */
#include "FuzzSupport.h"
#include "config/SettingsGlobals.h"
#include "document/KestrixFilter.h"
#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
using FuzzSupport::Bytes;

KestrixFilter* document = nullptr;

Bytes block (const juce::String& text)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) text.getNumBytesAsUTF8());
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    out.writeByte (0);
    Bytes seed { 0 };
    seed.insert (seed.end(), static_cast<const uint8_t*> (out.getData()), static_cast<const uint8_t*> (out.getData()) + out.getDataSize());
    return seed;
}

std::vector<Bytes> seeds()
{
    std::vector<Bytes> out;
    out.push_back (block (R"(<PLUGINSETTINGS pluginVersion="1.0.196" inputLeveL="0.5" outputLeveL="0.75" currentPreset="12" sysexID="11593" )"
                          R"(modelNum="1" firmwareMajor="7" firmwareMinor="10" midiChannel="3" lastController="-1" Inputs="1" Outputs="2" )"
                          R"(uiWidth="400" uiHeight="140" InputGainMultiplier="1.5" OutputGainMultiplier="1" InterpCutoff="0.6666" globalTempo="400"/>)"));
    out.push_back (block ("<PLUGINSETTINGS modelNum=\"99\" midiChannel=\"-4\" uiWidth=\"1e9\" currentPreset=\"-1\"/>"));
    out.push_back (block ("<OTHERSETTINGS/>"));
    auto value = block ("<PLUGINSETTINGS inputLeveL=\"0.25\" modelNum=\"0\"/>");
    const auto base64 = juce::MemoryBlock (value.data() + 1, value.size() - 1).toBase64Encoding();
    Bytes text { 1 };
    text.insert (text.end(), base64.toRawUTF8(), base64.toRawUTF8() + base64.getNumBytesAsUTF8());
    out.push_back (text);
    return out;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzSupport::writeSeedsIfAsked (seeds);
    juce::MessageManager::getInstance();
    document = new KestrixFilter();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 1 || size > (size_t) std::numeric_limits<int>::max())
        return 0;

    DefaultProfile = 3;
    sysexID = 11593;
    defaultMIDIChan = 1;

    juce::MemoryBlock state;
    if (data[0] % 2 == 0)
        state.append (data + 1, size - 1);
    else
    {
        // A settings value is text the XML reader took: valid characters only.
        juce::String text;
        for (size_t i = 1; i < size; ++i)
            if (data[i] > 0 && data[i] < 0x80)
                text += (juce::juce_wchar) data[i];
        if (! KestrixFilter::decodeStateText (text, state))
            return 0;
    }

    if (state.getSize() == 0 || ! document->restoreState (state.getData(), (int) state.getSize()))
        return 0;

    juce::MemoryBlock again;
    document->getStateInformation (again);
    if (! document->restoreState (again.getData(), (int) again.getSize()))
        abort();    // what the document writes it must read back
    return 0;
}
