#include "library/OMXMLParserHelper.h"
#include "ControlsTestSupport.h"
#include "config/ModalRunner.h"
#include "config/ConfigTestFolder.h"
#include "config/ProfileManager.h"
#include "widgets/KestrixDisplayMenu.h"

using namespace controls_test;

namespace
{
struct Layout
{
    juce::Rectangle<int> label { 0, 22, 124, 12 };
    int fieldX = 0, fieldY = 0;
    int upX = 2, upY = 0, downX = 2, downY = 10;
};

class DisplayMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        addSkinImage ("dm_field.png", 124, 20, juce::Colours::black);
        for (auto name : { "dm_up.png", "dm_up_over.png", "dm_up_down.png", "dm_down.png", "dm_down_over.png", "dm_down_down.png" })
            addSkinImage (name, 14, 10, juce::Colours::grey);
        addSkinImage ("dm_marker.png", 10, 10, juce::Colours::grey);
        addSkinImage ("dm_marker_on.png", 10, 10, juce::Colours::red);
    }

    void TearDown() override   { ModalRunner::setMenuAnswerer ({}); }

    static std::unique_ptr<KestrixDisplayMenu> make (const Layout& l = Layout())
    {
        return std::make_unique<KestrixDisplayMenu> ("TYPE", "Type", "_widget_light.stf", juce::Colours::white, 11.0f,
                                                     juce::Justification::centred, l.label,
                                                     "dm_field.png", l.fieldX, l.fieldY,
                                                     "_lcd_display.stf", juce::Colours::orange, 14.0f,
                                                     juce::Rectangle<int> (4, 2, 116, 16), juce::Justification::centredLeft,
                                                     "dm_up.png", "dm_up_over.png", "dm_up_down.png", l.upX, l.upY,
                                                     "dm_down.png", "dm_down_over.png", "dm_down_down.png", l.downX, l.downY,
                                                     "dm_marker_on.png", "dm_marker.png", 2, 2);
    }

    static std::unique_ptr<KestrixDisplayMenu> makeWithItems (juce::StringArray texts, double firstValue = 0.0)
    {
        auto menu = make();
        for (auto& t : texts)
            menu->addItem (t);
        menu->setRange (firstValue, 0.0, 1.0, 0.0, 0.0, 1.0);
        return menu;
    }

    static juce::StringArray notes()
    {
        return { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    }

    // Answers the next popup with the item whose text matches, remembering what was offered.
    struct OfferedItem { juce::String text; int id; bool enabled, ticked; bool hasImage = false; };
    std::vector<OfferedItem> offered;
    std::vector<std::pair<juce::String, std::vector<OfferedItem>>> subMenus;

    void answerMenusWith (const juce::String& choice)
    {
        ModalRunner::setMenuAnswerer ([this, choice] (const juce::PopupMenu& menu, const juce::PopupMenu::Options&)
        {
            offered.clear();
            subMenus.clear();
            int answer = 0;
            for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
            {
                auto& item = it.getItem();
                if (item.subMenu != nullptr)
                {
                    std::vector<OfferedItem> inner;
                    for (juce::PopupMenu::MenuItemIterator sub (*item.subMenu, false); sub.next();)
                    {
                        auto& s = sub.getItem();
                        inner.push_back ({ s.text, s.itemID, s.isEnabled, s.isTicked });
                        if (s.text == choice)
                            answer = s.itemID;
                    }
                    subMenus.push_back ({ item.text, inner });
                }
                offered.push_back ({ item.text, item.itemID, item.isEnabled, item.isTicked, item.image != nullptr });
                if (item.text == choice)
                    answer = item.itemID;
            }
            return answer;
        });
    }
};
}

