#include "AssetTestSupport.h"
#include "library/AssetDB.h"
#include "library/AssetManager.h"
#include "support/FileSizeLimit.h"
#include <gtest/gtest.h>
#include <map>

using namespace assettest;

namespace
{
    // Stands for the passing of time: returns once the listing has settled (or after a bound),
    // never sleeping, and remembers the steps asked for.
    /*  Holds a database's scan thread until it is opened. The rescan that a rebuild starts runs
        on that thread; held, it cannot finish before the rebuild looks at it, whichever thread
        the scheduler favours, so the test always sees the rebuild find the rescan under way. */
    struct ScanGate : juce::TimeSliceClient
    {
        explicit ScanGate (juce::TimeSliceThread& t) : thread (t)   { thread.addTimeSliceClient (this); }
        ~ScanGate() override   { open(); thread.removeTimeSliceClient (this); }

        juce::TimeSliceThread& thread;
        juce::WaitableEvent opened { true };
        std::atomic<bool> holding { false };

        int useTimeSlice() override
        {
            holding = true;
            opened.wait();
            return -1;      // once only: the thread drops this client
        }

        void open()   { opened.signal(); }
    };

    struct FakeWait
    {
        std::vector<int> steps;
        AssetDB::Ptr db;
        ScanGate* gate = nullptr;

        FakeWait()
        {
            AssetManager::setWaitFunction ([this] (int ms)
            {
                if (gate != nullptr)
                    gate->open();
                steps.push_back (ms);
                const auto end = juce::Time::getMillisecondCounter() + 120000;
                while (db != nullptr && db->getListing() != nullptr && db->getListing()->isStillLoading()
                        && juce::Time::getMillisecondCounter() < end)
                    juce::Thread::yield();
            });
        }

        ~FakeWait()   { AssetManager::setWaitFunction (nullptr); }
    };
}

TEST (DeviceCabinets, ACountChangeRebuildsTheCacheBeforeAnswering)
{
    Workspace ws (3, 2);
    AssetManager manager;
    FakeWait wait;
    wait.db = manager.openDB (ws.location (KESTRIX_CABS));
    ASSERT_NE (wait.db, nullptr);
    ASSERT_TRUE (waitFor ([&] { return wait.db->getNumAssets() == 2 && ! wait.db->getListing()->isStillLoading(); }));
    EXPECT_EQ (manager.getDeviceCabDB(), wait.db);
    EXPECT_TRUE (wait.steps.empty()) << "no wait while the count is right";

    // The scan thread is held before the count changes: the rescan of the new blank slots is
    // still under way when the rebuild asks, and only the rebuild's own waiting lets it go on.
    ScanGate gate (wait.db->getScanThread());
    wait.gate = &gate;
    ASSERT_TRUE (waitFor ([&] { return gate.holding.load(); }));

    AssetLibraryEnvironment::setNumUserCabsProvider ([] { return 4; });
    auto cabs = manager.getDeviceCabDB();   // no message loop runs: the records must be there now
    wait.gate = nullptr;

    EXPECT_EQ (cabs->getNumAssets(), 4);
    EXPECT_FALSE (wait.steps.empty()) << "the new blank slots were rescanned";
    for (int ms : wait.steps)
        EXPECT_EQ (ms, AssetManager::cabRebuildWaitStepMs);
    EXPECT_LE ((int) wait.steps.size(), AssetManager::maxCabRebuildWaitSteps);
    ASSERT_NE (manager.getDeviceCabAsset (3), nullptr);
    EXPECT_EQ (manager.getDeviceCabAsset (3)->uid, 3);
    EXPECT_TRUE (juce::File (ws.location (KESTRIX_CABS)).getChildFile ("003.syx").existsAsFile());
}

