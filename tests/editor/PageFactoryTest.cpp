#include "editor/PageFactoryTestSupport.h"
#include "support/QueuedMessages.h"
#include "widgets/GraphDescriptor.h"
#include "widgets/KestrixDisplayMenu.h"
#include "widgets/KestrixGraph.h"
#include "widgets/KestrixKnob.h"
#include "widgets/KestrixSlider.h"
#include "widgets/KestrixToggleButton.h"

namespace
{
    // A subtype menu as the selector bar holds one: items 0..3, valued from 0.
    std::unique_ptr<KestrixDisplayMenu> makeSubtypeMenu()
    {
        auto menu = std::make_unique<KestrixDisplayMenu> ("SUBTYPE", "", "", juce::Colours::white, 12.0f,
                                                          juce::Justification (33), juce::Rectangle<int>(), "", 0, 0,
                                                          "", juce::Colours::white, 12.0f, juce::Rectangle<int>(),
                                                          juce::Justification (33), "", "", "", 0, 0, "", "", "", 0, 0,
                                                          "", "", 0, 0);
        for (auto text : { "0", "1", "2", "3" })
            menu->addItem (text);
        menu->setRange (0.0);
        return menu;
    }
}

TEST_F (PageFactoryTest, ControlsTakeTheirPlacesAlongTheRunningX)
{
    useGeneration (2);
    build (120, "MAIN");
    ASSERT_TRUE (panel->isPageBuilt());

    // Rows of spacing 60 from x 100: a large menu takes one spacing more, a plain menu half of
    // one, a small menu none; offsetX stays added for the rest of the row, offsetY only moves its
    // own control; a second Parameters element continues below the first; a control skipped for
    // its subtype leaves no gap, one without metadata or of an unknown type ("Knob") leaves one.
    const std::vector<juce::Point<int>> expected {
        { 100, 40 },  { 160, 40 },  { 280, 40 },
        { 100, 110 }, { 160, 110 }, { 250, 110 },
        { 100, 180 }, { 160, 180 }, { 220, 180 },
        { 110, 250 }, { 170, 246 }, { 230, 250 },
        { 100, 320 },               { 220, 320 },
                      { 160, 390 },
        { 800, 44 },  { 850, 44 },   // the Mixer section, from its own origin and spacing
    };
    EXPECT_EQ (widgetPositions(), expected);
}

TEST_F (PageFactoryTest, ControlsAreBoundToTheirParameterMetadata)
{
    useGeneration (2);
    build (120, "MAIN");

    // An integer knob runs over its value texts -12..12, whatever range the profile gives (0..24).
    auto* semis = dynamic_cast<KestrixKnob*> (widgetNamed ("ROWS_SEMIS"));
    ASSERT_NE (semis, nullptr);
    EXPECT_EQ (semis->getMinimum(), -12.0);
    EXPECT_EQ (semis->getMaximum(), 12.0);
    EXPECT_EQ (semis->getParameterId(), 3);
    EXPECT_EQ (semis->getScaleType(), "INT");

    // A parameter with a modifier id takes the modifier form, bound to the effect and modifier.
    auto* depth = dynamic_cast<KestrixSlider*> (widgetNamed ("ROWS_DEPTH"));
    ASSERT_NE (depth, nullptr);
    EXPECT_EQ (depth->getParameterId(), 4);
    EXPECT_EQ (depth->getModifierParameterId(), 3);
    EXPECT_EQ (depth->getEffectId(), 120);
    EXPECT_DOUBLE_EQ (depth->getInterval(), 0.1);

    auto* menu = dynamic_cast<KestrixDisplayMenu*> (widgetNamed ("ROWS_MENU"));
    ASSERT_NE (menu, nullptr);
    EXPECT_EQ (menu->getItems(), juce::StringArray ({ "LOW", "MID", "HIGH" }));
    EXPECT_EQ (menu->getParameterId(), 2);
    EXPECT_EQ (menu->getShownText(), "LOW");
    EXPECT_EQ (menu->getModifierParameterId(), -1);
}

TEST_F (PageFactoryTest, ThePageOfTheSubtypeIsBuiltUnderOneTabPerName)
{
    useGeneration (2);
    auto subtype = makeSubtypeMenu();
    panel->setSelectorMenus (nullptr, subtype.get());

    struct Case { int subtype; juce::String requested, control, graph; bool tabSelected; };
    const Case cases[] {
        { 3, "MAIN", "MODES_B", "PEQGraph", true },   // the page listed for subtype 3, with its monitor
        { 2, "MAIN", "MODES_A", "", true },           // "1, 2" holds 1 but not 2: the page for every subtype
        { 1, "MAIN", "MODES_C", "", true },
        { 0, "MAIN", "MODES_A", "", true },
        { 3, "NOPE", "MODES_A", "", false },          // no such page: the first that stands for subtype 3
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.subtype) + " " + c.requested);
        subtype->setSelectedIndex (c.subtype);
        build (121, c.requested);

        EXPECT_EQ (panel->getSubtypeValue(), c.subtype);
        ASSERT_EQ (panel->getWidgets().size(), 1u);
        EXPECT_EQ (panel->getWidgets()[0]->getParameterName(), c.control);
        EXPECT_EQ (panel->getGraphName(), c.graph);
        EXPECT_EQ (panel->getGraph() != nullptr, c.graph.isNotEmpty());

        const auto tabs = panel->getTabs();
        ASSERT_EQ (tabs.size(), 2u);
        EXPECT_EQ (tabs[0]->getName(), "MAIN");
        EXPECT_EQ (tabs[1]->getName(), "EXTRA");
        EXPECT_EQ (tabs[0]->getToggleState(), c.tabSelected);
        EXPECT_FALSE (tabs[1]->getToggleState());
    }

    // The panel outlives this menu: it lets go of it first, as the selector bar does.
    panel->setSelectorWidgets (nullptr, nullptr, nullptr);
}

