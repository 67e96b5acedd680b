#pragma once

#include "uiframe/iSkinableComponent.h"
#include <juce_gui_extra/juce_gui_extra.h>
#include <functional>
#include <memory>

class KestrixFilter;
class PresetManager;
class ConfigManager;
class SkinManager;
class ControlLayoutManager;
class AssetDB;
class AssetRecord;

/*  The band at the top of the editor that holds the control strip: it paints the strip's
    background (a second image while collapsed), owns and sizes the strip, keeps the preset
    display's amp names current, drives the strip's LEDs from its timer, passes the preset
    manager's changes on, carries the action broadcaster on which the strip announces
    "Message_TempoChanged", and takes presets dropped on it from the asset manager or from the
    system (through the preset display).                                                       */
class ControlComponent : public juce::Component,
                         public iSkinableComponent,
                         public juce::ActionBroadcaster,
                         public juce::Button::Listener,
                         public juce::ChangeListener,
                         public juce::Slider::Listener,
                         public juce::ComboBox::Listener,
                         public juce::Timer,
                         public juce::DragAndDropContainer,
                         public juce::DragAndDropTarget
{
public:
    ControlComponent (KestrixFilter& document, PresetManager& presets, ConfigManager& config, SkinManager& skins);
    ~ControlComponent() override;

    static ControlComponent* findEnclosing (juce::Component* component);

    KestrixFilter& getFilter() const noexcept                 { return document; }
    ControlLayoutManager& getLayoutManager() const noexcept   { return *layoutManager; }

    void readSkinBackground();
    void setCollapsed (bool shouldBeCollapsed);
    void toggleCollapsed()   { setCollapsed (! collapsed); }
    bool isCollapsed() const noexcept   { return collapsed; }
    const juce::Image& getCurrentBackground() const noexcept   { return background; }

    // The preset manager's current number and name into the unit and the strip, the amp names
    // into the display, then the strip's texts.
    void refreshPresetInfo();
    void refreshAmpNames();

    //==============================================================================================
    // Dropping an asset on the strip.
    enum class DropAction { none, editAtSource, import, audition };
    // Whether an asset of that model and format may be dropped while the given model is active.
    static bool isDroppableAsset (const AssetRecord* asset, int activeModel) noexcept;
    // What a drop does with the keys held: Ctrl takes the asset's place as the source, Shift
    // auditions an untyped asset (type 0), anything else imports it.
    static DropAction dropActionFor (juce::ModifierKeys modifiers, int assetType) noexcept;
    // The keys held at a drop; tests set their own.
    static void setModifierKeysSource (std::function<juce::ModifierKeys()> source);
    bool isDragOver() const noexcept       { return dragOver; }
    bool isDropInvalid() const noexcept    { return dropInvalid; }

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override   {}
    void itemDragMove (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

    //==============================================================================================
    void mouseMove (const juce::MouseEvent&) override   {}
    void paint (juce::Graphics&) override;
    void resized() override;
    void applySkin() override;
    void buttonClicked (juce::Button*) override          {}
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void sliderValueChanged (juce::Slider*) override     {}
    void comboBoxChanged (juce::ComboBox*) override      {}
    void timerCallback() override;

private:
    // The strip's own preset travels as a record built from the edit buffer (editBuffer), with
    // no database: nothing of the source is touched to describe it.
    struct DraggedAsset { AssetDB* db = nullptr; int index = -1; const AssetRecord* asset = nullptr;
                          std::shared_ptr<const AssetRecord> editBuffer; };
    DraggedAsset findDraggedAsset (juce::Component* source) const;

    int presetNumber = 1;
    juce::String presetText;
    KestrixFilter& document;
    PresetManager& presetManager;
    ConfigManager& configManager;
    SkinManager& skinManager;
    std::unique_ptr<ControlLayoutManager> layoutManager;
    // Switches the strip's tuner off whenever the user's road replaces the editor's preset.
    struct TunerOffOnRecall;
    std::unique_ptr<TunerOffOnRecall> tunerOffOnRecall;
    int skinWidth = 1024, skinHeight = 128;
    bool collapsed = false;
    bool presetNameKnown = false;
    juce::Image background, collapsedBackground, normalBackground;
    bool dropInvalid = false, dragOver = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlComponent)
};
