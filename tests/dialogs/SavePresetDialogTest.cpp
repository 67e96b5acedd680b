// The "Save Preset..." dialog: its two modes, the linked name and file, typed slot numbers, its
// settings, and the saves it leads to through the preset manager.
#include "library/AssetManager.h"
#include "support/QueuedMessages.h"
#include "library/AssetRecord.h"
#include "library/AssetTestSupport.h"
#include "library/ExportTestSupport.h"
#include "config/ModalRunner.h"
#include "presets/PresetManager.h"
#include "dialogs/SavePresetDialog.h"
#include "engine/core/engine_state.h"
#include "engine/gen2/engine2.h"
#include <gtest/gtest.h>

using namespace assettest;
using namespace exporttest;

namespace
{
    struct DialogSettings
    {
        int saved[4] { savePresetLocally.load(), savePresetRemotely.load(), openAfterSaveToNewLocation.load(),
                       presetDisplayOffset.load() };
        ~DialogSettings()
        {
            savePresetLocally = saved[0]; savePresetRemotely = saved[1]; openAfterSaveToNewLocation = saved[2];
            presetDisplayOffset = saved[3];
            ModalRunner::setDialogAnswerer ({});
        }
    };

    struct SaveFixture
    {
        Workspace ws { 3 };
        DialogSettings settings;
        std::unique_ptr<PresetManager> presets;
        AssetDB::Ptr source;
        juce::Array<int> sent;

        SaveFixture()
        {
            engine_reset_for_tests();
            engine2_reset_for_tests();
            AssetManager::getInstance()->openLibraryDBs (true);
            presets = std::make_unique<PresetManager>();
            PresetManager::Services s;
            s.wait = [] (int) {};
            s.sendPreset = [this] (int n, const uint8_t*, int, bool) { sent.add (n); };
            s.runSavePresetDialog = [this] (int n) { return SavePresetDialog::run (*presets, n); };
            presets->setServices (s);
        }

        ~SaveFixture()
        {
            presets.reset();
            source = nullptr;
        }

        void useSource (const juce::File& location, int type)
        {
            source = AssetManager::getInstance()->openDB (location.getFullPathName());
            ASSERT_NE (source, nullptr);
            presets->setSourceType (type);
            presets->openSourceDocument (source->getLocationPath());
        }

        juce::File folderWith (const juce::StringArray& names)
        {
            const auto folder = ws.root().getChildFile ("Mine");
            for (int i = 0; i < names.size(); ++i)
                writeFile (folder.getChildFile (names[i] + ".syx"), preset (SYX_PRESET_GEN2, i, names[i]));
            useSource (folder, PresetManager::presetFolderSource);
            EXPECT_TRUE (waitFor ([&] { return source->isListingComplete() && source->getNumAssets() == names.size(); }));
            return folder;
        }

        juce::File bankFile()
        {
            const auto bank = ws.root().getChildFile ("Banks/B.syx");
            Bytes all;
            for (int j = 0; j < 128; ++j)
            {
                auto p = preset (SYX_PRESET_GEN2, 128 + j, "Bank " + juce::String (j));
                all.insert (all.end(), p.begin(), p.end());
            }
            writeFile (bank, all);
            useSource (bank, PresetManager::bankFileSource);
            EXPECT_EQ (source->getNumAssets(), 128);
            return bank;
        }

        // The preset whose asset is the folder's first, named as its file.
        void currentIs (int number, const juce::String& name)
        {
            presets->setCurrentPresetNumber (number);
            presets->renameCurrentPreset (name);
        }
    };

    // Lets the fields' change notifications, which come after the constructor, arrive.
    void settle()
    {
        deliverQueuedMessages();
    }
}

TEST (SavePresetDialog, FileModeMakesAUniqueLinkedName)
{
    SaveFixture f;
    const auto folder = f.folderWith ({ "Lead" });
    f.currentIs (1, "Lead");

    SavePresetDialog dialog (*f.presets, PresetManager::presetFolderSource);
    settle();
    ASSERT_TRUE (dialog.isFileMode());
    EXPECT_EQ (dialog.getPresetSelector(), nullptr);
    EXPECT_EQ (dialog.getNameField().getText(), "Lead(2)");
    EXPECT_EQ (dialog.getFileField()->getText(), "Lead(2).syx");
    EXPECT_TRUE (dialog.getLinkToggle()->getToggleState());
    EXPECT_EQ (dialog.getSaveFolder(), folder);
    EXPECT_EQ (dialog.getHeight(), SavePresetDialog::dialogHeight);
    EXPECT_EQ (savePresetLocally.load(), 1);
    EXPECT_EQ (savePresetRemotely.load(), 0);

    // Later edits of the name add no counter.
    dialog.getNameField().setText ("Lead", true);
    settle();
    EXPECT_EQ (dialog.getFileField()->getText(), "Lead.syx");

    // Unlinked, the name leaves the file alone; linking again copies from the field edited last.
    dialog.getLinkToggle()->setToggleState (false, juce::sendNotificationSync);
    dialog.getNameField().setText ("Crunch", true);
    settle();
    EXPECT_EQ (dialog.getFileField()->getText(), "Lead.syx");
    dialog.getLinkToggle()->setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (dialog.getFileField()->getText(), "Crunch.syx");

    // RESET brings back the starting names and unlinks.
    dialog.buttonClicked (dialog.getResetButton());
    settle();
    EXPECT_FALSE (dialog.getLinkToggle()->getToggleState());
    EXPECT_EQ (dialog.getNameField().getText(), "Lead");
    EXPECT_EQ (dialog.getFileField()->getText(), "Lead.syx");

    EXPECT_EQ (SavePresetDialog::firstFreePresetFile (folder, "Lead").getFileName(), "Lead(2).syx");
    EXPECT_EQ (SavePresetDialog::firstFreePresetFile (folder, "Other").getFileName(), "Other.syx");
}

