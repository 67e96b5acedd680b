// The modifier dialogs of both generations against the shipped configuration and skin: what the
// model's modifier records hold after each choice, and what each generation's device peer receives.
#include "editor/EffectRoadTestSupport.h"
#include "config/ModalRunner.h"
#include "app/ProgramWiring.h"
#include "editor/ModifierDialog.h"
#include "editor/ModifierDialog2.h"
#include "engine/core/modifier.h"
#include "engine/gen2/engine2_sync.h"
#include "engine/gen2/modifier_gen2.h"
#include "widgets/GraphDescriptor.h"
#include "widgets/KestrixGraph.h"
#include "widgets/KestrixKnobRotaryOverlay.h"

namespace
{
constexpr int dialogAmp = 106;

// One modifier message the peer received, decoded.
struct ModifierMessage
{
    int effectId = -1, paramId = -1, column = -1, value = -1;
};

std::vector<ModifierMessage> decodeModifierMessages (const std::vector<std::vector<juce::uint8>>& received, bool second)
{
    std::vector<ModifierMessage> out;
    for (auto& m : received)
    {
        if (m.size() < 8 || m[0] != 0xf0)
            continue;
        if (second && m[5] == KestrixSysexFunction2::SYSEX_MODIFIER_SET && m.size() >= KestrixSysexFrame2::headerSize + 10)
        {
            using KestrixSysexFrame2::unpack;
            const auto* p = m.data() + KestrixSysexFrame2::headerSize;
            out.push_back ({ unpack (p, 2), unpack (p + 2, 2), unpack (p + 4, 2), unpack (p + 6, 3) });
        }
        else if (! second && m[5] == KESTRIX_MODIFIER_SET && m.size() >= 16)
        {
            using KestrixSysexFrame1::fromNibbles;
            out.push_back ({ fromNibbles (m[6], m[7]), fromNibbles (m[8], m[9]), fromNibbles (m[10], m[11]),
                             fromNibbles (m[12], m[13]) });
        }
    }
    return out;
}

bool isModifierKnob (iKestrixWidget& w)
{
    auto* knob = dynamic_cast<KestrixKnob*> (&w);
    return knob != nullptr && knob->getOverlay().isModifierCapable() && w.getModifierParameterId() >= 1
        && w.getModifierParameterId() != 255 && w.getParameterId() >= 0;
}

// A component that names the document to the widgets inside it, as the editor does.
struct DocumentHolder : juce::Component, iKestrixWidget::DocumentSource
{
    KestrixFilter* document = nullptr;
    KestrixFilter* getModifierDocument() override   { return document; }
};

// The amp's page of one generation with the program's wiring installed (the modifier values the
// dialog reads, the dialog factory) and no modifier in use.
template <class Road>
struct ModifierDialogRig
{
    ModifierDialogRig()
    {
        ProgramWiring::install();
        ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 0; });
        releaseAllModifiers();
        road.select (dialogAmp, 2);
        knob = road.findWidget (isModifierKnob);
        road.step (400);
        road.link.peer.clearReceived();
    }

    ~ModifierDialogRig()
    {
        dialogs.clear();
        releaseAllModifiers();
        ModalRunner::setAnswerer ({});
        iKestrixWidget::setModifierDialogRunner ({});
        ProgramWiring::uninstall();
    }

    static void releaseAllModifiers()
    {
        for (int row = 0; row < MODIFIER_ROWS; ++row)
            modifier_set_param (row, 0, 23, 0.0f);
        for (int id = MODIFIER2_FIRST_ID; id < MODIFIER2_FIRST_ID + MODIFIER2_COUNT; ++id)
            modifier2_set_param (id, 0, 23, 0.0f);
    }

    bool second() const   { return road.secondGeneration(); }

    ModifierDialogBase& open()
    {
        if (second())
            dialogs.push_back (std::make_unique<ModifierDialog2> (*knob, *road.document));
        else
            dialogs.push_back (std::make_unique<ModifierDialog> (*knob, *road.document));
        return *dialogs.back();
    }

    // Chooses a menu item as the user does: the menu changes and tells the dialog.
    void choose (ModifierDialogBase& dialog, const juce::String& menuName, int index)
    {
        auto* menu = dialog.getMenu (menuName);
        menu->setSelectedItemIndex (index, juce::dontSendNotification);
        dialog.comboBoxChanged (menu);
    }

    std::vector<ModifierMessage> sent()
    {
        road.step (300);
        return decodeModifierMessages (road.link.peer.getReceived(), second());
    }

    int source (int index) const
    {
        if (second())
            return index >= MODIFIER2_FIRST_ID ? modifier2_table()[index - MODIFIER2_FIRST_ID].source : -1;
        return index >= 0 ? modifier_rows()[index].source : -1;
    }

    int target() const   { return second() ? knob->getParameterId() : knob->getModifierParameterId(); }

    Road road { dialogAmp, false };
    iKestrixWidget* knob = nullptr;
    std::vector<std::unique_ptr<ModifierDialogBase>> dialogs;
};

