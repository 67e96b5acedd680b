#include "library/ExportTestSupport.h"
#include "manager/SaveBankAsDialog.h"
#include "uiframe/DialogFrame.h"
#include "uiframe/LibraryFileChooser.h"
#include <gtest/gtest.h>

using namespace assettest;

namespace
{
    // Where the snapshots go: ORVO_SNAPSHOT_DIR when set (the docs pictures are made so), else
    // the test's own folder.
    juce::File snapshotFile (const TempFolder& temp, const juce::String& name)
    {
        const auto dir = juce::SystemStats::getEnvironmentVariable ("ORVO_SNAPSHOT_DIR", {});
        return (dir.isNotEmpty() ? juce::File (dir) : temp.get()).getChildFile (name);
    }

    // True when the picture holds more than one colour: something was drawn.
    bool hasContent (const juce::Image& image)
    {
        const auto first = image.getPixelAt (0, 0);
        for (int y = 0; y < image.getHeight(); y += 3)
            for (int x = 0; x < image.getWidth(); x += 3)
                if (image.getPixelAt (x, y) != first)
                    return true;
        return false;
    }

    void writePng (const juce::Image& image, const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }
}

// Return in the file-name box saves, as the OK button does.
TEST (ChooserSnapshot, ReturnInTheFileNameBoxSaves)
{
    Workspace ws (3);
    ModalRunner::FileRequest request;
    request.mode = ModalRunner::FileRequest::Mode::saveFile;
    request.title = "Select File To Export Preset...";
    request.initial = ws.root().getChildFile ("Lead.syx");
    request.pattern = "*.syx";

    LibraryFileChooser chooser (request);
    int finished = -1;
    chooser.onFinish = [&finished] (int result) { finished = result; };
    juce::TextEditor* box = nullptr;
    for (auto* child : chooser.getBrowser().getChildren())
        if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
            box = editor;
    ASSERT_NE (box, nullptr);
    box->setText ("Stage Lead", false);
    box->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    waitFor ([&] { return finished >= 0; });
    EXPECT_EQ (finished, 1);
    const auto answer = chooser.getAnswer();
    EXPECT_TRUE (answer.chosen);
    EXPECT_EQ (answer.file.getFileNameWithoutExtension(), "Stage Lead");
}

TEST (ChooserSnapshot, ExportChooserShowsItsOptionsAndButtons)
{
    Workspace ws (3);
    const auto folder = ws.root().getChildFile ("Exports");
    for (auto n : { "Clean.syx", "Crunch.syx", "Lead 2.syx" })
        writeFile (folder.getChildFile (n), Bytes (20, 0));

    ModalRunner::FileRequest request;
    request.mode = ModalRunner::FileRequest::Mode::saveFile;
    request.title = "Select File To Export Preset...";
    request.initial = folder.getChildFile ("Lead.syx");
    request.pattern = "*.syx";
    request.recentFolders = { folder.getFullPathName() };
    request.workspacePath = ws.root().getFullPathName();
    request.showExportOptions = true;

    LibraryFileChooser chooser (request);
    // The browser lists its folder on a thread: the chooser is looked at once its files show.
    juce::ListBoxModel* files = nullptr;
    for (auto* child : chooser.getBrowser().getChildren())
        if (auto* list = dynamic_cast<juce::FileListComponent*> (child))
            files = static_cast<juce::ListBox*> (list)->getModel();
    ASSERT_NE (files, nullptr);
    ASSERT_TRUE (waitFor ([&] { return files->getNumRows() == 3; })) << files->getNumRows();

    ASSERT_NE (chooser.getStripNumbersBox(), nullptr);
    EXPECT_EQ (chooser.getStripNumbersBox()->getButtonText(), "Strip Preset Numbers (to default)");
    EXPECT_TRUE (chooser.getStripNumbersBox()->getToggleState());
    EXPECT_EQ (chooser.getUnlinkGlobalsBox()->getButtonText(), "Unlink Global Blocks (if present)");
    EXPECT_FALSE (chooser.getUnlinkGlobalsBox()->getToggleState());
    EXPECT_EQ (chooser.getBackButton().getTooltip(), "go back to previous directory");
    EXPECT_EQ (chooser.getWorkspaceButton().getTooltip(), "go to workspace directory");
    EXPECT_EQ (chooser.getBackButton().getButtonText(), "Back") << "a sign says nothing without its tip";
    EXPECT_EQ (chooser.getWorkspaceButton().getButtonText(), "Workspace");

    chooser.getUnlinkGlobalsBox()->setToggleState (true, juce::dontSendNotification);
    const auto answer = chooser.getAnswer();
    EXPECT_EQ (answer.file, folder.getChildFile ("Lead.syx"));
    EXPECT_TRUE (answer.stripNumbers);
    EXPECT_TRUE (answer.unlinkGlobals);
    EXPECT_FALSE (answer.chosen);   // nothing was confirmed

    // The workspace button goes there, the back button returns.
    chooser.getWorkspaceButton().triggerClick();
    waitFor ([&] { return chooser.getBrowser().getRoot() == ws.root(); });
    EXPECT_EQ (chooser.getBrowser().getRoot(), ws.root());
    chooser.getBackButton().triggerClick();
    waitFor ([&] { return chooser.getBrowser().getRoot() == folder; });
    EXPECT_EQ (chooser.getBrowser().getRoot(), folder);
    chooser.getUnlinkGlobalsBox()->setToggleState (false, juce::dontSendNotification);

    const auto image = chooser.createComponentSnapshot (chooser.getLocalBounds());
    EXPECT_TRUE (hasContent (image));
    writePng (image, snapshotFile (ws.temp, "export-chooser.png"));
}

