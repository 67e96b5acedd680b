#include "library/ExportTestSupport.h"
#include "library/AssetManager.h"
#include "manager/XMLFunctionMapper.h"
#include "presets/PresetManager.h"
#include "document/GridFilterGraph.h"
#include <gtest/gtest.h>

using namespace assettest;
using namespace exporttest;

namespace
{
    // What the preset manager asked of the world, in order.
    struct ActionRecorder
    {
        juce::StringArray events;
        std::vector<std::pair<int, int>> pastes;   // effect id, bytes

        PresetManager::Services services()
        {
            PresetManager::Services s;
            s.hasTransferOwner = [] { return false; };
            s.isHardwareMode = [] { return true; };
            s.sendProgramChange = [this] (int n) { events.add ("program " + juce::String (n)); };
            s.wait = [this] (int ms) { events.add ("wait " + juce::String (ms)); };
            s.sendPresetToEditBuffer = [this] (const uint8_t*, int size) { events.add ("send " + juce::String (size)); };
            s.parseDeviceDump = [this] (int kind, int number, const uint8_t*, size_t size)
            {
                events.add ("parse " + juce::String (kind) + " " + juce::String (number) + " " + juce::String ((int) size));
                return true;
            };
            s.pasteEffectData = [this] (int id, const uint8_t*, int size, int) { pastes.push_back ({ id, size }); return true; };
            return s;
        }
    };

    struct ActionsFixture
    {
        Workspace ws;
        ActionRecorder rec;
        std::unique_ptr<PresetManager> presets;
        int savedWarn = OMEditWarnOnTranslation.load(), savedSource = OMEditWarnOnSourceChange.load();
        int savedAutoRecall = autoRecallPreset.load(), savedAudition = autoAuditionPreset.load();

        explicit ActionsFixture (int model) : ws (model)
        {
            presets = std::make_unique<PresetManager>();
            presets->setServices (rec.services());
        }

        ~ActionsFixture()
        {
            presets.reset();
            autoRecallPreset = savedAutoRecall;
            autoAuditionPreset = savedAudition;
            OMEditWarnOnTranslation = savedWarn;
            OMEditWarnOnSourceChange = savedSource;
            PresetManager::sourceChangeWarningArmed = 0;
        }
    };

    // The image under another model's mark, its checksums whole. A second-generation dump is a
    // run of messages, each with its own mark and checksum; the codec's repair rebuilds such a
    // dump under the Quartz's mark, so each message is marked and summed here.
    Bytes withModelByte (Bytes image, int model)
    {
        if (SysexCodec::getSysexFormat (image.data(), (int) image.size()) != SYX_PRESET_GEN2)
        {
            image[4] = (uint8_t) model;
            SysexCodec::updateSysexChecksum (image.data(), (int) image.size());
            return image;
        }
        size_t start = 0;
        for (size_t i = 0; i < image.size(); ++i)
            if (image[i] == 0xF7)   // data bytes are 7-bit: F7 only ends a message
            {
                image[start + 4] = (uint8_t) model;
                image[i - 1] = SysexCodec::messageChecksum (image.data() + start, (int) (i - 1 - start));
                start = i + 1;
            }
        return image;
    }

    Bytes effectImage (int effectId)
    {
        auto image = preset (SYX_EFFECT_GEN2, 0, "Fx");
        image[108] = (uint8_t) (effectId & 0x7F);
        image[109] = (uint8_t) ((effectId >> 7) & 0x7F);
        SysexCodec::updateSysexChecksum (image.data(), (int) image.size());
        return image;
    }

    AssetDB::Ptr openSlots (const juce::String& path)
    {
        AssetDB::Ptr db (new AssetDB (path));
        waitFor ([&] { return db->getNumAssets() == 128 && db->getUndoIndex() == 0; });
        return db;
    }
}

