#include "manager/SourceTreeView.h"
#include "widgets/KeyboardRing.h"
#include "library/AssetManager.h"
#include "manager/ColourOffset.h"
#include "library/OMXMLParserHelper.h"
#include "config/SkinManager.h"

namespace
{
    std::atomic<int> nextItemUid { 0 };

    bool isApplyingSkin()
    {
        auto* skins = SkinManager::getInstanceWithoutCreating();
        return skins != nullptr && skins->isReloading();
    }
}

//==============================================================================
class SourceTreeView::TreeViewport : public juce::Viewport
{
public:
    explicit TreeViewport (SourceTreeView& o) : owner (o) {}
    void visibleAreaChanged (const juce::Rectangle<int>&) override   { repaint(); }

private:
    SourceTreeView& owner;
};

class SourceTreeView::ContentComponent : public juce::Component,
                                         public juce::TooltipClient
{
public:
    explicit ContentComponent (SourceTreeView& o) : owner (o) {}

    SourceTreeViewItem* findItemAt (int y, juce::Rectangle<int>& position) const
    {
        auto* item = owner.getItemAtContentY (y);
        if (item != nullptr)
            position = item->getItemPosition (false);
        return item;
    }

    void paint (juce::Graphics& g) override
    {
        auto* root = owner.rootItem;
        if (root == nullptr)
            return;
        owner.recalculateIfNeeded();
        if (! owner.rootItemVisible)
            g.setOrigin (0, -root->itemHeight);
        root->paintRecursively (g, getWidth());
    }

    void mouseMove (const juce::MouseEvent& e) override   { updateButtonUnderMouse (e); }
    void mouseExit (const juce::MouseEvent& e) override   { updateButtonUnderMouse (e); }

    void mouseDown (const juce::MouseEvent& e) override
    {
        updateButtonUnderMouse (e);
        isDragging = false;
        needSelectionOnMouseUp = false;

        juce::Rectangle<int> pos;
        auto* item = findItemAt (e.y, pos);
        if (item == nullptr)
            return;

        if (owner.openCloseButtonsVisible && e.x < pos.getX())
        {
            if (e.x >= pos.getX() - owner.indentSize)
                item->setOpen (! item->isOpen());
            owner.keepVisibleItem = item;
            return;
        }

        owner.keepVisibleItem = nullptr;
        const bool popup = e.mods.isPopupMenu();
        if (auto* first = owner.getSelectedItem (0); first != nullptr && ! popup)
            owner.recordSelection (first);

        if (owner.multiSelectEnabled)
        {
            if (item->isSelected())
                needSelectionOnMouseUp = ! popup;
            else
                owner.selectBasedOnModifiers (item, e.mods);
        }
        else
        {
            item->setSelected (true, true);
        }

        if (e.x >= pos.getX())
            item->itemClicked (e.withNewPosition (e.position - pos.getPosition().toFloat()));
    }

    void mouseDrag (const juce::MouseEvent& e) override
    {
        if (! isEnabled() || e.mouseWasClicked() || isDragging)
            return;
        isDragging = true;

        juce::Rectangle<int> pos;
        auto* item = findItemAt (e.getMouseDownY(), pos);
        if (item == nullptr || e.getMouseDownX() < pos.getX())
            return;

        const auto description = item->getDragSourceDescription();
        if (description.isEmpty())
            return;

        if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
        {
            auto image = createComponentSnapshot (pos.withHeight (item->itemHeight), true);
            image.multiplyAllAlphas (0.6f);
            owner.startItemDrag (*container, description, image);
        }
    }

    void mouseUp (const juce::MouseEvent& e) override
    {
        updateButtonUnderMouse (e);
        if (needSelectionOnMouseUp && e.mouseWasClicked())
        {
            juce::Rectangle<int> pos;
            if (auto* item = findItemAt (e.y, pos))
                owner.selectBasedOnModifiers (item, e.mods);
        }
    }

    void mouseDoubleClick (const juce::MouseEvent& e) override
    {
        if (e.getNumberOfClicks() == 3)
            return;
        juce::Rectangle<int> pos;
        if (auto* item = findItemAt (e.y, pos))
            if (e.x >= pos.getX() || ! owner.openCloseButtonsVisible)
                item->itemDoubleClicked (e.withNewPosition (e.position - pos.getPosition().toFloat()));
    }

    void resized() override   { owner.itemsChanged(); }

    juce::String getTooltip() override
    {
        juce::Rectangle<int> pos;
        if (auto* item = findItemAt (getMouseXYRelative().y, pos))
            return item->getTooltip();
        return owner.getTooltip();
    }

    SourceTreeViewItem* buttonUnderMouse = nullptr;

private:
    void updateButtonUnderMouse (const juce::MouseEvent& e)
    {
        SourceTreeViewItem* candidate = nullptr;
        juce::Rectangle<int> pos;
        if (owner.openCloseButtonsVisible)
            if (auto* item = findItemAt (e.y, pos))
                if (e.x >= pos.getX() - owner.indentSize && e.x < pos.getX() && item->mightContainSubItems())
                    candidate = item;

        if (candidate != buttonUnderMouse)
        {
            if (buttonUnderMouse != nullptr)
            {
                const auto r = buttonUnderMouse->getItemPosition (false);
                repaint (0, r.getY(), r.getX(), buttonUnderMouse->itemHeight);
            }
            buttonUnderMouse = candidate;
            if (candidate != nullptr)
                repaint (0, pos.getY(), pos.getX(), candidate->itemHeight);
        }
    }

    SourceTreeView& owner;
    bool isDragging = false, needSelectionOnMouseUp = false;
};

