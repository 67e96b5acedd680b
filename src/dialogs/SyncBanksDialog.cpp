#include "dialogs/SyncBanksDialog.h"
#include "uiframe/WindowKeys.h"
#include "uiframe/DialogFrame.h"

namespace
{
    std::function<int (SyncBanksDialog&)>& dialogRunner()
    {
        static std::function<int (SyncBanksDialog&)> runner;
        return runner;
    }

    const char* const toggleTexts[4] { "Sync Bank A.", "Sync Bank B.", "Sync Bank C.", "Save a backup to disk while you're at it." };
    const int toggleY[4] { 10, 40, 70, 120 };
}

SyncBanksDialog::SyncBanksDialog (const juce::String& name)
    : juce::Component (name)
{
    setSize (360, 260);

    for (int i = 0; i < 4; ++i)
    {
        toggles[i] = std::make_unique<TickBox> (toggleTexts[i]);
        toggles[i]->setToggleState (true, juce::dontSendNotification);
        toggles[i]->setBounds (10, toggleY[i], 300, 30);
        toggles[i]->addListener (this);
        addAndMakeVisible (*toggles[i]);
    }

    syncButton.setBounds (160, 220, 80, 30);
    syncButton.addShortcut (juce::KeyPress (juce::KeyPress::returnKey));
    syncButton.addListener (this);
    addAndMakeVisible (syncButton);

    cancelButton.setBounds (260, 220, 80, 30);
    cancelButton.addListener (this);
    addAndMakeVisible (cancelButton);
}

SyncBanksDialog::~SyncBanksDialog()
{
    for (auto& t : toggles)
        t->removeListener (this);
    syncButton.removeListener (this);
    cancelButton.removeListener (this);
}

void SyncBanksDialog::setRunner (std::function<int (SyncBanksDialog&)> runner)   { dialogRunner() = std::move (runner); }

void SyncBanksDialog::setFlags (int bits)
{
    for (int i = 0; i < 4; ++i)
        toggles[i]->setToggleState ((bits & (1 << i)) != 0, juce::dontSendNotification);
}

int SyncBanksDialog::getFlags() const
{
    int bits = 0;
    for (int i = 0; i < 4; ++i)
        if (toggles[i]->getToggleState())
            bits |= 1 << i;
    return bits;
}

void SyncBanksDialog::buttonClicked (juce::Button* button)
{
    const int bits = getFlags();
    if (button != &syncButton && button != &cancelButton)
        return;

    result = button == &syncButton ? bits : 0;
    DialogFrame::closeEnclosingDialog (*this, result);
}

int SyncBanksDialog::choose (int ticks, juce::Component* parent)
{
    SyncBanksDialog dialog ("SyncBanksDialog");
    if (ticks != 0)
        dialog.setFlags (ticks);
    return dialog.runModal (parent);
}

int SyncBanksDialog::runModal (juce::Component* parent)
{
    result = 0;
    if (auto& runner = dialogRunner())
        return runner (*this);

   #if JUCE_MODAL_LOOPS_PERMITTED
    juce::DialogWindow::LaunchOptions options;
    options.content.setNonOwned (this);
    options.dialogTitle = "Sync Banks From Hardware...";
    options.dialogBackgroundColour = juce::Colour::fromRGB (211, 211, 211);
    options.escapeKeyTriggersCloseButton = true;
    options.resizable = false;
    // The skin's title bar: without a window manager a native one shows no title and no close button.
    options.useNativeTitleBar = false;
    options.componentToCentreAround = parent;
    WindowKeys::giveOneMeaning (*this, true);
    return options.runModal();
   #else
    juce::ignoreUnused (parent);
    return 0;
   #endif
}