TEST (AssetActions, EditViaImportChecksTheModelBeforeLoading)
{
    struct Case { const char* what; int model; Bytes image; bool loads; };
    const Case cases[] = {
        { "Granite preset under Basalt", 0, withModelByte (preset (SYX_PRESET_GEN1, 1, "G"), 1), true },
        { "Quartz preset under Granite", 1, preset (SYX_PRESET_GEN2, 1, "Q"), false },
        { "Basalt preset under Quartz", 3, withModelByte (preset (SYX_PRESET_GEN1, 1, "B"), 0), false },
        { "a cabinet under Quartz", 3, preset (SYX_CAB_GEN2, 1, "C"), false },
    };

    for (auto& c : cases)
    {
        ActionsFixture f (c.model);
        ChooserAnswers answers;
        OMEditWarnOnTranslation = 1;
        AssetDB::Ptr db (new AssetDB());
        addRecord (*db, c.image, "p");
        EXPECT_EQ (f.presets->editPresetViaImport (db.get(), 0, false), c.loads) << c.what;
        if (c.loads)
        {
            EXPECT_TRUE (answers.questions.isEmpty()) << c.what;
            EXPECT_TRUE (f.rec.events.joinIntoString ("|").contains ("parse 1")) << c.what;
            EXPECT_TRUE (f.presets->isPresetEdited());
        }
        else
        {
            EXPECT_TRUE (f.rec.events.isEmpty()) << c.what;
            ASSERT_EQ (answers.questions.size(), 1) << c.what;
            EXPECT_EQ (answers.questions[0].title, "Error whilst loading...");
            EXPECT_EQ (answers.questions[0].message, "Wrong asset type for current model config!");

            // Switched off, a refusal is silent.
            OMEditWarnOnTranslation = 0;
            EXPECT_FALSE (f.presets->editPresetViaImport (db.get(), 0, false));
            EXPECT_EQ (answers.questions.size(), 1);
        }
    }
}

TEST (AssetActions, AQuartzSizedPresetMarkedZoltIsRefusedWithItsReasonAndNothingIsSent)
{
    // The one image of a lower model that the model check lets through on the Quartz: the
    // Quartz's 6,487 bytes under the Zolt's mark. It is no first-generation dump to convert.
    ActionsFixture f (3);
    ChooserAnswers answers;
    OMEditWarnOnTranslation = 0;   // not the translation warning: said whatever that setting is
    AssetDB::Ptr db (new AssetDB());
    const auto image = withModelByte (preset (SYX_PRESET_GEN2, 1, "Z"), 2);
    ASSERT_EQ (image.size(), 6487u);
    addRecord (*db, image, "Zolt Tone");

    EXPECT_FALSE (f.presets->editPresetViaImport (db.get(), 0, true));
    f.presets->loadPresetImage (image.data(), (int) image.size(), 7);

    EXPECT_TRUE (f.rec.events.isEmpty()) << f.rec.events.joinIntoString ("|");
    EXPECT_FALSE (f.presets->isPresetEdited());
    EXPECT_NE (f.presets->getCurrentPresetNumber(), 7);
    ASSERT_EQ (answers.questions.size(), 2);
    EXPECT_EQ (answers.questions[0].title, "Error whilst loading...");
    EXPECT_EQ (answers.questions[0].message,
               "\"Zolt Tone\" can't be loaded: its file has the size of a Quartz preset but is marked as a Zolt preset "
               "(model 2), so it can neither be loaded as it is nor converted for the Quartz.\nNothing was loaded or sent.");
    EXPECT_TRUE (answers.questions[1].message.startsWith ("This preset can't be loaded")) << answers.questions[1].message;
}

TEST (AssetActions, EditViaImportAtSlotSendsProgramChangeWaitsThenTheImage)
{
    ActionsFixture f (3);
    ChooserAnswers answers;
    AssetDB::Ptr db (new AssetDB());
    fillBank (*db, SYX_PRESET_GEN2);

    ASSERT_TRUE (f.presets->editPresetViaImport (db.get(), 9, true));
    EXPECT_EQ (f.rec.events.joinIntoString ("|"), "program 10|wait 500|send 6487|parse 1 10 6487");
    EXPECT_EQ (f.presets->getCurrentPresetNumber(), 10);
    EXPECT_EQ (f.presets->getPresetName (9), "Slot 9");
}

