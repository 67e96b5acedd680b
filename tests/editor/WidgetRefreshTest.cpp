#include "editor/EffectsLayoutManager.h"
#include "editor/ParameterSymbolTable.h"
#include "presets/PresetManager.h"
#include "document/KestrixFilterTestSupport.h"
#include "document/RecordingProtocol.h"
#include "support/ManualProtocolClock.h"
#include "engine/blocks/amp_model_table.h"
#include "engine/core/modifier.h"
#include "engine/gen2/modifier_gen2.h"
#include "widgets/KestrixDisplayMenu.h"
#include "widgets/KestrixKnob.h"
#include "widgets/KestrixKnobRotaryOverlay.h"
#include "widgets/KestrixMeter.h"
#include <atomic>
#include <functional>
#include <map>
#include <thread>

namespace
{
    // A widget that only remembers what was done to it.
    class RefreshSpyWidget : public iKestrixWidget
    {
    public:
        RefreshSpyWidget (const juce::String& nameToUse, int p, const juce::String& typeToUse = "Knob")
            : name (nameToUse), type (typeToUse), parameterId (p) {}

        const juce::String& getParameterName() const override    { return name; }
        int getParameterId() const override                      { return parameterId; }
        int getSecondaryParameterId() const override             { return secondaryParameterId; }
        void setParameterId (int id) override                    { parameterId = id; }
        int getModifierParameterId() const override              { return modifierParameterId; }
        void setModifierParameterId (int id) override            { modifierParameterId = id; }
        int getModifierIndex() const override                    { return modifierIndex; }
        void setModifierIndex (int index) override               { modifierIndex = index; }
        void setValue (double x, bool notify) override
        {
            value = x;
            ++sets;
            notified = notified || notify;
            if (onTouch)
                onTouch();
        }
        void setValueLowByte (double x) override                 { lowByte = x; ++lowByteSets; }
        double getValue() override                               { return value; }
        int getValueLowByte() override                           { return truncateToInt (lowByte); }
        bool isBeingDragged() const override                     { return dragged; }
        bool isMidiController() const override                   { return midiController; }
        void setLocked (bool shouldBeLocked) override            { locked = shouldBeLocked; if (onTouch) onTouch(); }
        const juce::String& getLockParameter() const override    { return lockParameter; }
        juce::String getWidgetType() const override              { return type; }
        double getRawMinimum() const override                    { return 0.0; }
        double getRawMaximum() const override                    { return 254.0; }
        double getMinimum() const override                       { return 0.0; }
        double getMaximum() const override                       { return 254.0; }
        double getInterval() const override                      { return 1.0; }

        juce::String name, type, lockParameter;
        int parameterId, secondaryParameterId = -1, modifierParameterId = -1, modifierIndex = -1;
        double value = 0.0, lowByte = 0.0;
        int sets = 0, lowByteSets = 0;
        bool notified = false, dragged = false, locked = false, midiController = false;
        std::function<void()> onTouch;
    };

    // The same, as a source of change messages, the way a widget the user moves reaches the panel.
    class RefreshChangingWidget : public RefreshSpyWidget, public juce::ChangeBroadcaster
    {
    public:
        using RefreshSpyWidget::RefreshSpyWidget;
    };

    // A document that answers from a table (0 for what it lacks) and reports every read.
    class RefreshTableDocument : public KestrixFilter
    {
    public:
        float getParameter (int index) override
        {
            if (onRead)
                onRead();
            const auto it = values.find (index);
            return it != values.end() ? it->second : 0.0f;
        }

        std::map<int, float> values;
        std::function<void()> onRead;
    };

    class RefreshProtocol : public RecordingProtocol
    {
    public:
        bool isSendingSysEx() override   { return sendingSysEx; }
        bool sendingSysEx = false;
    };

    // The panel with the state that loading an effect would have given it.
    class RefreshPanel : public EffectsLayoutManager
    {
    public:
        explicit RefreshPanel (KestrixFilter* document) : EffectsLayoutManager (document, nullptr, nullptr) {}

        void show (int id, iKestrixMidiProtocol* protocolToUse, bool idle)
        {
            effectId = id;
            protocol = protocolToUse;
            pollingIdle = idle;
        }

        template <class Widget>
        Widget& add (Widget* widget)
        {
            addAndMakeVisible (*widget);   // the panel deletes its children
            return *widget;
        }
    };

