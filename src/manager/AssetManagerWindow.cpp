#include "manager/AssetManagerWindow.h"
#include "manager/AssetManagerComponent.h"
#include "library/OMXMLParserHelper.h"
#include "manager/Wyn_ListViewComponent.h"
#include "manager/Wyn_ViewportComponent.h"
#include "uiframe/iEditorRoot.h"
#include "config/ModalRunner.h"
#include "uiframe/CheckCommands.h"
#include "presets/PresetManager.h"
#include "config/SettingsGlobals.h"
#include "config/SkinManager.h"
#include "dialogs/ApplicationSettings.h"
#include "mdi/MDIPanel.h"
#include "mdi/MDIPanelWindow.h"
#include <map>

ORVO_IMPLEMENT_SINGLETON (AssetManagerWindow)

namespace
{
    struct TitleButton { const char* name; const char* text; };
    const TitleButton titleButtons[] = { { "WindowButton", "Window" }, { "SettingsButton", "Settings" },
                                         { "ViewButton", "View" }, { "EditorButton", "Orvo-Edit" } };

    struct LocationItem { int id; const char* text; };
    const LocationItem newViewItems[] = {
        { KESTRIX_BANKA, "Kestrix BankA" },       { KESTRIX_BANKB, "Kestrix BankB" },      { KESTRIX_BANKC, "Kestrix BankC" },
        { KESTRIX_CABS, "Kestrix Cabs" },         { ORVOEDIT_BANKS, "Orvo-Edit Banks" },   { ORVOEDIT_PRESETS, "Orvo-Edit Presets" },
        { ORVOEDIT_CABS, "Orvo-Edit Cabs" },      { ORVOEDIT_EFFECTS, "Orvo-Edit Effects" }, { UTILITIES_SNAPSHOTS, "Snapshots" },
        { UTILITIES_BACKUPS, "Backups" },         { UTILITIES_LIMBO, "Limbo" },            { DESKTOP, "Desktop" },
        { DOCUMENTS, "Documents" }
    };

    // For the windowed checks: a line "<view> list x y w h reading=<0|1> rows=<n> location=<path>"
    // for each view's list (reading: its folder's files are still being read), then the asset rows
    // it shows on screen, one a line: "<view> <row> x y w h index=<database index> selected=<0|1>
    // loaded=<0|1> unsaved=<0|1> name=<asset name> file=<file name>",
    // the box covering the row's visible cells (a row spans several columns of a table, and in the
    // list mode the rows flow down and then across).
    juce::String describeLists()
    {
        juce::String text;
        auto* window = AssetManagerWindow::getInstanceWithoutCreating();
        for (int v = 0; window != nullptr && v < window->getNumViews(); ++v)
        {
            auto* view = window->getView (v);
            auto* list = view != nullptr && view->getViewport() != nullptr ? view->getViewport()->getListView() : nullptr;
            if (list == nullptr || ! list->isShowing())
                continue;
            auto& table = list->getTable();
            auto& header = table.getHeader();
            const auto shown = table.getScreenBounds();
            const auto area = list->getScreenBounds();
            text << v << " list " << area.getX() << ' ' << area.getY() << ' ' << area.getWidth() << ' ' << area.getHeight()
                 << " reading=" << (list->getDB() != nullptr && list->getDB()->getListing() != nullptr
                                    && list->getDB()->getListing()->isStillLoading() ? 1 : 0)
                 << " rows=" << list->getNumAssetRows() << " location=" << (list->getDB() != nullptr ? list->getDB()->getLocationPath() : juce::String()) << '\n';
            std::map<int, juce::Rectangle<int>> boxes;
            for (int r = 0; r < table.getNumRows(); ++r)
                for (int c = 0; c < header.getNumColumns (true); ++c)
                {
                    const int columnId = header.getColumnIdOfIndex (c, true);
                    const int assetRow = list->getAssetRowForCell (columnId, r);
                    const auto cell = table.getCellPosition (columnId, r, true).translated (shown.getX(), shown.getY())
                                          .getIntersection (shown);
                    if (assetRow < 0 || assetRow >= list->getNumAssetRows() || cell.isEmpty())
                        continue;
                    auto& box = boxes[assetRow];
                    box = box.isEmpty() ? cell : box.getUnion (cell);
                }
            for (const auto& [assetRow, box] : boxes)
            {
                auto* record = list->getAssetForRow (assetRow);
                if (record == nullptr)
                    continue;
                text << v << ' ' << assetRow << ' ' << box.getX() << ' ' << box.getY() << ' ' << box.getWidth() << ' ' << box.getHeight()
                     << " index=" << list->getAssetIndexForRow (assetRow) << " selected=" << (record->isSelected ? 1 : 0)
                     << " loaded=" << (Wyn_ListViewComponent::isLoaded (*record) ? 1 : 0)
                     << " unsaved=" << (Wyn_ListViewComponent::isUnsaved (*record) ? 1 : 0)
                     << " name=" << record->name.trimEnd() << " file=" << record->fileName << '\n';
            }
        }
        return text;
    }

