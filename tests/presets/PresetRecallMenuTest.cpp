// The RECALL menu over an edited preset: every item that would replace the preset asks first,
// Cancel keeps the edit (what SAVE would store, byte for byte) and sends nothing, and a recall
// the user lets go switches the strip's tuner off. Walked over the menu as it is built, on both
// generations and on each source, so an item added to the menu is covered or the test says so.
#include "presets/PresetStoreFixture.h"
#include "library/LibraryTestSupport.h"

using namespace presetstoretest;

namespace
{
    struct WarningOn
    {
        int saved[3] { OMEditWarnOnSourceChange.load(), bankEditAutoSaveToDB.load(), KestrixBankEditAutoSave.load() };
        WarningOn()    { OMEditWarnOnSourceChange = 1; bankEditAutoSaveToDB = 0; KestrixBankEditAutoSave = 0; }
        ~WarningOn()
        {
            OMEditWarnOnSourceChange = saved[0]; bankEditAutoSaveToDB = saved[1]; KestrixBankEditAutoSave = saved[2];
            ModalRunner::setMenuAnswerer ({});
        }
    };

    // Stands in for the control strip's tuner: switched off by each replacement of the preset.
    struct Tuner : PresetManager::ReplacementListener
    {
        explicit Tuner (PresetManager& p) : presets (p)   { presets.addReplacementListener (this); }
        ~Tuner() override                                 { presets.removeReplacementListener (this); }
        void editorPresetReplacing() override             { on = false; }
        PresetManager& presets;
        bool on = true;
    };

    // What the user meets at each item: a question before the editor's preset is replaced, or
    // (a setting) nothing at all.
    enum class Meets { question, setting };
    struct Item { const char* startsWith; Meets meets; };
    const Item recallItems[] = {
        { "Last Saved Version - ", Meets::question },
        { "Refresh From Hardware", Meets::question },
        { "Kestrix Preset - ", Meets::question },
        { "Import From Preset File", Meets::question },
        { "Import From CSV File", Meets::question },
        { "Auto-Recall From Kestrix on Preset Change", Meets::setting },
    };

    const Item* findItem (const juce::String& text)
    {
        for (auto& item : recallItems)
            if (text.startsWith (item.startsWith))
                return &item;
        return nullptr;
    }

    std::vector<std::pair<int, juce::String>> itemsOf (const juce::PopupMenu& menu)
    {
        std::vector<std::pair<int, juce::String>> items;
        for (juce::PopupMenu::MenuItemIterator i (menu); i.next();)
            if (i.getItem().itemID != 0)
                items.emplace_back (i.getItem().itemID, i.getItem().text);
        return items;
    }

    // What SAVE would store of the editor's preset.
    Bytes whatSaveStores (PresetManager& pm)
    {
        EXPECT_TRUE (pm.buildPresetImage (pm.getCurrentPresetNumber(), pm.getCurrentPresetName(), false));
        const auto* dump = pm.getPresetDumpBuffer();
        return Bytes (dump, dump + PresetManager::getPresetSysexSize());
    }

    // A first-generation bank of the editor's own presets.
    Bytes gen1BankOfPresets()
    {
        auto bank = assettest::gen1Bank (0);
        for (int k = 0; k < 128; ++k)
        {
            const auto dump = preset (SYX_PRESET_GEN1, k, "Bank " + juce::String (k));
            std::copy (dump.begin() + SysexSize::headerLength, dump.begin() + SysexSize::headerLength + SysexSize::gen1PresetPayload,
                       bank.begin() + SysexSize::headerLength + (long) k * SysexSize::gen1PresetPayload);
        }
        SysexCodec::updateSysexChecksum (bank.data(), (int) bank.size());
        return bank;
    }

    // The questions about the edit asked since the answers were last cleared.
    juce::Array<ModalRunner::Question> editQuestions (const StoreFixture& f)
    {
        juce::Array<ModalRunner::Question> asked;
        for (auto& q : f.answers.questions)
            if (q.title == "Changing Editor Source...")
                asked.add (q);
        return asked;
    }

    enum class Source { bankFile, processor, folder };
    const char* nameOf (Source s)   { return s == Source::bankFile ? "bank file" : s == Source::processor ? "processor" : "folder"; }

    // The source opened on preset 3, which then holds an edit.
    void openEdited (StoreFixture& f, Source source, int model)
    {
        auto& pm = *f.presets;
        f.useEngineParser();
        if (source == Source::bankFile)
        {
            f.useBankFile ("Edits.syx", model == 3 ? bankOfPresets (0) : gen1BankOfPresets());
            pm.recallPreset (3, PresetManager::recallNormal);
        }
        else if (source == Source::folder)
        {
            f.useSource (f.presetFolder (4), PresetManager::presetFolderSource);
            pm.recallPreset (3, PresetManager::recallNormal);
        }
        else
        {
            f.waitForDeviceBanks();
            pm.setSourceType (PresetManager::processorSource);
            pm.setCurrentPresetNumber (3);
        }
        f.identifyProcessor (model);
        pm.renameCurrentPreset ("Edited here");
        ASSERT_TRUE (pm.isPresetEdited());
    }
}

struct RecallMenu : ::testing::TestWithParam<int> {};

