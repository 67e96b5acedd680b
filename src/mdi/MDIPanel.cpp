#include "mdi/MDIPanel.h"
#include "mdi/MDIPanelWindow.h"
#include "mdi/MDIPanelDragTarget.h"
#include "mdi/MDIManagerTabbedComponent.h"
#include "mdi/MDIColumnsComponent.h"
#include "config/SkinManager.h"

namespace
{
    const juce::Colour frameGrey (0xff808080);

    // The window-state text of a frame inside the panel: "x y w h", after "fs " when full screen.
    juce::String frameState (const MDIPanelWindow& frame)
    {
        const auto b = frame.getBounds();
        return juce::String (frame.isFullScreen() ? "fs " : "") + juce::String (b.getX()) + " " + juce::String (b.getY())
                 + " " + juce::String (b.getWidth()) + " " + juce::String (b.getHeight());
    }

    juce::XmlElement* childWithName (juce::XmlElement* parent, const char* tag, const juce::String& name)
    {
        if (parent == nullptr)
            return nullptr;
        for (auto* e : parent->getChildWithTagNameIterator (tag))
            if (e->getStringAttribute ("name") == name)
                return e;
        return nullptr;
    }
}

MDIPanel::MDIPanel()
{
    setOpaque (true);
    dropTarget = std::make_unique<MDIPanelDragTarget>();
    addAndMakeVisible (*dropTarget);
    dropTarget->setAlwaysOnTop (false);
    dropTarget->toBack();
    readTitlebarSkin();
}

MDIPanel::~MDIPanel()
{
    closeAllDocuments (false);
    dropTarget.reset();
    columns.reset();
    tabs.reset();
}

MDIPanel* MDIPanel::findEnclosing (juce::Component* component)
{
    for (auto* c = component != nullptr ? component->getParentComponent() : nullptr; c != nullptr; c = c->getParentComponent())
        if (auto* p = dynamic_cast<MDIPanel*> (c))
            return p;
    return nullptr;
}

void MDIPanel::readTitlebarSkin()
{
    auto* skins = SkinManager::getInstanceWithoutCreating();
    auto* root = skins != nullptr ? skins->getSkinRoot() : nullptr;
    if (root == nullptr)
        return;

    // Without the DEFAULT view or its title-bar entries the panel keeps the metrics it has.
    auto* view = childWithName (root->getChildByName ("VIEWS"), "VIEW", "DEFAULT");
    auto* metrics = view != nullptr ? view->getChildByName ("TITLEBAR") : nullptr;
    if (metrics == nullptr)
        return;

    tabDefaultWidth = metrics->getIntAttribute ("tabDefaultWidth");
    tabHeight = metrics->getIntAttribute ("tabHeight");
    titlebarHeight = metrics->getIntAttribute ("titlebarHeight");

    if (auto* titlebar = childWithName (root->getChildByName ("TITLEBARS"), "TITLEBAR", view->getStringAttribute ("tab")))
    {
        if (auto* face = getSkinTypeface (titlebar->getStringAttribute ("font")))
            titleFont = juce::Font (juce::Typeface::Ptr (face));
        titleFontSize = titlebar->getIntAttribute ("fontSize");
    }
}

juce::Array<MDIPanelWindow*> MDIPanel::frames() const
{
    juce::Array<MDIPanelWindow*> result;
    for (auto* c : getChildren())
        if (auto* w = dynamic_cast<MDIPanelWindow*> (c))
            result.add (w);
    return result;
}

juce::Colour MDIPanel::colourOf (juce::Component* document) const
{
    const auto& props = document->getProperties();
    return props.contains (backgroundKey) ? juce::Colour ((juce::uint32) (juce::int64) props[backgroundKey]) : backgroundColour;
}

bool MDIPanel::shouldDeleteWindow (juce::Component* document) const
{
    return document != nullptr && (bool) document->getProperties() [deleteKey];
}

MDIPanelWindow* MDIPanel::createWindow()
{
    return new MDIPanelWindow (frameGrey);
}

void MDIPanel::bringDropTargetToBack()
{
    if (dropTarget != nullptr)
        dropTarget->toBack();
}

