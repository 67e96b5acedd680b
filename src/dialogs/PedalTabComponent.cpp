#include "dialogs/PedalTabComponent.h"
#include "dialogs/MidiPortBox.h"
#include "dialogs/SettingsPageParts.h"
#include "config/SettingsGlobals.h"
#include "device/ports/WynAudioFilterStreamingDeviceManager.h"


int PedalTabComponent::channelFromText (const juce::String& text) noexcept
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty() || ! juce::CharacterFunctions::isDigit (trimmed[0]))
        return 0;
    return juce::jlimit (1, 16, SettingsPageParts::leadingNumber (trimmed));
}

PedalTabComponent::PedalTabComponent (WynAudioFilterStreamingDeviceManager& manager)
    : deviceManager (manager)
{
    setName ("PedalTabComponent");
    controllerDeviceId = pedalDeviceID.load();
    processorDeviceId = kestrixDeviceID.load();

    ioGroup = SettingsPageParts::makeGroup ("MIDI Controller I/O");
    inputLabel = SettingsPageParts::makeLabel ("MIDI Input:");
    outputLabel = SettingsPageParts::makeLabel ("MIDI Output:\n");
    pedalOut = SettingsPageParts::makeComboBox ("pedalMIDIOut");
    pedalIn = SettingsPageParts::makeComboBox ("pedalMIDIIn");
    channelGroup = SettingsPageParts::makeGroup ("MIDI Controller Channel");
    channelBox = SettingsPageParts::makeComboBox ("pedalMIDIChannel", true);
    channelLabel = SettingsPageParts::makeLabel ("MIDI Channel:");
    mergeGroup = SettingsPageParts::makeGroup ("Merge MIDI I/O");
    echoToOutput = SettingsPageParts::makeToggle ("echo to output:", mergeOutputDevice.load() != 0);
    mergeOut = SettingsPageParts::makeComboBox ("pedalMIDIMergeOut");
    echoToInput = SettingsPageParts::makeToggle ("echo to input:", mergeInputDevice.load() != 0);
    mergeIn = SettingsPageParts::makeComboBox ("pedalMIDIMergeIn");
    eventsGroup = SettingsPageParts::makeGroup ("Handle MIDI Events");
    handlesPCs = SettingsPageParts::makeToggle ("Software responds to MIDI Controller Program Changes.", listenForPCs.load() != 0);
    handlesPCs->setName ("softwareHandlesPCs");
    handlesCCs = SettingsPageParts::makeToggle ("Software responds to MIDI Controller Control Changes.", listenForCCs.load() != 0);
    handlesCCs->setName ("softwareHandlesCCs");

    for (juce::Component* c : { (juce::Component*) ioGroup.get(), (juce::Component*) inputLabel.get(), (juce::Component*) outputLabel.get(),
                                (juce::Component*) pedalOut.get(), (juce::Component*) pedalIn.get(), (juce::Component*) channelGroup.get(),
                                (juce::Component*) channelBox.get(), (juce::Component*) channelLabel.get(), (juce::Component*) mergeGroup.get(),
                                (juce::Component*) echoToOutput.get(), (juce::Component*) mergeOut.get(), (juce::Component*) echoToInput.get(),
                                (juce::Component*) mergeIn.get(), (juce::Component*) eventsGroup.get(), (juce::Component*) handlesPCs.get(),
                                (juce::Component*) handlesCCs.get() })
        addAndMakeVisible (c);

    pedalOut->setExplicitFocusOrder (1);
    echoToOutput->setExplicitFocusOrder (4);
    echoToInput->setExplicitFocusOrder (5);
    mergeOut->setExplicitFocusOrder (6);
    mergeIn->setExplicitFocusOrder (7);
    channelBox->setExplicitFocusOrder (8);
    handlesPCs->setExplicitFocusOrder (9);
    handlesCCs->setExplicitFocusOrder (10);

    for (int channel = 1; channel <= 16; ++channel)
        channelBox->addItem (juce::String (channel), channel);

    for (auto* box : { pedalOut.get(), pedalIn.get(), channelBox.get(), mergeOut.get(), mergeIn.get() })
        box->addListener (this);
    for (auto* toggle : { echoToOutput.get(), echoToInput.get(), handlesPCs.get(), handlesCCs.get() })
        toggle->addListener (this);

    channelBox->setSelectedId (defaultPedalMIDIChan.load(), juce::sendNotificationAsync);

    setSize (600, 400);
    deviceManager.addChangeListener (this);
    refresh();
}

