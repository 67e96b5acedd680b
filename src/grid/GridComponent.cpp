#include "grid/GridComponent.h"
#include "config/ConfigManager.h"
#include "presets/PresetManager.h"
#include "config/ProfileManager.h"
#include "config/SkinManager.h"
#include "document/GridFilterGraph.h"
#include "document/KestrixFilter.h"
#include "grid/BlockComponent.h"
#include "grid/BlockComponentGrid.h"
#include "grid/GridSelectors.h"
#include "grid/GridToolbar.h"
#include "grid/GridUnitSkin.h"
#include "uiframe/NoKeyboard.h"

namespace
{
    std::unique_ptr<juce::ImageButton> makeImageButton (const char* name)
    {
        auto button = std::make_unique<juce::ImageButton> (name);
        button->setName (name);
        // IN, OUT and the grid's other picture buttons: a Return after a click must not send
        // the selection to the processor again.
        NoKeyboard::keepOff (*button);
        return button;
    }

    // The framework's image-button set-up as every grid button uses it: sized to its normal
    // picture, proportions kept, full opacity, no overlay colour, no alpha hit test.
    void setButtonImages (juce::ImageButton& button, const juce::Image& normal, const juce::Image& over, const juce::Image& down)
    {
        const juce::Colour none = juce::Colours::transparentBlack;
        button.setImages (true, true, true, normal, 1.0f, none, over, 1.0f, none, down, 1.0f, none, 0.0f);
    }
}

GridComponent::GridComponent (KestrixFilter& document, PresetManager& presets, ConfigManager& config, SkinManager& skins)
    : graph (*GridFilterGraph::getInstance()),
      filter (document), presetManager (presets), configManager (config), skinManager (skins)
{
    setName ("GridEditor");
    profileManager = ProfileManager::getInstance();

    graph.loadEffectPool (configManager.getConfigXml());
    graph.setGridSize (rows, columns);
    graph.fillEmptyGrid();
    filter.setGridModel (&graph);

    blockGrid = std::make_unique<BlockComponentGrid> (rows, columns, &graph, &skinManager, &filter);
    blockGrid->onInitializeBlock = [this] (int gridId) { initializeBlock (gridId); };
    blockGrid->onToggleControllers = [this] { toggleControllersPage(); };
    blockGrid->setSelectionBroadcaster (this);
    addAndMakeVisible (*blockGrid);
    blockGrid->rebuildBlocks();

    columnSelectors = std::make_unique<GridSelectors> (false, columns, *blockGrid);
    addAndMakeVisible (*columnSelectors);
    rowSelectors = std::make_unique<GridSelectors> (true, rows, *blockGrid);
    addAndMakeVisible (*rowSelectors);

    toolbar = std::make_unique<GridToolbar> (true, graph, *blockGrid);
    addAndMakeVisible (*toolbar);
    toolbar->addDefaultTools();

    gateButton = makeImageButton ("gateButton");
    outputButton = makeImageButton ("outputButton");
    for (auto* b : { gateButton.get(), outputButton.get() })
    {
        addAndMakeVisible (b);
        b->addListener (this);
        b->addMouseListener (this, false);
    }

    gateButtonCollapsed = makeImageButton ("gateButtonCollapsed");
    outputButtonCollapsed = makeImageButton ("outputButtonCollapsed");
    effectsDownButton = makeImageButton ("effectsDisplayDownButtonCollapsed");
    effectsUpButton = makeImageButton ("effectsDisplayUpButtonCollapsed");
    for (auto* b : { gateButtonCollapsed.get(), outputButtonCollapsed.get(), effectsDownButton.get(), effectsUpButton.get() })
    {
        addChildComponent (b);
        b->addListener (this);
    }

    effectsDropdownButton = std::make_unique<juce::DrawableButton> ("effectsDisplayDropdownButton", juce::DrawableButton::ImageRaw);
    effectsDropdownButton->setName ("effectsDisplayDropdownButton");
    NoKeyboard::keepOff (*effectsDropdownButton);
    addAndMakeVisible (*effectsDropdownButton);
    effectsDropdownButton->addListener (this);

    readGridSkin();

    filter.addChangeListener (this);
    presetManager.addChangeListener (this);
    graph.addChangeListener (this);
    configManager.addChangeListener (this);

    setSize (panelWidth, panelHeight);
}

