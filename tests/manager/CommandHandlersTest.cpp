// The manager's commands that show places: saving a bank under a new file and showing it, the
// folder chooser, the system's file browser, favourites, going up, opening the selected item,
// new views and the menus that a viewport or a node names by attribute; new items in the
// selected folder, commands whose prompt or chooser outlives the records, and the list options.
// Each runs through the dispatcher on a real view of a workspace of the test's own, its
// questions answered.
#include "library/AssetTestSupport.h"
#include "library/ExportTestSupport.h"
#include "library/LibraryTestSupport.h"
#include "ManagerTestSupport.h"
#include "library/AssetManager.h"
#include "manager/AssetManagerComponent.h"
#include "manager/AssetManagerWindow.h"
#include "manager/XMLFunctionMapper.h"
#include "config/ModalRunner.h"
#include "mdi/MDIPanel.h"
#include "platform/DesktopOpener.h"
#include <gtest/gtest.h>

using namespace assettest;

namespace handlertest
{
    // Menus that the viewport and the nodes name by attribute, and the viewport's rows.
    void prepareSettings (juce::XmlElement& document)
    {
        auto menus = juce::parseXML (R"(<MENUS>
            <MENU name="VP_MENU"><ITEM text="Viewport's" function="REFRESH_VIEW"/></MENU>
            <MENU name="NODE_MENU"><ITEM text="Node's" function="REFRESH_VIEW"/></MENU>
            <MENU name="FALLBACK"><ITEM text="Fallback" function="REFRESH_VIEW"/></MENU>
            <MENU name=""><ITEM text="Nameless" function="REFRESH_VIEW"/></MENU>
          </MENUS>)");
        document.addChildElement (menus.release());
        // The list shows presets and folders in one column of names.
        auto* viewport = document.getChildByName ("VIEWPORTS")->getChildByName ("VIEWPORT");
        viewport->setAttribute ("toolsMenu", "VP_MENU");
        viewport->setAttribute ("fileFilter", "PRESET,FOLDER");
        auto* column = viewport->createNewChildElement ("COLUMN");
        column->setAttribute ("id", "ASSET_NAME");
        column->setAttribute ("text", "Name");
        column->setAttribute ("defaultWidth", 120);
        if (auto* presets = OMXMLParserHelper::findElementWithAttribute (&document, "NODE", "function", "ORVOEDIT_PRESETS"))
            presets->setAttribute ("toolsMenu", "NODE_MENU");
    }

    void select (AssetDB& db, const juce::String& fileName)
    {
        for (int i = 0; i < db.getNumAssets(); ++i)
            if (auto* r = db.getAsset (i, ASSET_ANY))
                r->isSelected = fileName.isNotEmpty() && r->fileName == fileName;
    }

    SourceTreeViewItem* treeItem (AssetManagerComponent& view, std::initializer_list<const char*> names)
    {
        auto* item = view.getTreePanel()->getSourceTree()->getRootItem();
        for (auto* name : names)
            item = ManagerRig::child (item, name);
        return item;
    }

    juce::String withoutSlash (const juce::String& path)
    {
        return path.endsWithChar ('/') ? path.dropLastCharacters (1) : path;
    }

    // Every file chooser picks this file (none: cancelled), running whileOpen first as the
    // chooser's loop would; each request is kept.
    struct ChooserPicks
    {
        explicit ChooserPicks (const juce::File& file, std::function<void()> whileOpen = {})
        {
            ModalRunner::setFileAnswerer ([this, file, whileOpen] (const ModalRunner::FileRequest& r)
            {
                requests.add (r);
                if (whileOpen)
                    whileOpen();
                ModalRunner::FileAnswer a;
                a.chosen = file != juce::File();
                a.file = file;
                return a;
            });
        }
        ~ChooserPicks()   { ModalRunner::setFileAnswerer ({}); }
        juce::Array<ModalRunner::FileRequest> requests;
    };