template <class Road>
class ModifierDialogTest : public ::testing::Test
{
protected:
    ModifierDialogRig<Road> rig;
};

using Roads = ::testing::Types<QuartzRoad, GraniteRoad>;
TYPED_TEST_SUITE (ModifierDialogTest, Roads);
}

TYPED_TEST (ModifierDialogTest, WithoutAModifierItShowsTheDefaultsAndItsMenusSendTheirFirstItems)
{
    auto& rig = this->rig;
    ASSERT_TRUE (rig.road.configLoaded && rig.road.skinLoaded);
    ASSERT_NE (rig.knob, nullptr) << "the amp's page has no knob that takes a modifier";
    auto& dialog = rig.open();

    EXPECT_EQ (dialog.getWidth(), rig.second() ? 560 : 500);
    EXPECT_EQ (dialog.getHeight(), rig.second() ? 300 : 260);
    EXPECT_EQ (dialog.getMenu ("MOD_CTRTLID")->getNumItems(), rig.second() ? 26 : 18);
    EXPECT_EQ (dialog.getMenu ("MOD_CTRTLID")->getSelectedItemIndex(), 0);
    // The second generation's end starts at 65535, which the knob shows as its top, 65534.
    EXPECT_EQ (dialog.getKnob ("MOD_ENDPT")->getIntValue(), rig.second() ? 65534 : 254);
    EXPECT_EQ (dialog.getKnob ("MOD_MIDPT")->getIntValue(), rig.second() ? 32767 : 127);
    EXPECT_EQ (dialog.getKnob ("MOD_STARTPT")->getIntValue(), 0);

    // Once the dialog runs, its three menus say "none", "Off" and "Off" for the parameter.
    const auto sent = rig.sent();
    ASSERT_EQ (sent.size(), 3u);
    const int columns[] = { 0, 10, 11 };
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (sent[i].effectId, dialogAmp);
        EXPECT_EQ (sent[i].paramId, rig.target());
        EXPECT_EQ (sent[i].column, columns[i]);
        EXPECT_EQ (sent[i].value, 0);
    }
    EXPECT_EQ (rig.knob->getModifierIndex(), -1);
}

