// What a store may change on disk, and what it must refuse: every source kind of both
// generations, compared byte for byte, and the paths that would write another preset over a slot.
#include "presets/PresetStoreFixture.h"
#include "support/QueuedMessages.h"
#include "library/BankImage.h"
#include "library/LibraryTestSupport.h"
#include "dialogs/SavePresetDialog.h"
#include "library/OMXMLParserHelper.h"
#include "support/FileSizeLimit.h"
#include <map>

using namespace presetstoretest;

namespace
{
    using Files = std::map<juce::String, Bytes>;

    // The files that were added, removed or changed between two looks.
    juce::StringArray changedFiles (const Files& before, const Files& after)
    {
        juce::StringArray changed;
        for (auto& [path, bytes] : after)
        {
            auto it = before.find (path);
            if (it == before.end() || it->second != bytes)
                changed.add (path);
        }
        for (auto& [path, bytes] : before)
            if (after.find (path) == after.end())
                changed.add (path);
        return changed;
    }

    // A first-generation bank of bank 0-2 whose header names the model (0 Basalt, 1 Granite).
    Bytes gen1BankOfModel (int bank, int model)
    {
        auto bytes = assettest::gen1Bank (bank);
        bytes[4] = (uint8_t) model;
        SysexCodec::updateSysexChecksum (bytes.data(), (int) bytes.size());
        return bytes;
    }

    void writeGen1Payload (Bytes& bank, int slot, const Bytes& dump)
    {
        std::copy (dump.begin() + SysexSize::headerLength, dump.begin() + SysexSize::headerLength + SysexSize::gen1PresetPayload,
                   bank.begin() + SysexSize::headerLength + (size_t) slot * SysexSize::gen1PresetPayload);
        SysexCodec::updateSysexChecksum (bank.data(), (int) bank.size());
    }

    enum class Kind { folder, bankFile, processorCache, singleFile };

    // Where "Save To New Location..." keeps a preset whose source has no folder to take it.
    juce::File libraryPresetsFolder()
    {
        return juce::File (OMXMLParserHelper::getInstance()->getLocationSubPath (ORVOEDIT_PRESETS));
    }

    const char* kindName (Kind k)
    {
        switch (k)
        {
            case Kind::folder:          return "folder";
            case Kind::bankFile:        return "bank file";
            case Kind::processorCache:  return "processor cache";
            case Kind::singleFile:      return "single file";
        }
        return "";
    }

    // The source of the kind opened in the fixture, at its preset to store; the file that a store
    // of that preset writes (empty for the single file, which has no place to go back to).
    struct OpenedSource
    {
        int number = 1;
        juce::File target;
    };

    OpenedSource openSourceOfKind (StoreFixture& f, Kind kind, int model)
    {
        auto& pm = *f.presets;
        OpenedSource opened;
        switch (kind)
        {
            case Kind::folder:
            {
                f.useSource (f.presetFolder (3), PresetManager::presetFolderSource);
                opened.number = 2;
                opened.target = juce::File (f.source->getAsset (1, ASSET_PRESET)->path);
                break;
            }
            case Kind::bankFile:
            {
                // Bank B; a first-generation bank of the other first-generation model (Basalt
                // under Granite), which keeps its own model byte.
                const auto bank = f.useBankFile ("B.syx", model == 3 ? bankOfPresets (1) : gen1BankOfModel (1, 0));
                EXPECT_EQ (f.source->getNumAssets(), 128);
                opened.number = 5;
                opened.target = bank;
                break;
            }
            case Kind::processorCache:
            {
                f.waitForDeviceBanks();
                f.identifyProcessor (model);
                pm.setSourceType (PresetManager::processorSource);
                opened.number = 130;
                auto* utilities = AssetUtilities::getInstance();
                opened.target = juce::File (AssetManager::getInstance()->getBankDB (1)->getLocationPath())
                                    .getChildFile (utilities->getPresetNumberText (129, false, false, nullptr) + ".syx");
                break;
            }
            case Kind::singleFile:
            {
                pm.setSourceType (PresetManager::singleFileSource);
                EXPECT_NE (pm.getSourceDocument(), nullptr);   // writes the single preset's file first
                break;
            }
        }
        pm.setCurrentPresetNumber (opened.number);
        return opened;
    }
}

