#include "StripFixture.h"
#include "config/ModalRunner.h"
#include "library/ExportTestSupport.h"
#include "library/LibraryTestSupport.h"
#include "library/AssetRecord.h"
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

TEST (ControlUnitDrop, TheStripsPresetDraggedOverItStoresNothingAndAnAbandonedEditNeverReachesTheBank)
{
    using namespace assettest;
    engine_reset_for_tests();
    engine2_reset_for_tests();
    // Once the test's workspace is gone, the library goes back to the program's own folders.
    struct LibraryBack { ~LibraryBack() { AssetManager::getInstance()->openLibraryDBs (true); } } libraryBack;
    Workspace ws (3);
    const int savedAutoSave[2] { bankEditAutoSaveToDB.load(), KestrixBankEditAutoSave.load() };
    bankEditAutoSaveToDB = 0;
    KestrixBankEditAutoSave = 0;
    AssetManager::getInstance()->openLibraryDBs (true);
    const auto bank = ws.root().getChildFile ("Banks").getChildFile ("A.syx");
    ASSERT_TRUE (writeFile (bank, gen2Bank (0, "A")));
    auto source = AssetManager::getInstance()->openDB (bank.getFullPathName());
    ASSERT_EQ (source->getNumAssets(), 128);

    {
        StripFixture f (fullStripSection());
        auto* pm = PresetManager::getInstance();
        pm->setSourceType (PresetManager::bankFileSource);
        pm->openSourceDocument (bank.getFullPathName());
        ASSERT_EQ (pm->getSourceDocument(), source.get());

        // Preset 5 is tried and not kept; on its way it is dragged over the strip and let go there.
        pm->recallPreset (5, -1);
        pm->renameCurrentPreset ("Tried, not kept");
        const auto fileBefore = exporttest::readAll (bank);
        const auto slotBefore = bytesOf (source->getAsset (4));
        juce::DragAndDropTarget::SourceDetails details ({}, &f.strip(), {});
        EXPECT_TRUE (f.unit->isInterestedInDragSource (details));
        f.unit->itemDragMove (details);
        EXPECT_TRUE (f.unit->isDragOver());
        f.unit->itemDropped (details);
        EXPECT_EQ (bytesOf (source->getAsset (4)), slotBefore) << "a drag stores nothing in the bank";
        EXPECT_EQ (exporttest::readAll (bank), fileBefore);
        EXPECT_TRUE (pm->isPresetEdited()) << "and drops none of the editor's edits";
        EXPECT_EQ (pm->getCurrentPresetName(), "Tried, not kept");

        // What a drag of the strip carries is the editor's preset, built apart from the source.
        const auto dragged = pm->makeEditBufferAsset();
        ASSERT_NE (dragged, nullptr);
        EXPECT_EQ (dragged->name.trimEnd(), "Tried, not kept");
        EXPECT_EQ (bytesOf (dragged.get()), Bytes (pm->getPresetDumpBuffer(), pm->getPresetDumpBuffer() + 6487));
        EXPECT_EQ (bytesOf (source->getAsset (4)), slotBefore);
        EXPECT_EQ (exporttest::readAll (bank), fileBefore);

        // The user moves on, leaving the tried edit when asked, and saves preset 6: the bank file
        // changes in slot 6 alone.
        int asked = 0;
        ModalRunner::setAnswerer ([&asked] (const ModalRunner::Question& q) { asked += q.title == "Changing Editor Source..." ? 1 : 0; return 1; });
        pm->recallPreset (6, -1);
        ModalRunner::setAnswerer ({});
        EXPECT_EQ (asked, 1) << "leaving the edited preset asks first";
        pm->renameCurrentPreset ("Kept");
        ASSERT_TRUE (pm->storePreset (-1, PresetManager::storeToSource));
        auto expectedFile = fileBefore;
        std::copy (pm->getPresetDumpBuffer(), pm->getPresetDumpBuffer() + 6487, expectedFile.begin() + 5 * 6487);
        const auto fileAfter = exporttest::readAll (bank);
        EXPECT_TRUE (fileAfter == expectedFile);
        EXPECT_EQ (nameAt (*source, 4), "A4");
        EXPECT_EQ (nameAt (*source, 5), "Kept");

        pm->setSourceType (PresetManager::singleFileSource);
        pm->openSourceDocument ({});
        pm->setCurrentPresetNumber (1);
        pm->setPresetEdited (false);
    }
    bankEditAutoSaveToDB = savedAutoSave[0];
    KestrixBankEditAutoSave = savedAutoSave[1];
}
