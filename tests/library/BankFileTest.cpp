#include "ExportTestSupport.h"
#include "support/FileSizeLimit.h"
#include "manager/SaveBankAsDialog.h"
#include <gtest/gtest.h>

using namespace assettest;
using namespace exporttest;

TEST (BankFile, SecondGenerationBankCarriesItsBankAndEachSlotNumber)
{
    Workspace ws (3);
    AssetDB::Ptr db (new AssetDB());
    fillBank (*db, SYX_PRESET_GEN2);
    const auto file = ws.root().getChildFile ("out/bankB.syx");

    ASSERT_TRUE (db->writeBankFile (file.getFullPathName(), 1));
    const auto bytes = readAll (file);
    ASSERT_EQ ((int) bytes.size(), SysexSize::bankGen2);
    EXPECT_EQ (SysexCodec::getSysexFormat (bytes.data(), (int) bytes.size()), SYX_BANK_GEN2);

    for (int k = 0; k < 128; ++k)
    {
        const auto* dump = bytes.data() + k * SysexSize::presetGen2;
        EXPECT_EQ (dump[6], 1);
        EXPECT_EQ (dump[7], k);
        EXPECT_EQ (db->getAssetUnchecked (k)->number, 128 + k);
        // The dump in the file is the slot's own image, checksums renewed.
        EXPECT_TRUE (std::equal (dump, dump + SysexSize::presetGen2, db->getAssetUnchecked (k)->getRawData()));
    }
}

TEST (BankFile, FirstGenerationBankHasTheHeaderPayloadAndNibbleChecksum)
{
    Workspace ws (1);
    AssetDB::Ptr db (new AssetDB());
    fillBank (*db, SYX_PRESET_GEN1);
    const auto file = ws.root().getChildFile ("bankC.syx");

    ASSERT_TRUE (db->writeBankFile (file.getFullPathName(), 2));
    const auto bytes = readAll (file);
    ASSERT_EQ ((int) bytes.size(), SysexSize::bankGen1);
    EXPECT_EQ (bytes[0], 0xF0);
    EXPECT_EQ (bytes[4], 1);
    EXPECT_EQ (bytes[5], 4);
    EXPECT_EQ (bytes[6], 4);
    EXPECT_EQ (SysexCodec::getSysexFormat (bytes.data(), (int) bytes.size()), SYX_BANK_GEN1);

    for (int k : { 0, 20, 127 })
    {
        const auto* src = db->getAssetUnchecked (k)->getRawData() + 9;
        EXPECT_TRUE (std::equal (src, src + 2048, bytes.data() + 9 + k * 2048)) << k;
    }

    int sum = 0;
    for (int i = 9; i < 9 + 262144; i += 2)
        sum ^= bytes[(size_t) i] | (bytes[(size_t) i + 1] << 4);
    EXPECT_EQ (bytes[262153], sum & 0x0F);
    EXPECT_EQ (bytes[262154], (sum >> 4) & 0x0F);
    EXPECT_EQ (bytes[262155], 0xF7);
}

TEST (BankFile, RefusesWhatIsNotAWholeBankOfThisModelsPresets)
{
    struct Case { const char* what; int model; int format; int count; };
    const Case cases[] = {
        { "first-generation images under the second generation", 3, SYX_PRESET_GEN1, 128 },
        { "second-generation images under the first generation", 1, SYX_PRESET_GEN2, 128 },
        { "cabinets", 3, SYX_CAB_GEN2, 128 },
        { "too few slots", 3, SYX_PRESET_GEN2, 100 },
    };

    for (auto& c : cases)
    {
        Workspace ws (c.model);
        AssetDB::Ptr db (new AssetDB());
        for (int k = 0; k < c.count; ++k)
            addRecord (*db, preset (c.format, k, "x"));
        const auto file = ws.root().getChildFile ("refused.syx");
        ChooserAnswers answers;
        EXPECT_FALSE (db->writeBankFile (file.getFullPathName(), 0, nullptr)) << c.what;
        EXPECT_FALSE (file.exists()) << c.what;
        EXPECT_TRUE (answers.questions.isEmpty()) << c.what;

        // With a component to report to, the failure is said: why the slots are no bank.
        juce::Component parent;
        EXPECT_FALSE (db->writeBankFile (file.getFullPathName(), 0, &parent));
        ASSERT_EQ (answers.questions.size(), 1);
        EXPECT_EQ (answers.questions[0].title, "Error whilst saving");
        EXPECT_TRUE (db->describeBankWriteRefusal().isNotEmpty()) << c.what;
        EXPECT_EQ (answers.questions[0].message, db->describeBankWriteRefusal()) << c.what;
    }
}

