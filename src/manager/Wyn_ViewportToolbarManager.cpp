#include "manager/Wyn_ViewportToolbarManager.h"
#include "library/AssetDB.h"
#include "manager/AssetManagerComponent.h"
#include "manager/Wyn_SearchWidgetComponent.h"
#include "manager/Wyn_ViewportComponent.h"
#include "manager/XMLFunctionMapper.h"
#include "uiframe/DialogFrame.h"
#include "config/ModalRunner.h"
#include "config/SkinManager.h"

namespace
{
    ViewToolbarItemFactory::CommandRunner& toolbarCommandRunner()
    {
        static ViewToolbarItemFactory::CommandRunner runner;
        return runner;
    }

    const juce::XmlElement* firstToolbarElement (const juce::XmlElement* document, const char* group, const char* tag,
                                        const juce::String& name)
    {
        if (document == nullptr)
            return nullptr;
        if (auto* list = document->getChildByName (group))
            for (auto* e : list->getChildWithTagNameIterator (tag))
                if (e->getStringAttribute ("name") == name)
                    return e;
        return nullptr;
    }

    juce::Image toolbarImage (const juce::XmlElement& widget, const char* attribute)
    {
        const auto file = widget.getStringAttribute (attribute);
        return file.isEmpty() ? juce::Image() : getSkinImageByHash (file.hashCode64());
    }

    // The search field as an item of our bar: the field fills the item.
    class SearchWidgetItem : public GridBarItem
    {
    public:
        SearchWidgetItem (int itemId, const juce::String& widgetName, int alignCode, int sizeCode)
            : GridBarItem (itemId, widgetName), field (itemId, widgetName, alignCode, sizeCode)
        {
            addAndMakeVisible (field);
        }

        bool getToolbarItemSizes (int thickness, bool vertical, int& preferred, int& minimum, int& maximum) override
        {
            return field.getToolbarItemSizes (thickness, vertical, preferred, minimum, maximum);
        }
        void paintButton (juce::Graphics&, bool, bool) override {}
        void resized() override
        {
            field.setBounds (getLocalBounds());
            field.contentAreaChanged (getLocalBounds());
        }

        Wyn_SearchWidgetComponent field;
    };

    // Drags an item while its toolbar is customised; covers the item so that it runs nothing.
    class ItemDragOverlay : public juce::Component
    {
    public:
        ItemDragOverlay()
        {
            setMouseCursor (juce::MouseCursor::DraggingHandCursor);
        }

        void parentSizeChanged() override
        {
            if (auto* parent = getParentComponent())
                setBounds (parent->getLocalBounds());
        }

        void paint (juce::Graphics& g) override
        {
            g.setColour (juce::Colours::grey);
            g.drawRect (getLocalBounds());
        }

        void mouseDrag (const juce::MouseEvent& e) override
        {
            auto* item = dynamic_cast<GridBarItem*> (getParentComponent());
            if (item == nullptr || e.mouseWasClicked())
                return;
            if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (item))
                if (! container->isDragAndDropActive())
                    container->startDragging (ViewToolbar::dragDescription, item,
                                              juce::ScaledImage (item->createComponentSnapshot (item->getLocalBounds())),
                                              true);
        }
    };
}

//==============================================================================
namespace ViewToolbarCodes
{
    int sizeCode (const juce::String& value)
    {
        if (value == "AUTO")
            return 0;
        if (value == "SCALE_TO_WIDGET")
            return -2;
        if (value == "SCALE_TO_BAR")
            return -1;
        if (value.containsChar (','))
        {
            const auto parts = juce::StringArray::fromTokens (value, ",", "");
            return parts[1].trim().getIntValue() * 65536 + parts[0].trim().getIntValue();
        }
        return value.getIntValue();
    }

    int alignCode (const juce::String& value)
    {
        return value == "TOP_LEFT" ? -1 : 0;
    }
}

//==============================================================================
CustomToolbarSpacerComp::CustomToolbarSpacerComp (int itemId, float size, bool bar)
    : GridBarItem (itemId, {}), fixedSize (size), drawBar (bar)
{
    setWantsKeyboardFocus (false);
}

bool CustomToolbarSpacerComp::getToolbarItemSizes (int thickness, bool, int& preferred, int& minimum, int& maximum)
{
    if (getEditingMode() == editableOnPalette)
    {
        preferred = maximum = minimum = thickness / (drawBar ? 3 : 2);
        return true;
    }
    if (fixedSize <= 0.0f)
    {
        preferred = minimum = 4;
        maximum = 32768;
        return true;
    }
    if (getItemId() == ViewToolbarCodes::spacerId && fixedSize >= 1.0f)
    {
        preferred = minimum = maximum = (int) fixedSize;
        return true;
    }
    maximum = juce::roundToInt ((float) thickness * fixedSize);
    minimum = drawBar ? maximum : juce::jmin (4, maximum);
    preferred = maximum;
    return true;
}