    class WidgetRefresh : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            presets = PresetManager::getInstance();
            presets->setPresetEdited (true);
        }

        void TearDown() override
        {
            presets->setPresetEdited (false);
            presets->deleteBankSendWindow();
        }

        static void useGeneration (int generation)   { DefaultProfile = generation == 2 ? 3 : 1; }

        void showBankSendWindow (bool visible)
        {
            auto window = std::make_unique<juce::Component>();
            window->setVisible (visible);
            presets->setBankSendWindow (std::move (window), [visible] { return visible ? 0.4 : 1.0; });
        }

        RefreshSpyWidget& spy (const juce::String& name, int p, const juce::String& type = "Knob")
        {
            return panel.add (new RefreshSpyWidget (name, p, type));
        }

        KestrixKnob& knob (int p)
        {
            auto& k = panel.add (new KestrixKnob ("KNOB_" + juce::String (p), "K", "", juce::Colours::white, 12.0f, 12,
                                                  "refresh_face.png", "refresh_back.png"));
            k.setParameterId (p);
            return k;
        }

        static std::unique_ptr<KestrixDisplayMenu> makeNoteMenu (int p)
        {
            auto menu = std::make_unique<KestrixDisplayMenu> ("NOTE_" + juce::String (p), "N", "", juce::Colours::white, 11.0f,
                                                         juce::Justification::centred, juce::Rectangle<int> (0, 22, 124, 12),
                                                         "refresh_field.png", 0, 0, "", juce::Colours::orange, 14.0f,
                                                         juce::Rectangle<int> (4, 2, 116, 16), juce::Justification::centredLeft,
                                                         "", "", "", 0, 0, "", "", "", 0, 10, "", "", 0, 0);
            for (auto note : { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" })
                menu->addItem (note);
            menu->setRange (0.0);
            menu->setParameterId (p);
            return menu;
        }

        KestrixDisplayMenu& noteMenu (int p)   { return panel.add (makeNoteMenu (p).release()); }

        std::vector<RecordingProtocol::Call> sends() const   { return protocol.calls; }

        DocumentGlobalsScope globals;
        RefreshProtocol protocol;
        RefreshTableDocument document;
        RefreshPanel panel { &document };
        PresetManager* presets = nullptr;
    };
}

//==============================================================================
TEST (WidgetRefreshScales, MeterPositionsAreDecibelsOverThirty)
{
    struct Row { double level, position; };
    const Row rows[] = {
        { 0.5, 0.7993133 }, { 1.0, 1.0 }, { 0.1778279, 0.5 }, { 0.0316228, 0.0 }, { 0.001, 0.0 },
        { 0.0, 0.0 }, { -0.5, 0.0 }, { std::nan (""), 0.0 }, { 2.0, 1.2006867 },
    };
    for (const auto& r : rows)
        EXPECT_NEAR (EffectsLayoutManager::meterPositionForLevel (r.level), r.position, 1.0e-6) << r.level;
}

TEST (WidgetRefreshScales, ZeroTextKnobPositionsAreLogarithmic)
{
    struct Row { double v, position; };
    const Row rows[] = { { 0.098, 0.0 }, { 10.0, 254.0 }, { 1.0, 127.5547107 } };
    for (const auto& r : rows)
        EXPECT_NEAR (EffectsLayoutManager::zeroTextKnobPosition (r.v), r.position, 1.0e-4) << r.v;
}

TEST (WidgetRefreshScales, WahKnobPositionsLieOnTheFixedFrequencyScale)
{
    // x, f1, f2 -> lo, hi and the position on 200..4000 Hz.
    struct Row { float x, f1, f2, lo, hi, position; };
    const Row rows[] = {
        {   0.0f,   0.0f,   0.0f, 200.0f, 1000.0f,   0.0f },
        { 254.0f,   0.0f,   0.0f, 200.0f, 1000.0f, 136.4598677f },
        { 127.0f,   0.0f,   0.0f, 200.0f, 1000.0f,  68.2299339f },
        { 254.0f, 254.0f, 254.0f, 800.0f, 4000.0f, 254.0f },
        {   0.0f, 254.0f, 254.0f, 800.0f, 4000.0f, 117.5401323f },
        { 127.0f, 127.0f, 127.0f, 400.0f, 2000.0f, 127.0f },
        { 200.0f,  50.0f, 100.0f, 262.7518255f, 1725.9630448f, 148.8052930f },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (juce::String (r.x) + " " + juce::String (r.f1) + " " + juce::String (r.f2));
        const auto s = EffectsLayoutManager::wahKnobScale (r.x, r.f1, r.f2);
        EXPECT_NEAR (s.lo, r.lo, 1.0e-2);
        EXPECT_NEAR (s.hi, r.hi, 1.0e-2);
        EXPECT_NEAR (s.position, r.position, 1.0e-3);
    }
}