TEST (SavePresetDialog, SlotModeForBankFilesAndTheProcessor)
{
    SaveFixture f;
    savePresetRemotely = 1;
    savePresetLocally = 0;
    f.bankFile();
    f.currentIs (3, "Three");
    {
        SavePresetDialog dialog (*f.presets, PresetManager::bankFileSource);
        ASSERT_FALSE (dialog.isFileMode());
        ASSERT_NE (dialog.getPresetSelector(), nullptr);
        EXPECT_EQ (dialog.getPresetSelector()->getNumItems(), 128) << "a bank file's slots alone";
        EXPECT_EQ (dialog.getPresetSelector()->getSelectedId(), 3);
        // A bank file saves to the file and not to the processor, whatever was stored.
        ASSERT_NE (dialog.getBankFileToggle(), nullptr);
        EXPECT_TRUE (dialog.getBankFileToggle()->getToggleState());
        EXPECT_FALSE (dialog.getProcessorToggle()->getToggleState());
        dialog.getProcessorToggle()->setToggleState (true, juce::sendNotificationSync);
        EXPECT_EQ (savePresetRemotely.load(), 1);
        dialog.getOpenAfterToggle().setToggleState (true, juce::sendNotificationSync);
        EXPECT_EQ (openAfterSaveToNewLocation.load(), 1);

        // A number typed for a bank file is taken as for the processor.
        presetDisplayOffset = 0;
        auto* box = dialog.getPresetSelector();
        box->setText ("005", juce::dontSendNotification);
        dialog.comboBoxChanged (box);
        EXPECT_EQ (box->getSelectedId(), 6);
        EXPECT_EQ (dialog.getSaveNumber(), 6);
    }

    f.presets->setSourceType (PresetManager::processorSource);
    SavePresetDialog dialog (*f.presets, PresetManager::processorSource);
    EXPECT_EQ (dialog.getBankFileToggle(), nullptr);
    EXPECT_EQ (savePresetRemotely.load(), 1);
    auto* box = dialog.getPresetSelector();
    struct Case { const char* typed; int offset, selected; };
    // Text that names no slot chooses none (and says so): SAVE cannot store anywhere then.
    const Case cases[] = { { "005", 0, 6 }, { "005", 1, 5 }, { "384", 1, 384 }, { "999", 1, 0 }, { "0", 1, 0 }, { "B5", 1, 133 },
                           { "12 (Twelve)", 1, 12 } };
    ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 0; });
    for (auto& c : cases)
    {
        presetDisplayOffset = c.offset;
        box->setText (c.typed, juce::dontSendNotification);
        dialog.comboBoxChanged (box);
        EXPECT_EQ (box->getSelectedId(), c.selected) << c.typed << " offset " << c.offset;
        EXPECT_EQ (dialog.getSaveNumber(), c.selected) << c.typed;
    }
    ModalRunner::setAnswerer ({});
}

TEST (SavePresetDialog, CancelLeavesTheSaveUndone)
{
    SaveFixture f;
    f.folderWith ({ "Lead" });
    f.currentIs (1, "Lead");
    juce::String title;
    juce::Colour background;
    ModalRunner::setDialogAnswerer ([&] (const ModalRunner::DialogRequest& r)
    {
        title = r.title;
        background = r.background;
        auto* dialog = dynamic_cast<SavePresetDialog*> (r.content);
        dialog->buttonClicked (&dialog->getCancelButton());
        return dialog->getResult();
    });
    EXPECT_FALSE (f.presets->storePreset (1, PresetManager::storeToNewLocation));
    EXPECT_EQ (title, "Save Preset...");
    EXPECT_EQ (background, juce::Colour (0xffd3d3d3));
    EXPECT_EQ (f.presets->getCurrentPresetName(), "Lead");
    EXPECT_EQ (juce::File (f.source->getLocationPath()).getNumberOfChildFiles (juce::File::findFiles), 1);
}