TYPED_TEST (ModifierDialogTest, ASourceAttachesOnceTheSameSourceSendsNothingAndNoneDetaches)
{
    auto& rig = this->rig;
    ASSERT_NE (rig.knob, nullptr);
    auto& dialog = rig.open();
    rig.sent();
    rig.road.link.peer.clearReceived();

    rig.choose (dialog, "MOD_CTRTLID", 1);   // LFO 1A
    const int index = rig.knob->getModifierIndex();
    ASSERT_TRUE (iKestrixWidget::isModifierAttached (index));
    EXPECT_TRUE (dynamic_cast<KestrixKnob*> (rig.knob)->isModifierAttached()) << "the page's knob shows no marker";
    EXPECT_EQ (rig.source (index), 1);
    if (rig.second())
    {
        const auto& r = modifier2_table()[index - MODIFIER2_FIRST_ID];
        EXPECT_EQ (r.block_id, dialogAmp);
        EXPECT_EQ (r.param_id, rig.knob->getParameterId());
        EXPECT_NEAR (r.middle, 0.5f, 1e-3f);
        EXPECT_NEAR (r.end, 1.0f, 1e-3f);
        EXPECT_NEAR (r.slope, 0.5f, 1e-3f);
        EXPECT_NEAR (r.start, 0.0f, 1e-3f);
    }
    else
    {
        EXPECT_EQ (modifier_rows()[index].block_id, dialogAmp);
        EXPECT_EQ (modifier_rows()[index].param_id, rig.knob->getModifierParameterId());
    }
    auto sent = rig.sent();
    ASSERT_FALSE (sent.empty());
    EXPECT_EQ (sent[0].column, 0);
    EXPECT_EQ (sent[0].value, 1);
    EXPECT_EQ (sent[0].paramId, rig.target());

    // The source it has already: nothing is written or sent.
    rig.road.link.peer.clearReceived();
    rig.choose (dialog, "MOD_CTRTLID", 1);
    for (auto& m : rig.sent())
        EXPECT_NE (m.column, 0) << "the same source was sent again";
    EXPECT_EQ (rig.knob->getModifierIndex(), index);

    // A second dialog on the attached knob shows the record.
    auto& again = rig.open();
    EXPECT_EQ (again.getMenu ("MOD_CTRTLID")->getSelectedItemIndex(), 1);

    // "none" detaches and says so to the processor.
    rig.road.link.peer.clearReceived();
    rig.choose (dialog, "MOD_CTRTLID", 0);
    EXPECT_EQ (rig.knob->getModifierIndex(), -1);
    EXPECT_FALSE (dynamic_cast<KestrixKnob*> (rig.knob)->isModifierAttached());
    EXPECT_EQ (rig.source (index), 0);
    sent = rig.sent();
    ASSERT_FALSE (sent.empty());
    EXPECT_EQ (sent[0].column, 0);
    EXPECT_EQ (sent[0].value, 0);
}

TYPED_TEST (ModifierDialogTest, WithEveryModifierInUseNothingIsAttachedAndTheDialogSaysSo)
{
    auto& rig = this->rig;
    ASSERT_NE (rig.knob, nullptr);
    // Every record taken by another parameter of another block.
    if (rig.second())
        for (int i = 0; i < MODIFIER2_COUNT; ++i)
            modifier2_set_param (modifier2_assign (110, i), 0, 23, 2.0f);
    else
        for (int i = 0; i < MODIFIER_ROWS; ++i)
            modifier_set_param (modifier_assign (110, 200 + i), 0, 23, 2.0f);
    std::vector<int> sourcesBefore;
    for (int i = 0; i < (rig.second() ? (int) MODIFIER2_COUNT : (int) MODIFIER_ROWS); ++i)
        sourcesBefore.push_back (rig.second() ? modifier2_table()[i].source : modifier_rows()[i].source);

    auto& dialog = rig.open();
    rig.sent();
    rig.road.link.peer.clearReceived();
    rig.choose (dialog, "MOD_CTRTLID", 3);

    EXPECT_EQ (rig.knob->getModifierIndex(), -1);
    EXPECT_EQ (dialog.getMenu ("MOD_CTRTLID")->getSelectedItemIndex(), 0);
    EXPECT_TRUE (dialog.getStatusText().contains ("in use")) << dialog.getStatusText();
    for (int i = 0; i < (int) sourcesBefore.size(); ++i)
        EXPECT_EQ (sourcesBefore[(size_t) i], rig.second() ? modifier2_table()[i].source : modifier_rows()[i].source);
    EXPECT_TRUE (rig.sent().empty());
}

TYPED_TEST (ModifierDialogTest, OutOfHardwareModeTheModelChangesAndNothingIsSent)
{
    auto& rig = this->rig;
    ASSERT_NE (rig.knob, nullptr);
    rig.road.document->setHardwareMode (false);
    auto& dialog = rig.open();
    rig.choose (dialog, "MOD_CTRTLID", 2);
    rig.choose (dialog, "MOD_AUTOENGAGE", 3);
    const int index = rig.knob->getModifierIndex();
    ASSERT_TRUE (iKestrixWidget::isModifierAttached (index));
    EXPECT_EQ (rig.source (index), 2);
    EXPECT_EQ (rig.second() ? modifier2_table()[index - 100].auto_engage : modifier_rows()[index].auto_engage, 3);
    EXPECT_TRUE (rig.sent().empty());
    rig.road.document->setHardwareMode (true);

    // In hardware mode with no processor's protocol at hand: the model still changes.
    MidiManager::getInstance()->setCurrentHost (nullptr);
    auto& alone = rig.open();
    rig.choose (alone, "MOD_PCRESET", 1);
    rig.road.step (50);   // its menus' first notifications, with no protocol either
    EXPECT_EQ (rig.second() ? modifier2_table()[index - 100].raw[11] : modifier_rows()[index].raw[11], 1);
    MidiManager::getInstance()->setCurrentHost (&rig.road.host);
    EXPECT_TRUE (rig.sent().empty());
}