void CustomToolbarSpacerComp::paintButton (juce::Graphics& g, bool, bool)
{
    if (! drawBar)
        return;
    g.setColour (juce::Colours::grey);
    const auto w = (float) getWidth(), h = (float) getHeight();
    auto* bar = findParentComponentOfClass<GridItemBar>();
    if (bar != nullptr && bar->isVertical())
        g.fillRect (w * 0.1f, h * 0.4f, w * 0.8f, h * 0.2f);
    else
        g.fillRect (w * 0.4f, h * 0.1f, w * 0.2f, h * 0.8f);
}

//==============================================================================
Wyn_ViewportToolbarButton::Wyn_ViewportToolbarButton (int itemId, const juce::String& name, const juce::XmlElement* widget,
                                                      int size, int align)
    : GridBarItem (itemId, name), widgetName (name), sizeCode (size), alignCode (align)
{
    readSkin (widget);
}

void Wyn_ViewportToolbarButton::readSkin (const juce::XmlElement* widget)
{
    upImage = overImage = downImage = disabledImage = upImageOn = overImageOn = downImageOn = {};
    if (widget == nullptr)
        return;

    const auto type = widget->getStringAttribute ("type");
    kind = type == "TOGGLE_BUTTON" ? 1 : type == "TEXT_BUTTON" ? 2 : 0;
    upImage = toolbarImage (*widget, "upImage");
    overImage = toolbarImage (*widget, "overImage");
    downImage = toolbarImage (*widget, "downImage");
    disabledImage = toolbarImage (*widget, "disabledImage");
    upImageOn = toolbarImage (*widget, "upImageOn");
    overImageOn = toolbarImage (*widget, "overImageOn");
    downImageOn = toolbarImage (*widget, "downImageOn");
    text = widget->getStringAttribute ("text");
    toolTip = widget->getStringAttribute ("toolTip");
    setButtonText (text);
    setTooltip (toolTip);

    const auto face = widget->getStringAttribute ("fontFace");
    if (face.isNotEmpty())
    {
        juce::Typeface::Ptr typeface (getSkinTypeface (face));
        font = typeface != nullptr ? juce::Font (typeface) : juce::Font();
        font.setHeight ((float) widget->getIntAttribute ("fontSize", 0));
        textColour = juce::Colour ((juce::uint32) widget->getStringAttribute ("fontColor").getHexValue64());
    }
}

int Wyn_ViewportToolbarButton::textWidth() const
{
    return font.getStringWidth (text);
}

bool Wyn_ViewportToolbarButton::getToolbarItemSizes (int thickness, bool vertical, int& preferred, int& minimum, int& maximum)
{
    int size = thickness;
    const int style = displayStyle();
    if (style == ViewToolbar::textOnly || (style == ViewToolbar::iconsWithText && ! upImage.isValid()))
        size = thickness + textWidth();
    else if (style == ViewToolbar::iconsWithText)
        size = juce::jmax (thickness, textWidth() + 8);
    else if (sizeCode == 0)
        size = upImage.isValid() ? thickness : thickness + textWidth();
    else if (sizeCode == -2)
        size = upImage.isValid() ? (vertical ? upImage.getHeight() : upImage.getWidth()) : thickness + textWidth();
    else if (sizeCode > 0)
        size = sizeCode & 0xffff;   // a width of its own in pixels (a pair: its first width)
    preferred = minimum = maximum = size;
    return true;
}

int Wyn_ViewportToolbarButton::displayStyle() const
{
    auto* bar = findParentComponentOfClass<ViewToolbar>();
    return bar != nullptr ? bar->getDisplayStyle() : ViewToolbar::iconsOnly;
}

void Wyn_ViewportToolbarButton::paintButton (juce::Graphics& g, bool over, bool down)
{
    const bool on = getToggleState();
    const int style = displayStyle();
    const auto& chosen = down ? (on ? downImageOn : downImage)
                              : over ? (on ? overImageOn : overImage)
                                     : (on ? upImageOn : upImage);
    const auto image = style == ViewToolbar::textOnly ? juce::Image() : chosen;

    if (! image.isValid())
    {
        const auto colour = findColour (on ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId);
        getLookAndFeel().drawButtonBackground (g, *this, colour, over, down);
    }
    else if (style == ViewToolbar::iconsWithText)
    {
        // The picture above, the text on the line below it.
        const int textHeight = juce::roundToInt (font.getHeight()) + 2;
        g.drawImageWithin (image, 0, 0, getWidth(), juce::jmax (1, getHeight() - textHeight), juce::RectanglePlacement::centred);
        paintText (g, getLocalBounds().removeFromBottom (textHeight), true);
        return;
    }
    else if (sizeCode == -1)
    {
        g.drawImageWithin (image, 0, 0, getWidth(), getHeight(), juce::RectanglePlacement::centred);
    }
    else if (alignCode == -1)
    {
        g.drawImageAt (image, 0, 0);
    }
    else
    {
        g.drawImageAt (image, (getWidth() - image.getWidth()) / 2, (getHeight() - image.getHeight()) / 2);
    }

    // Pictures only: a text button keeps its text; showing text, every button has it.
    if ((kind == 2 || style != ViewToolbar::iconsOnly) && text.isNotEmpty())
        paintText (g, getLocalBounds(), image.isValid());
}