//==============================================================================
TEST_F (WidgetRefresh, SetsChangedWidgetsAndSendsWhatTheEngineRecalculated)
{
    useGeneration (1);
    panel.show (116, &protocol, true);
    auto& same = spy ("SAME", 3);
    auto& changed = spy ("CHANGED", 4);
    auto& dragged = spy ("DRAGGED", 5);
    auto& meter = spy ("GAIN", 6, "Meter");
    auto& sixteen = spy ("WIDE", 7);
    same.value = 12.0;
    dragged.dragged = true;
    sixteen.secondaryParameterId = 8;
    document.values = { { 3, 12.7f }, { 4, 20.0f }, { 5, 30.0f }, { 6, 0.5f }, { 7, 100.0f }, { 8, 77.0f } };

    panel.refreshWidgetValues (nullptr);

    EXPECT_EQ (same.sets, 0);           // its whole value is what the document holds
    EXPECT_EQ (changed.value, 20.0);
    EXPECT_FALSE (changed.notified);
    EXPECT_EQ (dragged.sets, 0);
    EXPECT_EQ (meter.sets, 0);
    EXPECT_EQ (sixteen.value, 100.0);
    EXPECT_EQ (sixteen.lowByte, 77.0);

    const std::vector<RecordingProtocol::Call> expected {
        { "setParameter", 116, 4, 20 }, { "setParameter", 116, 7, 100 }, { "setParameter", 116, 8, 77 },
    };
    EXPECT_EQ (sends(), expected);
}

TEST_F (WidgetRefresh, DuringAPollEveryWidgetIsSetAndNothingIsSent)
{
    for (int generation : { 1, 2 })
    {
        SCOPED_TRACE (generation);
        useGeneration (generation);
        panel.show (116, &protocol, false);
        auto& same = spy ("SAME", 3);
        auto& sixteen = spy ("WIDE", 7);
        same.value = 12.0;
        sixteen.secondaryParameterId = 8;
        document.values = { { 3, 12.0f }, { 7, 100.0f }, { 8, 77.0f } };

        panel.refreshWidgetValues (nullptr);

        EXPECT_EQ (same.sets, 1);
        // The low byte is a parameter of its own on the first generation only.
        EXPECT_EQ (sixteen.lowByteSets, generation == 1 ? 1 : 0);
        EXPECT_TRUE (sends().empty());
        panel.deleteAllChildren();
    }
}

TEST_F (WidgetRefresh, SendsOnlyWhileThePresetIsEditedAndTheLinkIsFree)
{
    useGeneration (2);
    struct Row { const char* what; std::function<void()> apply, undo; };
    const Row rows[] = {
        { "software mode",    [this] { document.setHardwareMode (false); },      [this] { document.setHardwareMode (true); } },
        { "preset unedited",  [this] { presets->setPresetEdited (false); },      [this] { presets->setPresetEdited (true); } },
        { "bank send",        [this] { showBankSendWindow (true); },             [this] { presets->deleteBankSendWindow(); } },
        { "transfer owner",   [this] { protocol.transferOwner = this; },         [this] { protocol.transferOwner = nullptr; } },
        { "bulk SysEx",       [this] { protocol.sendingSysEx = true; },          [this] { protocol.sendingSysEx = false; } },
        { "no protocol",      [this] { panel.show (116, nullptr, true); },       [this] { panel.show (116, &protocol, true); } },
    };

    panel.show (116, &protocol, true);
    auto& widget = spy ("W", 3);
    int value = 1;
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.what);
        protocol.calls.clear();
        document.values[3] = (float) ++value;
        r.apply();
        panel.refreshWidgetValues (nullptr);
        EXPECT_EQ (widget.value, value);
        EXPECT_TRUE (sends().empty());
        r.undo();
    }

    // A finished bank send (its window hidden) no longer holds the value back.
    showBankSendWindow (false);
    document.values[3] = 40.0f;
    panel.refreshWidgetValues (nullptr);
    EXPECT_EQ (sends(), (std::vector<RecordingProtocol::Call> { { "setParameter", 116, 3, 40 } }));
}

TEST_F (WidgetRefresh, TheLockParameterLocksAndUnlocks)
{
    useGeneration (1);
    panel.show (116, &protocol, true);
    auto& widget = spy ("W", 3);
    widget.lockParameter = "9";

    document.values = { { 9, 1.0f } };
    panel.refreshWidgetValues (nullptr);
    EXPECT_TRUE (widget.locked);

    document.values = { { 9, 0.0f } };
    panel.refreshWidgetValues (nullptr);
    EXPECT_FALSE (widget.locked);
}