TEST_F (DisplayMenuTest, ValuesMapToItemsFromTheOffsetAndStepsWrap)
{
    auto menu = makeWithItems ({ "A", "B", "C" }, 10.0);
    ChangeCounter changes (*menu);

    EXPECT_EQ (menu->getMinimum(), 10.0);
    EXPECT_EQ (menu->getMaximum(), 12.0);
    EXPECT_EQ (menu->getRawMinimum(), 10.0);
    EXPECT_EQ (menu->getRawMaximum(), 12.0);
    EXPECT_EQ (menu->getInterval(), 1.0);
    EXPECT_EQ (menu->getScaleType(), "INT");

    menu->setValue (11.0, false);
    EXPECT_EQ (menu->getShownText(), "B");
    EXPECT_EQ (menu->getValue(), 11.0);
    EXPECT_EQ (changes.take(), 0);

    menu->setValue (12.0, false);
    menu->increment (1);
    EXPECT_EQ (menu->getShownText(), "A");
    menu->decrement (1);
    EXPECT_EQ (menu->getShownText(), "C");
    EXPECT_EQ (changes.take(), 1);   // coalesced: the listener reads the latest value

    menu->setValue (9.0, true);
    EXPECT_EQ (menu->getShownText(), "C");
    EXPECT_EQ (menu->getIntValue(), 12);
    EXPECT_EQ (changes.take(), 1);
}

TEST_F (DisplayMenuTest, ValuesFarOutsideTheListAreClamped)
{
    auto menu = makeWithItems ({ "A", "B", "C", "D" });

    struct Case { int index; const char* shown; };
    for (auto c : { Case { -1, "D" }, Case { 4, "A" }, Case { 2, "C" }, Case { 57, "D" }, Case { -9, "A" } })
    {
        menu->setSelectedIndex (c.index);
        EXPECT_EQ (menu->getShownText(), c.shown) << "index " << c.index;
        EXPECT_TRUE (juce::isPositiveAndBelow (menu->getSelectedIndex(), 4));
    }

    menu->setValue (255.0, false);
    EXPECT_EQ (menu->getShownText(), "D");
    EXPECT_EQ (menu->getValue(), 3.0);

    auto empty = make();
    empty->setValue (3.0, false);
    EXPECT_EQ (empty->getShownText(), "");
}

TEST_F (DisplayMenuTest, RangeFollowsTheListLengthAndTextSelection)
{
    auto menu = make();
    for (int i = 0; i < 12; ++i)
        menu->addItem (juce::String (i + 1));
    menu->setRange (1.0, 99.0, 5.0);
    EXPECT_EQ (menu->getMinimum(), 1.0);
    EXPECT_EQ (menu->getMaximum(), 12.0);
    EXPECT_EQ (menu->getInterval(), 1.0);

    auto named = makeWithItems ({ "X", "Y", "Y", "Z" });
    named->setSelectedIndex (3);
    named->selectItemByText ("W");
    EXPECT_EQ (named->getSelectedIndex(), 3);
    named->selectItemByText ("Y");
    EXPECT_EQ (named->getSelectedIndex(), 1);

    named->clearItems();
    EXPECT_EQ (named->getNumItems(), 0);
}

TEST_F (DisplayMenuTest, NoteModeShiftsTheShownNote)
{
    auto menu = makeWithItems (notes());

    menu->setNoteValue (0, 0, 3);
    EXPECT_TRUE (menu->isNoteMode());

    menu->setValue (10.0, false);
    EXPECT_EQ (menu->getSelectedIndex(), 1);
    EXPECT_EQ (menu->getShownText(), "C#");
    EXPECT_EQ (menu->getValue(), 10.0);

    menu->setValue (-5.0, false);   // note (-5 + 3) mod 12 = -2: the last item
    EXPECT_EQ (menu->getShownText(), "B");
    EXPECT_EQ (menu->getSelectedIndex(), 11);

    // A list shorter than an octave: the reduced note is still past its end.
    auto shortList = makeWithItems ({ "C", "D", "E", "F", "G" });
    shortList->setNoteValue (11, 11, 0);
    EXPECT_EQ (shortList->getShownText(), "G");
    shortList->setNoteValue (30, 30, 0);
    EXPECT_EQ (shortList->getShownText(), "G");
}

