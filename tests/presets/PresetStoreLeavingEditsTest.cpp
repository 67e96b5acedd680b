// Leaving an edited preset: every road that would drop the edits (another preset of the source,
// another source, a library preset into the editor) asks first, and the question can save them.
// Named after the store fixture it shares: like the other store tests it moves the library to a
// workspace of its own, so it runs after the preset manager's own tests.
#include "presets/PresetStoreFixture.h"

using namespace presetstoretest;

namespace
{
    struct WarningSetting
    {
        int saved = OMEditWarnOnSourceChange.load();
        WarningSetting()    { OMEditWarnOnSourceChange = 1; }
        ~WarningSetting()   { OMEditWarnOnSourceChange = saved; ModalRunner::setMenuAnswerer ({}); }
    };

    // Answers every question with answer (ticking the box when asked) and keeps the
    // source-change questions.
    struct Answers
    {
        int answer = 0;
        bool tick = false;
        juce::Array<ModalRunner::Question> asked;

        Answers()
        {
            ModalRunner::setAnswerer ([this] (const ModalRunner::Question& q)
            {
                if (q.title == "Changing Editor Source...")
                    asked.add (q);
                q.tickBoxTicked = tick;
                return answer;
            });
        }
    };

    juce::String slotName (const juce::File& bank, int slot)
    {
        AssetDB::Ptr reread (new AssetDB (bank.getFullPathName()));
        auto* record = reread->getAsset (slot);
        return record != nullptr ? record->name.trimEnd() : juce::String();
    }
}