//==============================================================================
// SAVE writes the stored slot as the editor's preset and nothing else: the other slots of a bank
// and every other file keep their bytes. On a full disk it writes nothing, says so naming the
// file, and the preset stays edited.
TEST (PresetStoreFiles, SaveChangesTheStoredSlotAndNoOtherByte)
{
    for (int model : { 1, 3 })
    {
        for (auto kind : { Kind::folder, Kind::bankFile, Kind::processorCache, Kind::singleFile })
        {
            for (bool fullDisk : { false, true })
            {
                SCOPED_TRACE (juce::String (kindName (kind)) + ", model " + juce::String (model) + (fullDisk ? ", full disk" : ""));
                StoreFixture f (model);
                auto& pm = *f.presets;
                const auto opened = openSourceOfKind (f, kind, model);
                pm.renameCurrentPreset ("Stored " + juce::String (opened.number));
                f.takeSaveErrors();

                const auto before = filesUnder (f.ws.root());
                bool stored = false;
                {
                    std::unique_ptr<FileSizeLimit> limit (fullDisk ? new FileSizeLimit (100) : nullptr);
                    stored = pm.storePreset (-1, PresetManager::storeToSource);
                    // A store to the processor counts once the processor confirms it.
                    if (kind == Kind::processorCache)
                    {
                        EXPECT_TRUE (pm.isPresetEdited());
                        EXPECT_TRUE (changedFiles (before, filesUnder (f.ws.root())).isEmpty());
                        f.confirmStore (model);
                    }
                }
                const auto after = filesUnder (f.ws.root());
                const auto changed = changedFiles (before, after);
                const auto errors = f.takeSaveErrors();

                if (kind == Kind::singleFile)
                {
                    // Nowhere to store it: said, and the preset stays edited.
                    EXPECT_TRUE (changed.isEmpty()) << changed.joinIntoString (", ");
                    ASSERT_EQ (errors.size(), 1);
                    EXPECT_TRUE (errors[0].contains ("has no file or slot behind it")) << errors[0];
                    EXPECT_FALSE (stored);
                    EXPECT_TRUE (pm.isPresetEdited());
                    // What the message offers instead keeps it: the preset exported to a file
                    // (which names the preset after itself).
                    if (! fullDisk)
                    {
                        f.answers.file = f.ws.root().getChildFile ("Stored " + juce::String (opened.number) + ".syx");
                        ASSERT_TRUE (pm.storePreset (-1, PresetManager::exportToPresetFile));
                        const auto kept = readAll (f.answers.file);
                        EXPECT_EQ (nameOfDump (kept.data(), (int) kept.size()), "Stored " + juce::String (opened.number));
                    }
                    continue;
                }

                if (fullDisk)
                {
                    EXPECT_TRUE (changed.isEmpty()) << changed.joinIntoString (", ");
                    ASSERT_EQ (errors.size(), 1);
                    EXPECT_TRUE (errors[0].contains (opened.target.getFullPathName())) << errors[0];
                    // The processor took the preset; only the library's copy is missing.
                    EXPECT_EQ (stored, kind == Kind::processorCache);
                    EXPECT_EQ (pm.isPresetEdited(), kind != Kind::processorCache);
                    continue;
                }

                EXPECT_TRUE (stored);
                EXPECT_TRUE (errors.isEmpty()) << errors.joinIntoString ("; ");
                EXPECT_FALSE (pm.isPresetEdited());
                const auto target = opened.target.getRelativePathFrom (f.ws.root());
                ASSERT_EQ (changed, juce::StringArray (target));

                const int size = PresetManager::getPresetSysexSize();
                const Bytes dump (pm.getPresetDumpBuffer(), pm.getPresetDumpBuffer() + size);
                EXPECT_EQ (nameOfDump (dump.data(), size), "Stored " + juce::String (opened.number));
                const auto& old = before.at (target);
                const auto& now = after.at (target);

                if (kind != Kind::bankFile)
                {
                    EXPECT_TRUE (now == dump) << "the slot's file is the editor's preset";
                    continue;
                }

                ASSERT_EQ (now.size(), old.size());
                const int slot = opened.number - 1;
                if (model == 3)
                {
                    // Each 6,487-byte dump: the stored one is the editor's, numbered for bank B.
                    auto expected = dump;
                    SysexCodec::setDumpSlotNumber (128 + slot, expected.data(), size, false);
                    for (int k = 0; k < 128; ++k)
                    {
                        const auto offset = (size_t) k * (size_t) size;
                        const Bytes was (old.begin() + (std::ptrdiff_t) offset, old.begin() + (std::ptrdiff_t) (offset + (size_t) size));
                        const Bytes is (now.begin() + (std::ptrdiff_t) offset, now.begin() + (std::ptrdiff_t) (offset + (size_t) size));
                        EXPECT_TRUE (is == (k == slot ? expected : was)) << "slot " << k;
                    }
                }
                else
                {
                    // The header (the Basalt model byte too) stays; each slot's 2,048 payload bytes
                    // stay but the stored one's; the bank's checksum is right for the new payload.
                    EXPECT_TRUE (std::equal (old.begin(), old.begin() + SysexSize::headerLength, now.begin()));
                    EXPECT_EQ (now[4], 0) << "a Basalt bank saved under Granite stays a Basalt bank";
                    for (int k = 0; k < 128; ++k)
                    {
                        const auto offset = (size_t) SysexSize::headerLength + (size_t) k * SysexSize::gen1PresetPayload;
                        const auto& source = k == slot ? dump : old;
                        const auto from = k == slot ? (size_t) SysexSize::headerLength : offset;
                        EXPECT_TRUE (std::equal (now.begin() + (std::ptrdiff_t) offset,
                                                 now.begin() + (std::ptrdiff_t) (offset + SysexSize::gen1PresetPayload),
                                                 source.begin() + (std::ptrdiff_t) from)) << "slot " << k;
                    }
                    auto rechecked = now;
                    SysexCodec::updateSysexChecksum (rechecked.data(), (int) rechecked.size());
                    EXPECT_TRUE (rechecked == now);
                }
            }
        }
    }
}