TEST_F (DisplayMenuTest, EnabledNoteRangeWrapsAroundTheOctave)
{
    auto menu = makeWithItems (notes());
    menu->setNoteValue (0, 0, 5);
    menu->setEnabledNoteRange (1, 9);   // 6..14

    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (menu->isItemEnabled (i), i >= 6 || i <= 2) << "item " << i;

    // The popup offers only the enabled notes; the answer selects a note and reports it.
    ChangeCounter changes (*menu);
    answerMenusWith ("G");
    menu->showDropDownList();
    ASSERT_EQ (offered.size(), 12u);
    EXPECT_FALSE (offered[4].enabled);
    EXPECT_TRUE (offered[7].enabled);
    EXPECT_EQ (menu->getSelectedIndex(), 7);
    EXPECT_EQ (menu->getShownText(), "G");
    EXPECT_EQ (menu->getValue(), 0.0 + (7 + 5) % 12);
    EXPECT_EQ (changes.take(), 1);

    // A range that ends inside the octave enables no more than itself.
    menu->setNoteValue (0, 0, 0);
    menu->setEnabledNoteRange (2, 4);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (menu->isItemEnabled (i), i >= 2 && i <= 4) << "item " << i;
}

TEST_F (DisplayMenuTest, RawPositionPicksTheItemItFallsOn)
{
    auto menu = makeWithItems ({ "A", "B", "C", "D" }, 5.0);
    ChangeCounter changes (*menu);

    struct Case { double raw; int index; };
    for (auto c : { Case { 30000.0, 1 }, Case { 0.0, 0 }, Case { 65533.0, 3 }, Case { 65534.0, 3 }, Case { 70000.0, 3 } })
    {
        menu->setRawPosition (c.raw, false);
        EXPECT_EQ (menu->getSelectedIndex(), c.index) << "raw " << c.raw;
        EXPECT_EQ (menu->getValue(), 5.0 + c.index);
    }
    EXPECT_EQ (changes.take(), 0);
    menu->setRawPosition (30000.0, true);
    EXPECT_EQ (changes.take(), 1);
}

TEST_F (DisplayMenuTest, PlainListIsAnsweredThroughTheModalRunner)
{
    auto menu = makeWithItems ({ "MONO", "STEREO", "PING-PONG" });
    menu->setSelectedIndex (0);
    ChangeCounter changes (*menu);

    answerMenusWith ("PING-PONG");
    menu->getListButton().triggerClick();
    runMessageLoop (20);

    ASSERT_EQ (offered.size(), 3u);
    EXPECT_TRUE (offered[0].ticked);
    EXPECT_EQ (offered[2].id, 3);
    EXPECT_EQ (menu->getShownText(), "PING-PONG");
    EXPECT_EQ (changes.take(), 1);

    // Dismissed: nothing changes and nothing is reported.
    answerMenusWith ("not offered");
    menu->showDropDownList();
    EXPECT_EQ (menu->getShownText(), "PING-PONG");
    EXPECT_EQ (changes.take(), 0);
}