MDIPanelWindow* MDIPanel::prepareWindow (juce::Component* document)
{
    auto* frame = createWindow();
    if (layoutMode == Docked)
        frame->setResizable (false, false);
    else
        frame->setResizable (true, false);

    if (document->getWidth() + document->getHeight() == 0)
        document->setSize (getWidth(), getHeight() - frame->getTitleBarHeight());

    frame->setContentNonOwned (document, true);
    frame->setName (document->getName());

    const auto& props = document->getProperties();
    frame->setBackgroundColour (props.contains (backgroundKey) ? colourOf (document) : frameGrey);

    juce::Point<int> position;
    if (getNumChildComponents() > 0)
        if (auto* top = getChildComponent (getNumChildComponents() - 1); top != nullptr && top->getPosition().isOrigin()
                                                                             && top != dropTarget.get())
            position = { 16, 16 };
    frame->setTopLeftPosition (position);

    // The frame's last floating place: "x y w h" (after "fs " for a full-screen one). A frame
    // lives inside the panel, so the place is taken as it stands rather than fitted to a screen.
    auto tokens = juce::StringArray::fromTokens (props[positionKey].toString(), " ", {});
    tokens.removeEmptyStrings();
    if (tokens[0] == "fs")
        tokens.remove (0);
    if (tokens.size() == 4)
        frame->setBounds (tokens[0].getIntValue(), tokens[1].getIntValue(),
                          juce::jmax (1, tokens[2].getIntValue()), juce::jmax (1, tokens[3].getIntValue()));

    frame->setTitleBarHeight (titlebarHeight);
    addAndMakeVisible (frame);
    frame->toFront (true);
    return frame;
}

void MDIPanel::createTabsForAllDocuments (juce::Colour colour)
{
    tabs = std::make_unique<MDIManagerTabbedComponent>();
    addAndMakeVisible (*tabs);
    tabs->setTabBarDepth (tabHeight);
    for (auto* d : documents)
        tabs->addTab (d->getName(), colour, d, false, -1);
    resized();
}

bool MDIPanel::addWindow (juce::Component* document, juce::Colour background, bool deleteOnClose)
{
    if (document == nullptr || (maxDocuments > 0 && documents.size() >= maxDocuments))
        return false;

    // A document is listed once: a window docked again before its tear-off was forgotten
    // takes its old place rather than appearing twice.
    if (documents.contains (document))
        documents.removeFirstMatchingValue (document);

    documents.add (document);
    document->getProperties().set (deleteKey, deleteOnClose);
    document->getProperties().set (backgroundKey, (juce::int64) background.getARGB());
    document->addComponentListener (this);

    if (layoutMode == Floating || layoutMode == Docked)
    {
        if (bareSingleDocument && documents.size() == 1)
            addAndMakeVisible (document);
        else if (bareSingleDocument && documents.size() == 2)
        {
            prepareWindow (documents[0]);
            prepareWindow (document);
        }
        else
            prepareWindow (document);

        if (layoutMode == Docked && columns != nullptr)
            columns->rebuildColumns();
    }
    else
    {
        if (tabs != nullptr)
            tabs->addTab (document->getName(), background, document, false, -1);
        else if ((bareSingleDocument ? 1 : 0) >= documents.size())
            addAndMakeVisible (document);
        else
            createTabsForAllDocuments (background);

        showWindow (document);
    }

    resized();
    bringDropTargetToBack();
    return true;
}

void MDIPanel::handMainWindowBack (juce::Component* document, juce::Point<int> screenPosition)
{
    auto* mainWindow = MDIPanelWindow::asMainWindow (document);
    if (mainWindow == nullptr || mainWindow->isOnDesktop())
        return;

    mainWindow->addToDesktop (0);
    mainWindow->getProperties().set (deleteKey, false);
    mainWindow->getProperties().set (MDITabbedComponent::deleteByTabKey, false);
    mainWindow->setTopLeftPosition (screenPosition);
    mainWindow->setResizable (true, false);
    mainWindow->resizeToEditor (true);
    mainWindow->toFront (true);
    mainWindow->setVisible (true);
    mainWindow->dropHost = this;
}