PedalTabComponent::~PedalTabComponent()
{
    deviceManager.removeChangeListener (this);
}

void PedalTabComponent::resized()
{
    ioGroup->setBounds (8, 4, 352, 88);
    inputLabel->setBounds (18, 24, 100, 24);
    pedalIn->setBounds (120, 24, 230, 24);
    outputLabel->setBounds (18, 56, 100, 24);
    pedalOut->setBounds (120, 56, 230, 24);

    channelGroup->setBounds (8, 96, 352, 56);
    channelLabel->setBounds (18, 118, 100, 24);
    channelBox->setBounds (120, 118, 80, 24);

    mergeGroup->setBounds (368, 4, 352, 88);
    echoToOutput->setBounds (378, 24, 130, 24);
    mergeOut->setBounds (510, 24, 200, 24);
    echoToInput->setBounds (378, 56, 130, 24);
    mergeIn->setBounds (510, 56, 200, 24);

    eventsGroup->setBounds (368, 96, 352, 88);
    handlesPCs->setBounds (378, 116, 336, 24);
    handlesCCs->setBounds (378, 148, 336, 24);
}

void PedalTabComponent::refresh()
{
    MidiPortBox::refresh (*pedalIn, deviceManager, MidiPortBox::Direction::input, controllerDeviceId);
    MidiPortBox::refresh (*pedalOut, deviceManager, MidiPortBox::Direction::output, controllerDeviceId);
    MidiPortBox::refresh (*mergeIn, deviceManager, MidiPortBox::Direction::input, processorDeviceId);
    MidiPortBox::refresh (*mergeOut, deviceManager, MidiPortBox::Direction::output, processorDeviceId);

    // Greyed switches keep their settings.
    const bool hasInput = pedalIn->getSelectedId() > 0;
    echoToOutput->setEnabled (hasInput);
    handlesPCs->setEnabled (hasInput);
    handlesCCs->setEnabled (hasInput);
    echoToInput->setEnabled (pedalOut->getSelectedId() > 0);

    resized();
}

void PedalTabComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &deviceManager)
        refresh();
}

void PedalTabComponent::comboBoxChanged (juce::ComboBox* box)
{
    if (box == pedalOut.get())
        MidiPortBox::applyChoice (*pedalOut, deviceManager, MidiPortBox::Direction::output, controllerDeviceId);
    else if (box == pedalIn.get())
        MidiPortBox::applyChoice (*pedalIn, deviceManager, MidiPortBox::Direction::input, controllerDeviceId);
    else if (box == channelBox.get())
    {
        // A typed channel counts as its number, kept within 1 to 16; text without one is refused.
        int channel = channelBox->getSelectedId();
        if (channel == 0)
            channel = channelFromText (channelBox->getText());
        if (channel < 1)
        {
            channelBox->setSelectedId (defaultPedalMIDIChan.load(), juce::dontSendNotification);
            return;
        }
        defaultPedalMIDIChan = channel;
        if (channelBox->getSelectedId() != channel)
            channelBox->setSelectedId (channel, juce::dontSendNotification);
    }
}

void PedalTabComponent::buttonClicked (juce::Button* button)
{
    const int on = button->getToggleState() ? 1 : 0;
    if (button == echoToOutput.get())
        mergeOutputDevice = on;
    else if (button == echoToInput.get())
        mergeInputDevice = on;
    else if (button == handlesPCs.get())
        listenForPCs = on;
    else if (button == handlesCCs.get())
        listenForCCs = on;
}