TEST (PresetLeavingEdits, TheQuestionCancelsGoesOnOrSavesAndItsBoxSwitchesItOff)
{
    struct Case { const char* what; int answer; bool tick; bool goesOn; bool saved; };
    const Case cases[] = {
        { "Cancel",                 0, false, false, false },
        { "OK",                     1, false, true,  false },
        { "Save",                   2, false, true,  true },
        { "Cancel with the box",    0, true,  false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        StoreFixture f (3);
        WarningSetting warning;
        auto& pm = *f.presets;
        const auto bank = f.useBankFile ("Edits.syx", bankOfPresets (0));
        pm.recallPreset (3, PresetManager::recallNormal);

        Answers answers;
        // Nothing edited: nothing to ask.
        EXPECT_TRUE (pm.confirmDiscardingEdits());
        EXPECT_TRUE (answers.asked.isEmpty());

        pm.renameCurrentPreset ("Edited here");
        ASSERT_TRUE (pm.isPresetEdited());
        const auto before = readAll (bank);
        answers.answer = c.answer;
        answers.tick = c.tick;
        EXPECT_EQ (pm.confirmDiscardingEdits(), c.goesOn);

        ASSERT_EQ (answers.asked.size(), 1);
        const auto& q = answers.asked[0];
        EXPECT_EQ (q.kind, ModalRunner::Question::Kind::tickBoxAlert);
        EXPECT_EQ (q.icon, juce::MessageBoxIconType::WarningIcon);
        EXPECT_TRUE (q.message.contains ("Edited here")) << q.message;
        EXPECT_TRUE (q.message.endsWith ("This may discard unsaved edits...\nAre you sure?")) << q.message;
        EXPECT_EQ (q.tickBoxText, "Don't show me this warning again.");
        EXPECT_EQ (q.button1, "Cancel");
        EXPECT_EQ (q.button2, "OK");
        EXPECT_EQ (q.button3, "Save") << "a bank file can take the edits at once";
        EXPECT_TRUE (q.cancelIsDefault) << "Return must not drop the edits";

        EXPECT_EQ (OMEditWarnOnSourceChange.load(), c.tick ? 0 : 1);
        EXPECT_EQ (pm.isPresetEdited(), ! c.saved);
        EXPECT_EQ (pm.getCurrentPresetName().trimEnd(), "Edited here");
        if (c.saved)
            EXPECT_EQ (slotName (bank, 2), "Edited here");
        else
            EXPECT_TRUE (readAll (bank) == before) << "the bank file was written";

        // The box ticked: no question any more, the edits go.
        if (c.tick)
        {
            pm.renameCurrentPreset ("Edited again");
            EXPECT_TRUE (pm.confirmDiscardingEdits());
            EXPECT_EQ (answers.asked.size(), 1);
        }
    }
}

TEST (PresetLeavingEdits, EveryRoadAwayFromAnEditedPresetAsksAndCancelKeepsIt)
{
    StoreFixture f (3);
    WarningSetting warning;
    auto& pm = *f.presets;
    auto folder = f.presetFolder (2);
    const auto other = f.ws.root().getChildFile ("Banks").getChildFile ("Other.syx");
    ASSERT_TRUE (writeFile (other, bankOfPresets (1)));
    const auto bank = f.useBankFile ("Roads.syx", bankOfPresets (0));
    pm.recallPreset (3, PresetManager::recallNormal);
    pm.renameCurrentPreset ("Keep me");

    Answers answers;
    int menuChoice = 0;
    ModalRunner::setMenuAnswerer ([&] (const juce::PopupMenu&, const juce::PopupMenu::Options&) { return menuChoice; });

    // Cancel on each road: the editor keeps preset 3 with its edits, the source stays the bank.
    for (int choice : { 1, 2, 3 })
    {
        menuChoice = choice;
        EXPECT_TRUE (pm.showSourceMenu (nullptr).isEmpty()) << choice;
    }
    EXPECT_TRUE (f.answers.requests.isEmpty()) << "no chooser opened after Cancel";
    EXPECT_FALSE (pm.editPresetAtSource (f.source.get(), 5)) << "another preset of the source";
    EXPECT_FALSE (pm.editPresetAtSource (folder.get(), 0)) << "another source from the manager";
    EXPECT_FALSE (pm.editPresetViaImport (folder.get(), 1, false)) << "a library preset into the editor";
    EXPECT_FALSE (pm.editPresetViaImport (f.source.get(), 7, false)) << "another preset of the source from its list";
    // A bank file's or a folder's row double-clicked in the manager.
    PresetManager::sourceChangeWarningArmed = 1;
    EXPECT_FALSE (pm.setEditorSource (other.getFullPathName(), PresetManager::bankFileSource, 0)) << "a bank file's row";
    EXPECT_FALSE (pm.setEditorSource (folder->getLocationPath(), PresetManager::presetFolderSource, 0)) << "a folder's row";
    PresetManager::sourceChangeWarningArmed = 0;

    EXPECT_EQ (answers.asked.size(), 9);
    EXPECT_EQ (pm.getSourceType(), (int) PresetManager::bankFileSource);
    EXPECT_EQ (pm.getSourceDocument(), f.source.get());
    EXPECT_EQ (pm.getCurrentPresetNumber(), 3);
    EXPECT_EQ (pm.getCurrentPresetName().trimEnd(), "Keep me");
    EXPECT_TRUE (pm.isPresetEdited());

    // A menu dismissed asks nothing.
    menuChoice = 0;
    pm.showSourceMenu (nullptr);
    EXPECT_EQ (answers.asked.size(), 9);

    // OK: the road is taken.
    answers.answer = 1;
    EXPECT_TRUE (pm.editPresetAtSource (f.source.get(), 5));
    EXPECT_EQ (pm.getCurrentPresetNumber(), 6);
    EXPECT_FALSE (pm.isPresetEdited());
    EXPECT_EQ (answers.asked.size(), 10);

    // Unedited, nothing is asked on the way to another preset or another source.
    EXPECT_TRUE (pm.editPresetAtSource (f.source.get(), 1));
    PresetManager::sourceChangeWarningArmed = 1;
    EXPECT_TRUE (pm.setEditorSource (other.getFullPathName(), PresetManager::bankFileSource, 0));
    PresetManager::sourceChangeWarningArmed = 0;
    EXPECT_EQ (pm.getSourceType(), (int) PresetManager::bankFileSource);
    EXPECT_EQ (juce::File (pm.getBankFile()), other);
    EXPECT_EQ (answers.asked.size(), 10);
}

TEST (PresetLeavingEdits, TheProcessorSourceIsOfferedNoSave)
{
    // Its store counts only once the processor confirms it: the question offers Cancel and OK.
    StoreFixture f (3);
    WarningSetting warning;
    auto& pm = *f.presets;
    f.waitForDeviceBanks();
    pm.setSourceType (PresetManager::processorSource);
    pm.renameCurrentPreset ("On the processor");
    Answers answers;
    EXPECT_FALSE (pm.confirmDiscardingEdits());
    ASSERT_EQ (answers.asked.size(), 1);
    EXPECT_TRUE (answers.asked[0].button3.isEmpty());
    EXPECT_TRUE (f.calls.sent.empty());
}

// RECALL's "Last Saved Version" drops the edits for the preset as it is stored: asked first, as
// leaving the preset is. Cancel keeps the edits and asks the processor for nothing.
TEST (PresetLeavingEdits, LastSavedVersionAsksBeforeItDropsTheEdits)
{
    for (int model : { 1, 3 })
    {
        SCOPED_TRACE (model);
        StoreFixture f (model);
        WarningSetting warning;
        auto& pm = *f.presets;
        f.waitForDeviceBanks();
        f.identifyProcessor (model);
        pm.setSourceType (PresetManager::processorSource);
        pm.setCurrentPresetNumber (130);
        juce::Array<int> requested;
        pm.getServices().requestPreset = [&] (int n, bool stored) { if (stored) requested.add (n); };
        ModalRunner::setMenuAnswerer ([] (const juce::PopupMenu&, const juce::PopupMenu::Options&) { return 1; });
        pm.renameCurrentPreset ("Edited 130");
        Answers answers;

        pm.showRecallMenu (nullptr, 130);
        ASSERT_EQ (answers.asked.size(), 1);
        EXPECT_TRUE (answers.asked[0].cancelIsDefault);
        EXPECT_TRUE (requested.isEmpty());
        EXPECT_TRUE (pm.isPresetEdited());
        EXPECT_EQ (pm.getCurrentPresetName().trimEnd(), "Edited 130");

        answers.answer = 1;
        pm.showRecallMenu (nullptr, 130);
        EXPECT_EQ (answers.asked.size(), 2);
        EXPECT_EQ (requested, juce::Array<int> (130));
        EXPECT_FALSE (pm.isPresetEdited());
    }
}

TEST (PresetLeavingEdits, AutoSaveOnLeavingAsksNothingWithinTheSource)
{
    StoreFixture f (3);
    WarningSetting warning;
    const int savedAutoSave = bankEditAutoSaveToDB.load();
    bankEditAutoSaveToDB = 1;
    auto& pm = *f.presets;
    f.useBankFile ("Auto.syx", bankOfPresets (0));
    pm.recallPreset (3, PresetManager::recallNormal);
    pm.renameCurrentPreset ("Auto saved");
    Answers answers;

    // Another source still asks: the auto-save keeps edits only within the source.
    EXPECT_FALSE (pm.confirmDiscardingEdits());
    EXPECT_EQ (answers.asked.size(), 1);

    // Another preset of the bank: the recall saves the edits into the bank's database itself.
    EXPECT_TRUE (pm.editPresetAtSource (f.source.get(), 5));
    EXPECT_EQ (answers.asked.size(), 1);
    EXPECT_EQ (pm.getCurrentPresetNumber(), 6);
    EXPECT_EQ (f.source->getAsset (2)->name.trimEnd(), "Auto saved");

    bankEditAutoSaveToDB = savedAutoSave;
}
