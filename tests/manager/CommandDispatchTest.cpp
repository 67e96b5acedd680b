// The manager's command table, its dispatcher and log lines, the menus built from the view
// settings, and the device transfers the commands start on the current processor host.
#include "library/AssetTestSupport.h"
#include "library/LibraryTestSupport.h"
#include "library/AssetDB.h"
#include "library/AssetManager.h"
#include "library/AssetUtilities.h"
#include "manager/Wyn_ListViewComponent.h"
#include "manager/XMLFunctionMapper.h"
#include "config/ModalRunner.h"
#include "device/link/MidiManager.h"
#include "device/link/iKestrixMidiProtocolHost.h"
#include <gtest/gtest.h>

using namespace assettest;

namespace
{
    // A processor host that writes down each batch it is asked to start.
    struct BatchHost : public iKestrixMidiProtocolHost
    {
        void receiveAllBanks() override                        { calls.add ("receiveAllBanks"); }
        void sendBank (int bank, AssetDB* db) override         { calls.add ("sendBank " + juce::String (bank) + (db != nullptr ? " db" : "")); }
        void sendAllCabs() override                            { calls.add ("sendAllCabs"); }
        void sendSelectedBanks (const int (&f)[3]) override    { calls.add ("sendSelectedBanks " + flags (f)); }
        void sendSelectedPresets (int bank, AssetDB* db) override { calls.add ("sendSelectedPresets " + juce::String (bank) + (db != nullptr ? " db" : "")); }
        void sendSelectedCabs() override                       { calls.add ("sendSelectedCabs"); }
        void receiveSelectedBanks (const int (&f)[3]) override { calls.add ("receiveSelectedBanks " + flags (f)); }
        void auditionCab (const juce::uint8*, int size, int item, bool, int) override
        {
            calls.add ("auditionCab " + juce::String (size > 0 ? "image" : "none") + " " + juce::String (item));
        }
        static juce::String flags (const int (&f)[3])   { return juce::String (f[0]) + juce::String (f[1]) + juce::String (f[2]); }
        juce::StringArray calls;
    };

    struct PinnedHost
    {
        PinnedHost()    { MidiManager::getInstance()->setCurrentHost (&host); }
        ~PinnedHost()   { MidiManager::getInstance()->setCurrentHost (nullptr); }
        BatchHost host;
    };

    // The library the commands reach, made for the test's workspace.
    struct InstalledLibrary
    {
        InstalledLibrary()    { AssetDB::setLibrary (&manager); }
        ~InstalledLibrary()   { AssetDB::setLibrary (nullptr); }
        AssetManager manager;
    };

    struct LogCapture
    {
        LogCapture()    { XMLFunctionMapper::setLogSink ([this] (const juce::String& l) { lines.add (l); }); }
        ~LogCapture()   { XMLFunctionMapper::setLogSink ({}); }
        juce::StringArray lines;
    };

    struct MenuAnswer
    {
        explicit MenuAnswer (int choice)
        {
            ModalRunner::setMenuAnswerer ([this, choice] (const juce::PopupMenu& m, const juce::PopupMenu::Options&)
            {
                shown.push_back (m);
                return choice;
            });
        }
        ~MenuAnswer()   { ModalRunner::setMenuAnswerer ({}); }
        std::vector<juce::PopupMenu> shown;
    };

    juce::String dispatchLine (int id, const juce::String& args, const juce::String& result)
    {
        return "XMLFunctionMapper::executeFunction : func = " + juce::String (id) + " args = " + args + " result = " + result;
    }

    // The texts of a menu's items, "-" for a separator, sub-menus in brackets, "#id" after each.
    juce::String describe (const juce::PopupMenu& menu)
    {
        juce::StringArray parts;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            auto& item = it.getItem();
            if (item.isSeparator)
                parts.add ("-");
            else if (item.subMenu != nullptr)
                parts.add (item.text + (item.isEnabled ? "" : "(off)") + "[" + describe (*item.subMenu) + "]");
            else
                parts.add (item.text + "#" + juce::String (item.itemID) + (item.isEnabled ? "" : "(off)") + (item.isTicked ? "(x)" : ""));
        }
        return parts.joinIntoString (" ");
    }
}