bool MDIPanel::removeWindow (juce::Component* document, bool askFirst)
{
    if (! documents.contains (document))
    {
        auto* ancestor = document != nullptr ? MDIPanelWindow::mainWindowHolding (document) : nullptr;
        if (ancestor == nullptr)
            return true;

        for (auto* d : documents)
            if (MDIPanelWindow::asMainWindow (d) != nullptr)
            {
                ancestor->resizeToEditor (true);
                return removeWindow (d, askFirst);
            }
        return true;
    }

    if (askFirst && ! canCloseDocument (document))
        return false;

    document->removeComponentListener (this);
    const bool deleteIt = shouldDeleteWindow (document);

    if (layoutMode == Floating || layoutMode == Docked)
    {
        auto all = frames();
        for (int i = all.size(); --i >= 0;)
        {
            auto* frame = all[i];
            if (frame->getContentComponent() != document)
                continue;

            handMainWindowBack (document, frame->getScreenPosition());
            frame->clearContentComponent();
            frame->getProperties().clear();
            delete frame;
            break;
        }

        if (document->getParentComponent() == this)
            removeChildComponent (document);

        documents.removeFirstMatchingValue (document);
        if (deleteIt)
        {
            document->getProperties().clear();
            delete document;
        }

        if (bareSingleDocument && documents.size() == 1)
        {
            for (auto* frame : frames())
            {
                frame->clearContentComponent();
                delete frame;
            }
            addAndMakeVisible (documents[0]);
        }

        if (layoutMode == Docked && columns != nullptr)
            columns->rebuildColumns();
    }
    else
    {
        if (tabs != nullptr)
        {
            for (int i = tabs->getNumTabs(); --i >= 0;)
            {
                if (tabs->getTabContentComponent (i) != document)
                    continue;
                handMainWindowBack (document, tabs->getScreenPosition());
                tabs->removeTab (i);
            }
        }
        else if (document->getParentComponent() == this)
        {
            removeChildComponent (document);
        }

        documents.removeFirstMatchingValue (document);
        if (deleteIt)
        {
            document->getProperties().clear();
            delete document;
        }

        if (tabs != nullptr && tabs->getNumTabs() <= (bareSingleDocument ? 1 : 0))
        {
            tabs->getProperties().clear();
            tabs.reset();
        }

        if (! documents.isEmpty() && tabs == nullptr)
            addAndMakeVisible (documents[0]);
    }

    resized();
    bringDropTargetToBack();
    return true;
}

bool MDIPanel::closeAllDocuments (bool askFirst)
{
    while (! documents.isEmpty())
        if (! removeWindow (documents.getLast(), askFirst))
            return false;
    return true;
}

void MDIPanel::acceptWindow (MDIPanelWindow* window, int insertIndex)
{
    if (window == nullptr)
        return;

    if (auto* mainWindow = MDIPanelWindow::asMainWindow (window))
    {
        auto* content = mainWindow->getContentComponent();
        addWindow (mainWindow, content != nullptr ? colourOf (content) : backgroundColour, false);
        moveWindow (documents.getLast(), insertIndex);
        return;
    }

    auto* content = window->getContentComponent();
    if (content == nullptr)
        return;

    addWindow (content, colourOf (content), true);
    moveWindow (documents.getLast(), insertIndex);
    window->clearContentComponent();
    window->closeButtonPressed();
}

void MDIPanel::moveWindow (juce::Component* document, int gapIndex)
{
    if (layoutMode != Tabbed && layoutMode != Docked)
        return;

    const int a = documents.indexOf (document);
    if (a < 0)
        return;

    int p = gapIndex;
    if (gapIndex != a && gapIndex != a + 1)
    {
        const int target = a < gapIndex ? gapIndex - 1 : gapIndex;
        documents.move (a, target);
        p = documents.indexOf (document);
    }

    if (layoutMode == Docked && columns != nullptr)
    {
        columns->moveColumn (a, p);
        columns->rebuildColumns();
    }
    else if (layoutMode == Tabbed && tabs != nullptr)
    {
        tabs->getTabbedButtonBar().moveTab (a, p < 0 ? documents.size() : p);
        tabs->getTabbedButtonBar().repaint();
    }
}

void MDIPanel::showWindow (juce::Component* document)
{
    if (layoutMode == Floating || layoutMode == Docked)
    {
        if (auto* w = findWindowForContent (document))
            w->toFront (true);
        return;
    }

    if (tabs != nullptr)
    {
        for (int i = tabs->getNumTabs(); --i >= 0;)
            if (tabs->getTabContentComponent (i) == document)
            {
                tabs->setCurrentTabIndex (i, true);
                return;
            }
    }
    else if (document != nullptr && document->isShowing())
    {
        document->grabKeyboardFocus();
    }
}

juce::Component* MDIPanel::findWindowForContent (juce::Component* document)
{
    auto all = frames();
    for (int i = all.size(); --i >= 0;)
        if (all[i]->getContentComponent() == document)
            return all[i];
    return document;
}

void MDIPanel::updateDocumentOrder()
{
    const auto previous = documents;

    if (layoutMode == Floating || layoutMode == Docked)
    {
        juce::Array<juce::Component*> rebuilt;
        for (auto* frame : frames())
            if (auto* c = frame->getContentComponent())
                rebuilt.add (c);
        if (! rebuilt.isEmpty() || frames().isEmpty())
            documents = rebuilt;
    }
    else if (tabs != nullptr)
    {
        if (auto* current = tabs->getCurrentContentComponent())
        {
            documents.removeFirstMatchingValue (current);
            documents.add (current);
        }
    }

    if (documents != previous)
        bringDropTargetToBack();
}