//==============================================================================
SourceTreeViewItem::SourceTreeViewItem() : uid (nextItemUid++) {}

SourceTreeViewItem::~SourceTreeViewItem()
{
    if (ownerView != nullptr)
        ownerView->itemBeingDeleted (this);
    // Children last to first, each forgetting itself in the view as it goes.
    for (int i = subItems.size(); --i >= 0;)
        subItems.remove (i);
}

juce::String SourceTreeViewItem::getFunction() const
{
    auto* node = getNodeElement();
    return node != nullptr ? node->getStringAttribute ("function") : juce::String();
}

void SourceTreeViewItem::itemOpennessChanged (bool)
{
    if (ownerView != nullptr)
        ownerView->itemsChanged();
}

void SourceTreeViewItem::paintOpenCloseButton (juce::Graphics& g, int width, int height, bool isMouseOver)
{
    if (ownerView != nullptr)
    {
        const auto& image = isOpen() ? ownerView->openedImage : ownerView->closedImage;
        if (image.isValid())
        {
            g.drawImageAt (image, (width - image.getWidth()) / 2, (height - image.getHeight()) / 2);
            return;
        }
        ownerView->getLookAndFeel().drawTreeviewPlusMinusBox (g, juce::Rectangle<float> ((float) width, (float) height)
                                                                     .withSizeKeepingCentre (9.0f, 9.0f),
                                                             ownerView->backgroundColour, isOpen(), isMouseOver);
    }
}

void SourceTreeViewItem::itemDoubleClicked (const juce::MouseEvent&)
{
    if (mightContainSubItems())
        setOpen (! isOpen());
}

bool SourceTreeViewItem::isOpen() const noexcept
{
    if (openness == 0)
        return ownerView != nullptr && ownerView->defaultOpenness;
    return openness == 2;
}

void SourceTreeViewItem::addSubItem (SourceTreeViewItem* newItem, int insertPosition)
{
    if (newItem == nullptr)
        return;

    newItem->parentItem = this;
    newItem->setOwnerView (ownerView);
    newItem->y = 0;
    newItem->totalHeight = 0;
    newItem->itemHeight = newItem->getItemHeight();
    newItem->itemWidth = newItem->getItemWidth();

    if (ownerView != nullptr)
    {
        const juce::ScopedLock sl (ownerView->nodeAlterationLock);
        subItems.insert (insertPosition, newItem);
        treeHasChanged();
    }
    else
    {
        subItems.insert (insertPosition, newItem);
    }

    if (newItem->isOpen())
        newItem->itemOpennessChanged (true);
}

void SourceTreeViewItem::clearSubItems()
{
    if (subItems.isEmpty())
        return;

    if (ownerView != nullptr)
    {
        const juce::ScopedLock sl (ownerView->nodeAlterationLock);
        for (int i = subItems.size(); --i >= 0;)
            subItems.remove (i);
        treeHasChanged();
    }
    else
    {
        for (int i = subItems.size(); --i >= 0;)
            subItems.remove (i);
    }
}