void Wyn_ViewportToolbarButton::paintText (juce::Graphics& g, juce::Rectangle<int> area, bool overImage)
{
    g.setFont (font);
    g.setColour (isEnabled() ? textColour : textColour.withMultipliedAlpha (0.5f));
    if (overImage)
    {
        g.drawText (text, area, juce::Justification::centred, false);
        return;
    }
    const int yIndent = juce::jmin (4, proportionOfHeight (0.3f));
    const int cornerSize = juce::jmin (getWidth(), getHeight()) / 2;
    const int fontHeight = juce::roundToInt (font.getHeight() * 0.6f);
    const int leftIndent = juce::jmin (fontHeight, 2 + cornerSize / (isConnectedOnLeft() ? 4 : 2));
    const int rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (isConnectedOnRight() ? 4 : 2));
    g.drawFittedText (text, leftIndent, yIndent, getWidth() - leftIndent - rightIndent, getHeight() - yIndent * 2,
                      juce::Justification::centred, 2, 0.7f);
}

void Wyn_ViewportToolbarButton::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        if (auto* bar = findParentComponentOfClass<ViewToolbar>())
        {
            bar->showCustomiseMenu();
            return;
        }
    GridBarItem::mouseDown (e);
}

//==============================================================================
void ViewToolbarItemFactory::setCommandRunner (CommandRunner runner)
{
    toolbarCommandRunner() = std::move (runner);
}

ViewToolbarItemFactory::ViewToolbarItemFactory (const juce::XmlElement* doc, const juce::String& name)
    : document (doc), toolbarName (name)
{
}

void ViewToolbarItemFactory::readWidgetNames()
{
    widgetNames.clear();
    if (document != nullptr)
        if (auto* widgets = document->getChildByName ("WIDGETS"))
            for (auto* w : widgets->getChildWithTagNameIterator ("WIDGET"))
                widgetNames.add (w->getStringAttribute ("name"));
}

const juce::XmlElement* ViewToolbarItemFactory::findWidget (const juce::String& name) const
{
    return firstToolbarElement (document, "WIDGETS", "WIDGET", name);
}

void ViewToolbarItemFactory::getAllToolbarItemIds (juce::Array<int>& ids)
{
    readWidgetNames();
    for (int i = 1; i <= widgetNames.size(); ++i)
        ids.add (i);
    ids.addArray ({ ViewToolbarCodes::separatorId, ViewToolbarCodes::spacerId,
                    ViewToolbarCodes::flexibleSpacerId, ViewToolbarCodes::fixedSpacerId });
}

void ViewToolbarItemFactory::getDefaultItemSet (juce::Array<int>& ids)
{
    readWidgetNames();
    ids.clear();
    sizeCodes.clear();
    alignCodes.clear();
    listedIds.clear();
    created = 0;

    auto* definition = firstToolbarElement (document, "TOOLBARS", "TOOLBAR", toolbarName);
    if (definition == nullptr)
        return;

    for (auto* child : definition->getChildIterator())
    {
        const int size = ViewToolbarCodes::sizeCode (child->getStringAttribute ("widgetSize"));
        const int align = ViewToolbarCodes::alignCode (child->getStringAttribute ("widgetAlign"));
        int id = 0;
        if (child->hasTagName ("WIDGET"))
            id = widgetNames.indexOf (child->getStringAttribute ("widget")) + 1;
        else if (child->hasTagName ("SEPARATOR"))
            id = ViewToolbarCodes::separatorId;
        else if (child->hasTagName ("SPACER"))
            id = size <= 0 ? ViewToolbarCodes::spacerId : ViewToolbarCodes::fixedSpacerId;
        else if (child->hasTagName ("FLEXIBLE_SPACER"))
            id = ViewToolbarCodes::flexibleSpacerId;
        if (id == 0)
            continue;   // a widget name of no WIDGET, or an unknown element: no item
        ids.add (id);
        sizeCodes.add (size);
        alignCodes.add (align);
    }
    listedIds = ids;
}

GridBarItem* ViewToolbarItemFactory::createItem (int itemId)
{
    const int position = created++;
    return makeItem (itemId, sizeCodes[position], alignCodes[position]);
}

GridBarItem* ViewToolbarItemFactory::createAddedItem (int itemId)
{
    if (widgetNames.isEmpty())
        readWidgetNames();
    const int listed = listedIds.indexOf (itemId);
    if (listed >= 0)
        return makeItem (itemId, sizeCodes[listed], alignCodes[listed]);

    // A widget this toolbar does not list takes the codes another toolbar gives it (a toggle's
    // face is as wide as its picture there); a fixed spacer gets a small length of its own
    // rather than the stretching one a size of 0 means.
    if (itemId == ViewToolbarCodes::fixedSpacerId)
        return makeItem (itemId, 8, 0);
    const auto name = widgetNames[itemId - 1];
    if (auto* toolbars = document != nullptr ? document->getChildByName ("TOOLBARS") : nullptr)
        for (auto* definition : toolbars->getChildWithTagNameIterator ("TOOLBAR"))
            for (auto* e : definition->getChildWithTagNameIterator ("WIDGET"))
                if (name.isNotEmpty() && e->getStringAttribute ("widget") == name)
                    return makeItem (itemId, ViewToolbarCodes::sizeCode (e->getStringAttribute ("widgetSize")),
                                     ViewToolbarCodes::alignCode (e->getStringAttribute ("widgetAlign")));
    return makeItem (itemId, 0, 0);
}