TEST_F (PageFactoryTest, WithoutASubtypeEveryPageGivesATabAndTheSelectedOneStacksAbove)
{
    useGeneration (2);
    build (122, "TWO");

    const auto tabs = panel->getTabs();
    ASSERT_EQ (tabs.size(), 4u);
    const juce::StringArray names { "ONE", "ONE", "TWO", "THREE" };
    for (size_t i = 0; i < tabs.size(); ++i)
    {
        EXPECT_EQ (tabs[i]->getName(), names[(int) i]);
        EXPECT_EQ (tabs[i]->getBounds(), juce::Rectangle<int> (10 + 40 * (int) i, 2, 48, 18));
        EXPECT_EQ (tabs[i]->getToggleState(), i == 2);
    }

    // Overlapping tabs: the selected one above its left-hand neighbours, its right-hand ones below.
    auto z = [this] (juce::Button* tab) { return panel->getIndexOfChildComponent (tab); };
    EXPECT_LT (z (tabs[3]), z (tabs[0]));
    EXPECT_LT (z (tabs[0]), z (tabs[1]));
    EXPECT_LT (z (tabs[1]), z (tabs[2]));

    // A click on a tab builds that page.
    tabs[0]->triggerClick();
    deliverQueuedMessages();
    ASSERT_EQ (panel->getWidgets().size(), 1u);
    EXPECT_EQ (panel->getWidgets()[0]->getParameterName(), "TWINS_A");
    EXPECT_TRUE (panel->getTabs()[0]->getToggleState());
}

TEST_F (PageFactoryTest, ANamelessPageEndsTheBuildAfterTheTabsBeforeIt)
{
    useGeneration (2);
    build (123, "A");

    const auto tabs = panel->getTabs();
    ASSERT_EQ (tabs.size(), 2u);
    EXPECT_EQ (tabs[0]->getName(), "A");
    EXPECT_EQ (tabs[1]->getName(), "B");
    EXPECT_TRUE (panel->getWidgets().empty());
    EXPECT_FALSE (panel->isPageBuilt());
    EXPECT_EQ (panel->getGraphName(), "");
    EXPECT_EQ (panel->getGraph(), nullptr);
}

TEST_F (PageFactoryTest, EarlyEndsLeaveNoPageBuilt)
{
    useGeneration (2);

    // A good page first, so that what the early ends clear was set.
    build (121, "EXTRA");
    ASSERT_TRUE (panel->isPageBuilt());
    ASSERT_EQ (panel->getGraphName(), "PEQGraph");

    ASSERT_TRUE (panel->loadEffect (126));
    struct Case { int variant; juce::String page; bool background; };
    const Case cases[] {
        { 0, "NOKEY", false },      // the layout key is no attribute of the effect layout
        { 0, "NOLAYOUT", false },   // the key names no page layout
        { 0, "NOTAB", true },       // the widget style has no "tab"
        { 1, "", false },           // the variant has no page at all
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.page);
        panel->selectPage (c.variant);
        panel->buildPage (c.page);
        EXPECT_FALSE (panel->isPageBuilt());
        EXPECT_EQ (panel->getGraphName(), "");
        EXPECT_EQ (panel->getNumChildComponents(), 0);
        if (c.background)
            EXPECT_EQ (panel->getBackgroundImage().getWidth(), 1024);
    }
}