void SourceTreeViewItem::setOpen (bool shouldBeOpen)
{
    if (isOpen() == shouldBeOpen)
        return;
    openness = shouldBeOpen ? 2 : 1;
    treeHasChanged();
    itemOpennessChanged (isOpen());
}

void SourceTreeViewItem::deselectAllRecursively()
{
    setSelected (false, false);
    for (auto* child : subItems)
        child->deselectAllRecursively();
}

void SourceTreeViewItem::setSelected (bool shouldBeSelected, bool deselectOtherItemsFirst)
{
    if (shouldBeSelected && ! canBeSelected())
        return;

    if (deselectOtherItemsFirst)
    {
        auto* top = this;
        while (top->parentItem != nullptr)
            top = top->parentItem;
        top->deselectAllRecursively();
    }

    if (selected == shouldBeSelected)
        return;
    selected = shouldBeSelected;

    if (selected && ownerView != nullptr && ownerView->getSelectedItem (0) != nullptr
        && ! juce::ModifierKeys::currentModifiers.isPopupMenu())
        ownerView->recordSelection (this);

    if (ownerView != nullptr)
        ownerView->repaint();
    itemSelectionChanged (selected);
}

void SourceTreeViewItem::treeHasChanged() const
{
    if (ownerView != nullptr)
        ownerView->itemsChanged();
}

int SourceTreeViewItem::getRowNumberInTree() const
{
    if (parentItem == nullptr || ownerView == nullptr)
        return 0;

    int n = 1 + parentItem->getRowNumberInTree();
    for (auto* sibling : parentItem->subItems)
    {
        if (sibling == this)
            break;
        n += sibling->getNumRows();
    }
    if (parentItem == ownerView->rootItem && ! ownerView->rootItemVisible)
        --n;
    return n;
}

int SourceTreeViewItem::getNumRows() const
{
    int n = 1;
    if (isOpen())
        for (auto* child : subItems)
            n += child->getNumRows();
    return n;
}

SourceTreeViewItem* SourceTreeViewItem::getItemOnRow (int row)
{
    if (row == 0)
        return this;
    if (row > 0 && isOpen())
    {
        --row;
        for (auto* child : subItems)
        {
            const int rows = child->getNumRows();
            if (row < rows)
                return child->getItemOnRow (row);
            row -= rows;
        }
    }
    return nullptr;
}

juce::Rectangle<int> SourceTreeViewItem::getItemPosition (bool relativeToTreeViewTopLeft) const
{
    const int x = getIndentX();
    int width = itemWidth;
    if (width < 0 && ownerView != nullptr)
        width = juce::jmax (0, ownerView->viewport->getViewWidth() - x);

    juce::Rectangle<int> r (x, y, width, totalHeight);
    if (relativeToTreeViewTopLeft && ownerView != nullptr)
        r -= ownerView->viewport->getViewPosition();
    return r;
}

int SourceTreeViewItem::getIndentX() const
{
    if (ownerView == nullptr)
        return 0;
    const int w = ownerView->indentSize;
    int x = ownerView->rootItemVisible ? w : 0;
    if (! ownerView->openCloseButtonsVisible)
        x -= w;
    for (auto* p = parentItem; p != nullptr; p = p->parentItem)
        x += w;
    return x;
}

SourceTreeViewItem* SourceTreeViewItem::getDeepestOpenParent()
{
    SourceTreeViewItem* result = this;
    for (auto* p = parentItem; p != nullptr; p = p->parentItem)
        if (! p->isOpen())
            result = p;
    return result;
}

bool SourceTreeViewItem::isLastOfSiblings() const
{
    return parentItem == nullptr || parentItem->subItems.getLast() == this;
}

void SourceTreeViewItem::setOwnerView (SourceTreeView* view)
{
    ownerView = view;
    for (auto* child : subItems)
        child->setOwnerView (view);
}

void SourceTreeViewItem::updatePositions (int newY)
{
    y = newY;
    itemHeight = getItemHeight();
    totalHeight = itemHeight;
    itemWidth = getItemWidth();
    totalWidth = juce::jmax (itemWidth, 0) + getIndentX();

    if (isOpen())
    {
        int childY = newY + itemHeight;
        for (auto* child : subItems)
        {
            child->updatePositions (childY);
            childY += child->totalHeight;
            totalHeight += child->totalHeight;
            totalWidth = juce::jmax (totalWidth, child->totalWidth);
        }
    }
}