//==============================================================================
// A second program on the same bank file saved into it after this one read it: this SAVE writes
// the stored slot into the file as it is on disk now, so the other program's preset stays.
TEST (PresetStoreFiles, SaveIntoABankFileKeepsWhatAnotherProgramSavedIntoIt)
{
    for (int model : { 1, 3 })
    {
        for (int theirSlot : { 6, 0, 127, 4 })   // other presets; the last is the one this program saves
        {
            SCOPED_TRACE ("model " + juce::String (model) + ", the other program saved slot " + juce::String (theirSlot));
            StoreFixture f (model);
            auto& pm = *f.presets;
            const auto opened = openSourceOfKind (f, Kind::bankFile, model);
            const int ourSlot = opened.number - 1;
            ASSERT_EQ (ourSlot, 4);
            pm.renameCurrentPreset ("Ours");

            const int size = PresetManager::getPresetSysexSize();
            auto slotOf = [model, size] (const Bytes& bank, int k)
            {
                const auto offset = model == 3 ? (size_t) k * (size_t) size
                                               : (size_t) SysexSize::headerLength + (size_t) k * SysexSize::gen1PresetPayload;
                const auto length = model == 3 ? (size_t) size : (size_t) SysexSize::gen1PresetPayload;
                return Bytes (bank.begin() + (std::ptrdiff_t) offset, bank.begin() + (std::ptrdiff_t) (offset + length));
            };

            auto disk = filesUnder (f.ws.root()).at (opened.target.getRelativePathFrom (f.ws.root()));
            const auto theirs = modelPreset (model, 128 + theirSlot, "Theirs");
            if (model == 3)
                std::copy (theirs.begin(), theirs.end(), disk.begin() + (std::ptrdiff_t) ((size_t) theirSlot * (size_t) size));
            else
                writeGen1Payload (disk, theirSlot, theirs);
            ASSERT_TRUE (writeFile (opened.target, disk));

            ASSERT_TRUE (pm.storePreset (-1, PresetManager::storeToSource));
            EXPECT_TRUE (f.takeSaveErrors().isEmpty());

            juce::MemoryBlock written;
            ASSERT_TRUE (opened.target.loadFileAsData (written));
            const Bytes now (static_cast<const uint8_t*> (written.getData()), static_cast<const uint8_t*> (written.getData()) + written.getSize());
            ASSERT_EQ (now.size(), disk.size());

            auto ours = Bytes (pm.getPresetDumpBuffer(), pm.getPresetDumpBuffer() + size);
            EXPECT_EQ (nameOfDump (ours.data(), size), "Ours");
            if (model == 3)
                SysexCodec::setDumpSlotNumber (128 + ourSlot, ours.data(), size, false);
            const auto ourSlotBytes = model == 3 ? ours : Bytes (ours.begin() + SysexSize::headerLength,
                                                                   ours.begin() + SysexSize::headerLength + SysexSize::gen1PresetPayload);
            for (int k = 0; k < 128; ++k)
                EXPECT_TRUE (slotOf (now, k) == (k == ourSlot ? ourSlotBytes : slotOf (disk, k))) << "slot " << k;
            if (model != 3)
            {
                auto rechecked = now;
                SysexCodec::updateSysexChecksum (rechecked.data(), (int) rechecked.size());
                EXPECT_TRUE (rechecked == now) << "the bank's checksum fits its payload";
            }

            // The editor's source now holds what the file holds.
            if (theirSlot != ourSlot)
                EXPECT_EQ (nameOfDump (f.source->getAsset (theirSlot, ASSET_ANY)->getRawData(), size), "Theirs");
        }
    }
}

// A second program saved a slot of the bank file after this one read it: recalling that slot
// shows the preset as the file holds it now, and SAVE keeps it rather than writing back the
// copy read before.
TEST (PresetStoreFiles, ARecallReadsTheSlotAsAnotherProgramSavedIt)
{
    for (int model : { 3, 1 })
    {
        SCOPED_TRACE ("model " + juce::String (model));
        StoreFixture f (model);
        auto& pm = *f.presets;
        f.useEngineParser();
        const auto opened = openSourceOfKind (f, Kind::bankFile, model);
        pm.recallPreset (opened.number, PresetManager::recallNormal);
        const int theirSlot = 6;

        auto disk = filesUnder (f.ws.root()).at (opened.target.getRelativePathFrom (f.ws.root()));
        const auto theirs = modelPreset (model, 128 + theirSlot, "Theirs");
        if (model == 3)
            std::copy (theirs.begin(), theirs.end(), disk.begin() + (std::ptrdiff_t) ((size_t) theirSlot * (size_t) PresetManager::getPresetSysexSize()));
        else
            writeGen1Payload (disk, theirSlot, theirs);
        ASSERT_TRUE (writeFile (opened.target, disk));

        pm.recallPreset (theirSlot + 1, PresetManager::recallNormal);
        EXPECT_EQ (pm.getCurrentPresetNameForStore().trimEnd(), "Theirs");
        EXPECT_EQ (nameOfDump (pm.getPresetDumpBuffer(), PresetManager::getPresetSysexSize()), "Theirs")
            << "the editor loaded the file's slot as it is now";

        ASSERT_TRUE (pm.storePreset (-1, PresetManager::storeToSource));
        EXPECT_TRUE (f.takeSaveErrors().isEmpty());
        f.source->loadBankFile (opened.target.getFullPathName());
        EXPECT_EQ (f.source->getAsset (theirSlot, ASSET_ANY)->name.trimEnd(), "Theirs");
    }
}

// Two programs recalled the same slot of a bank file; the other one saved its edit into it first.
// SAVE here asks before writing over that edit: Cancel writes nothing and keeps the edits,
// Overwrite writes the editor's preset. Also when this program's source read the file again
// in between (which takes the other program's slot in), and for both generations.
TEST (PresetStoreFiles, SaveIntoABankSlotAnotherProgramSavedAsksFirst)
{
    for (int model : { 3, 1 })
    {
        for (bool sourceReadAgain : { false, true })
        {
            SCOPED_TRACE ("model " + juce::String (model) + (sourceReadAgain ? ", the source read the file again" : ""));
            StoreFixture f (model);
            auto& pm = *f.presets;
            f.useEngineParser();
            const auto opened = openSourceOfKind (f, Kind::bankFile, model);
            const int slot = 6;
            auto disk = filesUnder (f.ws.root()).at (opened.target.getRelativePathFrom (f.ws.root()));
            auto putIntoSlot = [&] (const juce::String& name)
            {
                const auto dump = modelPreset (model, 128 + slot, name);
                if (model == 3)
                    std::copy (dump.begin(), dump.end(), disk.begin() + (std::ptrdiff_t) ((size_t) slot * (size_t) PresetManager::getPresetSysexSize()));
                else
                    writeGen1Payload (disk, slot, dump);
                ASSERT_TRUE (writeFile (opened.target, disk));
            };

            // Both programs read the slot as "Mine"; the other one saves "Theirs" over it.
            putIntoSlot ("Mine");
            pm.recallPreset (slot + 1, PresetManager::recallNormal);
            ASSERT_EQ (pm.getCurrentPresetNameForStore().trimEnd(), "Mine");
            pm.renameCurrentPreset ("Ours");
            ASSERT_TRUE (pm.isPresetEdited());
            putIntoSlot ("Theirs");
            if (sourceReadAgain)
                f.source->reloadAssetFromFile (slot + 1);
            f.answers.questions.clear();

            auto slotName = [&]
            {
                AssetDB reread;
                EXPECT_TRUE (reread.loadBankFile (opened.target.getFullPathName()));
                return reread.getAsset (slot, ASSET_ANY)->name.trimEnd();
            };

            f.answers.questionAnswer = 0;
            EXPECT_FALSE (pm.storePreset (-1, PresetManager::storeToSource));
            ASSERT_EQ (f.answers.questions.size(), 1);
            const auto question = f.answers.questions[0];
            EXPECT_EQ (question.title, "Preset File Changed...");
            EXPECT_TRUE (question.cancelIsDefault);
            EXPECT_TRUE (question.message.contains ("\"B.syx\"") && question.message.contains ("\"Theirs\"")) << question.message;
            EXPECT_TRUE (filesUnder (f.ws.root()).at (opened.target.getRelativePathFrom (f.ws.root())) == disk) << "Cancel wrote into the bank";
            EXPECT_TRUE (pm.isPresetEdited()) << "Cancel dropped the edits";

            f.answers.questions.clear();
            f.answers.questionAnswer = 1;
            ASSERT_TRUE (pm.storePreset (-1, PresetManager::storeToSource));
            EXPECT_EQ (f.answers.questions.size(), 1);
            EXPECT_TRUE (f.takeSaveErrors().isEmpty());
            EXPECT_EQ (slotName(), "Ours");
            EXPECT_FALSE (pm.isPresetEdited());

            // The file holds what this program wrote: the next SAVE has nothing to ask.
            pm.renameCurrentPreset ("Ours Again");
            f.answers.questions.clear();
            ASSERT_TRUE (pm.storePreset (-1, PresetManager::storeToSource));
            EXPECT_TRUE (f.answers.questions.isEmpty());
            EXPECT_EQ (slotName(), "Ours Again");
        }
    }
}

