#pragma once

#include "uiframe/iEditorRoot.h"

#include <juce_audio_processors/juce_audio_processors.h>

class StandaloneFilterWindow;
class KestrixFilter;
class SettingsManager;
class SkinManager;
class SkinableComponentRegistry;
class MDICursorManager;
class ConfigManager;
class PresetManager;
class AssetUtilities;
class AssetManager;

/*  The editor of the processor document, shown as the main window's content. Its constructor is
    where the running program comes together: settings, skin, splash, device link, internal
    clock, managers and the editor's four panels, in that order. It lays the panels out in
    horizontal bands and resizes the main window when the tuner is shown or hidden.

    It is the processor document's editor: the document makes it (createEditor, with the
    maker the main window gives it) and the main window takes it with createEditorIfNeeded.   */
class KestrixComponent : public juce::AudioProcessorEditor,
                         public iEditorRoot,
                         private juce::Timer
{
public:
    explicit KestrixComponent (KestrixFilter& document);
    ~KestrixComponent() override;

    KestrixFilter& getFilter() const noexcept   { return document; }
    juce::Component& getEditorComponent() override   { return *this; }
    KestrixFilter& getDocument() const noexcept override   { return document; }
    juce::Component* getMainWindowComponent() const noexcept override;

    void setMainWindow (StandaloneFilterWindow* window) noexcept   { mainWindow = window; }
    StandaloneFilterWindow* getMainWindow() const noexcept          { return mainWindow; }

    void setTunerHidden (bool shouldBeHidden) override;
    void setCollapsed (bool shouldBeCollapsed);
    void toggleCollapsed()      { setCollapsed (! collapsed); }
    void toggleTunerHidden()    { setTunerHidden (! tunerHidden); }
    void resizeWindowToEditor (bool applyScale) override;
    void setTooltipsEnabled (bool enabled) override;

    // The size the editor is built for in its present mode (collapsed or not, tuner shown or
    // not), whatever size a window has given it since.
    juce::Rectangle<int> getNaturalBounds() const noexcept   { return { width, height }; }

    bool isCollapsed() const noexcept     { return collapsed; }
    bool isTunerHidden() const noexcept   { return tunerHidden; }
    bool areTooltipsEnabled() const noexcept   { return tooltipWindow != nullptr; }

    // The editor's horizontal bands for a width and a mode.
    struct Bands
    {
        juce::Rectangle<int> controlStrip, tuner, grid, effects;
        int height = 0;
    };
    static Bands computeBands (int width, bool collapsed, bool tunerShown);

    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr int editorWidth = 1024;
    static constexpr int expandedHeight = 642;
    static constexpr int collapsedHeight = 386;
    static constexpr int tunerExtraHeight = 64;

private:
    void build();
    void timerCallback() override;

    // Tips show 700 ms after the mouse stops; with tips off there is no tooltip window at all.
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    KestrixFilter& document;
    juce::AudioDeviceManager* deviceManager = nullptr;

    // The four panels, made by the build once their subsystems are in the program:
    // ControlComponent, GridComponent, EffectsComponent and TunerComponent.
    std::unique_ptr<juce::Component> controlStrip, grid, effects, tuner;

    SettingsManager* settingsManager = nullptr;
    SkinManager* skinManager = nullptr;
    SkinableComponentRegistry* skinRegistry = nullptr;
    MDICursorManager* cursorManager = nullptr;
    ConfigManager* configManager = nullptr;
    PresetManager* presetManager = nullptr;
    AssetUtilities* assetUtilities = nullptr;
    AssetManager* assetManager = nullptr;
    bool installedWiring = false;   // this editor joined the managers, so it undoes that

    int width = editorWidth;
    int height = expandedHeight;
    bool collapsed = false;
    bool tunerHidden = true;
    bool painted = false;
    StandaloneFilterWindow* mainWindow = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestrixComponent)
};
