// The firmware update: what it shows, what it refuses, the send and the processor's restart.
#include "tools/ToolRig.h"
#include "tools/KestrixUpdateFirmware.h"
#include "tools/FirmwareFile.h"
#include "device/link/MidiMergeThreadHost.h"
#include "device/protocol/SysexBuffers.h"
#include "support/TempFolder.h"
#include "support/WatchedPipe.h"
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
juce::MemoryBlock bytes (std::initializer_list<int> values)
{
    juce::MemoryBlock block;
    for (int v : values)
        block.append (&v, 1);
    return block;
}

// A firmware file of `dataMessages` messages between its start and its end, as the processor's
// maker would frame them: F0 00 2D 49 <model> <function> ... F7.
juce::MemoryBlock firmwareFile (int model, int firstFunction, int dataMessages)
{
    juce::MemoryBlock file;
    auto message = [&] (int function, int length)
    {
        juce::uint8 head[] { 0xf0, 0x00, 0x2d, 0x49, (juce::uint8) model, (juce::uint8) function };
        file.append (head, sizeof (head));
        for (int i = 0; i < length; ++i)
        {
            const auto b = (juce::uint8) ((i * 7 + function) & 0x7f);
            file.append (&b, 1);
        }
        const juce::uint8 end = 0xf7;
        file.append (&end, 1);
    };
    message (firstFunction, 8);
    for (int i = 0; i < dataMessages; ++i)
        message (126, 200);
    message (127, 4);
    return file;
}

struct FirmwareTest : ::testing::Test
{
    ToolRig<QuartzDevicePeer> rig { 3 };
    TempFolder folder;
    juce::File file = folder.child ("Quartz_10_03.syx");
    juce::Array<ModalRunner::FileRequest> requests;

    void SetUp() override
    {
        ModalRunner::setFileAnswerer ([this] (const ModalRunner::FileRequest& r)
        {
            requests.add (r);
            // The processor answers the query the update sent as it began.
            runMessageLoopUntil ([&] { rig.clock->advance (1); return versionNow().version != -1 || rig.peer.silent; });
            ModalRunner::FileAnswer a;
            a.chosen = true;
            a.file = file;
            return a;
        });
        // After the query that follows each wait for the restart, its answer (when one comes).
        rig.afterWait = [this] (int ms)
        {
            if (ms == 2000 && ! rig.peer.silent)
                runFromWorkerUntil ([&] { return versionNow().version != -1; });
        };
    }

    KestrixVersionInfo versionNow()
    {
        KestrixVersionInfo info;
        rig.protocol().getVersionInfo (info);
        return info;
    }

    // The worker's wait on an event that always comes (bounded far above any real delay).
    static void runFromWorkerUntil (std::function<bool()> condition)
    {
        for (int i = 0; i < eventBoundMs && ! condition(); ++i)
            juce::Thread::sleep (1);
    }

    juce::StringArray questionTitles() const
    {
        juce::StringArray t;
        for (auto& q : rig.questions)
            t.add (q.title);
        return t;
    }
};
} // namespace

