#include "dialogs/DialogTestSupport.h"
#include "dialogs/MIDITabComponent.h"
#include "device/protocol/KestrixSysexFunction2.h"
#include "device/protocol/SysexBuffers.h"

namespace
{
using MIDITab = DialogMidiLink;

// The editor tells its listeners through messages of its own: a message posted after them is
// handled after them.
bool handledWhatCameBefore()
{
    auto handled = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([handled] { *handled = true; });
    return runMessageLoopUntil ([handled] { return handled->load(); }, eventBoundMs);
}

int versionQueries (const DevicePeerTransport& peer, int sysexId = -1)
{
    int n = 0;
    for (auto& m : peer.getReceived())
        if (m.size() > 6 && m[5] == SYSEX_QUERY_VERSION)
            n += sysexId < 0 || ((m[1] << 16) | (m[2] << 8) | m[3]) == sysexId ? 1 : 0;
    return n;
}
}

TEST_F (MIDITab, PortListsOfferNoneTheSystemsPortsAndDisableAnotherDevicesPorts)
{
    deviceManager->setMidiInputEnabled ("Pedal In", true, pedalDeviceID);
    deviceManager->setMidiOutputEnabled ("Pedal Out", true, pedalDeviceID);
    deviceManager->setMidiInputEnabled ("Loop In", true, 0);   // open without a tag

    MIDITabComponent page (*deviceManager);
    const std::vector<BoxItem> inputs { { -1, "<< none >>", true }, { 1, "Quartz MIDI In", true },
                                        { 2, "Quartz MIDI Out (device end)", true }, { 3, "Loop In", true },
                                        { 4, "Pedal In", false } };
    EXPECT_EQ (itemsOf (page.getInputBox()), inputs);
    EXPECT_EQ (page.getInputBox().getSelectedId(), -1);
    EXPECT_EQ (page.getInputBox().getText(), "<< none >>");
    EXPECT_FALSE (isItemEnabled (page.getOutputBox(), "Pedal Out")) << "the foot controller's";

    // Choosing a port opens it under the processor's id and closes the untagged one.
    chooseItem (page.getInputBox(), "Quartz MIDI In");
    EXPECT_TRUE (deviceManager->isMidiInputEnabledForDevice ("Quartz MIDI In", kestrixDeviceID));
    EXPECT_FALSE (deviceManager->isMidiInputEnabled ("Loop In"));
    EXPECT_TRUE (deviceManager->isMidiInputEnabledForDevice ("Pedal In", pedalDeviceID)) << "another device's port stays";

    // The change message refreshes the list from what is really open.
    pumpMessages (30);
    EXPECT_EQ (page.getInputBox().getText(), "Quartz MIDI In");

    chooseItem (page.getInputBox(), "<< none >>");
    EXPECT_FALSE (deviceManager->isMidiInputEnabled ("Quartz MIDI In"));
    pumpMessages (30);
    EXPECT_EQ (page.getInputBox().getSelectedId(), -1);
}

TEST_F (MIDITab, ChosenPortsReachTheProcessorAndTheStatusLineShowsIt)
{
    quartz.silent = false;
    MIDITabComponent page (*deviceManager);
    EXPECT_EQ (page.getStatusLabel().getText(), "Status:");

    chooseItem (page.getInputBox(), "Quartz MIDI In");
    chooseItem (page.getOutputBox(), "Quartz MIDI Out");
    EXPECT_TRUE (deviceManager->isMidiOutputEnabledForDevice ("Quartz MIDI Out", kestrixDeviceID));

    ASSERT_TRUE (runMessageLoopUntil ([&] { return page.getStatusLabel().getText().startsWith ("Status : Kestrix : Quartz : "); },
                                      10000))
        << page.getStatusLabel().getText();

    // The page as the dialog shows it, drawn headless, when a picture is asked for.
    const auto path = juce::SystemStats::getEnvironmentVariable ("ORVO_MIDI_TAB_SNAPSHOT", {});
    if (juce::File::isAbsolutePath (path))
    {
        page.setSize (728, 370);
        juce::Image image (juce::Image::ARGB, 728, 370, true);
        {
            juce::Graphics g (image);
            g.fillAll (juce::Colour (0xffd3d3d3));
            g.drawImageAt (page.createComponentSnapshot (page.getLocalBounds()), 0, 0);
        }
        juce::FileOutputStream out { juce::File (path) };
        out.setPosition (0);
        out.truncate();
        EXPECT_TRUE (out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out));
    }

    // "Test Connection" asks with the stored id and keeps the status line ticking.
    sysexID = 11593;
    const int before = versionQueries (quartz, 11593);
    page.getTestConnectionButton().triggerClick();
    pumpMessages (10);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return versionQueries (quartz, 11593) > before; }, eventBoundMs));
}