TEST_P (RecallMenu, EveryItemAsksBeforeItReplacesAnEditedPresetAndCancelKeepsTheEdit)
{
    const int model = GetParam();
    for (auto source : { Source::bankFile, Source::processor, Source::folder })
    {
        SCOPED_TRACE (nameOf (source));
        StoreFixture f (model);
        WarningOn warning;
        auto& pm = *f.presets;
        openEdited (f, source, model);
        juce::Array<int> requested;
        pm.getServices().requestPreset = [&] (int n, bool) { requested.add (n); };
        Tuner tuner (pm);
        const auto edited = whatSaveStores (pm);

        std::vector<std::pair<int, juce::String>> shown;
        int choice = 0;
        ModalRunner::setMenuAnswerer ([&] (const juce::PopupMenu& menu, const juce::PopupMenu::Options&)
        {
            shown = itemsOf (menu);
            return choice;
        });
        pm.showRecallMenu (nullptr, 3);
        ASSERT_FALSE (shown.empty());
        const auto items = shown;

        // Cancel on each: the editor keeps preset 3 with its edit, nothing is asked of the
        // processor and no file chooser opens.
        f.answers.questionAnswer = 0;
        for (auto& [id, text] : items)
        {
            SCOPED_TRACE (text);
            const auto* item = findItem (text);
            if (item == nullptr)
            {
                ADD_FAILURE() << "an item of the RECALL menu this test does not know: " << text;
                continue;
            }
            f.answers.questions.clear();
            choice = id;
            const int autoRecall = autoRecallPreset.load();
            pm.showRecallMenu (nullptr, 3);

            const auto asked = editQuestions (f);
            if (item->meets == Meets::setting)
            {
                EXPECT_TRUE (asked.isEmpty());
                EXPECT_NE (autoRecallPreset.load(), autoRecall) << "the setting toggled";
                autoRecallPreset = autoRecall;
            }
            else
            {
                ASSERT_EQ (asked.size(), 1);
                EXPECT_TRUE (asked[0].cancelIsDefault);
                EXPECT_TRUE (pm.wasRecallDeclined());
            }
            EXPECT_TRUE (pm.isPresetEdited());
            EXPECT_EQ (pm.getCurrentPresetNumber(), 3);
            EXPECT_EQ (pm.getCurrentPresetName(), "Edited here");
            EXPECT_TRUE (whatSaveStores (pm) == edited) << "the edit was dropped";
            EXPECT_TRUE (requested.isEmpty());
            EXPECT_TRUE (f.answers.requests.isEmpty()) << "a chooser opened";
            EXPECT_TRUE (f.calls.sent.empty());
            EXPECT_TRUE (tuner.on);
        }

        // OK: the recall goes ahead, and the strip's tuner goes off before it.
        f.answers.questionAnswer = 1;
        for (auto& [id, text] : items)
        {
            SCOPED_TRACE (text);
            const auto* item = findItem (text);
            if (item == nullptr || item->meets != Meets::question)
                continue;
            pm.renameCurrentPreset ("Edited again");
            f.answers.questions.clear();
            tuner.on = true;
            choice = id;
            pm.showRecallMenu (nullptr, 3);
            EXPECT_EQ (editQuestions (f).size(), 1);
            EXPECT_FALSE (pm.wasRecallDeclined());
            EXPECT_FALSE (tuner.on) << "the tuner stayed on";
        }
    }
}

// With auto-save on preset change, going back to the saved version is no change of preset:
// the edit is asked about and never stored over the version the user asked for.
TEST_P (RecallMenu, LastSavedVersionWithAutoSaveStoresNothingOverIt)
{
    const int model = GetParam();
    StoreFixture f (model);
    WarningOn warning;
    KestrixBankEditAutoSave = 1;
    bankEditAutoSaveToDB = 1;
    auto& pm = *f.presets;
    openEdited (f, Source::processor, model);
    juce::Array<int> requested;
    pm.getServices().requestPreset = [&] (int n, bool stored) { if (stored) requested.add (n); };
    ModalRunner::setMenuAnswerer ([] (const juce::PopupMenu&, const juce::PopupMenu::Options&) { return 1; });

    f.answers.questionAnswer = 1;
    pm.showRecallMenu (nullptr, 3);
    EXPECT_EQ (editQuestions (f).size(), 1);
    EXPECT_TRUE (f.calls.sent.empty()) << "the edit was stored over the saved version";
    EXPECT_EQ (requested, juce::Array<int> (3));

    // Another preset of the processor is a change of preset: the edit is stored on the way,
    // as the setting says, and nothing is asked. (The saved version fetched has come.)
    pm.setAwaitingPatchDump (false);
    pm.setCurrentPresetNumber (3);
    pm.renameCurrentPreset ("Saved on leaving");
    f.answers.questions.clear();
    pm.recallPreset (4, PresetManager::recallNormal);
    EXPECT_TRUE (editQuestions (f).isEmpty());
    ASSERT_EQ (f.calls.sent.size(), 1u);
    EXPECT_EQ (f.calls.sent[0].number, 3);
    EXPECT_EQ (f.calls.sent[0].name, "Saved on leaving");
}

INSTANTIATE_TEST_SUITE_P (BothGenerations, RecallMenu, ::testing::Values (1, 3),
                          [] (const ::testing::TestParamInfo<int>& info) { return info.param == 3 ? "Quartz" : "Granite"; });