TYPED_TEST (ModifierDialogTest, TheGraphsMarkerFollowsTheModifiersLiveInputAndOutput)
{
    auto& rig = this->rig;
    ASSERT_NE (rig.knob, nullptr);
    auto& dialog = rig.open();
    auto* descriptor = dialog.getGraph()->getGraphDescriptor();
    ASSERT_NE (descriptor, nullptr);
    rig.choose (dialog, "MOD_CTRTLID", 1);
    const int index = rig.knob->getModifierIndex();
    ASSERT_TRUE (iKestrixWidget::isModifierAttached (index));

    float& input = rig.second() ? modifier2_table()[index - 100].smoothed : modifier_rows()[index].smoothed;
    float& output = rig.second() ? modifier2_table()[index - 100].output : modifier_rows()[index].output;
    engine2_storef (input, 0.5f);
    engine2_storef (output, 0.25f);
    dialog.timerCallback();
    // x is the input times 150 in both generations' graphs.
    EXPECT_EQ (descriptor->markerX, 75);
    EXPECT_FLOAT_EQ (descriptor->markerY, 0.25f);
    EXPECT_EQ (descriptor->showMarker, 1);
}

TYPED_TEST (ModifierDialogTest, AKnobWritesItsColumnAndAResetRequestWritesTheDefault)
{
    auto& rig = this->rig;
    ASSERT_NE (rig.knob, nullptr);
    auto& dialog = rig.open();
    rig.choose (dialog, "MOD_CTRTLID", 1);
    const int index = rig.knob->getModifierIndex();
    ASSERT_TRUE (iKestrixWidget::isModifierAttached (index));
    auto* slope = dialog.getKnob ("MOD_SLOPE");
    const int column = slope->getParameterId();
    auto stored = [&] { return rig.second() ? modifier2_table()[index - 100].raw[column] : modifier_rows()[index].raw[column]; };
    const int defaultWord = stored();

    rig.road.link.peer.clearReceived();
    slope->setValue (rig.second() ? 60000 : 230, true);
    // The knob's change may come from the message loop: wait on it, not on a few milliseconds.
    runMessageLoopUntil ([&] { return stored() != defaultWord; });
    EXPECT_NE (stored(), defaultWord);
    EXPECT_NEAR (stored(), slope->getIntValue(), 2) << "the record holds another value than the knob shows";
    auto sent = rig.sent();
    ASSERT_FALSE (sent.empty());
    EXPECT_EQ (sent.back().column, column);
    EXPECT_EQ (sent.back().value, slope->getIntValue());

    // A double-click on the dialog's knob asks for the default.
    auto& overlay = slope->getOverlay();
    const auto now = juce::Time::getCurrentTime();
    slope->mouseDoubleClick (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {},
                                               juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                               &overlay, &overlay, now, {}, now, 2, false));
    // The reset request reaches the dialog as a change message.
    runMessageLoopUntil ([&] { return stored() == defaultWord && slope->getIntValue() == defaultWord; });
    EXPECT_EQ (stored(), defaultWord);
    EXPECT_EQ (slope->getIntValue(), defaultWord);
}