GridComponent::~GridComponent()
{
    stopTimer (0);
    stopTimer (1);
    stopTimer (2);

    filter.removeChangeListener (this);
    presetManager.removeChangeListener (this);
    graph.removeChangeListener (this);
    configManager.removeChangeListener (this);

    for (auto* b : { gateButton.get(), outputButton.get() })
        b->removeMouseListener (this);

    // The tools and selectors find the panel and the block grid while they go: they go first.
    toolbar.reset();
    rowSelectors.reset();
    columnSelectors.reset();
    blockGrid.reset();
}

BlockComponent* GridComponent::getSelectedBlockComponent() const
{
    return blockGrid != nullptr ? blockGrid->getSelectedBlockComponent() : nullptr;
}

int GridComponent::effectIdOfPseudoBlock (int gridId) noexcept
{
    switch (gridId)
    {
        case gateGridId:         return noiseGateEffectId;
        case outputGridId:       return outputEffectId;
        case controllersGridId:  return controllersEffectId;
        default:                 return 0;
    }
}

//==============================================================================
void GridComponent::readGridSkin()
{
    readExpandedSkin();
    readCollapsedSkin();
}

void GridComponent::readExpandedSkin()
{
    using namespace GridSkinValues;
    const GridUnitSkin skin (skinManager);
    auto* section = skin.getSection();
    auto* grid = skin.getChild ("Grid");
    auto* tools = skin.getChild ("Tools");

    gridBounds = { toInt (grid, "positionX"), toInt (grid, "positionY"), toInt (grid, "width"), toInt (grid, "height") };
    rowSelectorsPos = { toInt (grid, "rowSelectorsX"), toInt (grid, "rowSelectorsY") };
    columnSelectorsPos = { toInt (grid, "columnSelectorsX"), toInt (grid, "columnSelectorsY") };
    toolbarPos = { toInt (tools, "positionX"), toInt (tools, "positionY") };
    backgroundImage = toImage (skinManager, section, "background");
    gridImage = toImage (skinManager, grid, "background");

    columnSelectors->setBackground (toImage (skinManager, grid, "columnSelectorsBG"));
    columnSelectors->setBackgroundOffset (toInt (grid, "columnSelectorsBGOffsetX"), toInt (grid, "columnSelectorsBGOffsetY"));
    columnSelectors->refillItems();
    rowSelectors->setBackground (toImage (skinManager, grid, "rowSelectorsBG"));
    rowSelectors->setBackgroundOffset (toInt (grid, "rowSelectorsBGOffsetX"), toInt (grid, "rowSelectorsBGOffsetY"));
    rowSelectors->refillItems();

    toolbarWidth = toInt (tools, "width");
    toolbarHeight = toInt (tools, "height");
    toolbar->setItemGap (toInt (tools, "toolButtonSpacingY"));

    auto* input = skin.getChild ("GridInput");
    setButtonImages (*gateButton, toImage (skinManager, input, "icon"), toImage (skinManager, input, "iconOver"),
                     toImage (skinManager, input, "iconDown"));
    gatePos = { toInt (input, "offsetX"), toInt (input, "offsetY") };

    auto* output = skin.getChild ("GridOutput");
    setButtonImages (*outputButton, toImage (skinManager, output, "icon"), toImage (skinManager, output, "iconOver"),
                     toImage (skinManager, output, "iconDown"));
    outputPos = { toInt (output, "offsetX"), toInt (output, "offsetY") };
}

