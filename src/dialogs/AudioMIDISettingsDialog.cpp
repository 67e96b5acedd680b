#include "dialogs/AudioMIDISettingsDialog.h"
#include "dialogs/AudioTabComponent.h"
#include "dialogs/CTRLTabComponent.h"
#include "dialogs/MIDITabComponent.h"
#include "dialogs/PedalTabComponent.h"
#include "dialogs/PollingTabComponent.h"
#include "uiframe/DialogFrame.h"
#include "device/ports/WynAudioFilterStreamingDeviceManager.h"

AudioMIDISettingsDialog::AudioMIDISettingsDialog (WynAudioFilterStreamingDeviceManager& manager, int minIn, int maxIn,
                                                  int minOut, int maxOut)
    : deviceManager (manager),
      minOutputChannels (minOut), maxOutputChannels (maxOut), minInputChannels (minIn), maxInputChannels (maxIn)
{
    setName ("AudioMIDISettingsDialog");

    tabs = std::make_unique<juce::TabbedComponent> (juce::TabbedButtonBar::TabsAtTop);
    addAndMakeVisible (*tabs);
    tabs->setTabBarDepth (tabBarDepth);

    const auto tabColour = DialogFrame::background();
    tabs->addTab ("MIDI", tabColour, new MIDITabComponent (deviceManager), true);
    tabs->addTab ("MERGE", tabColour, new PedalTabComponent (deviceManager), true);
    tabs->addTab ("POLL", tabColour, new PollingTabComponent (&deviceManager), true);
    tabs->addTab ("CTRL", tabColour, new CTRLTabComponent (&deviceManager), true);
    tabs->addTab ("MONITORS", tabColour,
                  new AudioTabComponent (deviceManager, minInputChannels, maxInputChannels, minOutputChannels, maxOutputChannels),
                  true);
    tabs->setCurrentTabIndex (0, true);

    setSize (width, height);
}

AudioMIDISettingsDialog::~AudioMIDISettingsDialog()
{
    tabs.reset();
}

void AudioMIDISettingsDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (85, 85, 85));
}

void AudioMIDISettingsDialog::resized()
{
    tabs->setBounds (0, 0, width, height);
}