TEST (AssetActions, EditViaImportOfTheSourceRecallsByTheSourcesNumbering)
{
    ActionsFixture f (3);
    auto* assets = AssetManager::getInstance();
    assets->reopenDeviceDBs (false);
    auto bankB = assets->getBankDB (1);
    ASSERT_NE (bankB, nullptr);
    waitFor ([&] { return bankB->getNumAssets() == 128; });
    ASSERT_EQ (bankB->getNumAssets(), 128);
    f.presets->setSourceType (PresetManager::processorSource);
    f.presets->setCurrentPresetNumber (130);
    ASSERT_EQ (f.presets->getSourceDocument(), bankB.get());

    // Loaded from the library's copy of the processor's preset, under the processor's number.
    autoRecallPreset = 0;
    autoAuditionPreset = 0;
    EXPECT_TRUE (f.presets->editPresetViaImport (bankB.get(), 5, false));
    EXPECT_EQ (f.presets->getCurrentPresetNumber(), 134);
    EXPECT_EQ (f.rec.events.joinIntoString ("|"), "parse 1 134 6487");
}

TEST (AssetActions, EditViaImportIntoTheProcessorsMirrorNumbersTheImageForItsSlotAndWritesNoCacheFile)
{
    // Bank B's preset 9 imported while the processor source stands at preset 6 (bank A slot 5).
    for (const int model : { 3, 1 })
    {
        ActionsFixture f (model);
        ChooserAnswers answers;
        auto* assets = AssetManager::getInstance();
        assets->reopenDeviceDBs (true);
        auto bankA = assets->getBankDB (0);
        auto bankB = assets->getBankDB (1);
        ASSERT_TRUE (bankA != nullptr && bankB != nullptr);
        ASSERT_TRUE (waitFor ([&] { return bankA->getNumAssets() == 128 && bankB->getNumAssets() == 128; })) << model;

        const int format = model == 3 ? SYX_PRESET_GEN2 : SYX_PRESET_GEN1;
        const auto nine = preset (format, 136, "Nine");
        bankB->getAsset (8)->setData (nine.data(), (int) nine.size(), true, false);

        const juce::File cache (f.ws.location (KESTRIX_ROOT));
        const auto filesBefore = filesUnder (cache);
        ASSERT_GE (filesBefore.size(), (size_t) 256) << model;
        std::vector<Bytes> bankABefore;
        for (int i = 0; i < 128; ++i)
            bankABefore.push_back (bytesOf (bankA->getAsset (i)));

        f.presets->setSourceType (PresetManager::processorSource);
        f.presets->setCurrentPresetNumber (6);
        autoRecallPreset = 0;
        autoAuditionPreset = 0;
        ASSERT_TRUE (f.presets->editPresetViaImport (bankB.get(), 8, false)) << model;

        auto expectedSlot = nine;
        SysexCodec::setDumpSlotNumber (5, expectedSlot.data(), (int) expectedSlot.size(), false);
        EXPECT_NE (expectedSlot, nine) << "the fixture's image carries another number";
        for (int i = 0; i < 128; ++i)
            EXPECT_EQ (bytesOf (bankA->getAsset (i)), i == 5 ? expectedSlot : bankABefore[(size_t) i]) << model << " slot " << i;
        EXPECT_EQ (bankA->getAsset (5)->number, 5);
        EXPECT_TRUE (filesUnder (cache) == filesBefore) << model << ": the cache keeps what the processor stores";

        // Built again from its folder, bank A is still 128 numbered slots.
        auto rebuilt = openSlots (bankA->getLocationPath());
        ASSERT_EQ (rebuilt->getNumAssets(), 128) << model;
        for (int i = 0; i < 128; ++i)
            ASSERT_EQ (rebuilt->getAsset (i)->uid, i) << model;
    }
}

TEST (AssetActions, EditFromSourceOpensTheContainerAndRecallsItsPreset)
{
    ActionsFixture f (3);
    ChooserAnswers answers;
    auto bankC = openSlots (f.ws.location (KESTRIX_BANKC));

    // With the editor's preset edited the question comes first, naming it; Cancel changes nothing.
    OMEditWarnOnSourceChange = 1;
    f.presets->renameCurrentPreset ("Edited");
    answers.questionAnswer = 0;
    EXPECT_FALSE (f.presets->editPresetAtSource (bankC.get(), 4));
    ASSERT_EQ (answers.questions.size(), 1);
    EXPECT_EQ (answers.questions[0].title, "Changing Editor Source...");
    EXPECT_TRUE (answers.questions[0].message.contains ("Edited")) << answers.questions[0].message;
    EXPECT_TRUE (answers.questions[0].message.endsWith ("This may discard unsaved edits...\nAre you sure?"));
    EXPECT_EQ (f.presets->getSourceType(), (int) PresetManager::singleFileSource);
    EXPECT_EQ (f.presets->getCurrentPresetNumber(), 1);

    answers.questionAnswer = 1;
    EXPECT_TRUE (f.presets->editPresetAtSource (bankC.get(), 4));
    EXPECT_EQ (f.presets->getSourceType(), (int) PresetManager::processorSource);
    EXPECT_EQ (f.presets->getCacheFolder(), bankC->getLocationPath());
    EXPECT_EQ (f.presets->getCurrentPresetNumber(), 261);

    // Nothing edited: nothing to lose and nothing asked.
    EXPECT_TRUE (f.presets->editPresetAtSource (bankC.get(), 0));
    EXPECT_EQ (answers.questions.size(), 2);
}