void GridComponent::readCollapsedSkin()
{
    using namespace GridSkinValues;
    const GridUnitSkinCollapsed skin (skinManager);
    auto* grid = skin.getChild ("Grid");

    collapsedBackgroundImage = toImage (skinManager, skin.getSection(), "background");
    displayImage = toImage (skinManager, grid, "background");

    // The collapsed end buttons show "imageOff" normally and pressed, "imageOn" under the mouse.
    auto* input = skin.getChild ("GridInput");
    const auto inputOff = toImage (skinManager, input, "imageOff");
    setButtonImages (*gateButtonCollapsed, inputOff, toImage (skinManager, input, "imageOn"), inputOff);
    gateCollapsedPos = { toInt (input, "offsetX"), toInt (input, "offsetY") };

    auto* output = skin.getChild ("GridOutput");
    const auto outputOff = toImage (skinManager, output, "imageOff");
    setButtonImages (*outputButtonCollapsed, outputOff, toImage (skinManager, output, "imageOn"), outputOff);
    outputCollapsedPos = { toInt (output, "offsetX"), toInt (output, "offsetY") };

    if (auto* tool = skin.findControllersTool())
    {
        if (controllersButton == nullptr)
        {
            controllersButton = makeImageButton ("controllersButtonCollapsed");
            addChildComponent (*controllersButton);
            controllersButton->addListener (this);
        }
        const auto up = toImage (skinManager, tool, "upImage");
        setButtonImages (*controllersButton, up, up, toImage (skinManager, tool, "downImage"));
    }

    // Crossed on purpose: the top button (stepping down) wears the "Up" pictures.
    const auto upUp = toImage (skinManager, grid, "effectButtonUpUp");
    setButtonImages (*effectsDownButton, upUp, upUp, toImage (skinManager, grid, "effectButtonUpDown"));
    const auto downUp = toImage (skinManager, grid, "effectButtonDownUp");
    setButtonImages (*effectsUpButton, downUp, downUp, toImage (skinManager, grid, "effectButtonDownDown"));

    displayBounds = { toInt (grid, "positionX"), toInt (grid, "positionY"), toInt (grid, "width"), toInt (grid, "height") };
    effectButtonsPos = { toInt (grid, "effectButtonsX"), toInt (grid, "effectButtonsY") };
    if (auto* tools = skin.getChild ("Tools"))
        controllersButtonPos = { toInt (tools, "positionX"), toInt (tools, "positionY") };
    else
        controllersButtonPos = {};
    displayTextColour = toColour (grid, "effectDisplayFontColor");

    // The drop-down button is an invisible face over the display between the end buttons.
    juce::DrawableRectangle face;
    face.setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (
        0.0f, 0.0f,
        (float) juce::jmax (0, displayImage.getWidth() - gateButtonCollapsed->getWidth() - outputButtonCollapsed->getWidth()),
        (float) displayImage.getHeight())));
    face.setFill (juce::Colours::transparentBlack);
    effectsDropdownButton->setImages (&face, &face, &face);
}

void GridComponent::applySkin()
{
    readGridSkin();
    effectFont.reset();
    resized();
    repaint();
}

//==============================================================================
void GridComponent::resized()
{
    const bool expanded = ! collapsed;
    for (juce::Component* c : { static_cast<juce::Component*> (blockGrid.get()), static_cast<juce::Component*> (columnSelectors.get()),
                                static_cast<juce::Component*> (rowSelectors.get()), static_cast<juce::Component*> (toolbar.get()),
                                static_cast<juce::Component*> (gateButton.get()), static_cast<juce::Component*> (outputButton.get()) })
        c->setVisible (expanded);
    for (juce::Component* c : { static_cast<juce::Component*> (gateButtonCollapsed.get()), static_cast<juce::Component*> (outputButtonCollapsed.get()),
                                static_cast<juce::Component*> (effectsUpButton.get()), static_cast<juce::Component*> (effectsDownButton.get()),
                                static_cast<juce::Component*> (controllersButton.get()), static_cast<juce::Component*> (effectsDropdownButton.get()) })
        if (c != nullptr)
            c->setVisible (collapsed);

    if (expanded)
        layOutExpanded();
    else
        layOutCollapsed();
}

