// A bank shown in the manager: the viewport a bank takes wherever its file lies (and however
// it was opened), its slots in their order, and a slot changed but not yet saved set apart.
#include "library/AssetTestSupport.h"
#include "library/ExportTestSupport.h"
#include "library/AssetManager.h"
#include "manager/AssetManagerComponent.h"
#include "manager/AssetManagerWindow.h"
#include "library/OMXMLParserHelper.h"
#include "manager/Wyn_ListViewComponent.h"
#include "config/ModalRunner.h"
#include <gtest/gtest.h>

using namespace assettest;

namespace
{
    // A view of its own: the table sorts any location by name, a bank by its slots.
    const char* const bankViewFixture = R"(<OMSKIN>
      <VIEWS><VIEW name="DEFAULT" baseColor="FF404040" defaultTreeNode="ORVOEDIT_PRESETS" defaultViewPath="ORVOEDIT_PRESETS"
                   defaultViewport="" defaultViewportMode="TABLEVIEW">
        <TREEPANEL treeview="T" collapsed="false" defaultWidth="180"/><INFOPANEL collapsed="true" defaultWidth="100"/>
        <TOOLBARS toolbar="DEFAULT"/>
      </VIEW></VIEWS>
      <VIEWPORTS cellHeight="18" headerHeight="20" cellColor="FF202020" cellColorUnsaved="FF604010"
                 fontColor="FFE0E0E0" fontColorUnsaved="FFFFB030">
        <VIEWPORT name="DEFAULT" fileFilter="ANY" defaultSort="ASSET_NAME" sortForward="true">
          <COLUMN id="ASSET_LOCATION" text="#" defaultWidth="40"/><COLUMN id="ASSET_NAME" text="Name" defaultWidth="120"/>
        </VIEWPORT>
        <VIEWPORT name="FOLDERS" fileFilter="FOLDER,BANK,PRESET" defaultSort="ASSET_NAME" sortForward="true">
          <COLUMN id="ASSET_NAME" text="Name" defaultWidth="120"/>
        </VIEWPORT>
        <VIEWPORT name="BANK_EDIT" fileFilter="PRESET" defaultSort="ASSET_LOCATION" sortForward="true">
          <COLUMN id="ASSET_LOCATION" text="#" defaultWidth="40"/><COLUMN id="ASSET_NAME" text="Name" defaultWidth="120"/>
        </VIEWPORT>
        <VIEWPORT name="DEVICE_BANK" fileFilter="PRESET" defaultSort="ASSET_LOCATION" sortForward="true">
          <COLUMN id="ASSET_LOCATION" text="#" defaultWidth="40"/><COLUMN id="ASSET_NAME" text="Name" defaultWidth="120"/>
        </VIEWPORT>
      </VIEWPORTS>
      <TREEVIEWS rowHeight="20"><TREEVIEW name="T">
        <NODE name="Orvo-Edit" type="xmlNode" function="ORVOEDIT_ROOT" viewport="FOLDERS" bankEditViewport="BANK_EDIT">
          <NODE name="Banks" type="xmlNode" function="ORVOEDIT_BANKS" fileFilter="BANK,FOLDER" viewport="FOLDERS" bankEditViewport="BANK_EDIT"/>
          <NODE name="Presets" type="xmlNode" function="ORVOEDIT_PRESETS" fileFilter="PRESET,FOLDER" viewport="FOLDERS" bankEditViewport="BANK_EDIT"/>
        </NODE>
        <NODE name="Kestrix" type="xmlNode" function="KESTRIX_ROOT">
          <NODE name="Bank A" type="xmlNode" function="KESTRIX_BANKA" fileFilter="PRESET" viewport="DEVICE_BANK" bankEditViewport="DEVICE_BANK"/>
        </NODE>
      </TREEVIEW></TREEVIEWS>
    </OMSKIN>)";

    struct BankViewRig
    {
        BankViewRig()
        {
            OMXMLParserHelper::getInstance()->setSkinRoot (document.get());
            ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 0; });
        }
        ~BankViewRig()
        {
            // A bank a test left with unsaved rows would stay open in the library, and a later
            // test of the same process would find it among the lists quitting asks about.
            AssetManager::getInstance()->openLibraryDBs (true);
            ModalRunner::setAnswerer ({});
            OMXMLParserHelper::getInstance()->setSkinRoot (nullptr);
        }

        // A bank of 128 presets named by their slot, "Smoke 1" in the first: by name "Smoke 10"
        // would come before "Smoke 2".
        juce::File writeBank (const juce::File& file)
        {
            AssetDB::Ptr bank (new AssetDB());
            for (int k = 0; k < 128; ++k)
                exporttest::addRecord (*bank, exporttest::preset (SYX_PRESET_GEN2, k, "Smoke " + juce::String (k + 1)));
            return bank->writeBankFile (file.getFullPathName(), 0) ? file : juce::File();
        }

        static juce::StringArray locations (Wyn_ListViewComponent& list, int count)
        {
            juce::StringArray result;
            for (int i = 0; i < juce::jmin (count, list.getNumAssetRows()); ++i)
                result.add (list.getRow (i)[(size_t) ASSET_LOCATION]);
            return result;
        }

        juce::ScopedJuceInitialiser_GUI gui;
        Workspace ws;
        std::unique_ptr<juce::XmlElement> document { juce::parseXML (bankViewFixture) };
    };

    const juce::StringArray firstSlots { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11" };
}