TEST (CommandTable, NamesAreExactAndEveryIdLogsOneLine)
{
    struct Name { const char* name; int id; };
    const Name names[] = {
        { "SAVE", 2 }, { "LOAD_SELECTED_FAVORITE", 64 }, { "LOAD_SELECTED_FAVORITE_AND_SET_SOURCE", 64 },
        { "NEW_ASSET", 1 }, { "SEND_CAB_TO_SLOT", 96 }, { "SHOW_SEND_TO_CAB_MENU", 95 }, { "RENAME_UNIFIED", 35 },
        { "save", -1 }, { "SAVE ", -1 }, { " SAVE", -1 }, { "", -1 }, { "SUB_MENU", -1 },
    };
    for (auto& n : names)
        EXPECT_EQ (XMLFunctionMapper::getFunctionId (n.name), n.id) << n.name;
    for (int id = 1; id <= 96; ++id)
        if (id != 63)
            EXPECT_EQ (XMLFunctionMapper::getFunctionId (XMLFunctionMapper::getFunctionName (id)), id) << id;

    juce::ScopedJuceInitialiser_GUI gui;
    AssetDB::Ptr db (new AssetDB());
    LogCapture log;
    struct Line { int id; const char* args; const char* result; };
    const Line lines[] = {
        { 60, "", "UKNOWN FUNCTION" }, { 59, "x", "UKNOWN FUNCTION" }, { 1, "", "UKNOWN FUNCTION" },
        { -1, "", "UKNOWN FUNCTION" }, { 97, "", "UKNOWN FUNCTION" },
        { 70, "", "NOT YET IMPL." }, { 73, "", "NOT YET IMPL." }, { 81, "", "NOT YET IMPL." },
        { 82, "", "NOT YET IMPL." }, { 84, "a b", "NOT YET IMPL." },
        { 44, "", "OK" },   // undo with nothing to undo: the command still answers OK
    };
    for (auto& l : lines)
    {
        XMLFunctionMapper::executeFunction (l.id, l.args, db.get(), nullptr);
        EXPECT_EQ (XMLFunctionMapper::getLastLogLine(), dispatchLine (l.id, l.args, l.result));
    }
    EXPECT_EQ (log.lines.size(), (int) std::size (lines));

    // A cabinet auditioned without a slot writes no line.
    XMLFunctionMapper::executeFunction (96, "", db.get(), nullptr);
    EXPECT_EQ (log.lines.size(), (int) std::size (lines));
}

