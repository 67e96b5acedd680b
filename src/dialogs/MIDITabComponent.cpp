#include "dialogs/MIDITabComponent.h"
#include "dialogs/MidiPortBox.h"
#include "dialogs/SettingsPageParts.h"
#include "config/SettingsGlobals.h"
#include "device/link/MidiManager.h"
#include "device/ports/WynAudioFilterStreamingDeviceManager.h"
#include "device/protocol/SysexBuffers.h"
#include "device/protocol/iKestrixMidiProtocol.h"


namespace
{
    const char* const usbPortText = "KESTRIX QUARTZ";
    const char* const usbDelayText = "(KESTRIX QUARTZ USB)";
    constexpr int statusRefreshMs = 100;
    constexpr int connectionStatusMs = 800;

    iKestrixMidiProtocol* midiTabProtocol()
    {
        auto* midi = MidiManager::getInstance();
        return midi != nullptr ? midi->getCurrentProtocol (kestrixDeviceID.load()) : nullptr;
    }

    juce::String hexByteText (int value)
    {
        return juce::String::toHexString (value).paddedLeft ('0', 2);
    }
}

bool MIDITabComponent::isSevenBitId (int id) noexcept
{
    return id >= 0 && (id & ~0x7f7f7f) == 0;
}

int MIDITabComponent::clampBufferSize (int size) noexcept
{
    return juce::jlimit (1, sysexBufferSize, size);
}