TEST (AssetActions, EditFromSourceOfAFolderCountsOnlyPresets)
{
    ActionsFixture f (3);
    const auto folder = f.ws.root().getChildFile ("Mixed");
    folder.getChildFile ("a sub").createDirectory();
    writeFile (folder.getChildFile ("b cab.syx"), preset (SYX_CAB_GEN2, 1, "cab"));
    for (auto n : { "c1", "c2", "c3" })
        writeFile (folder.getChildFile (juce::String (n) + ".syx"), preset (SYX_PRESET_GEN2, 1, n));

    AssetDB::Ptr db (new AssetDB (folder.getFullPathName()));
    ASSERT_TRUE (waitFor ([&] { return db->isListingComplete() && db->indexOfNamedAsset ("c3", ASSET_ANY) >= 0; }));
    const int row = db->indexOfNamedAsset ("c3", ASSET_ANY);
    ASSERT_GE (row, 0);

    EXPECT_TRUE (f.presets->editPresetAtSource (db.get(), row));
    EXPECT_EQ (f.presets->getSourceType(), (int) PresetManager::presetFolderSource);
    EXPECT_EQ (f.presets->getCurrentPresetNumber(), 3);
    auto* held = f.presets->getHeldSourceDocument();
    ASSERT_NE (held, nullptr);

    // Already the source: recalled at once, through setEditorSource too.
    ASSERT_TRUE (waitFor ([&] { return held->isListingComplete() && held->indexOfNamedAsset ("c3", ASSET_ANY) >= 0; }));
    EXPECT_TRUE (f.presets->setEditorSource (db->getLocationPath(), PresetManager::presetFolderSource, 2));
    EXPECT_EQ (f.presets->getCurrentPresetNumber(), 3);
    EXPECT_EQ (f.presets->getHeldSourceDocument(), held) << "not opened again";

    // A path that does not exist changes nothing.
    EXPECT_FALSE (f.presets->setEditorSource (f.ws.root().getChildFile ("nowhere").getFullPathName(), 0, 0));
    EXPECT_EQ (f.presets->getHeldSourceDocument(), held);
    f.presets->stopTimer (1000);
}

