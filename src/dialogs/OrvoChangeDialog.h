#pragma once

#include "uiframe/OrvoTextButton.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

/*  Logs in to, or creates an account on, the Orvo-Change preset exchange: the service's
    address, a user name and a password go to its account script, whose answer is shown.
    Nothing opens it yet. Its fields start empty; it reads and writes no setting.

    The password itself never leaves the dialog: the request carries its MD5 digest only (over
    the UTF-8 bytes), and nothing logs it. The request goes out over HTTPS only (redirects
    included), with the server's certificate checked, on a thread of its own. Why nothing was
    sent or nothing came back goes to the GUI log; the user sees the unreachable service's box. */
class OrvoChangeDialog : public juce::Component,
                         public juce::Button::Listener,
                         public juce::TextEditor::Listener
{
public:
    OrvoChangeDialog();
    ~OrvoChangeDialog() override;

    void paint (juce::Graphics&) override {}
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override {}

    // Sends one GET request and returns the whole answer (empty when nothing came back). Called
    // on the request's own thread.
    using Transport = std::function<juce::String (const juce::URL& request)>;
    // Tests put a fake service in; an empty one restores the program's own.
    static void setTransport (Transport transport);

    // The request for the fields' texts: the script's address with "user" and "pass" (the digest).
    static juce::URL buildRequest (const juce::String& baseAddress, const juce::String& user, const juce::String& password);
    // 32 lowercase hexadecimal digits of the MD5 digest of the password's UTF-8 bytes.
    static juce::String passwordDigest (const juce::String& password);
    // Name and password: not empty, shorter than 32 characters, allowed characters only.
    static bool isAcceptableEntry (const juce::String& text);

    // What the answer means: success, and the box's title and message.
    struct Verdict
    {
        bool success = false;
        juce::String title, message;
    };
    static Verdict judgeAnswer (const juce::String& answer);

    juce::TextEditor& getUrlField() noexcept        { return *urlField; }
    juce::TextEditor& getUserField() noexcept       { return *userField; }
    juce::TextEditor& getPasswordField() noexcept   { return *passwordField; }
    juce::TextButton& getLoginButton() noexcept     { return *loginButton; }
    juce::TextButton& getCancelButton() noexcept    { return *cancelButton; }
    bool isWaitingForAnswer() const noexcept        { return waiting; }

    static constexpr const char* allowedCharacters =
        " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz~!@#$%^&*()_+-=`{}|[]\\;:<>?./";
    static constexpr const char* noResponse = "No response from server.";

private:
    void applyEnablingRule();
    void login();
    void showAnswer (const juce::String& answer);

    std::unique_ptr<juce::Label> userLabel, passLabel, urlLabel, noteLabel;
    std::unique_ptr<OrvoTextButton> loginButton, cancelButton;
    std::unique_ptr<juce::TextEditor> urlField, userField, passwordField;
    bool waiting = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvoChangeDialog)
};
