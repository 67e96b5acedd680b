#include "dialogs/KestrixSourceDialog.h"
#include "dialogs/SettingsPageParts.h"
#include "uiframe/DialogFrame.h"
#include "library/AssetUtilities.h"
#include "config/SettingsGlobals.h"
#include "device/link/MidiManager.h"
#include "device/protocol/iKestrixMidiProtocol.h"
#include "device/protocol/KestrixSysexFunction.h"

namespace
{
    constexpr int largestSysexId = 127;

    std::unique_ptr<juce::Label> makeLine (const juce::String& text)
    {
        auto label = SettingsPageParts::makeLabel (text);
        label->setFont (juce::Font (13.0f, juce::Font::plain));
        return label;
    }

    iKestrixMidiProtocol* currentProtocol()
    {
        auto* midi = MidiManager::getInstanceWithoutCreating();
        return midi != nullptr ? midi->getCurrentProtocol (kestrixDeviceID.load()) : nullptr;
    }
}

KestrixSourceDialog::KestrixSourceDialog (int initialSysexId, iKestrixMidiProtocol* protocolToAsk)
    : protocol (protocolToAsk != nullptr ? protocolToAsk : currentProtocol()),
      selectedId (initialSysexId)
{
    lastReply.sysexId = initialSysexId;

    heading = makeLine ("Select Source SysEx ID : ");
    answerLine = makeLine (noSource);
    addAndMakeVisible (*heading);
    addAndMakeVisible (*answerLine);

    idBox = SettingsPageParts::makeComboBox ("sysexId", true);
    for (int id = 0; id <= largestSysexId; ++id)
        idBox->addItem (juce::String (id), id + 1);
    addAndMakeVisible (*idBox);
    // Announced once the dialog runs, so the initial id is asked right after it opens.
    idBox->setSelectedId (initialSysexId + 1, juce::sendNotificationAsync);
    idBox->addListener (this);

    okButton = std::make_unique<OrvoTextButton> ("Ok");
    okButton->addShortcut (juce::KeyPress (juce::KeyPress::returnKey));
    cancelButton = std::make_unique<OrvoTextButton> ("Cancel");
    for (auto* b : { okButton.get(), cancelButton.get() })
    {
        addAndMakeVisible (b);
        b->addListener (this);
    }

    if (protocol != nullptr)
        protocol->addChangeListener (this);
    setSize (360, 200);
}

KestrixSourceDialog::~KestrixSourceDialog()
{
    if (protocol != nullptr)
        protocol->removeChangeListener (this);
    idBox->removeListener (this);
    okButton->removeListener (this);
    cancelButton->removeListener (this);
}

void KestrixSourceDialog::resized()
{
    heading->setBounds (10, 10, getWidth() - 20, 24);
    answerLine->setBounds (10, 40, getWidth() - 20, 24);
    idBox->setBounds (10, 74, getWidth() - 20, 24);
    cancelButton->setBounds (getWidth() - 90, getHeight() - 38, 80, 28);
    okButton->setBounds (getWidth() - 180, getHeight() - 38, 80, 28);
}

void KestrixSourceDialog::comboBoxChanged (juce::ComboBox* box)
{
    if (box != idBox.get())
        return;

    const auto typed = box->getText().trim();
    const bool isNumber = typed.isNotEmpty() && typed.containsOnly ("0123456789") && typed.length() <= 3;
    const int id = isNumber ? typed.getIntValue() : -1;
    if (! juce::isPositiveAndNotGreaterThan (id, largestSysexId))
    {
        box->setSelectedId (selectedId + 1, juce::dontSendNotification);
        return;
    }

    selectedId = id;
    lastReply.model = -1;
    if (protocol != nullptr)
        protocol->queryVersion (selectedId, -1);
}

void KestrixSourceDialog::buttonClicked (juce::Button* button)
{
    DialogFrame::closeEnclosingDialog (*this, button == okButton.get() ? 1 : 0);
}

void KestrixSourceDialog::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (protocol == nullptr || source != protocol)
        return;
    if (protocol->getTransferOwner() != nullptr || protocol->getCurrentFunctionId() != KESTRIX_QUERY_VERSION)
        return;
    KestrixVersionInfo reply;
    protocol->getVersionInfo (reply);
    showReply (reply);
}

void KestrixSourceDialog::showReply (const KestrixVersionInfo& reply)
{
    lastReply = reply;
    if (reply.model == -1)
        answerLine->setText (noSource, juce::dontSendNotification);
    else if (reply.sysexId == selectedId)
        answerLine->setText (describeReply (reply), juce::dontSendNotification);
}

juce::String KestrixSourceDialog::describeReply (const KestrixVersionInfo& reply)
{
    return "Kestrix : " + AssetUtilities::getModelName (reply.model) + " : " + juce::String (reply.version) + "."
           + (reply.revision < 10 ? "0" : "") + juce::String (reply.revision) + " : ID = " + juce::String (reply.sysexId);
}