// A bank file made in the manager and opened from its folder's list, by a double click (the
// warning armed and answered OK) or by the menu's Edit from Source: the bank itself becomes the
// source with its first preset recalled, and its other slots are reached as after SOURCE > Bank
// File. The bank's row had been taken for a preset of the folder: the folder became the source
// and the editor was left on "000 : empty" with nothing to step through.
TEST (AssetActions, EditFromSourceOfABankFileRowOpensTheBank)
{
    for (const bool fromMenu : { false, true })
    {
        const char* road = fromMenu ? "menu" : "double click";
        ActionsFixture f (3);
        ChooserAnswers answers;
        // The command and the list's double click reach the program's preset manager.
        auto* presets = PresetManager::getInstance();
        presets->setServices (f.rec.services());

        const auto folder = f.ws.root().getChildFile ("New banks");
        folder.createDirectory();
        writeFile (folder.getChildFile ("A loose one.syx"), preset (SYX_PRESET_GEN2, 1, "Loose"));
        const auto bankFile = folder.getChildFile ("My Bank.syx");
        writeFile (bankFile, AssetUtilities::getInstance()->createSysexImage (128, 0, "My Bank"));

        AssetDB::Ptr db (new AssetDB (folder.getFullPathName()));
        // A bank file's row is known by its file: a bank has no name of its own.
        auto bankRow = [&db]
        {
            for (int i = 0; i < db->getNumAssets(); ++i)
                if (auto* a = db->getAsset (i, ASSET_ANY); a != nullptr && a->fileName == "My Bank.syx")
                    return i;
            return -1;
        };
        ASSERT_TRUE (waitFor ([&] { return db->isListingComplete() && bankRow() >= 0; })) << road;
        const int row = bankRow();
        ASSERT_EQ (db->getAsset (row, ASSET_ANY)->type, (int) ASSET_BANK) << road;

        OMEditWarnOnSourceChange = 1;
        answers.questionAnswer = 1;
        if (fromMenu)
        {
            db->setAssetSelected (row, true);
            XMLFunctionMapper::executeFunction (78, {}, db.get(), nullptr);
        }
        else
        {
            PresetManager::sourceChangeWarningArmed = 1;
            EXPECT_TRUE (XMLFunctionMapper::editAssetAtSource (db.get(), row)) << road;
            PresetManager::sourceChangeWarningArmed = 0;
        }
        EXPECT_EQ (answers.questions.size(), 0) << road << ": nothing was edited";

        EXPECT_EQ (presets->getSourceType(), (int) PresetManager::bankFileSource) << road;
        EXPECT_EQ (juce::File (presets->getBankFile()), bankFile) << road;
        EXPECT_EQ (presets->getCurrentPresetNumber(), 1) << road;
        EXPECT_FALSE (presets->isCurrentPresetEmpty()) << road;
        auto opened = AssetManager::getInstance()->openDB (bankFile.getFullPathName());
        ASSERT_NE (opened, nullptr) << road;
        ASSERT_EQ (opened->getNumAssets(), 128) << road;
        EXPECT_EQ (presets->getCurrentPresetName(), opened->getAsset (0, ASSET_ANY)->name) << road;

        // The next slot of the bank, as + asks for it.
        presets->recallPreset (2, PresetManager::recallNormal);
        EXPECT_EQ (presets->getCurrentPresetNumber(), 2) << road;
        EXPECT_EQ (presets->getSourceType(), (int) PresetManager::bankFileSource) << road;

        // The program's preset manager lives on: it is left without a source or services.
        presets->stopTimer (1000);
        presets->setSourceType (PresetManager::singleFileSource);
        presets->openSourceDocument ({});
        presets->setCurrentPresetNumber (1);
        presets->setServices ({});
    }
}

TEST (AssetActions, SetEditorSourceChecksABankFilesModel)
{
    ActionsFixture f (1);
    ChooserAnswers answers;
    OMEditWarnOnTranslation = 1;
    const auto bankFile = f.ws.root().getChildFile ("quartz bank.syx");
    {
        AssetDB::Ptr gen2 (new AssetDB());
        DefaultProfile = 3;
        fillBank (*gen2, SYX_PRESET_GEN2);
        ASSERT_TRUE (gen2->writeBankFile (bankFile.getFullPathName(), 0));
        DefaultProfile = 1;
    }

    EXPECT_FALSE (f.presets->setEditorSource (bankFile.getFullPathName(), PresetManager::bankFileSource, 2));
    EXPECT_EQ (f.presets->getSourceType(), (int) PresetManager::singleFileSource);
    ASSERT_EQ (answers.questions.size(), 1);
    EXPECT_EQ (answers.questions[0].title, "Error whilst loading...");

    DefaultProfile = 3;
    EXPECT_TRUE (f.presets->setEditorSource (bankFile.getFullPathName(), PresetManager::bankFileSource, 2));
    EXPECT_EQ (f.presets->getSourceType(), (int) PresetManager::bankFileSource);
    EXPECT_EQ (f.presets->getCurrentPresetNumber(), 1);
}

