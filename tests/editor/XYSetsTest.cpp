// The X/Y sets of second-generation effect blocks through the selector bar: the switch, the X/Y
// menu with its clipboard, and what the device peer receives.
#include "editor/EffectRoadTestSupport.h"
#include "config/ModalRunner.h"
#include "presets/PresetManager.h"
#include "config/XYClipboard.h"
#include "engine/gen2/engine2_tables.h"
#include "widgets/KestrixToggleButton.h"

namespace
{
// The engine blocks of the pool that keep two sets, by effect id.
std::vector<int> twoSetBlocks()
{
    std::vector<int> ids;
    for (int id = 100; id <= 168; ++id)
        if (auto* b = findEngineBlockById (id))
            if (b->common_param_index == 1 && b->params != nullptr && engine2_type_stride (b->type) > 4)
                ids.push_back (id);
    return ids;
}

int32_t* xySetWords (int id, int set)
{
    auto* b = findEngineBlockById (id);
    return b->params + set * engine2_type_stride (b->type);
}

int wordsPerSet (int id)   { return std::min (engine2_type_stride (findEngineBlockById (id)->type), 200); }

void fillSet (int id, int set, int32_t base)
{
    for (int i = 0; i < wordsPerSet (id); ++i)
        xySetWords (id, set)[i] = base + i;
}

bool setHolds (int id, int set, int32_t base)
{
    for (int i = 0; i < wordsPerSet (id); ++i)
        if (xySetWords (id, set)[i] != base + i)
            return false;
    return true;
}

juce::StringArray itemTexts (const juce::PopupMenu& menu, std::vector<bool>* enabled = nullptr)
{
    juce::StringArray texts;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        if (it.getItem().isSeparator)
            continue;
        texts.add (it.getItem().text);
        if (enabled != nullptr)
            enabled->push_back (it.getItem().isEnabled);
    }
    return texts;
}

struct XYRig
{
    XYRig()
    {
        ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 0; });
        // The program's preset manager carries the menu's copies out and stores the preset.
        PresetManager::getInstance();
        road.grid.loadEffectPool();
        ids = twoSetBlocks();
        // Two blocks of one type and one of another, all with X and Y.
        for (size_t i = 0; i < ids.size() && sameType < 0; ++i)
            for (size_t j = i + 1; j < ids.size(); ++j)
                if (findEngineBlockById (ids[i])->type == findEngineBlockById (ids[j])->type)
                {
                    first = ids[i];
                    sameType = ids[j];
                    break;
                }
        for (int id : ids)
            if (first >= 0 && findEngineBlockById (id)->type != findEngineBlockById (first)->type)
            {
                otherType = id;
                break;
            }
    }

    ~XYRig()   { ModalRunner::setAnswerer ({}); }

    void show (int id)
    {
        road.place (id);
        road.select (id, 2);
    }

    QuartzRoad road { 106, false };
    std::vector<int> ids;
    int first = -1, sameType = -1, otherType = -1;
};
}

TEST (XYSets, APlainClickSwitchesTheBlockTellsTheProcessorAndTheSwitchShowsTheBlocksSet)
{
    XYRig rig;
    ASSERT_GE (rig.first, 0) << "no two-set block in the pool";
    rig.show (rig.first);
    auto* toggle = rig.road.bar->getXYToggle();
    ASSERT_NE (toggle, nullptr);
    ASSERT_TRUE (toggle->isVisible());
    engine2_set_current_set (rig.first, 0);
    rig.road.step (300);
    rig.road.link.peer.clearReceived();

    toggle->getButton().setToggleState (true, juce::dontSendNotification);
    rig.road.bar->changeListenerCallback (toggle);
    EXPECT_EQ (findEngineBlockById (rig.first)->current_set, 1);
    EXPECT_TRUE (toggle->isOn());

    rig.road.step (300);
    int xyMessages = 0;
    for (auto& m : rig.road.link.peer.getReceived())
        if (m.size() > KestrixSysexFrame2::headerSize + 4 && m[5] == KestrixSysexFunction2::SYSEX_XY)
        {
            const auto* p = m.data() + KestrixSysexFrame2::headerSize;
            EXPECT_EQ (KestrixSysexFrame2::unpack (p, 2), rig.first);
            EXPECT_EQ (p[2], 1);
            EXPECT_EQ (p[3], 1);
            ++xyMessages;
        }
    EXPECT_EQ (xyMessages, 1);

    // The block back on X: a click that only flipped the switch's look is put right again.
    engine2_set_current_set (rig.first, 0);
    toggle->getButton().setToggleState (true, juce::dontSendNotification);
    toggle->getButton().setToggleState (false, juce::dontSendNotification);
    rig.road.bar->changeListenerCallback (toggle);
    EXPECT_FALSE (toggle->isOn());

    // A block with one set refuses Y, and nothing goes to the processor.
    int oneSet = -1;
    for (int id = 100; id <= 168 && oneSet < 0; ++id)
        if (auto* b = findEngineBlockById (id))
            if (b->common_param_index == 0 && b->type >= ENGINE2_TYPE_MIN)
                oneSet = id;
    ASSERT_GE (oneSet, 0);
    rig.road.step (300);
    rig.road.link.peer.clearReceived();
    EXPECT_FALSE (rig.road.document->setEffectXY (oneSet, true));
    EXPECT_EQ (findEngineBlockById (oneSet)->current_set, 0);
    rig.road.step (100);
    EXPECT_TRUE (rig.road.link.peer.getReceived().empty());
}