TEST (DeviceCabinets, ARenamedCabinetMovesToAFileOfItsNewName)
{
    struct Case { const char* fileName; const char* expectedFile; };
    const Case cases[] = {
        { "Bright Room.syx", "Bright Room.syx" },
        { "Bright Room",     "Bright Room.syx" },     // no extension given
        { "001.syx",         "001(2).syx" },          // another slot's file is never replaced
        { "../Outside.syx",  "Outside.syx" },         // stays inside the cache folder
        { ".hidden.syx",     "hidden.syx" },          // not hidden on Linux
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fileName);
        Workspace ws (1);
        const juce::File folder (ws.location (KESTRIX_CABS));
        AssetDB::Ptr db (new AssetDB (ws.location (KESTRIX_CABS)));
        ASSERT_TRUE (waitFor ([&] { return db->getNumAssets() == 10 && db->getUndoIndex() == 0; }));

        auto* record = db->getAsset (2);
        const juce::File former (record->path);
        ASSERT_TRUE (former.existsAsFile());
        const Bytes image (record->getRawData(), record->getRawData() + record->getDataSize());

        record->fileName = c.fileName;
        db->applySlotNumbers (true, false);

        const auto expected = folder.getChildFile (c.expectedFile);
        EXPECT_FALSE (former.existsAsFile());
        EXPECT_EQ (record->path, expected.getFullPathName());
        EXPECT_EQ (record->fileName, expected.getFileName());
        EXPECT_EQ (record->name, expected.getFileNameWithoutExtension());
        EXPECT_EQ (record->uid, 3);

        juce::MemoryBlock written;
        ASSERT_TRUE (expected.loadFileAsData (written));
        EXPECT_EQ (Bytes ((const uint8_t*) written.getData(), (const uint8_t*) written.getData() + written.getSize()), image);
        EXPECT_TRUE (folder.getChildFile ("001.syx").existsAsFile());
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 10);

        // A record whose name matches its file stays where it is.
        db->applySlotNumbers (true, false);
        EXPECT_EQ (record->path, expected.getFullPathName());
        EXPECT_TRUE (expected.existsAsFile());
    }
}

namespace
{
    Bytes contents (const juce::File& f)
    {
        juce::MemoryBlock data;
        f.loadFileAsData (data);
        return Bytes ((const uint8_t*) data.getData(), (const uint8_t*) data.getData() + data.getSize());
    }
}

TEST (DeviceCabinets, ACabinetFileThatCannotBeWrittenIsReportedAndKept)
{
    enum class Change { renumbered, renamed };

    for (auto change : { Change::renumbered, Change::renamed })
    {
        SCOPED_TRACE (change == Change::renamed ? "renamed" : "renumbered");
        Workspace ws (1);
        const juce::File folder (ws.location (KESTRIX_CABS));
        AssetDB::Ptr db (new AssetDB (ws.location (KESTRIX_CABS)));
        ASSERT_TRUE (waitFor ([&] { return db->getNumAssets() == 10 && db->getUndoIndex() == 0; }));

        std::map<juce::String, Bytes> before;
        for (const auto& f : folder.findChildFiles (juce::File::findFiles, false))
            before[f.getFileName()] = contents (f);
        ASSERT_EQ (before.size(), 10u);

        // A cabinet moved to another slot takes that slot's number into its file; a renamed one
        // moves to a file of its new name.
        if (change == Change::renumbered)
            db->moveAsset (0, 3);
        else
            db->getAsset (2)->fileName = "Bright Room.syx";
        auto* changed = db->getAsset (change == Change::renumbered ? 3 : 2);
        const auto formerPath = changed->path;

        {
            FileSizeLimit full (64);
            EXPECT_FALSE (db->applySlotNumbers (true, false));
        }

        std::map<juce::String, Bytes> after;
        for (const auto& f : folder.findChildFiles (juce::File::findFiles, false))
            after[f.getFileName()] = contents (f);
        EXPECT_EQ (after, before) << "every file as it was, and nothing half-written beside them";
        EXPECT_EQ (changed->path, formerPath);

        // Once the disk has room the same renumbering goes through.
        EXPECT_TRUE (db->applySlotNumbers (true, false));
        if (change == Change::renumbered)
        {
            EXPECT_NE (contents (juce::File (changed->path)), before[juce::File (formerPath).getFileName()]);
        }
        else
        {
            EXPECT_EQ (juce::File (changed->path).getFileName(), "Bright Room.syx");
            EXPECT_FALSE (juce::File (formerPath).exists());
        }
    }
}