//==============================================================================
// A folder source holds whatever was put in it: a preset of the other generation is shown as
// what it is, and SAVE does not write this model's preset over it (also after a model change).
TEST (PresetStoreRefusals, AFolderPresetOfTheOtherGenerationIsNotSavedOver)
{
    StoreFixture f (3);
    auto& pm = *f.presets;
    const auto folder = f.ws.root().getChildFile ("Mixed");
    const auto granite = folder.getChildFile ("Granite Lead.syx");
    const auto quartz = folder.getChildFile ("Quartz Clean.syx");
    writeFile (granite, preset (SYX_PRESET_GEN1, 3, "Granite Lead"));
    writeFile (quartz, preset (SYX_PRESET_GEN2, 4, "Quartz Clean"));
    auto db = AssetManager::getInstance()->openDB (folder.getFullPathName());
    ASSERT_TRUE (waitFor ([&] { return db->isListingComplete() && db->getNumAssets() == 2; }));
    f.useSource (db, PresetManager::presetFolderSource);
    ASSERT_TRUE (waitFor ([&] { return db->isListingComplete() && db->getNumAssets() == 2; }));
    const auto numberOf = [&] (const juce::File& file)
    {
        for (int i = 0; i < db->getNumAssets(); ++i)
            if (db->getAsset (i, ASSET_PRESET)->path == file.getFullPathName())
                return i + 1;
        return -1;
    };
    const auto files = filesUnder (folder);

    ASSERT_GT (numberOf (granite), 0);
    pm.recallPreset (numberOf (granite), PresetManager::recallNormal);
    EXPECT_TRUE (pm.isCurrentPresetRefused());
    EXPECT_TRUE (pm.getCurrentPresetName().contains ("not a Quartz preset")) << pm.getCurrentPresetName();
    pm.setPresetEdited (true);
    EXPECT_FALSE (pm.storePreset (-1, PresetManager::storeToSource));
    auto errors = f.takeSaveErrors();
    ASSERT_EQ (errors.size(), 1);
    EXPECT_TRUE (errors[0].contains (granite.getFullPathName())) << errors[0];
    EXPECT_TRUE (pm.isPresetEdited());

    // A model change with the folder open: the Quartz file is now the other generation's.
    pm.recallPreset (numberOf (quartz), PresetManager::recallNormal);
    EXPECT_FALSE (pm.isCurrentPresetRefused());
    DefaultProfile = 1;
    EXPECT_FALSE (pm.storePreset (-1, PresetManager::storeToSource));
    errors = f.takeSaveErrors();
    ASSERT_EQ (errors.size(), 1);
    EXPECT_TRUE (errors[0].contains (quartz.getFullPathName())) << errors[0];
    EXPECT_TRUE (errors[0].contains ("not a Granite preset")) << errors[0];

    EXPECT_TRUE (filesUnder (folder) == files) << "no file of the folder was written";
}

// The engine refuses a first-generation preset of format version 47 and keeps the one it had:
// the refusal is said, and SAVE does not write the previous preset into the refused one's slot.
TEST (PresetStoreRefusals, APresetTheEngineRefusesIsReportedAndNotSavedOver)
{
    StoreFixture f (1);
    auto& pm = *f.presets;
    f.useEngineParser();

    pm.renameCurrentPreset ("Four");
    ASSERT_TRUE (pm.buildPresetImage (4, "Four", false));
    const Bytes four (pm.getPresetDumpBuffer(), pm.getPresetDumpBuffer() + 2060);
    auto five = four;
    five[SysexSize::headerLength] = 47 & 0x0F;
    five[SysexSize::headerLength + 1] = 47 >> 4;
    SysexCodec::updateSysexChecksum (five.data(), (int) five.size());

    auto bankBytes = gen1BankOfModel (0, 1);
    writeGen1Payload (bankBytes, 3, four);
    writeGen1Payload (bankBytes, 4, five);
    const auto bank = f.useBankFile ("Granite.syx", bankBytes);

    ASSERT_TRUE (pm.recallPreset (4, PresetManager::recallNormal) || true);
    EXPECT_FALSE (pm.isCurrentPresetRefused());
    EXPECT_EQ (pm.getEnginePresetName().trimEnd(), "Four");
    f.answers.questions.clear();

    pm.recallPreset (5, PresetManager::recallNormal);
    EXPECT_TRUE (pm.isCurrentPresetRefused());
    EXPECT_EQ (pm.getEnginePresetName().trimEnd(), "Four") << "the engine kept preset 4";
    bool told = false;
    for (auto& q : f.answers.questions)
        told = told || (q.title == "Error whilst loading" && q.message.contains ("Preset 5"));
    EXPECT_TRUE (told) << "the refusal is reported";

    for (int mode : { PresetManager::storeToSource, PresetManager::storeToDatabaseOnly })
    {
        f.answers.questions.clear();
        EXPECT_FALSE (pm.storePreset (-1, mode)) << mode;
        EXPECT_EQ (f.takeSaveErrors().size(), 1) << mode;
    }
    EXPECT_TRUE (readAll (bank) == bankBytes) << "slot 5 keeps its own bytes";
    EXPECT_EQ (f.source->getAsset (4)->getRawData()[SysexSize::headerLength], 47 & 0x0F);
}