TEST (BankFile, AFailedWriteKeepsTheOldFileAndSaveAsReturnsNothing)
{
    Workspace ws (3);
    clearRecentLists();
    AssetDB::Ptr db (new AssetDB());
    fillBank (*db, SYX_PRESET_GEN2);
    const auto file = ws.root().getChildFile ("kept.syx");
    const Bytes old (5000, 0x11);
    writeFile (file, old);

    ChooserAnswers answers;
    answers.file = file;
    answers.dialogResult = 2;
    {
        FileSizeLimit limit (100000);
        EXPECT_FALSE (db->writeBankFile (file.getFullPathName(), 0));
        EXPECT_TRUE (db->saveBankAs (nullptr, {}, SaveBankAsDialog::chooseBankForBankFile).isEmpty());
    }
    // Save As says which file did not take the bank; writeBankFile without a component is silent.
    ASSERT_EQ (answers.questions.size(), 1);
    EXPECT_EQ (answers.questions[0].message, "Couldn't write to the specified file!\n" + file.getFullPathName());
    EXPECT_EQ (readAll (file), old);
    EXPECT_EQ (file.getParentDirectory().findChildFiles (juce::File::findFiles, false).size(), 1);
}

TEST (BankFile, SaveAsSuggestsAFreeNameAndWritesTheChosenBank)
{
    Workspace ws (3);
    clearRecentLists();
    const juce::File banks (ws.location (ORVOEDIT_BANKS));
    writeFile (banks.getChildFile ("KESTRIX_BANK_A0.syx"), Bytes (10, 1));

    AssetDB::Ptr db (new AssetDB());
    fillBank (*db, SYX_PRESET_GEN2);

    {
        ChooserAnswers cancel;
        EXPECT_TRUE (db->saveBankAs (nullptr, {}, SaveBankAsDialog::chooseBankForBankFile).isEmpty());
        ASSERT_EQ (cancel.requests.size(), 1);
        const auto& r = cancel.requests[0];
        EXPECT_EQ (r.title, "Save Bank As Bank File...");
        EXPECT_EQ (r.initial, banks.getChildFile ("KESTRIX_BANK_A0(2).syx"));
        EXPECT_EQ (r.pattern, "*.syx");
        EXPECT_EQ (r.mode, ModalRunner::FileRequest::Mode::saveFile);
        EXPECT_FALSE (r.showExportOptions);
        EXPECT_EQ (cancel.dialogs, 0);   // nothing asked once the chooser was cancelled
    }

    const auto target = ws.root().getChildFile ("Mine.syx");
    for (auto [dialog, expectedBank] : std::vector<std::pair<int, int>> { { 3, 2 }, { 0, 0 } })
    {
        ChooserAnswers answers;
        answers.file = target;
        answers.dialogResult = dialog;   // CANCEL in the bank question still writes, with the bank's own index
        EXPECT_EQ (db->saveBankAs (nullptr, {}, SaveBankAsDialog::chooseBankForBankFile), target.getFullPathName());
        EXPECT_EQ (answers.dialogs, 1);
        const auto bytes = readAll (target);
        ASSERT_EQ ((int) bytes.size(), SysexSize::bankGen2);
        EXPECT_EQ (bytes[6], expectedBank);
    }
}

