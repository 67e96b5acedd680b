#include "LibraryTestSupport.h"
#include "library/PresetCSV.h"
#include "platform/ReadBounds.h"
#include "support/FileSizeLimit.h"
#include "support/UnreadableFiles.h"
#include <gtest/gtest.h>

using namespace assettest;

namespace
{
    struct Answers
    {
        juce::Array<ModalRunner::Question> asked;
        int button = 1;
        bool tick = false;

        std::function<int (const ModalRunner::Question&)> answerer()
        {
            return [this] (const ModalRunner::Question& q)
            {
                asked.add (q);
                if (q.kind == ModalRunner::Question::Kind::tickBoxAlert)
                    q.tickBoxTicked = tick;
                return button;
            };
        }
    };
}

TEST (ModelCheck, AcceptsOnlyTheExpectedFormOfACompatibleModel)
{
    Library lib (1);
    Answers answers;
    lib.answer = answers.answerer();
    OMEditWarnOnTranslation = 1;
    AssetUtilities::setIgnoreModelMismatchProvider ({});

    auto granite = SysexCodec::createSysexImage (SYX_PRESET_GEN1, 3, "Granite", sysexID.load());
    granite[4] = 1;
    auto cabOfPresetSize = granite;
    cabOfPresetSize[5] = 0x7A;    // a function that no preset has, at the preset's length
    const auto quartz = gen2Preset (3, "Quartz");

    EXPECT_TRUE (AssetUtilities::confirmAssetModelConfig (granite.data(), 2060, 2060, 0, false)) << "Granite under Basalt";
    EXPECT_TRUE (answers.asked.isEmpty());

    EXPECT_FALSE (AssetUtilities::confirmAssetModelConfig (cabOfPresetSize.data(), 2060, 2060, 1, false));
    EXPECT_FALSE (AssetUtilities::confirmAssetModelConfig (granite.data(), 2059, 2060, 1, false));
    EXPECT_FALSE (AssetUtilities::confirmAssetModelConfig (nullptr, 0, 2060, 1, false));
    ASSERT_EQ (answers.asked.size(), 3);
    EXPECT_EQ (answers.asked[0].title, "Error whilst loading...");
    EXPECT_EQ (answers.asked[0].message, "Wrong asset type for current model config!");
    EXPECT_EQ (answers.asked[0].tickBoxText, "Don't show me this warning again, just ignore these files.");
    EXPECT_EQ (answers.asked[0].button1, "Cancel");
    EXPECT_EQ (answers.asked[0].button2, "OK");

    // Asking, with no processor connected: the question names the image's model.
    answers.asked.clear();
    answers.button = 0;
    EXPECT_FALSE (AssetUtilities::confirmAssetModelConfig (quartz.data(), 6487, 2060, 1, true));
    ASSERT_EQ (answers.asked.size(), 1);
    EXPECT_EQ (answers.asked[0].title, "Wrong file type for current model config!");
    EXPECT_TRUE (answers.asked[0].cancelIsDefault) << "OK drops the unsaved edits";
    EXPECT_TRUE (answers.asked[0].message.contains ("Kestrix Quartz?"));
    EXPECT_EQ (DefaultProfile.load(), 1) << "cancelled: the model stays";

    // With a processor connected the same image is refused with the warning; ticking the box
    // silences every later refusal.
    answers.asked.clear();
    AssetUtilities::setIgnoreModelMismatchProvider ([] { return true; });
    answers.tick = true;
    EXPECT_FALSE (AssetUtilities::confirmAssetModelConfig (quartz.data(), 6487, 2060, 1, true));
    EXPECT_EQ (OMEditWarnOnTranslation.load(), 0);
    EXPECT_FALSE (AssetUtilities::confirmAssetModelConfig (quartz.data(), 6487, 2060, 1, false));
    EXPECT_EQ (answers.asked.size(), 1);

    AssetUtilities::setIgnoreModelMismatchProvider ({});
    OMEditWarnOnTranslation = 1;
}

