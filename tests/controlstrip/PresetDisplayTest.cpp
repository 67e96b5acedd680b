// The preset display: its skin and layout, the texts it draws, typed numbers, the number
// editor's wheel and the bank menu's results.
#include "PresetDisplayFixture.h"
#include "library/AssetTestSupport.h"
#include "controlstrip/BankSync.h"
#include "config/ModalRunner.h"
#include "presets/PresetManager.h"
#include "config/SettingsGlobals.h"
#include "widgets/MagnifiableTextEditor.h"
#include <gtest/gtest.h>

namespace
{
    struct DisplaySettings
    {
        int saved[4] { presetDisplayOffset.load(), PSMMouseWheel.load(), DefaultProfile.load(),
                       ShowAcutalPresetNumbersInBankFiles.load() };
        int savedType = PresetManager::getInstance()->getSourceType();
        ~DisplaySettings()
        {
            presetDisplayOffset = saved[0]; PSMMouseWheel = saved[1]; DefaultProfile = saved[2];
            ShowAcutalPresetNumbersInBankFiles = saved[3];
            PresetManager::getInstance()->setSourceType (savedType);
        }
    };

    // A display inside a strip, read from the given widget attributes.
    struct DisplayInStrip
    {
        assettest::Workspace workspace { 3 };
        DisplaySettings settings;
        PresetDisplaySkin skin;
        TestStrip strip;
        std::unique_ptr<PresetDisplayComponent> display;
        juce::Array<int> recalled;

        explicit DisplayInStrip (const juce::String& attributes = "fontSize=\"15\" presetMenuOffsetX=\"0\"")
            : skin (PresetDisplaySkin::widget (attributes))
        {
            display = std::make_unique<PresetDisplayComponent> (skin.skins.get());
            display->setRecaller ([this] (int n) { recalled.add (n); });
            strip.setSize (1024, 128);
            strip.addAndMakeVisible (*display);
            display->setCollapsed (false);
        }

        juce::TextEditor& numberField() { return *display->getNumberEditor()->getTextEditor(); }

        void typeNumber (const juce::String& text)
        {
            display->showNumberEditor (true);
            numberField().setText (text, false);
            display->textEditorReturnKeyPressed (numberField());
        }
    };
}

TEST (PresetDisplay, LaysOutFromItsSkinWidget)
{
    DisplayInStrip f;
    ASSERT_TRUE (f.skin.loadError.isEmpty()) << f.skin.loadError;
    auto& d = *f.display;
    EXPECT_EQ (d.getBounds().getWidth(), 300);
    EXPECT_EQ (d.getHeight(), 40);
    EXPECT_EQ (d.getPresetMenuButton()->getBounds(), juce::Rectangle<int> (0, 0, 20, 40));
    EXPECT_EQ (d.getNumberEditButton()->getBounds(), juce::Rectangle<int> (20, 0, 30, 40));
    EXPECT_EQ (d.getNameEditButton()->getX(), 50);
    EXPECT_EQ (d.getNumberEditor()->getBounds(), d.getNumberEditButton()->getBounds());
    EXPECT_EQ (d.getNameEditor()->getBounds(), d.getNameEditButton()->getBounds());
    EXPECT_FALSE (d.getNumberEditor()->isVisible());
    EXPECT_FALSE (d.getNameEditor()->isVisible());
}

TEST (PresetDisplay, ReadsItsAttributes)
{
    struct Case { const char* attributes; int numberWidth; juce::uint32 colour, amp2Colour; juce::Point<int> menu; };
    const Case cases[] = {
        { "fontSize=\"12.7\"", 25, 0x00000000, 0x00000000, { 0, 0 } },
        { "fontColor=\"#80FF0000\"", 0, 0x80ff0000, 0x00000000, { 0, 0 } },
        // One attribute gives both coordinates of the menu button.
        { "presetMenuOffsetX=\"10\"", 0, 0x00000000, 0x00000000, { 10, 10 } },
        // The second amp text takes the first's colour.
        { "amp1FontColor=\"FF123456\"", 0, 0x00000000, 0xff123456, { 0, 0 } },
    };
    for (auto& c : cases)
    {
        DisplayInStrip f (c.attributes);
        EXPECT_EQ (f.display->getNumberWidth(), c.numberWidth) << c.attributes;
        EXPECT_EQ (f.display->getFontColour().getARGB(), c.colour) << c.attributes;
        EXPECT_EQ (f.display->getAmpColour (1).getARGB(), c.amp2Colour) << c.attributes;
        EXPECT_EQ (f.display->getPresetMenuButton()->getPosition(), c.menu) << c.attributes;
    }

    // A later presetDisplay widget overrides an earlier one.
    DisplaySettings settings;
    PresetDisplaySkin skin (PresetDisplaySkin::widget ("fontSize=\"10\"") + PresetDisplaySkin::widget ("fontSize=\"20\""));
    PresetDisplayComponent twice (skin.skins.get());
    EXPECT_EQ (twice.getNumberWidth(), 40);
}