TEST (FirmwareTexts, SummaryAndFileKinds)
{
    struct Case { int model, version, revision; const char* line; };
    for (auto c : { Case { 3, 10, 3, "Model : Quartz : Version = 10.03" }, Case { 3, 10, 12, "Model : Quartz : Version = 10.12" },
                    Case { 1, 4, 0, "Model : Granite : Version = 4.00" } })
        EXPECT_EQ (FirmwareUpdate::versionLine ({ 0, c.model, c.version, c.revision }), c.line);

    struct File { juce::MemoryBlock image; const char* model; const char* type; };
    const File files[] = { { bytes ({ 0xf0, 0, 0x2d, 0x49, 3, 0x7d, 0xf7 }), "Quartz", "firmware" },
                           { bytes ({ 0xf0, 0, 0x2d, 0x49, 0, 0x7f, 0xf7 }), "Basalt", "firmware" },
                           { bytes ({ 0xf0, 0, 0x2d, 0x49, 3, 0x7e, 0xf7 }), "Quartz", "unknown" },
                           { bytes ({ 0xf0, 0, 0x2d, 0x49, 7, 0x7d, 0xf7 }), "Unknown", "firmware" },
                           { bytes ({ 0xf0, 0 }), "Unknown", "unknown" } };
    for (auto& f : files)
    {
        EXPECT_EQ (FirmwareUpdate::fileModelName (f.image), f.model);
        EXPECT_EQ (FirmwareUpdate::fileTypeText (f.image), f.type);
    }

    EXPECT_EQ (FirmwareUpdate::summary ("Quartz MIDI Out", { 0, 3, 10, 3 }, "fw.syx", files[2].image),
               "MIDI Output : Quartz MIDI Out\nModel : Quartz : Version = 10.03\n"
               "Firmware : fw.syx : Model = Quartz : File Type = unknown\n\n");
}

TEST (FirmwareTexts, OnlyAWholeAnswerFromTheSameModelWithANewVersionIsSuccess)
{
    using R = KestrixUpdateFirmware;
    struct Case { KestrixVersionInfo before, after; bool decided; int result; };
    const Case cases[] = {
        { { 0, 3, 2, 5 }, { 0, 3, 3, 0 }, true, R::success },
        { { 0, 3, 2, 5 }, { 0, 3, 2, 6 }, true, R::success },
        { { 0, 3, 2, 5 }, { 0, 3, 2, 5 }, true, R::sameVersion },
        { { 0, 3, 2, 5 }, { 0, 3, 3, -1 }, false, R::unclearAnswer },    // no revision
        { { 0, 3, 2, 5 }, { 0, 1, 3, 0 }, false, R::unclearAnswer },     // another model
        { { -1, -1, -1, -1 }, { 0, 3, 3, 0 }, false, R::unclearAnswer }, // nobody answered before
        { { 0, 3, 2, 5 }, { -1, -1, -1, -1 }, false, R::noAnswer },
    };
    for (auto& c : cases)
    {
        R::Result r = R::noAnswer;
        EXPECT_EQ (R::judge (c.before, c.after, r) == R::Verdict::decided, c.decided);
        EXPECT_EQ ((int) r, c.result);
    }
}

TEST (FirmwareTexts, AFirmwareGoesOnlyToItsOwnModelAndEveryRefusalSaysNothingWasSent)
{
    constexpr int basalt = 0, granite = 1, quartz = 3, noneAnswered = -1;
    juce::MemoryBlock tooLarge ((size_t) sysexBufferSize + 1, true);
    tooLarge[0] = (char) 0xf0;
    tooLarge[5] = (char) 0x7d;

    struct Case { const char* what; juce::MemoryBlock image; int connected; const char* words; };
    const Case cases[] = {
        { "Granite's firmware, Quartz connected", firmwareFile (granite, 0x7d, 40), quartz,
          "(The file is a firmware for the Granite, and the Kestrix connected is a Quartz: a firmware goes only to its own model.)" },
        { "Quartz's firmware, Granite connected", firmwareFile (quartz, 0x7d, 40), granite,
          "(The file is a firmware for the Quartz, and the Kestrix connected is a Granite: a firmware goes only to its own model.)" },
        { "Basalt's firmware, Granite connected", firmwareFile (basalt, 0x7d, 2), granite,
          "a firmware for the Basalt, and the Kestrix connected is a Granite" },
        { "too short", bytes ({ 0xf0, 0, 0x2d, 0x49, 3 }), quartz,
          "(The file is too short to be a firmware file: 5 bytes.)" },
        { "too large", tooLarge, quartz, "(The file is too large to send: " },
        // A processor of the file's own model, or none that answered (the user is asked then).
        { "Quartz's firmware, Quartz connected", firmwareFile (quartz, 0x7d, 40), quartz, "" },
        { "Granite's firmware, Granite connected", firmwareFile (granite, 0x7d, 40), granite, "" },
        { "Granite's firmware, nobody answered", firmwareFile (granite, 0x7d, 40), noneAnswered, "" },
    };
    for (auto& c : cases)
    {
        const auto refusal = FirmwareUpdate::refusalFor (c.image, c.connected);
        if (juce::String (c.words).isEmpty())
        {
            EXPECT_EQ (refusal, "") << c.what;
            continue;
        }
        EXPECT_TRUE (refusal.startsWith ("Firmware Update Canceled!\n")) << c.what << ": " << refusal;
        EXPECT_TRUE (refusal.contains (c.words)) << c.what << ": " << refusal;
        EXPECT_TRUE (refusal.endsWith (")\nNothing was sent to the Kestrix.")) << c.what << ": " << refusal;
    }
}

