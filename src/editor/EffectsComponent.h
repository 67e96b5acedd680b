#pragma once

#include "uiframe/iSkinableComponent.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

class KestrixFilter;
class PresetManager;
class ConfigManager;
class SkinManager;
class GridComponent;
class EffectsLayoutManager;
class KestrixDisplayMenu;
class KestrixToggleButton;

/*  The effect selector bar: the band below the grid that names the selected block's effect, shows
    its icon, its type and subtype menus and its X/Y switch, and holds the effect's editor panel
    over the same area. Its look comes from the skin's EffectLayout of the effect's type name
    (with the "menu" and "XY" widgets of the style that layout names), so every effect type can
    place these parts differently.

    It follows the grid through the grid's action messages and the strip's tempo message, and has
    the panel load each newly selected effect. The menus and the toggle are its own; the panel is
    their listener and sends what they change.                                                    */
class EffectsComponent : public juce::Component,
                         public juce::ChangeListener,
                         public juce::ActionListener,
                         public juce::ComboBox::Listener,
                         public iSkinableComponent
{
public:
    /*  The grid and the control strip are listened to for their action messages; either may be
        null (a test, or a strip that is built later: see setControlStripBroadcaster).           */
    EffectsComponent (KestrixFilter* filter, PresetManager* presetManager, ConfigManager* configManager,
                      SkinManager* skinManager, GridComponent* gridComponent,
                      juce::ActionBroadcaster* controlStripBroadcaster);
    ~EffectsComponent() override;

    // Shows the effect under the EffectLayout of that name; kind is passed on to the panel
    // (0 other, 1 new block, 2 selected, 3 pasted). The look is rebuilt only when the name
    // differs, ignoring case, from the one shown.
    void readEffectLayout (const juce::String& layoutName, int effectId, int kind);
    void reloadEffectLayout();

    // Listens to the strip's container for its tempo message; replaces any earlier one.
    void setControlStripBroadcaster (juce::ActionBroadcaster* broadcaster);

    //==============================================================================
    // The parts of a grid selection message: 1 NEW, 2 SELECTED, 3 PASTED (tested in that order),
    // else 0; and the decimal number the message ends with (0 when it ends in no digit).
    static int parseSelectionKind (const juce::String& message);
    static int parseTrailingEffectId (const juce::String& message);

    // The effect's name as the bar shows it: "(No Effect)" without an effect or a pool entry.
    juce::String getEffectNameText() const;

    //==============================================================================
    // The X/Y menu (copy, swap, clipboard) of the shown effect, at the X/Y switch; the chosen item
    // is carried out and the preset stored. The menu as it is offered now:
    juce::PopupMenu buildXYMenu() const;
    void showXYMenu();
    enum XYMenuItem { xyCopyXToY = 1, xyCopyYToX, xySwap, xyXToClipboard, xyYToClipboard, xyPasteToX, xyPasteToY };
    // Carries out an item of the X/Y menu (0 does nothing) and stores the preset.
    void runXYMenuItem (int item);

    //==============================================================================
    EffectsLayoutManager* getLayoutManager() const noexcept   { return layoutManager.get(); }
    KestrixDisplayMenu* getTypeMenu() const noexcept          { return typeMenu.get(); }
    KestrixDisplayMenu* getSubtypeMenu() const noexcept       { return subtypeMenu.get(); }
    KestrixToggleButton* getXYToggle() const noexcept         { return xyToggle.get(); }
    KestrixFilter* getFilter() const noexcept                 { return filter; }
    const juce::String& getLayoutName() const noexcept        { return layoutName; }
    int getEffectId() const noexcept                          { return effectId; }
    bool isInitialised() const noexcept                       { return initialised; }
    bool isIconPinnedToText() const noexcept                  { return pinIconToTextBottom; }
    // Where paint put the icon last (its top left corner).
    juce::Point<int> getLastIconPosition() const noexcept     { return lastIconPosition; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void applySkin() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void actionListenerCallback (const juce::String& message) override;
    void comboBoxChanged (juce::ComboBox*) override {}

    static constexpr int editorWidth = 1024;
    static constexpr int editorHeight = 256;
    static constexpr int menuWidth = 196;
    static constexpr int menuHeight = 60;

private:
    void deleteSelectorWidgets();
    void readLayoutAttributes (const juce::XmlElement& layout, juce::String& styleName);
    void buildSelectorWidgets (const juce::String& styleName);
    std::unique_ptr<KestrixDisplayMenu> createMenu (const juce::XmlElement& widget, const juce::String& name,
                                                    const juce::String& labelText) const;
    void createXYToggle (const juce::XmlElement& widget);

    // The X/Y switch was clicked: a plain click switches the block's active set, a popup-menu
    // click opens the X/Y menu. Either way the switch then shows the block's set.
    void onXYToggleChanged();

    KestrixFilter* filter = nullptr;
    std::unique_ptr<EffectsLayoutManager> layoutManager;
    PresetManager* presetManager = nullptr;
    ConfigManager* configManager = nullptr;
    SkinManager* skinManager = nullptr;
    GridComponent* gridComponent = nullptr;
    juce::ActionBroadcaster* controlStrip = nullptr;

    int iconPositionX = 0, iconPositionY = 0, XYPositionY = 0, XYPositionX = 0;
    int typePositionX = 0, typePositionY = 0, subtypePositionX = 0, subtypePositionY = 0;
    int typeBackgroundX = 0, typeBackgroundY = 0;
    juce::String layoutName;
    int effectId = 0;
    juce::Image background, icon, typeBackground;
    std::unique_ptr<KestrixDisplayMenu> typeMenu, subtypeMenu;
    std::unique_ptr<KestrixToggleButton> xyToggle;
    std::unique_ptr<juce::Font> textFont;
    juce::Colour textColour, iconBorderColour;
    float textSize = 0.0f;
    juce::Rectangle<int> textRect;
    int textJustification = 0;
    int iconBorderWidth = 0;
    bool initialised = false;
    bool pinIconToTextBottom = false;
    juce::Point<int> lastIconPosition;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectsComponent)
};
