#include "dialogs/AudioMIDIDeviceSelector.h"
#include "dialogs/MidiPortBox.h"
#include "dialogs/SettingsPageParts.h"
#include "config/SettingsGlobals.h"
#include "device/link/MidiManager.h"
#include "device/ports/WynAudioFilterStreamingDeviceManager.h"
#include "device/protocol/iKestrixMidiProtocol.h"

namespace
{
    // The ports these boxes open carry no device tag.
    constexpr int untagged = 0;
}

AudioMIDIDeviceSelector::AudioMIDIDeviceSelector (WynAudioFilterStreamingDeviceManager& manager,
                                                  int minInputs, int maxInputs, int minOutputs, int maxOutputs,
                                                  bool showMidiInput, bool showMidiOutput, bool stereoPairs, bool hideAdvanced)
    : deviceManager (manager)
{
    // The framework's own MIDI list would open inputs behind the port registry's back: off.
    audioSelector = std::make_unique<juce::AudioDeviceSelectorComponent> (manager, minInputs, maxInputs, minOutputs, maxOutputs,
                                                                          false, false, stereoPairs, hideAdvanced);
    addAndMakeVisible (*audioSelector);

    if (showMidiInput)
    {
        midiInputBox = SettingsPageParts::makeComboBox ("midiInput");
        addAndMakeVisible (*midiInputBox);
        midiInputLabel = SettingsPageParts::makeLabel ("midi input:", juce::Justification::topRight);
        midiInputLabel->attachToComponent (midiInputBox.get(), true);
        midiInputBox->addListener (this);
    }
    if (showMidiOutput)
    {
        midiOutputBox = SettingsPageParts::makeComboBox ("midiOutput");
        addAndMakeVisible (*midiOutputBox);
        midiOutputLabel = SettingsPageParts::makeLabel ("midi output:", juce::Justification::centredRight);
        midiOutputLabel->attachToComponent (midiOutputBox.get(), true);
        midiOutputBox->addListener (this);
    }

    setSize (500, 400);
    deviceManager.addChangeListener (this);
    changeListenerCallback (&deviceManager);
}

AudioMIDIDeviceSelector::~AudioMIDIDeviceSelector()
{
    deviceManager.removeChangeListener (this);
    for (auto* box : { midiInputBox.get(), midiOutputBox.get() })
        if (box != nullptr)
            box->removeListener (this);
}

void AudioMIDIDeviceSelector::refreshMidiBoxes()
{
    if (midiInputBox != nullptr)
        MidiPortBox::refresh (*midiInputBox, deviceManager, MidiPortBox::Direction::input, untagged);
    if (midiOutputBox != nullptr)
        MidiPortBox::refresh (*midiOutputBox, deviceManager, MidiPortBox::Direction::output, untagged);
}

void AudioMIDIDeviceSelector::askForVersion()
{
    if (auto* midi = MidiManager::getInstanceWithoutCreating())
        if (auto* protocol = midi->getCurrentProtocol (kestrixDeviceID.load()))
            protocol->queryVersion (-1, -1);
}

void AudioMIDIDeviceSelector::changeListenerCallback (juce::ChangeBroadcaster*)
{
    refreshMidiBoxes();
    askForVersion();
    resized();
}

void AudioMIDIDeviceSelector::comboBoxChanged (juce::ComboBox* box)
{
    if (box == nullptr)
        return;
    if (box == midiInputBox.get())
        MidiPortBox::applyChoice (*box, deviceManager, MidiPortBox::Direction::input, untagged);
    else if (box == midiOutputBox.get())
        MidiPortBox::applyChoice (*box, deviceManager, MidiPortBox::Direction::output, untagged);
    else
        return;
    askForVersion();
}

void AudioMIDIDeviceSelector::resized()
{
    const int w = getWidth();
    const int left = w * 35 / 100, boxWidth = w * 40 / 100;
    audioSelector->setBounds (0, 0, w, std::max (audioSelector->getHeight(), 1));
    int y = audioSelector->getBottom() + 6;
    if (midiInputBox != nullptr)
    {
        midiInputBox->setBounds (left, y, boxWidth, 24);
        y += 24 + 6;
    }
    if (midiOutputBox != nullptr)
        midiOutputBox->setBounds (left, y, boxWidth, 24);
}

void AudioMIDIDeviceSelector::childBoundsChanged (juce::Component* child)
{
    if (child == audioSelector.get())
        resized();
}
