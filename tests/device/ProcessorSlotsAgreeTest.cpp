// The same preset lives in four places: the processor's slot, the manager's row, the row's cache
// file and the editor. After every road that puts a preset into a slot the editor shows, on both
// generations, they hold the same bytes, or the editor keeps its edit lit and its next SAVE asks
// before it writes over what the processor now holds. Run against the device peers, with the
// program's hosts, commands and preset manager.
#include "device/TransferCommandsSupport.h"
#include "support/ProgramPresetManager.h"
#include "presets/PresetManager.h"
#include "engine/core/engine_state.h"
#include "engine/core/preset_image.h"
#include "engine/gen2/engine2.h"
#include "engine/gen2/preset2_image.h"
#include "device/protocol/SysexBuffers.h"

using namespace transfercommands;

namespace
{
    using Bytes = std::vector<uint8_t>;

    Words wordsOf (const Bytes& dump)
    {
        AssetRecord record;
        record.setData (dump.data(), (int) dump.size(), true, false);
        return presetData (&record);
    }

    void putIntoPeer (QuartzDevicePeer& peer, int slot, const Bytes& dump)
    {
        const auto words = wordsOf (dump);
        QuartzDevicePeer::Image image {};
        std::copy_n (words.begin(), juce::jmin (words.size(), image.size()), image.begin());
        peer.setPresetImage (slot, image);
    }

    void putIntoPeer (GraniteDevicePeer& peer, int slot, const Bytes& dump)   { peer.setPreset (slot, wordsOf (dump)); }

    // The questions of the roads: a send or a bank send is answered "Send", a SAVE's question
    // with `overwrite`, every other with 0; all are kept.
    struct RoadAnswers
    {
        bool overwrite = false;
        RoadAnswers()
        {
            ModalRunner::setAnswerer ([this] (const ModalRunner::Question& q)
            {
                if (q.title == "Save Preset...")
                    return overwrite ? 1 : 0;
                return q.title.startsWith ("Send") ? 1 : 0;
            });
            ModalRunner::takeAskedQuestions();
        }
        ~RoadAnswers()   { ModalRunner::setAnswerer ({}); ModalRunner::setDialogAnswerer ({}); }

        juce::StringArray saveQuestions()
        {
            juce::StringArray texts;
            for (auto& q : ModalRunner::takeAskedQuestions())
                if (q.title == "Save Preset...")
                    texts.add (q.message);
            return texts;
        }
    };

    // The preset manager on the processor source, wired to the rig's protocol, with the
    // engine's own parsers: the editor of the program, as the roads meet it.
    template <class Rig>
    void wireEditor (PresetManager& pm, Rig& rig)
    {
        auto* p = rig.host->getProtocol();
        PresetManager::Services s;
        useProtocol (s, p);
        s.wait = [] (int) {};
        s.parseDeviceDump = [] (int kind, int number, const uint8_t* dump, size_t size)
        {
            if (DefaultProfile.load() == 3)
            {
                const auto words = SysexCodec::decodePresetSysex (dump, (int) size);
                return preset2_parse_image (kind, number, words.data(), words.size());
            }
            return preset_dump_parse (kind, number, dump, size) == PRESET_OK;
        };
        // A recall's fetch, answered by the processor's dump, as the program wires it.
        s.requestPreset = [p] (int number, bool stored) { p->requestPreset (number, stored); };
        s.isSettingGrid = [p] { return p->isSettingGrid(); };
        s.readProtocolMessage = [p, read = s.readProtocolMessage]
        {
            auto m = read();
            static std::vector<juce::uint8> lastDump;   // valid until the next message is read
            lastDump = lastPresetDumpOf (p);
            if (! lastDump.empty())
            {
                m.receivedDump = lastDump.data();
                m.receivedDumpSize = lastDump.size();
            }
            return m;
        };
        pm.setServices (s);
        pm.setStoreReplyTimeout (600000);

        PresetManager::ProtocolMessage version;
        version.functionId = 8;
        version.version = { sysexID.load(), DefaultProfile.load(), 1, 0 };
        pm.handleProtocolMessage (version);
        pm.setSourceType (PresetManager::processorSource);
    }