void GridComponent::layOutExpanded()
{
    panelHeight = panelHeightExpanded;
    blockGrid->setBounds (gridBounds);
    columnSelectors->setBounds (gridBounds.getX() + columnSelectorsPos.x, gridBounds.getY() + columnSelectorsPos.y,
                                gridBounds.getWidth() + 10, 22);
    rowSelectors->setBounds (gridBounds.getX() + rowSelectorsPos.x, gridBounds.getY() + rowSelectorsPos.y,
                             22, gridBounds.getHeight() + 14);
    toolbar->setBounds (toolbarPos.x, toolbarPos.y, toolbarWidth, toolbarHeight);
    gateButton->setTopLeftPosition (gridBounds.getX() + gatePos.x, gridBounds.getY() + gatePos.y);
    outputButton->setTopLeftPosition (gridBounds.getRight() + outputPos.x, gridBounds.getY() + outputPos.y);
}

void GridComponent::layOutCollapsed()
{
    panelHeight = panelHeightCollapsed;
    const auto& d = displayBounds;
    gateButtonCollapsed->setTopLeftPosition (d.getX() + gateCollapsedPos.x, d.getY() + gateCollapsedPos.y);
    outputButtonCollapsed->setTopLeftPosition (d.getRight() - outputButtonCollapsed->getWidth() + outputCollapsedPos.x,
                                               d.getY() + outputCollapsedPos.y);
    effectsDownButton->setTopLeftPosition (effectButtonsPos);
    effectsUpButton->setTopLeftPosition (effectButtonsPos.x, effectButtonsPos.y + effectsUpButton->getHeight() - 4);
    if (controllersButton != nullptr)
        controllersButton->setTopLeftPosition (controllersButtonPos);
    const int ends = gateButtonCollapsed->getWidth() + outputButtonCollapsed->getWidth();
    effectsDropdownButton->setBounds (d.getX() + gateButtonCollapsed->getWidth() + 10, d.getY() + 4,
                                      d.getWidth() - ends - 20, d.getHeight() - 6);
}

void GridComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    const auto centred = juce::RectanglePlacement::centred;

    if (! collapsed)
    {
        if (backgroundImage.isValid())
            g.drawImage (backgroundImage, juce::Rectangle<int> (0, 0, panelWidth, panelHeight).toFloat(), centred);
        if (gridImage.isValid())
            g.drawImage (gridImage, gridBounds.toFloat(), centred);
        return;
    }

    if (collapsedBackgroundImage.isValid())
        g.drawImage (collapsedBackgroundImage, juce::Rectangle<int> (0, 0, panelWidth, panelHeight).toFloat(), centred);
    if (displayImage.isValid())
        g.drawImage (displayImage, displayBounds.toFloat(), centred);

    if (effectFont == nullptr)
    {
        auto* grid = GridUnitSkinCollapsed (skinManager).getChild ("Grid");
        auto typeface = GridSkinValues::toTypeface (skinManager, grid, "effectDisplayFont");
        effectFont = typeface != nullptr ? std::make_unique<juce::Font> (typeface) : std::make_unique<juce::Font>();
        effectFont->setHeight (34.0f);
    }

    const auto& d = displayBounds;
    const int gateWidth = gateButtonCollapsed->getWidth(), outputWidth = outputButtonCollapsed->getWidth();
    g.setColour (displayTextColour);
    g.setFont (*effectFont);
    g.drawText (effectName, d.getX() + gateWidth, d.getY() + 4, d.getWidth() - gateWidth - outputWidth, d.getHeight() - 4,
                juce::Justification::centred, true);
}
