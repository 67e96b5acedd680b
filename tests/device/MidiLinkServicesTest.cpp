#include "support/ProtocolTestSupport.h"
#include <gtest/gtest.h>

TEST (MidiLogger, CutsEachLineOnItsOwnAndRecordsOnlyWhenEnabled)
{
    ProtocolSettingsScope settings;
    MidiLogger logger;
    logger.clearShownText();   // the header

    const auto longLine = juce::String::repeatedString ("x", 2000);
    logger.logMessage ("   " + longLine + "\r\nshort line\r\n");
    const auto lines = juce::StringArray::fromLines (logger.getShownText().trimEnd());
    ASSERT_EQ (lines.size(), 2);
    EXPECT_EQ (lines[0].length(), MidiLogger::maxLineLength);
    EXPECT_EQ (lines[1], "short line");

    MIDILogEnabled = 0;
    logger.logMessage ("not recorded");
    EXPECT_FALSE (logger.getShownText().contains ("not recorded"));
}

TEST (MidiLogger, WritesItsFileWhenFlushed)
{
    ProtocolSettingsScope settings;
    TempFolder folder;
    const auto file = folder.child ("Orvo-Edit.log");
    {
        MidiLogger logger (file);
        logger.logMessage ("Quartz MIDI Out <-- SYSEX_CPU : getCPU=1\r\n");
    }
    const auto written = file.loadFileAsString();
    EXPECT_TRUE (written.contains ("\r\nLog started: ")) << written;
    EXPECT_TRUE (written.endsWith ("\r\nQuartz MIDI Out <-- SYSEX_CPU : getCPU=1\r\n")) << written;
}

TEST (PortBinding, TheFirstPortOfTheDeviceIdIsBoundAndFollowsReassignment)
{
    ProtocolSettingsScope settings;
    QuartzLink link;
    auto& protocol = *link.protocol;
    link.backend->addInput ("Spare In");
    link.backend->addOutput ("Spare Out");

    auto inputIs = [&] (const juce::String& name) { return runMessageLoopUntil ([&] { return protocol.getMidiInputName() == name; }); };

    link.deviceManager->setMidiInputEnabled ("Spare In", true, kestrixDeviceID);
    EXPECT_TRUE (inputIs ("Quartz MIDI In"));      // the system lists it first

    link.deviceManager->setMidiInputEnabled ("Quartz MIDI In", false, 0);
    EXPECT_TRUE (inputIs ("Spare In"));

    link.deviceManager->setMidiInputEnabled ("Spare In", false, 0);
    EXPECT_TRUE (inputIs ({}));

    // A port of the foot controller is never bound.
    link.deviceManager->setMidiOutputEnabled ("Quartz MIDI Out", false, 0);
    link.deviceManager->setMidiOutputEnabled ("Spare Out", true, pedalDeviceID);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return protocol.getMidiOutputName().isEmpty(); }, eventBoundMs));
    EXPECT_TRUE (protocol.isProtocolOpen());
}

TEST (WynAudioFilterStreamingDeviceManager, InitialiseRestoresMidiPortsBesideTheAudioSetup)
{
    auto backend = std::make_shared<InProcessMidiBackend>();
    backend->addInput ("Quartz MIDI In");
    backend->addOutput ("Quartz MIDI Out");

    juce::XmlElement saved ("DEVICESETUP");
    auto* in = saved.createNewChildElement ("MIDIINPUT");
    in->setAttribute ("name", "Quartz MIDI In");
    in->setAttribute ("device", 1);
    auto* out = saved.createNewChildElement ("MIDIOUTPUT");
    out->setAttribute ("name", "Quartz MIDI Out");
    out->setAttribute ("device", 1);

    WynAudioFilterStreamingDeviceManager manager (backend);
    manager.initialise (0, 0, &saved, false);
    EXPECT_EQ (manager.getMidiInputDeviceId ("Quartz MIDI In"), 1);
    EXPECT_EQ (manager.getMidiOutputDeviceId ("Quartz MIDI Out"), 1);

    auto state = manager.createStateXml();
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->getNumChildElements(), 2);
    EXPECT_EQ (state->getChildElement (0)->getStringAttribute ("name"), "Quartz MIDI In");
    EXPECT_EQ (state->getChildElement (0)->getIntAttribute ("device"), 1);
}
