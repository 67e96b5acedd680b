#include "config/ModalRunner.h"
#include "app/ProgramWiring.h"
#include "library/AssetDB.h"
#include "library/AssetManager.h"
#include "library/SysexCodec.h"
#include "config/ConfigTestFolder.h"
#include "presets/PresetManager.h"
#include "config/SettingsManager.h"
#include "document/EngineGridCells.h"
#include "document/GridFilterGraph.h"
#include "engine/core/engine_state.h"
#include "engine/core/preset_image.h"
#include "engine/gen2/engine2.h"
#include "engine/gen2/preset2_image.h"
#include "support/GraniteLink.h"
#include "support/ProtocolTestSupport.h"

/*  Preset sources and recall as the program runs them: the preset manager wired by the program,
    the current protocol talking to a processor peer over the in-process MIDI backend, the waits
    recorded instead of slept. Bank files and presets are built here from the image rules.     */
namespace
{
using Words = std::vector<int32_t>;

// A second-generation preset image whose grid holds two blocks in column 0 (rows 0 and 1).
Words quartzWords (int topEffect, int secondEffect)
{
    Words words (2048, 0);
    words[0] = preset2_image_version();
    words[34] = topEffect;
    words[36] = secondEffect;
    return words;
}

QuartzDevicePeer::Image peerImage (const Words& words)
{
    QuartzDevicePeer::Image image {};
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = (juce::uint32) words[i];
    return image;
}

// A bank file of 128 second-generation dumps numbered for the bank; slot 4 (preset 5) holds
// the blocks given, the other slots a block of their own.
juce::File writeQuartzBank (const juce::File& file, int bank, int top, int second)
{
    juce::MemoryOutputStream out;
    for (int slot = 0; slot < 128; ++slot)
    {
        const auto words = slot == 4 ? quartzWords (top, second) : quartzWords (100, 0);
        const auto dump = SysexCodec::buildPresetSysex (words.data(), bank * 128 + slot, false);
        out.write (dump.data(), dump.size());
    }
    EXPECT_TRUE (file.replaceWithData (out.getData(), out.getDataSize()));
    return file;
}

int engineCell (int cell)   { return EngineGridCells (DefaultProfile.load()).readCell (cell).effectId; }

struct PinnedHost : iKestrixMidiProtocolHost
{
    iKestrixMidiProtocol* protocol = nullptr;
    iKestrixMidiProtocol* getProtocol() override   { return protocol; }
};

// Stands in for the grid panel: a newly loaded preset rebuilds the signal-chain model.
struct GridReload : juce::ChangeListener
{
    GridFilterGraph graph;
    int reloads = 0;
    GridReload()
    {
        graph.setGridSize (GridFilterGraph::defaultRows, GridFilterGraph::defaultColumns);
        // The grid panel hands the model configuration's effect pool to its model: without it
        // every engine effect would stand in the grid as a shunt.
        const auto config = juce::parseXML (R"(<CONFIG><EffectPool>
            <EffectPoolInstance name="Amp 1" id="106" type="Amp"/>
            <EffectPoolInstance name="Cab 1" id="108" type="Cab"/>
            </EffectPool></CONFIG>)");
        graph.loadEffectPool (config.get());
    }
    void changeListenerCallback (juce::ChangeBroadcaster* source) override
    {
        if (auto* presets = dynamic_cast<PresetManager*> (source); presets != nullptr && presets->hasNewPresetContent())
        {
            graph.loadFromEngineGrid();
            ++reloads;
        }
    }
};

template <class Link>
class RecallFixture
{
public:
    ConfigTestFolder folder;
    std::unique_ptr<Link> link;
    PinnedHost host;
    PresetManager* presets = nullptr;
    juce::StringArray events;
    GridReload grid;
    int saved[5] = { autoRecallPreset.load(), autoAuditionPreset.load(), autoAuditionPresetNumbered.load(),
                     bankEditAutoSaveToDB.load(), KestrixBankEditAutoSave.load() };
    juce::String savedWorkspace = defaultWorkspaceFolder.get(), savedBank = defaultBankFile.get(),
                 savedFolder = defaultPresetFolder.get();

