#include "library/AssetDB.h"
#include "library/AssetTypes.h"
#include "library/SysexCodec.h"
#include "config/LibraryLocations.h"
#include "config/PresetImageUtilities.h"
#include "presets/PresetManager.h"
#include "config/ConfigTestFolder.h"

namespace
{
// A first-generation preset image whose name field holds text (two nibbles per character).
std::vector<uint8_t> firstGenerationPreset (const juce::String& name)
{
    std::vector<uint8_t> image (2060, 0);
    for (int i = 0; i < name.length() && i < 32; ++i)
    {
        image[13 + 2 * (size_t) i] = (uint8_t) (name[i] & 0x0F);
        image[14 + 2 * (size_t) i] = (uint8_t) ((name[i] >> 4) & 0x0F);
    }
    return image;
}

std::vector<uint8_t> secondGenerationPreset (const juce::String& name)
{
    std::vector<uint8_t> image (6487, 0);
    for (int i = 0; i < name.length() && i < 32; ++i)
        image[26 + 3 * (size_t) i] = (uint8_t) name[i];
    return image;
}

// A first-generation preset dump as the processor frames it, with its name; kind 1 is the edit
// buffer's.
std::vector<uint8_t> framedFirstGenerationPreset (const juce::String& name, int kind)
{
    auto image = SysexCodec::createSysexImage (SYX_PRESET_GEN1, 0, name, sysexID.load());
    image[6] = (uint8_t) kind;
    return image;
}

struct Recorder
{
    std::vector<std::pair<int, int>> requests;
    juce::Array<int> programChanges, waits;
    int parses = 0, lastParseKind = -1, lastParseNumber = -1, programNumberQuestions = 0;
    size_t lastParseSize = 0;
    bool transferOwner = false, connected = false;
    juce::ChangeBroadcaster protocol;
    PresetManager::ProtocolMessage next;

    PresetManager::Services services()
    {
        PresetManager::Services s;
        s.currentProtocol = [this] { return &protocol; };
        s.readProtocolMessage = [this] { return next; };
        s.hasTransferOwner = [this] { return transferOwner; };
        s.isDeviceConnected = [this] { return connected; };
        s.requestProgramNumber = [this] { ++programNumberQuestions; };
        s.requestPreset = [this] (int n, bool stored) { requests.push_back ({ n, stored ? 2 : 1 }); };
        s.sendProgramChange = [this] (int n) { programChanges.add (n); };
        s.wait = [this] (int ms) { waits.add (ms); };
        s.parseDeviceDump = [this] (int kind, int number, const uint8_t*, size_t size)
            { ++parses; lastParseKind = kind; lastParseNumber = number; lastParseSize = size; return true; };
        return s;
    }
};

class PresetManagerTest : public ::testing::Test
{
protected:
    ConfigTestFolder folder;
    Recorder rec;
    std::unique_ptr<PresetManager> presets;
    juce::String savedPaths[5] = { defaultPresetFolder.get(), defaultPresetFile.get(), defaultBankFile.get(),
                                   defaultCacheFolder.get(), OESmartStartupPath.get() };
    int savedStartup[3] = { OESmartStartup.load(), OESmartStartupMode.load(), OESmartStartupIndex.load() };

    void SetUp() override
    {
        DefaultProfile = 0;
        presets = std::make_unique<PresetManager>();
        presets->setServices (rec.services());
    }

    void TearDown() override
    {
        presets.reset();
        defaultPresetFolder.set (savedPaths[0]); defaultPresetFile.set (savedPaths[1]);
        defaultBankFile.set (savedPaths[2]); defaultCacheFolder.set (savedPaths[3]); OESmartStartupPath.set (savedPaths[4]);
        OESmartStartup = savedStartup[0]; OESmartStartupMode = savedStartup[1]; OESmartStartupIndex = savedStartup[2];
        LibraryLocations::setLookup ({});
    }

    juce::File writeBytes (const juce::String& relative, const std::vector<uint8_t>& bytes)
    {
        auto f = folder.folder().getChildFile (relative);
        f.getParentDirectory().createDirectory();
        EXPECT_TRUE (f.replaceWithData (bytes.data(), bytes.size()));
        return f;
    }
};
}

TEST_F (PresetManagerTest, SlotStatesSizesAndEffectIds)
{
    presets->setBankPresetStates (-1, 2);
    EXPECT_EQ (presets->getSlotState (0), 2);
    EXPECT_EQ (presets->getSlotState (383), 2);

    presets->setBankPresetStates (-1, 0);
    presets->setBankPresetStates (1, 2);
    for (int slot : { 0, 127, 128, 255, 256, 383 })
        EXPECT_EQ (presets->getSlotState (slot), slot >= 128 && slot <= 255 ? 2 : 0) << slot;

    presets->setBankPresetStates (3, 9);     // no such bank
    presets->setBankPresetStates (-2, 9);
    EXPECT_EQ (presets->getSlotState (0), 0);

    for (int model : { 0, 1, 2, 3 })
    {
        DefaultProfile = model;
        EXPECT_EQ (PresetManager::getLastEffectId(), model == 3 ? 169 : 168);
        EXPECT_EQ (PresetManager::getPresetSysexSize(), model == 3 ? 6487 : 2060);
    }
    EXPECT_EQ (PresetManager::getFirstEffectId(), 100);
    EXPECT_EQ (presets->getPresetDumpSlot (-1), nullptr);
    EXPECT_EQ (presets->getPresetDumpSlot (384), nullptr);
    EXPECT_EQ (presets->getModifierForParameter (106, 1, 1), -1);   // no engine wired
}

