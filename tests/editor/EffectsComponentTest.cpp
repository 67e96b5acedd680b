// The effect selector bar and the loading half of the editor panel, on the data that ships: the
// grid's selection messages, the bar's look per effect type, the menus the panel fills, the page
// it shows, the polling decision and the entry points kept for completeness.
#include "editor/EffectsComponent.h"
#include "support/QueuedMessages.h"
#include "editor/EffectsLayoutManager.h"
#include "config/LayoutXml.h"
#include "config/ModalRunner.h"
#include "config/ConfigManager.h"
#include "config/ProfileManager.h"
#include "config/SettingsGlobals.h"
#include "config/SkinManager.h"
#include "document/KestrixFilter.h"
#include "engine/gen2/engine2.h"
#include "platform/SpecialFolders.h"
#include "widgets/KestrixDisplayMenu.h"
#include "widgets/KestrixToggleButton.h"
#include <gtest/gtest.h>
#include <functional>

namespace
{
struct BarModel { const char* name; int index; };
void PrintTo (const BarModel& m, std::ostream* os)   { *os << m.name; }

const BarModel barModels[] = { { "Granite", 1 }, { "Quartz", 3 } };

void pumpMessages()
{
    deliverQueuedMessages();   // what is queued arrives however long each delivery takes
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

juce::String shownPageName (EffectsLayoutManager& panel)
{
    for (auto* tab : panel.getTabs())
        if (tab->getToggleState())
            return tab->getName();
    return {};
}

// The selection message the grid sends for a block.
juce::String selection (const char* kind, int id)
{
    return juce::String ("Message_GridFilterSelected") + kind + juce::String (id);
}

class SelectorBar : public ::testing::TestWithParam<BarModel>
{
protected:
    void SetUp() override
    {
        savedModel = DefaultProfile.load();
        DefaultProfile = GetParam().index;

        ASSERT_TRUE (ConfigManager::getInstance()->loadDefaultConfig (false));
        for (auto& q : ModalRunner::takeAskedQuestions())
            ADD_FAILURE() << q.title << ": " << q.message;
        const auto program = platform::programFolder();
        ASSERT_TRUE (ProfileManager::getInstance()->loadDocument (
                         program.getChildFile ("Profiles").getChildFile (GetParam().name).getChildFile ("default.profile")).wasOk());

        // The bar takes its images and typefaces through the skin singleton, as the program does.
        skin = SkinManager::getInstance();
        ASSERT_EQ (skin->loadSkinDocument (program.getChildFile ("Skins/Obsidian/Obsidian.sorvy")), juce::String());

        document = std::make_unique<KestrixFilter>();
        bar = std::make_unique<EffectsComponent> (document.get(), nullptr, ConfigManager::getInstance(), skin,
                                                  nullptr, &strip);
    }

    void TearDown() override
    {
        bar.reset();
        document.reset();
        DefaultProfile = savedModel;
    }

    bool secondGeneration() const   { return GetParam().index == 3; }

    void select (const juce::String& message)
    {
        strip.sendActionMessage (message);
        pumpMessages();
    }

    EffectsLayoutManager& panel()   { return *bar->getLayoutManager(); }

    juce::ActionBroadcaster strip;
    SkinManager* skin = nullptr;
    std::unique_ptr<KestrixFilter> document;
    std::unique_ptr<EffectsComponent> bar;
    int savedModel = 0;
};
}

//==============================================================================
TEST (SelectionMessage, GivesKindAndEffectId)
{
    struct Case { const char* message; int kind; int id; };
    const Case cases[] = {
        { "Message_GridFilterSelected_NEW_105", 1, 105 },
        { "Message_GridFilterSelected_SELECTED_106", 2, 106 },
        { "Message_GridFilterSelected_PASTED_107", 3, 107 },
        { "Message_GridFilterSelected_SELECTED_NEW_108", 1, 108 },    // NEW is tested first
        { "Message_GridFilterSelected_119", 0, 119 },
        { "Message_GridFilterSelected_Effect_139", 0, 139 },
        { "Message_GridFilterSelected", 0, 0 },                        // no number: no effect
        { "Message_GridFilterSelected_-1", 0, -1 },
        { "Message_GridFilterSelected_99999999999", 0, 0 },            // no int: no effect
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.message);
        EXPECT_EQ (EffectsComponent::parseSelectionKind (c.message), c.kind);
        EXPECT_EQ (EffectsComponent::parseTrailingEffectId (c.message), c.id);
    }
}