namespace
{
    const char* const menuFixture = R"(<OMSKIN>
      <VIEWPORTS><VIEWPORT name="DEFAULT" fileFilter="ANY"><COLUMN id="ASSET_NAME" text="Name" defaultWidth="50"/></VIEWPORT></VIEWPORTS>
      <CONDITIONS><CONDITION name="TABLE" operation="VIEW_MODE_FILTER" operand="TABLEVIEW"/></CONDITIONS>
      <MENUS>
        <MENU name="MAIN">
          <ITEM text="Yes" function="SELECT_ALL_ASSETS" visible="yes"/>
          <ITEM text="True" function="SELECT_INVERSE" visible="True"/>
          <ITEM text="Hidden" function="DESELECT_ALL_ASSETS" visible="no"/>
          <ITEM text="One" function="DESELECT_ALL_ASSETS" visible=" 1"/>
          <ITEM text="Lower" function="SAVE" visible="condition" visibleCondition="TABLE"/>
          <ITEM text="Cond" function="DETAIL_VIEW" visible="CONDITION" visibleCondition="TABLE"/>
          <ITEM text="Missing" function="SAVE" visible="CONDITION" visibleCondition="NOPE"/>
          <SEPARATOR/>
          <ITEM text="Sub" function="SUB_MENU" arguments="SUB"/>
          <ITEM text="Own"><ITEM text="Inner" function="LIST_VIEW"/></ITEM>
          <ITEM text="Off" function="REFRESH_VIEW" enabled="false"/>
          <ITEM text="Gone" arguments="NO_SUCH_MENU"/>
        </MENU>
        <MENU name="SUB"><ITEM text="S1" function="UNDO_DB_OPERATION"/><ITEM text="Back" arguments="MAIN"/></MENU>
        <MENU name="SUB"><ITEM text="Second of the name" function="SAVE"/></MENU>
        <MENU name="SELF"><ITEM text="Me" arguments="SELF"/><ITEM text="Dead" function="NOT_A_COMMAND"/></MENU>
        <MENU name="RING_A"><ITEM text="To B" arguments="RING_B"/><ITEM text="A" function="SAVE"/></MENU>
        <MENU name="RING_B"><ITEM text="To A" arguments="RING_A"/><ITEM text="B" function="SAVE"/></MENU>
      </MENUS>
    </OMSKIN>)";

    struct MenuRig
    {
        MenuRig()
        {
            list.setSettingsDocument (document.get());
            for (int i = 0; i < 3; ++i)
            {
                auto* r = new AssetRecord();
                r->name = "P" + juce::String (i);
                r->type = ASSET_PRESET;
                db->insertAsset (r, -1);
            }
            list.loadRows (db, nullptr, true);
        }
        juce::ScopedJuceInitialiser_GUI gui;
        std::unique_ptr<juce::XmlElement> document { juce::parseXML (menuFixture) };
        AssetDB::Ptr db { new AssetDB() };
        Wyn_ListViewComponent list;
    };
}

TEST (XmlMenus, ItemsAreNumberedDepthFirstAndRulesDecideWhatShows)
{
    MenuRig rig;
    LogCapture log;
    const auto menu = XMLFunctionMapper::getMenuByName ("MAIN", &rig.list, nullptr);
    // Hidden items, sub-menu items and separators take no id; the second MENU of a name is
    // never reached; a menu that comes back to one being built is left out.
    EXPECT_EQ (describe (menu), "Yes#1 True#2 One#3 Cond#4 - Sub[S1#5] Own[Inner#6] Off#7(off)");
    EXPECT_EQ (XMLFunctionMapper::getNumRegistryEntries(), 7);
    ASSERT_NE (XMLFunctionMapper::getCommandIdForComponent (6), nullptr);
    EXPECT_EQ (XMLFunctionMapper::getCommandIdForComponent (6)->commandId, 56);
    EXPECT_EQ (XMLFunctionMapper::getCommandIdForComponent (8), nullptr);

    EXPECT_EQ (log.lines[0], "XMLFunctionMapper::createMenuFromXML : MENU========================= MAIN =========================");
    EXPECT_EQ (log.lines[1], "XMLFunctionMapper::createMenuFromXML : ->MAIN");
    EXPECT_TRUE (log.lines.contains ("XMLFunctionMapper::createMenuFromXML : ITEM->MAIN |_ Yes : function = SELECT_ALL_ASSETS"));
    EXPECT_TRUE (log.lines.contains ("XMLFunctionMapper::createMenuFromXML : SEPARATOR->-------------------------"));
    EXPECT_TRUE (log.lines.contains ("XMLFunctionMapper::createMenuFromXML : ITEM->MAIN_ Sub-> : function = SUB_MENU"));
    EXPECT_TRUE (log.lines.contains ("XMLFunctionMapper::createMenuFromXML : ->->SUB"));
    EXPECT_TRUE (log.lines.contains ("XMLFunctionMapper::createMenuFromXML : ITEM->->SUB |_ S1 : function = UNDO_DB_OPERATION"));

    // The tick of a view-mode command follows the list.
    rig.list.setViewMode (Wyn_ListViewComponent::tableView);
    EXPECT_TRUE (XMLFunctionMapper::isCommandTicked (nullptr, &rig.list, "DETAIL_VIEW", {}));
    EXPECT_FALSE (XMLFunctionMapper::isCommandTicked (nullptr, &rig.list, "LIST_VIEW", {}));
}