void SourceTreeViewItem::layOutRows (int width, bool shown)
{
    rowLaidOut ({ 0, y, width, itemHeight }, shown);
    // A hidden root still shows its children.
    const bool childrenShown = isOpen() && (shown || (ownerView != nullptr && this == ownerView->rootItem && ! ownerView->rootItemVisible));
    for (auto* child : subItems)
        child->layOutRows (width, childrenShown);
}

SourceTreeViewItem* SourceTreeViewItem::findItemRecursively (int t)
{
    if (t < 0 || t >= totalHeight)
        return nullptr;
    if (t < itemHeight)
        return this;
    if (! isOpen())
        return nullptr;

    t -= itemHeight;
    for (auto* child : subItems)
    {
        if (t < child->totalHeight)
            return child->findItemRecursively (t);
        t -= child->totalHeight;
    }
    return nullptr;
}

void SourceTreeViewItem::paintRecursively (juce::Graphics& g, int width)
{
    if (ownerView == nullptr)
        return;

    const int indentX = getIndentX();
    const int itemW = itemWidth < 0 ? width - indentX : itemWidth;
    const int w = ownerView->indentSize;
    const float halfH = (float) itemHeight * 0.5f;

    int depth = 0;
    for (auto* p = parentItem; p != nullptr; p = p->parentItem)
        ++depth;
    if (! ownerView->rootItemVisible)
        --depth;

    g.setColour (ownerView->lineColour);

    if (depth >= 0 && ownerView->openCloseButtonsVisible)
    {
        float x = ((float) depth + 0.5f) * (float) w;
        const bool parentDrawsInside = parentItem != nullptr && parentItem->drawLinesInside;

        if (parentDrawsInside)
            g.drawLine (x, 0.0f, x, isLastOfSiblings() ? halfH : (float) itemHeight);
        if (parentDrawsInside || (parentItem == nullptr && drawLinesInside))
            g.drawLine (x, halfH, x + (float) (w / 2), halfH);

        int levels = depth;
        for (auto* p = parentItem; p != nullptr && --levels >= 0; p = p->parentItem)
        {
            x -= (float) w;
            if ((p->parentItem == nullptr || p->parentItem->drawLinesInside) && ! p->isLastOfSiblings())
                g.drawLine (x, 0.0f, x, (float) itemHeight);
        }

        if (mightContainSubItems())
        {
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (depth * w, 0);
            g.reduceClipRegion (0, 0, w, itemHeight);
            auto* content = dynamic_cast<SourceTreeView::ContentComponent*> (ownerView->getContentComponent());
            paintOpenCloseButton (g, w, itemHeight, content != nullptr && content->buttonUnderMouse == this);
        }
    }

    {
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (indentX, 0);
        if (g.reduceClipRegion (drawsInLeftMargin ? -indentX : 0, 0, drawsInLeftMargin ? itemW + indentX : itemW, itemHeight))
            paintItem (g, itemW, itemHeight);
    }

    if (isOpen())
    {
        const auto clip = g.getClipBounds();
        for (auto* child : subItems)
        {
            const int relY = child->y - y;
            if (relY >= clip.getBottom())
                break;
            if (relY + child->totalHeight >= clip.getY())
            {
                juce::Graphics::ScopedSaveState state (g);
                g.setOrigin (0, relY);
                if (g.reduceClipRegion (0, 0, width, child->totalHeight))
                    child->paintRecursively (g, width);
            }
        }
    }
}

void SourceTreeViewItem::collectSelected (juce::Array<SourceTreeViewItem*>& out)
{
    if (selected)
        out.add (this);
    for (auto* child : subItems)
        child->collectSelected (out);
}

int SourceTreeViewItem::countSelected() const
{
    int n = selected ? 1 : 0;
    for (auto* child : subItems)
        n += child->countSelected();
    return n;
}

//==============================================================================
SourceTreeView::SourceTreeView()
{
    viewport = std::make_unique<TreeViewport> (*this);
    addAndMakeVisible (*viewport);
    viewport->setViewedComponent (new ContentComponent (*this), true);
    viewport->setWantsKeyboardFocus (false);
    setWantsKeyboardFocus (true);
}