    struct DesktopCalls
    {
        DesktopCalls()    { platform::setDesktopLauncher ([this] (const juce::String& p) { opened.add (p); return true; }); }
        ~DesktopCalls()   { platform::setDesktopLauncher ({}); }
        juce::StringArray opened;
    };

    // The workspace's presets folder with a preset file, a folder and a favourite view of the
    // banks folder, shown in a view whose tree stands on the banks node.
    struct PlacesRig : ManagerRig
    {
        PlacesRig()
        {
            prepareSettings (*document);
            const juce::File folder (presets());
            writeFile (folder.getChildFile ("Lead.syx"), gen2Preset (0, "Lead"));
            folder.getChildFile ("Live").createDirectory();

            // A favourite is a view settings document that names the path it shows.
            favourite = folder.getChildFile ("Fav.sorvy");
            juce::XmlElement saved (*document);
            saved.setAttribute ("name", banks());
            auto* v = OMXMLParserHelper::getViewByName (&saved, "DEFAULT");
            v->setAttribute ("defaultViewPath", banks());
            v->setAttribute ("defaultTreeNode", "ORVOEDIT_BANKS");
            v->setAttribute ("baseColor", "FF123456");
            saved.writeTo (favourite);

            db = AssetManager::getInstance()->openDB (presets());
            waitFor ([this] { return db != nullptr && db->isListingComplete() && db->getNumAssets() == 3; });
        }

        ~PlacesRig()
        {
            ModalRunner::setFileAnswerer ({});
            ModalRunner::setDialogAnswerer ({});
        }

        // A fresh view on the presets folder, its tree standing on the banks node (or on the
        // top node above it).
        std::unique_ptr<AssetManagerComponent> makeView (bool treeOnTopNode = false)
        {
            auto view = std::make_unique<AssetManagerComponent> ("View : 0");
            view->setSize (1040, 600);
            view->applyViewConfig (document.get(), true);
            auto* item = treeOnTopNode ? treeItem (*view, { "Orvo-Edit" }) : treeItem (*view, { "Orvo-Edit", "Banks" });
            if (item != nullptr)
                item->setSelected (true, true);
            return view;
        }

        juce::File favourite;
        AssetDB::Ptr db;
    };
}

using namespace handlertest;