TEST_F (WidgetRefresh, TheDocumentIsReadUnderTheCallbackLockAndWidgetsAreSetWithoutIt)
{
    // The lock is recursive, so whether it is held is asked from another thread.
    auto heldElsewhere = [this]
    {
        std::atomic<bool> taken { false };
        std::thread other ([&]
        {
            if (document.getCallbackLock().tryEnter())
            {
                taken = true;
                document.getCallbackLock().exit();
            }
        });
        other.join();
        return ! taken.load();
    };

    useGeneration (1);
    panel.show (116, &protocol, true);
    auto& widget = spy ("W", 3);
    widget.lockParameter = "9";
    auto& meter = panel.add (new KestrixMeter ("GAIN", "GR", "", juce::Colours::white, 10.0f, juce::Justification::right,
                                               "refresh_level.png", "refresh_base.png"));
    document.values = { { 3, 5.0f }, { 9, 1.0f }, { 10003, 0.5f } };

    int reads = 0, readsUnlocked = 0, touches = 0, touchesLocked = 0;
    document.onRead = [&] { ++reads; if (! heldElsewhere()) ++readsUnlocked; };
    widget.onTouch = [&] { ++touches; if (heldElsewhere()) ++touchesLocked; };

    panel.refreshWidgetValues (nullptr);
    panel.updateMeterWidget (&meter);

    EXPECT_GT (reads, 0);
    EXPECT_EQ (readsUnlocked, 0);
    EXPECT_GT (touches, 0);
    EXPECT_EQ (touchesLocked, 0);
    document.onRead = nullptr;
}

//==============================================================================
TEST_F (WidgetRefresh, AmpToneKnobsFollowTheIdealSwitch)
{
    struct Row { int generation; float ideal; double minimum, maximum; const char* unit; };
    const Row rows[] = {
        { 1, 0.0f, -12.0, 12.0, "dB" }, { 1, 1.0f, 0.0, 10.0, "" },
        { 2, 0.0f, -12.0, 12.0, "dB" }, { 2, 3.0f, 0.0, 10.0, "" },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (juce::String (r.generation) + " " + juce::String (r.ideal));
        useGeneration (r.generation);
        panel.show (106, &protocol, false);
        auto& tone = knob (3);
        auto& other = knob (5);
        document.values = { { 34, r.ideal }, { 3, 4.0f } };

        panel.refreshWidgetValues (nullptr);

        for (auto* k : { &tone })
        {
            EXPECT_DOUBLE_EQ (k->getMinimum(), r.minimum);
            EXPECT_DOUBLE_EQ (k->getMaximum(), r.maximum);
            EXPECT_DOUBLE_EQ (k->getInterval(), 0.01);
            EXPECT_EQ (k->getUnitText().trim(), r.unit);
        }
        // The second generation's raw range is the real range.
        if (r.generation == 2)
        {
            EXPECT_DOUBLE_EQ (tone.getRawMinimum(), r.minimum);
            EXPECT_DOUBLE_EQ (tone.getRawMaximum(), r.maximum);
        }
        EXPECT_EQ (other.getUnitText(), juce::String());
        panel.deleteAllChildren();
    }
}

TEST_F (WidgetRefresh, AmpBrightCapRangeComesFromAModelInTheTableOnly)
{
    useGeneration (1);
    panel.show (107, &protocol, false);
    auto& cap = knob (10);

    for (int model = 0; model < AMP_MODEL_COUNT; ++model)
    {
        document.values = { { 0, (float) model + 0.7f } };
        panel.refreshWidgetValues (nullptr);
        const bool half = amp_model_table[model].half_bright_cap != 0;
        EXPECT_FLOAT_EQ ((float) cap.getMinimum(), half ? 0.05 : 0.1) << model;
        EXPECT_FLOAT_EQ ((float) cap.getMaximum(), half ? 5.0 : 10.0) << model;
    }

    // A model number outside the table has no record: the knob keeps the range it has.
    for (float model : { (float) AMP_MODEL_COUNT, -1.0f, 1.0e9f })
    {
        cap.setRangeAndInterval (1.0, 2.0, 0.5);
        document.values = { { 0, model } };
        panel.refreshWidgetValues (nullptr);
        EXPECT_FLOAT_EQ ((float) cap.getMinimum(), 1.0) << model;
        EXPECT_FLOAT_EQ ((float) cap.getMaximum(), 2.0) << model;
    }
}