    void setUp()
    {
        defaultWorkspaceFolder.set (folder.folder().getChildFile ("Workspace").getFullPathName());
        autoRecallPreset = 1; autoAuditionPreset = 1; autoAuditionPresetNumbered = 1;
        bankEditAutoSaveToDB = 0; KestrixBankEditAutoSave = 0;
        engine_reset_for_tests();
        engine2_reset_for_tests();
        ProgramWiring::install();

        link = std::make_unique<Link>();
        host.protocol = link->protocol.get();
        MidiManager::getInstance()->setCurrentHost (&host);

        presets = PresetManager::getInstance();
        auto& s = presets->getServices();
        auto programChange = s.sendProgramChange;
        auto editBuffer = s.sendPresetToEditBuffer;
        auto request = s.requestPreset;
        s.sendProgramChange = [this, programChange] (int n) { events.add ("program " + juce::String (n)); programChange (n); };
        s.sendPresetToEditBuffer = [this, editBuffer] (const uint8_t* d, int n) { events.add ("edit buffer"); editBuffer (d, n); };
        s.requestPreset = [this, request] (int n, bool stored) { events.add ("request " + juce::String (n) + (stored ? " stored" : " edit")); request (n, stored); };
        s.wait = [this] (int ms) { events.add ("wait " + juce::String (ms)); };
        presets->connectToCurrentProtocol();
        presets->addChangeListener (&grid);
    }

    void tearDown()
    {
        presets->removeChangeListener (&grid);
        presets->stopTimer (2);
        presets->stopTimer (1000);
        presets->setSourceType (PresetManager::singleFileSource);
        presets->openSourceDocument ({});
        presets->setCurrentPresetNumber (1);
        ModalRunner::setFileAnswerer ({});
        ProgramWiring::uninstall();
        presets->getServices().wait = nullptr;
        MidiManager::getInstance()->setCurrentHost (nullptr);
        link.reset();
        autoRecallPreset = saved[0]; autoAuditionPreset = saved[1]; autoAuditionPresetNumbered = saved[2];
        bankEditAutoSaveToDB = saved[3]; KestrixBankEditAutoSave = saved[4];
        defaultWorkspaceFolder.set (savedWorkspace); defaultBankFile.set (savedBank); defaultPresetFolder.set (savedFolder);
    }

    // The processor answers the version query: requests and auditions may go out.
    void identify()
    {
        link->protocol->queryVersion (sysexID.load(), -1);
        ASSERT_TRUE (runMessageLoopUntil ([this] { return presets->isDeviceVersionValid(); }, eventBoundMs));
    }

    // The chooser answers with this file or folder.
    void answerChooser (const juce::File& chosen)
    {
        ModalRunner::setFileAnswerer ([chosen] (const ModalRunner::FileRequest&)
        {
            ModalRunner::FileAnswer a;
            a.chosen = true;
            a.file = chosen;
            return a;
        });
    }
};

class QuartzRecallTest : public ::testing::Test, public RecallFixture<QuartzLink>
{
protected:
    ProtocolSettingsScope settings;
    void SetUp() override      { setUp(); }
    void TearDown() override   { tearDown(); }
};

class GraniteRecallTest : public ::testing::Test, public RecallFixture<GraniteLink>
{
protected:
    GraniteSettingsScope settings;
    void SetUp() override      { setUp(); }
    void TearDown() override   { tearDown(); }
};
}

