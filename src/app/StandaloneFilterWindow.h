#pragma once

#include "device/ports/WynAudioFilterStreamingDeviceManager.h"

#include "mdi/MDIPanelWindow.h"
#include <juce_audio_processors/juce_audio_processors.h>

class KestrixComponent;
class KestrixFilter;
class WindowedMagnifierComponentPeer;

/*  The program's top-level window. It owns the processor document, the device manager that
    streams it and the editor; it restores and saves the window bounds, "audioSetup" and
    "filterState", keeps its aspect ratio in step with the editor, and asks before quitting
    while transfers run. Its docking behaviour comes from MDIPanelWindow.                   */
class StandaloneFilterWindow : public MDIPanelWindow
{
public:
    StandaloneFilterWindow (const juce::String& title, juce::Colour backgroundColour);
    ~StandaloneFilterWindow() override;

    void closeButtonPressed() override;
    // On the desktop maximising does not make the window larger: it fits the window to the editor
    // at the present scale.
    void maximiseButtonPressed() override;

    // True when quitting may go ahead: at once without transfers running, else after the user
    // chose Quit, which ends the transfers first.
    static bool confirmQuit();
    // Asks before the manager's rows that were never saved or sent are lost, those of the
    // processor's banks as well as the bank files': Save writes the bank files, "Quit Without
    // Saving" drops them all, Cancel (the default) keeps the program open.
    static bool confirmDiscardingManagerRows();
    void timerCallback (int timerID) override;

    // "Audio / MIDI Settings" over this window, on the window's device manager; returns when the
    // user has closed it. Everything it changes is already in place then.
    virtual void showAudioSettingsDialog();

    juce::PropertySet* getGlobalSettings();
    bool isMainWindow() const noexcept override   { return true; }
    void resizeToEditor (bool applyScale) override;
    void deleteFilter();

    WynAudioFilterStreamingDeviceManager* getDeviceManager() const noexcept   { return deviceManager.get(); }
    KestrixFilter* getFilter() const noexcept                     { return filter.get(); }
    KestrixComponent* getEditor() const noexcept                  { return editor.get(); }
    // The content that shows the editor scaled to the window's width.
    WindowedMagnifierComponentPeer* getMagnifierWrapper() const noexcept   { return magnifierWrapper.get(); }

    // The set-up used when no "audioSetup" is stored: the default devices, channels 0 and 1.
    static juce::AudioDeviceManager::AudioDeviceSetup preferredSetup (int numInputs, int numOutputs);

    static constexpr int statusTimerId = 999;
    static constexpr int centreMarker = -100;

private:
    void buildDocumentAndEditor();
    // Gives the document the state saved at the last quit; a state it refuses is set aside
    // beside the settings file and the user is told at start-up.
    void restoreSavedState (juce::PropertySet& settings);
    void restoreWindowBounds();
    void saveWindowBounds();
    // Gives the window the editor's natural size times scale; the editor scales with the window
    // from then on, the window keeping the editor's aspect ratio.
    void fitToEditorSize (double scale);
    double contentAspectRatio() const;
    double currentScale() const;

    // A drag on the frame gives the window the height that shows the editor whole at the
    // width's scale (or the width for a dragged height): no band beside it, nothing cut off.
    class EditorProportions : public juce::ComponentBoundsConstrainer
    {
    public:
        explicit EditorProportions (StandaloneFilterWindow& w) : window (w) {}
        void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previous,
                          const juce::Rectangle<int>& limits, bool top, bool left, bool bottom, bool right) override;

    private:
        StandaloneFilterWindow& window;
    };

    EditorProportions proportions { *this };
    std::unique_ptr<KestrixFilter> filter;
    std::unique_ptr<WynAudioFilterStreamingDeviceManager> deviceManager;
    std::unique_ptr<KestrixComponent> editor;
    std::unique_ptr<WindowedMagnifierComponentPeer> magnifierWrapper;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StandaloneFilterWindow)
};