TEST (XYSets, TheMenuCopiesSwapsAndPastesWithinATypeButNotAcrossTypes)
{
    XYRig rig;
    ASSERT_GE (rig.sameType, 0) << "no two two-set blocks of one type";
    ASSERT_GE (rig.otherType, 0) << "no two-set block of another type";
    rig.show (rig.first);
    auto& bar = *rig.road.bar;

    // The menu's texts, blanks and all, with an empty clipboard.
    std::vector<bool> enabled;
    const auto texts = itemTexts (bar.buildXYMenu(), &enabled);
    const juce::StringArray expected { "X  -> Y (copy X to Y)", "X <-  Y (copy Y to X)", "X <-> Y (swap X and Y)",
                                       "X  -> [] (copy X to clipboard [])", "Y  -> [] (copy Y to clipboard [])",
                                       "X <-  [] (paste to X from clipboard [])", "Y <-  [] (paste to Y from clipboard [])" };
    EXPECT_EQ (texts, expected);
    EXPECT_EQ (enabled, std::vector<bool> ({ true, true, true, true, true, false, false }));

    fillSet (rig.first, 0, 1000);
    fillSet (rig.first, 1, 2000);
    bar.runXYMenuItem (EffectsComponent::xySwap);
    EXPECT_TRUE (setHolds (rig.first, 0, 2000));
    EXPECT_TRUE (setHolds (rig.first, 1, 1000));
    bar.runXYMenuItem (EffectsComponent::xyCopyXToY);
    EXPECT_TRUE (setHolds (rig.first, 1, 2000));

    // Y to the clipboard, then into X of another block of the same type.
    fillSet (rig.first, 1, 3000);
    bar.runXYMenuItem (EffectsComponent::xyYToClipboard);
    const auto name = rig.road.grid.getEffectInfo (rig.first)->name;
    rig.show (rig.sameType);
    fillSet (rig.sameType, 0, 5000);
    enabled.clear();
    const auto pasteTexts = itemTexts (bar.buildXYMenu(), &enabled);
    EXPECT_EQ (pasteTexts[5], "X <-  [] (paste to X from clipboard [" + name + "-Y])");
    EXPECT_EQ (pasteTexts[6], "Y <-  [] (paste to Y from clipboard [" + name + "-Y])");
    EXPECT_TRUE (enabled[5] && enabled[6]);
    bar.runXYMenuItem (EffectsComponent::xyPasteToX);
    EXPECT_TRUE (setHolds (rig.sameType, 0, 3000));

    // Another type: the paste is not offered, and refused if asked for all the same.
    rig.show (rig.otherType);
    fillSet (rig.otherType, 0, 7000);
    enabled.clear();
    itemTexts (bar.buildXYMenu(), &enabled);
    EXPECT_FALSE (enabled[5] || enabled[6]);
    bar.runXYMenuItem (EffectsComponent::xyPasteToX);
    EXPECT_TRUE (setHolds (rig.otherType, 0, 7000));
    EXPECT_FALSE (PresetManager::copyXYParameterSet (rig.otherType, 0, 1, PresetManager::xyPasteFromClipboard));

    // A new selector bar starts with an empty clipboard.
    EffectsComponent another (rig.road.document.get(), nullptr, ConfigManager::getInstance(), rig.road.skin.get(), nullptr, nullptr);
    EXPECT_TRUE (XYClipboard::get().isEmpty());
    EXPECT_EQ (XYClipboard::get().side, -1);
    EXPECT_EQ (XYClipboard::get().slots[1][0], 0);
}