TEST (BankViewport, ABankFileTakesTheBankViewportWhereverItLiesAndHowItIsOpened)
{
    BankViewRig rig;
    // One bank where the program keeps banks, one in a folder no location names (where a
    // player keeps one, opened as the strip's button opens the editor's source).
    const auto kept = rig.writeBank (juce::File (rig.ws.location (ORVOEDIT_BANKS)).getChildFile ("Kept.syx"));
    const auto elsewhere = rig.writeBank (rig.ws.temp.get().getChildFile ("Music").getChildFile ("Smoke.syx"));
    ASSERT_TRUE (kept.existsAsFile() && elsewhere.existsAsFile());

    AssetManagerWindow window;
    for (const auto& bank : { elsewhere, kept })
    {
        window.showWindowAtPath (bank.getFullPathName(), nullptr);
        auto* view = window.findViewForPath (bank.getFullPathName());
        ASSERT_NE (view, nullptr) << bank.getFullPathName();
        auto& list = *view->getViewport()->getListView();
        ASSERT_NE (list.getDB(), nullptr);
        ASSERT_TRUE (list.getDB()->isBank());
        EXPECT_EQ (list.getCurrentViewport()->getStringAttribute ("name"), "BANK_EDIT") << bank.getFileName();
        EXPECT_EQ (list.getSortColumnId(), (int) ASSET_LOCATION) << bank.getFileName();
        EXPECT_EQ (list.getNumAssetRows(), 128);
        EXPECT_EQ (BankViewRig::locations (list, 12).joinIntoString (" "), firstSlots.joinIntoString (" ")) << bank.getFileName();
    }

    // From the tree: the bank's row under the bank files' location.
    auto* view = window.findViewForPath (kept.getFullPathName());
    view->openViewPath (rig.ws.location (ORVOEDIT_BANKS), view, nullptr);
    auto& list = *view->getViewport()->getListView();
    EXPECT_EQ (list.getCurrentViewport()->getStringAttribute ("name"), "FOLDERS");
    auto* banksNode = OMXMLParserHelper::findElementWithAttribute (view->getViewConfig(), "NODE", "function", "ORVOEDIT_BANKS");
    view->openViewPath (kept.getFullPathName(), view->getTreePanel(), banksNode);
    EXPECT_EQ (list.getCurrentViewport()->getStringAttribute ("name"), "BANK_EDIT");
    EXPECT_EQ (BankViewRig::locations (list, 12).joinIntoString (" "), firstSlots.joinIntoString (" "));

    // The processor's bank, as the strip's button opens it when the processor is the source.
    window.showWindowAtPath (rig.ws.location (KESTRIX_BANKA), nullptr);
    auto* device = window.findViewForPath (rig.ws.location (KESTRIX_BANKA));
    ASSERT_NE (device, nullptr);
    auto& deviceList = *device->getViewport()->getListView();
    ASSERT_NE (deviceList.getDB(), nullptr);
    EXPECT_EQ (deviceList.getDB()->getKind(), (int) DB_DEVICE_BANK);
    EXPECT_EQ (deviceList.getCurrentViewport()->getStringAttribute ("name"), "DEVICE_BANK");
}