GridBarItem* ViewToolbarItemFactory::makeItem (int itemId, int size, int align)
{
    switch (itemId)
    {
        case ViewToolbarCodes::separatorId:      return new CustomToolbarSpacerComp (itemId, 0.1f, true);
        case ViewToolbarCodes::spacerId:         return new CustomToolbarSpacerComp (itemId, 0.5f, false);
        case ViewToolbarCodes::flexibleSpacerId: return new CustomToolbarSpacerComp (itemId, 0.0f, false);
        case ViewToolbarCodes::fixedSpacerId:    return new CustomToolbarSpacerComp (ViewToolbarCodes::spacerId, (float) size, false);
        default: break;
    }

    const auto name = widgetNames[itemId - 1];
    if (document != nullptr)
        if (auto* widgets = document->getChildByName ("WIDGETS"))
            for (auto* w : widgets->getChildWithTagNameIterator ("WIDGET"))
            {
                if (w->getStringAttribute ("name") != name)
                    continue;
                const auto type = w->getStringAttribute ("type");
                if (type == "TEXT_BUTTON" || type == "TOGGLE_BUTTON" || type == "IMAGE_BUTTON")
                {
                    auto* button = new Wyn_ViewportToolbarButton (itemId, name, w, size, align);
                    button->addListener (this);
                    return button;
                }
                if (type == "TEXT_EDITOR_SINGLE_LINE")
                    return new SearchWidgetItem (itemId, name, align, size);
            }
    return nullptr;
}

void ViewToolbarItemFactory::buttonClicked (juce::Button* button)
{
    auto* item = dynamic_cast<Wyn_ViewportToolbarButton*> (button);
    if (toolbar == nullptr || item == nullptr)
        return;

    if (auto* widget = findWidget (item->getWidgetName()))
    {
        auto* view = toolbar->findParentComponentOfClass<AssetManagerComponent>();
        auto* viewport = view != nullptr ? view->getViewport() : nullptr;
        iDBHost* host = viewport != nullptr ? viewport->getAssetDB() : nullptr;
        if (toolbarCommandRunner())
            toolbarCommandRunner() (widget->getStringAttribute ("function"), widget->getStringAttribute ("arguments"),
                             host, view, button);
    }
    toolbar->sendSynchronousChangeMessage();
}

//==============================================================================
ViewToolbar::ViewToolbar (const juce::XmlElement* document, const juce::String& toolbarName, bool isVertical)
    : name (toolbarName), factory (document, toolbarName)
{
    setName (toolbarName);
    setVertical (isVertical);
    setItemGap (0);
    setLeadingOffset (0);
}

void ViewToolbar::initialise()
{
    factory.setToolbar (this);
    fillWithDefaultItems (factory, false);
    sendSynchronousChangeMessage();
}

void ViewToolbar::itemSizes (GridBarItem& item, int& preferred, int& minimum, int& maximum)
{
    itemSizesAt (lineThickness(), item, preferred, minimum, maximum);
}

void ViewToolbar::itemSizesAt (int thickness, GridBarItem& item, int& preferred, int& minimum, int& maximum)
{
    preferred = minimum = maximum = 1;
    item.getToolbarItemSizes (thickness, isVertical(), preferred, minimum, maximum);
}

int ViewToolbar::lineThickness() const noexcept
{
    return isVertical() || lineDepth <= 0 ? getThickness() : lineDepth;
}

juce::Array<juce::Array<int>> ViewToolbar::splitIntoLines (int length, int thickness)
{
    juce::Array<juce::Array<int>> split;
    split.add ({});
    int used = 0;
    for (int i = 0; i < getNumItems(); ++i)
    {
        int p, mn, mx;
        itemSizesAt (thickness, *getItemComponent (i), p, mn, mx);
        if (used + mn > length && ! split.getReference (split.size() - 1).isEmpty())
        {
            split.add ({});
            used = 0;
        }
        split.getReference (split.size() - 1).add (i);
        used += mn;
    }
    return split;
}

int ViewToolbar::linesNeeded (int length, int lineDepth)
{
    if (isVertical() || length <= 0)
        return 1;
    return splitIntoLines (length, lineDepth).size();
}

juce::Point<int> ViewToolbar::lengthLimits()
{
    juce::Point<int> limits;
    for (int i = 0; i < getNumItems(); ++i)
    {
        int p, mn, mx;
        itemSizes (*getItemComponent (i), p, mn, mx);
        limits += { mn, mx };
    }
    return limits;
}