TEST (PresetDisplay, BuildsWithoutItsWidgetOrWithoutASkin)
{
    DisplaySettings settings;
    PresetDisplaySkin skin ("");
    SkinManager noSkin (skin.folder.programFolder());
    for (auto* skins : { skin.skins.get(), &noSkin })
    {
        PresetDisplayComponent display (skins);
        display.setCollapsed (false);
        EXPECT_TRUE (display.isSkinRead());
        EXPECT_EQ (display.getPresetMenuButton(), nullptr);
        ASSERT_NE (display.getNumberEditor(), nullptr);
        juce::Image image (juce::Image::ARGB, 10, 10, true);
        juce::Graphics g (image);
        display.paint (g);
        display.applySkin();
        EXPECT_TRUE (display.isSkinRead());
    }
}

TEST (PresetDisplay, NumberTexts)
{
    DisplayInStrip f;
    auto* presets = PresetManager::getInstance();
    struct Case { int type, offset, shown; const char* text; };
    const Case cases[] = {
        { PresetManager::bankFileSource, 1, 1, "001" },
        { PresetManager::bankFileSource, 0, 1, "000" },
        { PresetManager::processorSource, 1, 129, "B129" },
        { PresetManager::processorSource, 1, 5, "A005" },
    };
    for (auto& c : cases)
    {
        presets->setSourceType (c.type);
        presetDisplayOffset = c.offset;
        f.strip.shown = c.shown;
        EXPECT_EQ (f.display->getNumberText(), c.text);
    }
    EXPECT_EQ (f.display->getLineText(), "A005 : Clean");

    // The processor's B129 is edited as 129.
    f.strip.shown = 129;
    f.display->showNumberEditor (true);
    EXPECT_EQ (f.numberField().getText(), "129");
}

TEST (PresetDisplay, TypedNumbers)
{
    struct Case { const char* text; int offset, limit, index; };
    const Case cases[] = {
        { "B5", 1, 384, 132 }, { "B129", 1, 384, 128 }, { "A", 1, 384, 0 }, { "C", 1, 384, 256 },
        { "12", 1, 384, 11 },  { "12", 0, 384, 12 },    { "c1", 1, 384, 256 },
        // Outside the source: refused.
        { "0", 1, 384, -1 },   { "9999", 1, 384, -1 }, { "A0", 1, 384, -1 }, { "B0", 1, 384, -1 },
        { "129", 1, 128, -1 }, { "384", 0, 384, -1 },
        // Text that is not a number: refused, also where 0 would name the first preset.
        { "", 0, 128, -1 },    { "xyz", 0, 128, -1 }, { "12A", 0, 384, -1 }, { "1a2", 0, 384, -1 },
        { "AB", 0, 384, -1 },
    };
    for (auto& c : cases)
        EXPECT_EQ (PresetDisplayComponent::parseTypedPresetIndex (c.text, c.offset, c.limit), c.index) << c.text << " offset " << c.offset;
}

// The display's own recall (a typed number, the bank menu) asks before it drops the edits of the
// preset the editor holds; Cancel recalls nothing and the strip shows the edited preset again.
TEST (PresetDisplay, ATypedNumberOrTheBankMenuAsksBeforeDroppingEdits)
{
    DisplayInStrip f;
    auto* presets = PresetManager::getInstance();
    presets->setSourceType (PresetManager::processorSource);
    const int savedWarning = OMEditWarnOnSourceChange.load();
    OMEditWarnOnSourceChange = 1;
    presets->setCurrentPresetNumber (7);
    presets->setPresetEdited (true);
    presetDisplayOffset = 1;
    f.strip.shown = 7;

    // A display with the program's own recaller (the fixture's records instead).
    PresetDisplayComponent own (f.skin.skins.get());
    f.strip.addAndMakeVisible (own);
    own.setCollapsed (false);

    int asked = 0;
    ModalRunner::setAnswerer ([&asked] (const ModalRunner::Question& q)
    {
        asked += q.title == "Changing Editor Source..." ? 1 : 0;
        return 0;
    });

    own.showNumberEditor (true);
    auto& field = *own.getNumberEditor()->getTextEditor();
    field.setText ("12", false);
    own.textEditorReturnKeyPressed (field);
    own.performBankMenuResult (20);

    EXPECT_EQ (asked, 2);
    EXPECT_EQ (presets->getCurrentPresetNumber(), 7);
    EXPECT_TRUE (presets->isPresetEdited());
    EXPECT_EQ (f.strip.refreshes, 2) << "the strip is told to show the edited preset again";

    ModalRunner::setAnswerer ({});
    presets->setPresetEdited (false);
    OMEditWarnOnSourceChange = savedWarning;
}