MIDITabComponent::MIDITabComponent (WynAudioFilterStreamingDeviceManager& manager, std::shared_ptr<iProtocolClock> loopbackClock)
    : deviceManager (manager)
{
    setName ("MIDITabComponent");

    loopbackTest = std::make_unique<LoopbackTest> (static_cast<juce::ChangeListener*> (this), std::move (loopbackClock));
    processorDeviceId = kestrixDeviceID.load();

    idGroup = SettingsPageParts::makeGroup ("Kestrix Sysex ID");
    ioGroup = SettingsPageParts::makeGroup ("Kestrix MIDI I/O");
    inputLabel = SettingsPageParts::makeLabel ("MIDI Input:");
    outputLabel = SettingsPageParts::makeLabel ("MIDI Output:\n");
    midiOut = SettingsPageParts::makeComboBox ("kestrixMIDIOut");
    midiIn = SettingsPageParts::makeComboBox ("kestrixMIDIIn");
    sysexIdDecimal = SettingsPageParts::makeComboBox ("kestrixSysexIDInt", true);
    sysexIdByte2 = SettingsPageParts::makeComboBox ("kestrixSysexIDByte2");
    sysexIdByte1 = SettingsPageParts::makeComboBox ("kestrixSysexIDByte1");
    sysexIdByte0 = SettingsPageParts::makeComboBox ("kestrixSysexIDByte0");
    decimalLabel = SettingsPageParts::makeLabel ("Pre 10.02 Firmware 'decimal' ID:");
    channelGroup = SettingsPageParts::makeGroup ("Kestrix MIDI Channel");
    channelBox = SettingsPageParts::makeComboBox ("MIDIChannel");
    channelLabel = SettingsPageParts::makeLabel ("MIDI Channel:");
    testSettings = std::make_unique<OrvoTextButton> ("Test Connection");
    testSettings->setName ("TestSettings");
    testLoopback = std::make_unique<OrvoTextButton> ("Test");
    testLoopback->setName ("TestLoopback");
    loopbackResult = SettingsPageParts::makeLabel ({});
    instructions = SettingsPageParts::makeLabel ("Connect the MIDI IN directly to the MIDI OUT of your computer and click \"Test\" to confirm that the "
                              "interface and cable are working correctly and that Orvo-Edit is able to communicate via MIDI.",
                              juce::Justification::topLeft);
    statusLabel = SettingsPageParts::makeLabel ("Status:");
    advancedGroup = SettingsPageParts::makeGroup ("Advanced");
    loopbackGroup = SettingsPageParts::makeGroup ("MIDI Loopback Test");
    bufferSizeLabel = SettingsPageParts::makeLabel ("MIDI Buffer Size:");
    delayLabel = SettingsPageParts::makeLabel ("MIDI Buffer Delay:");
    bufferSize = std::make_unique<juce::TextEditor> ("Buffer Size");
    bufferSize->setMultiLine (false);
    bufferSize->setReadOnly (false);
    bufferSize->setCaretVisible (true);
    bufferSize->setPopupMenuEnabled (true);
    delaySlider = SettingsPageParts::makeMillisecondSlider (0.0, maxBufferDelayMs);
    logToggle = SettingsPageParts::makeToggle ("Enable MIDI Log (Resource Hog)", false);

    for (juce::Component* c : { (juce::Component*) idGroup.get(), (juce::Component*) ioGroup.get(), (juce::Component*) inputLabel.get(),
                                (juce::Component*) outputLabel.get(), (juce::Component*) midiOut.get(), (juce::Component*) midiIn.get(),
                                (juce::Component*) sysexIdDecimal.get(), (juce::Component*) sysexIdByte2.get(),
                                (juce::Component*) sysexIdByte1.get(), (juce::Component*) sysexIdByte0.get(),
                                (juce::Component*) decimalLabel.get(), (juce::Component*) channelGroup.get(),
                                (juce::Component*) channelBox.get(), (juce::Component*) channelLabel.get(),
                                (juce::Component*) testSettings.get(), (juce::Component*) testLoopback.get(),
                                (juce::Component*) loopbackResult.get(), (juce::Component*) instructions.get(),
                                (juce::Component*) statusLabel.get(), (juce::Component*) advancedGroup.get(),
                                (juce::Component*) loopbackGroup.get(), (juce::Component*) bufferSizeLabel.get(),
                                (juce::Component*) delayLabel.get(), (juce::Component*) bufferSize.get(),
                                (juce::Component*) delaySlider.get(), (juce::Component*) logToggle.get() })
        addAndMakeVisible (c);

    midiOut->setExplicitFocusOrder (1);
    channelBox->setExplicitFocusOrder (2);
    sysexIdByte0->setExplicitFocusOrder (3);
    sysexIdByte1->setExplicitFocusOrder (4);
    sysexIdByte2->setExplicitFocusOrder (5);
    sysexIdDecimal->setExplicitFocusOrder (6);
    bufferSize->setExplicitFocusOrder (7);
    delaySlider->setExplicitFocusOrder (8);
    logToggle->setExplicitFocusOrder (9);
    testSettings->setExplicitFocusOrder (10);
    testLoopback->setExplicitFocusOrder (10);

    // The decimal list offers only ids whose bytes all fit a SysEx frame. Its thousands of items
    // go straight into the box's menu: ComboBox::addItem looks every id up first, which makes
    // filling the list quadratic in a build with assertions.
    auto& decimalMenu = *sysexIdDecimal->getRootMenu();
    for (int id = 0; id <= 127; ++id)
        decimalMenu.addItem (id + 1, juce::String (id));
    decimalMenu.addSeparator();
    for (int id = 128; id <= largestListedId; ++id)
        if (isSevenBitId (id))
            decimalMenu.addItem (id + 1, juce::String (id));

    for (auto* box : { sysexIdByte0.get(), sysexIdByte1.get(), sysexIdByte2.get() })
        for (int b = 0; b < 128; ++b)
            box->addItem (hexByteText (b), b + 1);

    for (int channel = 1; channel <= 16; ++channel)
        channelBox->addItem (juce::String (channel), channel);

    // The fields show what is stored: a stored size or delay beyond what the page offers is
    // stored back as the page shows it. Only digits can be typed, no more than the largest
    // size has.
    bufferSize->setInputRestrictions (juce::String (sysexBufferSize).length(), "0123456789");
    MIDIBufferSize = clampBufferSize (MIDIBufferSize.load());
    showStoredBufferSize();
    for (auto* delay : { &MIDIBufferDelay, &MIDIBufferDelayTemp })
        *delay = juce::jlimit (0, (int) maxBufferDelayMs, delay->load());
    delaySlider->setValue (MIDIBufferDelay.load(), juce::dontSendNotification);
    logToggle->setToggleState (MIDILogEnabled.load() != 0, juce::dontSendNotification);

    for (auto* box : { midiOut.get(), midiIn.get(), sysexIdDecimal.get(), sysexIdByte2.get(), sysexIdByte1.get(),
                       sysexIdByte0.get(), channelBox.get() })
        box->addListener (this);
    for (juce::Button* b : { (juce::Button*) testSettings.get(), (juce::Button*) testLoopback.get(), (juce::Button*) logToggle.get() })
        b->addListener (this);
    delaySlider->addListener (this);
    bufferSize->addListener (this);

    // Shown with a notification: once the page is up, the handlers store them once more, fill the
    // byte boxes and ask for the version.
    channelBox->setSelectedId (defaultMIDIChan.load(), juce::sendNotificationAsync);
    const int storedId = sysexID.load();
    if (sysexIdDecimal->indexOfItemId (storedId + 1) >= 0)
        sysexIdDecimal->setSelectedId (storedId + 1, juce::sendNotificationAsync);
    else
        showId (storedId);

    setSize (600, 400);
    deviceManager.addChangeListener (this);
    changeListenerCallback (&deviceManager);
    startTimer (statusRefreshMs);
}