int ViewToolbar::getPreferredLength()
{
    int sum = 0;
    for (int i = 0; i < getNumItems(); ++i)
    {
        int p, mn, mx;
        itemSizes (*getItemComponent (i), p, mn, mx);
        sum += p;
    }
    return sum;
}

int ViewToolbar::getMinimumLength()   { return lengthLimits().x; }
int ViewToolbar::getMaximumLength()   { return lengthLimits().y; }

void ViewToolbar::resized()
{
    const int thickness = lineThickness();
    if (isVertical() || lines <= 1)
    {
        juce::Array<int> all;
        for (int i = 0; i < getNumItems(); ++i)
            all.add (i);
        layOutLine (all, 0, thickness);
        return;
    }
    // Wrapped: each line holds the items that fit it, in their order.
    const auto split = splitIntoLines (getLength(), thickness);
    for (int l = 0; l < split.size(); ++l)
        layOutLine (split.getReference (l), l * thickness, thickness);
}

void ViewToolbar::layOutLine (const juce::Array<int>& indices, int y, int thickness)
{
    // As the framework's toolbar: every item starts at its preferred length and the room left
    // (or missing) is shared out within the items' limits, so a flexible spacer takes the rest.
    juce::StretchableObjectResizer resizer;
    for (auto i : indices)
    {
        int p, mn, mx;
        itemSizes (*getItemComponent (i), p, mn, mx);
        resizer.addItem (p, mn, mx);
    }
    const int length = getLength();
    resizer.resizeToFit (length);

    // Items that still do not fit (one item longer than the line) shrink in proportion rather
    // than run past the end, where they would be cut off.
    double total = 0;
    for (int k = 0; k < indices.size(); ++k)
        total += resizer.getItemSize (k);
    const double scale = total > length && total > 0 ? length / total : 1.0;

    double pos = 0;
    for (int k = 0; k < indices.size(); ++k)
    {
        const double exact = resizer.getItemSize (k) * scale;
        const int start = juce::roundToInt (pos);
        const int size = scale < 1.0 ? juce::jmin (juce::roundToInt (pos + exact), length) - start
                                     : juce::roundToInt (exact);
        auto* item = getItemComponent (indices[k]);
        if (isVertical())
            item->setBounds (0, start, thickness, size);
        else
            item->setBounds (start, y, size, thickness);
        item->setVisible (size > 0);
        pos += exact;
    }
}

void ViewToolbar::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu() && ! isCustomising())
        showCustomiseMenu();
}

void ViewToolbar::itemAdded (GridBarItem& item)
{
    if (! isEditingActive())
        return;
    auto* overlay = dragOverlays.add (new ItemDragOverlay());
    item.addAndMakeVisible (overlay);
    overlay->setBounds (item.getLocalBounds());
}

void ViewToolbar::setCustomising (bool customising)
{
    dragOverlays.clear();
    setEditingActive (customising);
    if (customising)
        for (int i = 0; i < getNumItems(); ++i)
            itemAdded (*getItemComponent (i));
}

void ViewToolbar::itemsEdited()
{
    resized();
    if (auto* manager = findParentComponentOfClass<Wyn_ViewportToolbarManager>())
        manager->setDepth (manager->getDepth());   // the toolbar's length changed: lay the rows out again
    repaint();
    sendSynchronousChangeMessage();
}

void ViewToolbar::addItemFromPalette (int itemId, int index)
{
    if (auto* item = factory.createAddedItem (itemId))
    {
        insertItem (item, index);
        itemsEdited();
    }
}

void ViewToolbar::removeItemAt (int index)
{
    auto* item = getItemComponent (index);
    if (item == nullptr)
        return;
    for (int i = dragOverlays.size(); --i >= 0;)
        if (dragOverlays.getUnchecked (i)->getParentComponent() == item)
            dragOverlays.remove (i);
    removeItem (index);
    itemsEdited();
}

void ViewToolbar::moveItemTo (int fromIndex, int toIndex)
{
    moveItem (fromIndex, toIndex);
    itemsEdited();
}

void ViewToolbar::restoreDefaultItems()
{
    dragOverlays.clear();
    fillWithDefaultItems (factory, false);
    itemsEdited();
}

int ViewToolbar::insertionIndexAt (juce::Point<int> position) const
{
    const int along = isVertical() ? position.y : position.x;
    for (int i = 0; i < getNumItems(); ++i)
    {
        const auto bounds = getItemComponent (i)->getBounds();
        if (along < (isVertical() ? bounds.getCentreY() : bounds.getCentreX()))
            return i;
    }
    return getNumItems();
}

void ViewToolbar::setDisplayStyle (DisplayStyle style)
{
    displayStyle = style;
    itemsEdited();
}

bool ViewToolbar::isInterestedInDragSource (const SourceDetails& details)
{
    if (! isCustomising() || details.description != juce::var (dragDescription))
        return false;
    auto* item = dynamic_cast<GridBarItem*> (details.sourceComponent.get());
    return dynamic_cast<ViewToolbarCustomisePanel::Entry*> (details.sourceComponent.get()) != nullptr
           || (item != nullptr && indexOfItem (item) >= 0);
}