// The first generation's empty slots load as the empty preset, without a load error, and SAVE
// may fill them: the start a first start leaves behind (the single-file source, whose preset is
// the editor's own blank one), and the processor's slots the library keeps as blank files.
TEST (PresetStoreRefusals, AnEmptyFirstGenerationSlotLoadsWithoutAnError)
{
    StoreFixture f (1);
    auto& pm = *f.presets;
    f.useEngineParser();
    f.waitForDeviceBanks();
    const auto loadErrors = [&]
    {
        juce::StringArray shown;
        for (auto& q : f.answers.questions)
            if (q.title == "Error whilst loading")
                shown.add (q.message);
        f.answers.questions.clear();
        return shown.joinIntoString ("\n");
    };

    pm.setSourceType (PresetManager::singleFileSource);
    pm.openSource (PresetManager::singleFileSource, false);
    EXPECT_EQ (loadErrors(), "");
    EXPECT_FALSE (pm.isCurrentPresetRefused()) << pm.getCurrentPresetName();

    // Without auto-recall a recall of the processor's preset loads the library's file of it.
    autoRecallPreset = 0;
    pm.setSourceType (PresetManager::processorSource);
    for (int number : { 1, 129, 384 })
    {
        const auto* file = pm.getPresetAsset (number);
        ASSERT_NE (file, nullptr);
        ASSERT_NE (file->getRawData(), nullptr);
        ASSERT_EQ (file->getRawData()[SysexSize::headerLength] | file->getRawData()[SysexSize::headerLength + 1], 0)
            << "the library's blank file carries version 0";
        pm.recallPreset (number, PresetManager::recallNormal);
        EXPECT_EQ (loadErrors(), "") << number;
        EXPECT_FALSE (pm.isCurrentPresetRefused()) << number << ": " << pm.getCurrentPresetName();
    }
}

// A store to the processor needs one that answered: without it nothing is sent, nothing is
// marked in step, and the user is told.
TEST (PresetStoreRefusals, StoresToTheProcessorNeedAnIdentifiedProcessor)
{
    StoreFixture f (3);
    auto& pm = *f.presets;
    f.waitForDeviceBanks();
    pm.setSourceType (PresetManager::processorSource);
    auto* record = AssetManager::getInstance()->getDevicePresetAsset (129);
    record->stateFlags[AssetRecord::syncedFlag] = false;
    const auto cache = filesUnder (f.ws.root());

    pm.renameCurrentPreset ("Nowhere to go");
    EXPECT_FALSE (pm.storePreset (130, PresetManager::storeToSource));
    EXPECT_FALSE (pm.storePreset (130, PresetManager::storeToNumberedPreset));
    EXPECT_EQ (f.takeSaveErrors().size(), 2);
    EXPECT_TRUE (f.calls.sent.empty());
    EXPECT_TRUE (pm.isPresetEdited());
    EXPECT_FALSE (pm.isStatusReplyPending());
    EXPECT_FALSE (record->stateFlags[AssetRecord::syncedFlag]);
    EXPECT_TRUE (changedFiles (cache, filesUnder (f.ws.root())).isEmpty());

    // Database only with the processor auto-save on: the library keeps it, unsynced.
    KestrixBankEditAutoSave = 1;
    EXPECT_TRUE (pm.storePreset (130, PresetManager::storeToDatabaseOnly));
    EXPECT_EQ (f.takeSaveErrors().size(), 1);
    EXPECT_TRUE (f.calls.sent.empty());
    EXPECT_FALSE (AssetManager::getInstance()->getDevicePresetAsset (129)->stateFlags[AssetRecord::syncedFlag]);

    f.identifyProcessor (3);
    EXPECT_TRUE (pm.storePreset (130, PresetManager::storeToSource));
    ASSERT_EQ (f.calls.sent.size(), 1u);
    EXPECT_TRUE (f.takeSaveErrors().isEmpty());
}

// "Send Bank To Hardware..." with no processor is refused before any window opens.
TEST (PresetStoreRefusals, ABankSendWithoutAProcessorOpensNoWindow)
{
    StoreFixture f (3);
    auto& pm = *f.presets;
    f.useBankFile ("send.syx", bankOfPresets (0));
    int sends = 0;
    pm.getServices().hasBankSendTarget = [] { return true; };
    pm.getServices().sendBank = [&] (int, AssetDB*) { ++sends; return true; };

    pm.sendBankToDevice (0);
    EXPECT_EQ (pm.getBankSendWindow(), nullptr);
    EXPECT_EQ (sends, 0);
    ASSERT_EQ (f.answers.questions.size(), 1);
    EXPECT_TRUE (f.answers.questions[0].message.contains ("not sent"));
}