TEST_F (MIDITab, SysExIdBoxesConvertBothWaysAndRefuseIdsNoFrameCanCarry)
{
    sysexID = 11593;
    MIDITabComponent page (*deviceManager);
    pumpMessages (30);
    auto& decimal = page.getDecimalIdBox();
    auto bytesShown = [&] { return page.getIdByteBox (0).getText() + " " + page.getIdByteBox (1).getText() + " "
                                   + page.getIdByteBox (2).getText(); };
    EXPECT_EQ (bytesShown(), "00 2d 49");
    EXPECT_EQ (decimal.getText(), "11593");

    struct Row
    {
        const char* what;
        std::function<void()> act;
        int storedId;
        const char* decimalText;
        const char* bytes;
    };
    const Row rows[] {
        { "bytes 00 00 05", [&] { chooseItem (page.getIdByteBox (0), "00"); chooseItem (page.getIdByteBox (1), "00");
                                   chooseItem (page.getIdByteBox (2), "05"); }, 5, "5", "00 00 05" },
        { "decimal 300", [&] { chooseItem (decimal, "300"); }, 300, "300", "00 01 2c" },
        { "typed 4660", [&] { typeInto (decimal, "4660"); }, 4660, "4660", "00 12 34" },
        { "bytes 7f 7f 7f", [&] { chooseItem (page.getIdByteBox (0), "7f"); chooseItem (page.getIdByteBox (1), "7f");
                                   chooseItem (page.getIdByteBox (2), "7f"); }, 8355711, "", "7f 7f 7f" },
        { "typed 128 (a byte of 128)", [&] { typeInto (decimal, "128"); }, 8355711, "", "7f 7f 7f" },
        { "typed text", [&] { typeInto (decimal, "abc"); }, 8355711, "", "7f 7f 7f" },
        { "typed 200000000", [&] { typeInto (decimal, "200000000"); }, 8355711, "", "7f 7f 7f" },
    };
    for (auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        row.act();
        EXPECT_EQ (sysexID.load(), row.storedId);
        EXPECT_EQ (decimal.getText(), row.decimalText);
        EXPECT_EQ (bytesShown(), row.bytes);
    }

    // No listed id has a byte of 128 or more.
    for (int i = 0; i < decimal.getNumItems(); ++i)
        ASSERT_TRUE (MIDITabComponent::isSevenBitId (decimal.getItemId (i) - 1)) << decimal.getItemText (i);
    EXPECT_EQ (decimal.indexOfItemId (128 + 1), -1);
    EXPECT_GE (decimal.indexOfItemId (256 + 1), 0);
}

TEST_F (MIDITab, StoredIdsTheBoxesCannotShowAreKeptWhenThePageOpens)
{
    for (int stored : { 8355711, 0x00ff49, -1 })
    {
        SCOPED_TRACE (stored);
        sysexID = stored;
        MIDITabComponent page (*deviceManager);
        pumpMessages (30);
        EXPECT_EQ (sysexID.load(), stored);
        EXPECT_EQ (page.getDecimalIdBox().getText(), "");
    }
}

TEST_F (MIDITab, BufferSizeTakesTheLeadingNumberWithinTheSendBuffer)
{
    MIDITabComponent page (*deviceManager);
    struct Row { const char* text; int stored; };
    for (auto row : { Row { "300x", 300 }, Row { "0", 1 }, Row { "", 1 }, Row { "abc", 1 }, Row { "-5", 1 },
                      Row { "512", 512 }, Row { "99999999999", sysexBufferSize } })
    {
        SCOPED_TRACE (row.text);
        page.getBufferSizeEditor().setText (row.text, true);
        pumpMessages (10);
        EXPECT_EQ (MIDIBufferSize.load(), row.stored);
    }
}

// What the user types goes through the field's own filter (as a key or a paste does); Return or
// leaving the field rewrites it to what was stored.
TEST_F (MIDITab, BufferSizeFieldShowsWhatIsStored)
{
    MIDITabComponent page (*deviceManager);
    auto& field = page.getBufferSizeEditor();
    struct Row { const char* typed; int stored; const char* shown; bool byReturn; };
    for (auto row : { Row { "0", 1, "1", true }, Row { "", 1, "1", false }, Row { "-5", 5, "5", true },
                      Row { "99999999", sysexBufferSize, "2234567", false }, Row { "300x", 300, "300", true },
                      Row { "1x2", 12, "12", false } })
    {
        SCOPED_TRACE (row.typed);
        field.selectAll();
        field.insertTextAtCaret (row.typed);
        ASSERT_TRUE (handledWhatCameBefore());
        EXPECT_EQ (MIDIBufferSize.load(), row.stored);

        if (row.byReturn)
            field.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        else
            field.focusLost (juce::Component::focusChangedByMouseClick);
        ASSERT_TRUE (handledWhatCameBefore());
        EXPECT_EQ (field.getText(), row.shown);
        EXPECT_EQ (MIDIBufferSize.load(), row.stored);
    }
}