void ViewToolbar::itemDropped (const SourceDetails& details)
{
    if (! isInterestedInDragSource (details))
        return;
    int to = insertionIndexAt (details.localPosition);
    if (auto* entry = dynamic_cast<ViewToolbarCustomisePanel::Entry*> (details.sourceComponent.get()))
    {
        addItemFromPalette (entry->getItemId(), to);
        return;
    }
    const int from = indexOfItem (dynamic_cast<GridBarItem*> (details.sourceComponent.get()));
    if (to > from)
        --to;   // the places after the item close up once it is lifted
    if (to != from)
        moveItemTo (from, to);
}

void ViewToolbar::updateToggleStates()
{
    auto* view = findParentComponentOfClass<AssetManagerComponent>();
    auto* viewport = view != nullptr ? view->getViewport() : nullptr;
    auto* list = viewport != nullptr ? viewport->getListView() : nullptr;
    for (int i = 0; i < getNumItems(); ++i)
        if (auto* button = dynamic_cast<Wyn_ViewportToolbarButton*> (getItemComponent (i)))
            if (auto* widget = factory.findWidget (button->getWidgetName()))
            {
                // The widget's arguments count: a search-field toggle is ticked for its fields.
                const bool ticked = view != nullptr
                                    && XMLFunctionMapper::isCommandTicked (view, list, widget->getStringAttribute ("function"),
                                                                           widget->getStringAttribute ("arguments"));
                button->setToggleState (ticked, juce::dontSendNotification);
            }
}

void ViewToolbar::showCustomiseMenu()
{
    juce::PopupMenu menu;
    menu.addItem (1, "Customize");
    if (ModalRunner::showPopupMenu (menu, juce::PopupMenu::Options().withMousePosition()) != 1)
        return;

    juce::Component::SafePointer<ViewToolbar> self (this);
    ViewToolbarCustomisePanel panel (*this);
    setCustomising (true);
    // Centred on the view rather than on the toolbar, so that the toolbar stays in sight above
    // the panel to take the palette's items.
    // The toolbar itself takes the mouse while the panel is up: its items are dragged along it
    // and onto the palette.
    juce::Component* around = findParentComponentOfClass<AssetManagerComponent>();
    ModalRunner::DialogRequest request;
    request.title = "Customize";
    request.content = &panel;
    request.centreAround = around != nullptr ? around : getTopLevelComponent();
    request.background = DialogFrame::background();
    request.alsoTakesInput = this;
    ModalRunner::runDialog (request);
    if (self != nullptr)
        setCustomising (false);
}

void ViewToolbar::setThickness (int newDepth)
{
    if (auto* manager = findParentComponentOfClass<Wyn_ViewportToolbarManager>())
        manager->setDepth (newDepth);
    else
        setSize (isVertical() ? newDepth : getWidth(), isVertical() ? getHeight() : newDepth);
}

//==============================================================================
Wyn_ViewportToolbarManager::Wyn_ViewportToolbarManager (bool isVertical, const juce::String& set)
    : setName (set), vertical (isVertical)
{
}

Wyn_ViewportToolbarManager::~Wyn_ViewportToolbarManager()
{
    for (auto* t : toolbars)
        t->removeChangeListener (this);
}

void Wyn_ViewportToolbarManager::setDocument (const juce::XmlElement* settingsDocument)
{
    document = settingsDocument;
    toolbarsRead = false;
}

const juce::XmlElement* Wyn_ViewportToolbarManager::findDocument() const
{
    if (document != nullptr)
        return document;
    auto* view = findParentComponentOfClass<AssetManagerComponent>();
    return view != nullptr ? view->getViewConfig() : nullptr;
}

void Wyn_ViewportToolbarManager::readSkin()
{
    for (auto* t : toolbars)
        t->removeChangeListener (this);
    toolbars.clear();

    // Before the band sits in a view it has no view settings: it reads them at its first use
    // inside one, or the view would keep no toolbars.
    auto* doc = findDocument();
    if (doc == nullptr)
        return;
    const juce::XmlElement* defaultView = nullptr;
    if (doc != nullptr)
        if (auto* views = doc->getChildByName ("VIEWS"))
            for (auto* v : views->getChildWithTagNameIterator ("VIEW"))
                if (v->getStringAttribute ("name") == "DEFAULT")
                {
                    defaultView = v;
                    break;
                }

    if (auto* reference = defaultView != nullptr ? defaultView->getChildByName ("TOOLBARS") : nullptr)
    {
        depth = reference->getIntAttribute ("defaultDepth", 0);
        const auto flag = reference->getStringAttribute ("wrapToolbars").trimStart();
        wrap = flag.isNotEmpty() && juce::String ("1tTyY").containsChar (flag[0]);
        if (setName.isEmpty())
            setName = reference->getStringAttribute ("toolbar");
    }

    // The toolbars keep their definitions and widgets in a copy of their own: a view replaces
    // its settings document when it applies its configuration again, and the toolbars, read
    // lazily, would be left holding the old one.
    readFrom = doc;
    definitions = std::make_unique<juce::XmlElement> ("TOOLBARSETTINGS");
    for (auto* section : { "TOOLBARS", "WIDGETS" })
        if (auto* e = doc->getChildByName (section))
            definitions->addChildElement (new juce::XmlElement (*e));

    if (auto* set = firstToolbarElement (definitions.get(), "TOOLBARS", "TOOLBAR", setName))
        for (auto* child : set->getChildWithTagNameIterator ("TOOLBAR"))
        {
            auto* bar = toolbars.add (new ViewToolbar (definitions.get(), child->getStringAttribute ("toolbar"), vertical));
            addAndMakeVisible (bar);
            bar->initialise();
            bar->addChangeListener (this);
        }
    toolbarsRead = true;
    // The toolbars are read lazily, after the view opened its location and told its listeners:
    // their toggles start from the view's state now, or a shown tree would show a dark toggle.
    changeListenerCallback (nullptr);
}