TEST (BankViewport, ASlotChangedButNotSavedPaintsApartFromTheOthers)
{
    BankViewRig rig;
    auto* viewports = rig.document->getChildByName ("VIEWPORTS");
    viewports->setAttribute ("cellColorLoaded", "FF00A000");
    viewports->setAttribute ("cellColorEdited", "FFA0A000");
    const auto bank = rig.writeBank (rig.ws.temp.get().getChildFile ("Music").getChildFile ("Smoke.syx"));
    ASSERT_TRUE (bank.existsAsFile());

    AssetManagerWindow window;
    window.showWindowAtPath (bank.getFullPathName(), nullptr);
    auto* view = window.findViewForPath (bank.getFullPathName());
    ASSERT_NE (view, nullptr);
    auto& list = *view->getViewport()->getListView();
    auto* db = list.getDB();
    ASSERT_NE (db, nullptr);

    // Slot 3 is the editor's preset, without edits of its own; slots 3 and 5 are renamed in the
    // bank, which is not saved.
    db->setLoadedMarker (3, true, false);
    ASSERT_TRUE (db->renameAsset (5, "Renamed 6"));
    ASSERT_TRUE (db->renameAsset (3, "Renamed 4"));
    ASSERT_TRUE (waitFor ([&] { return list.getNumAssetRows() == 128 && list.getRow (5)[(size_t) ASSET_NAME] == "Renamed 6"
                                       && list.getRow (3)[(size_t) ASSET_NAME] == "Renamed 4"; }));

    // The background at the far end of each row's name cell, where no text reaches.
    const auto image = list.createComponentSnapshot (list.getLocalBounds());
    auto background = [&] (int row)
    {
        const auto cell = list.getTable().getCellPosition (ASSET_NAME, row, true);
        return image.getPixelAt (cell.getRight() - 3, cell.getCentreY()).getARGB();
    };
    EXPECT_EQ (background (4), 0xFF202020u);
    EXPECT_EQ (background (5), 0xFF604010u) << "a renamed slot of an unsaved bank";
    EXPECT_EQ (background (3), 0xFFA0A000u) << "the loaded slot, renamed: loaded with changes";
}

TEST (BankViewport, ABankFileOutsideEveryLocationLightsNoRowOfTheTree)
{
    BankViewRig rig;
    const auto elsewhere = rig.writeBank (rig.ws.temp.get().getChildFile ("Music").getChildFile ("Smoke.syx"));
    const auto kept = rig.writeBank (juce::File (rig.ws.location (ORVOEDIT_BANKS)).getChildFile ("Kept.syx"));
    ASSERT_TRUE (elsewhere.existsAsFile() && kept.existsAsFile());

    auto selectedName = [] (AssetManagerComponent& view)
    {
        auto* item = view.getTreePanel()->getSourceTree()->getSelectedItem (0);
        if (item == nullptr)
            return juce::String ("(none)");
        auto* node = item->getNodeElement();
        return node != nullptr ? node->getStringAttribute ("name") : item->getUniqueName();
    };

    AssetManagerWindow window;
    // A view on the processor's bank A, then the file from elsewhere shown in it.
    window.showWindowAtPath (rig.ws.location (KESTRIX_BANKA), nullptr);
    auto* view = window.findViewForPath (rig.ws.location (KESTRIX_BANKA));
    ASSERT_NE (view, nullptr);
    EXPECT_EQ (selectedName (*view), "Bank A");
    view->openViewPath (elsewhere.getFullPathName(), view, nullptr);
    EXPECT_EQ (view->getPath(), elsewhere.getFullPathName());
    EXPECT_EQ (selectedName (*view), "(none)");
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (selectedName (*view), "(none)") << "a later walk of the tree lights no row either";

    // A bank where the program keeps banks lights its location's row.
    view->openViewPath (kept.getFullPathName(), view, nullptr);
    EXPECT_NE (selectedName (*view), "(none)");
    EXPECT_NE (selectedName (*view), "Bank A");

    // A new view opened on the file from elsewhere, as the strip's button opens it.
    window.showWindowAtPath (elsewhere.getFullPathName(), nullptr);
    auto* fresh = window.findViewForPath (elsewhere.getFullPathName());
    ASSERT_NE (fresh, nullptr);
    EXPECT_EQ (selectedName (*fresh), "(none)");
}