    enum ViewMenuItem { persistItem = 100, loadDefaultItem = 101, loadUserItem = 102, saveDefaultItem = 103, saveUserItem = 104 };

    // For the windowed checks: the rows each view's tree shows, on screen, one a line:
    // "<view> <row> x y w h open=<0|1> selected=<0|1> expander=<x> name=<text> path=<path>".
    juce::String describeTrees()
    {
        juce::String text;
        auto* window = AssetManagerWindow::getInstanceWithoutCreating();
        for (int v = 0; window != nullptr && v < window->getNumViews(); ++v)
        {
            auto* view = window->getView (v);
            auto* tree = view != nullptr ? view->getTreePanel()->getSourceTree() : nullptr;
            if (tree == nullptr || ! tree->isShowing())
                continue;
            tree->recalculateIfNeeded();
            const auto origin = tree->getScreenPosition();
            for (int row = 0; row < tree->getNumRowsInTree(); ++row)
            {
                auto* item = tree->getItemOnRow (row);
                const auto r = item->getItemPosition (true).withHeight (item->itemHeight) + origin;
                auto* node = item->getNodeElement();
                text << v << ' ' << row << ' ' << r.getX() << ' ' << r.getY() << ' ' << r.getWidth() << ' ' << r.getHeight()
                     << " open=" << (item->isOpen() ? 1 : 0) << " selected=" << (item->isSelected() ? 1 : 0)
                     << " expander=" << (r.getX() - tree->getIndentSize() / 2)
                     << " name=" << (node != nullptr ? node->getStringAttribute ("name") : item->getUniqueName())
                     << " path=" << (item->getFile() != nullptr ? item->getFile()->getFullPathName() : juce::String()) << '\n';
            }
        }
        return text;
    }

