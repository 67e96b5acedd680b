// The tuner display: what a processor's tuner message shows (note, string, dot, arrows), the
// signal bar, the engine's own tuner while no processor is online, and tuner messages from the
// device peers of both generations arriving through the real protocols.
#include "controlstrip/TunerFixture.h"
#include "support/GraniteLink.h"
#include "support/ProtocolTestSupport.h"
#include <gtest/gtest.h>

namespace
{
    // The fixture's skin: the dot rests at x 100 and moves one pixel per cent.
    constexpr int dotRest = 100;
}

TEST (TunerDisplay, ProcessorTunerMessagesGiveNoteStringDotAndArrows)
{
    TunerFixture f;
    TunerProtocol protocol;
    f.protocol = &protocol;
    TunerDisplayComponent display (f.skins);

    struct Case { int note, string, raw; const char* noteText; const char* stringText; bool tuned, left, right; int dotX; };
    const Case cases[] = {
        { 7, 3, 63, "E ", "4", true, true, true, dotRest },
        { 7, 3, 60, "E ", "4", false, true, false, dotRest - 3 },
        { 7, 3, 66, "E ", "4", false, false, true, dotRest + 3 },
        { 7, 3, 64, "E ", "4", false, true, true, dotRest + 1 },
        { 0, 0, 0, "A ", "1", false, true, false, dotRest - 50 },
        { 14, 5, 127, "Ab", "6", false, false, true, dotRest + 50 },
    };
    for (const auto& c : cases)
    {
        protocol.deliver (c.note, c.string, c.raw);
        const auto frame = display.prepareFrame();
        EXPECT_EQ (frame.noteText, c.noteText) << c.note << " " << c.raw;
        EXPECT_EQ (frame.stringText, c.stringText) << c.raw;
        EXPECT_EQ (frame.dotTuned, c.tuned) << c.raw;
        EXPECT_EQ (frame.leftArrowLit, c.left) << c.raw;
        EXPECT_EQ (frame.rightArrowLit, c.right) << c.raw;
        EXPECT_EQ (frame.dotX, c.dotX) << c.raw;
    }

    // Another function's message changes nothing.
    protocol.functionId = KESTRIX_TEMPO;
    protocol.deliver (2, 2, 63);
    EXPECT_EQ (display.getNote(), 11);
}

TEST (TunerDisplay, NoNoteIsShownUntilTheProcessorSendsOne)
{
    TunerFixture f;
    TunerProtocol protocol;
    f.protocol = &protocol;
    TunerDisplayComponent display (f.skins);

    // Online, nothing measured yet: no "A", no string, no (green) dot, no arrow lit.
    auto frame = display.prepareFrame();
    EXPECT_FALSE (frame.noteShown);
    EXPECT_TRUE (frame.noteText.isEmpty()) << frame.noteText;
    EXPECT_TRUE (frame.stringText.isEmpty()) << frame.stringText;
    EXPECT_FALSE (frame.dotTuned);
    EXPECT_FALSE (frame.leftArrowLit);
    EXPECT_FALSE (frame.rightArrowLit);

    // Another function's message is no note either.
    protocol.functionId = KESTRIX_TEMPO;
    protocol.deliver (7, 3, 63);
    EXPECT_FALSE (display.prepareFrame().noteShown);

    protocol.functionId = TunerProtocol().functionId;
    protocol.deliver (7, 3, 63);
    frame = display.prepareFrame();
    EXPECT_TRUE (frame.noteShown);
    EXPECT_EQ (frame.noteText, "E ");
    EXPECT_TRUE (frame.dotTuned);

    // The drawn picture: the fixture's green in-tune dot lies at 100..109, 20..29 once a note
    // in tune came, and nowhere before.
    TunerDisplayComponent fresh (f.skins);
    fresh.setBounds (0, 0, 300, 80);
    display.setBounds (0, 0, 300, 80);
    const auto before = fresh.createComponentSnapshot (fresh.getLocalBounds());
    const auto after = display.createComponentSnapshot (display.getLocalBounds());
    EXPECT_EQ (after.getPixelAt (105, 25), juce::Colours::green);
    EXPECT_NE (before.getPixelAt (105, 25), juce::Colours::green);
}

TEST (TunerDisplay, ANoteIsGoneOnceTheProcessorFallsSilent)
{
    TunerFixture f;
    TunerProtocol protocol;
    f.protocol = &protocol;
    bool answering = true;
    TunerDisplayComponent::sources().processorAnswering = [&answering] { return answering; };
    TunerDisplayComponent display (f.skins);

    protocol.deliver (7, 3, 63);
    ASSERT_TRUE (display.prepareFrame().dotTuned);

    // The processor stops answering: its last reading is no reading of the string now. The
    // protocol itself stays the current one (the second generation's is always online).
    answering = false;
    auto frame = display.prepareFrame();
    EXPECT_FALSE (frame.noteShown);
    EXPECT_FALSE (frame.dotTuned);
    EXPECT_TRUE (frame.noteText.isEmpty()) << frame.noteText;
    EXPECT_FALSE (display.isShowingNote());

    // Back again, its next reading shows.
    answering = true;
    EXPECT_FALSE (display.prepareFrame().noteShown);
    protocol.deliver (7, 5, 70);
    frame = display.prepareFrame();
    EXPECT_TRUE (frame.noteShown);
    EXPECT_EQ (frame.stringText, "6");
}