TEST_F (FirmwareTest, FilesThatCannotBeSentAreRefusedBeforeAnyByteGoesOut)
{
    juce::MemoryBlock tooLarge ((size_t) sysexBufferSize + 1, true);
    tooLarge[0] = (char) 0xf0;
    tooLarge[5] = (char) 0x7d;
    for (auto& image : { bytes ({ 0xf0, 0, 0x2d, 0x49, 3 }), tooLarge })
    {
        ASSERT_TRUE (file.replaceWithData (image.getData(), image.getSize()));
        rig.questions.clear();
        const auto outcome = FirmwareUpdate::run (nullptr, {}, rig.clock);
        EXPECT_FALSE (outcome.sent);
        EXPECT_TRUE (outcome.refusal.startsWith ("Firmware Update Canceled!"));
        ASSERT_EQ (rig.questions.size(), 1);
        EXPECT_EQ (rig.questions[0].message, outcome.refusal);
        EXPECT_TRUE (MidiManager::getInstance()->isEnabled());
    }
    EXPECT_EQ (rig.peer.firmwareMessages.load(), 0);
    ASSERT_FALSE (requests.isEmpty());
    EXPECT_EQ (requests[0].title, "Select a Firmware File...");
    EXPECT_EQ (requests[0].pattern, "*.syx");
    EXPECT_EQ (requests[0].initial.getFileName(), "Firmware");
}

// The most memory the process has held at once, in kilobytes.
static long peakResidentKB()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST_F (FirmwareTest, WhatIsNoFileOrLargerThanAFirmwareIsRefusedAtOnceUnread)
{
    // A named pipe (never opened: an open would wait for a writer), a link to a device (read
    // whole, /dev/zero would never end), a sparse file of 1.5 GB (read whole, it would hold that
    // much memory) and a folder, each named as a firmware file is.
    WatchedPipe pipe (folder.child ("pipe.syx"));
    ASSERT_TRUE (pipe.made);
    const auto device = folder.child ("null.syx");
    ASSERT_EQ (::symlink ("/dev/null", device.getFullPathName().toRawUTF8()), 0);
    const auto huge = folder.child ("huge.syx");
    constexpr juce::int64 hugeBytes = (juce::int64) 1536 << 20;
    ASSERT_TRUE (huge.create().wasOk());
    ASSERT_EQ (::truncate (huge.getFullPathName().toRawUTF8(), hugeBytes), 0);
    const auto dir = folder.child ("Dir.syx");
    ASSERT_TRUE (dir.createDirectory().wasOk());

    struct Case { juce::File chosen; juce::String words; };
    const Case cases[] = {
        { pipe.file, "(This is a pipe or a device, not a firmware file: it is never read as one.)" },
        { device, "(This is a pipe or a device, not a firmware file: it is never read as one.)" },
        { huge, "(This file is too large to be a firmware file (" + juce::String (hugeBytes) + " bytes; a firmware file has at most "
                  + juce::String (FirmwareFile::maxBytes) + " bytes).)" },
        { dir, "(This is a folder, not a firmware file: it is never read as one.)" },
    };
    const auto peakBefore = peakResidentKB();
    for (auto& c : cases)
    {
        file = c.chosen;
        rig.questions.clear();
        const auto outcome = FirmwareUpdate::run (nullptr, {}, rig.clock);
        const auto what = c.chosen.getFileName();
        EXPECT_FALSE (outcome.sent) << what;
        // One box, the refusal, in the words every refusal of the update has.
        juce::StringArray shown;
        for (auto& q : rig.questions)
            shown.add (q.title + " " + q.message);
        EXPECT_EQ (shown.joinIntoString ("\n--\n"),
                   "Updating Firmware... Firmware Update Canceled!\n" + c.words + "\nNothing was sent to the Kestrix.") << what;
        EXPECT_TRUE (MidiManager::getInstance()->isEnabled()) << what;
    }
    EXPECT_EQ (pipe.timesOpened(), 0);
    // The large file was not read: the process never held a fraction of it.
    EXPECT_LT (peakResidentKB() - peakBefore, (long) (hugeBytes / 1024 / 4));
    runMessageLoopUntil ([&] { return rig.backend->isQuiet(); });
    EXPECT_EQ (rig.peer.firmwareMessages.load(), 0);
    EXPECT_EQ (rig.windowTitles.size(), 0);
}

