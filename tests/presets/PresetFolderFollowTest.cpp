#include "library/LibraryTestSupport.h"
#include "presets/PresetManager.h"
#include "engine/core/engine_state.h"
#include "engine/gen2/engine2.h"
#include <gtest/gtest.h>

using namespace assettest;

namespace
{
    // Counts the folder's change messages that come with a finished listing; added after the
    // preset manager, it hears each one after the preset manager has.
    struct ListingCounter : juce::ChangeListener
    {
        AssetDB* db = nullptr;
        int count = 0;
        void changeListenerCallback (juce::ChangeBroadcaster*) override
        {
            if (db != nullptr && db->isListingComplete())
                ++count;
        }
    };

    juce::String nameOfFile (const Bytes& image)
    {
        return AssetUtilities::getInstance()->getPresetNameFromSysex (image.data(), (int) image.size()).trimEnd();
    }

    // Once the test's workspace is gone, the library goes back to the program's own folders.
    struct LibraryBack
    {
        ~LibraryBack()   { AssetManager::getInstance()->openLibraryDBs (true); }
    };

    struct FolderSource
    {
        LibraryBack libraryBack;
        Workspace ws;
        juce::Array<ModalRunner::Question> questions;
        int answer = 0;
        std::unique_ptr<PresetManager> presets;
        AssetDB::Ptr db;
        ListingCounter changes;
        juce::File folder;
        int model;

        explicit FolderSource (int m) : ws (m), model (m)
        {
            engine_reset_for_tests();
            engine2_reset_for_tests();
            AssetManager::getInstance()->openLibraryDBs (true);
            ModalRunner::setAnswerer ([this] (const ModalRunner::Question& q) { questions.add (q); return answer; });

            folder = ws.root().getChildFile ("Live");
            for (auto* name : { "b Clean", "c Lead", "d Solo" })
                writeFile (folder.getChildFile (juce::String (name) + ".syx"), modelPreset (model, 0, name));
            db = AssetManager::getInstance()->openDB (folder.getFullPathName());
            waitFor ([this] { return db->isListingComplete() && db->getNumAssets() == 3; });

            presets = std::make_unique<PresetManager>();
            PresetManager::Services s;
            s.wait = [] (int) {};
            s.parseDeviceDump = [] (int, int, const uint8_t*, size_t) { return true; };
            presets->setServices (s);
            presets->setSourceType (PresetManager::presetFolderSource);
            presets->openSourceDocument (db->getLocationPath());
            changes.db = db.get();
            db->addChangeListener (&changes);
        }

        ~FolderSource()
        {
            db->removeChangeListener (&changes);
            presets.reset();
            ModalRunner::setAnswerer ({});
        }

        // Has the folder listed again and waits until the preset manager has heard of it.
        void rescan (int expectedFiles)
        {
            const int before = changes.count;
            db->refresh (true);
            EXPECT_TRUE (waitFor ([&] { return db->getNumAssets() == expectedFiles && changes.count > before; }));
        }
    };
}