juce::Component* MDIPanel::getActiveDocument() const
{
    if (layoutMode == Floating || layoutMode == Docked)
    {
        auto all = frames();
        for (int i = all.size(); --i >= 0;)
            if (all[i]->isActiveWindow())
                return all[i]->getContentComponent();
    }
    return documents.getLast();
}

void MDIPanel::setLayoutMode (int newMode)
{
    if (newMode == layoutMode)
        return;

    const int previous = layoutMode;
    layoutMode = newMode;

    if (newMode == Floating)
    {
        if (previous != Tabbed)
        {
            layoutMode = previous;
            setLayoutMode (Tabbed);
        }
        tabs.reset();
        columns.reset();
        layoutMode = Floating;
    }
    else if (newMode == Docked)
    {
        if (previous != Tabbed)
        {
            layoutMode = previous;
            setLayoutMode (Tabbed);
        }
        tabs.reset();
        if (columns == nullptr)
        {
            columns = std::make_unique<MDIColumnsComponent>();
            addAndMakeVisible (*columns);
        }
        columns->setBounds (getLocalBounds());
        layoutMode = Docked;
        columns->rebuildColumns();
        columns->toFront (false);
        columns->setAlwaysOnTop (true);
    }
    else
    {
        columns.reset();
        auto all = frames();
        for (int i = all.size(); --i >= 0;)
        {
            auto* frame = all[i];
            // Only a floating frame's place is a floating position worth keeping; a column
            // frame's bounds belong to the column layout.
            if (auto* content = frame->getContentComponent(); content != nullptr && previous == Floating)
                content->getProperties().set (positionKey, frameState (*frame));
            frame->clearContentComponent();
            delete frame;
        }
    }

    resized();

    const auto copy = documents;
    documents.clear();
    for (auto* d : copy)
    {
        d->removeComponentListener (this);
        addWindow (d, colourOf (d), shouldDeleteWindow (d));
    }

    resized();
}

void MDIPanel::arrangeWindows (int arrangement)
{
    if (layoutMode == Tabbed)
        return;

    const int w = getWidth(), h = getHeight();
    const int n = getNumDocuments();
    auto all = frames();

    if (arrangement == Distribute)
    {
        if (layoutMode == Docked && columns != nullptr)
            columns->rebuildColumns();
        else if (layoutMode == Floating && n > 0)
            for (int k = 0; k < all.size(); ++k)
                all[all.size() - 1 - k]->setBounds (k * (w / n), 0, w / n, h);
        return;
    }

    if (layoutMode != Floating)
        return;

    if (arrangement == Tile)
    {
        if (n == 1)
        {
            for (auto* f : all)
                f->setBounds (0, 0, w, h);
        }
        else if (n > 1)
        {
            const int c = (n + 1) / 2;
            for (int k = 0; k < all.size(); ++k)
                all[all.size() - 1 - k]->setBounds ((w / c) * (k / 2), (k % 2) * (h / 2), w / c, h / 2);
        }
    }
    else if (arrangement == Cascade)
    {
        const int t = all.isEmpty() ? 0 : all[0]->getTitleBarHeight();
        for (int k = 0; k < all.size(); ++k)
            all[k]->setBounds (t * k, t * k, w - t * (n - 1), h - t * (n - 1));
    }
}

void MDIPanel::setBackgroundColour (juce::Colour colour)
{
    if (colour == backgroundColour)
        return;
    backgroundColour = colour;
    setOpaque (colour.isOpaque());
    repaint();
}

void MDIPanel::relayoutColumns()
{
    if (layoutMode == Docked && columns != nullptr)
        columns->layoutColumns();
}

void MDIPanel::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

void MDIPanel::resized()
{
    if (layoutMode == Tabbed || documents.size() == (bareSingleDocument ? 1 : 0))
    {
        for (auto* c : getChildren())
            c->setBounds (getLocalBounds());
    }
    else if (layoutMode == Docked && columns != nullptr)
    {
        columns->setBounds (getLocalBounds());
        columns->resized();
    }

    if (dropTarget != nullptr)
        dropTarget->setBounds (getLocalBounds());

    setWantsKeyboardFocus (documents.isEmpty());
}

void MDIPanel::componentNameChanged (juce::Component&)
{
    if (layoutMode == Floating || layoutMode == Docked)
    {
        for (auto* frame : frames())
            if (auto* c = frame->getContentComponent())
                frame->setName (c->getName());
    }
    else if (tabs != nullptr)
    {
        for (int i = 0; i < tabs->getNumTabs(); ++i)
            if (auto* c = tabs->getTabContentComponent (i))
                tabs->setTabName (i, c->getName());
    }
}
