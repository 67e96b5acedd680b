#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class WynAudioFilterStreamingDeviceManager;

/*  "Audio / MIDI Settings": the MIDI, MERGE, POLL, CTRL and MONITORS pages in one tab frame of
    728 x 400. Every page is built, its settings read and its lists filled, before the next one;
    each writes its settings the moment a control changes, so the dialog has no OK or Cancel and
    closing it keeps everything. It always opens on "MIDI".                                  */
class AudioMIDISettingsDialog : public juce::Component
{
public:
    AudioMIDISettingsDialog (WynAudioFilterStreamingDeviceManager& deviceManager, int minInputChannels, int maxInputChannels,
                             int minOutputChannels, int maxOutputChannels);
    ~AudioMIDISettingsDialog() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    static constexpr int width = 728, height = 400, tabBarDepth = 30;

    juce::TabbedComponent& getTabs() noexcept   { return *tabs; }

    // The page of a tab, by its text ("MIDI", "MERGE", "POLL", "CTRL", "MONITORS").
    template <class Page>
    Page* getPage (const juce::String& tabText) const
    {
        const int index = tabs->getTabNames().indexOf (tabText);
        return index >= 0 ? dynamic_cast<Page*> (tabs->getTabContentComponent (index)) : nullptr;
    }

private:
    std::unique_ptr<juce::TabbedComponent> tabs;
    WynAudioFilterStreamingDeviceManager& deviceManager;
    int minOutputChannels, maxOutputChannels, minInputChannels, maxInputChannels;

    JUCE_DECLARE_NON_COPYABLE (AudioMIDISettingsDialog)
};
