#include "dialogs/PasteEffectDialog.h"
#include "config/ModalRunner.h"
#include <gtest/gtest.h>

/*  "Add Custom Effect...": what the name field takes and what each way out returns.           */
namespace
{
    // Shows the dialog through the modal runner; press acts on it as the user would.
    int runWith (juce::String& name, std::function<void (PasteEffectDialog&)> press)
    {
        juce::String title;
        ModalRunner::setDialogAnswerer ([&] (const ModalRunner::DialogRequest& request)
        {
            title = request.title;
            if (auto* dialog = dynamic_cast<PasteEffectDialog*> (request.content))
                press (*dialog);
            return 0;   // the window's own result when no button ended it
        });
        const int result = PasteEffectDialog::run (name);
        ModalRunner::setDialogAnswerer ({});
        EXPECT_EQ (title, "Add Custom Effect...");
        return result;
    }
}

TEST (PasteEffectDialog, TheNameTakesAtMostTwentyPrintableCharacters)
{
    juce::String result;
    PasteEffectDialog dialog ("Chorus", result);
    EXPECT_EQ (dialog.getWidth(), 360);
    EXPECT_EQ (dialog.getHeight(), 200);
    EXPECT_FALSE (dialog.getEnableToggle().isVisible());
    EXPECT_TRUE (dialog.getEnableToggle().getToggleState());
    EXPECT_TRUE (dialog.getSaveToggle().getToggleState());

    auto& editor = dialog.getNameEditor();
    editor.setText ({}, false);
    editor.insertTextAtCaret (juce::String ("A\tB") + juce::String::charToString (0x7F) + juce::String::charToString (0xE9) + "~ C");
    EXPECT_EQ (editor.getText(), "AB~ C");
    editor.insertTextAtCaret (juce::String::repeatedString ("x", 30));
    EXPECT_EQ (editor.getText().length(), PasteEffectDialog::maxNameLength);
}

TEST (PasteEffectDialog, EachWayOutReturnsItsResultAndTheName)
{
    struct Case { const char* what; std::function<void (PasteEffectDialog&)> press; int expected; };
    const Case cases[] = {
        { "SAVE",   [] (PasteEffectDialog& d) { d.buttonClicked (&d.getSaveButton()); }, 7 },
        { "Return", [] (PasteEffectDialog& d) { d.textEditorReturnKeyPressed (d.getNameEditor()); }, 7 },
        { "CANCEL", [] (PasteEffectDialog& d) { d.buttonClicked (&d.getCancelButton()); }, 0 },
        { "Escape", [] (PasteEffectDialog& d) { d.textEditorEscapeKeyPressed (d.getNameEditor()); }, 0 },
    };
    for (const auto& c : cases)
    {
        juce::String name ("Delay_2");
        const int result = runWith (name, [&] (PasteEffectDialog& d)
        {
            EXPECT_EQ (d.getNameEditor().getText(), "Delay_2") << c.what;
            d.getNameEditor().setText ("My Delay", false);
            c.press (d);
        });
        EXPECT_EQ (result, c.expected) << c.what;
        // Either way the field's text comes back.
        EXPECT_EQ (name, "My Delay") << c.what;
    }
}