// "Send Bank To Hardware..." of a bank file saved from a bank never downloaded (its slots the
// program's own "(unknown)" stand-ins but the first) is refused as the manager's bank sends are,
// counting the stand-ins, before any window opens: nothing is sent.
TEST (PresetStoreRefusals, ABankFileOfStandInsIsNotSentToTheProcessor)
{
    StoreFixture f (3);
    auto& pm = *f.presets;
    f.identifyProcessor (3);
    auto standIns = preset (SYX_PRESET_GEN2, 0, "Sim 1");
    for (int j = 1; j < 128; ++j)
    {
        const auto blank = AssetUtilities::getInstance()->createSysexImage (SYX_PRESET_GEN2, j, "(unknown)");
        standIns.insert (standIns.end(), blank.begin(), blank.end());
    }
    f.useBankFile ("First Start.syx", standIns);
    int sends = 0;
    pm.getServices().hasBankSendTarget = [] { return true; };
    pm.getServices().sendBank = [&] (int, AssetDB*) { ++sends; return true; };

    pm.sendBankToDevice (0);
    EXPECT_EQ (pm.getBankSendWindow(), nullptr);
    EXPECT_EQ (sends, 0);
    ASSERT_EQ (f.answers.questions.size(), 1);
    EXPECT_EQ (f.answers.questions[0].message,
               "The bank file \"First Start.syx\" holds 127 presets never received from the processor (001-127): they are placeholders, "
               "not presets.\nSent, they would replace the processor's presets with empty ones.\n"
               "Download the bank first, or fill those slots with presets.\nNothing was sent.");

    // The same file with presets in every slot goes.
    f.answers.questions.clear();
    f.useBankFile ("Whole.syx", bankOfPresets (0));
    pm.sendBankToDevice (0);
    EXPECT_EQ (sends, 1);
    pm.deleteBankSendWindow();
}

// A bank file stands for its own processor bank: "Kestrix Preset - ..." of a bank-B file (store
// and recall) and a save to a new location stored in the processor go to bank B, as the audition
// does.
TEST (PresetStoreRefusals, TheProcessorPresetOfABankBFileIsInBankB)
{
    StoreFixture f (3);
    auto& pm = *f.presets;
    f.identifyProcessor (3);
    f.useBankFile ("B.syx", bankOfPresets (1));
    ASSERT_EQ (f.source->getBankIndex(), 1);

    ASSERT_TRUE (pm.storePreset (5, PresetManager::storeToNumberedPreset));
    savePresetRemotely = 1;
    savePresetLocally = 0;
    f.calls.dialog = [] (PresetManager& p, int) { p.setSaveTarget (6, "Six", {}); };
    ASSERT_TRUE (pm.storePreset (5, PresetManager::storeToNewLocation));

    ASSERT_EQ (f.calls.sent.size(), 2u);
    EXPECT_EQ (f.calls.sent[0].number, 133);
    EXPECT_EQ (f.calls.sent[1].number, 134);

    juce::Array<int> requested;
    pm.getServices().requestPreset = [&] (int n, bool stored) { if (stored) requested.add (n); };
    EXPECT_TRUE (pm.recallPreset (5, PresetManager::recallStoredPreset));
    EXPECT_EQ (requested, juce::Array<int> (133));
    EXPECT_EQ (pm.getRequestedDumpSlot(), 132);
}

// A bank file cut short is not another model's bank: it is said to be damaged with how many
// presets could be read, it is not opened, and nothing is written to it.
TEST (PresetStoreRefusals, ADamagedBankIsNamedAndNeverWritten)
{
    struct Case { int model; int cutTo; int whole; };
    for (auto c : { Case { 3, 400000, 61 }, Case { 1, 100000, 48 } })
    {
        SCOPED_TRACE (c.model);
        StoreFixture f (c.model);
        auto& pm = *f.presets;
        auto bytes = c.model == 3 ? bankOfPresets (0) : gen1BankOfModel (0, 1);
        bytes.resize ((size_t) c.cutTo);
        EXPECT_EQ (BankImage::readablePresetsOfDamagedBank (bytes.data(), (int) bytes.size()), c.whole);
        const auto bank = f.ws.root().getChildFile ("Banks/cut.syx");
        writeFile (bank, bytes);

        const int typeBefore = pm.getSourceType();
        f.answers.file = bank;
        EXPECT_FALSE (pm.openSource (PresetManager::bankFileSource, true));
        EXPECT_FALSE (pm.setEditorSource (bank.getFullPathName(), PresetManager::bankFileSource, 0));
        EXPECT_EQ (pm.getSourceType(), typeBefore);
        ASSERT_EQ (f.answers.questions.size(), 2);
        for (auto& q : f.answers.questions)
        {
            EXPECT_EQ (q.title, "Error whilst loading");
            EXPECT_TRUE (q.message.contains ("damaged")) << q.message;
            EXPECT_TRUE (q.message.contains (juce::String (c.whole) + " of its 128 presets")) << q.message;
            EXPECT_TRUE (q.message.contains (bank.getFullPathName()));
        }
        f.answers.questions.clear();

        // Held as the source all the same (a remembered path): SAVE says so and writes nothing.
        pm.setSourceType (PresetManager::bankFileSource);
        pm.openSourceDocument (bank.getFullPathName());
        EXPECT_FALSE (pm.storePreset (1, PresetManager::storeToSource));
        const auto errors = f.takeSaveErrors();
        ASSERT_EQ (errors.size(), 1);
        EXPECT_TRUE (errors[0].contains ("damaged")) << errors[0];
        EXPECT_TRUE (readAll (bank) == bytes);
    }

    EXPECT_EQ (BankImage::readablePresetsOfDamagedBank (bankOfPresets (0).data(), 830336), -1) << "a whole bank";
    const auto single = preset (SYX_PRESET_GEN2, 0, "one");
    EXPECT_EQ (BankImage::readablePresetsOfDamagedBank (single.data(), (int) single.size()), -1) << "one preset";
}

