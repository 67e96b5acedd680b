// A row of an asset list dropped on the strip: it opens as that list's double click would, with
// the edit option the drop's keys select.
#include "StripFixture.h"
#include "library/LibraryTestSupport.h"
#include "manager/Wyn_ListViewComponent.h"
#include "config/ModalRunner.h"
#include "device/link/MidiManager.h"
#include "device/link/iKestrixMidiProtocolHost.h"
#include "engine/core/engine_state.h"
#include "engine/gen2/engine2.h"

namespace
{
    struct StripAuditionHost : public iKestrixMidiProtocolHost
    {
        void sendPresetToEditBuffer (const juce::uint8*, int size) override   { sent.add (juce::String (size)); }
        juce::StringArray sent;
    };
}

TEST (StripListDrop, ARowOpensByTheEditOptionOfTheDropsKeys)
{
    using namespace assettest;
    engine_reset_for_tests();
    engine2_reset_for_tests();
    struct LibraryBack { ~LibraryBack() { AssetManager::getInstance()->openLibraryDBs (true); } } libraryBack;
    Workspace ws (3);
    AssetManager::getInstance()->openLibraryDBs (true);
    const auto bankFile = ws.root().getChildFile ("Banks").getChildFile ("A.syx");
    ASSERT_TRUE (writeFile (bankFile, gen2Bank (0, "A")));
    auto bank = AssetManager::getInstance()->openDB (bankFile.getFullPathName());
    ASSERT_EQ (bank->getNumAssets(), 128);

    StripFixture f (fullStripSection());
    auto document = juce::parseXML (R"(<OMSKIN><VIEWPORTS cellHeight="20"><VIEWPORT name="DEFAULT" fileFilter="ANY"
        defaultSort="DB_ID" sortForward="true"><COLUMN id="ASSET_NAME" text="Name" defaultWidth="100"/></VIEWPORT></VIEWPORTS></OMSKIN>)");
    Wyn_ListViewComponent list;
    list.setSettingsDocument (document.get());
    list.setSize (200, 300);
    list.loadRows (bank, nullptr, true);
    select (*bank, { 7 });

    StripAuditionHost host;
    MidiManager::getInstance()->setCurrentHost (&host);
    auto* pm = PresetManager::getInstance();
    juce::DragAndDropTarget::SourceDetails details ("7", &list.getTable(), {});
    auto dropWith = [&] (juce::ModifierKeys keys)
    {
        ControlComponent::setModifierKeysSource ([keys] { return keys; });
        f.unit->itemDropped (details);
        ControlComponent::setModifierKeysSource ({});
    };

    // Shift: the edit option 3 auditions the preset on the processor.
    dropWith (juce::ModifierKeys::shiftModifier);
    EXPECT_EQ (host.sent, juce::StringArray ({ "6487" }));

    // Ctrl: option 1 imports it into the editor.
    dropWith (juce::ModifierKeys::commandModifier);
    EXPECT_EQ (pm->getCurrentPresetName().trimEnd(), "A7");
    EXPECT_NE (pm->getSourceType(), PresetManager::bankFileSource);

    // No key: option 2 edits it at its source, the bank, after the source-change warning.
    int warnings = 0;
    ModalRunner::setAnswerer ([&warnings] (const ModalRunner::Question&) { ++warnings; return 1; });
    dropWith ({});
    ModalRunner::setAnswerer ({});
    EXPECT_EQ (warnings, 1);
    EXPECT_EQ (pm->getSourceType(), PresetManager::bankFileSource);
    EXPECT_EQ (pm->getSourceDocument(), bank.get());
    EXPECT_EQ (PresetManager::sourceChangeWarningArmed.load(), 0) << "armed only around the edit";
    EXPECT_EQ (host.sent.size(), 1);
    MidiManager::getInstance()->setCurrentHost (nullptr);
}