TEST_F (FirmwareTest, ReturnOnEitherQuestionThatOffersTheSendSendsNothing)
{
    const auto image = firmwareFile (3, 0x7d, 4);
    ASSERT_TRUE (file.replaceWithData (image.getData(), image.getSize()));
    // Return presses the button that holds the keyboard: OK, unless the question gives it to Cancel.
    rig.answer = [] (const ModalRunner::Question& q) { return q.cancelIsDefault ? 0 : 1; };

    struct Case { bool processorAnswers; const char* question; };
    for (auto c : { Case { true, "Ready to send firmware..." }, Case { false, "No hardware detected!" } })
    {
        rig.peer.silent = ! c.processorAnswers;
        rig.questions.clear();
        const auto outcome = FirmwareUpdate::run (nullptr, {}, rig.clock);
        EXPECT_FALSE (outcome.sent) << c.question;
        EXPECT_EQ (questionTitles(), juce::StringArray (c.question));
        ASSERT_FALSE (rig.questions.isEmpty());
        EXPECT_TRUE (rig.questions[0].cancelIsDefault) << c.question;
        EXPECT_EQ (rig.windowTitles.size(), 0) << c.question;
    }
    runMessageLoopUntil ([&] { return rig.backend->isQuiet(); });
    EXPECT_EQ (rig.peer.firmwareMessages.load(), 0);
    EXPECT_TRUE (MidiManager::getInstance()->isEnabled());
}

