#include "dialogs/OrvoChangeDialog.h"
#include "dialogs/SettingsPageParts.h"
#include "uiframe/DialogFrame.h"
#include "config/ModalRunner.h"
#include "dialogs/HttpsTransport.h"
#include "tools/GUILogger.h"
#include <juce_cryptography/juce_cryptography.h>

namespace
{
    OrvoChangeDialog::Transport& installedTransport()
    {
        static OrvoChangeDialog::Transport transport;
        return transport;
    }

    // Why a login failed, kept in the GUI log for when its window opens; never the password.
    void logLine (const juce::String& text)
    {
        GUILogger::keepMessage ("Orvo-Change: " + text);
    }

    juce::String readWholeAnswer (const juce::URL& request)
    {
        const auto answer = HttpsTransport::get (request);
        if (! answer.reached)
            logLine ("no answer came back, " + answer.failure + ".");
        else if (answer.status < 200 || answer.status >= 300)
            logLine ("the service answered with HTTP status " + juce::String (answer.status) + ".");
        return answer.body;
    }

    // The answer from its first marker on, without a trailing line break, at most 512 characters.
    juce::String serverText (const juce::String& answer, const juce::String& marker)
    {
        auto text = answer.fromFirstOccurrenceOf (marker, true, false);
        while (text.endsWithChar ('\n') || text.endsWithChar ('\r'))
            text = text.dropLastCharacters (1);
        return "Server Says : " + text.substring (0, 512);
    }

    void setUpField (juce::TextEditor& field)
    {
        field.setMultiLine (false);
        field.setReturnKeyStartsNewLine (false);
    }
}

OrvoChangeDialog::OrvoChangeDialog()
{
    userLabel = SettingsPageParts::makeLabel ("user : ");
    userLabel->setName ("user");
    passLabel = SettingsPageParts::makeLabel ("pass : ");
    passLabel->setName ("pass");
    urlLabel = SettingsPageParts::makeLabel ("URL : ");
    urlLabel->setName ("url");
    noteLabel = SettingsPageParts::makeLabel ("(please use alphanumeric characters only)");
    noteLabel->setName ("msg");
    addAndMakeVisible (*noteLabel);

    loginButton = std::make_unique<OrvoTextButton> ("LOGIN / CREATE");
    loginButton->addShortcut (juce::KeyPress (juce::KeyPress::returnKey));
    loginButton->setEnabled (false);
    cancelButton = std::make_unique<OrvoTextButton> ("CANCEL");
    for (auto* b : { loginButton.get(), cancelButton.get() })
    {
        addAndMakeVisible (b);
        b->addListener (this);
    }

    urlField = std::make_unique<juce::TextEditor> ("URL");
    userField = std::make_unique<juce::TextEditor> ("UserName");
    passwordField = std::make_unique<juce::TextEditor> ("PassWord", (juce::juce_wchar) '*');
    for (auto* field : { urlField.get(), userField.get(), passwordField.get() })
    {
        setUpField (*field);
        addAndMakeVisible (field);
    }
    userField->addListener (this);
    passwordField->addListener (this);

    urlLabel->attachToComponent (urlField.get(), false);
    userLabel->attachToComponent (userField.get(), false);
    passLabel->attachToComponent (passwordField.get(), false);

    setSize (400, 250);
}

OrvoChangeDialog::~OrvoChangeDialog()
{
    loginButton->removeListener (this);
    cancelButton->removeListener (this);
    userField->removeListener (this);
    passwordField->removeListener (this);
}

void OrvoChangeDialog::resized()
{
    urlField->setBounds (10, 26, getWidth() - 20, 24);
    userField->setBounds (10, 76, getWidth() - 20, 24);
    passwordField->setBounds (10, 126, getWidth() - 20, 24);
    noteLabel->setBounds (10, 156, getWidth() - 20, 24);
    cancelButton->setBounds (getWidth() - 100, getHeight() - 40, 90, 28);
    loginButton->setBounds (getWidth() - 230, getHeight() - 40, 120, 28);
}

void OrvoChangeDialog::setTransport (Transport transport)
{
    installedTransport() = std::move (transport);
}

juce::String OrvoChangeDialog::passwordDigest (const juce::String& password)
{
    return juce::MD5 (password.toRawUTF8(), password.getNumBytesAsUTF8()).toHexString();
}

juce::URL OrvoChangeDialog::buildRequest (const juce::String& baseAddress, const juce::String& user, const juce::String& password)
{
    return juce::URL (baseAddress + "add_user.cgi")
        .withParameter ("user", user)
        .withParameter ("pass", passwordDigest (password));
}

bool OrvoChangeDialog::isAcceptableEntry (const juce::String& text)
{
    return text.isNotEmpty() && text.length() < 32 && text.containsOnly (allowedCharacters);
}

OrvoChangeDialog::Verdict OrvoChangeDialog::judgeAnswer (const juce::String& answer)
{
    if (answer.contains ("Error:"))
        return { false, "Login error...", serverText (answer, "Error:") };
    if (! answer.contains ("Success:"))
        return { false, "Login error...", noResponse };
    return { true, "Login ok...", serverText (answer, "Success:") };
}

void OrvoChangeDialog::applyEnablingRule()
{
    loginButton->setEnabled (! waiting && isAcceptableEntry (userField->getText()) && isAcceptableEntry (passwordField->getText()));
}

void OrvoChangeDialog::textEditorTextChanged (juce::TextEditor&)
{
    applyEnablingRule();
}

void OrvoChangeDialog::textEditorReturnKeyPressed (juce::TextEditor&)
{
    // Return is the button's key: it does nothing while the button cannot be clicked.
    if (loginButton->isEnabled())
        buttonClicked (loginButton.get());
}

void OrvoChangeDialog::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    buttonClicked (cancelButton.get());
}

void OrvoChangeDialog::buttonClicked (juce::Button* button)
{
    if (button == cancelButton.get())
        DialogFrame::closeEnclosingDialog (*this, 0);
    else if (button == loginButton.get() && loginButton->isEnabled())
        login();
}

void OrvoChangeDialog::login()
{
    const auto request = buildRequest (urlField->getText().trim(), userField->getText(), passwordField->getText());

    auto transport = installedTransport();
    if (! request.toString (false).startsWithIgnoreCase ("https://"))
    {
        logLine ("nothing was sent, the service's address is not an HTTPS address.");
        showAnswer ({});
        return;
    }

    if (transport == nullptr)
        transport = readWholeAnswer;

    // The service may take its time: the interface stays live and the button waits for it.
    waiting = true;
    applyEnablingRule();
    juce::Component::SafePointer<OrvoChangeDialog> self (this);
    juce::Thread::launch ([self, request, transport]
    {
        auto answer = transport (request);
        juce::MessageManager::callAsync ([self, answer]
        {
            if (auto* dialog = self.getComponent())
            {
                dialog->waiting = false;
                dialog->applyEnablingRule();
                dialog->showAnswer (answer);
            }
        });
    });
}

void OrvoChangeDialog::showAnswer (const juce::String& answer)
{
    const auto verdict = judgeAnswer (answer);
    ModalRunner::showMessage (verdict.success ? juce::MessageBoxIconType::NoIcon : juce::MessageBoxIconType::WarningIcon,
                              verdict.title, verdict.message);
    if (verdict.success)
        DialogFrame::closeEnclosingDialog (*this, 1);
}