TEST (SavePresetDialog, SaveToNewLocationWritesANewFileInAFolderSource)
{
    SaveFixture f;
    const auto folder = f.folderWith ({ "Lead", "Clean" });
    const int leadNumber = f.source->getAsset (0)->path.endsWith ("Lead.syx") ? 1 : 2;
    f.currentIs (leadNumber, "Lead");
    ModalRunner::setDialogAnswerer ([&] (const ModalRunner::DialogRequest& r)
    {
        auto* dialog = dynamic_cast<SavePresetDialog*> (r.content);
        settle();
        dialog->buttonClicked (&dialog->getSaveButton());
        return dialog->getResult();
    });

    ASSERT_TRUE (f.presets->storePreset (-1, PresetManager::storeToNewLocation));
    const auto written = folder.getChildFile ("Lead(2).syx");
    const auto bytes = readAll (written);
    ASSERT_EQ (bytes.size(), 6487u);
    EXPECT_EQ (AssetUtilities::getInstance()->getPresetNameFromSysex (bytes.data(), 6487).trimEnd(), "Lead(2)");
    EXPECT_EQ (readAll (folder.getChildFile ("Lead.syx")), preset (SYX_PRESET_GEN2, 0, "Lead")) << "the old file stays";
    EXPECT_TRUE (f.sent.isEmpty());
}

TEST (SavePresetDialog, SaveToASlotOfABankFileWritesTheBank)
{
    SaveFixture f;
    const auto bank = f.bankFile();
    f.currentIs (2, "Bank 1");
    ModalRunner::setDialogAnswerer ([&] (const ModalRunner::DialogRequest& r)
    {
        auto* dialog = dynamic_cast<SavePresetDialog*> (r.content);
        dialog->getPresetSelector()->setSelectedId (7, juce::sendNotificationSync);
        dialog->getNameField().setText ("Stored here", false);
        dialog->buttonClicked (&dialog->getSaveButton());
        return dialog->getResult();
    });

    ASSERT_TRUE (f.presets->storePreset (-1, PresetManager::storeToNewLocation));
    AssetDB::Ptr reread (new AssetDB (bank.getFullPathName()));
    ASSERT_EQ (reread->getNumAssets(), 128);
    EXPECT_EQ (reread->getAsset (6)->name.trimEnd(), "Stored here");
    EXPECT_EQ (reread->getAsset (1)->name.trimEnd(), "Bank 1");
    EXPECT_TRUE (f.sent.isEmpty()) << "a bank file's save stays off the processor";
}

// "059" typed into a bank file's number box saves into slot 059 and leaves the preset being left
// (006) as it is, byte for byte, whether the box took the number (Return) or SAVE came first.
// A number the bank file has no slot for is refused in words, and SAVE then stores nowhere.
TEST (SavePresetDialog, ATypedNumberSavesIntoThatSlotOfABankFile)
{
    struct Case { const char* what; const char* typed; bool boxTookIt; int written; int refusals; };
    const Case cases[] = {
        { "Return, then SAVE", "059", true, 59, 0 },
        { "SAVE at once", "059", false, 59, 0 },
        { "no such slot", "200", true, -1, 2 },
        { "not a number", "abc", false, -1, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SaveFixture f;
        presetDisplayOffset = 0;
        const auto bank = f.bankFile();
        f.currentIs (7, "Edited 6");
        const auto before = readAll (bank);
        juce::StringArray said;
        ModalRunner::setAnswerer ([&said] (const ModalRunner::Question& q) { said.add (q.title + ": " + q.message); return 0; });
        ModalRunner::setDialogAnswerer ([&] (const ModalRunner::DialogRequest& r)
        {
            auto* dialog = dynamic_cast<SavePresetDialog*> (r.content);
            dialog->getPresetSelector()->setText (c.typed, c.boxTookIt ? juce::sendNotificationSync : juce::dontSendNotification);
            dialog->getNameField().setText ("Typed slot", false);
            dialog->buttonClicked (&dialog->getSaveButton());
            return dialog->getResult();
        });

        const bool saved = f.presets->storePreset (-1, PresetManager::storeToNewLocation);
        ModalRunner::setAnswerer ({});
        const auto after = readAll (bank);
        ASSERT_EQ (after.size(), before.size());
        const size_t size = 6487;
        const auto slot = [size] (const Bytes& b, int k) { return Bytes (b.begin() + (long) (k * size), b.begin() + (long) ((k + 1) * size)); };
        EXPECT_TRUE (slot (after, 6) == slot (before, 6)) << "the preset left was written over";
        EXPECT_EQ (said.size(), c.refusals) << said.joinIntoString ("\n");
        if (c.written < 0)
        {
            EXPECT_FALSE (saved);
            EXPECT_TRUE (after == before) << "the bank file was written";
            for (auto& words : said)
                EXPECT_TRUE (words.startsWith ("Save Preset...: \"" + juce::String (c.typed) + "\" names no preset of this source: "
                                               "type a number from 0 to 127.\nNothing is saved until a preset number is chosen."))
                    << words;
            continue;
        }
        EXPECT_TRUE (saved);
        AssetDB::Ptr reread (new AssetDB (bank.getFullPathName()));
        ASSERT_EQ (reread->getNumAssets(), 128);
        EXPECT_EQ (reread->getAsset (c.written)->name.trimEnd(), "Typed slot");
        for (int k = 0; k < 128; ++k)
        {
            if (k != c.written)
                EXPECT_TRUE (slot (after, k) == slot (before, k)) << "slot " << k;
        }
    }
}