SourceTreeView::~SourceTreeView()
{
    cancelPendingUpdate();
    if (rootItem != nullptr)
        rootItem->setOwnerView (nullptr);
    rootItem = nullptr;
}

juce::String SourceTreeView::getItemPath (const SourceTreeViewItem* item)
{
    if (item == nullptr)
        return {};
    if (auto* file = item->getFile())
        return file->getFullPathName();
    return item->path;
}

juce::Viewport& SourceTreeView::getViewport() const
{
    return *viewport;
}

juce::Component* SourceTreeView::getContentComponent() const
{
    return viewport->getViewedComponent();
}

SourceTreeViewItem* SourceTreeView::getItemAtContentY (int y)
{
    if (rootItem == nullptr)
        return nullptr;
    recalculateIfNeeded();
    if (! rootItemVisible)
        y += rootItem->itemHeight;
    return rootItem->findItemRecursively (y);
}

void SourceTreeView::itemBeingDeleted (SourceTreeViewItem* item)
{
    if (lastSelectedItem == item)
        lastSelectedItem = nullptr;
    if (keepVisibleItem == item)
        keepVisibleItem = nullptr;
    if (rootItem == item)
        rootItem = nullptr;
    if (auto* content = dynamic_cast<ContentComponent*> (getContentComponent()); content != nullptr && content->buttonUnderMouse == item)
        content->buttonUnderMouse = nullptr;
    needsRecalculating = true;
    triggerAsyncUpdate();
}

void SourceTreeView::recordSelection (SourceTreeViewItem* item)
{
    lastSelectedItem = item;
    keepVisibleItem = nullptr;
    lastSelectedRow = item->getRowNumberInTree();
}

void SourceTreeView::setRootItem (SourceTreeViewItem* newRoot)
{
    if (newRoot == rootItem)
        return;

    if (newRoot != nullptr && newRoot->ownerView != nullptr && newRoot->ownerView != this)
        newRoot->ownerView->setRootItem (nullptr);

    if (rootItem != nullptr)
        rootItem->setOwnerView (nullptr);

    // What the old tree's items were is no business of the new one.
    lastSelectedItem = nullptr;
    keepVisibleItem = nullptr;
    if (auto* content = dynamic_cast<ContentComponent*> (getContentComponent()))
        content->buttonUnderMouse = nullptr;

    rootItem = newRoot;
    if (newRoot != nullptr)
        newRoot->setOwnerView (this);

    needsRecalculating = true;
    recalculateIfNeeded();

    if (rootItem != nullptr && (defaultOpenness || ! rootItemVisible))
    {
        rootItem->setOpen (false);
        rootItem->setOpen (true);
    }
}

void SourceTreeView::setIndentSize (int size)
{
    if (indentSize == size)
        return;
    indentSize = size;
    resized();
}

void SourceTreeView::setRootItemVisible (bool visible)
{
    rootItemVisible = visible;
    if (rootItem != nullptr && (defaultOpenness || ! visible))
    {
        rootItem->setOpen (false);
        rootItem->setOpen (true);
    }
    itemsChanged();
}

void SourceTreeView::setOpenCloseImages (const juce::Image& opened, const juce::Image& closed)
{
    openedImage = opened;
    closedImage = closed;
    repaint();
}

void SourceTreeView::itemsChanged()
{
    needsRecalculating = true;
    repaint();
    triggerAsyncUpdate();
}

void SourceTreeView::handleAsyncUpdate()
{
    recalculateIfNeeded();
}

void SourceTreeView::recalculateIfNeeded()
{
    if (! needsRecalculating)
    {
        resizePending = false;
        return;
    }
    needsRecalculating = false;

    const juce::ScopedLock sl (nodeAlterationLock);
    auto* content = getContentComponent();

    if (rootItem != nullptr)
        rootItem->updatePositions (rootItemVisible ? 0 : -rootItem->itemHeight);

    content->repaint();

    if (rootItem != nullptr)
    {
        const int height = rootItem->totalHeight - (rootItemVisible ? 0 : rootItem->itemHeight);
        content->setSize (juce::jmax (viewport->getMaximumVisibleWidth(), rootItem->totalWidth), height);
        rootItem->layOutRows (content->getWidth(), rootItemVisible);

        // The content's own resize marks the layout again; what it marked is done here.
        needsRecalculating = false;
        if (height < viewport->getHeight())
        {
            viewport->setTopLeftPosition (0, 0);
            viewport->setViewPosition (0, 0);
            scrollToTop();
        }
        else
        {
            scrollToKeepItemVisible (getItemToKeepVisible(), ! resizePending);
        }
    }
    else
    {
        content->setSize (0, 0);
        needsRecalculating = false;
    }

    resizePending = false;
}