TEST (XmlMenus, AMenuThatContainsItselfEndsAndAChoiceRunsItsCommand)
{
    MenuRig rig;
    const auto self = XMLFunctionMapper::getMenuByName ("SELF", &rig.list, nullptr);
    EXPECT_EQ (describe (self), "Dead#1");
    // Two menus that lead to each other through their first items.
    EXPECT_EQ (describe (XMLFunctionMapper::getMenuByName ("RING_A", &rig.list, nullptr)), "To B[B#1] A#2");

    {
        MenuAnswer answer (2);   // "True": SELECT_INVERSE
        rig.db->getAsset (0)->isSelected = true;
        EXPECT_EQ (XMLFunctionMapper::showMenu ("MAIN", &rig.list, nullptr, nullptr), 50);
        EXPECT_FALSE (rig.db->getAsset (0)->isSelected);
        EXPECT_TRUE (rig.db->getAsset (1)->isSelected);
        EXPECT_EQ (XMLFunctionMapper::getLastLogLine(), dispatchLine (50, "", "OK"));
    }
    {
        MenuAnswer dismissed (0);
        EXPECT_EQ (XMLFunctionMapper::showMenu ("MAIN", &rig.list, nullptr, nullptr), 0);
        MenuAnswer noEntry (99);
        EXPECT_EQ (XMLFunctionMapper::showMenu ("MAIN", &rig.list, nullptr, nullptr), 0);
    }
    {
        // A node names its menu by its type: only an xmlNode gets its nodeContextMenu.
        MenuAnswer answer (1);
        juce::XmlElement node ("NODE");
        node.setAttribute ("nodeContextMenu", "SELF");
        node.setAttribute ("assetContextMenu", "MAIN");
        EXPECT_EQ (XMLFunctionMapper::showMenuForComponent (7, &node, &rig.list, nullptr, nullptr), 49);
        node.setAttribute ("type", "xmlNode");
        EXPECT_EQ (XMLFunctionMapper::showMenuForComponent (5, &node, &rig.list, nullptr, nullptr), -1);
        EXPECT_EQ (XMLFunctionMapper::getLastLogLine(), dispatchLine (-1, "", "UKNOWN FUNCTION"));
        EXPECT_EQ (XMLFunctionMapper::showMenuForComponent (4, &node, &rig.list, nullptr, nullptr), 0);
    }
}

TEST (XmlMenus, TheSendToCabMenuRunsItsChoiceBeforeItsOwnLine)
{
    MenuRig rig;
    Workspace ws (1);
    InstalledLibrary library;
    LogCapture log;
    MenuAnswer answer (3);
    XMLFunctionMapper::executeFunction (95, "", &rig.list, nullptr);
    ASSERT_EQ (answer.shown.size(), 1u);
    EXPECT_EQ (answer.shown[0].getNumItems(), 10);
    auto* generated = XMLFunctionMapper::createSendToCabMenu();
    ASSERT_EQ (generated->getNumChildElements(), 10);
    EXPECT_EQ (generated->getChildElement (9)->getStringAttribute ("arguments"), "10");
    EXPECT_TRUE (generated->getChildElement (0)->getStringAttribute ("text").startsWith ("1) ("));
    ASSERT_GE (log.lines.size(), 2);
    EXPECT_EQ (log.lines[log.lines.size() - 2], dispatchLine (96, "3", "OK"));
    EXPECT_EQ (log.lines[log.lines.size() - 1], dispatchLine (95, "", "OK"));
}

TEST (CommandHandlers, PasteOrdersViewModesAndListOptions)
{
    MenuRig rig;
    rig.list.setViewMode (Wyn_ListViewComponent::tableView);
    XMLFunctionMapper::executeFunction (57, "", &rig.list, nullptr);
    // Without a view the list is not reached: the toggles act on the view's list.
    EXPECT_EQ (rig.list.getViewMode(), Wyn_ListViewComponent::tableView);
    XMLFunctionMapper::setViewMode (&rig.list, 1);
    EXPECT_EQ (rig.list.getViewMode(), 1);
    XMLFunctionMapper::setSortField (&rig.list, "NO_SUCH_FIELD");
    EXPECT_EQ (rig.list.getHeader().getSortColumnId(), 0);   // the header knows no column -1
}