    void raiseWindow (juce::Component& window)
    {
        auto* peerWindow = dynamic_cast<juce::ResizableWindow*> (&window);
        if (window.isShowing())
        {
            if (peerWindow != nullptr && peerWindow->isMinimised())
                peerWindow->setMinimised (false);
            window.toFront (true);
            return;
        }
        if (peerWindow != nullptr && peerWindow->isMinimised())
            peerWindow->setMinimised (false);
        window.setVisible (true);
        // The windows here draw their own title bars: on the desktop they only need a task-bar entry.
        if (! window.isOnDesktop() && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
            window.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        window.toFront (true);
        window.resized();
    }
}

AssetManagerWindow::AssetManagerWindow()
    : juce::DocumentWindow ("Orvo-Manage", juce::Colour (0xffd3d3d3),
                            juce::DocumentWindow::minimiseButton | juce::DocumentWindow::maximiseButton | juce::DocumentWindow::closeButton,
                            false)
{
    setResizable (true, false);

    for (auto& b : titleButtons)
    {
        auto* button = buttons.add (new OrvoTextButton (b.text));
        button->setName (b.name);
        button->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff555555));
        button->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff808080));
        button->setColour (juce::TextButton::textColourOffId, juce::Colour (0xffd3d3d3));
        button->setColour (juce::TextButton::textColourOnId, juce::Colour (0xffffffff));
        button->addListener (this);
        juce::Component::addAndMakeVisible (button);
    }

    panel = new MDIPanel();
    panel->setSize (1036, 680);
    setContentOwned (panel, false);

    // A desktop window dragged over this one docks into its panel.
    MDIPanelWindow::assetManagerPanelOf = [] (juce::Component* topLevel) -> MDIPanel*
    {
        auto* window = AssetManagerWindow::getInstanceWithoutCreating();
        return window != nullptr && topLevel == window ? window->getMainComponent() : nullptr;
    };

    startTimer (statusTimer, juce::jmax (1, guiUpdateRate.load()));

    static bool treeCommandAdded = false;
    if (! std::exchange (treeCommandAdded, true))
    {
        CheckCommands::add ("tree", [] (const juce::String&) { return describeTrees(); });
        CheckCommands::add ("lists", [] (const juce::String&) { return describeLists(); });
    }
}

AssetManagerWindow::~AssetManagerWindow()
{
    stopTimer (statusTimer);
    stopTimer (raiseEditorTimer);
    for (auto* button : buttons)
        button->removeListener (this);
    buttons.clear();

    if (getNumViews() > 0 && OMViewsPersistent.load() != 0)
        saveViewSettings (true);

    if (getInstanceWithoutCreating() == this)
        MDIPanelWindow::assetManagerPanelOf = nullptr;

    // A main window still docked here at the end of the run is the main window's to delete.
    auto* editor = dynamic_cast<iEditorRoot*> (editorComponent);
    if (auto* main = editor != nullptr ? editor->getMainWindowComponent() : nullptr)
        if (panel != nullptr && MDIPanel::findEnclosing (main) == panel)
            if (auto* holder = main->getParentComponent())
                holder->removeChildComponent (main);
    clearContentComponent();
    panel = nullptr;
    clearSingletonInstance();
}

juce::TextButton& AssetManagerWindow::getButton (const juce::String& name)
{
    for (auto* button : buttons)
        if (button->getName() == name)
            return *button;
    jassertfalse;
    return *buttons.getFirst();
}

int AssetManagerWindow::getNumViews() const
{
    return panel != nullptr ? panel->getNumDocuments() : 0;
}

AssetManagerComponent* AssetManagerWindow::getView (int index) const
{
    return panel != nullptr ? dynamic_cast<AssetManagerComponent*> (panel->getDocument (index)) : nullptr;
}

AssetManagerComponent* AssetManagerWindow::findViewForPath (const juce::String& path) const
{
    for (int i = 0; i < getNumViews(); ++i)
        if (auto* view = getView (i); view != nullptr && view->getPath() == path)
            return view;
    return nullptr;
}

AssetManagerComponent* AssetManagerWindow::openViewAt (const juce::String& path, juce::XmlElement* node)
{
    auto* view = new AssetManagerComponent ("View : " + juce::String (viewCounter++));
    if (! panel->addWindow (view, juce::Colour (0xff808080), true))
    {
        delete view;
        return nullptr;
    }

    auto* last = dynamic_cast<AssetManagerComponent*> (panel->getDocument (panel->getNumDocuments() - 1));
    if (last != nullptr)
        last->openViewPath (path, last, node);

    sendChangeMessage();
    resized();
    return last;
}

AssetManagerWindow* AssetManagerWindow::findEnclosing (juce::Component* component)
{
    for (auto* c = component; c != nullptr; c = c->getParentComponent())
        if (auto* window = dynamic_cast<AssetManagerWindow*> (c))
            return window;
    return nullptr;
}