//==============================================================================
TEST_F (QuartzRecallTest, SourceTablesNamesAndButtonTexts)
{
    struct Case { int type, number, slot; };
    for (auto c : { Case { PresetManager::processorSource, 1, 0 }, Case { PresetManager::processorSource, 128, 127 },
                    Case { PresetManager::processorSource, 129, 0 }, Case { PresetManager::processorSource, 384, 127 },
                    Case { PresetManager::bankFileSource, 133, 4 }, Case { PresetManager::presetFolderSource, 200, 199 } })
    {
        presets->setSourceType (c.type);
        EXPECT_EQ (presets->getSlotIndex (c.number), c.slot) << c.type << " " << c.number;
    }

    // The name table after a change of source, until presets are loaded.
    EXPECT_TRUE (presets->openSource (PresetManager::processorSource, false));
    EXPECT_EQ (presets->getPresetName (383), "(unknown)");
    EXPECT_EQ (presets->getSlotState (383), 0);
    EXPECT_EQ (presets->getPresetCount(), 384);
    presets->openSource (PresetManager::bankFileSource, false);
    EXPECT_EQ (presets->getPresetName (0), "(empty)");
    EXPECT_EQ (presets->getPresetCount(), 128);
    EXPECT_FALSE (presets->openSource (PresetManager::singleFileSource, true));
    EXPECT_EQ (presets->getSourceType(), (int) PresetManager::singleFileSource);
    EXPECT_EQ (presets->getPresetNameText (5, true), "(Select Source)");

    // The exchange service is refused and changes nothing.
    EXPECT_FALSE (presets->openSource (PresetManager::exchangeSource, true));
    EXPECT_EQ (presets->getSourceType(), (int) PresetManager::singleFileSource);

    const std::pair<int, const char*> texts[] = { { 2, "Kestrix" }, { 1, "Bank File" }, { 0, "Preset Folder" }, { 4, "Orvo-Change" } };
    for (auto [type, text] : texts)
        EXPECT_EQ (PresetManager::getSourceButtonText (type), text);

    // The SOURCE menu: "Orvo-Change" cannot be chosen; choosing the processor opens it.
    bool exchangeEnabled = true;
    ModalRunner::setMenuAnswerer ([&] (const juce::PopupMenu& menu, const juce::PopupMenu::Options&)
    {
        for (juce::PopupMenu::MenuItemIterator i (menu); i.next();)
            if (i.getItem().itemID == 4)
                exchangeEnabled = i.getItem().isEnabled;
        return 1;
    });
    autoRecallPreset = 0;
    EXPECT_EQ (presets->showSourceMenu (nullptr), "Kestrix");
    EXPECT_FALSE (exchangeEnabled);
    EXPECT_EQ (presets->getSourceType(), (int) PresetManager::processorSource);
    ModalRunner::setMenuAnswerer ({});
}

TEST_F (QuartzRecallTest, OpeningABankFileLimitsThePresetAndAnEmptyFileBecomesAZeroBank)
{
    const auto bank = writeQuartzBank (folder.folder().getChildFile ("B.syx"), 1, 106, 108);
    answerChooser (bank);
    presets->setCurrentPresetNumber (300);
    ASSERT_TRUE (presets->openSource (PresetManager::bankFileSource, true));
    EXPECT_EQ (presets->getCurrentPresetNumber(), 128);
    EXPECT_EQ (presets->getBankFile(), bank.getFullPathName());
    EXPECT_EQ (defaultBankFile.get(), bank.getFullPathName());
    EXPECT_TRUE (SettingsManager::getInstance()->getRecentBankFiles().contains (bank.getFullPathName()));
    EXPECT_TRUE (runMessageLoopUntil ([] { return engineCell (0) == 100; }, eventBoundMs)) << "slot 128 of the bank is in the engine";

    // A cancelled chooser changes nothing.
    ModalRunner::setFileAnswerer ([] (const ModalRunner::FileRequest&) { return ModalRunner::FileAnswer(); });
    EXPECT_FALSE (presets->openSource (PresetManager::presetFolderSource, true));
    EXPECT_EQ (presets->getSourceType(), (int) PresetManager::bankFileSource);

    const auto empty = folder.folder().getChildFile ("new.syx");
    ASSERT_TRUE (empty.create());
    answerChooser (empty);
    ASSERT_TRUE (presets->openSource (PresetManager::bankFileSource, true));
    EXPECT_EQ (empty.getSize(), 830336);
    juce::MemoryBlock zeros;
    ASSERT_TRUE (empty.loadFileAsData (zeros));
    const auto* z = static_cast<const uint8_t*> (zeros.getData());
    EXPECT_TRUE (std::all_of (z, z + zeros.getSize(), [] (uint8_t b) { return b == 0; }));
}