TEST (CommandHandlers, NewFoldersAndFilesStayInTheirFolderAndReplaceNothing)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Workspace ws (1);
    InstalledLibrary library;
    TempFolder temp;
    const auto folder = temp.get().getChildFile ("Lib");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    ASSERT_TRUE (folder.getChildFile ("x").createDirectory().wasOk());
    const Bytes kept { 1, 2, 3 };
    ASSERT_TRUE (writeFile (folder.getChildFile ("b.syx"), kept));
    auto db = library.manager.openDB (folder.getFullPathName());
    ASSERT_NE (db, nullptr);
    ASSERT_EQ (db->getKind(), DB_FOLDER);

    juce::String typed;
    ModalRunner::setAnswerer ([&typed] (const ModalRunner::Question& q)
    {
        q.text = typed;
        return q.kind == ModalRunner::Question::Kind::textPrompt ? 1 : 0;
    });
    struct Case { int command; const char* name; const char* made; };
    const Case cases[] = {
        { 75, "../x", "x(2)" },      // no way out of the folder, and the taken name is numbered
        { 75, "a/b", "ab" },
        { 75, ".hid", "hid" },
        { 76, "b", "b(2).syx" },     // the existing file is kept
        { 77, "../../p", "p.syx" },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        typed = c.name;
        XMLFunctionMapper::executeFunction (c.command, "HERE", db.get(), nullptr);
        EXPECT_TRUE (folder.getChildFile (c.made).exists());
    }
    EXPECT_EQ (temp.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << "nothing beside the folder";
    juce::MemoryBlock bytes;
    ASSERT_TRUE (folder.getChildFile ("b.syx").loadFileAsData (bytes));
    EXPECT_EQ (bytes.getSize(), kept.size());

    const auto before = folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories);
    typed = {};
    XMLFunctionMapper::executeFunction (75, "HERE", db.get(), nullptr);   // an empty name makes nothing
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), before);
    ModalRunner::setAnswerer ({});
}

TEST (DeviceTransfers, BankMasksSelectionsAndSyncMasks)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Workspace ws (3);
    PinnedHost pinned;
    AssetDB::Ptr bankB (new AssetDB (ws.location (KESTRIX_BANKB)));
    ASSERT_EQ (bankB->getKind(), DB_DEVICE_BANK);
    ASSERT_EQ (bankB->getBankIndex(), 1);

    struct Case { int command; const char* args; const char* call; };
    const Case cases[] = {
        { 19, "5", "receiveSelectedBanks 101" },
        { 19, "-1", "receiveSelectedBanks 111" },
        { 19, "8", "receiveSelectedBanks 000" },
        { 26, "2", "sendSelectedBanks 010" },
        { 26, "", "" },     // no bank chosen: said, and nothing started
        { 20, "", "receiveAllBanks" },
        { 27, "", "sendBank 1" },
        { 2, "", "sendBank 1" },
        { 31, "", "sendSelectedPresets 1" },
    };
    // A whole bank sent asks first (naming the banks); the answer here is "Send".
    ModalRunner::setAnswerer ([] (const ModalRunner::Question& q) { return q.title == "Send Bank..." ? 1 : 0; });
    for (auto& c : cases)
    {
        pinned.host.calls.clear();
        XMLFunctionMapper::executeFunction (c.command, c.args, bankB.get(), nullptr);
        EXPECT_EQ (pinned.host.calls.joinIntoString ("|"), c.call) << c.command << " " << c.args;
    }
    juce::StringArray asked;
    for (auto& q : ModalRunner::takeAskedQuestions())
        asked.add (q.message.upToFirstOccurrenceOf ("\n", false, false));
    EXPECT_EQ (asked, juce::StringArray ("Send the editor's bank B to bank B of the processor?",
                                         "Nothing Was Sent!",
                                         "Send the editor's bank B to bank B of the processor?",
                                         "Send the editor's bank B to bank B of the processor?"));
    ModalRunner::setAnswerer ({});

    struct Launch { int banks; bool dialog; int ticks; };
    std::vector<Launch> launches;
    XMLFunctionMapper::setSyncLauncher ([&] (int banks, juce::Component*, bool dialog, int ticks) { launches.push_back ({ banks, dialog, ticks }); });
    XMLFunctionMapper::executeFunction (9, "", bankB.get(), nullptr);
    XMLFunctionMapper::executeFunction (8, "", bankB.get(), nullptr);
    XMLFunctionMapper::executeFunction (9, "-1", bankB.get(), nullptr);
    XMLFunctionMapper::setSyncLauncher ({});
    ASSERT_EQ (launches.size(), 3u);
    EXPECT_EQ (launches[0].banks, 10);
    EXPECT_FALSE (launches[0].dialog);
    EXPECT_EQ (launches[1].banks, -1);
    EXPECT_TRUE (launches[1].dialog);
    EXPECT_EQ (launches[1].ticks, 10);   // bank B and the backup ticked
    EXPECT_EQ (launches[2].banks, -1);
}