TEST_F (WidgetRefresh, AmpInputSwitchLocksEveryOtherWidget)
{
    for (int generation : { 1, 2 })
    {
        SCOPED_TRACE (generation);
        useGeneration (generation);
        panel.show (106, &protocol, false);
        auto& lockSwitch = spy ("SWITCH", 31);
        auto& gain = spy ("GAIN", 1);

        document.values = { { 31, 1.0f } };
        panel.refreshWidgetValues (nullptr);
        EXPECT_FALSE (lockSwitch.locked);
        EXPECT_TRUE (gain.locked);

        document.values = { { 31, 0.0f } };
        panel.refreshWidgetValues (nullptr);
        EXPECT_FALSE (gain.locked);
        panel.deleteAllChildren();
    }
}

TEST_F (WidgetRefresh, PitchNoteMenusPastTheVoiceCountAreLocked)
{
    // Three voices: the first two note menus are free, the rest locked; the second generation
    // counts one parameter further on.
    struct Row { int generation, effect, count, offset, first; };
    const Row rows[] = { { 1, 130, 44, 81, 45 }, { 1, 153, 44, 81, 45 }, { 2, 130, 45, 84, 46 }, { 2, 153, 45, 84, 46 } };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (juce::String (r.generation) + " " + juce::String (r.effect));
        useGeneration (r.generation);
        panel.show (r.effect, &protocol, true);
        std::vector<KestrixDisplayMenu*> menus;
        for (int p = r.first; p < r.first + 7; ++p)
            menus.push_back (&noteMenu (p));
        auto& key = spy ("KEY", r.offset);

        document.values = { { r.count, 3.0f }, { r.offset, 2.0f } };
        for (int i = 0; i < 7; ++i)
            document.values[r.first + i] = (float) (4 + i);

        panel.refreshWidgetValues (nullptr);

        for (int i = 0; i < 7; ++i)
        {
            SCOPED_TRACE (r.first + i);
            EXPECT_EQ (menus[(size_t) i]->isLocked(), i >= 2);
            EXPECT_TRUE (menus[(size_t) i]->isNoteMode());
            EXPECT_EQ (menus[(size_t) i]->getValue(), 4 + i);
            EXPECT_EQ (menus[(size_t) i]->getSelectedIndex(), (4 + i + 2) % 12);
        }

        // The first menu offers notes from 1, the others from the note before them plus one, up
        // to min (p - voices - bias, 12); shown shifted by the key.
        EXPECT_FALSE (menus[0]->isItemEnabled (2));
        EXPECT_TRUE (menus[0]->isItemEnabled (3));
        EXPECT_TRUE (menus[0]->isItemEnabled (12 - 1));
        EXPECT_FALSE (menus[1]->isItemEnabled (4 + 1 + 2 - 1));
        EXPECT_TRUE (menus[1]->isItemEnabled (4 + 1 + 2));

        // The key itself is shown through the note menus only.
        EXPECT_EQ (key.sets, 0);
        panel.deleteAllChildren();
    }
}

TEST_F (WidgetRefresh, FirstGenerationWahKnobShowsItsFrequencyAndIsNotSent)
{
    useGeneration (1);
    panel.show (124, &protocol, true);
    auto& wah = knob (5);
    // A linear knob over the device's 0..254, as the page builds it (an unscaled knob would read
    // every value as a fraction of its range).
    wah.setScaleType ("LIN");
    wah.setRange (0.0, 254.0, 1.0, 0.0, 254.0, 1.0);
    document.values = { { 5, 127.0f }, { 1, 0.0f }, { 2, 0.0f } };

    panel.refreshWidgetValues (nullptr);

    EXPECT_NEAR (wah.getValue(), 68.0, 1.0);
    EXPECT_EQ (wah.getOverlay().getDragDivisor(), 2);   // 1000 / 200 * 0.5
    EXPECT_TRUE (sends().empty());
}

TEST_F (WidgetRefresh, FirstGenerationFilterLocksTwoKnobsOutsideThreeTypes)
{
    useGeneration (1);
    panel.show (110, &protocol, false);
    auto& a = spy ("A", 23);
    auto& b = spy ("B", 24);
    auto& c = spy ("C", 22);

    struct Row { float type; bool locked; };
    for (const auto& r : { Row { 14.0f, true }, Row { 15.0f, false }, Row { 16.5f, false }, Row { 17.0f, false }, Row { 18.0f, true } })
    {
        document.values = { { 0, r.type } };
        panel.refreshWidgetValues (nullptr);
        EXPECT_EQ (a.locked, r.locked) << r.type;
        EXPECT_EQ (b.locked, r.locked) << r.type;
        EXPECT_FALSE (c.locked);
    }

    // Not on the second generation.
    useGeneration (2);
    document.values = { { 0, 3.0f } };
    a.locked = false;
    panel.refreshWidgetValues (nullptr);
    EXPECT_FALSE (a.locked);
}