int SourceTreeView::getNumRowsInTree() const
{
    if (rootItem == nullptr)
        return 0;
    return rootItem->getNumRows() - (rootItemVisible ? 0 : 1);
}

SourceTreeViewItem* SourceTreeView::getItemOnRow (int row) const
{
    if (rootItem == nullptr || row < 0)
        return nullptr;
    return rootItem->getItemOnRow (rootItemVisible ? row : row + 1);
}

SourceTreeViewItem* SourceTreeView::getSelectedItem (int index) const
{
    if (rootItem == nullptr)
        return nullptr;
    juce::Array<SourceTreeViewItem*> all;
    rootItem->collectSelected (all);
    return all[index];
}

int SourceTreeView::getNumSelectedItems() const
{
    return rootItem != nullptr ? rootItem->countSelected() : 0;
}

void SourceTreeView::moveSelectedRow (int delta)
{
    if (delta == 0)
        return;

    const int last = getNumRowsInTree() - 1;
    auto* first = getSelectedItem (0);
    int row = first != nullptr ? first->getRowNumberInTree() : 0;
    row = juce::jlimit (0, juce::jmax (0, last), row + delta);

    for (;;)
    {
        auto* item = getItemOnRow (row);
        if (item == nullptr)
            return;
        if (item->canBeSelected())
        {
            item->setSelected (true, true);
            scrollToKeepItemVisible (item, false);
            return;
        }
        const int next = juce::jlimit (0, juce::jmax (0, last), row + (delta > 0 ? 1 : -1));
        if (next == row)
            return;
        row = next;
    }
}

void SourceTreeView::scrollToKeepItemVisible (SourceTreeViewItem* item, bool alsoShowChildren)
{
    if (item == nullptr || item->ownerView != this)
        return;

    recalculateIfNeeded();
    item = item->getDeepestOpenParent();

    const int top = viewport->getViewPositionY();
    const int height = viewport->getViewHeight();
    int newTop = top;
    if (item->y < top)
        newTop = item->y;
    else if (item->y + item->itemHeight > top + height)
        newTop = item->y + item->itemHeight - height;

    if (alsoShowChildren && item->y != newTop)
    {
        int d = 0;
        for (auto* child : item->subItems)
        {
            d = child->y - item->y;
            if (d > height)
                break;
        }
        if (item->y + d > newTop + height)
            newTop += d;
    }

    viewport->setViewPosition (viewport->getViewPositionX(), newTop);
}

SourceTreeViewItem* SourceTreeView::getItemToKeepVisible() const
{
    return keepVisibleItem != nullptr ? keepVisibleItem : getSelectedItem (0);
}

void SourceTreeView::selectBasedOnModifiers (SourceTreeViewItem* item, const juce::ModifierKeys& modifiers)
{
    auto* first = getSelectedItem (0);
    if (modifiers.isShiftDown() && first != nullptr)
    {
        auto* lastSelected = getSelectedItem (getNumSelectedItems() - 1);
        int r1 = first->getRowNumberInTree(), r2 = lastSelected->getRowNumberInTree();
        if (r1 > r2)
            std::swap (r1, r2);
        const int clicked = item->getRowNumberInTree();
        const int otherEnd = clicked < r2 ? r1 : r2;
        for (int row = juce::jmin (clicked, otherEnd); row <= juce::jmax (clicked, otherEnd); ++row)
            if (auto* rowItem = getItemOnRow (row))
                rowItem->setSelected (true, false);
    }
    else if (modifiers.isCommandDown())
    {
        item->setSelected (! item->isSelected(), false);
    }
    else
    {
        item->setSelected (true, true);
    }
}

void SourceTreeView::sendMouseClickMessage (const juce::File& file, const juce::MouseEvent& e)
{
    if (listeners.isEmpty())
        return;
    juce::Component::BailOutChecker checker (this);
    listeners.callChecked (checker, [&] (juce::FileBrowserListener& l) { l.fileClicked (file, e); });
}