    // A preset in the editor's own form (what it stores of a preset it loaded), named name.
    Bytes editorsPreset (PresetManager& pm, int number, const juce::String& name)
    {
        EXPECT_TRUE (pm.buildPresetImage (number, name, false));
        return Bytes (pm.getPresetDumpBuffer(), pm.getPresetDumpBuffer() + PresetManager::getPresetSysexSize());
    }

    // A row of a processor bank holds the dump, as a paste in the manager leaves it (unsaved).
    void pasteIntoRow (AssetDB& bank, int slot, const Bytes& dump)
    {
        auto image = dump;
        SysexCodec::setDumpSlotNumber (bank.getBankIndex() * 128 + slot, image.data(), (int) image.size(), false);
        bank.getAsset (slot, ASSET_ANY)->setData (image.data(), (int) image.size(), true, false);
    }

    // The row, its cache file and the processor's slot hold the same preset, the row in step.
    template <class Rig>
    void expectRowFileAndProcessorAgree (Rig& rig, int slot)
    {
        const auto* row = rig.bank (0).getAsset (slot, ASSET_ANY);
        ASSERT_NE (row, nullptr);
        EXPECT_EQ (presetData (row), peerPreset (rig.peer, slot)) << "row " << slot << " and the processor";
        EXPECT_TRUE (row->stateFlags[AssetRecord::syncedFlag]) << "row " << slot;
        EXPECT_FALSE (row->hasUnsavedChange()) << "row " << slot;
        juce::MemoryBlock file;
        ASSERT_TRUE (juce::File (row->path).loadFileAsData (file)) << row->path;
        EXPECT_TRUE (file.getSize() == (size_t) row->getDataSize()
                     && std::memcmp (file.getData(), row->getRawData(), file.getSize()) == 0) << "row " << slot << " and its file";
    }

    enum class Road { sendSelected, sendChanged, sendBank, restoreBackup, downloadBank, downloadSelected, syncWithoutBackup,
                      editorSave, unsentPaste };

    const char* nameOf (Road road)
    {
        switch (road)
        {
            case Road::sendSelected:      return "Send Selected";
            case Road::sendChanged:       return "Send Changed";
            case Road::sendBank:          return "Send This Bank";
            case Road::restoreBackup:     return "a backup restored with Send This Bank";
            case Road::downloadBank:      return "Download This Bank";
            case Road::downloadSelected:  return "Download Selected";
            case Road::syncWithoutBackup: return "a sync without backup";
            case Road::editorSave:        return "the editor's SAVE";
            case Road::unsentPaste:       return "a paste not sent";
        }
        return "";
    }