TEST (PollingDecision, FollowsTheSettingsOnTheSecondGenerationOnly)
{
    const int saved[] = { ParamPolling.load(), ParamPollingUSB.load(), USBConnect.load(), ParamPollingPlaceEffect.load(),
                          ParamPollingSelectEffect.load(), ParamPollingParamChange.load(), ParamPollingModelSelect.load() };
    ParamPolling = 1; ParamPollingUSB = 1; USBConnect = 1;
    ParamPollingPlaceEffect = 1; ParamPollingSelectEffect = 1; ParamPollingParamChange = 1; ParamPollingModelSelect = 0;

    struct Case { const char* what; bool gen2, protocol; int kind, id, previous; bool enabled, typeQuery, afterEdit; };
    const Case cases[] = {
        { "new block",                  true,  true,  1, 106, 110, true,  true,  true },
        { "selected block",             true,  true,  2, 106, 110, true,  true,  true },
        { "the same block again",       true,  true,  2, 106, 106, true,  false, true },
        { "the same id placed anew",    true,  true,  1, 106, 106, true,  true,  true },
        { "pasted",                     true,  true,  3, 106, 110, true,  false, true },
        { "reload",                     true,  true,  0, 106, 110, true,  false, true },
        { "no protocol",                true,  false, 1, 106, 110, false, false, false },
        { "first generation",           false, true,  1, 106, 110, false, false, false },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto d = EffectsLayoutManager::decidePolling (c.gen2, c.protocol, c.kind, c.id, c.previous);
        EXPECT_EQ (d.enabled, c.enabled);
        EXPECT_EQ (d.typeQuery, c.typeQuery);
        EXPECT_EQ (d.afterEdit, c.afterEdit);
    }

    // Each of the three switches turns polling off; the place and select settings each gate their
    // own kind; either edit setting arms the poll after an edit.
    for (auto* gate : { &ParamPolling, &ParamPollingUSB, &USBConnect })
    {
        *gate = 0;
        EXPECT_FALSE (EffectsLayoutManager::decidePolling (true, true, 1, 106, 110).enabled);
        *gate = 1;
    }
    ParamPollingPlaceEffect = 0;
    EXPECT_FALSE (EffectsLayoutManager::decidePolling (true, true, 1, 106, 110).typeQuery);
    EXPECT_TRUE (EffectsLayoutManager::decidePolling (true, true, 2, 106, 110).typeQuery);
    ParamPollingSelectEffect = 0;
    EXPECT_FALSE (EffectsLayoutManager::decidePolling (true, true, 2, 106, 110).typeQuery);
    ParamPollingParamChange = 0;
    EXPECT_FALSE (EffectsLayoutManager::decidePolling (true, true, 2, 106, 110).afterEdit);
    ParamPollingModelSelect = 1;
    EXPECT_TRUE (EffectsLayoutManager::decidePolling (true, true, 2, 106, 110).afterEdit);

    ParamPolling = saved[0]; ParamPollingUSB = saved[1]; USBConnect = saved[2]; ParamPollingPlaceEffect = saved[3];
    ParamPollingSelectEffect = saved[4]; ParamPollingParamChange = saved[5]; ParamPollingModelSelect = saved[6];
}

//==============================================================================
TEST_P (SelectorBar, ConstructionShowsTheDummyLookAndLoadsNothing)
{
    EXPECT_EQ (bar->getName(), "EffectsEditor");
    EXPECT_EQ (bar->getBounds(), juce::Rectangle<int> (0, 0, 1024, 256));
    EXPECT_EQ (panel().getBounds(), juce::Rectangle<int> (0, 0, 1024, 256));
    EXPECT_TRUE (bar->isInitialised());
    EXPECT_EQ (bar->getLayoutName(), "Dummy");
    EXPECT_EQ (bar->getEffectNameText(), "(No Effect)");
    EXPECT_EQ (panel().getEffectId(), -1);
    EXPECT_FALSE (panel().isPageBuilt());
    EXPECT_TRUE (panel().getWidgets().empty());

    // The shipped style has both menus and the switch; the panel reaches the same widgets.
    ASSERT_NE (bar->getTypeMenu(), nullptr);
    ASSERT_NE (bar->getXYToggle(), nullptr);
    EXPECT_EQ (panel().getTypeMenu(), bar->getTypeMenu());
    EXPECT_EQ (panel().getSubtypeMenu(), bar->getSubtypeMenu());
    EXPECT_EQ (panel().getXYToggle(), bar->getXYToggle());
    EXPECT_EQ (panel().getEffectsComponent(), bar.get());

    // The size the layout asked for only holds until the bar lays out: then 196 x 60.
    bar->resized();
    EXPECT_EQ (bar->getTypeMenu()->getBounds(), juce::Rectangle<int> (8, 62, 196, 60));
    EXPECT_EQ (bar->getSubtypeMenu()->getBounds(), juce::Rectangle<int> (8, 124, 196, 60));

    // Painting before anything is selected draws the dummy look without loading.
    juce::Image canvas (juce::Image::ARGB, 1024, 256, true);
    juce::Graphics g (canvas);
    bar->paintEntireComponent (g, false);
    EXPECT_FALSE (panel().isPageBuilt());
}