TYPED_TEST (ModifierDialogTest, ARightClickOnAPageKnobReachesTheRegisteredFactory)
{
    auto& rig = this->rig;
    ASSERT_NE (rig.knob, nullptr);
    DocumentHolder holder;
    holder.document = rig.road.document.get();
    holder.addAndMakeVisible (*rig.road.bar);

    juce::Component* shown = nullptr;
    juce::String title;
    iKestrixWidget::setModifierDialogRunner ([&] (juce::DialogWindow::LaunchOptions& options)
    {
        title = options.dialogTitle;
        shown = options.content.get();
        if (rig.second())
            EXPECT_NE (dynamic_cast<ModifierDialog2*> (shown), nullptr);
        else
            EXPECT_NE (dynamic_cast<ModifierDialog*> (shown), nullptr);
        // A widget inside the dialog finds the dialog's document.
        if (auto* dialog = dynamic_cast<KestrixDialog*> (shown))
            EXPECT_EQ (dialog->getProcessor(), rig.road.document.get());
    });

    auto& overlay = dynamic_cast<KestrixKnob*> (rig.knob)->getOverlay();
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> centre (10.0f, 10.0f);
    overlay.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), centre,
                                         juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier),
                                         juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                         &overlay, &overlay, now, centre, now, 1, false));
    EXPECT_NE (shown, nullptr);
    EXPECT_EQ (title, "Parameter Modifier...");
    holder.removeChildComponent (rig.road.bar.get());
}

TEST (ModifierDialog2Range, MinAndMaxFollowTheTargetsIntegerScaleAndTheBypass)
{
    ProtocolSettingsScope settings;
    KestrixFilter document;
    struct Case { const char* scale; int modifierParameterId; double minStart, maxStart; int target; };
    const Case cases[] = { { "INT", 3, 2, 9, 7 }, { "LIN", 3, 0, 65534, 7 }, { "INT", 255, 0, 65534, 255 } };
    for (auto& c : cases)
    {
        KestrixKnob target ("T", "T", "", juce::Colours::white, 12.0f, 12, "", "");
        target.setScaleType (c.scale);
        target.setRange (2, 9, 1);
        target.setParameterId (7);
        target.setModifierParameterId (c.modifierParameterId);
        ModifierDialog2 dialog (target, document);
        EXPECT_EQ (dialog.getTargetParameterId(), c.target) << c.scale << " " << c.modifierParameterId;
        for (auto* name : { "MOD_MIN", "MOD_MAX" })
        {
            auto* k = dialog.getKnob (name);
            ASSERT_NE (k, nullptr);
            EXPECT_EQ (k->getScaleType(), c.modifierParameterId == 255 ? juce::String ("LIN") : juce::String (c.scale));
            EXPECT_EQ (k->getRawMaximum(), c.modifierParameterId == 255 ? 65534.0 : 9.0);
        }
        EXPECT_EQ (dialog.getKnob ("MOD_MIN")->getIntValue(), (int) c.minStart) << c.scale << " " << c.modifierParameterId;
        EXPECT_EQ (dialog.getKnob ("MOD_MAX")->getIntValue(), (int) c.maxStart) << c.scale << " " << c.modifierParameterId;
    }
}

TEST (ModifierDialogSkin, EveryNameTheDialogsDrawWithIsInTheShippedSkin)
{
    const auto program = platform::programFolder();
    SkinManager skins (program);
    ASSERT_TRUE (skins.loadSkinDocument (program.getChildFile ("Skins/Obsidian/Obsidian.sorvy")).isEmpty());
    for (bool second : { false, true })
    {
        for (auto& image : ModifierDialogBase::skinImageNames (second))
            EXPECT_TRUE (skins.findImage (image.hashCode64()).isValid()) << image;
        for (auto& font : ModifierDialogBase::skinFontNames (second))
            EXPECT_NE (skins.findTypeface (font), nullptr) << font;
    }
    // The X/Y switch names its four pictures in the selector bar's style.
    auto* root = skins.getEditorSkinRoot();
    ASSERT_NE (root, nullptr);
    int switches = 0;
    for (auto* widget : root->getChildByName ("WidgetStyles")->getChildWithTagNameIterator ("WidgetStyle"))
        for (auto* w : widget->getChildWithTagNameIterator ("Widget"))
            if (w->getStringAttribute ("name") == "XY")
            {
                ++switches;
                for (auto* attribute : { "imageOff", "imageDownOff", "imageOn", "imageDownOn" })
                    EXPECT_TRUE (skins.findImage (w->getStringAttribute (attribute).hashCode64()).isValid()) << attribute;
            }
    EXPECT_GT (switches, 0);
}