TEST_F (WidgetRefresh, SecondGenerationLooperButtonsFollowTheDocumentAtOnce)
{
    // A button whose whole value already matches is set all the same (only the looper's).
    struct Row { int generation, effect, p, sets; };
    const Row rows[] = { { 2, 169, 6, 1 }, { 2, 169, 10, 1 }, { 2, 169, 11, 0 }, { 2, 168, 6, 0 }, { 1, 169, 6, 0 } };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (juce::String (r.generation) + " " + juce::String (r.effect) + " " + juce::String (r.p));
        useGeneration (r.generation);
        panel.show (r.effect, &protocol, true);
        auto& button = spy ("B", r.p, "Toggle");
        button.value = 1.0;
        document.values = { { r.p, 1.0f } };
        panel.refreshWidgetValues (nullptr);
        EXPECT_EQ (button.sets, r.sets);
        panel.deleteAllChildren();
    }
}

TEST_F (WidgetRefresh, SelectorMenusShowTheDocumentsValueWhenVisible)
{
    useGeneration (2);
    panel.show (116, &protocol, true);
    auto type = makeNoteMenu (0), subtype = makeNoteMenu (5);
    type->setVisible (true);
    panel.setSelectorMenus (type.get(), subtype.get());
    document.values = { { 0, 3.0f }, { 5, 4.0f } };
    const auto hiddenValue = subtype->getValue();

    panel.refreshWidgetValues (nullptr);

    EXPECT_EQ (type->getValue(), 3.0);
    EXPECT_EQ (subtype->getValue(), hiddenValue);   // a hidden menu is left as it is
    EXPECT_TRUE (sends().empty());
    panel.setSelectorMenus (nullptr, nullptr);
}

//==============================================================================
TEST_F (WidgetRefresh, MeterShowsItsLevelInDecibels)
{
    useGeneration (1);
    struct Row { const char* symbol; float level; double shown; };
    const Row rows[] = {
        { "MULTICOMP_GAIN1", 0.5f, 0.7993 }, { "MULTICOMP_GAIN1", 0.0f, 0.0 }, { "MULTICOMP_GAIN3", 1.0f, 1.0 },
        { "COMP_GAIN", 0.1778279f, 0.5 }, { "GATE_GAIN", 0.001f, 0.0 },
        // A symbol the table lacks has no level (the document's placeholder is not shown).
        { "NO_SUCH_METER", 0.5f, 0.0 },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (juce::String (r.symbol) + " " + juce::String (r.level));
        auto& meter = panel.add (new KestrixMeter (r.symbol, "GR", "", juce::Colours::white, 10.0f,
                                                   juce::Justification::right, "refresh_level.png", "refresh_base.png"));
        document.values = { { findParameterSymbol (juce::String (r.symbol)), r.level }, { -1, 0.5f } };
        panel.updateMeterWidget (&meter);
        EXPECT_NEAR (meter.getValue(), r.shown, 1.0e-4);
    }
    panel.updateMeterWidget (nullptr);
}

//==============================================================================
namespace
{
    // A grid host that hands the model the test's protocol.
    struct RefreshGridHost : GridModelHost
    {
        explicit RefreshGridHost (iKestrixMidiProtocol* p) : protocol (p) {}
        iKestrixMidiProtocol* getCurrentProtocol() override   { return protocol; }
        int getModelIndex() override                          { return DefaultProfile.load(); }
        iKestrixMidiProtocol* protocol;
    };
}

class WidgetModifierMarkers : public WidgetRefresh
{
protected:
    void SetUp() override
    {
        WidgetRefresh::SetUp();
        buildGrid (grid, { { 1, 2, 106, true }, { 2, 3, 116 } });
        // The document gives the model a host of its own (the MIDI manager's protocol): the
        // test's host, with the test's protocol, goes in after it.
        document.setGridModel (&grid);
        grid.setHost (&host);
    }

    void TearDown() override
    {
        document.setGridModel (nullptr);
        grid.setHost (nullptr);
        WidgetRefresh::TearDown();
    }