TEST_F (QuartzRecallTest, RecallFromABankFileSwitchesTheProcessorThenSendsTheEditBuffer)
{
    identify();
    const auto bank = writeQuartzBank (folder.folder().getChildFile ("B.syx"), 1, 106, 108);
    answerChooser (bank);
    presets->setCurrentPresetNumber (1);
    ASSERT_TRUE (presets->openSource (PresetManager::bankFileSource, true));
    auto* held = presets->getHeldSourceDocument();
    ASSERT_NE (held, nullptr);
    ASSERT_TRUE (runMessageLoopUntil ([held] { return held->getNumAssets() == 128; }, eventBoundMs));
    EXPECT_EQ (held->getBankIndex(), 1);
    // The audition of preset 1 has gone out whole before the next recall.
    ASSERT_TRUE (runMessageLoopUntil ([this] { return link->peer.getPresetImage (-1)[34] == 100 && ! link->protocol->isSendingSysEx(); }, eventBoundMs));
    link->peer.clearReceived();
    events.clear();

    EXPECT_FALSE (presets->recallPreset (5, -1)) << "nothing waits for a reply";
    EXPECT_EQ (events, juce::StringArray ({ "program 133", "wait 200", "edit buffer" }));
    EXPECT_EQ (engineCell (0), 106);
    EXPECT_EQ (engineCell (1), 108);
    EXPECT_EQ (presets->getSlotState (4), 2);

    // Bank B's fifth preset on the wire, then the image in the processor's edit buffer.
    ASSERT_TRUE (runMessageLoopUntil ([this] { return link->peer.getPresetImage (-1)[34] == 106; }, eventBoundMs));
    const auto received = link->peer.getReceived();
    ASSERT_GE (received.size(), 2u);
    EXPECT_EQ (received[0], (DevicePeerTransport::Bytes { 0xb0, 0x00, 0x01 }));
    EXPECT_EQ (received[1], (DevicePeerTransport::Bytes { 0xc0, 0x04 }));
}