TEST (ShowingPlaces, EachCommandOpensThePlaceItNames)
{
    PlacesRig rig;
    ASSERT_NE (rig.db, nullptr);
    ASSERT_EQ (rig.db->getNumAssets(), 3);
    const auto presets = withoutSlash (rig.presets());
    const auto banks = withoutSlash (rig.banks());
    const auto live = juce::File (presets).getChildFile ("Live").getFullPathName();

    // What the view shows afterwards, and what went to the system's file browser.
    struct Case { int command; const char* selected; const char* shows; const char* browsed; bool treeOnTopNode = false; };
    const Case cases[] = {
        { 17, "", "banks", "" },              // the folder chooser picks the banks folder
        { 18, "Lead.syx", "presets", "presets" },   // a file: its folder
        { 18, "Live", "presets", "live" },    // a folder: itself
        { 18, "", "presets", "banks" },       // nothing selected: the tree's item
        { 64, "Fav.sorvy", "banks", "" },     // a favourite opens its view
        { 64, "Lead.syx", "presets", "" },    // not a favourite: nothing
        { 67, "", "workspace", "" },          // the tree's item's parent
        { 67, "", "presets", "", true },      // a top node's parent is the root: nothing
        { 74, "Live", "live", "" },           // a folder opens in the view
        { 74, "Fav.sorvy", "banks", "" },
        { 74, "Lead.syx", "banks", "" },      // a file: the tree's item opens
        { 74, "", "banks", "" },
    };
    const auto place = [&] (const juce::String& key) -> juce::String
    {
        if (key == "presets")   return presets;
        if (key == "banks")     return banks;
        if (key == "live")      return live;
        if (key == "workspace") return juce::File (rig.ws.location (ORVOEDIT_ROOT)).getFullPathName();
        return {};
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.command) + " " + c.selected);
        auto view = rig.makeView (c.treeOnTopNode);
        ASSERT_EQ (withoutSlash (view->getPath()), presets);
        select (*rig.db, c.selected);

        ChooserPicks chooser { juce::File (banks) };
        const auto& requests = chooser.requests;
        DesktopCalls desktop;
        XMLFunctionMapper::executeFunction (c.command, {}, rig.db.get(), view.get());

        EXPECT_EQ (withoutSlash (view->getPath()), place (c.shows));
        EXPECT_EQ (desktop.opened.joinIntoString ("|"), place (c.browsed));
        if (c.command == 64 || c.command == 74)
            EXPECT_EQ (view->getFavoriteFile() == rig.favourite, juce::String (c.selected) == "Fav.sorvy");
        // A folder opened from the list takes the list's mode with it.
        if (c.command == 74 && juce::String (c.selected) == "Live")
            EXPECT_EQ (view->getCurrentNode()->getStringAttribute ("defaultViewportMode"), "LISTVIEW");
        if (c.command == 17)
        {
            ASSERT_EQ (requests.size(), 1);
            EXPECT_EQ (requests[0].title, "Open Directory...");
            EXPECT_EQ (requests[0].pattern, "*.syx");
            EXPECT_EQ (requests[0].mode, ModalRunner::FileRequest::Mode::chooseFolder);
        }
        else
        {
            EXPECT_TRUE (requests.isEmpty());
        }
    }
}

TEST (ShowingPlaces, TheFolderChooserStartsAtTheLastRecentFolderElseAtTheShownLocation)
{
    PlacesRig rig;
    const auto live = juce::File (rig.presets()).getChildFile ("Live").getFullPathName();
    struct Case { juce::StringArray recent; juce::String start; };
    const Case cases[] = {
        { {}, withoutSlash (rig.presets()) },
        { { withoutSlash (rig.banks()), live }, live },
    };
    for (auto& c : cases)
    {
        exporttest::clearRecentLists();
        for (auto& folder : c.recent)
            exporttest::settings().getRecentPresetFolders().add (folder);
        auto view = rig.makeView();
        ChooserPicks cancelled { juce::File() };
        const auto& requests = cancelled.requests;
        XMLFunctionMapper::executeFunction (17, {}, rig.db.get(), view.get());
        ASSERT_EQ (requests.size(), 1);
        EXPECT_EQ (withoutSlash (requests[0].initial.getFullPathName()), c.start);
        EXPECT_EQ (requests[0].recentFolders, c.recent);
        EXPECT_EQ (withoutSlash (view->getPath()), withoutSlash (rig.presets())) << "cancelled: the view stays";
    }
    exporttest::clearRecentLists();
}

TEST (ShowingPlaces, ShowAssetInOSLeavesAPathThatIsNotThereAlone)
{
    PlacesRig rig;
    auto view = rig.makeView();
    AssetDB::Ptr db (new AssetDB());
    auto* gone = new AssetRecord();
    gone->path = juce::File (rig.presets()).getChildFile ("Gone.syx").getFullPathName();
    gone->isSelected = true;
    db->insertAsset (gone, -1);
    DesktopCalls desktop;
    XMLFunctionMapper::executeFunction (18, {}, db.get(), view.get());
    EXPECT_TRUE (desktop.opened.isEmpty());
}