TEST (PresetDisplay, StoringATypedNumberRecallsOrKeepsThePreset)
{
    DisplayInStrip f;
    PresetManager::getInstance()->setSourceType (PresetManager::processorSource);
    presetDisplayOffset = 1;
    f.strip.shown = 7;

    int said = 0;
    ModalRunner::setAnswerer ([&said] (const ModalRunner::Question&) { ++said; return 0; });
    f.typeNumber ("B5");
    f.typeNumber ("9999");
    f.typeNumber ("0");
    // The same text as when editing began recalls nothing, and is no mistake to speak of.
    f.typeNumber ("007");
    ModalRunner::setAnswerer ({});
    EXPECT_EQ (f.recalled, juce::Array<int> ({ 133 }));
    EXPECT_EQ (said, 2);
    EXPECT_EQ (f.strip.shown, 7);
    EXPECT_FALSE (f.display->getNumberEditor()->isVisible());

    // Escape stores nothing.
    f.display->showNumberEditor (true);
    f.numberField().setText ("12", false);
    f.display->textEditorEscapeKeyPressed (f.numberField());
    EXPECT_EQ (f.recalled.size(), 1);
}

// Text typed into the number field that names no preset of the source (a letter outside the
// banks, a number past the end) reaches the field as typed, recalls nothing, and the words say
// which numbers the source takes.
TEST (PresetDisplay, ATypedTextThatNamesNoPresetIsRefusedInWords)
{
    struct Case { int type, offset; const char* typed; int recalled; const char* words; };
    const Case cases[] = {
        { PresetManager::processorSource, 1, "Z1", -1,
          "\"Z1\" names no preset of this source: type a number from 1 to 384, or a bank letter A, B or C with a number "
          "from 1 to 128 (as B5). The strip keeps the preset it shows." },
        { PresetManager::processorSource, 0, "D5", -1, "type a number from 0 to 383, or a bank letter A, B or C with a number from 0 to 127" },
        { PresetManager::processorSource, 1, "9999", -1, "\"9999\" names no preset of this source" },
        { PresetManager::bankFileSource, 1, "129", -1, "\"129\" names no preset of this source: type a number from 1 to 128. The strip" },
        { PresetManager::bankFileSource, 1, "x", -1, "\"x\" names no preset of this source" },
        { PresetManager::processorSource, 1, "b5", 133, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        DisplayInStrip f;
        PresetManager::getInstance()->setSourceType (c.type);
        presetDisplayOffset = c.offset;
        f.strip.shown = 7;
        juce::Array<ModalRunner::Question> said;
        ModalRunner::setAnswerer ([&said] (const ModalRunner::Question& q) { said.add (q); return 0; });

        // Typed as keys are: through the field's own filter of what it lets in.
        f.display->showNumberEditor (true);
        f.numberField().selectAll();
        f.numberField().insertTextAtCaret (c.typed);
        EXPECT_EQ (f.numberField().getText(), c.typed);
        f.display->textEditorReturnKeyPressed (f.numberField());
        ModalRunner::setAnswerer ({});

        EXPECT_EQ (f.recalled, c.recalled < 0 ? juce::Array<int>() : juce::Array<int> ({ c.recalled }));
        EXPECT_EQ (f.strip.shown, 7);
        if (*c.words == 0)
        {
            EXPECT_TRUE (said.isEmpty());
            continue;
        }
        ASSERT_EQ (said.size(), 1);
        EXPECT_EQ (said[0].title, "Preset Number...");
        EXPECT_TRUE (said[0].message.contains (c.words)) << said[0].message;
    }
}

TEST (PresetDisplay, WheelInTheNumberEditorWrapsWithinTheBank)
{
    DisplayInStrip f;
    PresetManager::getInstance()->setSourceType (PresetManager::processorSource);
    presetDisplayOffset = 1;
    f.strip.shown = 128;
    f.display->showNumberEditor (true);
    juce::MouseWheelDetails up {}, down {};
    up.deltaY = 0.2f;
    down.deltaY = -0.2f;
    const auto event = juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 60.0f, 10.0f }, {}, 0.0f, 0.0f,
                                         0.0f, 0.0f, 0.0f, f.display.get(), f.display.get(), juce::Time(), { 60.0f, 10.0f },
                                         juce::Time(), 0, false);
    f.display->mouseWheelMove (event, up);
    EXPECT_EQ (f.numberField().getText(), "001");
    f.display->mouseWheelMove (event, down);
    EXPECT_EQ (f.numberField().getText(), "128");
    EXPECT_TRUE (f.recalled.isEmpty());
    // While an editor is open the strip does not step.
    EXPECT_FALSE (f.display->letsStripStepWithWheel (event));
    f.display->showNumberEditor (false);
    EXPECT_TRUE (f.display->letsStripStepWithWheel (event));
    PSMMouseWheel = 2;
    EXPECT_FALSE (f.display->letsStripStepWithWheel (event)) << "x 60 lies over the name";
}

