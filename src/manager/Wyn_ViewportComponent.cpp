#include "manager/Wyn_ViewportComponent.h"
#include "uiframe/NoKeyboard.h"
#include "library/AssetManager.h"
#include "manager/AssetManagerComponent.h"
#include "manager/Wyn_ProgressWidgetComponent.h"
#include "config/SkinManager.h"

Wyn_ViewportComponent::Wyn_ViewportComponent()
{
    addAndMakeVisible (listView);
    addAndMakeVisible (toolbarManager);
    addChangeListener (&toolbarManager);
}

Wyn_ViewportComponent::~Wyn_ViewportComponent()
{
    removeChangeListener (&toolbarManager);
    releaseAssetDB();
}

void Wyn_ViewportComponent::releaseAssetDB()
{
    database = nullptr;
}

void Wyn_ViewportComponent::openLocation (const juce::String& path, juce::XmlElement* nodeToShow)
{
    locationPath = path;
    node = nodeToShow;

    auto* assets = AssetManager::getInstance();
    if (assets == nullptr)
        return;

    AssetDB::Ptr opened;
    if (node != nullptr && node->getStringAttribute ("type") == "xmlNode" && node->getStringAttribute ("function").contains ("_ROOT"))
        opened = assets->openNodeDB (node);
    else
        opened = assets->openDB (path);
    if (opened == nullptr)
        return;

    // A list leaving a database for another records its columns first (a bank file's layout is
    // the bank viewport's, written when the list leaves the mode or the window saves).
    auto* skins = SkinManager::getInstanceWithoutCreating();
    const bool reapplying = skins != nullptr && skins->isReloading();
    if (auto* shown = listView.getDB(); shown != nullptr && shown != opened.get() && shown->getKind() != DB_BANK_FILE && ! reapplying)
        listView.writeViewSettings();

    releaseAssetDB();
    database = opened;

    // The node's remembered mode; a node that remembers none keeps the view's.
    const bool listMode = node != nullptr && node->hasAttribute ("defaultViewportMode")
                              ? node->getStringAttribute ("defaultViewportMode") == "LISTVIEW" : isListMode();
    if (listMode != isListMode())
    {
        listView.setViewMode (listMode ? Wyn_ListViewComponent::listView : Wyn_ListViewComponent::tableView);
        listView.setupDefaultColumns();
    }
    listView.loadRows (database, node, false);
    // The toolbars are made again with a skin that is being applied: they read the view's state then.
    if (! reapplying)
        sendChangeMessage();
}

void Wyn_ViewportComponent::setColumnMode (bool listMode)
{
    if (listMode == isListMode())
        return;
    if (listView.getDB() != nullptr)
        listView.writeViewSettings();
    listView.setViewMode (listMode ? Wyn_ListViewComponent::listView : Wyn_ListViewComponent::tableView);
    listView.setupDefaultColumns();
    listView.refreshRows (true);
}

void Wyn_ViewportComponent::resized()
{
    // The toolbars wrap into as many rows as the width needs; none take no height.
    toolbarManager.setBounds (0, 0, getWidth(), toolbarManager.getTotalDepth());
    const int toolbarDepth = toolbarManager.getNumToolbars() > 0 ? toolbarManager.getTotalDepth() : 0;
    toolbarManager.setSize (getWidth(), toolbarDepth);
    listView.setBounds (gap, toolbarDepth + gap, getWidth() - gap, getHeight() - toolbarDepth - gap);
}

//==============================================================================
namespace
{
    // One swatch: its colour, and a click makes it the selector's colour.
    struct SwatchCell : public juce::Component
    {
        SwatchCell (juce::Colour c, std::function<void (juce::Colour)> pick) : colour (c), onPick (std::move (pick)) {}
        void paint (juce::Graphics& g) override
        {
            g.fillCheckerBoard (getLocalBounds().toFloat(), 6.0f, 6.0f, juce::Colours::grey, juce::Colours::white);
            g.fillAll (colour);
            g.setColour (juce::Colours::black);
            g.drawRect (getLocalBounds());
        }
        void mouseDown (const juce::MouseEvent&) override   { onPick (colour); }
        juce::Colour colour;
        std::function<void (juce::Colour)> onPick;
    };
}

CustomColorSelector::CustomColorSelector (const juce::XmlElement* swatchesElement) : swatches (swatchesElement)
{
    setName ("background");
    addAndMakeVisible (selector);
    selector.addChangeListener (this);
    for (int i = 0; i < getNumSwatches(); ++i)
        addAndMakeVisible (swatchCells.add (new SwatchCell (getSwatchColour (i), [this] (juce::Colour c)
                                                            { selector.setCurrentColour (c); })));
}

CustomColorSelector::~CustomColorSelector()
{
    selector.removeChangeListener (this);
}

