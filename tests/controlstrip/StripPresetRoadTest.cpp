#include "StripFixture.h"
#include "app/ProgramWiring.h"
#include "config/ConfigTestFolder.h"
#include "controlstrip/ControlStripButton.h"
#include "document/EngineGridCells.h"
#include "engine/core/engine_state.h"
#include "engine/gen2/engine2.h"
#include "engine/gen2/preset2_image.h"
#include "support/ProtocolTestSupport.h"

/*  The strip's buttons over the whole preset road: the preset manager wired as the program wires
    it, the current protocol talking to a second-generation processor peer in process. */
namespace
{
struct StripPinnedHost : iKestrixMidiProtocolHost
{
    iKestrixMidiProtocol* protocol = nullptr;
    iKestrixMidiProtocol* getProtocol() override   { return protocol; }
};

QuartzDevicePeer::Image stripPeerImage (int topEffect)
{
    QuartzDevicePeer::Image image {};
    image[0] = (juce::uint32) preset2_image_version();
    image[34] = (juce::uint32) topEffect;
    return image;
}

int stripEngineCell (int cell)   { return EngineGridCells (DefaultProfile.load()).readCell (cell).effectId; }
}

TEST (StripPresetRoad, TheUpButtonRecallsTheNextPresetFromTheProcessor)
{
    ProtocolSettingsScope settings;
    ConfigTestFolder folder;
    const juce::String savedWorkspace = defaultWorkspaceFolder.get();
    const int savedAutoRecall = autoRecallPreset.load();
    defaultWorkspaceFolder.set (folder.folder().getChildFile ("Workspace").getFullPathName());
    autoRecallPreset = 1;
    engine_reset_for_tests();
    engine2_reset_for_tests();
    ProgramWiring::install();

    {
        QuartzLink link;
        StripPinnedHost host;
        host.protocol = link.protocol.get();
        MidiManager::getInstance()->setCurrentHost (&host);

        auto* presets = PresetManager::getInstance();
        presets->getServices().wait = [] (int) {};
        presets->connectToCurrentProtocol();
        link.protocol->queryVersion (sysexID.load(), -1);
        ASSERT_TRUE (runMessageLoopUntil ([presets] { return presets->isDeviceVersionValid(); }, eventBoundMs));

        link.peer.setPresetImage (7, stripPeerImage (106));
        ASSERT_TRUE (presets->openSource (PresetManager::processorSource, false));
        presets->setCurrentPresetNumber (7);

        StripFixture f (fullStripSection());
        ControlLayoutManager::hooks().currentProtocol = [&link] { return static_cast<iKestrixMidiProtocol*> (link.protocol.get()); };
        auto& strip = f.strip();
        strip.connectToCurrentProtocol();
        f.unit->refreshPresetInfo();
        EXPECT_EQ (strip.getShownPresetNumber(), 7);

        strip.getButton ("presetUpButton")->triggerClick();
        ASSERT_TRUE (runMessageLoopUntil ([&] { return presets->getCurrentPresetNumber() == 8 && ! presets->isAwaitingPatchDump()
                                                       && stripEngineCell (0) == 106; }, eventBoundMs));
        EXPECT_EQ (strip.getShownPresetNumber(), 8);

        presets->getServices().wait = nullptr;
        presets->setSourceType (PresetManager::singleFileSource);
        presets->openSourceDocument ({});
        presets->setCurrentPresetNumber (1);
        MidiManager::getInstance()->setCurrentHost (nullptr);
    }

    ProgramWiring::uninstall();
    autoRecallPreset = savedAutoRecall;
    defaultWorkspaceFolder.set (savedWorkspace);
}