TEST (Imports, ABankFileGoesOverEverySlotAndUndoesInTwoSteps)
{
    Library lib (3);
    Answers answers;
    lib.answer = answers.answerer();
    OMEditWarnOnTranslation = 1;

    auto bank = lib.bankFile ("target.syx", gen2Bank (0, "T"));
    const auto incoming = lib.folder (ORVOEDIT_BANKS).getChildFile ("incoming.syx");
    writeFile (incoming, gen2Bank (1, "I"));
    const auto old = lib.folder (ORVOEDIT_BANKS).getChildFile ("old.syx");
    writeFile (old, gen1Bank (0));

    juce::File picked = incoming;
    juce::String title;
    AssetDB::setImportFileChooser ([&] (const juce::String& t, const juce::File&, const juce::String&) { title = t; return picked; });

    ASSERT_TRUE (bank->importBank());
    EXPECT_EQ (title, "Import Bank...");
    for (int i = 0; i < 128; ++i)
        ASSERT_EQ (nameAt (*bank, i), "I" + juce::String (i));

    EXPECT_TRUE (bank->undo());
    EXPECT_EQ (nameAt (*bank, 0), "I0") << "the import took two snapshots of one state";
    EXPECT_TRUE (bank->undo());
    EXPECT_EQ (nameAt (*bank, 0), "T0");

    // A first-generation bank under the second-generation bank: refused, unchanged.
    picked = old;
    EXPECT_FALSE (bank->importBank());
    EXPECT_EQ (nameAt (*bank, 0), "T0");
    ASSERT_FALSE (answers.asked.isEmpty());
    EXPECT_EQ (answers.asked.getLast().message, "Wrong asset type for current model config!");

    // An unreadable file, and a cancelled chooser.
    picked = lib.folder (ORVOEDIT_BANKS).getChildFile ("gone.syx");
    EXPECT_FALSE (bank->importBank());
    EXPECT_EQ (answers.asked.getLast().message, "Couldn't read from the specified file!\n" + picked.getFullPathName()
                                                     + "\nThe file gone.syx is not there any more.");
    picked = juce::File();
    EXPECT_FALSE (bank->importBank());
    EXPECT_EQ (nameAt (*bank, 5), "T5");
}

TEST (Imports, OneFileIntoOneRecordChecksTheRecordsForm)
{
    Library lib (3, 2);
    Answers answers;
    lib.answer = answers.answerer();
    OMEditWarnOnTranslation = 1;

    auto bank = lib.bankFile ("slots.syx", gen2Bank (0, "S"));
    const auto presetFile = lib.folder (ORVOEDIT_PRESETS).getChildFile ("in.syx");
    writeFile (presetFile, gen2Preset (0, "Imported"));

    juce::String title;
    AssetDB::setImportFileChooser ([&] (const juce::String& t, const juce::File&, const juce::String&) { title = t; return presetFile; });

    EXPECT_TRUE (bank->importPresets (6, false));
    EXPECT_EQ (title, "Import Preset...");
    EXPECT_EQ (nameAt (*bank, 6), "Imported");

    auto cabs = lib.manager.getDeviceCabDB();
    ASSERT_TRUE (waitFor ([&] { return cabs->getNumAssets() == 2; }));
    EXPECT_FALSE (cabs->importPresets (1, false)) << "a preset is no cabinet";
    EXPECT_EQ (title, "Import Cab...");

    // CSV: the reader fills the buffer or fails; a failure leaves the record.
    AssetDB::setCsvPresetImporter ([] (uint8_t* buffer, int size, int)
    {
        const auto dump = gen2Preset (0, "From CSV");
        if (size != (int) dump.size())
            return false;
        std::copy (dump.begin(), dump.end(), buffer);
        return true;
    });
    EXPECT_TRUE (bank->importPresets (7, true));
    EXPECT_EQ (nameAt (*bank, 7), "From CSV");

    AssetDB::setCsvPresetImporter ([] (uint8_t*, int, int) { return false; });
    EXPECT_FALSE (bank->importPresets (8, true));
    EXPECT_EQ (nameAt (*bank, 8), "S8");
}

// A folder's preset is its file: an import onto it writes the file, and one that cannot be written
// says so and leaves the file and the record as they were (also after the folder is listed again).
TEST (Imports, AnImportOntoAFolderPresetWritesItsFile)
{
    for (const int model : { 3, 1 })
    {
        for (const bool csv : { false, true })
        {
            for (const bool fullDisk : { false, true })
            {
                SCOPED_TRACE ("model " + juce::String (model) + (csv ? ", CSV" : ", preset file") + (fullDisk ? ", full disk" : ""));
                Library lib (model, 2);
                Answers answers;
                lib.answer = answers.answerer();
                OMEditWarnOnTranslation = 1;

                const auto folder = lib.folder (ORVOEDIT_PRESETS).getChildFile ("Live");
                for (auto* name : { "a Clean", "b Lead", "c Solo" })
                    writeFile (folder.getChildFile (juce::String (name) + ".syx"), modelPreset (model, 0, name));
                auto db = lib.listedFolder (folder, 3);
                ASSERT_NE (db, nullptr);
                ASSERT_EQ (db->getNumAssets(), 3);
                const auto target = juce::File (db->getAsset (1, ASSET_ANY)->path);
                ASSERT_EQ (target.getFileName(), "b Lead.syx");

                const auto incoming = modelPreset (model, 0, "Imported");
                const auto source = lib.folder (ORVOEDIT_BANKS).getChildFile ("in.syx");
                writeFile (source, incoming);
                AssetDB::setImportFileChooser ([&] (const juce::String&, const juce::File&, const juce::String&) { return source; });
                AssetDB::setCsvPresetImporter ([&] (uint8_t* buffer, int size, int)
                {
                    if (size != (int) incoming.size())
                        return false;
                    std::copy (incoming.begin(), incoming.end(), buffer);
                    return true;
                });

                const auto before = filesUnder (folder);
                bool imported = false;
                {
                    std::unique_ptr<FileSizeLimit> limit (fullDisk ? new FileSizeLimit (100) : nullptr);
                    imported = db->importPresets (1, csv);
                }

                auto expected = before;
                if (! fullDisk)
                    expected["b Lead.syx"] = incoming;
                EXPECT_EQ (imported, ! fullDisk);
                EXPECT_TRUE (filesUnder (folder) == expected);
                EXPECT_EQ (answers.asked.size(), fullDisk ? 1 : 0);
                if (fullDisk && ! answers.asked.isEmpty())
                {
                    EXPECT_EQ (answers.asked[0].title, "Error whilst saving");
                    EXPECT_TRUE (answers.asked[0].message.contains (target.getFullPathName())) << answers.asked[0].message;
                }
                EXPECT_EQ (nameAt (*db, 1), fullDisk ? "b Lead" : "Imported");

                // What the folder lists again is what the import said.
                ASSERT_TRUE (lib.listedFolder (folder, 3) != nullptr);
                EXPECT_EQ (nameAt (*db, 1), fullDisk ? "b Lead" : "Imported");
            }
        }
    }
}