TEST (ShowingPlaces, NewViewsOpenAtTheLocationTheSelectionOrTheFavourite)
{
    PlacesRig rig;
    AssetManagerWindow window;
    window.getMainComponent()->setLayoutMode (MDIPanel::Docked);
    auto* view = window.openViewAt (rig.presets(), nullptr);
    ASSERT_NE (view, nullptr);
    ASSERT_EQ (AssetManagerWindow::findEnclosing (view), &window);
    const auto live = juce::File (rig.presets()).getChildFile ("Live").getFullPathName();

    struct Case { const char* selected; juce::String shows; bool favourite; };
    const Case cases[] = {
        { "",          withoutSlash (rig.presets()), false },   // the host's own location
        { "Live",      live,                         false },
        { "Fav.sorvy", withoutSlash (rig.banks()),   true },    // the favourite's own view
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.selected);
        select (*rig.db, c.selected);
        const int before = window.getNumViews();
        XMLFunctionMapper::executeFunction (72, {}, rig.db.get(), view);
        ASSERT_EQ (window.getNumViews(), before + 1);
        auto* opened = window.getView (before);
        EXPECT_EQ (withoutSlash (opened->getPath()), c.shows);
        EXPECT_EQ (opened->getFavoriteFile() == rig.favourite, c.favourite);
        EXPECT_EQ (withoutSlash (view->getPath()), withoutSlash (rig.presets())) << "the view itself stays";
    }
}

TEST (SavingBanks, SaveBankAsWritesTheFileAndShowsItHereOrInANewView)
{
    PlacesRig rig;
    exporttest::settings();
    AssetManagerWindow window;
    window.getMainComponent()->setLayoutMode (MDIPanel::Docked);
    auto* view = window.openViewAt (rig.presets(), nullptr);
    ASSERT_NE (view, nullptr);

    const auto bankFolder = juce::File (rig.banks());
    const auto source = bankFolder.getChildFile ("Live.syx");
    const auto bank = gen2Bank (0, "L");
    ASSERT_TRUE (writeFile (source, bank));
    auto db = AssetManager::getInstance()->openDB (source.getFullPathName());
    ASSERT_NE (db, nullptr);
    ASSERT_EQ (db->getKind(), DB_BANK_FILE);
    ASSERT_EQ (db->getNumAssets(), 128);

    // "HERE" anywhere in the arguments shows the new file in the same view; the bank question
    // is cancelled, so the bank keeps its own number.
    struct Case { const char* arguments; const char* file; bool here; };
    const Case cases[] = {
        { "HERE", "Here.syx", true },
        { "THEREHEREX", "Inside.syx", true },
        { "", "New.syx", false },
        { "here", "Lower.syx", false },
    };
    ModalRunner::setDialogAnswerer ([] (const ModalRunner::DialogRequest&) { return 0; });
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.arguments);
        const auto target = bankFolder.getChildFile (c.file);
        ChooserPicks chooser { target };
        const int before = window.getNumViews();
        XMLFunctionMapper::executeFunction (3, c.arguments, db.get(), view);

        juce::MemoryBlock written;
        ASSERT_TRUE (target.loadFileAsData (written));
        EXPECT_EQ (Bytes ((const uint8_t*) written.getData(), (const uint8_t*) written.getData() + written.getSize()), bank);
        EXPECT_EQ (window.getNumViews(), before + (c.here ? 0 : 1));
        auto* shown = c.here ? view : window.getView (window.getNumViews() - 1);
        EXPECT_EQ (shown->getPath(), target.getFullPathName());
        // The rebuilt tree walks to the new file as its folders are listed.
        if (c.here)
            EXPECT_TRUE (waitFor ([&]
            {
                auto* item = view->getTreePanel()->getSourceTree()->getSelectedItem (0);
                return item != nullptr && item->getFile() != nullptr && *item->getFile() == target;
            }));
    }

    // SAVE_BANK_AS_BANK_FILE writes the file and shows nothing; a cancelled chooser writes nothing.
    const auto quiet = bankFolder.getChildFile ("Quiet.syx");
    const int views = window.getNumViews();
    const auto shownBefore = view->getPath();
    {
        ChooserPicks chooser { quiet };
        XMLFunctionMapper::executeFunction (4, "HERE", db.get(), view);
    }
    EXPECT_TRUE (quiet.existsAsFile());
    EXPECT_EQ (window.getNumViews(), views);
    EXPECT_EQ (view->getPath(), shownBefore);

    const auto files = filesUnder (bankFolder);
    ChooserPicks cancelled { juce::File() };
    XMLFunctionMapper::executeFunction (3, "HERE", db.get(), view);
    EXPECT_EQ (filesUnder (bankFolder), files);
    EXPECT_EQ (view->getPath(), shownBefore);
    ModalRunner::setDialogAnswerer ({});
}