TEST (PresetFolderSource, TheCurrentPresetFollowsItsFileAndAChangedFileIsAskedAbout)
{
    // "c Lead" is recalled and edited; then the folder changes on disk.
    enum Change { fileArrivesBefore, currentFileChanges, currentFileRemoved };
    const struct { const char* what; Change change; bool edited; int answer; int questions; bool editsKept; int numberAfter; } cases[] = {
        { "a file arrives before it",               fileArrivesBefore,  true,  0, 0, true,  3 },
        { "its file changes, edits kept",           currentFileChanges, true,  0, 1, true,  2 },
        { "its file changes, file loaded",          currentFileChanges, true,  1, 1, false, 2 },
        { "its file changes, nothing edited",       currentFileChanges, false, 0, 0, false, 2 },
        { "its file is removed, edits kept",        currentFileRemoved, true,  0, 1, true,  2 },
    };

    for (const int model : { 3, 1 })
    {
        for (const auto& c : cases)
        {
            const juce::String what = juce::String (c.what) + " (model " + juce::String (model) + ")";
            FolderSource f (model);
            ASSERT_EQ (f.db->getNumAssets(), 3) << what;
            auto& pm = *f.presets;
            f.answer = c.answer;

            pm.recallPreset (2, -1);   // after the folder's listing, when one is running
            ASSERT_TRUE (waitFor ([&] { return pm.getCurrentPresetName().trimEnd() == "c Lead"; })) << what;
            if (c.edited)
                pm.renameCurrentPreset ("c Lead edited");

            int filesAfter = 3;
            const auto lead = f.folder.getChildFile ("c Lead.syx");
            if (c.change == fileArrivesBefore)
            {
                writeFile (f.folder.getChildFile ("a Blues.syx"), modelPreset (model, 0, "a Blues"));
                filesAfter = 4;
            }
            else if (c.change == currentFileChanges)
            {
                writeFile (lead, modelPreset (model, 0, "c Lead v2"));
            }
            else
            {
                ASSERT_TRUE (lead.deleteFile());
                filesAfter = 2;
            }
            const auto folderBefore = filesUnder (f.folder);
            f.rescan (filesAfter);
            f.rescan (filesAfter);   // a second listing of the same folder asks nothing more

            EXPECT_EQ (f.questions.size(), c.questions) << what;
            if (! f.questions.isEmpty())
            {
                EXPECT_EQ (f.questions[0].title, "Preset File Changed...") << what;
                EXPECT_TRUE (f.questions[0].cancelIsDefault) << "loading the file drops the edits";
            }
            EXPECT_EQ (pm.isPresetEdited(), c.editsKept) << what;
            EXPECT_EQ (pm.getCurrentPresetNumber(), c.numberAfter) << what;
            if (c.editsKept)
                EXPECT_EQ (pm.getCurrentPresetName(), "c Lead edited") << what;
            else
                EXPECT_EQ (pm.getCurrentPresetName().trimEnd(), c.change == currentFileChanges ? "c Lead v2" : "d Solo") << what;
            EXPECT_TRUE (filesUnder (f.folder) == folderBefore) << what << ": following the folder writes nothing";

            // SAVE after its file was removed overwrites no other preset: it is refused, and says so.
            if (c.change == currentFileRemoved)
            {
                EXPECT_FALSE (pm.storePreset (-1, PresetManager::storeToSource)) << what;
                EXPECT_TRUE (filesUnder (f.folder) == folderBefore) << what;
                ASSERT_EQ (f.questions.size(), 2) << what;
                EXPECT_EQ (f.questions[1].title, "Preset File Removed...") << what;
                EXPECT_TRUE (pm.isPresetEdited()) << what;
            }

            // SAVE after a file arrived goes into the preset's own file, and into no other.
            if (c.change == fileArrivesBefore)
            {
                ASSERT_TRUE (pm.storePreset (-1, PresetManager::storeToSource)) << what;
                auto expected = folderBefore;
                expected["c Lead.syx"] = Bytes (pm.getPresetDumpBuffer(), pm.getPresetDumpBuffer() + PresetManager::getPresetSysexSize());
                EXPECT_TRUE (filesUnder (f.folder) == expected) << what;
            }
        }
    }
}