TEST_F (DisplayMenuTest, FirstGenerationCabinetListNamesFactoryCabinetsAndGroupsUserOnes)
{
    ConfigTestFolder folder;
    DefaultProfile = 1;
    juce::String items;
    for (int i = 0; i < 39; ++i)
        items << " item" << i << "=\"Factory " << (i + 1) << "\"";
    folder.writeProfile ("Granite", "<PROFILE model=\"1\" majorVersion=\"7\" minorVersion=\"10\">"
                                    "<Parameter typeID=\"3\" effectType=\"Cab\" effectID=\"108\" paramID=\"0\"" + items + "/>"
                                    "</PROFILE>");
    ASSERT_TRUE (ProfileManager::getInstance()->loadProfileForModel());

    auto menu = make();
    menu->setEffectId (109);
    menu->setParameterId (2);
    for (int i = 0; i < 45; ++i)
        menu->addItem ("cab " + juce::String (i));
    menu->setRange (0.0);

    EXPECT_EQ (menu->getItems()[0], "Factory 1");
    EXPECT_EQ (menu->getItems()[38], "Factory 39");
    EXPECT_EQ (menu->getItems()[39], "cab 39");   // no device cabinet list: the given text stays

    // The skin's cabinet icon marks the user cabinets' submenu.
    auto skin = juce::parseXML (R"(<OMSKIN><FILETYPES><TYPE name="CAB" icon="dm-cab.png"/></FILETYPES></OMSKIN>)");
    juce::ImageCache::addImageToCache (juce::Image (juce::Image::ARGB, 4, 4, true), juce::String ("dm-cab.png").hashCode64());
    OMXMLParserHelper::getInstance()->setSkinRoot (skin.get());

    menu->setValue (41.0, false);
    ChangeCounter changes (*menu);
    answerMenusWith ("Factory 3");
    menu->showDropDownList();
    OMXMLParserHelper::getInstance()->setSkinRoot (nullptr);
    EXPECT_TRUE (offered[39].hasImage);
    EXPECT_FALSE (offered[0].hasImage);

    ASSERT_EQ (offered.size(), 40u);
    EXPECT_EQ (offered[38].text, "Factory 39");
    ASSERT_EQ (subMenus.size(), 1u);
    EXPECT_EQ (subMenus[0].first, "USER CABS");
    EXPECT_TRUE (offered[39].ticked);
    ASSERT_EQ (subMenus[0].second.size(), 6u);
    EXPECT_TRUE (subMenus[0].second[2].ticked);
    EXPECT_EQ (subMenus[0].second[5].id, 45);

    EXPECT_EQ (menu->getShownText(), "Factory 3");
    EXPECT_EQ (changes.take(), 1);

    // A factory selection leaves the submenu unticked.
    menu->showDropDownList();
    EXPECT_FALSE (offered[39].ticked);

    // Any other parameter of the cabinet block keeps the given texts.
    auto other = make();
    other->setEffectId (109);
    other->setParameterId (1);
    other->addItem ("LOW");
    EXPECT_EQ (other->getItems()[0], "LOW");
}

TEST_F (DisplayMenuTest, LayoutIsShiftedSoNothingStartsAboveOrLeftOfTheOrigin)
{
    {
        Layout l;
        l.fieldY = 5; l.label = { 0, -5, 124, 12 }; l.upY = 10; l.downY = 20;
        auto menu = make (l);
        EXPECT_EQ (menu->getFieldOrigin(), juce::Point<int> (0, 10));
        EXPECT_EQ (menu->getLabelBounds().getY(), 0);
        EXPECT_EQ (menu->getUpButton().getPosition(), juce::Point<int> (126, 20));
        EXPECT_EQ (menu->getHeight(), 20 + 10 + 10);
    }
    {
        Layout l;
        l.fieldY = 10; l.label = { 0, -5, 124, 12 }; l.upY = 0; l.downY = 10;
        auto menu = make (l);
        EXPECT_EQ (menu->getFieldOrigin(), juce::Point<int> (0, 10));
        EXPECT_EQ (menu->getLabelBounds().getY(), 5);
    }
    {
        Layout l;
        l.fieldX = -10; l.label = { -4, 22, 60, 12 };
        auto menu = make (l);
        EXPECT_EQ (menu->getFieldOrigin().x, 0);
        EXPECT_EQ (menu->getLabelBounds().getX(), 6);
        EXPECT_EQ (menu->getListButton().getBounds(), juce::Rectangle<int> (0, 0, 124, 20));
    }
    {
        Layout l;   // nothing negative: the larger of the field-and-buttons and the label extents
        auto menu = make (l);
        EXPECT_EQ (menu->getWidth(), 124 + 2 + 14);
        EXPECT_EQ (menu->getHeight(), 34);
        EXPECT_EQ (menu->getMarkerPosition(), juce::Point<int> (126, 2));
    }
}

