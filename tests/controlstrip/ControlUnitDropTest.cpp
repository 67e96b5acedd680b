#include "StripFixture.h"
#include "AssetManager/AssetRecord.h"
#include "engine/core/engine_state.h"
#include "engine/gen2/engine2.h"

TEST (ControlUnitDrop, OnlyPresetsAndBanksOfTheActiveGenerationAreTaken)
{
    AssetRecord asset;
    struct Case { int model, format, active; bool droppable; };
    for (auto c : { Case { 3, 16, 3, true }, Case { 3, 128, 3, true }, Case { 3, 2, 3, false }, Case { 1, 2, 3, false },
                    Case { 1, 2, 1, true }, Case { 1, 1, 1, true }, Case { 1, 16, 1, false }, Case { 2, 77, 2, true } })
    {
        asset.model = c.model;
        asset.format = c.format;
        EXPECT_EQ (ControlComponent::isDroppableAsset (&asset, c.active), c.droppable) << c.model << " " << c.format << " " << c.active;
    }
    EXPECT_FALSE (ControlComponent::isDroppableAsset (nullptr, 3));
}

TEST (ControlUnitDrop, TheKeysHeldAtTheDropChooseWhatHappens)
{
    using A = ControlComponent::DropAction;
    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
    EXPECT_EQ (ControlComponent::dropActionFor (ctrl, 0), A::editAtSource);
    EXPECT_EQ (ControlComponent::dropActionFor (ctrl.withFlags (juce::ModifierKeys::shiftModifier), 5), A::editAtSource);
    EXPECT_EQ (ControlComponent::dropActionFor (shift, 0), A::audition);
    EXPECT_EQ (ControlComponent::dropActionFor (shift, 5), A::import) << "a typed asset is imported";
    EXPECT_EQ (ControlComponent::dropActionFor ({}, 0), A::import);
}

TEST (ControlUnitDrop, ADragFromAnythingButAnAssetListOrTheDragHostIsRefused)
{
    StripFixture f (fullStripSection());
    juce::Label stray;
    juce::DragAndDropTarget::SourceDetails details ("x", &stray, {});
    EXPECT_FALSE (f.unit->isInterestedInDragSource (details));
    f.unit->itemDragMove (details);
    EXPECT_FALSE (f.unit->isDragOver());
    f.unit->itemDropped (details);
}

TEST (ControlUnitAmps, AnAmpBlockNotInTheGridIsNotUsed)
{
    engine_reset_for_tests();
    engine2_reset_for_tests();
    StripFixture f (fullStripSection());
    EXPECT_EQ (PresetManager::getInstance()->getAmpNamesText (2), "(NOT USED)");
    EXPECT_EQ (PresetManager::getInstance()->getAmpNamesText (1), "(NOT USED)");
}