TEST_P (SelectorBar, ASelectionLoadsTheEffectWithItsMenusAndPage)
{
    select (selection ("_SELECTED_", 106));   // the first amp

    EXPECT_EQ (bar->getLayoutName(), "Amp");
    EXPECT_EQ (bar->getEffectId(), 106);
    EXPECT_EQ (panel().getEffectId(), 106);
    EXPECT_EQ (panel().getLoadKind(), 2);
    EXPECT_EQ (panel().getLayoutName(), "Amp");
    ASSERT_TRUE (panel().isPageBuilt());
    EXPECT_FALSE (panel().getWidgets().empty());
    EXPECT_FALSE (panel().getTabs().empty());

    // The amp's type list is the profile's texts of its type parameter (one per amp model).
    auto* typeMenu = bar->getTypeMenu();
    ASSERT_NE (typeMenu, nullptr);
    EXPECT_GT (typeMenu->getNumItems(), 1);
    EXPECT_TRUE (typeMenu->isVisible());
    if (! secondGeneration())
        EXPECT_EQ (typeMenu->getParameterName(), "DISTORT_TYPE");

    // No subtype on the shipped amp: the subtype menu is empty, unbound and hidden.
    EXPECT_EQ (panel().getSubtypeParameterId(), -1);
    EXPECT_EQ (bar->getSubtypeMenu()->getNumItems(), 0);
    EXPECT_FALSE (bar->getSubtypeMenu()->isVisible());

    // The X/Y switch: hidden on the first generation; on the second it follows the block.
    auto* toggle = bar->getXYToggle();
    ASSERT_NE (toggle, nullptr);
    if (! secondGeneration())
        EXPECT_FALSE (toggle->isVisible());
    else if (auto* block = findEngineBlockById (106))
        EXPECT_EQ (toggle->isVisible(), block->common_param_index != 0);
}

TEST_P (SelectorBar, SelectingASecondBlockOfTheSameTypeKeepsTheMenusAndStillLoads)
{
    select (selection ("_SELECTED_", 106));
    auto* typeMenu = bar->getTypeMenu();
    auto* toggle = bar->getXYToggle();

    // The layout name is compared ignoring case: the same look, the same widgets.
    bar->readEffectLayout ("AMP", 107, 2);
    EXPECT_EQ (bar->getTypeMenu(), typeMenu);
    EXPECT_EQ (bar->getXYToggle(), toggle);
    EXPECT_EQ (panel().getEffectId(), 107);
    EXPECT_TRUE (panel().isPageBuilt());

    // Another type rebuilds them.
    select (selection ("_SELECTED_", 112));   // a delay
    EXPECT_EQ (bar->getLayoutName(), "Delay");
    EXPECT_NE (bar->getTypeMenu(), nullptr);
    EXPECT_EQ (panel().getTypeMenu(), bar->getTypeMenu());
    EXPECT_EQ (panel().getEffectId(), 112);
}

TEST_P (SelectorBar, ATypeMenuWithFewerThanTwoItemsIsHiddenAndItsBackgroundNotDrawn)
{
    // The graphic EQ has no type parameter and a single variant.
    select (selection ("_SELECTED_", 102));
    ASSERT_EQ (bar->getLayoutName(), "Graphic EQ");
    ASSERT_NE (bar->getTypeMenu(), nullptr);
    EXPECT_LT (bar->getTypeMenu()->getNumItems(), 2);
    EXPECT_FALSE (bar->getTypeMenu()->isVisible());
    EXPECT_TRUE (panel().isPageBuilt());
}