TEST_F (DisplayMenuTest, ButtonsWheelAndDoubleClickDriveTheValue)
{
    auto menu = makeWithItems ({ "A", "B", "C" });
    menu->setSelectedIndex (0);
    ChangeCounter changes (*menu);

    menu->getDownButton().triggerClick();
    runMessageLoop (20);
    EXPECT_EQ (menu->getShownText(), "B");
    menu->getUpButton().triggerClick();
    runMessageLoop (20);
    EXPECT_EQ (menu->getShownText(), "A");
    EXPECT_GE (changes.take(), 1);

    juce::MouseWheelDetails wheel {};
    wheel.deltaY = -0.195f;   // one notch as X11 reports it
    menu->mouseWheelMove (leftClick (*menu), wheel);
    EXPECT_EQ (menu->getShownText(), "B");
    wheel.deltaY = 0.0f;
    menu->mouseWheelMove (leftClick (*menu), wheel);
    EXPECT_EQ (menu->getShownText(), "B");
    wheel.deltaY = 0.195f;
    menu->mouseWheelMove (leftClick (*menu, &menu->getListButton()), wheel);   // as the list button's listener
    EXPECT_EQ (menu->getShownText(), "B");
    menu->mouseWheelMove (leftClick (*menu), wheel);
    EXPECT_EQ (menu->getShownText(), "A");
    changes.take();

    menu->mouseDoubleClick (leftClick (*menu, &menu->getListButton(), 2));
    EXPECT_EQ (changes.take(), 1);
    EXPECT_TRUE (menu->consumeResetRequest());
    EXPECT_FALSE (menu->consumeResetRequest());
    menu->mouseDoubleClick (leftClick (*menu, &menu->getUpButton(), 2));
    EXPECT_FALSE (menu->consumeResetRequest());
}

TEST_F (DisplayMenuTest, LockedMenuIsDimmedToFivePercentAndTakesNoInput)
{
    auto menu = makeWithItems ({ "A", "B", "C" });
    menu->setSelectedIndex (1);
    menu->setLocked (true);
    ChangeCounter changes (*menu);

    auto* effect = dynamic_cast<ReduceOpacityEffect*> (menu->getComponentEffect());
    ASSERT_NE (effect, nullptr);
    EXPECT_FLOAT_EQ (effect->getOpacity(), 0.05f);

    int asked = 0;
    ModalRunner::setMenuAnswerer ([&] (const juce::PopupMenu&, const juce::PopupMenu::Options&) { ++asked; return 1; });
    menu->getDownButton().triggerClick();
    menu->getListButton().triggerClick();
    runMessageLoop (20);
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = -1.0f;
    menu->mouseWheelMove (leftClick (*menu), wheel);
    menu->mouseDoubleClick (leftClick (*menu, &menu->getListButton(), 2));

    EXPECT_EQ (asked, 0);
    EXPECT_EQ (menu->getShownText(), "B");
    EXPECT_FALSE (menu->consumeResetRequest());
    EXPECT_EQ (changes.take(), 0);

    menu->setLocked (false);
    EXPECT_EQ (menu->getComponentEffect(), nullptr);
}

TEST_F (DisplayMenuTest, ModifierMarkerFollowsTheGenerationsAttachRule)
{
    for (auto [model, index, shown] : { std::tuple { 1, 0, true }, { 3, 0, false }, { 3, 2, true }, { 1, -1, false } })
    {
        ModelScope scope (model);
        auto menu = make();
        menu->setModifierIndex (index);
        EXPECT_EQ (menu->isModifierMarkerShown(), shown) << "model " << model << ", index " << index;
    }
}
