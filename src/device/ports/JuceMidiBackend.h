#pragma once

#include "device/ports/MidiBackend.h"

/*  MIDI ports of the system (ALSA on Linux) through JUCE's identifier-based device classes.
    Ports are named as the system lists them; the first port of a name is the one opened.      */
class JuceMidiBackend : public iMidiBackend
{
public:
    juce::StringArray getInputNames() override;
    juce::StringArray getOutputNames() override;
    std::unique_ptr<MidiInputPort> openInput (const juce::String& name, juce::MidiInputCallback* callback) override;
    std::shared_ptr<MidiOutputPort> openOutput (const juce::String& name) override;
};