TEST_P (SelectorBar, ATabChosenForAnEffectComesBackUntilTheSkinChanges)
{
    select (selection ("_SELECTED_", 106));
    const auto tabs = panel().getTabs();
    ASSERT_GE (tabs.size(), 2u);
    const auto first = tabs.front()->getName();
    const auto chosen = tabs.back()->getName();
    ASSERT_NE (first, chosen);
    EXPECT_EQ (shownPageName (panel()), first);

    tabs.back()->triggerClick();
    pumpMessages();
    EXPECT_EQ (shownPageName (panel()), chosen);
    EXPECT_EQ (panel().getLastPageNames()[106], chosen);

    select (selection ("_SELECTED_", 112));
    select (selection ("_SELECTED_", 106));
    EXPECT_EQ (shownPageName (panel()), chosen);

    // Another block of the same type starts on its own first page.
    select (selection ("_SELECTED_", 107));
    EXPECT_EQ (shownPageName (panel()), first);

    bar->applySkin();
    select (selection ("_SELECTED_", 106));
    EXPECT_EQ (shownPageName (panel()), first);
}

TEST_P (SelectorBar, TheTypeMenuListsVariantsOrTheProfilesTexts)
{
    auto* config = ConfigManager::getInstance()->getConfigXml();
    auto entry = [config] (const juce::String& type) -> juce::XmlElement*
    {
        for (auto* e : config->getChildByName ("EffectLayouts")->getChildWithTagNameIterator ("EditorControls"))
            if (e->getStringAttribute ("name") == type)
                return e;
        return nullptr;
    };

    // In step with the type: one item per variant, the first selected, bound to the block.
    auto* delay = entry ("Delay");
    ASSERT_NE (delay, nullptr);
    juce::StringArray variants;
    for (auto* v : delay->getChildByName ("EffectVariants")->getChildWithTagNameIterator ("EffectVariant"))
        variants.add (v->getStringAttribute ("name"));
    delay->setAttribute ("syncVariantsToType", "true");
    select (selection ("_SELECTED_", 112));
    EXPECT_EQ (bar->getTypeMenu()->getItems(), variants);
    EXPECT_EQ (bar->getTypeMenu()->getShownText(), variants[0]);
    EXPECT_EQ (bar->getTypeMenu()->getEffectId(), 112);

    // Otherwise the profile's value texts of the type parameter: the delay's types, on both
    // generations.
    delay->setAttribute ("syncVariantsToType", "false");
    select (selection ("_SELECTED_", 113));
    ASSERT_EQ (bar->getLayoutName(), "Delay");
    const auto items = bar->getTypeMenu()->getItems();
    EXPECT_GT (items.size(), 1);
    for (auto& item : items)
        EXPECT_TRUE (item.isNotEmpty());
    EXPECT_TRUE (items.contains (bar->getTypeMenu()->getShownText()));
}

TEST_P (SelectorBar, TheTempoMessageRefreshesALoadedPageAndOtherMessagesAreIgnored)
{
    select ("Message_TempoChanged");
    EXPECT_FALSE (panel().isPageBuilt());

    select (selection ("_SELECTED_", 106));
    panel().setPollingIdle (false);
    select ("Message_TempoChanged");
    EXPECT_TRUE (panel().isPollingIdle());

    select ("Message_SomethingElse_112");
    EXPECT_EQ (panel().getEffectId(), 106);
}

TEST_P (SelectorBar, TheEntryPointsNothingCallsStillWork)
{
    EXPECT_EQ (panel().findEffectIdByType ("Amp"), 106);
    EXPECT_EQ (panel().findEffectIdByType ("NoSuchType"), -1);
    EXPECT_EQ (EffectsLayoutManager::noEffectId ("112"), -1);

    panel().loadEffectEditorByType ("Delay");
    EXPECT_EQ (panel().getEffectId(), 112);
    EXPECT_EQ (panel().getLoadKind(), 0);
    EXPECT_TRUE (panel().isPageBuilt());

    auto* variants = panel().getEffectVariants();
    ASSERT_NE (variants, nullptr);
    auto* last = variants->getChildElement (variants->getNumChildElements() - 1);
    panel().buildVariantPages (last->getStringAttribute ("name"));
    EXPECT_EQ (panel().getCurrentVariant(), last);
    panel().buildVariantPages ("no such variant");
    EXPECT_EQ (panel().getCurrentVariant(), last);
}

