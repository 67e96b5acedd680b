#include "uiframe/LibraryFileChooser.h"
#include "support/TempFolder.h"
#include <gtest/gtest.h>

// A name typed to save under is a file of the folder the chooser shows. One that cannot be a file
// name as typed (a separator would make folders of it, some signs fail the write) is made legal,
// and the user is asked with the new name and its folder before the chooser closes. A whole path
// into a folder that exists is that file, asked nothing. "{other}" stands for a folder that exists
// beside the one shown; a case's file is in the folder shown unless it names {other}.
TEST (LibraryFileChooser, ATypedNameBecomesALegalFileOfTheFolderShown)
{
    struct Case { const char* typed; int answer; bool asked; bool finished; const char* file; };
    const Case cases[] = {
        { "AC/DC: Lead?", 1, true, true, "ACDC Lead.syx" },
        { "AC/DC: Lead?", 0, true, false, "" },
        { "../Up.syx", 1, true, true, "Up.syx" },
        { "Stage Lead", 1, false, true, "Stage Lead.syx" },
        { "Lead #2.syx", 1, true, true, "Lead 2.syx" },
        { "{other}/Full Path Tone.syx", 0, false, true, "{other}/Full Path Tone.syx" },
        { "{other}/Full Path Tone", 0, false, true, "{other}/Full Path Tone.syx" },
        // A folder that is not there would be made on the way; a sign no file name takes would
        // fail the write: asked about, and made a name of the folder shown.
        { "{other}/Missing/Tone.syx", 0, true, false, "" },
        { "{other}/AC:DC?.syx", 0, true, false, "" },
    };
    TempFolder others;
    const auto other = others.get().getFullPathName();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        TempFolder temp;
        const auto typed = juce::String (c.typed).replace ("{other}", other);
        const auto expected = juce::String (c.file).startsWith ("{other}") ? juce::File (juce::String (c.file).replace ("{other}", other))
                                                                          : temp.get().getChildFile (c.file);
        juce::Array<ModalRunner::Question> asked;
        ModalRunner::setAnswerer ([&] (const ModalRunner::Question& q) { asked.add (q); return c.answer; });

        ModalRunner::FileRequest request;
        request.mode = ModalRunner::FileRequest::Mode::saveFile;
        request.title = "Select File To Export Preset...";
        request.initial = temp.get().getChildFile ("Init.syx");
        request.pattern = "*.syx";
        LibraryFileChooser chooser (request);
        int finished = -1;
        chooser.onFinish = [&finished] (int result) { finished = result; };
        juce::TextEditor* box = nullptr;
        for (auto* child : chooser.getBrowser().getChildren())
            if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
                box = editor;
        ASSERT_NE (box, nullptr);
        box->setText (typed, false);
        box->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        // The box hands its Return on through the message loop; a turn bounded far above any
        // real delay.
        for (int turn = 0; turn < 400 && finished < 0 && asked.isEmpty(); ++turn)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        ModalRunner::setAnswerer ({});

        EXPECT_EQ (finished, c.finished ? 1 : -1);
        ASSERT_EQ (asked.size(), c.asked ? 1 : 0) << (asked.isEmpty() ? juce::String() : asked[0].message);
        if (c.asked)
        {
            EXPECT_EQ (asked[0].title, "File Name Changed...");
            EXPECT_TRUE (asked[0].message.startsWith ("\"" + typed + "\" cannot be a file name as typed")) << asked[0].message;
            EXPECT_TRUE (asked[0].message.contains ("\" in " + temp.get().getFullPathName() + "?")) << asked[0].message;
            if (*c.file != 0)
                EXPECT_TRUE (asked[0].message.contains ("Save it as \"" + expected.getFileName() + "\" in ")) << asked[0].message;
        }
        const auto answer = chooser.getAnswer();
        EXPECT_EQ (answer.chosen, c.finished);
        if (c.finished)
            EXPECT_EQ (answer.file, expected);
        // The chooser makes nothing itself: no folder "AC" beside the file, nor in the other folder.
        EXPECT_EQ (temp.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
        EXPECT_EQ (others.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    }
}