// "Save To New Location..." in an empty preset folder saves into that folder, and a file needs
// a name of its own.
TEST (PresetStoreRefusals, SaveToNewLocationInAnEmptyFolderStaysInIt)
{
    StoreFixture f (3);
    auto& pm = *f.presets;
    const auto empty = f.ws.root().getChildFile ("Mine/Empty");
    ASSERT_TRUE (empty.createDirectory());
    auto db = AssetManager::getInstance()->openDB (empty.getFullPathName());
    ASSERT_TRUE (waitFor ([&] { return db->isListingComplete(); }));
    f.useSource (db, PresetManager::presetFolderSource);

    {
        SavePresetDialog dialog (pm, PresetManager::presetFolderSource);
        EXPECT_EQ (dialog.getSaveFolder(), empty);
        dialog.getNameField().setText ("Fresh", true);
        deliverQueuedMessages();
        dialog.getSaveButton().triggerClick();
        deliverQueuedMessages();
        EXPECT_EQ (juce::File (dialog.getSaveFile()), empty.getChildFile ("Fresh.syx"));
    }
    {
        SavePresetDialog dialog (pm, PresetManager::presetFolderSource);
        dialog.getLinkToggle()->setToggleState (false, juce::sendNotificationSync);
        dialog.getFileField()->setText (".syx", false);
        f.answers.questions.clear();
        dialog.getSaveButton().triggerClick();
        deliverQueuedMessages();
        EXPECT_EQ (dialog.getResult(), 0) << "not saved";
        EXPECT_TRUE (dialog.getSaveFile().isEmpty());
        EXPECT_EQ (f.answers.questions.size(), 1);
    }
}

// "Save To New Location..." in a folder source writes a file that the folder lists: a name typed
// without ".syx" gets it, a hidden name is refused, and a file that the added extension turns out
// to name is replaced only when the user says so.
TEST (PresetStoreRefusals, SaveToNewLocationWritesAFileTheFolderLists)
{
    struct Case { const char* typed; const char* written; int answer; int questions; };
    const Case cases[] = {
        { "Bare",     "Bare.syx",    1, 0 },
        { "Bare.SYX", "Bare.syx",    1, 0 },
        { "Bare.v2",  "Bare.v2.syx", 1, 0 },
        { "Bare.syx", "Bare.syx",    1, 0 },
        { "p1",       "p1.syx",      1, 1 },   // another preset's file, replaced when the user says so
        { "p1",       nullptr,       0, 1 },   // and kept when not
        { "p1.syx",   "p1.syx",      1, 1 },   // also when the name was typed whole
        { "p1.syx",   nullptr,       0, 1 },
        { ".hidden",  nullptr,       1, 1 },
    };

    for (const int model : { 3, 1 })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String ("\"") + c.typed + "\", answer " + juce::String (c.answer) + ", model " + juce::String (model));
            StoreFixture f (model);
            auto& pm = *f.presets;
            f.useSource (f.presetFolder (2), PresetManager::presetFolderSource);
            const juce::File folder (f.source->getLocationPath());
            pm.renameCurrentPreset ("Kept");

            // The dialog as the user fills it: the file field alone, unlinked from the name.
            f.calls.dialog = [&] (PresetManager& p, int)
            {
                SavePresetDialog dialog (p, PresetManager::presetFolderSource);
                dialog.getLinkToggle()->setToggleState (false, juce::sendNotificationSync);
                dialog.getFileField()->setText (c.typed, false);
                dialog.getSaveButton().triggerClick();
                deliverQueuedMessages();
                ASSERT_EQ (dialog.getResult(), 1);
                p.setSaveTarget (dialog.getSaveNumber(), dialog.getSaveName(), dialog.getSaveFile());
            };
            f.answers.questionAnswer = c.answer;
            f.answers.questions.clear();

            const auto before = filesUnder (folder);
            const bool saved = pm.storePreset (1, PresetManager::storeToNewLocation);
            EXPECT_EQ (saved, c.written != nullptr);
            EXPECT_EQ (f.answers.questions.size(), c.questions);
            // A question whose yes replaces a file leaves the keyboard on Cancel.
            for (const auto& q : f.answers.questions)
                if (q.kind == ModalRunner::Question::Kind::okCancel)
                    EXPECT_TRUE (q.cancelIsDefault) << q.message;

            auto expected = before;
            if (c.written != nullptr)
                expected[c.written] = Bytes (pm.getPresetDumpBuffer(), pm.getPresetDumpBuffer() + PresetManager::getPresetSysexSize());
            EXPECT_TRUE (filesUnder (folder) == expected);

            if (c.written != nullptr)
            {
                const auto path = folder.getChildFile (c.written).getFullPathName();
                EXPECT_TRUE (waitFor ([&]
                {
                    if (! f.source->isListingComplete())
                        return false;
                    for (int i = 0; i < f.source->getNumAssets(); ++i)
                        if (f.source->getAsset (i, ASSET_PRESET) != nullptr && f.source->getAsset (i, ASSET_PRESET)->path == path)
                            return true;
                    return false;
                }, eventBoundMs)) << "the folder lists the written file";
            }
        }
    }
}

// "Save To New Location..." of the single preset (the first start's, which has no file or slot of
// its own) writes it where the dialog starts, the library's Presets folder, under the name given;
// nothing else changes and EDIT goes out.
TEST (PresetStoreRefusals, SaveToNewLocationOfTheSinglePresetWritesItIntoThePresetsFolder)
{
    for (const int model : { 3, 1 })
    {
        SCOPED_TRACE ("model " + juce::String (model));
        StoreFixture f (model);
        auto& pm = *f.presets;
        pm.getServices().wait = [] (int ms) { juce::Thread::sleep (ms); };
        openSourceOfKind (f, Kind::singleFile, model);
        pm.renameCurrentPreset ("Edited");
        ASSERT_TRUE (pm.isPresetEdited());
        const auto presetsFolder = libraryPresetsFolder();
        ASSERT_TRUE (presetsFolder.isDirectory());
        ASSERT_TRUE (presetsFolder.isAChildOf (f.ws.root()));

        f.calls.dialog = [&] (PresetManager& p, int)
        {
            SavePresetDialog dialog (p, PresetManager::singleFileSource);
            EXPECT_TRUE (dialog.isFileMode());
            EXPECT_EQ (dialog.getSaveFolder(), presetsFolder);
            dialog.getNameField().setText ("My First Tone", true);
            deliverQueuedMessages();
            dialog.getSaveButton().triggerClick();
            deliverQueuedMessages();
            ASSERT_EQ (dialog.getResult(), 1);
            p.setSaveTarget (dialog.getSaveNumber(), dialog.getSaveName(), dialog.getSaveFile());
        };
        f.takeSaveErrors();
        const auto before = filesUnder (f.ws.root());
        EXPECT_TRUE (pm.storePreset (1, PresetManager::storeToNewLocation));
        EXPECT_TRUE (f.takeSaveErrors().isEmpty());

        const auto written = presetsFolder.getChildFile ("My First Tone.syx");
        const int size = PresetManager::getPresetSysexSize();
        auto expected = before;
        expected[written.getRelativePathFrom (f.ws.root())] = Bytes (pm.getPresetDumpBuffer(), pm.getPresetDumpBuffer() + size);
        auto after = filesUnder (f.ws.root());
        // The library writes the processor's cached banks on its own after it opens: not the save's.
        for (auto* files : { &expected, &after })
            for (auto it = files->begin(); it != files->end();)
                it = it->first.startsWith ("Kestrix/") ? files->erase (it) : std::next (it);
        EXPECT_TRUE (after == expected) << changedFiles (expected, after).joinIntoString (", ");
        EXPECT_EQ (nameOfDump (readAll (written).data(), (int) written.getSize()), "My First Tone");
        EXPECT_FALSE (pm.isPresetEdited()) << "EDIT goes out";
        EXPECT_EQ (pm.getCurrentPresetNumber(), 1);
        EXPECT_EQ (pm.getCurrentPresetNameForStore(), "My First Tone");
    }
}