    template <class Rig>
    void runRoad (Rig& rig, PresetManager& pm, Road road, const Bytes& other, int model)
    {
        auto& bankA = rig.bank (0);
        switch (road)
        {
            case Road::sendSelected:
            case Road::sendChanged:
                pasteIntoRow (bankA, 0, other);
                bankA.setAllSelected (false);
                bankA.setAssetSelected (0, true);
                runCommand (rig, road == Road::sendSelected ? 31 : 32, {}, &bankA);
                break;

            case Road::sendBank:
                pasteIntoRow (bankA, 0, other);
                runCommand (rig, 27, {}, &bankA);
                break;

            case Road::restoreBackup:
            {
                // The backup holds the other preset at 001; the processor and the rows hold
                // what they held.
                pasteIntoRow (bankA, 0, other);
                ASSERT_TRUE (saveBankToBackups (bankA, true));
                const auto backups = rig.backupFiles();
                ASSERT_EQ (backups.size(), 1);
                bankA.reloadAssetFromFile (0);
                bankA.markAssetSynced (0, true, true);
                auto restoredFrom = AssetManager::getInstance()->openDB (backups[0].getFullPathName());
                ASSERT_NE (restoredFrom, nullptr);
                ASSERT_TRUE (assettest::waitFor ([&] { return restoredFrom->getNumAssets() == 128; }));
                answerTheBankQuestionWithA();
                runCommand (rig, 28, {}, restoredFrom.get());
                break;
            }

            case Road::downloadBank:
                putIntoPeer (rig.peer, 0, other);
                runCommand (rig, 21, {}, &bankA);
                break;

            case Road::downloadSelected:
                putIntoPeer (rig.peer, 0, other);
                bankA.setAllSelected (false);
                bankA.setAssetSelected (0, true);
                runCommand (rig, 23, {}, &bankA);
                break;

            case Road::syncWithoutBackup:
            {
                putIntoPeer (rig.peer, 0, other);
                bool completed = false;
                rig.launch (1, completed, 5);
                EXPECT_TRUE (completed);
                EXPECT_TRUE (rig.backupFiles().isEmpty()) << "a sync without the backup box writes no backup";
                EXPECT_TRUE (rig.sync.getLastWords().startsWith ("Sync Finished!")) << rig.sync.getLastWords();
                EXPECT_EQ (rig.sync.getProgressTitle(), "Sync...");
                break;
            }

            case Road::editorSave:
            {
                pm.renameCurrentPreset (AssetUtilities::getInstance()->getPresetNameFromSysex (other.data(), (int) other.size()).trimEnd());
                const auto stores = rig.sentWithFunction (model == 3 ? (int) SYSEX_PATCH_START : (int) KESTRIX_PATCH_RCV).size();
                ASSERT_TRUE (pm.storePreset (-1, PresetManager::storeToSource));
                ASSERT_TRUE (rig.pumpUntil ([&] { return pm.getUnconfirmedDeviceStore() == 0; }));
                EXPECT_GT (rig.sentWithFunction (model == 3 ? (int) SYSEX_PATCH_START : (int) KESTRIX_PATCH_RCV).size(), stores);
                break;
            }

            case Road::unsentPaste:
                pasteIntoRow (bankA, 0, other);
                break;
        }
    }

    // The processor, the manager's bank and the editor hold "Sim 1" at A001, every other slot a
    // preset of the editor's own ("Held n"); returns "Sim 6", a preset held nowhere.
    template <class Rig>
    Bytes setUpTheEditorOnSim1 (Rig& rig, PresetManager& pm, int model)
    {
        wireEditor (pm, rig);
        auto& bankA = rig.bank (0);
        for (int slot = 0; slot < 128; ++slot)
            pasteIntoRow (bankA, slot, presetFor (model, slot, "Held " + juce::String (slot)));
        pm.loadPresetIntoEditor (1, PresetManager::loadSlotImage);
        const auto sim1 = editorsPreset (pm, 1, "Sim 1");
        auto sim6 = editorsPreset (pm, 6, "Sim 6");
        pasteIntoRow (bankA, 0, sim1);
        for (int slot = 0; slot < 128; ++slot)
        {
            bankA.storeSlotAsset (slot, slot, false);
            bankA.markAssetSynced (slot, true, false);
            const auto* row = bankA.getAsset (slot, ASSET_ANY);
            putIntoPeer (rig.peer, slot, Bytes (row->getRawData(), row->getRawData() + row->getDataSize()));
        }
        EXPECT_TRUE (pm.loadPresetIntoEditor (1, PresetManager::loadSourceAsset));
        EXPECT_EQ (pm.getCurrentPresetName().trimEnd(), "Sim 1");
        return sim6;
    }

    // The rig, the editor set up on "Sim 1" with auto-recall on, and the roads' answers; the
    // engines start afresh and auto-recall is put back afterwards.
    template <class Rig>
    struct EditorOnSim1
    {
        Rig rig;
        const int savedAutoRecall = startAfresh();
        RoadAnswers answers;
        ProgramPresetManager presets;
        PresetManager& pm = presets.get();
        const Bytes sim6;

        explicit EditorOnSim1 (int model) : rig (model), sim6 (setUpTheEditorOnSim1 (rig, pm, model)) {}
        ~EditorOnSim1()   { autoRecallPreset = savedAutoRecall; }

        static int startAfresh()
        {
            engine_reset_for_tests();
            engine2_reset_for_tests();
            const int saved = autoRecallPreset.load();
            autoRecallPreset = 1;
            return saved;
        }
    };