void SourceTreeView::sendDoubleClickMessage (const juce::File& file)
{
    juce::Component::BailOutChecker checker (this);
    listeners.callChecked (checker, [&] (juce::FileBrowserListener& l) { l.fileDoubleClicked (file); });
}

void SourceTreeView::sendSelectionChangeMessage()
{
    juce::Component::BailOutChecker checker (this);
    listeners.callChecked (checker, [] (juce::FileBrowserListener& l) { l.selectionChanged(); });
}

juce::File SourceTreeView::getSelectedFile (int index) const
{
    auto* item = getSelectedItem (index);
    return item != nullptr && juce::File::isAbsolutePath (item->path) ? juce::File (item->path) : juce::File();
}

void SourceTreeView::scrollToTop()
{
    viewport->getVerticalScrollBar().setCurrentRangeStart (0);
}

void SourceTreeView::startItemDrag (juce::DragAndDropContainer& container, const juce::String& description, const juce::Image& image)
{
    container.startDragging (description, this, juce::ScaledImage (image), true);
}

//==============================================================================
juce::XmlElement* SourceTreeView::getNodeElementOfSelection (int index) const
{
    for (auto* item = getSelectedItem (index); item != nullptr; item = item->getParentItem())
        if (auto* node = item->getNodeElement())
            return node;
    return nullptr;
}

juce::XmlElement* SourceTreeView::getSelectedXmlNode (int index) const
{
    for (auto* item = getSelectedItem (index); item != nullptr; item = item->getParentItem())
        if (auto* node = item->getNodeElement(); node != nullptr && item->getEntryKind() == 0)
            return node;
    return nullptr;
}

SourceTreeViewItem* SourceTreeView::findLocationNodeItem() const
{
    auto* helper = OMXMLParserHelper::getInstance();
    for (auto* item = getSelectedItem (0); item != nullptr; item = item->getParentItem())
        if (auto* node = item->getNodeElement(); node != nullptr && item->getEntryKind() == 0 && helper != nullptr
                                                  && helper->getLocationPath (node->getStringAttribute ("function")).isNotEmpty())
            return item;
    return nullptr;
}

juce::XmlElement* SourceTreeView::getSelectedNodeElement (int index) const
{
    auto* helper = OMXMLParserHelper::getInstance();
    for (auto* item = getSelectedItem (index); item != nullptr; item = item->getParentItem())
        if (auto* node = item->getNodeElement(); node != nullptr && item->getEntryKind() == 0 && helper != nullptr
                                                  && helper->getLocationPath (node->getStringAttribute ("function")).isNotEmpty())
            return node;
    return nullptr;
}

SourceTreeViewItem* SourceTreeView::findItemWithAttribute (SourceTreeViewItem* item, const juce::String& attribute, const juce::String& value)
{
    if (item == nullptr)
        return nullptr;
    if (auto* node = item->getNodeElement(); node != nullptr && node->getStringAttribute (attribute) == value)
        return item;
    for (int i = 0; i < item->getNumSubItems(); ++i)
        if (auto* found = findItemWithAttribute (item->getSubItem (i), attribute, value))
            return found;
    return nullptr;
}

SourceTreeViewItem* SourceTreeView::findAncestorWithAttribute (SourceTreeViewItem* item, const juce::String& attribute, const juce::String& value)
{
    for (; item != nullptr; item = item->getParentItem())
        if (auto* node = item->getNodeElement(); node != nullptr && node->getStringAttribute (attribute) == value)
            return item;
    return nullptr;
}

SourceTreeViewItem* SourceTreeView::findItemForNode (SourceTreeViewItem* item, const juce::XmlElement* element)
{
    if (item == nullptr)
        return nullptr;
    if (item->getNodeElement() == element)
        return item;
    for (int i = 0; i < item->getNumSubItems(); ++i)
        if (auto* found = findItemForNode (item->getSubItem (i), element))
            return found;
    return nullptr;
}

juce::XmlElement* SourceTreeView::getInheritedNodeElement (SourceTreeViewItem* item)
{
    if (item == nullptr)
        return nullptr;
    if (item->isSelected() && item->getNodeElement() != nullptr)
        return item->getNodeElement();
    for (auto* p = item->getParentItem(); p != nullptr; p = p->getParentItem())
        if (auto* node = p->getNodeElement())
            return node;
    return nullptr;
}