bool Wyn_ViewportToolbarManager::needsReading() const
{
    // Unread, or the enclosing view has a settings document other than the one read.
    return ! toolbarsRead || (document == nullptr && findDocument() != readFrom);
}

void Wyn_ViewportToolbarManager::paint (juce::Graphics&)
{
    if (needsReading())
        readSkin();
}

void Wyn_ViewportToolbarManager::changeListenerCallback (juce::ChangeBroadcaster*)
{
    for (auto* t : toolbars)
        t->updateToggleStates();
}

void Wyn_ViewportToolbarManager::setDepth (int newDepth)
{
    depth = newDepth;
    resized();
    if (auto* parent = getParentComponent())
        parent->resized();
}

void Wyn_ViewportToolbarManager::resized()
{
    if (needsReading())
        readSkin();

    const int width = getWidth();
    // A row of toolbars with their current lengths; fitting shares the difference to the width
    // out within each toolbar's limits, earlier toolbars first.
    struct Row
    {
        juce::Array<ViewToolbar*> bars;
        juce::Array<double> sizes;
        double fitted (int target)
        {
            juce::StretchableObjectResizer resizer;
            for (int i = 0; i < bars.size(); ++i)
                resizer.addItem (sizes[i], bars[i]->getMinimumLength(), bars[i]->getMaximumLength(), i);
            resizer.resizeToFit (target);
            double total = 0;
            for (int i = 0; i < bars.size(); ++i)
            {
                sizes.set (i, resizer.getItemSize (i));
                total += sizes[i];
            }
            return total;
        }
    };

    juce::OwnedArray<Row> layout;
    auto* first = layout.add (new Row());
    for (auto* bar : toolbars)
    {
        first->bars.add (bar);
        first->sizes.add (bar->getPreferredLength());
    }

    // Toolbars that do not fit move, last first, to the front of a new row; a row of one
    // toolbar too long for the width wraps that toolbar's items onto more lines.
    for (auto* bar : toolbars)
        bar->setLines (1, depth);
    auto* current = first;
    if (width != 0 && current->fitted (width) > width)
    {
        for (;;)
        {
            auto* next = layout.add (new Row());
            while (current->fitted (width) > width && current->bars.size() > 1)
            {
                auto* bar = current->bars.getLast();
                next->bars.insert (0, bar);
                next->sizes.insert (0, bar->getWidth() > 0 ? bar->getWidth() : bar->getPreferredLength());
                current->bars.removeLast();
                current->sizes.removeLast();
            }
            if (next->bars.isEmpty() || next->fitted (width) <= width)
                break;
            current = next;
        }
    }
    rows = 0;
    for (auto* row : layout)
    {
        if (row->bars.isEmpty())
            continue;
        int lines = 1;
        if (width > 0 && row->bars.size() == 1 && ! vertical && row->bars[0]->getMinimumLength() > width)
            lines = row->bars[0]->linesNeeded (width, depth);
        row->fitted (width);
        double x = 0;
        for (int j = 0; j < row->bars.size(); ++j)
        {
            const auto size = lines > 1 ? (double) width : row->sizes[j];
            row->bars[j]->setLines (lines, depth);
            row->bars[j]->setBounds (juce::roundToInt (x), rows * depth, juce::roundToInt (size), lines * depth);
            x += size;
        }
        rows += lines;
    }
    rows = juce::jmax (1, rows);
}

//==============================================================================
ViewToolbarCustomisePanel::Entry::Entry (GridBarItem* paletteItem, int id) : item (paletteItem), itemId (id)
{
    item->setEditingMode (GridBarItem::editableOnPalette);
    item->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*item);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    setComponentID ("palette-" + item->getName());
}

void ViewToolbarCustomisePanel::Entry::resized()
{
    item->setBounds (getLocalBounds());
}

void ViewToolbarCustomisePanel::Entry::paintOverChildren (juce::Graphics& g)
{
    g.setColour (juce::Colours::grey);
    g.drawRect (getLocalBounds());
}