TEST (AssetActions, EffectAssetLandsOnTheSelectedCellOrNothingChanges)
{
    ActionsFixture f (3);
    auto* grid = GridFilterGraph::getInstance();
    const auto pool = juce::parseXML (R"(<CONFIG><EffectPool>
        <EffectPoolInstance name="Amp 1" id="106" type="Amp" bypass="false"/>
        <EffectPoolInstance name="Amp 2" id="107" type="Amp"/>
        <EffectPoolInstance name="Chorus 1" id="116" type="Chorus"/>
        </EffectPool></CONFIG>)");
    grid->loadEffectPool (pool.get());
    grid->clearAll();
    grid->fillEmptyGrid();

    const int cellA = grid->getBlockIdAt (0), cellB = grid->getBlockIdAt (1), cellC = grid->getBlockIdAt (2);
    grid->applyEffectToBlock (cellA, *grid->getEffectInfo (106), true);
    grid->selectBlock (cellA, false);

    AssetDB::Ptr db (new AssetDB());
    addRecord (*db, effectImage (106), "Amp fx");
    addRecord (*db, effectImage (150), "Unknown fx");
    addRecord (*db, preset (SYX_PRESET_GEN2, 1, "not an effect"), "p");
    ASSERT_EQ (db->getAssetUnchecked (0)->type, ASSET_EFFECT);
    ASSERT_EQ (db->getAssetUnchecked (0)->effectId, 106);

    // The amp's first instance keeps the cell and takes the asset's settings.
    EXPECT_TRUE (f.presets->applyEffectAssetToSelectedBlock (db.get(), 0));
    EXPECT_EQ (grid->getBlockById (cellA)->id, 106);
    ASSERT_EQ (f.rec.pastes.size(), 1u);
    EXPECT_EQ (f.rec.pastes[0].first, 106);
    EXPECT_EQ (f.rec.pastes[0].second, PresetManager::effectPasteBufferSize);

    // No pool entry, not an effect: the grid stays as it is.
    EXPECT_FALSE (f.presets->applyEffectAssetToSelectedBlock (db.get(), 1));
    EXPECT_FALSE (f.presets->applyEffectAssetToSelectedBlock (db.get(), 2));
    EXPECT_EQ (grid->getBlockById (cellA)->id, 106);

    // Both amps placed elsewhere: nothing changes.
    grid->applyEffectToBlock (cellB, *grid->getEffectInfo (107), true);
    grid->selectBlock (cellC, false);
    const int before = grid->getBlockById (cellC)->id;
    EXPECT_FALSE (f.presets->applyEffectAssetToSelectedBlock (db.get(), 0));
    EXPECT_EQ (grid->getBlockById (cellC)->id, before);
    EXPECT_EQ (f.rec.pastes.size(), 1u);

    grid->clearAll();
    grid->loadEffectPool (nullptr);
}

TEST (AssetActions, TheEditorsOwnEffectFilesLoadOnTheFirstGeneration)
{
    ActionsFixture f (1);
    auto* grid = GridFilterGraph::getInstance();
    const auto pool = juce::parseXML (R"(<CONFIG><EffectPool>
        <EffectPoolInstance name="Amp 1" id="106" type="Amp"/>
        <EffectPoolInstance name="Amp 2" id="107" type="Amp"/>
        </EffectPool></CONFIG>)");
    grid->loadEffectPool (pool.get());
    grid->clearAll();
    grid->fillEmptyGrid();
    const int cellA = grid->getBlockIdAt (0), cellB = grid->getBlockIdAt (1);
    grid->applyEffectToBlock (cellA, *grid->getEffectInfo (106), true);
    grid->applyEffectToBlock (cellB, *grid->getEffectInfo (107), true);
    grid->selectBlock (cellA, false);

    // The long form the editor writes on every model, saved from a first- and a second-generation one.
    std::vector<int32_t> buffer ((size_t) PresetManager::effectBufferWords, 0);
    buffer[PresetManager::effectIdWord] = 106;
    AssetDB::Ptr db (new AssetDB());
    addRecord (*db, SysexCodec::buildEffectSysex (buffer.data(), 0x002D49, 1), "Granite amp");
    addRecord (*db, SysexCodec::buildEffectSysex (buffer.data(), 0x002D49, 3), "Quartz amp");

    // Every amp placed, one of them in the selected cell: that one takes the settings.
    EXPECT_TRUE (f.presets->applyEffectAssetToSelectedBlock (db.get(), 0));
    EXPECT_EQ (grid->getBlockById (cellA)->id, 106);
    ASSERT_EQ (f.rec.pastes.size(), 1u);
    EXPECT_EQ (f.rec.pastes[0].first, 106);
    // A second-generation model's settings mean other parameters here.
    EXPECT_FALSE (f.presets->applyEffectAssetToSelectedBlock (db.get(), 1));
    EXPECT_EQ (f.rec.pastes.size(), 1u);

    grid->clearAll();
    grid->loadEffectPool (nullptr);
}