TEST_F (PresetManagerTest, PresetNamesFromImages)
{
    const auto printable = juce::String ("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    ASSERT_EQ (printable.length(), 32);

    auto first = firstGenerationPreset (printable);
    EXPECT_EQ (PresetImageUtilities::getPresetNameFromSysex (first.data(), first.size()), printable.substring (0, 31));
    auto second = secondGenerationPreset (printable);
    EXPECT_EQ (PresetImageUtilities::getPresetNameFromSysex (second.data(), second.size()), printable.substring (0, 31));

    auto control = secondGenerationPreset ("Lead \x01 Tone");
    control[26 + 3 * 5] = 0x07;
    EXPECT_EQ (PresetImageUtilities::getPresetNameFromSysex (control.data(), control.size()), "Lead ");

    // An image too short for its name field, or of no known kind, has no name.
    EXPECT_EQ (PresetImageUtilities::getPresetNameFromSysex (first.data(), 40), "");
    EXPECT_EQ (PresetImageUtilities::getPresetNameFromSysex (first.data(), 2000), "");
    EXPECT_EQ (PresetImageUtilities::getPresetNameFromSysex (nullptr, 2060), "");

    auto other = first;
    EXPECT_FALSE (PresetImageUtilities::presetImagesDiffer (first.data(), 2060, other.data(), 2060));
    other[67] ^= 1;                                              // before the compared range
    EXPECT_FALSE (PresetImageUtilities::presetImagesDiffer (first.data(), 2060, other.data(), 2060));
    other[2047] ^= 1;
    EXPECT_TRUE (PresetImageUtilities::presetImagesDiffer (first.data(), 2060, other.data(), 2060));
    EXPECT_TRUE (PresetImageUtilities::presetImagesDiffer (first.data(), 2060, nullptr, 0));
    EXPECT_FALSE (PresetImageUtilities::presetImagesDiffer (nullptr, 0, nullptr, 0));
}

TEST_F (PresetManagerTest, SourceTimersWaitForTheDatabaseAndStayInRange)
{
    // A folder of three presets as the source; the timers recall once its listing is complete.
    const auto presetsFolder = folder.folder().getChildFile ("Presets");
    for (auto name : { "Alpha", "Bravo", "Charlie" })
        writeBytes (juce::String ("Presets/") + name + ".syx", framedFirstGenerationPreset (name, 0));
    presets->setSourcePath (presetsFolder.getFullPathName(), PresetManager::presetFolderSource, false);
    presets->setSourceType (PresetManager::presetFolderSource);
    presets->openSourceDocument ({});
    auto* source = presets->getHeldSourceDocument();
    ASSERT_NE (source, nullptr);
    for (int i = 0; i < 500 && ! (source->isListingComplete() && source->getNumAssets() == 3); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    ASSERT_EQ (presets->getPresetCount(), 3);

    presets->setCurrentPresetNumber (300);
    presets->startTimer (1000, 5);
    presets->timerCallback (1000);
    EXPECT_FALSE (presets->isTimerRunning (1000));
    EXPECT_EQ (presets->getCurrentPresetNumber(), 3);
    EXPECT_EQ (rec.parses, 1);
    EXPECT_EQ (presets->getCurrentPresetName(), "Charlie");

    // After a store into a folder the stored preset is found by name.
    presets->setPendingPresetName ("Bravo");
    presets->startTimer (999, 500);
    presets->timerCallback (999);
    EXPECT_EQ (presets->getRecallTarget(), 2);
    EXPECT_EQ (presets->getCurrentPresetNumber(), 2);
    EXPECT_EQ (rec.parses, 2);

    // No source database at all: the timer ends without recalling.
    presets->setSourceType (PresetManager::singleFileSource);
    presets->openSourceDocument ({});
    presets->startTimer (1000, 5);
    presets->timerCallback (1000);
    EXPECT_FALSE (presets->isTimerRunning (1000));
    EXPECT_EQ (rec.parses, 2);
}

TEST_F (PresetManagerTest, ProtocolMessages)
{
    // A received dump counts only while a recall waits for it, and only at its generation's size.
    auto image = framedFirstGenerationPreset ("X", 1);
    PresetManager::ProtocolMessage patch;
    patch.functionId = 4;
    patch.receivedDump = image.data();
    patch.receivedDumpSize = image.size();

    presets->handleProtocolMessage (patch);
    EXPECT_EQ (rec.parses, 0);

    presets->setAwaitingPatchDump (true);
    patch.receivedDumpSize = 2059;
    presets->handleProtocolMessage (patch);
    EXPECT_EQ (rec.parses, 0);
    EXPECT_FALSE (presets->isAwaitingPatchDump());

    // The edit buffer's dump answers the edit-buffer request that waits (the initial one).
    presets->setAwaitingPatchDump (true);
    patch.receivedDumpSize = 2060;
    presets->handleProtocolMessage (patch);
    EXPECT_EQ (rec.parses, 1);
    EXPECT_EQ (rec.lastParseNumber, 1);
    EXPECT_EQ (presets->getCurrentPresetName(), "X");
    EXPECT_FALSE (presets->isAwaitingPatchDump());

    // A version reply for another model resets the names once.
    PresetManager::ProtocolMessage version;
    version.functionId = 8;
    version.version = { sysexID.load(), 0, 3, 1 };
    presets->handleProtocolMessage (version);   // names model starts at 1
    EXPECT_EQ (presets->getNamesModel(), 0);
    EXPECT_TRUE (presets->isDeviceVersionValid());
    EXPECT_EQ (presets->getPresetName (0), "(empty)");
    version.version.sysexId = sysexID.load() + 1;
    presets->handleProtocolMessage (version);
    EXPECT_FALSE (presets->isDeviceVersionValid());

    // A status reply confirming a store sends a program change for the current preset.
    PresetManager::ProtocolMessage status;
    status.functionId = 11;
    status.status = { 4, 1 };
    presets->setCurrentPresetNumber (17);
    presets->setStoreState (true, false);
    presets->setAwaitingPatchDump (true);
    presets->handleProtocolMessage (status);
    EXPECT_EQ (rec.programChanges, juce::Array<int> ({ 17 }));
    EXPECT_FALSE (presets->isStatusReplyPending());
    EXPECT_FALSE (presets->isAwaitingPatchDump());

    // ... and with the reopen request, the target is selected and recalled after the waits.
    presets->setStoreState (true, true);
    presets->setRecallTarget (40);
    presets->handleProtocolMessage (status);
    EXPECT_EQ (rec.programChanges.getLast(), 40);
    EXPECT_EQ (presets->getRecallTarget(), 1) << "the single file recalls its one preset";
    EXPECT_EQ (rec.parses, 2);
    EXPECT_EQ (rec.waits, juce::Array<int> ({ 333, 333 }));

    // The program-number report that answers the question opens the processor and fetches the
    // reported preset's edit buffer, after its stored preset (no library holds that in step):
    // marked edited until the two are seen to be the same. One nobody asked for does nothing.
    DefaultProfile = 3;
    PresetManager::ProtocolMessage program;
    program.functionId = 20;
    program.reportedProgramNumber = 9;
    version.version = { sysexID.load(), 3, 3, 1 };
    presets->handleProtocolMessage (version);
    presets->handleProtocolMessage (program);
    EXPECT_NE (presets->getSourceType(), (int) PresetManager::processorSource);
    EXPECT_TRUE (rec.requests.empty());
    presets->requestProgramNumber();
    EXPECT_EQ (rec.programNumberQuestions, 1);
    presets->handleProtocolMessage (program);
    EXPECT_EQ (presets->getSourceType(), (int) PresetManager::processorSource);
    EXPECT_EQ (rec.requests, (std::vector<std::pair<int, int>> ({ { 10, 2 } })));
    EXPECT_EQ (presets->getCurrentPresetNumber(), 10);
    EXPECT_TRUE (presets->isPresetEdited());
    EXPECT_FALSE (presets->isAwaitingProgramNumber());
    EXPECT_TRUE (presets->isTimerRunning (1));

    // Messages during a transfer, or from anything but the current protocol, are ignored.
    rec.transferOwner = true;
    rec.next = status;
    presets->setStoreState (true, false);
    presets->changeListenerCallback (&rec.protocol);
    EXPECT_TRUE (presets->isStatusReplyPending());
    rec.transferOwner = false;
    juce::ChangeBroadcaster stranger;
    presets->changeListenerCallback (&stranger);
    EXPECT_TRUE (presets->isStatusReplyPending());
    DefaultProfile = 0;
    presets->changeListenerCallback (&rec.protocol);
    EXPECT_FALSE (presets->isStatusReplyPending());
}

TEST_F (PresetManagerTest, PresetDocumentChecksSizeSlotAndWrites)
{
    auto small = writeBytes ("p2060.syx", firstGenerationPreset ("One"));
    auto large = writeBytes ("p6487.syx", secondGenerationPreset ("Two"));

    struct Case { int model; juce::File file; bool ok; };
    for (const auto& c : { Case { 0, small, true }, Case { 0, large, false },
                           Case { 3, small, false }, Case { 3, large, true } })
    {
        DefaultProfile = c.model;
        const int parsesBefore = rec.parses;
        auto result = presets->loadDocument (c.file);
        EXPECT_EQ (result.wasOk(), c.ok);
        if (! c.ok)
            EXPECT_EQ (result.getErrorMessage(), "Not a valid preset file!");
        EXPECT_EQ (rec.parses, parsesBefore + (c.ok ? 1 : 0));
    }
    EXPECT_EQ (rec.lastParseKind, 1);
    EXPECT_EQ (rec.lastParseSize, 6487u);

    DefaultProfile = 0;
    auto out = folder.folder().getChildFile ("out.syx");
    presets->setRecallTarget (-1);                         // slot -2
    EXPECT_EQ (presets->saveDocument (out).getErrorMessage(), "Could not write preset!");
    EXPECT_FALSE (out.exists());

    presets->setRecallTarget (5);
    auto image = firstGenerationPreset ("Five");
    std::memcpy (presets->getPresetDumpSlot (4), image.data(), image.size());
    ASSERT_TRUE (presets->saveDocument (out).wasOk());
    juce::MemoryBlock written;
    out.loadFileAsData (written);
    EXPECT_EQ (written, juce::MemoryBlock (image.data(), image.size()));

    EXPECT_TRUE (presets->saveDocument (folder.folder().getChildFile ("no/such/dir/x.syx")).failed());

    presets->setWriteEditBufferOnSave (true);              // nothing received yet
    EXPECT_TRUE (presets->saveDocument (out).failed());
    auto received = firstGenerationPreset ("Edit");
    presets->setEditBufferImage (received.data(), received.size());
    EXPECT_TRUE (presets->saveDocument (out).wasOk());
    written.reset();
    out.loadFileAsData (written);
    EXPECT_EQ (written, juce::MemoryBlock (received.data(), received.size()));
}

TEST_F (PresetManagerTest, DefaultFoldersAndTheStartUpSource)
{
    auto workspace = folder.folder().getChildFile ("Workspace");
    LibraryLocations::setLookup ([workspace] (int id) { return workspace.getChildFile ("L" + juce::String (id)).getFullPathName(); });

    auto outside = folder.folder().getChildFile ("Elsewhere");
    outside.createDirectory();
    defaultPresetFolder.set (outside.getFullPathName());
    defaultPresetFile.set ("Select Source:");
    defaultBankFile.set (folder.folder().getChildFile ("gone.syx").getFullPathName());
    defaultCacheFolder.clear();

    // The processor as remembered source: nothing opens until the protocol is attached.
    OESmartStartup = 1;
    OESmartStartupMode = 2;
    OESmartStartupIndex = 12;
    OESmartStartupPath.set ("/remembered");
    presets->resetDefaultFolders (nullptr);

    EXPECT_EQ (presets->getPresetFolder(), outside.getFullPathName());
    EXPECT_EQ (defaultPresetFolder.get(), outside.getFullPathName());
    EXPECT_EQ (presets->getPresetFile(), workspace.getChildFile ("L4").getFullPathName());
    EXPECT_EQ (defaultPresetFile.get(), workspace.getChildFile ("L4").getFullPathName());
    EXPECT_EQ (presets->getBankFile(), workspace.getChildFile ("L3").getFullPathName());
    EXPECT_EQ (presets->getCacheFolder(), workspace.getChildFile ("L8").getFullPathName());
    EXPECT_TRUE (presets->willOpenDeviceAtStartup());
    EXPECT_EQ (presets->getCurrentPresetNumber(), 1);

    presets->connectToCurrentProtocol();
    EXPECT_FALSE (presets->willOpenDeviceAtStartup());
    EXPECT_EQ (presets->getCurrentPresetNumber(), 12) << "the start-up preset is recalled";

    // A folder remembered without its path: the names are reset and nothing opens.
    OESmartStartupMode = 0;
    OESmartStartupPath.clear();
    presets->setSourceType (PresetManager::processorSource);
    presets->applyDefaultSourceFolders();
    EXPECT_FALSE (presets->willOpenDeviceAtStartup());
    EXPECT_EQ (presets->getPresetName (200), "(unknown)");
    EXPECT_EQ (presets->getSlotCount(), 384);

    EXPECT_FALSE (presets->setSourcePath ("/x", 6, false));
    EXPECT_FALSE (presets->setSourcePath ("/x", 6, true)) << "the single file opens but reports false";
    EXPECT_EQ (presets->getSourceType(), (int) PresetManager::singleFileSource);
    EXPECT_EQ (presets->getPresetFolder(), outside.getFullPathName());
    presets->setSourcePath ("/y", 1, false);
    EXPECT_EQ (presets->getBankFile(), "/y");

    presets->setSourceType (6);
    EXPECT_EQ (presets->getSourceText(), "Select Source :");
    presets->setSourceType (1);
    EXPECT_EQ (presets->getSourceText(), "/y");
}

// The processor as the source shows the preset the processor holds: its edit buffer when it
// answers the program-number question; the editor's number, as preset up and down recall it, when
// it refuses the question (a status instead) or never answers; an answer that comes after the
// wait (a slow processor, a busy computer) still shows the processor's preset, unless another
// preset was chosen meanwhile.
TEST_F (PresetManagerTest, TheProcessorAsSourceAlwaysEndsWithAPresetRecalled)
{
    enum class Answer { number, refused, silence, lateAfterAChoice, lateAfterTheWait, lateAfterTheWaitAndAChoice };
    using Requests = std::vector<std::pair<int, int>>;
    // The processor's edit buffer is asked for after its stored preset, which no library holds
    // here: a request for the stored preset that leaves the preset marked edited is that road.
    struct Case { const char* what; Answer answer; Requests recalled; bool edited; };
    const Case cases[] = {
        { "its program number",                        Answer::number,                      { { 8, 2 } },            true },
        { "a status refusing the question",            Answer::refused,                     { { 5, 2 } },            false },
        { "no answer at all",                          Answer::silence,                     { { 5, 2 } },            false },
        { "an answer after another choice",            Answer::lateAfterAChoice,            { { 12, 2 } },           false },
        { "an answer after the wait",                  Answer::lateAfterTheWait,            { { 5, 2 }, { 8, 2 } },  true },
        { "an answer after the wait and a choice",     Answer::lateAfterTheWaitAndAChoice,  { { 5, 2 }, { 12, 2 } }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        rec.requests.clear();
        presets = std::make_unique<PresetManager>();
        presets->setServices (rec.services());
        DefaultProfile = 3;
        rec.connected = true;
        PresetManager::ProtocolMessage version;
        version.functionId = 8;
        version.version = { sysexID.load(), 3, 3, 1 };
        presets->handleProtocolMessage (version);
        presets->setCurrentPresetNumber (5);

        ASSERT_TRUE (presets->openSource (PresetManager::processorSource, true));
        EXPECT_TRUE (presets->isAwaitingProgramNumber());
        EXPECT_TRUE (rec.requests.empty()) << "the processor is asked first";

        PresetManager::ProtocolMessage reply;
        switch (c.answer)
        {
            case Answer::number:
                reply.functionId = 20;
                reply.reportedProgramNumber = 7;
                presets->handleProtocolMessage (reply);
                break;
            case Answer::refused:
                reply.functionId = 100;
                reply.status = { 20, 2 };
                presets->handleProtocolMessage (reply);
                break;
            case Answer::silence:
                ASSERT_TRUE (presets->isTimerRunning (PresetManager::programNumberTimerId));
                presets->timerCallback (PresetManager::programNumberTimerId);
                break;
            case Answer::lateAfterAChoice:
                presets->recallPreset (12, PresetManager::recallNormal);
                reply.functionId = 20;
                reply.reportedProgramNumber = 7;
                presets->handleProtocolMessage (reply);
                presets->timerCallback (PresetManager::programNumberTimerId);
                break;
            case Answer::lateAfterTheWait:
            case Answer::lateAfterTheWaitAndAChoice:
                presets->timerCallback (PresetManager::programNumberTimerId);
                if (c.answer == Answer::lateAfterTheWaitAndAChoice)
                    presets->recallPreset (12, PresetManager::recallNormal);
                reply.functionId = 20;
                reply.reportedProgramNumber = 7;
                presets->handleProtocolMessage (reply);
                break;
        }
        EXPECT_EQ (rec.requests, c.recalled);
        EXPECT_EQ (presets->getCurrentPresetNumber(), c.recalled.back().first);
        EXPECT_EQ (presets->getSourceType(), (int) PresetManager::processorSource);
        EXPECT_EQ (presets->isPresetEdited(), c.edited);
        EXPECT_FALSE (presets->isAwaitingProgramNumber());
    }
    rec.connected = false;
    DefaultProfile = 0;
}

// An answer that a later message replaced before the editor read it (change messages merge, and
// a keep-alive's reply can follow a dump at once) is still taken, once, by the count that moved:
// the processor's program number, a dump the recall waits for, the confirmation a store waits
// for. What came during a transfer was the transfer's, and answers nothing later.
TEST_F (PresetManagerTest, AnAnswerALaterMessageReplacedIsStillTaken)
{
    DefaultProfile = 3;
    rec.connected = true;
    PresetManager::ProtocolMessage keepAlive;
    keepAlive.functionId = 8;
    keepAlive.version = { sysexID.load(), 3, 3, 1 };
    keepAlive.programNumberReplies = 4;
    keepAlive.presetDumps = 9;
    presets->handleProtocolMessage (keepAlive);
    presets->setCurrentPresetNumber (5);
    ASSERT_TRUE (presets->openSource (PresetManager::processorSource, true));
    ASSERT_TRUE (presets->isAwaitingProgramNumber());

    keepAlive.programNumberReplies = 5;
    keepAlive.reportedProgramNumber = 7;
    presets->handleProtocolMessage (keepAlive);
    presets->handleProtocolMessage (keepAlive);
    EXPECT_EQ (rec.requests, (std::vector<std::pair<int, int>> ({ { 8, 2 } })));
    EXPECT_FALSE (presets->isAwaitingProgramNumber());

    DefaultProfile = 0;
    presets = std::make_unique<PresetManager>();
    presets->setServices (rec.services());
    auto image = framedFirstGenerationPreset ("Merged", 1);
    keepAlive.version.model = 0;
    keepAlive.receivedDump = image.data();
    keepAlive.receivedDumpSize = image.size();
    presets->handleProtocolMessage (keepAlive);
    presets->setAwaitingPatchDump (true);
    presets->handleProtocolMessage (keepAlive);
    EXPECT_EQ (rec.parses, 0) << "the dump read before the request is no answer";
    keepAlive.presetDumps = 10;
    presets->handleProtocolMessage (keepAlive);
    presets->handleProtocolMessage (keepAlive);
    EXPECT_EQ (rec.parses, 1);
    EXPECT_EQ (presets->getCurrentPresetName(), "Merged");
    EXPECT_FALSE (presets->isAwaitingPatchDump());

    keepAlive.presetsTaken = 2;
    presets->handleProtocolMessage (keepAlive);
    presets->setCurrentPresetNumber (17);
    presets->setStoreState (true, false);
    keepAlive.presetsTaken = 3;
    rec.transferOwner = true;
    rec.next = keepAlive;
    presets->changeListenerCallback (&rec.protocol);
    rec.transferOwner = false;
    presets->changeListenerCallback (&rec.protocol);
    EXPECT_TRUE (presets->isStatusReplyPending()) << "the transfer's preset is no store's answer";
    EXPECT_TRUE (rec.programChanges.isEmpty());

    keepAlive.presetsTaken = 4;
    presets->handleProtocolMessage (keepAlive);
    presets->handleProtocolMessage (keepAlive);
    EXPECT_FALSE (presets->isStatusReplyPending());
    EXPECT_EQ (rec.programChanges, juce::Array<int> ({ 17 }));
    rec.connected = false;
}

// The processor remembered at shut-down, with or without a path kept beside it, is the source of
// the next start: its preset is recalled from it once it has answered (the second generation's
// edit buffer, asked for after the stored preset and marked edited until seen to be the same; the
// first generation's stored preset the editor was left on), or taken from the library's copy when
// it never does.
TEST_F (PresetManagerTest, TheProcessorRememberedIsReopenedAtItsPreset)
{
    struct Case { const char* what; int model; bool answers; int mode; bool edited; };
    const Case cases[] = {
        { "first generation",                 0, true,  2, false },
        { "second generation",                3, true,  2, true },
        { "a processor that does not answer", 3, false, 0, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        rec.requests.clear();
        rec.programNumberQuestions = 0;
        rec.connected = false;
        const int parsesBefore = rec.parses;
        DefaultProfile = c.model;
        presets = std::make_unique<PresetManager>();
        presets->setServices (rec.services());
        OESmartStartup = 1;
        OESmartStartupMode = 2;
        OESmartStartupIndex = 2;
        OESmartStartupPath.clear();

        presets->resetDefaultFolders (nullptr);
        ASSERT_TRUE (presets->willOpenDeviceAtStartup());
        presets->connectToCurrentProtocol();
        EXPECT_EQ (presets->getSourceType(), (int) PresetManager::processorSource);
        EXPECT_EQ (presets->getCurrentPresetNumber(), 2);
        ASSERT_TRUE (presets->isTimerRunning (1001));

        // Nobody has answered yet: nothing is asked or loaded.
        presets->timerCallback (1001);
        EXPECT_TRUE (rec.requests.empty());
        EXPECT_EQ (rec.programNumberQuestions, 0);

        if (c.answers)
        {
            rec.connected = true;
            PresetManager::ProtocolMessage version;
            version.functionId = 8;
            version.version = { sysexID.load(), c.model, 3, 1 };
            presets->handleProtocolMessage (version);
            presets->timerCallback (1001);
            if (c.model == 3)
            {
                EXPECT_EQ (rec.programNumberQuestions, 1);
                PresetManager::ProtocolMessage program;
                program.functionId = 20;
                program.reportedProgramNumber = 1;
                presets->handleProtocolMessage (program);
            }
            EXPECT_EQ (rec.requests, (std::vector<std::pair<int, int>> ({ { 2, c.mode } })));
        }
        else
        {
            for (int tick = 0; tick < PresetManager::startupWaitTicks && presets->isTimerRunning (1001); ++tick)
                presets->timerCallback (1001);
            EXPECT_TRUE (rec.requests.empty());
            EXPECT_EQ (rec.parses, parsesBefore + 1) << "the library's copy is loaded";
        }
        EXPECT_FALSE (presets->isTimerRunning (1001));
        EXPECT_EQ (presets->getSourceType(), (int) PresetManager::processorSource);
        EXPECT_EQ (presets->getCurrentPresetNumber(), 2);
        EXPECT_EQ (presets->isPresetEdited(), c.edited);
    }
    rec.connected = false;
    DefaultProfile = 0;
}

TEST_F (PresetManagerTest, FolderSlotsBankFileAndSmartStartupKeys)
{
    auto presetsFolder = folder.folder().getChildFile ("Presets");
    writeBytes ("Presets/003 Third.syx", firstGenerationPreset ("Third"));
    writeBytes ("Presets/Alpha.syx", firstGenerationPreset ("Alpha"));
    writeBytes ("Presets/Beta.syx", firstGenerationPreset ("Beta"));
    writeBytes ("Presets/12 skipped.syx", firstGenerationPreset ("Skipped"));
    writeBytes ("Presets/Short.syx", std::vector<uint8_t> (100, 0));
    presets->setSourceType (PresetManager::presetFolderSource);
    presets->setSourcePath (presetsFolder.getFullPathName(), 0, false);

    presets->loadSlotsFromFolder (0);
    EXPECT_EQ (presets->getPresetName (2), "Third");
    EXPECT_EQ (presets->getPresetName (0), "Alpha");
    EXPECT_EQ (presets->getPresetName (1), "Beta");
    EXPECT_EQ (presets->getPresetName (3), "");                // "Short" has the wrong size
    EXPECT_EQ (presets->getSlotState (2), 2);
    EXPECT_EQ (presets->getSlotCount(), 3);

    // Written back into a first-generation bank file with its checksum.
    std::vector<uint8_t> bank (262156, 0);
    bank[0] = 0xF0;
    bank[262155] = 0xF7;
    auto bankFile = writeBytes ("bank.syx", bank);
    presets->setSourcePath (bankFile.getFullPathName(), 1, false);
    ASSERT_TRUE (presets->writeSlotsToBankFile());
    juce::MemoryBlock written;
    bankFile.loadFileAsData (written);
    auto* bytes = static_cast<const uint8_t*> (written.getData());
    ASSERT_EQ (written.getSize(), 262156u);
    EXPECT_EQ (bytes[0], 0xF0);
    EXPECT_EQ (bytes[262155], 0xF7);
    uint8_t checksum = 0;
    for (size_t i = 9; i < 9 + 262144; i += 2)
        checksum ^= (uint8_t) ((bytes[i] & 0x0F) | (bytes[i + 1] << 4));
    EXPECT_EQ (bytes[262153] | (bytes[262154] << 4), checksum);
    EXPECT_EQ (PresetImageUtilities::getPresetNameFromSysex (bytes + 2 * 2048, 2060), "Third");

    presets->setSourcePath (folder.folder().getChildFile ("none.syx").getFullPathName(), 1, false);
    EXPECT_FALSE (presets->writeSlotsToBankFile());

    // Closing remembers the source for the next start.
    presets->setSourceType (0);
    presets->setCurrentPresetNumber (42);
    presets.reset();
    auto* settings = AppProperties::getInstance()->getUserSettings();
    EXPECT_EQ (settings->getIntValue ("OESmartStartupMode"), 0);
    EXPECT_EQ (settings->getIntValue ("OESmartStartupIndex"), 42);
    EXPECT_EQ (settings->getValue ("OESmartStartupPath"), presetsFolder.getFullPathName());
}

TEST_F (PresetManagerTest, ReloadsAnswerOnlyForTheirOwnSource)
{
    const auto presetsFolder = folder.folder().getChildFile ("Presets");
    const auto otherFolder = folder.folder().getChildFile ("Other");
    writeBytes ("Presets/001 One.syx", firstGenerationPreset ("One"));
    writeBytes ("Presets/002 Two.syx", firstGenerationPreset ("Two"));
    writeBytes ("Presets/Alpha.syx", firstGenerationPreset ("Alpha"));
    writeBytes ("Presets/129 Bank B.syx", firstGenerationPreset ("Bank B"));
    otherFolder.createDirectory();
    const auto bankFile = writeBytes ("bank.syx", std::vector<uint8_t> (262156, 0));

    const auto here = presetsFolder.getFullPathName();
    struct Case { int sourceType; juce::String path; bool applies; };
    const Case cases[] = {
        { PresetManager::presetFolderSource, here,                            true },
        { PresetManager::presetFolderSource, here + "/",                      true },
        { PresetManager::presetFolderSource, otherFolder.getFullPathName(),   false },
        { PresetManager::presetFolderSource, {},                              false },
        { PresetManager::processorSource,    otherFolder.getFullPathName(),   true },   // the cache folder, whatever the path
        { PresetManager::bankFileSource,     here,                            false },
        { PresetManager::singleFileSource,   here,                            false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.sourceType) + " " + c.path);
        presets->setSourcePath (here, PresetManager::presetFolderSource, false);
        presets->setSourcePath (here, PresetManager::processorSource, false);
        presets->setSourcePath (bankFile.getFullPathName(), PresetManager::bankFileSource, false);
        presets->setSourceType (c.sourceType);
        presets->clearPresetNames();
        presets->setBankPresetStates (-1, 0);
        const auto untouched = presets->getPresetName (1);

        std::array<bool, PresetManager::slotsPerBank> flags {};
        flags[1] = flags[2] = flags[5] = true;
        EXPECT_EQ (presets->reloadFlaggedSlots (c.path, 0, flags), c.applies);

        // Numbered files take their slots; "Alpha" fills the first free one, as a bank load gives it.
        EXPECT_EQ (presets->getPresetName (1), c.applies ? "Two" : untouched);
        EXPECT_EQ (presets->getPresetName (2), c.applies ? "Alpha" : untouched);
        EXPECT_EQ (presets->getPresetName (5), c.applies ? "" : untouched);
        EXPECT_EQ (presets->getPresetName (0), untouched) << "not flagged";
        for (int slot : { 0, 1, 2, 5, 6 })
            EXPECT_EQ (presets->getSlotState (slot), c.applies && flags[(size_t) slot] ? 2 : 0) << slot;

        EXPECT_EQ (presets->reloadBankSlots (c.path, 1), c.applies);
        EXPECT_EQ (presets->getPresetName (128), c.applies ? "Bank B" : untouched);
        EXPECT_EQ (presets->getSlotState (200), c.applies ? 2 : 0);
        EXPECT_EQ (presets->getSlotState (256), 0) << "another bank";
    }

    EXPECT_FALSE (presets->reloadFlaggedSlots (here, 3, {}));
    EXPECT_FALSE (presets->reloadBankSlots (here, 3));
}

TEST_F (PresetManagerTest, AFlaggedReloadTakesWhatABankLoadWouldGive)
{
    const auto here = folder.folder().getChildFile ("Presets").getFullPathName();
    writeBytes ("Presets/001 One.syx", firstGenerationPreset ("One"));
    auto two = writeBytes ("Presets/002 Two.syx", firstGenerationPreset ("Two"));
    writeBytes ("Presets/Alpha.syx", firstGenerationPreset ("Alpha"));
    presets->setSourceType (PresetManager::presetFolderSource);
    presets->setSourcePath (here, PresetManager::presetFolderSource, false);
    presets->loadSlotsFromFolder (0);
    ASSERT_EQ (presets->getPresetName (2), "Alpha");

    // Slot 2's file went away and another came: only the flagged slot follows.
    ASSERT_TRUE (two.deleteFile());
    writeBytes ("Presets/Beta.syx", firstGenerationPreset ("Beta"));
    std::array<bool, PresetManager::slotsPerBank> flags {};
    flags[1] = true;
    ASSERT_TRUE (presets->reloadFlaggedSlots (here, 0, flags));
    EXPECT_EQ (presets->getPresetName (0), "One");
    EXPECT_EQ (presets->getPresetName (1), "Alpha");
    EXPECT_EQ (presets->getPresetName (2), "Alpha") << "not flagged: kept";
    EXPECT_TRUE (presets->getPresetPath (1).endsWith ("Alpha.syx"));

    ASSERT_TRUE (presets->reloadBankSlots (here, 0));
    EXPECT_EQ (presets->getPresetName (2), "Beta");
}

TEST_F (PresetManagerTest, BankFileNamesAreEmptiedOnlyForTheCurrentBankFile)
{
    const auto bankFile = writeBytes ("Banks/bank.syx", std::vector<uint8_t> (262156, 0));
    const auto otherFile = writeBytes ("Banks/other.syx", std::vector<uint8_t> (262156, 0));
    writeBytes ("Presets/Alpha.syx", firstGenerationPreset ("Alpha"));
    const auto presetsFolder = folder.folder().getChildFile ("Presets").getFullPathName();

    struct Case { int sourceType; juce::String path; bool empties; };
    const Case cases[] = {
        { PresetManager::bankFileSource,     bankFile.getFullPathName(),  true },
        { PresetManager::bankFileSource,     otherFile.getFullPathName(), false },
        { PresetManager::bankFileSource,     {},                          false },
        { PresetManager::presetFolderSource, bankFile.getFullPathName(),  false },
        { PresetManager::processorSource,    bankFile.getFullPathName(),  false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.sourceType) + " " + c.path);
        presets->setSourceType (PresetManager::presetFolderSource);
        presets->setSourcePath (presetsFolder, PresetManager::presetFolderSource, false);
        presets->setSourcePath (bankFile.getFullPathName(), PresetManager::bankFileSource, false);
        presets->loadSlotsFromFolder (0);
        ASSERT_EQ (presets->getPresetName (0), "Alpha");

        presets->setSourceType (c.sourceType);
        EXPECT_EQ (presets->clearPresetNamesForBankFile (c.path), c.empties);
        EXPECT_EQ (presets->getPresetName (0), c.empties ? "(empty)" : "Alpha");
    }
}