MIDITabComponent::~MIDITabComponent()
{
    stopTimer();
    deviceManager.removeChangeListener (this);
    loopbackTest.reset();
}

juce::ComboBox& MIDITabComponent::getIdByteBox (int index) noexcept
{
    return index == 0 ? *sysexIdByte0 : index == 1 ? *sysexIdByte1 : *sysexIdByte2;
}

void MIDITabComponent::resized()
{
    // Left column: ports, channel, SysEx id; right column: the advanced settings and the
    // loopback test; the connection test and the status line across the bottom.
    ioGroup->setBounds (8, 4, 352, 88);
    inputLabel->setBounds (18, 24, 100, 24);
    midiIn->setBounds (120, 24, 230, 24);
    outputLabel->setBounds (18, 56, 100, 24);
    midiOut->setBounds (120, 56, 230, 24);

    channelGroup->setBounds (8, 96, 352, 56);
    channelLabel->setBounds (18, 118, 100, 24);
    channelBox->setBounds (120, 118, 80, 24);

    idGroup->setBounds (8, 156, 352, 96);
    sysexIdByte0->setBounds (120, 176, 60, 24);
    sysexIdByte1->setBounds (184, 176, 60, 24);
    sysexIdByte2->setBounds (248, 176, 60, 24);
    decimalLabel->setBounds (18, 214, 216, 24);
    sysexIdDecimal->setBounds (236, 214, 114, 24);

    advancedGroup->setBounds (368, 4, 352, 300);
    bufferSizeLabel->setBounds (378, 24, 130, 24);
    bufferSize->setBounds (512, 24, 90, 24);
    delayLabel->setBounds (378, 54, 230, 24);
    delaySlider->setBounds (378, 80, 332, 24);
    logToggle->setBounds (378, 110, 332, 24);
    loopbackGroup->setBounds (376, 140, 336, 158);
    testLoopback->setBounds (388, 160, 64, 24);
    loopbackResult->setBounds (458, 160, 244, 24);
    instructions->setBounds (386, 188, 318, 104);

    testSettings->setBounds (8, 312, 130, 28);
    statusLabel->setBounds (146, 312, 574, 28);
}

void MIDITabComponent::queryVersion()
{
    if (auto* protocol = midiTabProtocol())
        protocol->queryVersion (-1, -1);
}

void MIDITabComponent::refreshPorts()
{
    MidiPortBox::refresh (*midiIn, deviceManager, MidiPortBox::Direction::input, processorDeviceId);
    MidiPortBox::refresh (*midiOut, deviceManager, MidiPortBox::Direction::output, processorDeviceId);
    applyUsbDelayRule();
}

void MIDITabComponent::applyUsbDelayRule()
{
    // The processor's own USB port takes transfers without pauses: the delay is kept aside while
    // it is the output and comes back with any other port.
    if (midiOut->getText().contains (usbPortText))
    {
        if (MIDIBufferDelay.load() != 0)
        {
            MIDIBufferDelayTemp = MIDIBufferDelay.load();
            MIDIBufferDelay = 0;
            delaySlider->setValue (0.0, juce::dontSendNotification);
            delaySlider->setEnabled (false);
            delayLabel->setText (usbDelayText, juce::dontSendNotification);
        }
        USBConnect = 1;
    }
    else
    {
        if (MIDIBufferDelayTemp.load() != 0)
        {
            MIDIBufferDelay = MIDIBufferDelayTemp.load();
            delaySlider->setValue (MIDIBufferDelay.load(), juce::sendNotificationSync);
            delaySlider->setEnabled (true);
            delayLabel->setText ("MIDI buffer Delay:", juce::dontSendNotification);
        }
        USBConnect = 0;
    }
}

void MIDITabComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == loopbackTest.get())
    {
        loopbackResult->setText (loopbackTest->takeResult() ? "Loopback test passed." : "Loopback test failed!",
                                 juce::dontSendNotification);
    }
    else if (source == &deviceManager)
    {
        refreshPorts();
    }
    else
    {
        return;
    }

    queryVersion();
    resized();
}