TEST (BankFile, SaveAsAsksTheBankLetterOnlyThroughTheQuestionItIsHanded)
{
    Workspace ws (3);
    clearRecentLists();
    AssetDB::Ptr db (new AssetDB());
    fillBank (*db, SYX_PRESET_GEN2);
    const auto target = ws.root().getChildFile ("Asked.syx");

    // The manager's question: the bank file's title and prompt, centred on the view that asked.
    {
        ChooserAnswers answers;
        answers.file = target;
        juce::Array<ModalRunner::DialogRequest> shown;
        juce::String prompt;
        ModalRunner::setDialogAnswerer ([&] (const ModalRunner::DialogRequest& r)
        {
            shown.add (r);
            if (auto* dialog = dynamic_cast<SaveBankAsDialog*> (r.content))
                prompt = dialog->getPromptLabel().getText();
            return 2;
        });
        juce::Component view;
        EXPECT_EQ (db->saveBankAs (&view, {}, SaveBankAsDialog::chooseBankForBankFile), target.getFullPathName());
        ASSERT_EQ (shown.size(), 1);
        EXPECT_EQ (shown[0].title, "Select Bank For Bank File...");
        EXPECT_EQ (prompt, "Select Bank for Bank File :");
        EXPECT_EQ (shown[0].centreAround, &view);
        EXPECT_EQ (readAll (target)[6], 1);
    }

    // With no one to ask the letter, no file is asked for and none written.
    ASSERT_TRUE (target.deleteFile());
    {
        ChooserAnswers answers;
        answers.file = target;
        EXPECT_TRUE (db->saveBankAs (nullptr, {}, {}).isEmpty());
        EXPECT_TRUE (answers.requests.isEmpty());
        EXPECT_EQ (answers.dialogs, 0);
    }
    EXPECT_FALSE (target.exists());
}

TEST (BankFile, AnImageForABackupOrASendLeavesTheDatabaseAsItIs)
{
    for (int model : { 1, 3 })
    {
        Workspace ws (model);
        AssetDB::Ptr db (new AssetDB());
        fillBank (*db, model == 3 ? SYX_PRESET_GEN2 : SYX_PRESET_GEN1);

        std::vector<Bytes> before;
        for (int k = 0; k < 128; ++k)
        {
            const auto* r = db->getAssetUnchecked (k);
            before.emplace_back (r->getRawData(), r->getRawData() + r->getDataSize());
        }
        const int snapshots = db->getNumUndoSnapshots();

        const auto copy = ws.root().getChildFile ("copy.syx");
        ASSERT_TRUE (db->writeBankImage (copy.getFullPathName(), 1)) << model;
        for (int k = 0; k < 128; ++k)
        {
            const auto* r = db->getAssetUnchecked (k);
            EXPECT_EQ (Bytes (r->getRawData(), r->getRawData() + r->getDataSize()), before[(size_t) k]) << model << " " << k;
        }
        EXPECT_EQ (db->getNumUndoSnapshots(), snapshots) << model;
        EXPECT_FALSE (db->canUndo()) << model;

        // The same bytes the saving writer puts in a bank file.
        const auto saved = ws.root().getChildFile ("saved.syx");
        ASSERT_TRUE (db->writeBankFile (saved.getFullPathName(), 1));
        EXPECT_EQ (readAll (copy), readAll (saved)) << model;
        EXPECT_EQ (Bytes (db->buildBankImage (1)), readAll (saved)) << model;
    }

    // Each slot's form is checked as for a saved bank: a cabinet in a slot writes nothing.
    Workspace ws (3);
    AssetDB::Ptr db (new AssetDB());
    for (int k = 0; k < 128; ++k)
        addRecord (*db, preset (k == 5 ? SYX_CAB_GEN2 : SYX_PRESET_GEN2, k, "x"));
    const auto refused = ws.root().getChildFile ("refused.syx");
    EXPECT_TRUE (db->buildBankImage (0).empty());
    EXPECT_FALSE (db->writeBankImage (refused.getFullPathName(), 0));
    EXPECT_FALSE (refused.exists());
}