TEST (MenusByAttribute, TheViewportOrTheNodeNamesTheMenuOrTheFallbackDoes)
{
    PlacesRig rig;
    auto view = rig.makeView();
    auto* list = view->getViewport()->getListView();
    ASSERT_NE (list->getCurrentViewport(), nullptr);
    ASSERT_NE (view->getCurrentNode(), nullptr);

    // The first item of the menu shown names it; "-" when none was shown.
    struct Case { int command; const char* arguments; const char* shown; };
    const Case cases[] = {
        { 53, "toolsMenu", "Viewport's" },
        { 53, " toolsMenu ,FALLBACK", "Viewport's" },
        { 53, "missing, FALLBACK ", "Fallback" },
        { 53, "missing", "Nameless" },                  // the menu with the empty name
        { 53, "missing,FALLBACK,more", "Nameless" },    // a fallback only with exactly two tokens
        { 54, "toolsMenu", "Node's" },
        { 54, "missing,FALLBACK", "Fallback" },
        { 54, "viewport", "-" },                        // names a menu that is not there
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.command) + " " + c.arguments);
        juce::StringArray shown;
        ModalRunner::setMenuAnswerer ([&] (const juce::PopupMenu& m, const juce::PopupMenu::Options&)
        {
            juce::PopupMenu::MenuItemIterator it (m);
            shown.add (it.next() ? it.getItem().text : juce::String ("?"));
            return 0;
        });
        XMLFunctionMapper::executeFunction (c.command, c.arguments, list, view.get());
        EXPECT_EQ (shown.isEmpty() ? juce::String ("-") : shown.joinIntoString ("|"), c.shown);
        EXPECT_EQ (XMLFunctionMapper::getLastLogLine(),
                   "XMLFunctionMapper::executeFunction : func = " + juce::String (c.command) + " args = " + c.arguments + " result = OK");
    }
    ModalRunner::setMenuAnswerer ({});
}

TEST (MenusByAttribute, AFavouriteOfThePlaceShownBringsItsOwnViewport)
{
    PlacesRig rig;
    // In the table the list reads its viewport only when it opens a location.
    OMXMLParserHelper::getViewByName (rig.document.get(), "DEFAULT")->setAttribute ("defaultViewportMode", "TABLEVIEW");
    auto view = rig.makeView();
    auto* list = view->getViewport()->getListView();
    ASSERT_EQ (list->getViewMode(), Wyn_ListViewComponent::tableView);

    // A favourite of the presets folder itself, whose viewport names another menu.
    const auto file = juce::File (rig.presets()).getSiblingFile ("Same.sorvy");
    juce::XmlElement saved (*rig.document);
    saved.setAttribute ("name", rig.presets());
    saved.getChildByName ("VIEWPORTS")->getChildByName ("VIEWPORT")->setAttribute ("toolsMenu", "FALLBACK");
    ASSERT_TRUE (saved.writeTo (file));
    AssetDB::Ptr favourites (new AssetDB());
    auto* record = new AssetRecord();
    record->type = ASSET_FAVORITE;
    record->path = file.getFullPathName();
    record->isSelected = true;
    favourites->insertAsset (record, -1);

    XMLFunctionMapper::executeFunction (64, {}, favourites.get(), view.get());
    ASSERT_EQ (view->getFavoriteFile(), file);
    ASSERT_EQ (list->getDB(), rig.db.get());

    juce::StringArray shown;
    ModalRunner::setMenuAnswerer ([&] (const juce::PopupMenu& m, const juce::PopupMenu::Options&)
    {
        juce::PopupMenu::MenuItemIterator it (m);
        shown.add (it.next() ? it.getItem().text : juce::String ("?"));
        return 0;
    });
    XMLFunctionMapper::executeFunction (53, "toolsMenu", list, view.get());
    EXPECT_EQ (shown, juce::StringArray ("Fallback"));
}

