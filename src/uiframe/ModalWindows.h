#pragma once

#include "config/ModalRunner.h"

/*  The real windows behind ModalRunner: the alerts (the tick-box alert and the text prompt
    among them), the library's file chooser, the modal dialog window and the popup menu shown
    synchronously. The application installs the program's own at its start, before anything
    could ask; a test of the windows installs one of its own.                                  */
class ModalWindows : public ModalRunner::Presenter
{
public:
    ModalWindows() = default;
    // Removes itself from ModalRunner when it is the presenter installed there.
    ~ModalWindows() override;

    int ask (const ModalRunner::Question& question) override;
    ModalRunner::FileAnswer chooseFile (const ModalRunner::FileRequest& request) override;
    int runDialog (const ModalRunner::DialogRequest& request) override;
    int showPopupMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options) override;

    // Installs the program's presenter, which lives as long as the program does.
    static void install();

    JUCE_DECLARE_NON_COPYABLE (ModalWindows)
};