TEST_F (PageFactoryTest, ToggleIdsAndLooperBindingsFollowTheGeneration)
{
    struct Case { int generation, effectId; juce::String parameter; int id; std::atomic<int>* setting; };
    const Case cases[] {
        // The first generation names its switches by symbol, whatever id the configuration gives.
        { 1, 112, "DELAY_RECORD", 54, &looper1rec },
        { 1, 112, "DELAY_REVERSE", 58, &looper1rev },
        { 1, 113, "DELAY_RECORD", 54, &looper2rec },
        { 1, 112, "DELAY_SPREAD", 8, nullptr },
        { 1, 169, "LOOPER_RECORD", -1, nullptr },
        // The second generation takes the configuration's id; its looper is the block from 169 up.
        { 2, 169, "LOOPER_RECORD", 6, &looperrec },
        { 2, 169, "LOOPER_REVERSE", 10, &looperrev },
        { 2, 112, "DELAY_RECORD", 54, nullptr },
        { 2, 112, "DELAY_SPREAD", 30, nullptr },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.generation) + " " + juce::String (c.effectId) + " " + c.parameter);
        useGeneration (c.generation);
        build (c.effectId, "LOOPER");

        auto* toggle = dynamic_cast<KestrixToggleButton*> (widgetNamed (c.parameter));
        ASSERT_NE (toggle, nullptr);
        EXPECT_EQ (toggle->getParameterId(), c.id);
        EXPECT_EQ (toggle->isMidiController(), c.setting != nullptr);

        if (c.setting != nullptr)
        {
            // Bound to the setting itself: a later change of the controller number counts.
            const int saved = c.setting->load();
            EXPECT_EQ (toggle->getMidiControllerNumber(), saved);
            *c.setting = 77;
            EXPECT_EQ (toggle->getMidiControllerNumber(), 77);
            *c.setting = saved;
        }
    }

    // A switch whose parameter carries a modifier takes the modifier form in both generations.
    for (int generation : { 1, 2 })
    {
        useGeneration (generation);
        build (112, "LOOPER");
        auto* spread = widgetNamed ("DELAY_SPREAD");
        ASSERT_NE (spread, nullptr);
        EXPECT_EQ (spread->getModifierParameterId(), 7);
        EXPECT_EQ (spread->getEffectId(), 112);
        EXPECT_EQ (widgetNamed ("DELAY_RECORD")->getModifierParameterId(), -1);
    }
}

TEST_F (PageFactoryTest, TheSecondGenerationPitchTonicEditsTheNoteList)
{
    // Type id 17 on the second generation: the note list's texts, parameter 84.
    useGeneration (2);
    build (130, "SCALE");
    auto* tonic = dynamic_cast<KestrixDisplayMenu*> (widgetNamed ("PITCH_TONIC"));
    ASSERT_NE (tonic, nullptr);
    EXPECT_EQ (tonic->getParameterId(), 84);
    EXPECT_EQ (tonic->getNumItems(), 12);
    EXPECT_EQ (tonic->getShownText(), "C");

    // Another type id, or the first generation: a menu without metadata, which is skipped.
    build (124, "SCALE");
    EXPECT_TRUE (panel->getWidgets().empty());
    EXPECT_TRUE (panel->isPageBuilt());

    useGeneration (1);
    build (130, "SCALE");
    EXPECT_TRUE (panel->getWidgets().empty());
}

TEST_F (PageFactoryTest, GraphDescriptorsFollowTheGeneration)
{
    struct Case { int generation, effectId; juce::String page; GraphDescriptor* descriptor; };
    const Case cases[] {
        { 1, 131, "FilterGraph", &filterGraphDescriptors1[0] },
        { 1, 164, "FilterGraph", &filterGraphDescriptors1[2] },
        { 1, 125, "FilterGraph", nullptr },   // no curve rather than the page before's
        { 1, 125, "PEQGraph", &peqGraphDescriptor1 },
        { 1, 125, "ReverbEQ", nullptr },
        { 1, 125, "DelayEQ", nullptr },
        { 1, 125, "ControllersGraph", &controllersGraphDescriptor1 },
        { 1, 125, "Frame", nullptr },
        { 2, 131, "FilterGraph", getFilterGraphDescriptor (1) },
        { 2, 164, "FilterGraph", getFilterGraphDescriptor (3) },
        { 2, 125, "FilterGraph", nullptr },
        { 2, 125, "PEQGraph", getPeqGraphDescriptor() },
        { 2, 125, "ReverbEQ", getReverbEqGraphDescriptor() },
        { 2, 125, "DelayEQ", getDelayEqGraphDescriptor() },
        { 2, 125, "ControllersGraph", getControllersGraphDescriptor() },
        { 2, 125, "Frame", nullptr },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.generation) + " " + juce::String (c.effectId) + " " + c.page);
        useGeneration (c.generation);

        // A page with a curve first: the page after must not inherit it.
        build (c.effectId, "PEQGraph");
        ASSERT_NE (panel->getGraphDescriptor(), nullptr);

        panel->buildPage (c.page);
        EXPECT_TRUE (panel->isPageBuilt());
        EXPECT_EQ (panel->getGraphName(), c.page);
        EXPECT_EQ (panel->getGraphDescriptor(), c.descriptor);
        ASSERT_NE (panel->getGraph(), nullptr);
        EXPECT_EQ (panel->getGraph()->getGraphDescriptor(), c.descriptor);
        EXPECT_EQ (panel->getGraph()->getPosition(), juce::Point<int> (600, 30));
        EXPECT_TRUE (panel->getGraph()->isAlwaysOnTop());
        EXPECT_TRUE (panel->isTimerRunning (EffectsLayoutManager::graphRedrawTimer));
    }

    // "false" shows no graph.
    build (125, "None");
    EXPECT_TRUE (panel->isPageBuilt());
    EXPECT_EQ (panel->getGraphName(), "");
    EXPECT_EQ (panel->getGraph(), nullptr);
}