TEST_P (SelectorBar, ThePinnedIconSitsUnderTheNameText)
{
    auto* layout = skin->getEditorSkinRoot()->getChildByName ("EffectLayouts")->getChildElement (0);
    ASSERT_NE (layout, nullptr);
    const auto name = layout->getStringAttribute ("name");
    const int iconY = layout->getIntAttribute ("iconPositionY");
    juce::Image canvas (juce::Image::ARGB, 1024, 256, true);

    bar->readEffectLayout (name, 0, 0);
    {
        juce::Graphics g (canvas);
        bar->paintEntireComponent (g, false);
    }
    EXPECT_EQ (bar->getLastIconPosition().y, iconY);

    layout->setAttribute ("pinIconToTextBottom", "true");
    bar->readEffectLayout ("Dummy", 0, 0);
    bar->readEffectLayout (name, 0, 0);
    {
        juce::Graphics g (canvas);
        bar->paintEntireComponent (g, false);
    }
    layout->removeAttribute ("pinIconToTextBottom");
    EXPECT_TRUE (bar->isIconPinnedToText());

    // "(No Effect)" takes one line.
    const auto textRect = parseRectangleAttribute (layout->getStringAttribute ("textRect"));
    const float fontHeight = juce::Font ((float) layout->getDoubleAttribute ("textSize")).getHeight();
    EXPECT_NEAR (bar->getLastIconPosition().y, iconY + (int) ((float) textRect.getY() + fontHeight), 2);
}

TEST_P (SelectorBar, ASelectionWithoutAnEffectLeavesNoPageBehind)
{
    // A deleted block is announced as effect 0: the bar says "(No Effect)", and the deleted
    // effect's knobs must go with it.
    select (selection ("_SELECTED_", 106));
    ASSERT_TRUE (panel().isPageBuilt());
    select ("Message_GridFilterSelected_0");
    EXPECT_EQ (bar->getEffectNameText(), "(No Effect)");
    EXPECT_FALSE (panel().isPageBuilt());
    EXPECT_TRUE (panel().getWidgets().empty());
    EXPECT_TRUE (panel().getTabs().empty());
}

TEST_P (SelectorBar, TheKeyboardStaysWithTheWindowNotOnWidgetsAPageRebuildDeletes)
{
    // A Return must reach nothing the user did not choose: tabs, the bar's menus and its X/Y
    // switch never hold the focus, nor does the panel, which would hold it with no ring; a
    // click on it leaves the keyboard where it was.
    select (selection ("_SELECTED_", 106));
    EXPECT_FALSE (panel().getWantsKeyboardFocus());
    EXPECT_FALSE (panel().getMouseClickGrabsKeyboardFocus());
    ASSERT_FALSE (panel().getTabs().empty());
    for (auto* tab : panel().getTabs())
        EXPECT_FALSE (tab->getWantsKeyboardFocus()) << tab->getName();

    std::function<void (juce::Component&)> expectNoFocus = [&] (juce::Component& c)
    {
        EXPECT_FALSE (c.getWantsKeyboardFocus()) << c.getName();
        for (auto* child : c.getChildren())
            expectNoFocus (*child);
    };
    expectNoFocus (*bar->getTypeMenu());
    expectNoFocus (*bar->getSubtypeMenu());
    expectNoFocus (*bar->getXYToggle());
}

TEST_P (SelectorBar, AClickOnTheXYSwitchSwitchesTheBlocksSetAndTheSwitchShowsIt)
{
    if (! secondGeneration())
        GTEST_SKIP() << "the first generation has no X/Y sets";

    // The first effect whose block has X/Y sets.
    int id = 0;
    for (int candidate = 100; candidate <= 169 && id == 0; ++candidate)
        if (auto* block = findEngineBlockById (candidate); block != nullptr && block->common_param_index != 0)
            id = candidate;
    ASSERT_NE (id, 0);
    select (selection ("_SELECTED_", id));
    auto* toggle = bar->getXYToggle();
    ASSERT_NE (toggle, nullptr);
    ASSERT_TRUE (toggle->isVisible());
    const double set = findEngineBlockById (id)->current_set != 0 ? 1.0 : 0.0;
    ASSERT_EQ (toggle->getValue(), set);

    toggle->getButton().triggerClick();
    pumpMessages();
    pumpMessages();
    const double other = 1.0 - set;
    EXPECT_EQ (findEngineBlockById (id)->current_set != 0 ? 1.0 : 0.0, other);
    EXPECT_EQ (toggle->getValue(), other);
    EXPECT_EQ (toggle->getButton().getToggleState(), other != 0.0);
}

TEST_P (SelectorBar, TheBarStopsListeningWhenDestroyed)
{
    bar.reset();
    // A message from the strip after the bar has gone reaches nobody.
    strip.sendActionMessage (selection ("_SELECTED_", 106));
    pumpMessages();
    SUCCEED();
}

INSTANTIATE_TEST_SUITE_P (Models, SelectorBar, ::testing::ValuesIn (barModels),
                          [] (const auto& info) { return std::string (info.param.name); });
