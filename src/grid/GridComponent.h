#pragma once

#include "uiframe/iSkinableComponent.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

class KestrixFilter;
class PresetManager;
class ConfigManager;
class SkinManager;
class ProfileManager;
class GridFilterGraph;
class BlockComponentGrid;
class BlockComponent;
class GridSelectors;
class GridToolbar;

/*  The signal-chain panel ("GridEditor", 1024 x 256, 64 collapsed): the block grid, the row and
    column selector bars, the tool bar and the two buttons standing for the chain's ends, the
    input's noise gate (grid id -1, effect 139) and the output (1000, effect 140). Collapsed, it
    shows an effects display instead: the name of the effect being edited, buttons stepping
    through the effects in the grid, a list of them and a controllers button (-2, effect 141).

    It turns every selection change of the signal-chain model into an action message for the
    effect pages ("Message_GridFilterSelected..."), loads the grid of a newly arrived preset and
    resets blocks to their defaults for the init tool.                                         */
class GridComponent : public juce::Component,
                      public juce::ActionBroadcaster,
                      public juce::ActionListener,
                      public juce::ChangeListener,
                      public juce::Slider::Listener,
                      public juce::Button::Listener,
                      public juce::ComboBox::Listener,
                      public juce::MultiTimer,
                      public iSkinableComponent
{
public:
    GridComponent (KestrixFilter& document, PresetManager& presets, ConfigManager& config, SkinManager& skins);
    ~GridComponent() override;

    KestrixFilter& getFilter() const noexcept           { return filter; }
    PresetManager& getPresetManager() const noexcept    { return presetManager; }
    SkinManager& getSkin() const noexcept               { return skinManager; }
    GridFilterGraph& getModel() const noexcept          { return graph; }

    BlockComponentGrid* getBlockGrid() const noexcept   { return blockGrid.get(); }
    GridSelectors* getColumnSelectors() const noexcept  { return columnSelectors.get(); }
    GridSelectors* getRowSelectors() const noexcept     { return rowSelectors.get(); }
    GridToolbar* getToolbar() const noexcept            { return toolbar.get(); }
    BlockComponent* getSelectedBlockComponent() const;

    // The pseudo-blocks: grid id -> effect id (139, 140, 141), 0 for any other id.
    static int effectIdOfPseudoBlock (int gridId) noexcept;

    // Announces the model's selection (see selectedBlockChanged in the source).
    void selectedBlockChanged();
    void reloadFromPreset();
    void setCollapsed (bool shouldBeCollapsed);
    // The block grid's controllers action: to the controllers page, or back from it.
    void toggleControllersPage();
    // The controllers tool: the controllers page, announced, and the model's selection -2.
    void showControllersPage();
    bool isCollapsed() const noexcept                   { return collapsed; }

    // Resets one block (a grid id, or -1 / 1000 / -2 for the pseudo-blocks) or every effect block
    // to the defaults, has the effect pages show it again and stores the edit buffer.
    void initializeBlock (int gridId);
    void initializeAllBlocks (int selectedGridId);
    bool willSkipNextChange() const noexcept            { return skipNextPresetChange; }

    int getLastEffectId() const noexcept                { return lastEffectId; }
    int getCurrentEffectId() const noexcept             { return currentEffectId; }
    const juce::String& getEffectName() const noexcept  { return effectName; }

    // The panel's skin reader (both grid sections).
    void readGridSkin();

    // The gate's or output's menu (copy, paste, save and recall of its settings); returns the
    // chosen result (0: dismissed) after running it.
    int showContextMenu (juce::Button* pseudoBlockButton);
    int getPastedEffectId() const noexcept              { return pastedEffectId; }

    // juce::Component
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    void actionListenerCallback (const juce::String&) override   {}
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void sliderValueChanged (juce::Slider*) override            {}
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox*) override             {}
    void timerCallback (int timerId) override;
    void applySkin() override;

    static constexpr int panelWidthExpanded = 1024, panelHeightExpanded = 256, panelHeightCollapsed = 64;
    static constexpr int noiseGateEffectId = 139, outputEffectId = 140, controllersEffectId = 141;
    static constexpr int gateGridId = -1, outputGridId = 1000, controllersGridId = -2;

    // Named children, for the layout and for tests.
    juce::ImageButton* getGateButton() const noexcept            { return gateButton.get(); }
    juce::ImageButton* getOutputButton() const noexcept          { return outputButton.get(); }
    juce::ImageButton* getGateButtonCollapsed() const noexcept   { return gateButtonCollapsed.get(); }
    juce::ImageButton* getOutputButtonCollapsed() const noexcept { return outputButtonCollapsed.get(); }
    juce::ImageButton* getEffectsUpButton() const noexcept       { return effectsUpButton.get(); }
    juce::ImageButton* getEffectsDownButton() const noexcept     { return effectsDownButton.get(); }
    juce::ImageButton* getControllersButton() const noexcept     { return controllersButton.get(); }
    juce::DrawableButton* getEffectsDropdownButton() const noexcept   { return effectsDropdownButton.get(); }

private:
    void readExpandedSkin();
    void readCollapsedSkin();
    void showEffectsMenu();
    void stepEffect (bool up);
    juce::String typeOfEffect (int effectId) const;
    void announce (const juce::String& message);
    void storeEditBuffer();
    void setPseudoButtonsOff();
    void layOutExpanded();
    void layOutCollapsed();

    int lastEffectId = -1, currentEffectId = -1;
    int rows = 4, columns = 12;
    juce::Rectangle<int> gridBounds, displayBounds;
    juce::Point<int> effectButtonsPos, controllersButtonPos, toolbarPos, rowSelectorsPos, columnSelectorsPos;
    juce::Point<int> gatePos, outputPos, gateCollapsedPos, outputCollapsedPos;
    int panelWidth = panelWidthExpanded, panelHeight = panelHeightExpanded;

    GridFilterGraph& graph;
    KestrixFilter& filter;
    PresetManager& presetManager;
    ConfigManager& configManager;
    SkinManager& skinManager;
    ProfileManager* profileManager = nullptr;

    std::unique_ptr<BlockComponentGrid> blockGrid;
    std::unique_ptr<GridSelectors> columnSelectors, rowSelectors;
    int toolbarWidth = 0, toolbarHeight = 0;
    std::unique_ptr<GridToolbar> toolbar;
    std::unique_ptr<juce::ImageButton> gateButton, outputButton, gateButtonCollapsed, outputButtonCollapsed,
                                       effectsDownButton, effectsUpButton, controllersButton;
    std::unique_ptr<juce::DrawableButton> effectsDropdownButton;

    juce::String effectName;
    std::unique_ptr<juce::Font> effectFont;
    juce::Colour displayTextColour;
    juce::Image backgroundImage, gridImage, collapsedBackgroundImage, displayImage;
    bool collapsed = false;
    bool skipNextPresetChange = false;
    // The preset manager's content count that the cells were last rebuilt for.
    uint32_t followedContentSerial = 0;
    int pastedEffectId = 0;
    int dragPseudoBlockId = 0;
    juce::Point<int> dragPoint;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridComponent)
};