TEST (NewItems, GoIntoTheSelectedFolderUnlessTheArgumentsSayHere)
{
    PlacesRig rig;
    const juce::File presets (rig.presets());
    juce::StringArray prompts;
    ModalRunner::setAnswerer ([&] (const ModalRunner::Question& q)
    {
        prompts.add (q.title);
        q.text = "Made";
        return 1;
    });
    struct Case { int command; const char* arguments; const char* made; };
    const Case cases[] = {
        { 75, "", "Live/Made" },
        { 75, "HERE", "Made" },
        { 75, " HERE", "Live/Made(2)" },   // only exactly "HERE" keeps it out of the folder
        { 77, "", "Live/Made.syx" },
        { 76, "HERE", "Made.syx" },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.command) + " '" + c.arguments + "'");
        // A folder made here rescans the host: the next case waits for its rows.
        ASSERT_TRUE (waitFor ([&] { return rig.db->isListingComplete() && rig.db->getAsset (0, ASSET_ANY) != nullptr; }));
        select (*rig.db, "Live");
        XMLFunctionMapper::executeFunction (c.command, c.arguments, rig.db.get(), nullptr);
        EXPECT_TRUE (presets.getChildFile (c.made).exists());
    }
    EXPECT_EQ (prompts, juce::StringArray ({ "New Folder Name...", "New Folder Name...", "New Folder Name...",
                                             "New Preset Name...", "New Bank File Name..." }));
    // The new files hold an empty image of the model's kind, named as typed.
    EXPECT_EQ (SysexCodec::getAssetType (filesUnder (presets)["Live/Made.syx"].data(), (int) filesUnder (presets)["Live/Made.syx"].size()), ASSET_PRESET);
    EXPECT_EQ (SysexCodec::getAssetType (filesUnder (presets)["Made.syx"].data(), (int) filesUnder (presets)["Made.syx"].size()), ASSET_BANK);

    // A device bank is no folder: no prompt, nothing made.
    prompts.clear();
    AssetDB::Ptr bank (new AssetDB (rig.ws.location (KESTRIX_BANKA)));
    ASSERT_EQ (bank->getKind(), DB_DEVICE_BANK);
    const auto before = filesUnder (rig.ws.root());
    XMLFunctionMapper::executeFunction (77, {}, bank.get(), nullptr);
    EXPECT_TRUE (prompts.isEmpty());
    EXPECT_EQ (filesUnder (rig.ws.root()), before);
}

TEST (ModalCalls, TheCommandActsOnTheAssetSelectedWhenThePromptOrChooserOpened)
{
    // Renaming the file (a prompt) and saving it under another name (a chooser).
    struct Case { int command; const char* made; bool sourceStays; };
    const Case cases[] = { { 34, "Renamed.syx", false }, { 7, "Copy.syx", true } };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.command);
        PlacesRig rig;
        const juce::File presets (rig.presets());
        const auto lead = filesUnder (presets)["Lead.syx"];
        select (*rig.db, "Lead.syx");

        ModalRunner::setAnswerer ([&] (const ModalRunner::Question& q)
        {
            rebuildRecords (*rig.db);
            q.text = "Renamed";
            return 1;
        });
        ChooserPicks chooser { presets.getChildFile ("Copy.syx"), [&] { rebuildRecords (*rig.db); } };
        XMLFunctionMapper::executeFunction (c.command, {}, rig.db.get(), nullptr);

        const auto files = filesUnder (presets);
        EXPECT_EQ (files.count ("Lead.syx"), c.sourceStays ? 1u : 0u);
        ASSERT_EQ (files.count (c.made), 1u);
        EXPECT_EQ (files.at (c.made), lead);
        EXPECT_TRUE (presets.getChildFile ("Live").isDirectory());
        EXPECT_TRUE (presets.getChildFile ("Fav.sorvy").existsAsFile());
    }
}