TEST_F (MIDITab, StoredValuesBeyondTheFieldsAreShownAndStoredWithinThem)
{
    struct Row { int size, delay, shownSize, shownDelay; };
    for (auto row : { Row { 0, 2000, 1, 500 }, Row { -5, -3, 1, 0 }, Row { 99999999, 90, sysexBufferSize, 90 } })
    {
        SCOPED_TRACE (row.size);
        MIDIBufferSize = row.size;
        MIDIBufferDelay = row.delay;
        MIDIBufferDelayTemp = row.delay;
        MIDITabComponent page (*deviceManager);
        EXPECT_EQ (page.getBufferSizeEditor().getText(), juce::String (row.shownSize));
        EXPECT_EQ (MIDIBufferSize.load(), row.shownSize);
        EXPECT_EQ (page.getDelaySlider().getValue(), (double) row.shownDelay);
        EXPECT_EQ (MIDIBufferDelay.load(), row.shownDelay);
        EXPECT_EQ (MIDIBufferDelayTemp.load(), row.shownDelay) << "a DIN port later brings back no more than the slider holds";
    }
}

TEST_F (MIDITab, UsbPortPutsTheDelayAsideAndAnotherPortBringsItBack)
{
    MIDIBufferDelay = 90;
    MIDIBufferDelayTemp = 90;
    MIDITabComponent page (*deviceManager);

    chooseItem (page.getOutputBox(), "KESTRIX QUARTZ USB");
    ASSERT_TRUE (runMessageLoopUntil ([&] { return USBConnect.load() == 1; }, eventBoundMs));
    EXPECT_EQ (MIDIBufferDelay.load(), 0);
    EXPECT_EQ (MIDIBufferDelayTemp.load(), 90);
    EXPECT_EQ (page.getDelaySlider().getValue(), 0.0);
    EXPECT_FALSE (page.getDelaySlider().isEnabled());
    EXPECT_EQ (page.getDelayLabel().getText(), "(KESTRIX QUARTZ USB)");

    chooseItem (page.getOutputBox(), "Quartz MIDI Out");
    ASSERT_TRUE (runMessageLoopUntil ([&] { return USBConnect.load() == 0; }, eventBoundMs));
    EXPECT_EQ (MIDIBufferDelay.load(), 90);
    EXPECT_TRUE (page.getDelaySlider().isEnabled());
    EXPECT_EQ (page.getDelaySlider().getValue(), 90.0);
    EXPECT_EQ (page.getDelayLabel().getText(), "MIDI buffer Delay:");
    EXPECT_FALSE (deviceManager->isMidiOutputEnabled ("KESTRIX QUARTZ USB"));
}

TEST_F (MIDITab, OpeningOnTheUsbPortWithNoDelayLeavesTheSliderAlone)
{
    deviceManager->setMidiOutputEnabled ("KESTRIX QUARTZ USB", true, kestrixDeviceID);
    MIDIBufferDelay = 0;
    MIDIBufferDelayTemp = 0;
    MIDITabComponent page (*deviceManager);
    EXPECT_TRUE (page.getDelaySlider().isEnabled());
    EXPECT_EQ (page.getDelayLabel().getText(), "MIDI Buffer Delay:");
    EXPECT_EQ (USBConnect.load(), 1);
}

TEST_F (MIDITab, ChannelDelayAndLogAreWrittenAsTheyChange)
{
    defaultMIDIChan = 3;
    MIDILogEnabled = 0;
    MIDITabComponent page (*deviceManager);
    pumpMessages (30);
    EXPECT_EQ (page.getChannelBox().getText(), "3");
    EXPECT_EQ (defaultMIDIChan.load(), 3);

    chooseItem (page.getChannelBox(), "16");
    EXPECT_EQ (defaultMIDIChan.load(), 16);

    page.getDelaySlider().setValue (500.0, juce::sendNotificationSync);
    EXPECT_EQ (MIDIBufferDelay.load(), 500);
    EXPECT_EQ (MIDIBufferDelayTemp.load(), 500);

    page.getLogToggle().triggerClick();
    pumpMessages (10);
    EXPECT_EQ (MIDILogEnabled.load(), 1);
}