    int bypassModifierOf106() const   { return grid.getBlockById (blockIdAt (1, 2))->bypassModifier; }

    GridFilterGraph grid;
    RefreshGridHost host { &protocol };
};

TEST_F (WidgetModifierMarkers, FirstGenerationWidgetsShowTheirModifiersOutput)
{
    useGeneration (1);
    panel.show (106, &protocol, true);
    modifier_row rows[MODIFIER_ROWS] {};
    rows[3].output = 0.5f; rows[3].block_id = 106; rows[3].param_id = 205;
    rows[4].output = 0.25f; rows[4].block_id = 116; rows[4].param_id = 206;

    auto& driven = spy ("DRIVEN", 1);
    driven.modifierParameterId = 205; driven.modifierIndex = 3;
    auto& otherEffect = spy ("OTHER", 2);
    otherEffect.modifierParameterId = 206; otherEffect.modifierIndex = 4;
    auto& noModifier = spy ("NONE", 3);
    noModifier.modifierParameterId = 205; noModifier.modifierIndex = -1;
    auto& outOfTable = spy ("OUT", 4);
    outOfTable.modifierParameterId = 205; outOfTable.modifierIndex = 17;

    panel.updateModifierMarkers (rows);
    panel.updateModifierMarkers (nullptr);

    EXPECT_DOUBLE_EQ (driven.value, 127.0);
    EXPECT_FALSE (driven.notified);
    EXPECT_EQ (otherEffect.sets, 0);
    EXPECT_EQ (noModifier.sets, 0);
    EXPECT_EQ (outOfTable.sets, 0);
}

TEST_F (WidgetModifierMarkers, FirstGenerationBypassModifierIsAttachedAndTakenAway)
{
    useGeneration (1);
    panel.show (106, &protocol, true);
    modifier_row rows[MODIFIER_ROWS] {};
    rows[5].block_id = 106; rows[5].param_id = 255;

    auto& bypass = spy ("AMP_BYPASSMODE", 30);
    bypass.modifierParameterId = 255; bypass.modifierIndex = 5;
    panel.updateModifierMarkers (rows);
    EXPECT_EQ (bypassModifierOf106(), 5);
    EXPECT_EQ (sends(), (std::vector<RecordingProtocol::Call> { { "setParameter", 106, 255, 1 } }));

    // Already attached: nothing more is sent.
    panel.updateModifierMarkers (rows);
    EXPECT_EQ (sends().size(), 1u);

    bypass.modifierIndex = -1;
    panel.updateModifierMarkers (rows);
    EXPECT_EQ (bypassModifierOf106(), -1);
    EXPECT_EQ (sends().size(), 2u);
}

TEST_F (WidgetModifierMarkers, SecondGenerationWidgetsShowTheScaledOutput)
{
    useGeneration (2);
    panel.show (106, &protocol, true);
    modifier2_record records[MODIFIER2_COUNT] {};
    records[2].output = 0.5f; records[2].scale = 0.5f; records[2].offset = 0.25f;
    records[2].block_id = 106; records[2].param_id = 7;

    auto& driven = spy ("DRIVEN", 7);
    driven.modifierIndex = 102;
    auto& menu = noteMenu (7);
    menu.setModifierIndex (102);
    auto& unattached = spy ("UNATTACHED", 7);
    unattached.modifierIndex = -1;
    auto& zero = spy ("ZERO", 7);
    zero.modifierIndex = 0;

    panel.updateModifierMarkers2 (records);

    EXPECT_DOUBLE_EQ (driven.value, 0.5 * 65534.0);
    EXPECT_EQ (menu.getSelectedIndex(), 6);
    EXPECT_EQ (unattached.sets, 0);
    EXPECT_EQ (zero.sets, 0);
}

TEST_F (WidgetModifierMarkers, SecondGenerationBypassModifierFollowsTheRecord)
{
    useGeneration (2);
    panel.show (106, &protocol, true);
    modifier2_record records[MODIFIER2_COUNT] {};
    records[4].block_id = 106; records[4].param_id = 255;

    auto& bypass = spy ("AMP_BYPASSMODE", 30);
    bypass.modifierParameterId = 255; bypass.modifierIndex = 104;
    panel.updateModifierMarkers2 (records);
    EXPECT_EQ (bypassModifierOf106(), 4);
    EXPECT_EQ (sends(), (std::vector<RecordingProtocol::Call> { { "setParameter", 106, 255, 1 } }));

    // The modifier was removed: the block loses it (stored as -101) and its bypass is sent.
    bypass.modifierIndex = -1;
    panel.updateModifierMarkers2 (records);
    EXPECT_EQ (bypassModifierOf106(), -101);
    EXPECT_EQ (sends().size(), 2u);

    panel.updateModifierMarkers2 (records);
    EXPECT_EQ (sends().size(), 2u);
}

