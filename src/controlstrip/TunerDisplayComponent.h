#pragma once

#include "uiframe/iSkinableComponent.h"
#include "device/link/iKestrixMidiProtocolClient.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

class SkinManager;
class iKestrixMidiProtocol;

/*  The display inside the tuner panel: the detected note, the string, a dot that moves sideways
    with the deviation in cents (its own picture while in tune), a left and a right arrow, and a
    bar for the input level. While the processor's protocol is online the processor's tuner
    messages feed it; otherwise it shows the engine's own tuner values, corrected by the string
    offsets when they are on. A timer repaints it at the GUI refresh rate; every picture, the
    font and every place come from the skin's "TunerSkin".

    It listens to the current protocol and stops listening when it goes, so a skin change that
    rebuilds the panel leaves no listener behind.                                                */
class TunerDisplayComponent : public juce::Component,
                              private juce::Timer,
                              public juce::ChangeListener,
                              public iSkinableComponent,
                              public iKestrixMidiProtocolClient
{
public:
    // Reads the skin of the given manager (the program's skin when null).
    explicit TunerDisplayComponent (SkinManager* skinManagerToUse);
    ~TunerDisplayComponent() override;

    static constexpr const char* skinSectionName = "TunerSkin";
    // The skin attributes of the display that name pictures.
    static const juce::StringArray& imageAttributes();

    // The twelve note names (two characters each) and the six string names.
    static juce::String noteName (int index);
    static juce::String stringName (int index);

    // Where every display finds the current protocol, and whether the processor still answers;
    // empty: the MIDI manager's current protocol and its connected state.
    struct Sources
    {
        std::function<iKestrixMidiProtocol*()> currentProtocol;
        std::function<bool()> processorAnswering;
    };
    static Sources& sources();

    // The input level in dB the signal bar shows (the document's); without one the bar is empty.
    void setInputLevelSource (std::function<float()> source);

    // The display showing somewhere under root, or null.
    static TunerDisplayComponent* findShownIn (juce::Component& root);

    // The smoothed deviation of the engine's path, shared by every display for the program's life.
    static float& smoothedCents();

    //==============================================================================================
    void connectToCurrentProtocol() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void readSkin();
    void applySkin() override;
    void paint (juce::Graphics&) override;
    void resized() override   {}

    // What the next paint draws, worked out as paint does (the engine's path included).
    struct Frame
    {
        juce::String noteText, stringText;
        bool noteShown = true;     // false: nothing measured yet, no dot is drawn
        bool dotTuned = false;
        int dotX = 0;
        bool leftArrowLit = false, rightArrowLit = false;
        int signalWidth = 0;
    };
    Frame prepareFrame();

    // False while the processor online has sent no note yet, or none since it last fell silent:
    // nothing is drawn for one.
    bool isShowingNote() const              { return noteReceived || ! protocolIsOnline(); }
    int getNote() const noexcept            { return note; }
    int getStringIndex() const noexcept     { return stringIndex; }
    float getCents() const noexcept         { return cents; }
    bool isSkinLoaded() const noexcept      { return skinLoaded; }
    iKestrixMidiProtocol* getProtocol() const noexcept   { return protocol; }

private:
    void timerCallback() override;
    void listenTo (iKestrixMidiProtocol* newProtocol);
    void releaseProtocol();
    iKestrixMidiProtocol* findCurrentProtocol() const;
    bool protocolIsOnline() const;
    static bool processorIsAnswering();
    // A note measured by a processor that has since fallen silent is no reading any more.
    void forgetNoteOfSilentProcessor();

    juce::Image signalImage, dotTunedImage, dotDetunedImage;
    juce::Image leftArrowOffImage, leftArrowOnImage, rightArrowOffImage, rightArrowOnImage;
    std::unique_ptr<juce::Font> font;
    juce::Colour fontColour;
    float noteTextFontSize = 0.0f, stringTextFontSize = 0.0f;
    SkinManager* skinManager = nullptr;
    iKestrixMidiProtocol* protocol = nullptr;
    juce::Point<int> noteTextPos, stringTextPos, signalPos;
    int signalWidth = 0;
    juce::Point<int> leftArrowPos, rightArrowPos, dotPos;
    int note = 0;
    int stringIndex = 0;
    float cents = 0.0f;
    double dotScale = 0.0;
    bool skinLoaded = false;
    // The processor listened to has sent a tuner note since the display began listening to it.
    bool noteReceived = false;
    std::function<float()> inputLevelDb;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TunerDisplayComponent)
};
