#pragma once

#include "uiframe/iSkinableComponent.h"
#include "library/iDBHost.h"
#include "controlstrip/PresetDisplayHost.h"
#include "device/link/iKestrixMidiProtocolClient.h"
#include "document/ControlStripStatus.h"
#include "widgets/KestrixFunctors.h"
#include <juce_gui_extra/juce_gui_extra.h>
#include <functional>
#include <map>
#include <memory>

class KestrixFilter;
class SkinManager;
class PresetManager;
class iKestrixMidiProtocol;
class KestrixSyncAndBackupThread;
class ControlStripButton;
class KestrixLed;
class KestrixMeter;
class KestrixMeterStereo;
class KestrixReadout;

/*  The control strip across the top of the editor: the skinned row of buttons, LEDs, meters and
    fields with which the user steps, recalls and saves presets, taps the tempo, switches the
    tuner and watches MIDI activity, clipping, CPU load and levels. It keeps the editor's tempo
    (30 to 250 BPM), runs the tempo pulse and follows the processor's tempo; the preset work
    behind its buttons is the preset manager's.

    Every widget is made from the skin sections ControlUnitSkin and ControlUnitSkinCollapsed and
    made anew when another skin is applied. Its only parent is the ControlComponent.          */
class ControlLayoutManager : public juce::Component,
                             public iSkinableComponent,
                             public juce::Button::Listener,
                             public juce::ChangeListener,
                             public juce::Slider::Listener,
                             public juce::ComboBox::Listener,
                             public juce::MultiTimer,
                             public juce::KeyListener,
                             public iDBHost,
                             public iKestrixMidiProtocolClient,
                             public PresetDisplayHost
{
public:
    ControlLayoutManager (KestrixFilter& document, SkinManager& skins);
    ~ControlLayoutManager() override;

    //==============================================================================================
    // Seams of the outside world, shared by every strip; an empty one takes the program's own.
    struct Hooks
    {
        std::function<iKestrixMidiProtocol*()> currentProtocol;          // MidiManager's current protocol
        std::function<double()> millisecondClock;                        // ms counter of taps and tempo messages
        std::function<void (juce::Component* button)> utilitiesMenu;     // the settings button
        std::function<void (juce::Component* button)> helpMenu;         // the help button
        std::function<bool (ControlLayoutManager&)> tempoDialog;         // tempo button's right click; true = OK
        std::function<void (bool hidden, juce::Component& strip)> setTunerHidden; // default: the enclosing editor
    };
    static Hooks& hooks();
    static void setMenuHandlers (std::function<void (juce::Component*)> utilitiesMenu,
                                 std::function<void (juce::Component*)> helpMenu);
    static void setTempoDialogHandler (std::function<bool (ControlLayoutManager&)> runTempoDialog);

    //==============================================================================================
    // Skin.
    void readSkinWidgets();
    void applySkin() override;
    bool isSkinRead() const noexcept   { return skinRead; }
    void setCollapsed (bool shouldBeCollapsed);
    void toggleCollapsed()             { setCollapsed (! collapsed); }
    bool isCollapsed() const noexcept  { return collapsed; }

    // The stored places of the widgets: expanded by widget name, collapsed by collapsed name.
    juce::Point<int> getExpandedPosition (const juce::String& widgetName) const;
    juce::Point<int> getCollapsedPosition (const juce::String& widgetName) const;

    //==============================================================================================
    // Shown preset (may run ahead of the preset manager's while a deferred recall waits).
    int getShownPresetNumber() const override             { return presetNumber; }
    void setShownPresetNumber (int number) override       { presetNumber = number; }
    juce::String getShownPresetName() const override      { return presetText; }
    void setShownPresetName (const juce::String& name)    { presetText = name; }
    void refreshPresetText();
    void updateSourceDisplay();
    // The path as the source field shows it: whole when it fits, else its last parts after "...",
    // at least the file's own name.
    static juce::String fitPathToField (const KestrixReadout& field, const juce::String& path);
    void updateLeds (KestrixFilter* document, PresetManager* presets);

    // Preset stepping by the up and down buttons (+1 / -1), and by a wheel event on the display.
    void stepPreset (int direction);
    void stepShownPresetByWheel (const juce::MouseEvent&, const juce::MouseWheelDetails&);
    // Whole preset steps for a wheel delta; X11 notches of 0.195 add up until they make one.
    int takeWheelSteps (float deltaY) noexcept;

    // The preset display's bank menu and editors.
    void startBankSync (int bank) override;
    // The tuner button off (or on), its listeners told only when it changes.
    void setTunerButtonState (bool off);
    void refreshPresetInfo() override;
    AssetDB* getDisplaySourceDB() override   { return getDB(); }
    AssetRecord* getDisplayCurrentRecord() override;
    KestrixSyncAndBackupThread* getSyncAndBackupThread() const noexcept   { return syncAndBackupThread.get(); }

    //==============================================================================================
    // Tempo.
    void setTempoFromInterval (double intervalMs);
    void tapTempo();
    int getTempo() const noexcept              { return currentBpm; }
    int getBeatPeriodMs() const noexcept       { return beatPeriodMs; }
    bool isTapPending() const noexcept         { return tapPending; }
    static int readEngineTempo();
    KestrixFilter& getDocument() const noexcept   { return document; }

    //==============================================================================================
    // Status and meters.
    const ControlStripStatus& getStatus() const noexcept   { return status; }
    bool hasStatus() const noexcept                        { return statusFilled; }
    void refreshStatus();
    const double* getInputLevels() const noexcept          { return statusFilled ? status.inputLevels : nullptr; }
    const double* getOutputLevels() const noexcept         { return statusFilled ? status.outputLevels : nullptr; }
    double getCpuLoad();
    bool getMidiInActivity() const noexcept     { return status.midiInActivity; }
    bool getMidiOutActivity() const noexcept    { return status.midiOutActivity; }
    bool getInputClip() const noexcept          { return status.inputClip; }
    bool getOutputClip() const noexcept         { return status.outputClip; }
    int getLastController() const noexcept      { return status.lastController; }
    bool getGlobalBypass() const noexcept       { return status.globalBypass; }
    void setStatusForTest (const ControlStripStatus& s) noexcept   { status = s; statusFilled = true; }
    void cacheLevels();

    //==============================================================================================
    // Widgets by skin name (null when the skin has none).
    juce::Component* findWidget (const juce::String& skinName) const;
    ControlStripButton* getButton (const juce::String& skinName) const;
    KestrixLed* getLed (const juce::String& skinName) const;
    KestrixReadout* getField (const juce::String& skinName) const;
    KestrixMeterStereo* getStereoMeter (const juce::String& skinName) const;
    KestrixMeter* getCpuMeter() const noexcept                { return cpuMeter; }
    juce::Component* getPresetDisplay() const noexcept        { return presetDisplay; }
    // The display's amp texts ("AMP 1 : name"); empty without a display.
    void setAmpName (const juce::String& name, int index);
    juce::String getAmpText (int index) const;
    juce::BubbleMessageComponent* getBubble() const noexcept  { return bubble.get(); }
    iKestrixMidiProtocol* getProtocol() const noexcept        { return protocol; }

    //==============================================================================================
    // Component and listeners.
    void mouseMove (const juce::MouseEvent&) override   {}
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override     {}
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void resized() override                             {}
    void parentHierarchyChanged() override;
    void buttonClicked (juce::Button*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void sliderValueChanged (juce::Slider*) override    {}
    void comboBoxChanged (juce::ComboBox*) override     {}
    void timerCallback (int timerID) override;
    bool keyPressed (const juce::KeyPress&, juce::Component* originatingComponent) override;
    using juce::Component::keyPressed;

    AssetDB* getDB() override;
    juce::Array<int>& getSelectedIndexes() override;
    int getFirstSelectedIndex() override;

    void connectToCurrentProtocol() override;

    enum TimerIds { tempoPulseTimer = 1, displayRefreshTimer = 3, deferredRecallTimer = 5,
                    secondTapTimer = 6, applyTempoFieldTimer = 7 };
    static constexpr int cpuMeterIntervalMs = 666;
    static constexpr float wheelFactor = 2.86f;

private:
    struct Placed { juce::Component* component; juce::Point<int> position; };

    void buildWidget (const juce::XmlElement& widget, const juce::String& name);
    void buildImageButton (const juce::XmlElement& widget, const juce::String& name);
    void buildTextButton (const juce::XmlElement& widget, const juce::String& name);
    void buildPowerButton (const juce::XmlElement& widget);
    void buildLed (const juce::XmlElement& widget, const juce::String& name);
    void buildStereoMeter (const juce::XmlElement& widget, const juce::String& name);
    void buildCpuMeter (const juce::XmlElement& widget);
    void buildField (const juce::XmlElement& widget, const juce::String& name);
    void buildPresetDisplay (const juce::XmlElement& widget);
    // The preset display's side (ControlLayoutManagerDisplay.cpp).
    std::unique_ptr<juce::Component> makePresetDisplay();
    void setDisplayCollapsed (bool shouldBeCollapsed);
    void applyDisplayBounds();
    bool isDisplayEditing() const;
    bool displayLetsWheelStep (const juce::MouseEvent&) const;
    void hideDisplayNameEditor();

    template <class Widget>
    Widget* own (Widget* widget)   { widgets.add (widget); return widget; }
    void place (const juce::String& name, juce::Component& component, juce::Point<int> position);
    void clearWidgets();
    void applyDeviceSwitches();
    void releaseProtocol();
    void registerKeyListener();
    void showStoreMenu (juce::Component* button);
    void sendController (int controller, int value);
    void deferredRecall();
    void tempoPulse();
    void storeFromStrip();
    PresetManager* presetManager() const;

    KestrixFilter& document;
    SkinManager& skinManager;

    juce::String presetText { "(Select Source)" };
    int presetNumber = 1, previousPresetNumber = -1, lastSteppedNumber = 1;
    juce::Component* presetDisplay = nullptr;
    std::unique_ptr<KestrixSyncAndBackupThread> syncAndBackupThread;
    ControlStripStatus status;
    bool statusFilled = false;
    iKestrixMidiProtocol* protocol = nullptr;
    bool skinRead = false;
    juce::XmlElement* skinSection = nullptr;
    juce::XmlElement* collapsedSkinSection = nullptr;
    bool levelsCached = false;
    float inputLevel = 0.5f, outputLevel = 0.5f;
    bool hardwareMode = false;
    juce::Array<int> selection;
    bool collapsed = true;

    // Every widget the skin made, owned, in the order of their Widget elements.
    juce::OwnedArray<juce::Component> widgets;
    std::map<juce::String, Placed> placed;
    std::map<juce::String, juce::Point<int>> collapsedPositions;
    KestrixMeter* cpuMeter = nullptr;
    std::unique_ptr<juce::BubbleMessageComponent> bubble;

    bool tapPending = false;
    double tapTime = 0.0;
    int beatPeriodMs = 0, currentBpm = 0;
    float wheelRemainder = 0.0f;
    juce::Component::SafePointer<juce::Component> keyWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlLayoutManager)
};