// The editor follows its bank file when the file's copy of the current preset changes under it
// (another program saved into the slot and the editor read the file again): it shows that
// preset, but switches the processor to nothing and sends nothing to its edit buffer, which
// holds what the guitarist plays. Judged by what the processor received once the link is quiet.
TEST_F (QuartzRecallTest, ABankSlotChangedUnderTheEditorIsShownAndTheProcessorIsSentNothing)
{
    identify();
    const auto bank = writeQuartzBank (folder.folder().getChildFile ("B.syx"), 1, 106, 108);
    answerChooser (bank);
    presets->setCurrentPresetNumber (5);
    ASSERT_TRUE (presets->openSource (PresetManager::bankFileSource, true));
    auto* held = presets->getHeldSourceDocument();
    ASSERT_NE (held, nullptr);
    ASSERT_TRUE (runMessageLoopUntil ([held] { return held->getNumAssets() == 128; }, eventBoundMs));
    // The user's recall of preset 5 is auditioned, and has gone out whole.
    presets->recallPreset (5, -1);
    ASSERT_TRUE (runMessageLoopUntil ([this] { return link->peer.getPresetImage (-1)[34] == 106 && ! link->protocol->isSendingSysEx()
                                                      && link->backend->isQuiet(); }, eventBoundMs));
    link->peer.clearReceived();
    events.clear();

    writeQuartzBank (bank, 1, 110, 108);
    ASSERT_NE (held->getAsset (4), nullptr);
    held->reloadAssetFromFile (held->getAsset (4)->uid);
    held->sendChangeMessage();
    ASSERT_TRUE (runMessageLoopUntil ([this] { return engineCell (0) == 110 && presets->getCurrentPresetNumber() == 5; }, eventBoundMs))
        << "the editor shows the slot as the file holds it now";
    ASSERT_TRUE (runMessageLoopUntil ([this] { return ! link->protocol->isSendingSysEx() && link->backend->isQuiet(); }, eventBoundMs));

    EXPECT_FALSE (events.contains ("edit buffer")) << events.joinIntoString (", ");
    for (const auto& m : link->peer.getReceived())
    {
        EXPECT_FALSE (m.size() > 7 && m[0] == 0xf0 && m[5] == 0x77 && m[6] == 0x7f) << "a dump into the processor's edit buffer";
        EXPECT_FALSE (! m.empty() && (m[0] & 0xf0) == 0xc0) << "a program change to " << (m.size() > 1 ? (int) m[1] : -1);
    }
    EXPECT_EQ (link->peer.getPresetImage (-1)[34], 106u) << "the processor's edit buffer keeps what it played";
}

TEST_F (QuartzRecallTest, AnEditedPresetIsKeptInTheBankBeforeAnotherIsRecalled)
{
    const auto bank = writeQuartzBank (folder.folder().getChildFile ("B.syx"), 1, 106, 108);
    answerChooser (bank);
    autoAuditionPreset = 0;
    ASSERT_TRUE (presets->openSource (PresetManager::bankFileSource, true));
    auto* held = presets->getHeldSourceDocument();
    ASSERT_NE (held, nullptr);
    ASSERT_TRUE (runMessageLoopUntil ([held] { return held->getNumAssets() == 128; }, eventBoundMs));

    presets->recallPreset (5, -1);
    ASSERT_EQ (engineCell (0), 106);
    const EngineGridCells cells (DefaultProfile.load());
    cells.clearCell (0);
    ASSERT_TRUE (cells.placeBlock (0, 107));
    presets->setPresetEdited (true);

    bankEditAutoSaveToDB = 1;
    presets->recallPreset (6, -1);
    EXPECT_EQ (engineCell (0), 100);
    presets->recallPreset (5, -1);
    EXPECT_EQ (engineCell (0), 107) << "the edit left behind was kept in the bank";
}

TEST_F (QuartzRecallTest, RecallFromTheProcessorLoadsItsDumpAndRebuildsTheGrid)
{
    identify();
    link->peer.setPresetImage (6, peerImage (quartzWords (106, 108)));
    presets->openSource (PresetManager::processorSource, false);
    events.clear();

    EXPECT_TRUE (presets->recallPreset (7, -1));
    EXPECT_EQ (events, juce::StringArray ({ "request 7 stored" }));
    EXPECT_EQ (engineCell (0), 0) << "nothing loads before the reply";

    ASSERT_TRUE (runMessageLoopUntil ([this] { return ! presets->isAwaitingPatchDump() && grid.reloads > 0; }, eventBoundMs));
    EXPECT_EQ (engineCell (0), 106);
    EXPECT_EQ (engineCell (1), 108);
    EXPECT_EQ (presets->getCurrentPresetNumber(), 7);
    EXPECT_EQ (presets->getSlotState (6), 2);
    EXPECT_TRUE (events.contains ("program 7"));
    EXPECT_GE (grid.graph.getBlockIdOfEffect (106), 0);
    EXPECT_GE (grid.graph.getBlockIdOfEffect (108), 0);
}