TEST (ChooserSnapshot, SaveBankAsDialogLaysOutAndAnswersTheBank)
{
    TempFolder temp;
    SaveBankAsDialog dialog ("Select Bank for Bank File :");
    EXPECT_EQ (dialog.getWidth(), 360);
    EXPECT_EQ (dialog.getHeight(), 200);
    EXPECT_EQ (dialog.getPromptLabel().getName(), "presetNumberLabel");
    EXPECT_EQ (dialog.getPromptLabel().getText(), "Select Bank for Bank File :");
    EXPECT_EQ (dialog.getBankBox().getNumItems(), 3);
    EXPECT_EQ (dialog.getBankBox().getText(), "A");
    EXPECT_EQ (dialog.getSaveButton().getBounds(), juce::Rectangle<int> (160, 160, 80, 24));
    EXPECT_EQ (dialog.getCancelButton().getBounds(), juce::Rectangle<int> (260, 160, 80, 24));

    // Drawn on the dialog window's background, as the user sees it.
    juce::Image image (juce::Image::ARGB, dialog.getWidth(), dialog.getHeight(), true);
    {
        juce::Graphics g (image);
        g.fillAll (DialogFrame::background());
        dialog.paintEntireComponent (g, true);
    }
    EXPECT_TRUE (hasContent (image));
    writePng (image, snapshotFile (temp, "save-bank-as.png"));

    dialog.getBankBox().setSelectedId (2);
    dialog.getSaveButton().triggerClick();
    waitFor ([&] { return dialog.getResult() >= 0; });
    EXPECT_EQ (dialog.getResult(), 2);
    dialog.getCancelButton().triggerClick();
    waitFor ([&] { return dialog.getResult() == 0; });
    EXPECT_EQ (dialog.getResult(), 0);
}

TEST (ChooserSnapshot, SaveBankAsBoxTakesTypingAndOnlyItsLettersNameABank)
{
    const struct { const char* typed; int result; } cases[] = {
        { "A", 1 }, { "B", 2 }, { "C", 3 }, { "D", 0 }, { "a", 0 }, { "", 0 }, { "B ", 0 }, { "AB", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (SaveBankAsDialog::typedBank (c.typed), c.result) << c.typed;

    SaveBankAsDialog dialog ("Select Bank for Bank File :");
    EXPECT_TRUE (dialog.getBankBox().isTextEditable());
    dialog.getBankBox().setText ("Z", juce::dontSendNotification);
    dialog.getSaveButton().triggerClick();
    waitFor ([&] { return dialog.getResult() >= 0; });
    EXPECT_EQ (dialog.getResult(), 0);

    // Each opener shows it in the light grey frame; a send from the manager has its own title.
    juce::Array<ModalRunner::DialogRequest> shown;
    ModalRunner::setDialogAnswerer ([&] (const ModalRunner::DialogRequest& r) { shown.add (r); return 3; });
    EXPECT_EQ (SaveBankAsDialog::chooseTargetBankForUpload (nullptr), 3);
    EXPECT_EQ (SaveBankAsDialog::chooseBank (SaveBankAsDialog::bankFileTitle, "x", nullptr), 3);
    ModalRunner::setDialogAnswerer ({});
    ASSERT_EQ (shown.size(), 2);
    EXPECT_EQ (shown[0].title, "Select Target Bank In Hardware To Send This Bank To...");
    EXPECT_EQ (shown[1].title, "Select Bank For Bank File...");
    for (const auto& r : shown)
        EXPECT_TRUE (r.background == DialogFrame::background() && r.escapeCloses && ! r.resizable);
}

TEST (ChooserSnapshot, ReturnNeverSendsABankOverTheProcessorsButStillNamesTheBankOfAFile)
{
    // A send overwrites one of the processor's banks: SAVE answers no key there, and Return goes
    // to CANCEL, which holds the keyboard. The bank of a file being written is no overwrite:
    // Return is SAVE. Escape is CANCEL everywhere.
    const juce::KeyPress returnKey (juce::KeyPress::returnKey), escapeKey (juce::KeyPress::escapeKey);
    const struct { const char* what; std::function<int()> open; bool returnSaves; } openers[] = {
        { "the manager's send", [] { return SaveBankAsDialog::chooseTargetBankForUpload (nullptr); }, false },
        { "the strip's send", [] { return SaveBankAsDialog::chooseTargetBank (SaveBankAsDialog::bankFileTitle, nullptr); }, false },
        { "Save Bank As", [] { return SaveBankAsDialog::chooseBankForBankFile (nullptr); }, true },
    };
    for (const auto& opener : openers)
    {
        bool shown = false;
        ModalRunner::setDialogAnswerer ([&] (const ModalRunner::DialogRequest& r)
        {
            auto* dialog = dynamic_cast<SaveBankAsDialog*> (r.content);
            if (dialog == nullptr)
                return 0;
            shown = true;
            EXPECT_EQ (dialog->getSaveButton().isRegisteredForShortcut (returnKey), opener.returnSaves) << opener.what;
            EXPECT_FALSE (dialog->getCancelButton().isRegisteredForShortcut (returnKey)) << opener.what;
            EXPECT_TRUE (dialog->getCancelButton().isRegisteredForShortcut (escapeKey)) << opener.what;
            EXPECT_EQ (dialog->getBankBox().getText(), "A") << opener.what;
            return 0;
        });
        EXPECT_EQ (opener.open(), 0) << opener.what;
        ModalRunner::setDialogAnswerer ({});
        EXPECT_TRUE (shown) << opener.what;
    }
}
