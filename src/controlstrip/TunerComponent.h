#pragma once

#include "uiframe/iSkinableComponent.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

class KestrixFilter;
class PresetManager;
class ConfigManager;
class SkinManager;
class KestrixKnob;
class TunerDisplayComponent;

/*  The tuner panel (1024 x 64) the editor shows while the tuner is on: the tuner display, the
    calibration knob (the reference for A, 430 to 450 Hz), the mute toggle (the document's output
    mute) and the offsets toggle (the per-string offsets on or off), whose right-click opens
    "Tuner Offsets...". Everything comes from the skin's "TunerSkin"; the children are made at
    the first paint or skin change and made anew at every skin change. The panel sends nothing
    to the processor: it writes the engine's tuner settings and the document's mute.           */
class TunerComponent : public juce::Component,
                       public iSkinableComponent,
                       public juce::ChangeListener,
                       public juce::Button::Listener
{
public:
    TunerComponent (KestrixFilter* filter, PresetManager* presetManager, ConfigManager* configManager,
                    SkinManager* skinManager);
    ~TunerComponent() override;

    static constexpr int panelWidth = 1024, panelHeight = 64;
    // The Widget names the panel reads and the attributes of each that name pictures.
    static const juce::StringArray& widgetNames();
    static const juce::StringArray& buttonImageAttributes();

    KestrixFilter* getFilter() const noexcept                  { return filter; }
    KestrixKnob* getCalibrationKnob() const noexcept           { return calibrationKnob.get(); }
    juce::DrawableButton* getMuteButton() const noexcept       { return muteButton.get(); }
    juce::DrawableButton* getOffsetsButton() const noexcept    { return offsetsButton.get(); }
    TunerDisplayComponent* getTunerDisplay() const noexcept    { return tunerDisplay.get(); }
    float getReferenceHz() const noexcept                      { return referenceHz; }
    bool isSkinLoaded() const noexcept                         { return skinLoaded; }

    void readSkin();
    void applySkin() override;
    void paint (juce::Graphics&) override;
    void resized() override   {}

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;
    void mouseDown (const juce::MouseEvent& e) override;

private:
    void deleteChildren();
    std::unique_ptr<juce::DrawableButton> makeToggle (const juce::XmlElement& widget, const juce::String& name);

    KestrixFilter* filter = nullptr;
    PresetManager* presetManager = nullptr;
    ConfigManager* configManager = nullptr;
    SkinManager* skinManager = nullptr;
    bool skinLoaded = false;
    juce::Image background;
    std::unique_ptr<KestrixKnob> calibrationKnob;
    std::unique_ptr<juce::DrawableButton> muteButton, offsetsButton;
    std::unique_ptr<TunerDisplayComponent> tunerDisplay;
    float referenceHz = 440.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TunerComponent)
};