TEST_F (FirmwareTest, AFileThatIsNotAWholeFirmwareIsRefusedBeforeSendIsOffered)
{
    // A Quartz firmware of 40 data messages, as whole ones are sent; then each way a file can
    // be other than that.
    const auto whole = firmwareFile (3, 0x7d, 40);
    const size_t startBytes = 6 + 8 + 1, dataBytes = 6 + 200 + 1;
    auto cut = [&] (size_t bytes) { return juce::MemoryBlock (whole.getData(), bytes); };
    auto changed = [&] (size_t at, int value) { auto b = whole; b[at] = (char) value; return b; };
    auto joined = whole;
    joined.append (whole.getData(), whole.getSize());
    const juce::String text ("Preset notes\nAMP 1: drive 5, bass 4\n");

    struct Case { const char* what; juce::MemoryBlock image; const char* words; };
    const Case cases[] = {
        { "cut after 19 of 40 data messages", cut (startBytes + 19 * dataBytes),
          "The file has no firmware end message after its 19 data messages: it is cut short." },
        { "cut inside a data message", cut (startBytes + 9 * dataBytes + 50),
          "The file ends inside message 11 after 9 data messages: it is cut short." },
        { "a text file renamed .syx", juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()),
          "The file does not begin with a System Exclusive message: it is not a firmware file." },
        { "a model this editor does not know", firmwareFile (7, 0x7d, 2), "model byte 7" },
        { "a file that begins with data", firmwareFile (3, 0x7e, 2), "does not begin with the firmware's start message" },
        { "a damaged byte inside a message", changed (startBytes + 3 * dataBytes + 20, 0x90),
          "Message 5 is broken off by byte 90" },
        { "a message of another model", changed (startBytes + 2 * dataBytes + 4, 1), "Message 4 names another model (1)" },
        { "two firmware files joined", joined, "goes on after the firmware's end message" },
        { "a whole firmware of the Granite", firmwareFile (1, 0x7d, 40),
          "The file is a firmware for the Granite, and the Kestrix connected is a Quartz" },
    };
    for (auto& c : cases)
    {
        ASSERT_TRUE (file.replaceWithData (c.image.getData(), c.image.getSize())) << c.what;
        rig.questions.clear();
        const auto outcome = FirmwareUpdate::run (nullptr, {}, rig.clock);
        EXPECT_FALSE (outcome.sent) << c.what;
        // One box, at once: the refusal, never the question that offers Send.
        ASSERT_EQ (rig.questions.size(), 1) << c.what;
        EXPECT_EQ (rig.questions[0].title, "Updating Firmware...") << c.what;
        EXPECT_TRUE (rig.questions[0].message.startsWith ("Firmware Update Canceled!")) << c.what;
        EXPECT_TRUE (rig.questions[0].message.contains (c.words)) << c.what << ": " << rig.questions[0].message;
        EXPECT_TRUE (rig.questions[0].message.contains ("Nothing was sent to the Kestrix.")) << c.what;
        EXPECT_TRUE (MidiManager::getInstance()->isEnabled()) << c.what;
    }
    // The processor received nothing of any of them.
    runMessageLoopUntil ([&] { return rig.backend->isQuiet(); });
    EXPECT_EQ (rig.peer.firmwareMessages.load(), 0);
    EXPECT_EQ (rig.windowTitles.size(), 0);
}

TEST_F (FirmwareTest, AFirmwareTheOutputDoesNotTakeIsSaidAtOnce)
{
    const auto image = firmwareFile (3, 0x7d, 4);
    ASSERT_TRUE (file.replaceWithData (image.getData(), image.getSize()));
    // The processor's output goes away while the user reads the question that offers Send.
    rig.answer = [this] (const ModalRunner::Question& q)
    {
        if (q.title == "Ready to send firmware...")
            rig.deviceManager->setMidiOutputEnabled (rig.peer.getProgramOutputName(), false, kestrixDeviceID);
        return 1;
    };
    const auto outcome = FirmwareUpdate::run (nullptr, {}, rig.clock);
    EXPECT_FALSE (outcome.sent);
    EXPECT_EQ (rig.windowTitles.size(), 0);
    EXPECT_EQ (questionTitles(), juce::StringArray ({ "Ready to send firmware...", "Updating Firmware..." }));
    EXPECT_TRUE (rig.questions.getLast().message.contains ("Nothing was sent to the Kestrix.")) << rig.questions.getLast().message;
    EXPECT_EQ (rig.peer.firmwareMessages.load(), 0);
    EXPECT_TRUE (MidiManager::getInstance()->isEnabled());
}