TEST_F (QuartzRecallTest, AReplyToAnEarlierRequestIsDropped)
{
    identify();
    link->peer.setPresetImage (6, peerImage (quartzWords (106, 0)));
    link->peer.setPresetImage (8, peerImage (quartzWords (108, 0)));
    presets->openSource (PresetManager::processorSource, false);

    // The processor answers late: both requests are out before either reply.
    link->peer.silent = true;
    EXPECT_TRUE (presets->recallPreset (7, -1));
    EXPECT_TRUE (presets->recallPreset (9, -1));
    ASSERT_TRUE (link->peer.waitForReceivedCount (2, eventBoundMs));

    // Both dumps arrive in order: preset 7's first. Only preset 9's is loaded, once.
    const auto loadsBefore = presets->getPresetContentSerial();
    link->peer.sendPresetDump (6);
    link->peer.sendPresetDump (8);
    ASSERT_TRUE (runMessageLoopUntil ([this] { return ! presets->isAwaitingPatchDump(); }, eventBoundMs));
    EXPECT_EQ (presets->getPresetContentSerial() - loadsBefore, 1u) << "preset 7's dump does not answer the request for 9";
    EXPECT_EQ (engineCell (0), 108);
    EXPECT_EQ (presets->getCurrentPresetNumber(), 9);
}

TEST_F (QuartzRecallTest, NumbersOutsideTheSourceAreClampedAndAnEmptySourceLoadsNothing)
{
    const auto bank = writeQuartzBank (folder.folder().getChildFile ("B.syx"), 1, 106, 108);
    answerChooser (bank);
    ASSERT_TRUE (presets->openSource (PresetManager::bankFileSource, true));

    struct Case { int type, asked, loaded; };
    autoRecallPreset = 0;
    for (auto c : { Case { PresetManager::bankFileSource, 0, 1 }, Case { PresetManager::bankFileSource, 385, 128 },
                    Case { PresetManager::processorSource, 0, 1 }, Case { PresetManager::processorSource, 385, 384 },
                    Case { PresetManager::processorSource, 100000, 384 } })
    {
        if (c.type != presets->getSourceType())
            presets->openSource (c.type, false);
        presets->recallPreset (c.asked, -1);
        EXPECT_EQ (presets->getCurrentPresetNumber(), c.loaded) << c.type << " " << c.asked;
        EXPECT_TRUE (presets->loadPresetIntoEditor (c.asked, PresetManager::loadSlotImage));
        EXPECT_EQ (presets->getCurrentPresetNumber(), c.loaded);
    }

    // A folder without presets: nothing is recalled or loaded, the number stays.
    const auto emptyFolder = folder.folder().getChildFile ("Empty");
    ASSERT_TRUE (emptyFolder.createDirectory());
    answerChooser (emptyFolder);
    ASSERT_TRUE (presets->openSource (PresetManager::presetFolderSource, true));
    ASSERT_TRUE (runMessageLoopUntil ([this] { return presets->getHeldSourceDocument() != nullptr
                                                      && presets->getHeldSourceDocument()->isListingComplete(); }, eventBoundMs));
    engine2_reset_for_tests();
    const int before = presets->getCurrentPresetNumber();
    EXPECT_FALSE (presets->recallPreset (3, -1));
    EXPECT_FALSE (presets->loadPresetIntoEditor (1, PresetManager::loadSourceAsset));
    EXPECT_EQ (presets->getCurrentPresetNumber(), before);
    EXPECT_EQ (presets->getPresetCount(), 0);
}