TEST (PresetFolderSource, SaveGoesIntoTheCurrentPresetsOwnFileOrIsRefused)
{
    // The recalled preset is edited, then its file is removed or renamed from outside, with the
    // folder listed again before the SAVE or not yet.
    const char* names[] = { "b Clean", "c Lead", "d Solo" };
    enum Change { removed, renamed };

    for (const int model : { 3, 1 })
    {
        for (const int position : { 1, 2, 3 })
        {
            for (const auto change : { removed, renamed })
            {
                for (const bool listedAgain : { true, false })
                {
                    const juce::String what = juce::String (change == removed ? "removed" : "renamed") + " file at "
                                              + juce::String (position) + (listedAgain ? ", listed again" : ", not listed yet")
                                              + " (model " + juce::String (model) + ")";
                    FolderSource f (model);
                    ASSERT_EQ (f.db->getNumAssets(), 3) << what;
                    auto& pm = *f.presets;
                    f.answer = 0;   // "Keep Edits"

                    const juce::String name (names[position - 1]);
                    pm.recallPreset (position, -1);
                    ASSERT_TRUE (waitFor ([&] { return pm.getCurrentPresetName().trimEnd() == name; })) << what;
                    pm.renameCurrentPreset ("Edited");

                    const auto own = f.folder.getChildFile (name + ".syx");
                    const auto moved = f.folder.getChildFile ("z Moved.syx");
                    if (change == removed)
                        ASSERT_TRUE (own.deleteFile()) << what;
                    else
                        ASSERT_TRUE (own.moveFileTo (moved)) << what;
                    if (listedAgain)
                        f.rescan (change == removed ? 2 : 3);

                    // A removal is asked about once it is listed; a rename is followed without a word.
                    EXPECT_EQ (f.questions.size(), change == removed && listedAgain ? 1 : 0) << what;
                    if (change == renamed && listedAgain)
                        EXPECT_EQ (pm.getCurrentPresetNumber(), 3) << what << ": the renamed file is listed last";

                    const auto before = filesUnder (f.folder);
                    f.questions.clear();
                    const bool saved = pm.storePreset (-1, PresetManager::storeToSource);

                    auto expected = before;
                    if (change == removed)
                    {
                        EXPECT_FALSE (saved) << what;
                        EXPECT_EQ (f.questions.size(), 1) << what;
                        if (! f.questions.isEmpty())
                        {
                            EXPECT_EQ (f.questions[0].title, "Preset File Removed...") << what;
                            EXPECT_TRUE (f.questions[0].message.contains ("Save To New Location...")) << what;
                        }
                        EXPECT_TRUE (pm.isPresetEdited()) << what;
                    }
                    else
                    {
                        EXPECT_TRUE (saved) << what;
                        EXPECT_TRUE (f.questions.isEmpty()) << what;
                        EXPECT_FALSE (pm.isPresetEdited()) << what;
                        expected["z Moved.syx"] = Bytes (pm.getPresetDumpBuffer(), pm.getPresetDumpBuffer() + PresetManager::getPresetSysexSize());
                    }
                    EXPECT_TRUE (filesUnder (f.folder) == expected) << what << ": no other preset's file is written";

                    // Once listed, the renamed file is the current preset, and a second SAVE goes there too.
                    if (change == renamed)
                    {
                        f.rescan (3);
                        EXPECT_EQ (pm.getCurrentPresetNumber(), 3) << what;
                        EXPECT_TRUE (f.questions.isEmpty()) << what;
                        pm.renameCurrentPreset ("Edited again");
                        EXPECT_TRUE (pm.storePreset (-1, PresetManager::storeToSource)) << what;
                        auto after = filesUnder (f.folder);
                        EXPECT_EQ (after.size(), 3u) << what;
                        EXPECT_EQ (nameOfFile (after["z Moved.syx"]), "Edited again") << what;
                    }
                }
            }
        }
    }
}

TEST (PresetFolderSource, AFolderJustMadeTheSourceAsksNothingBeforeItsPresetIsRecalled)
{
    // The editor holds a preset of another source with the edit mark lit (as the processor's
    // edit buffer leaves it); a second folder, untouched, is chosen as the source, and its
    // listing reports before the recall that waits for it.
    FolderSource f (3);
    auto& pm = *f.presets;
    pm.recallPreset (2, -1);
    ASSERT_TRUE (waitFor ([&] { return pm.getCurrentPresetName().trimEnd() == "c Lead"; }));
    pm.renameCurrentPreset ("c Lead edited");
    ASSERT_TRUE (pm.isPresetEdited());

    const auto other = f.ws.root().getChildFile ("Exported");
    for (auto* name : { "e Verb", "f Drive" })
        writeFile (other.getChildFile (juce::String (name) + ".syx"), modelPreset (3, 0, name));
    auto listed = AssetManager::getInstance()->openDB (other.getFullPathName());
    ASSERT_TRUE (waitFor ([&] { return listed->isListingComplete() && listed->getNumAssets() == 2; }));

    ModalRunner::setFileAnswerer ([&] (const ModalRunner::FileRequest&)
    {
        ModalRunner::FileAnswer answer;
        answer.chosen = true;
        answer.file = other;
        return answer;
    });
    ASSERT_TRUE (pm.openSource (PresetManager::presetFolderSource, true));
    ModalRunner::setFileAnswerer ({});
    auto* source = pm.getHeldSourceDocument();
    ASSERT_EQ (source, listed.get());
    pm.changeListenerCallback (source);   // the listing's message, before the recall's timer

    // The number the editor had (2) is kept: the folder holds that many.
    EXPECT_TRUE (waitFor ([&] { return pm.getCurrentPresetName().trimEnd() == "f Drive"; }));
    EXPECT_TRUE (f.questions.isEmpty()) << (f.questions.isEmpty() ? juce::String() : f.questions[0].title + ": " + f.questions[0].message);
    EXPECT_FALSE (pm.isPresetEdited());
}
