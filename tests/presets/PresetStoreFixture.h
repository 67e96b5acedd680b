#pragma once

// The preset store's tests share one workspace fixture: the library open in a workspace of the
// test's own, the engine set up, and a preset manager whose processor is a recorder.
#include "library/ExportTestSupport.h"
#include "library/AssetManager.h"
#include "presets/PresetManager.h"
#include "engine/core/engine_state.h"
#include "engine/core/engine_tables.h"
#include "engine/core/preset_image.h"
#include "engine/gen2/engine2.h"
#include "engine/gen2/engine2_tables.h"
#include "engine/gen2/preset2_image.h"
#include "support/ProtocolTestSupport.h"
#include <gtest/gtest.h>

namespace presetstoretest
{
using namespace assettest;
using namespace exporttest;

    // The name a preset image carries in its words 2..33, one character per word.
    template <class Words>
    juce::String nameIn (const Words& words)
    {
        juce::String name;
        for (size_t i = 2; i < 34 && i < words.size() && words[i] != 0; ++i)
            name += (juce::juce_wchar) (words[i] & 0x7f);
        return name;
    }

    inline juce::String nameOfDump (const uint8_t* dump, int size)
    {
        return AssetUtilities::getInstance()->getPresetNameFromSysex (dump, size).trimEnd();
    }

    struct StoreCalls
    {
        struct Sent { int number, size; bool stored; juce::String name; };
        std::vector<Sent> sent;
        juce::Array<int> programChanges;
        bool transferOwner = false, sendingSysEx = false, dialogSaves = true;
        std::function<void (PresetManager&, int)> dialog;
    };

    // Settings the store reads, put back afterwards.
    struct StoreSettings
    {
        int saved[5] { KestrixBankEditAutoSave.load(), savePresetLocally.load(), savePresetRemotely.load(),
                       openAfterSaveToNewLocation.load(), autoRecallPreset.load() };
        juce::String savedFile = defaultPresetFile.get();
        ~StoreSettings()
        {
            KestrixBankEditAutoSave = saved[0]; savePresetLocally = saved[1]; savePresetRemotely = saved[2];
            openAfterSaveToNewLocation = saved[3]; autoRecallPreset = saved[4];
            defaultPresetFile.set (savedFile);
        }
    };

    // A workspace with the library open, the engine set up and a preset manager whose processor
    // is a recorder.
    struct StoreFixture
    {
        Workspace ws;
        StoreSettings settings;
        StoreCalls calls;
        // Every question, message and chooser of the store is answered here and kept.
        ChooserAnswers answers;
        std::unique_ptr<PresetManager> presets;
        AssetDB::Ptr source;

        explicit StoreFixture (int model) : ws (model)
        {
            engine_reset_for_tests();
            engine2_reset_for_tests();
            // The library is a singleton that is never made twice: it moves to this workspace.
            AssetManager::getInstance()->openLibraryDBs (true);
            presets = std::make_unique<PresetManager>();
            presets->setServices (services());
        }

        ~StoreFixture()
        {
            presets.reset();
            source = nullptr;
        }

        PresetManager::Services services()
        {
            PresetManager::Services s;
            s.hasTransferOwner = [this] { return calls.transferOwner; };
            s.isSendingSysEx = [this] { return calls.sendingSysEx; };
            s.sendPreset = [this] (int n, const uint8_t* dump, int size, bool stored)
                { calls.sent.push_back ({ n, size, stored, nameOfDump (dump, size) }); };
            s.sendProgramChange = [this] (int n) { calls.programChanges.add (n); };
            s.wait = [] (int) {};
            s.runSavePresetDialog = [this] (int n)
            {
                if (calls.dialog)
                    calls.dialog (*presets, n);
                return calls.dialogSaves;
            };
            return s;
        }

        // The processor answered the version query as ours: stores to it are allowed.
        void identifyProcessor (int model)
        {
            PresetManager::ProtocolMessage version;
            version.functionId = 8;
            version.version = { sysexID.load(), model, 1, 0 };
            presets->handleProtocolMessage (version);
            ASSERT_TRUE (presets->isDeviceVersionValid());
        }

        // The processor's status reply to a completed store of a preset.
        void confirmStore (int model)
        {
            PresetManager::ProtocolMessage status;
            status.functionId = model == 3 ? 100 : 11;
            status.status.function = model == 3 ? 121 : 4;
            status.status.result = model == 3 ? 0 : 1;
            presets->handleProtocolMessage (status);
        }

        // The engine's own parsers, which refuse what they cannot read.
        void useEngineParser()
        {
            presets->getServices().parseDeviceDump = [] (int kind, int number, const uint8_t* dump, size_t size)
            {
                if (DefaultProfile.load() == 3)
                {
                    const auto words = SysexCodec::decodePresetSysex (dump, (int) size);
                    return preset2_parse_image (kind, number, words.data(), words.size());
                }
                return preset_dump_parse (kind, number, dump, size) == PRESET_OK;
            };
        }

        // The "Error whilst saving" messages shown since the last call.
        juce::StringArray takeSaveErrors()
        {
            juce::StringArray errors;
            for (auto& q : answers.questions)
                if (q.title == "Error whilst saving")
                    errors.add (q.message);
            answers.questions.clear();
            return errors;
        }

        // Makes db the held source, as opening a folder or bank file source does.
        void useSource (AssetDB::Ptr db, int type)
        {
            source = db;
            presets->setSourceType (type);
            presets->openSourceDocument (db->getLocationPath());
            EXPECT_EQ (presets->getSourceDocument(), db.get());
        }

        // Writes a bank file under Banks/ and makes it the source; its path.
        juce::File useBankFile (const juce::String& name, const Bytes& bytes)
        {
            const auto bank = ws.root().getChildFile ("Banks").getChildFile (name);
            EXPECT_TRUE (writeFile (bank, bytes));
            useSource (AssetManager::getInstance()->openDB (bank.getFullPathName()), PresetManager::bankFileSource);
            return bank;
        }

        AssetDB::Ptr presetFolder (int count)
        {
            const auto folder = ws.root().getChildFile ("My Presets");
            for (int i = 0; i < count; ++i)
                writeFile (folder.getChildFile ("p" + juce::String (i + 1) + ".syx"),
                           preset (DefaultProfile.load() == 3 ? SYX_PRESET_GEN2 : SYX_PRESET_GEN1, i, "Folder " + juce::String (i + 1)));
            auto db = AssetManager::getInstance()->openDB (folder.getFullPathName());
            EXPECT_TRUE (waitFor ([&] { return db->isListingComplete() && db->getNumAssets() == count; }, eventBoundMs));
            return db;
        }

        void waitForDeviceBanks()
        {
            for (int bank = 0; bank < 3; ++bank)
                ASSERT_TRUE (waitFor ([&] { return AssetManager::getInstance()->getBankDB (bank)->getNumAssets() == 128; }, eventBoundMs));
        }
    };

    inline Bytes bankOfPresets (int bank)
    {
        Bytes all;
        for (int j = 0; j < 128; ++j)
        {
            auto p = preset (SYX_PRESET_GEN2, bank * 128 + j, "Bank " + juce::String (j));
            all.insert (all.end(), p.begin(), p.end());
        }
        return all;
    }
}
