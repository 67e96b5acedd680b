#pragma once

#include "AssetTestSupport.h"
#include "library/AssetDB.h"
#include "library/AssetUtilities.h"
#include "config/ModalRunner.h"
#include "config/AppProperties.h"
#include "config/SettingsManager.h"
#include "support/SettingsFixture.h"
#include <map>

namespace exporttest
{
    using assettest::Bytes;

    // The settings manager of these tests keeps its file in a folder of their own; its recent
    // lists start empty for each test.
    inline SettingsManager& settings()
    {
        static TestSettingsStore store;
        static bool once = [] { AppProperties::getInstance()->setStorageParameters (store.options()); return true; }();
        juce::ignoreUnused (once);
        return *SettingsManager::getInstance();
    }

    inline void clearRecentLists()
    {
        auto& s = settings();
        s.getRecentPresetFiles().clear();
        s.getRecentPresetFolders().clear();
        s.getRecentBankFiles().clear();
    }

    // Answers every chooser with the file given (or cancels when none), every custom dialog
    // with the result given, every question with OK; forgets them all when it goes.
    struct ChooserAnswers
    {
        juce::File file;
        bool strip = true, unlink = false;
        int dialogResult = 0;
        int questionAnswer = 1;
        juce::Array<ModalRunner::FileRequest> requests;
        juce::Array<ModalRunner::Question> questions;
        int dialogs = 0;

        ChooserAnswers()
        {
            ModalRunner::setFileAnswerer ([this] (const ModalRunner::FileRequest& r)
            {
                requests.add (r);
                ModalRunner::FileAnswer a;
                a.chosen = file != juce::File();
                a.file = file;
                a.stripNumbers = strip;
                a.unlinkGlobals = unlink;
                return a;
            });
            ModalRunner::setDialogAnswerer ([this] (const ModalRunner::DialogRequest&) { ++dialogs; return dialogResult; });
            ModalRunner::setAnswerer ([this] (const ModalRunner::Question& q) { questions.add (q); return questionAnswer; });
        }

        ~ChooserAnswers()
        {
            ModalRunner::setFileAnswerer ({});
            ModalRunner::setDialogAnswerer ({});
            ModalRunner::setAnswerer ({});
        }
    };

    inline Bytes preset (int format, int number, const juce::String& name)
    {
        return AssetUtilities::getInstance()->createSysexImage (format, number, name);
    }

    inline AssetRecord* addRecord (AssetDB& db, const Bytes& image, const juce::String& name = {})
    {
        auto* r = new AssetRecord();
        r->setData (image.data(), (int) image.size(), true, false);
        if (name.isNotEmpty())
            r->name = name;
        db.insertAsset (r, -1);
        return r;
    }

    // A database made without a path holding 128 presets of one form.
    inline void fillBank (AssetDB& db, int format)
    {
        for (int k = 0; k < 128; ++k)
            addRecord (db, preset (format, k, "Slot " + juce::String (k)));
    }

    inline Bytes readAll (const juce::File& f)
    {
        juce::MemoryBlock m;
        f.loadFileAsData (m);
        auto* p = static_cast<const uint8_t*> (m.getData());
        return Bytes (p, p + m.getSize());
    }

    // Block counts of the tests' choosing, installed into the utilities while it lives.
    struct TestBlockTables : iPresetBlockTables
    {
        std::map<int, Gen2Block> gen2;
        std::map<int, int> gen1;
        iPresetBlockTables* saved = AssetUtilities::getInstance()->getBlockTables();

        TestBlockTables()
        {
            gen2[106] = Gen2Block { 106, 1, 67, 1 };    // two instances back to back
            gen2[112] = Gen2Block { 112, 0, 6, 2 };
            gen2[139] = Gen2Block { 139, 0, 4, 3 };
            gen2[140] = Gen2Block { 140, 0, 5, 4 };
            gen2[141] = Gen2Block { 141, 0, 3, 5 };
            gen1[106] = 10;
            gen1[112] = 4;
            gen1[139] = 3;
            gen1[140] = 5;
            AssetUtilities::getInstance()->setBlockTables (this);
        }

        ~TestBlockTables() override   { AssetUtilities::getInstance()->setBlockTables (saved); }

        bool findGen2Block (int id, Gen2Block& out) override
        {
            auto it = gen2.find (id);
            if (it == gen2.end()) return false;
            out = it->second;
            return true;
        }
        void setGen2BlockTag (int, int, int) override {}
        double gen2ParameterDefault (int, int) override   { return 0.0; }
        bool getParameterInfo (int, int, juce::String& t, double& d) override   { t = "INT"; d = 0.0; return true; }
        bool findGen1Block (int id, int& count) override
        {
            auto it = gen1.find (id);
            if (it == gen1.end()) return false;
            count = it->second;
            return true;
        }
    };
}