TEST (DeviceTransfers, ABankFileGoesToTheBankChosenInTheDialog)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Workspace ws (3);
    PinnedHost pinned;
    const auto file = ws.root().getChildFile ("A.syx");
    ASSERT_TRUE (writeFile (file, AssetUtilities::getInstance()->createSysexImage (SYX_BANK_GEN2, 0, "")));
    AssetDB::Ptr bankFile (new AssetDB (file.getFullPathName()));
    ASSERT_EQ (bankFile->getKind(), DB_BANK_FILE);
    ModalRunner::setDialogAnswerer ([] (const ModalRunner::DialogRequest& r)
    {
        EXPECT_EQ (r.title, "Select Target Bank In Hardware To Send This Bank To...");
        return 2;
    });
    ModalRunner::setAnswerer ([] (const ModalRunner::Question& q) { return q.title == "Send Bank..." ? 1 : 0; });
    XMLFunctionMapper::executeFunction (28, "", bankFile.get(), nullptr);
    ModalRunner::setDialogAnswerer ([] (const ModalRunner::DialogRequest&) { return 0; });
    XMLFunctionMapper::executeFunction (28, "", bankFile.get(), nullptr);
    ModalRunner::setDialogAnswerer ({});
    EXPECT_EQ (ModalRunner::takeAskedQuestions().size(), 1) << "one question, after the bank was chosen";
    ModalRunner::setAnswerer ({});
    EXPECT_EQ (pinned.host.calls.joinIntoString ("|"), "sendBank 1 db");
}

TEST (DeviceTransfers, ACabinetSentToASlotIsCopiedAndTheSlotMarked)
{
    for (int model : { 1, 3 })
    {
        SCOPED_TRACE (model);
        juce::ScopedJuceInitialiser_GUI gui;
        Workspace ws (model, 10);
        InstalledLibrary library;
        PinnedHost pinned;
        auto cabs = library.manager.openDB (ws.location (KESTRIX_CABS));
        ASSERT_NE (cabs, nullptr);
        ASSERT_TRUE (waitFor ([&] { return cabs->getNumAssets() == 10 && ! cabs->getListing()->isStillLoading(); }));

        TempFolder temp;
        const auto file = temp.get().getChildFile ("Room.syx");
        const auto image = AssetUtilities::getInstance()->createSysexImage (model == 3 ? SYX_CAB_GEN2 : SYX_CAB_GEN1, 0, "Room");
        ASSERT_TRUE (writeFile (file, image));
        auto folder = library.manager.openDB (temp.get().getFullPathName());
        ASSERT_TRUE (waitFor ([&] { return folder->getNumAssets() == 1 && ! folder->getListing()->isStillLoading(); }));
        folder->getAsset (0)->isSelected = true;

        XMLFunctionMapper::executeFunction (96, "3", folder.get(), nullptr);
        EXPECT_TRUE (file.existsAsFile()) << "the user's file stays";
        EXPECT_EQ (bytesOf (folder->getAsset (0)).size(), image.size());
        EXPECT_EQ (pinned.host.calls.joinIntoString ("|"), "sendSelectedCabs");
        ASSERT_NE (cabs->getAsset (2), nullptr);
        EXPECT_TRUE (cabs->getAsset (2)->isSelected);
        EXPECT_EQ (cabs->getAsset (2)->name, "Room");
        for (int i = 0; i < cabs->getNumAssets(); ++i)
            EXPECT_EQ (cabs->getAsset (i)->isSelected, i == 2);
    }
}