namespace handlertest
{
    // What the list shows: its mode, its sort column, its options and its rows by file name.
    juce::String listState (Wyn_ListViewComponent& list)
    {
        juce::StringArray names;
        for (int row = 0; row < list.getNumAssetRows(); ++row)
            if (auto* r = list.getAssetForRow (row))
                names.add (r->fileName);
        names.sort (false);
        return "mode " + juce::String (list.getViewMode()) + " sort " + juce::String (list.getHeader().getSortColumnId())
             + " icons " + juce::String ((int) list.getEffectIconsShown()) + "/" + juce::String (ShowEffectIconsInOM.load())
             + " | " + names.joinIntoString (",");
    }
}

TEST (ListOptions, EachToggleChangesWhatTheListShows)
{
    PlacesRig rig;
    const juce::File presets (rig.presets());
    ASSERT_TRUE (writeFile (presets.getChildFile (".Hidden.syx"), gen2Preset (1, "Hidden")));
    const auto savedIcons = ShowEffectIconsInOM.load();
    ShowEffectIconsInOM = 0;
    auto view = rig.makeView();
    auto* list = view->getViewport()->getListView();
    ASSERT_TRUE (waitFor ([&] { return listState (*list).endsWith ("| Lead.syx,Live"); })) << listState (*list);
    const auto name = juce::String (OMXMLParserHelper::getColumnIdForName ("ASSET_NAME"));

    // Each step and what the list shows after it.
    struct Step { int command; const char* arguments; juce::String shows; };
    const Step steps[] = {
        { 57, "", "mode 0 sort 0 icons 0/0 | Lead.syx,Live" },
        { 57, "", "mode 1 sort 0 icons 0/0 | Lead.syx,Live" },          // twice: back where it was
        { 55, "", "mode 0 sort 0 icons 0/0 | Lead.syx,Live" },
        { 56, "", "mode 1 sort 0 icons 0/0 | Lead.syx,Live" },
        { 55, "", "mode 0 sort 0 icons 0/0 | Lead.syx,Live" },
        { 92, "ASSET_NAME", "mode 0 sort " + name + " icons 0/0 | Lead.syx,Live" },
        { 65, "", "mode 0 sort " + name + " icons 0/0 | Fav.sorvy,Lead.syx,Live" },   // every file passes
        { 65, "", "mode 0 sort " + name + " icons 0/0 | Lead.syx,Live" },
        { 66, "", "mode 0 sort " + name + " icons 0/0 | .Hidden.syx,Lead.syx,Live" }, // the scan keeps hidden files
        { 66, "", "mode 0 sort " + name + " icons 0/0 | Lead.syx,Live" },
        { 90, "", "mode 0 sort " + name + " icons 1/1 | Lead.syx,Live" },             // the setting follows
        { 90, "", "mode 0 sort " + name + " icons 0/0 | Lead.syx,Live" },
    };
    for (auto& s : steps)
    {
        SCOPED_TRACE (juce::String (s.command) + " " + s.arguments);
        XMLFunctionMapper::executeFunction (s.command, s.arguments, list, view.get());
        // A rescan reaches the rows through the database's change message.
        waitFor ([&] { return rig.db->isListingComplete() && listState (*list) == s.shows; });
        EXPECT_EQ (listState (*list), s.shows);
    }
    ShowEffectIconsInOM = savedIcons;
}