//==============================================================================
TEST_F (WidgetRefresh, DelayedRefreshFollowsAChangeAndRepeatsForTheMultidelay)
{
    // generation, effect, changed parameter, a MIDI-controller widget; whether the page is
    // refreshed 333 ms later, and whether that refresh repeats.
    struct Row { int generation, effect, p; bool controller, refreshed, repeats; };
    const Row rows[] = {
        { 1, 112,  5, false, true,  false }, { 1, 113,  4, false, false, false }, { 1, 112, 9, true, true, false },
        { 1, 114, 13, false, true,  true  }, { 1, 115, 83, false, true,  true  }, { 1, 115, 84, false, false, false },
        { 1, 130, 44, false, true,  false }, { 1, 153, 45, false, false, false },
        { 1, 124,  5, false, true,  false }, { 1, 125,  2, false, true,  false },
        { 1, 108, 14, false, true,  false }, { 1, 109,  0, false, true,  false },
        { 1, 169,  6, false, false, false }, { 1, 116,  3, true,  false, false },
        { 2, 112,  6, false, true,  false }, { 2, 114, 12, false, true,  true  }, { 2, 115, 84, false, true,  true  },
        { 2, 115, 83, false, false, false }, { 2, 130, 45, false, true,  false }, { 2, 153, 44, false, false, false },
        { 2, 124,  5, false, false, false }, { 2, 108, 14, false, false, false },
        { 2, 169, 77, false, true,  false }, { 2, 116,  3, true,  true,  false }, { 2, 116, 3, false, false, false },
    };

    for (const auto& r : rows)
    {
        SCOPED_TRACE (juce::String (r.generation) + " " + juce::String (r.effect) + "/" + juce::String (r.p)
                      + (r.controller ? " controller" : ""));
        useGeneration (r.generation);
        auto clock = std::make_shared<ManualProtocolClock>();
        panel.setPanelClock (clock);
        panel.show (r.effect, &protocol, true);
        auto& changed = panel.add (new RefreshChangingWidget ("CHANGED", r.p));
        changed.midiController = r.controller;
        auto& watched = spy ("WATCHED", 200);
        document.values = { { r.p, 1.0f } };

        // Each refresh finds the watched widget behind the document.
        auto refreshes = [&]
        {
            document.values[200] = (float) (watched.getIntValue() + 1);
            const int before = watched.sets;
            clock->advance (1);
            return watched.sets - before;
        };

        panel.changeListenerCallback (&changed);
        EXPECT_EQ (panel.isTimerRunning (EffectsLayoutManager::delayedRefreshTimer), r.refreshed);
        clock->advance (EffectsLayoutManager::delayedRefreshMs - 2);
        EXPECT_EQ (refreshes(), 0);
        EXPECT_EQ (refreshes(), r.refreshed ? 1 : 0);

        clock->advance (EffectsLayoutManager::delayedRefreshMs - 2);
        EXPECT_EQ (refreshes(), 0);
        EXPECT_EQ (refreshes(), r.repeats ? 1 : 0);
        EXPECT_EQ (panel.isTimerRunning (EffectsLayoutManager::delayedRefreshTimer), r.repeats);

        panel.deleteAllChildren();
        panel.setPanelClock (nullptr);
    }
}

TEST_F (WidgetRefresh, AChangeThatIsNoTriggerStopsTheRepeatingRefresh)
{
    for (int generation : { 1, 2 })
    {
        SCOPED_TRACE (generation);
        useGeneration (generation);
        auto clock = std::make_shared<ManualProtocolClock>();
        panel.setPanelClock (clock);
        panel.show (114, &protocol, true);
        auto& tempo = panel.add (new RefreshChangingWidget ("TEMPO", 13));
        auto& level = panel.add (new RefreshChangingWidget ("LEVEL", 20));

        panel.changeListenerCallback (&tempo);
        clock->advance (3 * EffectsLayoutManager::delayedRefreshMs);
        EXPECT_TRUE (panel.isTimerRunning (EffectsLayoutManager::delayedRefreshTimer));

        panel.changeListenerCallback (&level);
        EXPECT_FALSE (panel.isTimerRunning (EffectsLayoutManager::delayedRefreshTimer));

        panel.deleteAllChildren();
        panel.setPanelClock (nullptr);
    }
}
