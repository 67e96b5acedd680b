#include "EffectSettingsTestSupport.h"
#include "library/AssetTestSupport.h"
#include "library/AssetManager.h"
#include "library/AssetRecord.h"
#include "dialogs/PasteEffectDialog.h"
#include "grid/BlockComponent.h"
#include "grid/BlockComponentGrid.h"
#include "grid/EffectSettingsCommands.h"
#include "BlockGridTestSupport.h"
#include "support/ProtocolTestSupport.h"
#include <gtest/gtest.h>

/*  The cell's menu, the copy/cut/paste keys and the custom effect files they write, on the
    shipped second-generation configuration, with a workspace of the test's own.             */
using namespace effect_settings_test;

namespace
{
    struct ShownItem { bool found = false; juce::String text; bool enabled = false; bool ticked = false; };

    ShownItem itemOf (const juce::PopupMenu& menu, int id)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        {
            const auto& item = it.getItem();
            if (item.itemID == id && item.subMenu == nullptr)
                return { true, item.text, item.isEnabled, item.isTicked };
        }
        return {};
    }

    int blockAt (int row, int column)   { return cellBlockId (row, column); }

    struct MenuRig : PanelRig
    {
        MenuRig()
        {
            ModalRunner::setMenuAnswerer ([this] (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options)
            {
                shown = std::make_unique<juce::PopupMenu> (menu);
                shownFor = options.getTargetComponent();
                if (duringMenu)
                    duringMenu();
                return answer;
            });
            presets = PresetManager::getInstance();
            recordedSends = presets->getServices().sendPreset;
            presets->getServices().sendPreset = [this] (int, const uint8_t* dump, int size, bool)
            {
                sends.emplace_back (dump, dump + size);
            };
        }

        ~MenuRig()
        {
            presets->getServices().sendPreset = recordedSends;
            ModalRunner::setMenuAnswerer ({});
            ModalRunner::setDialogAnswerer ({});
        }

        // Opens the cell's menu as a right click does and answers it, then delivers what the
        // answer posted. The store a paste arms is the test's to fire.
        void choose (int row, int column, int result)
        {
            answer = result;
            auto& c = cell (row, column);
            c.mouseUp (grid_test::mouseAt (c, { 10.0f, 10.0f }, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
            hand_timers::hold (grid(), BlockComponentGrid::pasteStoreTimer);
            deliverQueuedMessages();
        }

        PresetManager* presets = nullptr;
        std::function<void (int, const uint8_t*, int, bool)> recordedSends;
        std::vector<std::vector<uint8_t>> sends;
        std::unique_ptr<juce::PopupMenu> shown;
        juce::Component* shownFor = nullptr;     // the menu's target: it sets the scale it is drawn at
        std::function<void()> duringMenu;
        int answer = 0;
    };

    // The values of an effect's record in a second-generation preset dump.
    std::vector<int32_t> recordInDump (const std::vector<uint8_t>& dump, int effectId)
    {
        const auto words = SysexCodec::decodePresetSysex (dump.data(), (int) dump.size());
        for (size_t pos = 130; pos + 2 <= words.size();)
        {
            const int w = words[pos], n = words[pos + 1];
            if ((w & 0xFF) == effectId)
                return std::vector<int32_t> (words.begin() + (long) pos + 2, words.begin() + (long) (pos + 2 + (size_t) n));
            if (w == 0 || n < 0)
                break;
            pos += 2 + (size_t) n;
        }
        return {};
    }
}

TEST (BlockMenu, ItemsFollowWhatTheCellHolds)
{
    MenuRig rig;
    const int chorus = chorusId;
    rig.place (0, 1, chorus);
    rig.graph().makeShunt (blockAt (0, 2), false);
    rig.grid().refreshBlocks (false);

    struct Row { const char* what; int column; bool bypass, shunt, del, disconnect, cut, copy, save; };
    const Row rows[] = {
        { "empty cell", 0, false, true,  false, false, false, false, false },
        { "effect",     1, true,  true,  true,  true,  true,  true,  true  },
        { "shunt",      2, false, false, true,  true,  false, false, false },
    };
    for (const auto& row : rows)
    {
        rig.choose (0, row.column, 0);
        ASSERT_NE (rig.shown, nullptr);
        EXPECT_EQ (rig.shownFor, &rig.cell (0, row.column)) << row.what << ": a menu without a target is drawn at 1x";
        const auto& m = *rig.shown;
        EXPECT_EQ (itemOf (m, 1001).enabled, row.bypass) << row.what;
        EXPECT_EQ (itemOf (m, 1000).enabled, row.shunt) << row.what;
        EXPECT_EQ (itemOf (m, 999).enabled, row.del) << row.what;
        EXPECT_EQ (itemOf (m, 1002).enabled, row.disconnect) << row.what;
        EXPECT_EQ (itemOf (m, 1005).enabled, row.cut) << row.what;
        EXPECT_EQ (itemOf (m, 1003).enabled, row.copy) << row.what;
        EXPECT_EQ (itemOf (m, 2000).enabled, row.save) << row.what;
        // Nothing copied yet.
        EXPECT_EQ (itemOf (m, 1004).text, "Paste ()") << row.what;
        EXPECT_FALSE (itemOf (m, 1004).enabled) << row.what;
        EXPECT_EQ (itemOf (m, 2001).text, "Save () Settings") << row.what;
        EXPECT_FALSE (itemOf (m, 2001).enabled) << row.what;
        // Every effect of a cell can be placed; the gate, the output and the controllers cannot.
        for (int j = 0; j < rig.graph().getNumPoolEntries(); ++j)
        {
            const int id = rig.graph().getPoolEntry (j)->id;
            const bool pseudo = id == 139 || id == 140 || id == 141;
            EXPECT_EQ (itemOf (m, j + 1).found, ! pseudo) << row.what << ", effect " << id;
            if (! pseudo)
                EXPECT_EQ (itemOf (m, j + 1).enabled, ! rig.graph().containsEffectId (id, false)) << row.what << ", effect " << id;
        }
    }
}

TEST (BlockMenu, CopyThenPastePlacesAFreeInstanceWithTheSettingsAndStoresThem)
{
    MenuRig rig;
    rig.place (0, 1, chorusId);
    moveOffDefaults (3, chorusId);
    const auto settings = storedWords (3, chorusId);

    rig.choose (0, 1, EffectSettingsCommands::copyId);
    EXPECT_EQ (rig.grid().getCopiedEffectId(), chorusId);

    const auto type = rig.graph().getEffectInfo (chorusId)->type;
    const int free = rig.graph().findFreeEffectIdOfType (type);
    ASSERT_GT (free, 0);
    rig.choose (0, 5, 0);
    EXPECT_TRUE (itemOf (*rig.shown, 1004).enabled);
    EXPECT_EQ (itemOf (*rig.shown, 1004).text, "Paste (" + rig.graph().getEffectInfo (chorusId)->name + ")");

    const int undoBefore = rig.graph().getNumUndoSnapshots();
    rig.choose (0, 5, EffectSettingsCommands::pasteId);
    const auto* record = rig.graph().getBlockById (blockAt (0, 5));
    ASSERT_NE (record, nullptr);
    EXPECT_EQ (record->id, free);
    EXPECT_EQ (storedWords (3, free), settings);
    EXPECT_GT (rig.graph().getNumUndoSnapshots(), undoBefore);

    // The edit buffer follows a while after the paste, holding the pasted settings.
    ASSERT_TRUE (rig.grid().isTimerRunning (BlockComponentGrid::pasteStoreTimer));
    rig.sends.clear();
    rig.grid().timerCallback (BlockComponentGrid::pasteStoreTimer);
    EXPECT_FALSE (rig.grid().isTimerRunning (BlockComponentGrid::pasteStoreTimer));
    EXPECT_FALSE (rig.graph().isTimerRunning (GridFilterGraph::storeEditBufferTimer)) << "a second store is still to come";
    ASSERT_EQ (rig.sends.size(), 1u);
    EXPECT_EQ (recordInDump (rig.sends[0], free), settings);
}

TEST (BlockMenu, PasteIsRefusedOnceTheCopiedEffectLeftThePool)
{
    MenuRig rig;
    rig.place (0, 1, chorusId);
    rig.choose (0, 1, EffectSettingsCommands::copyId);

    // The configuration is read again without that instance.
    juce::XmlElement config (*ConfigManager::getInstance()->getConfigXml());
    auto* pool = config.getChildByName ("EffectPool");
    ASSERT_NE (pool, nullptr);
    for (auto* instance = pool->getFirstChildElement(); instance != nullptr;)
    {
        auto* next = instance->getNextElement();
        if (instance->getIntAttribute ("id") == chorusId)
            pool->removeChildElement (instance, true);
        instance = next;
    }
    rig.graph().loadEffectPool (&config);

    rig.choose (0, 5, 0);
    EXPECT_FALSE (itemOf (*rig.shown, 1004).enabled);
    rig.choose (0, 5, EffectSettingsCommands::pasteId);   // even when asked for
    EXPECT_TRUE (rig.graph().getBlockById (blockAt (0, 5))->isEmptyCell());

    rig.grid().findBlockComponent (blockAt (0, 5))->setToggleState (true, juce::dontSendNotification);
    rig.grid().keyPressed (juce::KeyPress ('v', juce::ModifierKeys::ctrlModifier, 0));
    EXPECT_TRUE (rig.graph().getBlockById (blockAt (0, 5))->isEmptyCell());
    EXPECT_FALSE (rig.grid().isTimerRunning (BlockComponentGrid::pasteStoreTimer));
}

TEST (BlockMenu, CutAndPasteKeysMoveTheEffectWithItsSettings)
{
    MenuRig rig;
    rig.place (0, 1, chorusId);
    moveOffDefaults (3, chorusId);
    const auto settings = storedWords (3, chorusId);

    auto& grid = rig.grid();
    rig.cell (0, 1).setToggleState (true, juce::dontSendNotification);
    EXPECT_FALSE (grid.keyPressed (juce::KeyPress ('x', juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_TRUE (rig.graph().getBlockById (blockAt (0, 1))->isEmptyCell());
    EXPECT_EQ (grid.getCopiedEffectId(), chorusId);

    loadDefaults (3, chorusId);
    rig.cell (0, 1).setToggleState (false, juce::dontSendNotification);
    rig.cell (0, 7).setToggleState (true, juce::dontSendNotification);
    grid.keyPressed (juce::KeyPress ('V', juce::ModifierKeys::ctrlModifier, 0));
    const auto* record = rig.graph().getBlockById (blockAt (0, 7));
    ASSERT_TRUE (record->isEffect());
    EXPECT_EQ (storedWords (3, record->id), settings);
    EXPECT_TRUE (grid.isTimerRunning (BlockComponentGrid::pasteStoreTimer));
}

TEST (BlockMenu, TheCellMayGoWhileItsMenuIsOpen)
{
    MenuRig rig;
    rig.place (0, 1, chorusId);
    // A preset arrives while the menu is open: every cell is made anew.
    rig.duringMenu = [&rig] { rig.grid().rebuildBlocks(); };
    rig.choose (0, 1, EffectSettingsCommands::deleteId);
    EXPECT_TRUE (rig.graph().getBlockById (blockAt (0, 1))->isEmptyCell());
    EXPECT_NE (rig.grid().findBlockComponent (blockAt (0, 1)), nullptr);
}

TEST (BlockMenu, SavedSettingsLandAsALegalFileInTheEffectsFolderAndComeBack)
{
    MenuRig rig;
    rig.place (0, 1, chorusId);
    moveOffDefaults (3, chorusId);
    const auto settings = storedWords (3, chorusId);
    const juce::File folder (rig.workspace.location (ORVOEDIT_EFFECTS));

    juce::String suggested;
    ModalRunner::setDialogAnswerer ([&suggested] (const ModalRunner::DialogRequest& request)
    {
        auto* dialog = dynamic_cast<PasteEffectDialog*> (request.content);
        if (dialog == nullptr)
            return 0;
        suggested = dialog->getNameEditor().getText();
        dialog->getNameEditor().setText ("../..\\x:*?<|>", false);
        dialog->buttonClicked (&dialog->getSaveButton());
        return 7;
    });
    rig.choose (0, 1, EffectSettingsCommands::saveId);

    EXPECT_EQ (suggested, rig.graph().getEffectInfo (chorusId)->type);
    const auto files = folder.findChildFiles (juce::File::findFiles, true, "*");
    ASSERT_EQ (files.size(), 1);
    EXPECT_EQ (files[0].getParentDirectory(), folder);
    EXPECT_EQ (files[0].getSize(), 1687);

    // Recalled into another cell: the library lists it once its scan has run.
    auto library = EffectSettingsCommands::openLibrary();
    ASSERT_NE (library, nullptr);
    library->refresh (false);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return library->isListingComplete() && library->getNumAssets() == 1; }));
    loadDefaults (3, chorusId);
    rig.graph().makeEmpty (blockAt (0, 1), false);
    rig.sends.clear();
    rig.choose (1, 4, EffectSettingsCommands::recallBase + 0);
    const auto* record = rig.graph().getBlockById (blockAt (1, 4));
    ASSERT_TRUE (record->isEffect());
    EXPECT_EQ (storedWords (3, record->id), settings);

    // One recall, one store of the edit buffer: the grid's store after the recall leaves the
    // graph no store of its own still to come.
    ASSERT_TRUE (rig.grid().isTimerRunning (BlockComponentGrid::pasteStoreTimer));
    rig.grid().timerCallback (BlockComponentGrid::pasteStoreTimer);
    EXPECT_FALSE (rig.graph().isTimerRunning (GridFilterGraph::storeEditBufferTimer)) << "a second store is still to come";
    ASSERT_EQ (rig.sends.size(), 1u) << "the edit buffer was stored more than once for one recall";
    EXPECT_EQ (recordInDump (rig.sends[0], record->id), settings);
}

TEST (BlockMenu, NameSuggestionsFollowTheLibrary)
{
    struct Case { std::vector<const char*> names; const char* expected; };
    const Case cases[] = {
        { { "Chorus_3", "Chorus_5" }, "Chorus_6" },
        { { "Chorus_5", "Chorus_3" }, "Chorus_4" },
        { { "Chorus" }, "Chorus_1" },
        { { "Delay_4" }, "Chorus" },
        { { "Chorus-2" }, "Chorus_1" },
    };
    for (const auto& c : cases)
    {
        AssetDB::Ptr db (new AssetDB());
        for (auto* name : c.names)
        {
            std::vector<int32_t> buffer ((size_t) PresetManager::effectBufferWords, 0);
            PresetManager::writeEffectName (buffer.data(), name);
            auto image = std::make_shared<std::vector<uint8_t>> (SysexCodec::buildEffectSysex (buffer.data(), 0x002D49, 3));
            db->insertAsset (AssetRecord::fromImage (image, image->data(), (int) image->size()).release(), -1);
        }
        EXPECT_EQ (EffectSettingsCommands::suggestName ("Chorus", db.get()), c.expected) << c.names[0];
    }
}

TEST (GateMenu, CopyPasteAndSaveOfTheGateSettings)
{
    MenuRig rig;
    auto& panel = *rig.f.panel;
    auto* gate = panel.getGateButton();
    const auto gateType = EffectSettingsCommands::poolType (rig.graph(), 139);
    ASSERT_TRUE (gateType.isNotEmpty());
    auto openGateMenu = [&] (int result)
    {
        rig.answer = result;
        panel.mouseUp (grid_test::mouseAt (*gate, { 5.0f, 5.0f }, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
        return hand_timers::hold (panel, 0);   // the store a paste arms is the test's to fire
    };

    openGateMenu (0);
    ASSERT_NE (rig.shown, nullptr);
    EXPECT_TRUE (itemOf (*rig.shown, 1003).enabled);
    EXPECT_FALSE (itemOf (*rig.shown, 1004).enabled);

    openGateMenu (EffectSettingsCommands::copyId);
    EXPECT_EQ (rig.grid().getCopiedEffectId(), 139);
    openGateMenu (0);
    EXPECT_TRUE (itemOf (*rig.shown, 1004).enabled);
    EXPECT_EQ (itemOf (*rig.shown, 1004).text, "Paste (" + EffectSettingsCommands::poolName (rig.graph(), 139) + ")");

    rig.f.log.take();
    ASSERT_TRUE (openGateMenu (EffectSettingsCommands::pasteId));
    EXPECT_EQ (panel.getPastedEffectId(), 139);
    EXPECT_TRUE (rig.f.log.take().contains ("Message_GridFilterSelected_139"));
    rig.sends.clear();
    panel.timerCallback (0);
    EXPECT_EQ (rig.sends.size(), 1u);

    // The library's names of the type count on.
    const juce::File folder (rig.workspace.location (ORVOEDIT_EFFECTS));
    for (auto* name : { "_1", "_2" })
    {
        std::vector<int32_t> buffer ((size_t) PresetManager::effectBufferWords, 0);
        PresetManager::writeEffectName (buffer.data(), gateType + name);
        buffer[PresetManager::effectIdWord] = 139;
        const auto image = SysexCodec::buildEffectSysex (buffer.data(), 0x002D49, 3);
        folder.getChildFile (gateType + name + ".syx").replaceWithData (image.data(), image.size());
    }
    auto library = EffectSettingsCommands::openLibrary();
    library->refresh (false);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return library->isListingComplete() && library->getNumAssets() == 2; }));

    juce::String suggested;
    ModalRunner::setDialogAnswerer ([&suggested] (const ModalRunner::DialogRequest& request)
    {
        if (auto* dialog = dynamic_cast<PasteEffectDialog*> (request.content))
        {
            suggested = dialog->getNameEditor().getText();
            dialog->buttonClicked (&dialog->getCancelButton());
        }
        return 0;
    });
    openGateMenu (EffectSettingsCommands::saveId);
    EXPECT_EQ (suggested, gateType + "_3");
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false, "*.syx").size(), 2);   // cancelled: nothing written
}