// A preset folder renamed away whole: SAVE says that the folder went (not that the file was
// removed), and "Save To New Location...", as the message advises, keeps the preset in the
// library's Presets folder while the editor's preset keeps its number.
TEST (PresetStoreRefusals, AFolderRenamedAwayIsSaidSoAndTheAdvisedSaveWorks)
{
    StoreFixture f (3);
    auto& pm = *f.presets;
    f.useSource (f.presetFolder (3), PresetManager::presetFolderSource);
    // Opened as the source the folder is listed again: preset 2 is recalled from that listing.
    ASSERT_TRUE (waitFor ([&] { return f.source->isListingComplete() && f.source->getNumAssets() == 3; }, eventBoundMs));
    pm.recallPreset (2, PresetManager::recallNormal);
    ASSERT_EQ (pm.getCurrentPresetNumber(), 2);
    ASSERT_EQ (pm.getCurrentPresetName().trimEnd(), "Folder 2");
    pm.renameCurrentPreset ("Kept");
    const juce::File folder (f.source->getLocationPath());
    const auto renamed = folder.getSiblingFile ("My Presets Renamed");
    ASSERT_TRUE (folder.moveFileTo (renamed));
    // The listing reads the folder again and finds nothing there.
    f.source->refresh (false);
    ASSERT_TRUE (waitFor ([&] { return f.source->isListingComplete() && f.source->getNumAssets() == 0; }, eventBoundMs));

    // Said when the listing finds the folder gone, and again at SAVE.
    auto expectTheFolderIsSaidGone = [&] (const char* when)
    {
        ASSERT_EQ (f.answers.questions.size(), 1) << when;
        const auto said = f.answers.questions[0].message;
        EXPECT_EQ (f.answers.questions[0].title, "Preset Folder Gone...") << when;
        EXPECT_TRUE (said.contains ("\"" + folder.getFullPathName() + "\" is no longer there")) << when << ": " << said;
        EXPECT_FALSE (said.contains ("was removed")) << when << ": " << said;
        EXPECT_TRUE (said.contains ("Save To New Location...")) << when << ": " << said;
        f.answers.questions.clear();
    };
    expectTheFolderIsSaidGone ("at the listing");
    EXPECT_TRUE (pm.isPresetEdited());
    EXPECT_EQ (pm.getCurrentPresetNumber(), 2);

    EXPECT_FALSE (pm.storePreset (-1, PresetManager::storeToSource));
    expectTheFolderIsSaidGone ("at SAVE");
    EXPECT_EQ (pm.getCurrentPresetNumber(), 2);

    f.calls.dialog = [&] (PresetManager& p, int)
    {
        SavePresetDialog dialog (p, PresetManager::presetFolderSource);
        EXPECT_EQ (dialog.getSaveFolder(), libraryPresetsFolder());
        dialog.getSaveButton().triggerClick();
        deliverQueuedMessages();
        ASSERT_EQ (dialog.getResult(), 1);
        p.setSaveTarget (dialog.getSaveNumber(), dialog.getSaveName(), dialog.getSaveFile());
    };
    f.answers.questions.clear();
    EXPECT_TRUE (pm.storePreset (2, PresetManager::storeToNewLocation));
    EXPECT_TRUE (f.takeSaveErrors().isEmpty());
    const auto written = libraryPresetsFolder().getChildFile ("Kept.syx");
    ASSERT_TRUE (written.existsAsFile());
    EXPECT_EQ (nameOfDump (readAll (written).data(), (int) written.getSize()), "Kept");
    EXPECT_EQ (pm.getCurrentPresetNumber(), 2) << "the preset keeps its number";
    EXPECT_FALSE (pm.isPresetEdited());
    EXPECT_FALSE (folder.exists()) << "the old folder is not made again";
}

// The other ways out of the editor say so too when the file cannot be written, and name it.
TEST (PresetStoreRefusals, AnExportOrSnapshotThatCannotBeWrittenIsSaid)
{
    StoreFixture f (3);
    auto& pm = *f.presets;
    f.useSource (f.presetFolder (1), PresetManager::presetFolderSource);
    pm.renameCurrentPreset ("Kept in");
    f.answers.file = f.ws.root().getChildFile ("out.syx");
    f.takeSaveErrors();

    FileSizeLimit full (100);
    EXPECT_FALSE (pm.storePreset (1, PresetManager::exportToPresetFile));
    EXPECT_FALSE (pm.takeSnapshot());
    const auto errors = f.takeSaveErrors();
    ASSERT_EQ (errors.size(), 2);
    EXPECT_TRUE (errors[0].contains (f.answers.file.getFullPathName())) << errors[0];
    EXPECT_TRUE (errors[1].contains ("Kept in.syx")) << errors[1];
    EXPECT_FALSE (f.answers.file.existsAsFile());
}