//==============================================================================
TEST_F (GraniteRecallTest, BankCDumpsAreMatchedByTheirWrappedNumberAndNeverAskedForAgain)
{
    identify();
    presets->openSource (PresetManager::processorSource, false);
    link->peer.silent = true;
    events.clear();
    EXPECT_TRUE (presets->recallPreset (300, -1));
    EXPECT_EQ (events, juce::StringArray ({ "request 300 stored" }));

    // Slot numbers that bank C cannot hold (k + 256 beyond 383), and another preset of bank C,
    // arrive before preset 300 (which travels with the 8-bit slot 43): none of them is loaded
    // and none sends a request; preset 300 is loaded once.
    const auto loadsBefore = presets->getPresetContentSerial();
    for (int k : { 200, 255, 50, 299 })
        link->peer.send (link->peer.buildPresetDump (0, k));
    ASSERT_TRUE (runMessageLoopUntil ([this] { return ! presets->isAwaitingPatchDump(); }, eventBoundMs));
    EXPECT_EQ (presets->getPresetContentSerial() - loadsBefore, 1u) << "only the requested preset is loaded";
    EXPECT_EQ (presets->getDumpPresetNumber (presets->getLoadedImage()), 299 & 0xff) << "and it is preset 300's dump";
    juce::StringArray requests;
    for (auto& e : events)
        if (e.startsWith ("request"))
            requests.add (e);
    EXPECT_EQ (requests, juce::StringArray ({ "request 300 stored" })) << "no request repeated: " << events.joinIntoString (", ");
    EXPECT_EQ (presets->getCurrentPresetNumber(), 300);
    EXPECT_EQ (presets->getSlotState (299), 2);
}

// "Refresh From Hardware" before any recall reads the processor's edit buffer: a processor holds
// its current preset there from power-on (preset 1 until a program change chooses another). The
// simulated processor answered a pattern that is no preset ("ux{~" at 30 BPM, no blocks).
TEST_F (QuartzRecallTest, ARefreshRightAfterConnectingShowsThePresetTheProcessorHolds)
{
    auto named = [] (const char* name, int top)
    {
        auto words = quartzWords (top, 108);
        for (int k = 0; name[k] != 0; ++k)
            words[(size_t) (2 + k)] = name[k];
        return peerImage (words);
    };
    link->peer.setPresetImage (0, named ("Power On", 106));
    link->peer.setPresetImage (5, named ("Sixth", 100));
    identify();
    presets->openSource (PresetManager::processorSource, false);

    presets->recallPreset (1, PresetManager::recallEditBuffer);
    ASSERT_TRUE (runMessageLoopUntil ([this] { return ! presets->isAwaitingPatchDump() && engineCell (0) == 106; }, eventBoundMs))
        << presets->getCurrentPresetName();
    EXPECT_EQ (presets->getCurrentPresetName().trimEnd(), "Power On");
    EXPECT_EQ (engineCell (1), 108);

    // A program change loads that preset into the edit buffer; an edit sent there stays until the next.
    link->protocol->sendProgramChange (6);
    ASSERT_TRUE (runMessageLoopUntil ([this] { return link->peer.getPresetImage (-1)[34] == 100; }, eventBoundMs));
    EXPECT_EQ (link->peer.getCurrentProgram(), 5);
    presets->recallPreset (6, PresetManager::recallEditBuffer);
    ASSERT_TRUE (runMessageLoopUntil ([this] { return ! presets->isAwaitingPatchDump() && engineCell (0) == 100; }, eventBoundMs));
    EXPECT_EQ (presets->getCurrentPresetName().trimEnd(), "Sixth");
}

TEST_F (GraniteRecallTest, TheProcessorsEditBufferHoldsItsCurrentPresetFromPowerOn)
{
    EXPECT_EQ (link->peer.getPreset (-1), link->peer.getPreset (0));
    link->protocol->sendProgramChange (200);
    ASSERT_TRUE (runMessageLoopUntil ([this] { return link->peer.getCurrentProgram() == 199; }, eventBoundMs));
    EXPECT_EQ (link->peer.getPreset (-1), link->peer.getPreset (199));
    std::vector<juce::uint32> edited (link->peer.getPreset (3));
    link->peer.setPreset (-1, edited);
    EXPECT_EQ (link->peer.getPreset (-1), edited);
}
