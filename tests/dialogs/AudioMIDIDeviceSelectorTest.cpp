// The audio and MIDI device selector that nothing builds: one MIDI input and one output, each
// opening exactly the port it shows, and a version query after every change.
#include "DialogTestSupport.h"
#include "dialogs/AudioMIDIDeviceSelector.h"
#include "dialogs/MidiPortBox.h"

using AudioMIDIDeviceSelectorTest = DialogMidiLink;

TEST_F (AudioMIDIDeviceSelectorTest, EachBoxOpensExactlyThePortItShowsAndAsksForTheVersion)
{
    // The processor answers on its own ports; two further inputs are open without a tag.
    deviceManager->setMidiInputEnabled (quartz.getProgramInputName(), true, kestrixDeviceID);
    deviceManager->setMidiOutputEnabled (quartz.getProgramOutputName(), true, kestrixDeviceID);
    deviceManager->setMidiInputEnabled ("Loop In", true, 0);
    deviceManager->setMidiInputEnabled ("Pedal In", true, 0);
    pumpMessages();
    const auto askedBefore = quartz.getReceivedCount();

    AudioMIDIDeviceSelector selector (*deviceManager, 0, 2, 0, 2, true, true, true, false);
    ASSERT_NE (selector.getMidiInputBox(), nullptr);
    ASSERT_NE (selector.getMidiOutputBox(), nullptr);
    EXPECT_TRUE (quartz.waitForReceivedCount (askedBefore + 1)) << "no version query when built";
    EXPECT_EQ (selector.getMidiInputBox()->getItemText (0), MidiPortBox::noneText);
    EXPECT_EQ (selector.getMidiInputBox()->getText(), "Pedal In");
    EXPECT_FALSE (isItemEnabled (*selector.getMidiInputBox(), quartz.getProgramInputName())) << "the processor's port";

    chooseItem (*selector.getMidiInputBox(), "Loop In");
    EXPECT_TRUE (deviceManager->isMidiInputEnabled ("Loop In"));
    EXPECT_FALSE (deviceManager->isMidiInputEnabled ("Pedal In"));
    EXPECT_EQ (deviceManager->getMidiInputDeviceId ("Loop In"), 0);
    EXPECT_EQ (deviceManager->getMidiInputDeviceId (quartz.getProgramInputName()), kestrixDeviceID.load());
    EXPECT_TRUE (quartz.waitForReceivedCount (askedBefore + 2)) << "no version query after the choice";

    chooseItem (*selector.getMidiInputBox(), MidiPortBox::noneText);
    EXPECT_FALSE (deviceManager->isMidiInputEnabled ("Pedal In"));
    EXPECT_FALSE (deviceManager->isMidiInputEnabled ("Loop In"));
    EXPECT_TRUE (deviceManager->isMidiInputEnabled (quartz.getProgramInputName()));

    chooseItem (*selector.getMidiOutputBox(), "Loop Out");
    EXPECT_EQ (deviceManager->getMidiOutputDeviceId ("Loop Out"), 0);

    // Without sound devices the framework's selector lists none; its own MIDI lists stay off.
    AudioMIDIDeviceSelector withoutMidi (*deviceManager, 0, 2, 0, 2, false, false, true, false);
    EXPECT_EQ (withoutMidi.getMidiInputBox(), nullptr);
    EXPECT_EQ (withoutMidi.getMidiOutputBox(), nullptr);
}