TEST (XmlMenus, TheCommandChosenActsOnTheAssetsSelectedWhenTheMenuOpened)
{
    MenuRig rig;
    for (int i = 0; i < 3; ++i)
        rig.db->getAsset (i)->path = "/lib/P" + juce::String (i) + ".syx";
    rig.db->getAsset (0)->isSelected = true;

    // While the menu is open a change message rebuilds the records: fresh ones, in another
    // order, none of them marked.
    ModalRunner::setMenuAnswerer ([&rig] (const juce::PopupMenu&, const juce::PopupMenu::Options&)
    {
        rebuildRecords (*rig.db);
        return 2;   // "True": SELECT_INVERSE
    });
    EXPECT_EQ (XMLFunctionMapper::showMenu ("MAIN", &rig.list, nullptr, nullptr), 50);
    ModalRunner::setMenuAnswerer ({});

    juce::StringArray selected;
    for (int i = 0; i < rig.db->getNumAssets(); ++i)
        if (rig.db->getAsset (i)->isSelected)
            selected.add (rig.db->getAsset (i)->name);
    selected.sort (false);
    EXPECT_EQ (selected.joinIntoString (","), "P1,P2");
}

TEST (DeviceTransfers, SelectedBankNodesChooseTheBanks)
{
    juce::ScopedJuceInitialiser_GUI gui;
    PinnedHost pinned;
    // A library of the test's own, with no bank read yet: what the editor's banks hold is not
    // this test's matter, and a library an earlier test of the process left would decide it.
    InstalledLibrary library;
    AssetDB::Ptr tree (new AssetDB());
    juce::OwnedArray<juce::XmlElement> nodes;
    for (auto* function : { "KESTRIX_BANKA", "KESTRIX_BANKB", "KESTRIX_BANKC", "KESTRIX_CABS" })
    {
        auto* node = nodes.add (new juce::XmlElement ("NODE"));
        node->setAttribute ("function", function);
        auto* r = new AssetRecord();
        r->nodeXml = node;
        tree->insertAsset (r, -1);
    }
    tree->getAsset (1)->isSelected = true;
    tree->getAsset (2)->isSelected = true;
    tree->getAsset (3)->isSelected = true;   // not a bank: no flag

    ModalRunner::setAnswerer ([] (const ModalRunner::Question& q) { return q.title == "Send Bank..." ? 1 : 0; });
    XMLFunctionMapper::executeFunction (26, "", tree.get(), nullptr);
    const auto asked = ModalRunner::takeAskedQuestions();
    ModalRunner::setAnswerer ({});
    ASSERT_EQ (asked.size(), 1);
    EXPECT_EQ (asked[0].message, "Send the editor's banks B and C to banks B and C of the processor?\n"
                                 "This overwrites all 128 presets of each of these banks on the processor.");
    XMLFunctionMapper::executeFunction (22, "", tree.get(), nullptr);
    XMLFunctionMapper::executeFunction (19, "1", tree.get(), nullptr);   // a mask wins over the selection
    EXPECT_EQ (pinned.host.calls.joinIntoString ("|"), "sendSelectedBanks 011|receiveSelectedBanks 011|receiveSelectedBanks 100");
    for (int i = 0; i < tree->getNumAssets(); ++i)
        tree->getAsset (i)->nodeXml = nullptr;
}