int CustomColorSelector::getNumSwatches() const
{
    return swatches != nullptr ? swatches->getNumChildElements() : 0;
}

juce::Colour CustomColorSelector::getSwatchColour (int index) const
{
    auto* swatch = swatches != nullptr ? swatches->getChildElement (index) : nullptr;
    return juce::Colour (swatch != nullptr ? (juce::uint32) swatch->getStringAttribute ("color").getHexValue64() : 0u);
}

int CustomColorSelector::getNumSwatchRows() const noexcept
{
    // A skin without a row count gets one swatch a row rather than a division by zero.
    const auto perRow = juce::jmax (1, swatchesPerRow);
    return (getNumSwatches() + perRow - 1) / perRow;
}

void CustomColorSelector::resized()
{
    const auto rows = getNumSwatchRows();
    const auto area = rows > 0 ? edgeGap + swatchHeight * rows : 0;
    selector.setBounds (0, 0, getWidth(), getHeight() - area);

    const auto perRow = juce::jmax (1, swatchesPerRow);
    const auto cellWidth = (getWidth() - 16) / perRow;
    int x = 8, y = getHeight() - area + edgeGap;
    for (int i = 0; i < swatchCells.size(); ++i)
    {
        swatchCells[i]->setBounds (x + 2, y + 2, cellWidth - 4, swatchHeight - 4);
        x += cellWidth;
        if ((i + 1) % perRow == 0)
        {
            x = 8;
            y += swatchHeight;
        }
    }
}

//==============================================================================
Wyn_ViewportFooter::Wyn_ViewportFooter()
{
    footerImage = getSkinImageByHash (juce::String ("frame-resize.png").hashCode64());
    if (footerImage.isValid())
        footerImage = footerImage.rescaled (1, 1, juce::Graphics::mediumResamplingQuality);

    progress = std::make_unique<Wyn_ProgressWidgetComponent>();
    addAndMakeVisible (*progress);

    const auto picker = getSkinImageByHash (juce::String ("color-picker.png").hashCode64());
    colourPicker.setImages (true, true, true, picker, 1.0f, {}, picker, 1.0f, {}, picker, 1.0f, {}, 0.0f);
    // A picture with no ring: a click leaves the keyboard with the list, and no later key
    // opens the colour picker through it.
    NoKeyboard::keepOff (colourPicker);
    addAndMakeVisible (colourPicker);
    colourPicker.addListener (this);
    setSize (0, 0);
}

Wyn_ViewportFooter::~Wyn_ViewportFooter()
{
    colourPicker.removeListener (this);
}

void Wyn_ViewportFooter::buttonClicked (juce::Button* button)
{
    if (button != &colourPicker)
        return;

    auto* skins = SkinManager::getInstanceWithoutCreating();
    auto* root = skins != nullptr ? skins->getSkinRoot() : nullptr;
    auto* swatches = root != nullptr ? root->getChildByName ("SWATCHES") : nullptr;

    auto selector = std::make_unique<CustomColorSelector> (swatches);
    if (auto* view = findParentComponentOfClass<AssetManagerComponent>())
        selector->setCurrentColour (view->getBaseColour(), juce::dontSendNotification);
    if (swatches != nullptr)
    {
        selector->setSwatchesPerRow (swatches->getIntAttribute ("swatchesPerRow"));
        selector->setSwatchHeight (swatches->getIntAttribute ("swatchHeight"));
    }
    selector->addChangeListener (this);
    selector->setSize (300, 300);

    // The selector lives while its menu is open; the view follows it live, so the menu's
    // result does not matter.
    juce::PopupMenu menu;
    menu.addCustomItem (1234, *selector, 300, 300, false);
    colourSelector = std::move (selector);
    juce::Component::SafePointer<Wyn_ViewportFooter> footer (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&colourPicker), [footer] (int)
    {
        if (footer != nullptr)
            footer->colourSelector.reset();
    });
}

void Wyn_ViewportFooter::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (auto* selector = dynamic_cast<CustomColorSelector*> (source))
        if (auto* view = findParentComponentOfClass<AssetManagerComponent>())
            view->setBaseColour (selector->getCurrentColour());
    repaint();
}

void Wyn_ViewportFooter::paint (juce::Graphics& g)
{
    if (footerImage.isValid())
        g.drawImageAt (footerImage, getWidth() - footerImage.getWidth(), getHeight() - footerImage.getHeight());
}

void Wyn_ViewportFooter::resized()
{
    const int imageWidth = footerImage.isValid() ? footerImage.getWidth() : 0;
    const int buttonX = getWidth() - imageWidth - colourPicker.getWidth() - 4;
    colourPicker.setTopLeftPosition (buttonX, 6);
    progress->setBounds (2, 2, buttonX - 4, getHeight() - 4);
}