void MIDITabComponent::comboBoxChanged (juce::ComboBox* box)
{
    if (box == midiOut.get())
        MidiPortBox::applyChoice (*midiOut, deviceManager, MidiPortBox::Direction::output, processorDeviceId);
    else if (box == midiIn.get())
        MidiPortBox::applyChoice (*midiIn, deviceManager, MidiPortBox::Direction::input, processorDeviceId);
    else if (box == sysexIdDecimal.get())
        decimalIdChanged();
    else if (box == sysexIdByte0.get() || box == sysexIdByte1.get() || box == sysexIdByte2.get())
        idByteChanged();
    else if (box == channelBox.get())
    {
        const int channel = channelBox->getSelectedId();
        if (channel >= 1 && channel <= 16)
            defaultMIDIChan = channel;
    }

    queryVersion();
}

void MIDITabComponent::decimalIdChanged()
{
    int id = sysexIdDecimal->getSelectedId() - 1;

    // A typed number counts like the item it names; anything else is refused and the stored id
    // shown again.
    if (id < 0)
    {
        const auto typed = sysexIdDecimal->getText().trim();
        id = typed.containsOnly ("0123456789") && typed.length() <= 8 ? typed.getIntValue() : -1;
    }

    if (! isSevenBitId (id))
    {
        showId (sysexID.load());
        return;
    }

    showId (id);
    sysexID = id;
}

void MIDITabComponent::idByteChanged()
{
    const int b0 = sysexIdByte0->getSelectedId() - 1;
    const int b1 = sysexIdByte1->getSelectedId() - 1;
    const int b2 = sysexIdByte2->getSelectedId() - 1;
    if (b0 < 0 || b1 < 0 || b2 < 0)
        return;

    const int id = b0 * 65536 + b1 * 256 + b2;
    showId (id);
    sysexID = id;
}

void MIDITabComponent::showId (int id)
{
    // An id above the decimal list leaves the decimal box empty; bytes a frame cannot carry
    // leave their byte box empty.
    if (sysexIdDecimal->indexOfItemId (id + 1) >= 0)
        sysexIdDecimal->setSelectedId (id + 1, juce::dontSendNotification);
    else
        sysexIdDecimal->setText ({}, juce::dontSendNotification);

    const int bytes[3] { (id >> 16) & 0xff, (id >> 8) & 0xff, id & 0xff };
    juce::ComboBox* boxes[3] { sysexIdByte0.get(), sysexIdByte1.get(), sysexIdByte2.get() };
    for (int i = 0; i < 3; ++i)
    {
        if (id >= 0 && bytes[i] < 128)
            boxes[i]->setSelectedId (bytes[i] + 1, juce::dontSendNotification);
        else
            boxes[i]->setSelectedId (0, juce::dontSendNotification);
    }
}

void MIDITabComponent::buttonClicked (juce::Button* button)
{
    if (button == testSettings.get())
    {
        if (auto* protocol = midiTabProtocol())
            protocol->queryVersion (sysexID.load(), -1);
        if (auto* midi = MidiManager::getInstance())
            midi->startStatusTimer (connectionStatusMs);
    }
    else if (button == testLoopback.get())
    {
        loopbackTest->start();
        loopbackResult->setText ("Testing...", juce::dontSendNotification);
    }
    else if (button == logToggle.get())
    {
        MIDILogEnabled = logToggle->getToggleState() ? 1 : 0;
    }
}

void MIDITabComponent::sliderValueChanged (juce::Slider* slider)
{
    if (slider != delaySlider.get())
        return;
    const int delay = (int) slider->getValue();
    MIDIBufferDelay = delay;
    MIDIBufferDelayTemp = delay;
}

void MIDITabComponent::textEditorTextChanged (juce::TextEditor& editor)
{
    // A piece of 0 bytes or less would never end a transfer.
    if (&editor == bufferSize.get())
        MIDIBufferSize = clampBufferSize (SettingsPageParts::leadingNumber (editor.getText()));
}

void MIDITabComponent::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    if (&editor == bufferSize.get())
        showStoredBufferSize();
}

void MIDITabComponent::textEditorFocusLost (juce::TextEditor& editor)
{
    if (&editor == bufferSize.get())
        showStoredBufferSize();
}

void MIDITabComponent::showStoredBufferSize()
{
    bufferSize->setText (juce::String (MIDIBufferSize.load()), false);
}

void MIDITabComponent::timerCallback()
{
    const auto line = juce::String::fromUTF8 (statusLineText);
    if (line.isNotEmpty() && statusLabel->getText() != line)
        statusLabel->setText (line, juce::dontSendNotification);
}