//==============================================================================
AssetDB* SourceTreeView::getDB()
{
    auto* selectedItem = getSelectedItem (0);
    auto* assets = AssetManager::getInstance();
    if (selectedItem == nullptr || selectedItem->getParentItem() == nullptr || assets == nullptr)
    {
        hostDB = nullptr;
        return nullptr;
    }

    auto* parent = selectedItem->getParentItem();
    auto candidate = getItemPath (parent);
    const bool parentIsRoot = parent == rootItem || parent->getFunction().contains ("_ROOT");

    if (parentIsRoot)
    {
        if (auto* node = selectedItem->getNodeElement(); node != nullptr && node->getStringAttribute ("type") == "xmlNode"
                                                          && node->getStringAttribute ("function").contains ("_ROOT"))
        {
            hostDB = assets->openNodeDB (node);
            return hostDB.get();
        }
        candidate = getItemPath (selectedItem);
    }

    hostDB = assets->openDB (candidate);
    return hostDB.get();
}

juce::Array<int>& SourceTreeView::getSelectedIndexes()
{
    selectedIndexes.clearQuick();
    auto* db = getDB();
    auto* first = getSelectedItem (0);
    if (db == nullptr || first == nullptr)
        return selectedIndexes;

    const juce::ScopedLock sl (db->getAssetList().getLock());
    for (int i = 0; i < db->getNumAssets(); ++i)
    {
        auto* record = db->getAsset (i);
        if (record == nullptr)
            continue;
        auto target = getItemPath (first);
        if (record->type == ASSET_FAVORITE && first->getNodeElement() != nullptr)
            target = first->getNodeElement()->getStringAttribute ("favoriteFilePath");
        if (OMXMLParserHelper::isSameLocation (record->path, target))
            selectedIndexes.add (i);
    }
    return selectedIndexes;
}

int SourceTreeView::getFirstSelectedIndex()
{
    auto& indexes = getSelectedIndexes();
    return indexes.isEmpty() ? -1 : indexes.getFirst();
}

//==============================================================================
void SourceTreeView::paint (juce::Graphics& g)
{
    g.fillAll (ColourOffset::apply (backgroundColour, 0.4));
}

void SourceTreeView::resized()
{
    viewport->setBounds (getLocalBounds());
    itemsChanged();
    if (! isApplyingSkin())
    {
        resizePending = true;
        recalculateIfNeeded();
    }
}

bool SourceTreeView::keyPressed (const juce::KeyPress& key)
{
    auto* before = getSelectedItem (0);
    const auto code = key.getKeyCode();

    if (code == juce::KeyPress::upKey)             moveSelectedRow (-1);
    else if (code == juce::KeyPress::downKey)      moveSelectedRow (1);
    else if (code == juce::KeyPress::pageUpKey || code == juce::KeyPress::pageDownKey)
    {
        if (rootItem != nullptr)
        {
            const int n = getHeight() / juce::jmax (1, rootItem->itemHeight);
            moveSelectedRow (code == juce::KeyPress::pageUpKey ? -n : n);
        }
    }
    else if (code == juce::KeyPress::homeKey)      moveSelectedRow (-0x3fffffff);
    else if (code == juce::KeyPress::endKey)       moveSelectedRow (0x3fffffff);
    else if (code == juce::KeyPress::returnKey)
    {
        if (before != nullptr)
            before->setOpen (! before->isOpen());
    }
    else if (code == juce::KeyPress::leftKey)
    {
        if (before != nullptr)
        {
            if (before->isOpen())
                before->setOpen (false);
            else if (auto* parent = before->getParentItem(); parent != nullptr && (parent != rootItem || rootItemVisible))
            {
                parent->setSelected (true, true);
                scrollToKeepItemVisible (parent, false);
            }
        }
    }
    else if (code == juce::KeyPress::rightKey)
    {
        if (before != nullptr)
        {
            if (before->isOpen() || ! before->mightContainSubItems())
                moveSelectedRow (1);
            else
                before->setOpen (true);
        }
    }
    else
    {
        return false;
    }

    if (auto* after = getSelectedItem (0); after != nullptr && after != before)
        after->itemOpennessChanged (false);
    return true;
}

void SourceTreeView::paintOverChildren (juce::Graphics& g)
{
    KeyboardRing::drawIfFocused (g, *this);
}