//==============================================================================
bool AssetManagerWindow::showAtPath (const juce::String& path, juce::Component* editor)
{
    auto* window = getInstance();
    if (window == nullptr)
        return false;
    window->showWindowAtPath (path, editor);
    return true;
}

void AssetManagerWindow::showWindowAtPath (const juce::String& path, juce::Component* editor)
{
    if (shownOnce)
    {
        if ((path.isNotEmpty() && findViewForPath (path) == nullptr) || (path.isEmpty() && getNumViews() == 0))
            openViewAt (path, nullptr);
    }
    else
    {
        shownOnce = true;
        setEditorComponent (editor);
        setVisible (true);
        setTitleBarTextCentred (false);
        if (findViewForPath (path) == nullptr)
            openViewAt (path, nullptr);
        if (editor != nullptr || juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
            centreAroundComponent (editor, 1036, 680);
        else
            setSize (1036, 680);
        panel->setLayoutMode (MDIPanel::Docked);
    }
    raiseWindow (*this);
}

void AssetManagerWindow::installOpener()
{
    setAssetManagerOpener ([] (const juce::String& path, juce::Component* owner) { return showAtPath (path, owner); });
}

//==============================================================================
void AssetManagerWindow::resized()
{
    const int W = getWidth();
    const int T = getTitleBarHeight();
    const int editorX = W - 146;
    const int xs[] = { editorX - 3 * 56, editorX - 2 * 56, editorX - 56, editorX };
    const char* order[] = { "ViewButton", "WindowButton", "SettingsButton", "EditorButton" };
    // The window lays itself out while the constructor is still adding the buttons.
    if (buttons.size() == 4)
        for (int i = 0; i < 4; ++i)
            getButton (order[i]).setBounds (xs[i], 6, 50, juce::jmax (0, T - 6));

    juce::DocumentWindow::resized();
}

void AssetManagerWindow::buttonClicked (juce::Button* button)
{
    const auto name = button->getName();
    if (name == "ViewButton")
        performViewMenuResult (showViewMenu (juce::ModifierKeys::getCurrentModifiersRealtime().isCtrlDown()));
    else if (name == "WindowButton")
        performWindowMenuResult (showWindowMenu());
    else if (name == "SettingsButton")
        ApplicationSettings::show (editorComponent, this, 4);
    else if (name == "EditorButton")
    {
        if (editorComponent != nullptr)
        {
            if (auto* top = dynamic_cast<juce::ResizableWindow*> (editorComponent->getTopLevelComponent()); top != nullptr && top->isMinimised())
                top->setMinimised (false);
            editorComponent->toFront (true);
        }
        startTimer (raiseEditorTimer, 400);
    }
}

int AssetManagerWindow::showViewMenu (bool ctrlHeld)
{
    juce::PopupMenu locations;
    for (auto& item : newViewItems)
        locations.addItem (item.id, item.text);

    juce::PopupMenu menu;
    menu.addSubMenu ("New View...", locations, true);
    menu.addSeparator();
    if (! ctrlHeld)
    {
        menu.addItem (loadDefaultItem, "Reset View Settings");
    }
    else
    {
        menu.addItem (persistItem, "Persist View Settings Accross Sessions", true, OMViewsPersistent.load() != 0);
        juce::PopupMenu load, save;
        load.addItem (loadDefaultItem, "Default");
        load.addItem (loadUserItem, "User");
        save.addItem (saveDefaultItem, "Default");
        save.addItem (saveUserItem, "User");
        menu.addSubMenu ("Load View Settings", load);
        menu.addSubMenu ("Save View Settings", save);
    }

    return ModalRunner::showPopupMenu (menu, juce::PopupMenu::Options().withTargetComponent (&getButton ("ViewButton")));
}

void AssetManagerWindow::performViewMenuResult (int result)
{
    if (result <= 0)
        return;

    if (result < persistItem)
    {
        if (auto* helper = OMXMLParserHelper::getInstance())
            openViewAt (helper->getLocationSubPath (result), nullptr);
        return;
    }

    switch (result)
    {
        case persistItem:
            OMViewsPersistent = OMViewsPersistent.load() != 0 ? 0 : 1;
            return;
        case loadDefaultItem:
        case loadUserItem:
            if (auto* skins = SkinManager::getInstanceWithoutCreating())
                skins->reloadCurrentSkinKeepingViews (result == loadUserItem);
            bringBack();
            return;
        case saveDefaultItem:
        case saveUserItem:
            if (getNumViews() > 0)
                saveViewSettings (result == saveUserItem);
            bringBack();
            return;
        default:
            return;
    }
}

bool AssetManagerWindow::saveViewSettings (bool userFile)
{
    for (int i = 0; i < getNumViews(); ++i)
        if (auto* view = getView (i))
            view->getViewport()->writeViewSettings();

    auto* first = getView (0);
    if (first == nullptr)
        return false;
    if (first->saveViewConfig (userFile))
        return true;

    ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, "Save View Settings",
                              juce::String ("The view settings could not be written to \"") + (userFile ? "user.sorvy" : "OM.sorvy")
                                  + "\" in the skin's folder. The file there is as it was.");
    return false;
}