    template <class Rig>
    void everyRoadLeavesTheFourCopiesInAgreement (int model)
    {
        struct Case { Road road; bool edited; };
        const Case cases[] {
            { Road::sendSelected, false },      { Road::sendSelected, true },
            { Road::sendChanged, false },
            { Road::sendBank, false },          { Road::sendBank, true },
            { Road::restoreBackup, false },     { Road::restoreBackup, true },
            { Road::downloadBank, false },      { Road::downloadBank, true },
            { Road::downloadSelected, false },
            { Road::syncWithoutBackup, false },
            { Road::editorSave, false },
            { Road::unsentPaste, true },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (nameOf (c.road)) + (c.edited ? ", the editor's preset edited" : ""));
            EditorOnSim1<Rig> bench (model);
            auto& rig = bench.rig;
            auto& pm = bench.pm;
            auto& answers = bench.answers;
            auto& bankA = rig.bank (0);
            if (c.edited)
                pm.renameCurrentPreset ("Edited 1");

            runRoad (rig, pm, c.road, bench.sim6, model);
            ASSERT_TRUE (rig.pumpUntil ([&] { return ! rig.host->hasBatchUnderWay(); }));
            runMessageLoopUntil ([] { return false; }, 20, true);

            if (c.road != Road::unsentPaste)
                expectRowFileAndProcessorAgree (rig, 0);
            if (c.road == Road::sendBank || c.road == Road::restoreBackup || c.road == Road::downloadBank)
                expectRowFileAndProcessorAgree (rig, 5);

            const auto* row = bankA.getAsset (0, ASSET_ANY);
            const Bytes rowBytes (row->getRawData(), row->getRawData() + row->getDataSize());
            if (! c.edited)
            {
                // The editor shows the slot as it is now held, and would store those bytes.
                EXPECT_FALSE (pm.isPresetEdited());
                EXPECT_EQ (pm.getCurrentPresetName().trimEnd(), "Sim 6");
                const auto stored = editorsPreset (pm, 1, pm.getCurrentPresetName());
                EXPECT_TRUE (AssetUtilities::samePresetContents (stored.data(), rowBytes.data(), (int) rowBytes.size()))
                    << "what the editor would store differs from the slot";
                EXPECT_TRUE (answers.saveQuestions().isEmpty());
            }
            else
            {
                // The edit stays, lit; SAVE asks, and Cancel leaves the slot as it is. "Save Preset
                // to Database Only" asks the same, and Cancel leaves the row as it is.
                EXPECT_TRUE (pm.isPresetEdited());
                EXPECT_EQ (pm.getCurrentPresetName().trimEnd(), "Edited 1");
                const auto before = peerPreset (rig.peer, 0);
                for (const auto mode : { PresetManager::storeToSource, PresetManager::storeToDatabaseOnly })
                {
                    EXPECT_FALSE (pm.storePreset (-1, mode));
                    const auto asked = answers.saveQuestions();
                    ASSERT_EQ (asked.size(), 1);
                    EXPECT_TRUE (asked[0].contains ("\"Sim 6\"")) << asked[0];
                }
                rig.pumpUntil ([] { return false; }, 200);
                EXPECT_EQ (peerPreset (rig.peer, 0), before) << "a cancelled SAVE stores nothing";
                const auto* kept = bankA.getAsset (0, ASSET_ANY);
                EXPECT_EQ (Bytes (kept->getRawData(), kept->getRawData() + kept->getDataSize()), rowBytes)
                    << "a cancelled save to the database leaves the row";
                EXPECT_TRUE (pm.isPresetEdited());

                // Overwrite stores the edit, and then the four agree on it.
                answers.overwrite = true;
                ASSERT_TRUE (pm.storePreset (-1, PresetManager::storeToSource));
                ASSERT_TRUE (rig.pumpUntil ([&] { return pm.getUnconfirmedDeviceStore() == 0; }));
                expectRowFileAndProcessorAgree (rig, 0);
                const auto* stored = bankA.getAsset (0, ASSET_ANY);
                EXPECT_EQ (AssetUtilities::getInstance()->getPresetNameFromSysex (stored->getRawData(), stored->getDataSize()).trimEnd(), "Edited 1");
                EXPECT_FALSE (pm.isPresetEdited());
            }
        }
    }

    // A recall moves the editor's number at once, but the engine holds the preset left until the
    // processor's dump of the recalled one comes: a SAVE in between would store the preset left
    // into the recalled slot. It is refused in words, stores nothing, and goes through once the
    // recalled preset has come.
    template <class Rig>
    void aSaveBeforeTheRecalledPresetComesStoresNothing (int model)
    {
        EditorOnSim1<Rig> bench (model);
        auto& rig = bench.rig;
        auto& pm = bench.pm;
        // A006 holds "Sim 6", a preset of the editor's own form, in the processor and the row.
        auto& bankA = rig.bank (0);
        pasteIntoRow (bankA, 5, bench.sim6);
        bankA.storeSlotAsset (5, 5, false);
        bankA.markAssetSynced (5, true, false);
        const auto* row = bankA.getAsset (5, ASSET_ANY);
        putIntoPeer (rig.peer, 5, Bytes (row->getRawData(), row->getRawData() + row->getDataSize()));
        const int storeFunction = model == 3 ? (int) SYSEX_PATCH_START : (int) KESTRIX_PATCH_RCV;
        const auto before = peerPreset (rig.peer, 5);

        ASSERT_TRUE (pm.recallPreset (6, PresetManager::recallNormal));
        ModalRunner::takeAskedQuestions();
        const auto stores = rig.sentWithFunction (storeFunction).size();
        EXPECT_FALSE (pm.storePreset (-1, PresetManager::storeToSource));
        const auto told = ModalRunner::takeAskedQuestions();
        ASSERT_EQ (told.size(), 1);
        EXPECT_EQ (told[0].title, "Error whilst saving");
        EXPECT_TRUE (told[0].message.contains ("still on its way from the processor")) << told[0].message;

        ASSERT_TRUE (rig.pumpUntil ([&] { return ! pm.isAwaitingPatchDump(); }));
        runMessageLoopUntil ([] { return false; }, 20, true);
        EXPECT_EQ (rig.sentWithFunction (storeFunction).size(), stores) << "the refused SAVE sent a store";
        EXPECT_EQ (peerPreset (rig.peer, 5), before);
        EXPECT_EQ (pm.getCurrentPresetName().trimEnd(), "Sim 6");
        EXPECT_FALSE (pm.isPresetEdited());

        // Come, it stores what the processor sent, and the slot keeps its preset.
        ASSERT_TRUE (pm.storePreset (-1, PresetManager::storeToSource));
        ASSERT_TRUE (rig.pumpUntil ([&] { return pm.getUnconfirmedDeviceStore() == 0; }));
        EXPECT_GT (rig.sentWithFunction (storeFunction).size(), stores);
        EXPECT_EQ (AssetUtilities::getInstance()->getPresetNameFromSysex (row->getRawData(), row->getDataSize()).trimEnd(), "Sim 6");
        expectRowFileAndProcessorAgree (rig, 5);
    }
}

TEST (ProcessorSlotsAgree, EveryRoadOnTheQuartz)
{
    everyRoadLeavesTheFourCopiesInAgreement<SyncRig<QuartzDevicePeer>> (3);
}

TEST (ProcessorSlotsAgree, EveryRoadOnTheGranite)
{
    everyRoadLeavesTheFourCopiesInAgreement<SyncRig<GraniteDevicePeer>> (1);
}

TEST (ProcessorSlotsAgree, ASaveBeforeTheRecalledPresetComesStoresNothingOnTheQuartz)
{
    aSaveBeforeTheRecalledPresetComesStoresNothing<SyncRig<QuartzDevicePeer>> (3);
}

TEST (ProcessorSlotsAgree, ASaveBeforeTheRecalledPresetComesStoresNothingOnTheGranite)
{
    aSaveBeforeTheRecalledPresetComesStoresNothing<SyncRig<GraniteDevicePeer>> (1);
}