TEST_F (FirmwareTest, TheProcessorRestartsWithANewVersionAndTheUpdateSaysSo)
{
    const auto image = firmwareFile (3, 0x7d, 30);
    ASSERT_TRUE (file.replaceWithData (image.getData(), image.getSize()));
    rig.peer.restartVersion = 3;
    rig.peer.restartRevision = 1;

    bool quietDuringRun = false;
    ProgressWindowRun::setRunner ([&] (const ProgressWindowRun::Window& w, ProgressWindowRun::Body body)
    {
        rig.windowTitles.add (w.title);
        quietDuringRun = ! MidiManager::getInstance()->isEnabled();
        return rig.runWorker (std::move (body));
    });

    int reconnects = 0;
    const auto outcome = FirmwareUpdate::run (nullptr, [&] { ++reconnects; }, rig.clock);
    EXPECT_EQ (reconnects, 1);
    EXPECT_TRUE (outcome.sent);
    EXPECT_EQ (outcome.result, KestrixUpdateFirmware::success);
    EXPECT_TRUE (quietDuringRun);
    EXPECT_TRUE (MidiManager::getInstance()->isEnabled());
    EXPECT_EQ (rig.windowTitles, juce::StringArray ({ "Updating Firmware..." }));

    // Every byte of the file reached the processor, in its messages.
    EXPECT_EQ (rig.peer.firmwareMessages.load(), 32);
    EXPECT_EQ (rig.peer.firmwareBytes.load(), image.getSize());
    EXPECT_GE (rig.lastBar.load(), 1.0);
    EXPECT_EQ (rig.protocol().getProgressValue().load(), 1.0);

    EXPECT_EQ (questionTitles(), juce::StringArray ({ "Ready to send firmware...", "Updating Firmware..." }));
    EXPECT_TRUE (rig.questions[0].message.startsWith ("MIDI Output : Quartz MIDI Out\nModel : Quartz : Version = 2.05\n"
                                                      "Firmware : Quartz_10_03.syx : Model = Quartz : File Type = firmware\n\n"));
    EXPECT_EQ (rig.questions[1].message, "Firmware Update Success!");
    EXPECT_EQ (rig.questions[1].icon, juce::MessageBoxIconType::NoIcon);

    const juce::String t = KestrixUpdateFirmware::waitText;
    EXPECT_EQ (rig.statuses.indexOf ("Firmware Send Finished..."), rig.statuses.indexOf ("Sending update...") + 1
                                                                   + (rig.statuses.contains ("Sending... Please wait...") ? 1 : 0));
    EXPECT_TRUE (rig.statuses.contains (t + "...."));
}

TEST_F (FirmwareTest, AnAnswerFromAnotherModelIsNoSuccess)
{
    const auto image = firmwareFile (3, 0x7d, 2);
    ASSERT_TRUE (file.replaceWithData (image.getData(), image.getSize()));
    rig.peer.restartVersion = 3;
    rig.peer.restartModel = 1;
    const auto outcome = FirmwareUpdate::run (nullptr, {}, rig.clock);
    EXPECT_EQ (outcome.result, KestrixUpdateFirmware::unclearAnswer);
    EXPECT_EQ (rig.questions.getLast().message, FirmwareUpdate::resultText (KestrixUpdateFirmware::unclearAnswer));
    EXPECT_EQ (rig.questions.getLast().icon, juce::MessageBoxIconType::WarningIcon);
    EXPECT_TRUE (MidiManager::getInstance()->isEnabled());
}

TEST_F (FirmwareTest, NoAnswerAfterTheSendEndsWithTheTimeoutAndEverythingBack)
{
    const auto image = firmwareFile (3, 0x7d, 2);
    ASSERT_TRUE (file.replaceWithData (image.getData(), image.getSize()));

    // The processor stops answering once the firmware is in (it never comes back). The peer
    // falls silent as it takes the last message: set from the test's side, a version query could
    // slip in and be answered first.
    rig.peer.silentAfterFirmware = true;
    const auto slept = rig.clock->getTotalSlept();
    const auto outcome = FirmwareUpdate::run (nullptr, {}, rig.clock);
    EXPECT_EQ (outcome.result, KestrixUpdateFirmware::noAnswer);
    EXPECT_EQ (rig.questions.getLast().message,
               "Firmware Update Unknown!\n(Did not get a response from the hardware.)\nPlease check your MIDI settings and try again.");
    // The wait ran its course on the manual clock: 15 s before, then 100 s of cycles.
    EXPECT_GE (rig.clock->getTotalSlept() - slept, 115000);
    EXPECT_TRUE (MidiManager::getInstance()->isEnabled());
}