void ViewToolbarCustomisePanel::Entry::mouseDrag (const juce::MouseEvent& e)
{
    // The entry stays on the palette: the toolbar makes an item of its own for the id.
    if (e.mouseWasClicked())
        return;
    if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
        if (! container->isDragAndDropActive())
            container->startDragging (ViewToolbar::dragDescription, this,
                                      juce::ScaledImage (createComponentSnapshot (getLocalBounds())), true);
}

ViewToolbarCustomisePanel::ViewToolbarCustomisePanel (ViewToolbar& bar) : toolbar (bar)
{
    instructions.setText ("EXPERIMENTAL! DnD items to/from/edit toolbar.", juce::dontSendNotification);
    addAndMakeVisible (instructions);

    depthLabel.setText ("toolbar depth:", juce::dontSendNotification);
    addAndMakeVisible (depthLabel);
    depthSlider.setName ("toolbarDepth");
    depthSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    depthSlider.setRange (10.0, 200.0, 1.0);
    depthSlider.setValue (50.0, juce::dontSendNotification);
    depthSlider.onValueChange = [this] { toolbar.setThickness ((int) depthSlider.getValue()); };
    addAndMakeVisible (depthSlider);

    orientationButton.onClick = [this]
    {
        toolbar.setVertical (! toolbar.isVertical());
        toolbar.resized();
    };
    addAndMakeVisible (orientationButton);

    restoreButton.setName ("restoreItems");
    restoreButton.onClick = [this] { toolbar.restoreDefaultItems(); };
    addAndMakeVisible (restoreButton);

    styleBox.setName ("displayStyle");
    styleBox.addItem ("Show icons only", 1 + ViewToolbar::iconsOnly);
    styleBox.addItem ("Show icons and descriptions", 1 + ViewToolbar::iconsWithText);
    styleBox.addItem ("Show descriptions only", 1 + ViewToolbar::textOnly);
    styleBox.setSelectedId (1 + toolbar.getDisplayStyle(), juce::dontSendNotification);
    styleBox.onChange = [this]
    {
        if (styleBox.getSelectedId() > 0)
            toolbar.setDisplayStyle ((ViewToolbar::DisplayStyle) (styleBox.getSelectedId() - 1));
    };
    addAndMakeVisible (styleBox);

    // Every item the toolbar can hold, made by its own factory as a toolbar item would be.
    juce::Array<int> ids;
    toolbar.getFactory().getAllToolbarItemIds (ids);
    for (int id : ids)
        if (auto* item = toolbar.getFactory().createAddedItem (id))
            paletteContent.addAndMakeVisible (entries.add (new Entry (item, id)));
    paletteView.setViewedComponent (&paletteContent, false);
    paletteView.setScrollBarsShown (true, false);
    addAndMakeVisible (paletteView);
    setSize (500, 300);
}

ViewToolbarCustomisePanel::~ViewToolbarCustomisePanel()
{
    entries.clear();
}

void ViewToolbarCustomisePanel::layOutPalette()
{
    // At a palette's own thickness, left to right, a new line when the next does not fit.
    constexpr int thickness = 24, gap = 4;
    const int width = paletteView.getMaximumVisibleWidth();
    int x = gap, y = gap;
    for (auto* entry : entries)
    {
        int preferred = thickness, minimum = 0, maximum = 0;
        entry->getItem().getToolbarItemSizes (thickness, false, preferred, minimum, maximum);
        const int length = juce::jlimit (thickness, juce::jmax (thickness, width / 3), preferred);
        if (x > gap && x + length > width)
        {
            x = gap;
            y += thickness + gap;
        }
        entry->setBounds (x, y, length, thickness);
        x += length + gap;
    }
    paletteContent.setSize (width, y + thickness + gap);
}

bool ViewToolbarCustomisePanel::isInterestedInDragSource (const SourceDetails& details)
{
    auto* item = dynamic_cast<GridBarItem*> (details.sourceComponent.get());
    return details.description == juce::var (ViewToolbar::dragDescription) && item != nullptr && toolbar.indexOfItem (item) >= 0;
}

void ViewToolbarCustomisePanel::itemDropped (const SourceDetails& details)
{
    // A toolbar item dropped back on the palette leaves the toolbar.
    if (isInterestedInDragSource (details))
        toolbar.removeItemAt (toolbar.indexOfItem (dynamic_cast<GridBarItem*> (details.sourceComponent.get())));
}

void ViewToolbarCustomisePanel::resized()
{
    instructions.setBounds (10, 8, getWidth() - 20, 24);
    paletteView.setBounds (10, 36, getWidth() - 20, getHeight() - 36 - 80);
    layOutPalette();
    depthLabel.setBounds (10, getHeight() - 72, 100, 24);
    depthSlider.setBounds (110, getHeight() - 72, getWidth() - 120, 24);
    orientationButton.setBounds (10, getHeight() - 38, 130, 26);
    styleBox.setBounds (148, getHeight() - 38, 170, 26);
    restoreButton.setBounds (326, getHeight() - 38, getWidth() - 336, 26);
}