/*  A file the user picks to import that cannot be read says why, on the CSV road as on the preset
    file's: a pipe (never opened) or a device, a file too large, a folder, a file no longer there,
    and for the CSV a file that is not text. Before, the CSV import closed its chooser without a
    word and the preset file's said only that it could not read the file.                     */
TEST (Imports, AFileThatCannotBeReadSaysWhyOnBothRoads)
{
    Library lib (3);
    Answers answers;
    lib.answer = answers.answerer();
    auto bank = lib.bankFile ("slots.syx", gen2Bank (0, "S"));
    ASSERT_NE (bank, nullptr);

    const auto folder = lib.ws.root().getChildFile ("Picked");
    constexpr juce::int64 hugeBytes = (juce::int64) 1536 << 20;
    const UnreadableFiles unreadable (folder, ".csv", hugeBytes);
    ASSERT_TRUE (unreadable.made);
    const auto notText = folder.getChildFile ("Latin1.csv");
    const char latin1[] = "3,0,0,\"Caf\xe9\"";
    ASSERT_TRUE (notText.replaceWithData (latin1, sizeof (latin1) - 1));

    juce::File picked;
    ModalRunner::setFileAnswerer ([&picked] (const ModalRunner::FileRequest&)
    {
        ModalRunner::FileAnswer answer;
        answer.chosen = true;
        answer.file = picked;
        return answer;
    });
    AssetDB::setCsvPresetImporter ([] (uint8_t* buffer, int size, int model)
    {
        return PresetCSV::getInstance()->importPresetFromCSV (buffer, size, {}, model, true);
    });

    // Why each is refused, % standing for the kind of file the road looks for; no words where
    // the road reads the file (a preset file is no text).
    const juce::String pipeOrDevice = "This is a pipe or a device, not a %: it is never read as one.";
    const auto tooLarge = [] (juce::int64 bound)
    {
        return "This file is too large to be a % (" + juce::String (hugeBytes) + " bytes; a % has at most " + juce::String (bound) + " bytes).";
    };
    struct Case { const char* what; juce::File file; juce::String csv, preset; };
    const Case cases[] {
        { "a pipe", unreadable.pipe.file, pipeOrDevice, pipeOrDevice },
        { "a link to a device", unreadable.deviceLink, pipeOrDevice, pipeOrDevice },
        { "a folder", unreadable.subfolder, "This is a folder, not a %: it is never read as one.", "This is a folder, not a %: it is never read as one." },
        { "a sparse file over the bound", unreadable.huge, tooLarge (platform::ReadBound::csvTable), tooLarge (SysexSize::bankGen2) },
        { "a file no longer there", folder.getChildFile ("Gone.csv"), "The file Gone.csv is not there any more.", "The file Gone.csv is not there any more." },
        { "a file that is not text", notText, "This file is not text (its bytes are not UTF-8), not a %.", {} },
    };

    for (const bool csv : { true, false })
        for (const auto& c : cases)
        {
            const auto& words = csv ? c.csv : c.preset;
            if (words.isEmpty())
                continue;
            SCOPED_TRACE (juce::String (csv ? "CSV: " : "preset file: ") + c.what);
            picked = c.file;
            answers.asked.clear();
            EXPECT_FALSE (bank->importPresets (3, csv));
            EXPECT_EQ (nameAt (*bank, 3), "S3");
            ASSERT_EQ (answers.asked.size(), 1);
            EXPECT_EQ (answers.asked[0].title, "Error whilst loading");
            EXPECT_EQ (answers.asked[0].message, "Couldn't read from the specified file!\n" + c.file.getFullPathName() + "\n"
                                                     + words.replace ("%", csv ? "preset CSV file" : "preset file"));
        }

    EXPECT_TRUE (unreadable.untouched());
    ModalRunner::setFileAnswerer ({});
}