TEST (PresetDisplay, DimsAPresetOutOfStep)
{
    DisplayInStrip f ("fontColor=\"FF425E01\"");
    auto* presets = PresetManager::getInstance();
    f.strip.shown = 3;
    for (int state : { 0, 1, 2, 3 })
    {
        presets->setBankPresetStates (0, state);
        EXPECT_EQ (f.display->getLineColour().getAlpha(), state == 2 ? 255 : 128) << state;
    }
}

TEST (PresetDisplay, AmpTexts)
{
    DisplayInStrip f;
    f.display->setAmpName ("(NOT USED)", 1);
    f.display->setAmpName ("Plexi", 0);
    EXPECT_EQ (f.display->getAmpText (0), "AMP 1 : Plexi");
    EXPECT_EQ (f.display->getAmpText (1), "AMP 2 : (NOT USED)");
}

TEST (PresetDisplay, BankMenuResults)
{
    DisplayInStrip f;
    f.display->performBankMenuResult (130);
    EXPECT_EQ (f.strip.shown, 130);
    EXPECT_EQ (f.recalled, juce::Array<int> ({ 130 }));

    f.display->performBankMenuResult (10000);
    f.display->performBankMenuResult (10003);
    f.display->performBankMenuResult (0);
    EXPECT_EQ (f.strip.syncs, juce::Array<int> ({ -1, 2 }));
    EXPECT_EQ (f.recalled.size(), 1);
}

TEST (BankSync, Masks)
{
    struct Case { int bank, model, mask; };
    const Case cases[] = { { 0, 1, 1 }, { 1, 1, 2 }, { 2, 1, 4 }, { 2, 3, 12 }, { 0, 3, 9 }, { -1, 3, -1 }, { -1, 0, -1 } };
    for (auto& c : cases)
        EXPECT_EQ (BankSync::maskFor (c.bank, c.model), c.mask) << c.bank << " " << c.model;

    // One bank starts at once; all banks first ask which in the launcher's dialog.
    const auto one = BankSync::launchFor (2, 3);
    EXPECT_EQ (one.selection, 12);
    EXPECT_EQ (one.priority, 5);
    EXPECT_EQ (one.dialogTicks, -1);
    EXPECT_EQ (BankSync::launchFor (-1, 3).selection, -1);
    EXPECT_TRUE (BankSync::launchFor (-1, 3).showDialog);
}

TEST (MagnifiableTextEditor, IsASingleLineEntryThatLetsGoOfItsKeyTargets)
{
    juce::Component window;
    {
        MagnifiableTextEditor editor;
        EXPECT_EQ (editor.getName(), "MAGNIFIABLE_TEXT_EDITOR_COMP");
        EXPECT_FALSE (editor.getTextEditor()->isMultiLine());
        EXPECT_FALSE (editor.getTextEditor()->getReturnKeyStartsNewLine());
        EXPECT_TRUE (editor.isTimerRunning());
        editor.setKeyTarget (&window);
        EXPECT_EQ (editor.getKeyTarget(), &window);
        editor.setKeyTarget (nullptr);
        EXPECT_EQ (editor.getKeyTarget(), nullptr);
        editor.setKeyTarget (&window);
    }
}