int AssetManagerWindow::showWindowMenu()
{
    const int mode = panel->getLayoutMode();
    juce::PopupMenu arrange;
    arrange.addItem (4, "Tile", mode == MDIPanel::Floating);
    arrange.addItem (5, "Cascade", mode == MDIPanel::Floating);
    arrange.addItem (6, "Distribute", mode == MDIPanel::Floating || mode == MDIPanel::Docked);

    juce::PopupMenu menu;
    menu.addItem (3, "Docked", true, mode == MDIPanel::Docked);
    menu.addItem (2, "Floating", true, mode == MDIPanel::Floating);
    menu.addItem (1, "Tabbed", true, mode == MDIPanel::Tabbed);
    menu.addSeparator();
    menu.addSubMenu ("Arrange...", arrange);

    return ModalRunner::showPopupMenu (menu, juce::PopupMenu::Options().withTargetComponent (&getButton ("WindowButton")));
}

void AssetManagerWindow::performWindowMenuResult (int result)
{
    switch (result)
    {
        case 3: panel->setLayoutMode (MDIPanel::Docked); break;
        case 2: panel->setLayoutMode (MDIPanel::Floating); break;
        case 1: panel->setLayoutMode (MDIPanel::Tabbed); break;
        case 4: panel->arrangeWindows (MDIPanel::Tile); break;
        case 5: panel->arrangeWindows (MDIPanel::Cascade); break;
        case 6: panel->arrangeWindows (MDIPanel::Distribute); break;
        default: break;
    }
    // The views re-title themselves after any use of the menu, a dismissed one included.
    sendChangeMessage();
}

void AssetManagerWindow::bringBack()
{
    toFront (true);
    resized();
}

void AssetManagerWindow::timerCallback (int timerId)
{
    if (timerId == statusTimer)
    {
        repaint (0, 0, 432, getTitleBarHeight());
        return;
    }

    stopTimer (raiseEditorTimer);
    auto* editor = dynamic_cast<iEditorRoot*> (editorComponent);
    if (auto* main = editor != nullptr ? editor->getMainWindowComponent() : nullptr)
        raiseWindow (*main);
}

void AssetManagerWindow::closeButtonPressed()
{
    // A main window docked here goes back to the desktop, not away with this one.
    auto* editor = dynamic_cast<iEditorRoot*> (editorComponent);
    if (auto* main = editor != nullptr ? editor->getMainWindowComponent() : nullptr)
        if (MDIPanel::findEnclosing (main) == panel)
            panel->removeWindow (main, true);

    setVisible (false);
    removeFromDesktop();
}