TEST_F (FirmwareTest, AbortCancelsTheSendAndSaysSo)
{
    const auto image = firmwareFile (3, 0x7d, 2);
    ASSERT_TRUE (file.replaceWithData (image.getData(), image.getSize()));
    rig.abortNow = true;
    const auto outcome = FirmwareUpdate::run (nullptr, {}, rig.clock);
    EXPECT_TRUE (outcome.sent);
    EXPECT_TRUE (outcome.aborted);
    EXPECT_TRUE (rig.questions[0].message.contains ("Model = Quartz : File Type = firmware"));
    EXPECT_EQ (rig.questions.getLast().message, "Firmware Update Canceled!");
    EXPECT_TRUE (MidiManager::getInstance()->isEnabled());
}

TEST_F (FirmwareTest, CancelledQuestionsSendNothing)
{
    const auto image = firmwareFile (3, 0x7d, 2);
    ASSERT_TRUE (file.replaceWithData (image.getData(), image.getSize()));
    rig.answer = [] (const ModalRunner::Question&) { return 0; };
    const auto outcome = FirmwareUpdate::run (nullptr, {}, rig.clock);
    EXPECT_FALSE (outcome.sent);
    EXPECT_EQ (questionTitles(), juce::StringArray ({ "Ready to send firmware..." }));

    // Nobody answered before: the update asks first whether to send at all.
    rig.peer.silent = true;
    rig.questions.clear();
    FirmwareUpdate::run (nullptr, {}, rig.clock);
    EXPECT_EQ (questionTitles(), juce::StringArray ({ "No hardware detected!" }));
    EXPECT_EQ (rig.peer.firmwareMessages.load(), 0);
    EXPECT_TRUE (MidiManager::getInstance()->isEnabled());
}

TEST (FirmwareWait, ASilentProcessorIsAskedEveryEightSecondsWithinTheWaitingTime)
{
    // The worker alone, its waits moving the hand-driven clock: the queries' times are exact.
    auto clock = std::make_shared<ManualProtocolClock>();
    const std::atomic<double> sent { 1.0 };
    std::vector<juce::uint32> queries;
    juce::uint32 waitStart = 0;
    bool started = false;

    KestrixUpdateFirmware::Services services;
    services.progress = &sent;
    services.clock = clock;
    services.postVersionQuery = [&] { queries.push_back (clock->getMillisecondCounter() - waitStart); };
    services.readVersion = [] { return KestrixVersionInfo(); };
    KestrixUpdateFirmware follower (services, { 0, 3, 10, 3 });

    ProgressWork work;
    work.shouldExit = [] { return false; };
    work.wait = [&] (int ms)
    {
        clock->sleep (ms);
        // The busy bar's 10 s wait is the last before the waiting time starts.
        if (ms == 10000 && ! started)
        {
            started = true;
            waitStart = clock->getMillisecondCounter();
        }
    };
    work.setProgress = [] (double) {};
    work.setStatus = [] (const juce::String&) {};
    follower.run (work);

    // The first after 26 s, then every 8 s; no cycle starts after 100 s, the one running ends.
    std::vector<juce::uint32> expected;
    for (juce::uint32 t = 26000; t <= KestrixUpdateFirmware::restartWaitMs + 8000; t += 8000)
        expected.push_back (t);
    EXPECT_EQ (queries, expected);
    EXPECT_EQ (follower.getResult(), KestrixUpdateFirmware::noAnswer);
}