TEST (TunerDisplay, AMessageNamingAStringPastTheSixIsNotShown)
{
    TunerFixture f;
    TunerProtocol protocol;
    f.protocol = &protocol;
    TunerDisplayComponent display (f.skins);
    protocol.deliver (7, 3, 63);

    for (int string : { 6, 9, 127, -1 })
    {
        protocol.deliver (2, string, 70);
        const auto frame = display.prepareFrame();
        EXPECT_EQ (frame.noteText, "E ") << string;
        EXPECT_EQ (frame.stringText, "4") << string;
        EXPECT_TRUE (frame.dotTuned) << string;
    }
}

TEST (TunerDisplay, SignalBarFollowsTheInputLevel)
{
    TunerFixture f;
    TunerProtocol protocol;
    f.protocol = &protocol;
    TunerDisplayComponent display (f.skins);
    float level = 0.0f;
    display.setInputLevelSource ([&level] { return level; });

    struct Case { float db; int width; };
    for (auto c : { Case { -100.0f, 0 }, Case { -80.0f, 0 }, Case { -40.0f, 40 }, Case { -1.0f, 79 }, Case { 0.0f, 80 }, Case { 6.0f, 80 } })
    {
        level = c.db;
        EXPECT_EQ (display.prepareFrame().signalWidth, c.width) << c.db;
    }
}

TEST (TunerDisplay, WithoutAProcessorOnlineTheEnginesTunerIsShown)
{
    TunerFixture f;
    TunerProtocol protocol;
    protocol.online = false;
    f.protocol = &protocol;
    TunerDisplayComponent display (f.skins);

    // The engine holds 100 Hz against note 0 (13.75 Hz): the deviation is clipped to 50 cents
    // and the smoothed one creeps toward it.
    auto frame = display.prepareFrame();
    EXPECT_EQ (frame.noteText, "A ");
    EXPECT_EQ (frame.stringText, "1");
    EXPECT_NEAR (display.getCents(), 6.5f, 1.0e-4f);
    EXPECT_FALSE (frame.dotTuned);
    EXPECT_FALSE (frame.leftArrowLit);
    EXPECT_TRUE (frame.rightArrowLit);
    EXPECT_EQ (frame.dotX, dotRest + 6);
    display.prepareFrame();
    EXPECT_NEAR (display.getCents(), 12.155f, 1.0e-4f);

    // A processor's message is overwritten by the engine's values while offline.
    protocol.deliver (7, 3, 63);
    EXPECT_EQ (display.prepareFrame().noteText, "A ");

    // With offsets on, display string "1" takes the offset of "E 6".
    global_set_param (13, 23, 1.0f);
    global_set_param (20, 23, 5.0f);
    TunerDisplayComponent::smoothedCents() = 0.0f;
    display.prepareFrame();
    EXPECT_NEAR (display.getCents(), 6.5f - 5.0f, 1.0e-4f);
}

TEST (TunerDisplay, TunerMessagesFromTheSecondGenerationPeerMoveTheDot)
{
    ProtocolSettingsScope settings;
    TunerFixture f;
    DefaultProfile = 3;
    QuartzLink link;
    f.protocol = link.protocol.get();
    TunerDisplayComponent display (f.skins);
    ASSERT_EQ (display.getProtocol(), link.protocol.get());

    link.peer.sendTuner (7, 3, 63);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return display.getNote() == 7; }));
    auto frame = display.prepareFrame();
    EXPECT_EQ (frame.noteText, "E ");
    EXPECT_EQ (frame.stringText, "4");
    EXPECT_EQ (frame.dotX, dotRest);

    link.peer.sendTuner (7, 3, 73);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return display.getCents() == 10.0f; }));
    EXPECT_EQ (display.prepareFrame().dotX, dotRest + 10);

    // A string the display has no name for: the message is taken in and not shown.
    const int before = link.changes.count;
    link.peer.sendTuner (2, 9, 40);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return link.changes.count > before; }));
    EXPECT_EQ (display.getNote(), 7);
    EXPECT_EQ (display.prepareFrame().stringText, "4");
}

TEST (TunerDisplay, TunerMessagesFromTheFirstGenerationPeerReachTheDisplay)
{
    GraniteSettingsScope settings;
    TunerFixture f;
    GraniteLink link;
    f.protocol = link.protocol.get();
    TunerDisplayComponent display (f.skins);

    link.peer.sendTuner (11, 5, 60);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return display.getNote() == 11; }));
    EXPECT_EQ (display.getStringIndex(), 5);
    EXPECT_EQ (display.getCents(), -3.0f);
}
