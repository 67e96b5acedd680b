#include "dialogs/AboutDialog.h"
#include "uiframe/DialogFrame.h"
#include "config/ConfigManager.h"
#include "config/SkinManager.h"
#include "device/link/MidiManager.h"
#include "device/protocol/KestrixProtocolRecords.h"

namespace
{
    // Short lines: they stand left of the scrolling credits.
    const char* const developmentCredits[] = { "The Orvo team", "Editor", "Librarian", "Device link",
                                               "Processor model", "Artwork" };
}

// Inside the picture's frame (the dialog is 314 wide): wider, the lines ran off its right edge.
const juce::Rectangle<int> AboutDialog::creditsArea { 120, 264, 182, 100 };

juce::String AboutInfo::softwareVersion()
{
    return juce::StringArray { juce::String (1), juce::String (0), juce::String (196) }.joinIntoString (".");
}

juce::String AboutInfo::firmwareLine (const KestrixVersionInfo& device)
{
    if (device.version < 0)
        return "(Offline)";
    return "Kestrix " + ConfigManager::getModelName (device.model) + " " + juce::String (device.version) + "."
           + juce::String (device.revision).paddedLeft ('0', 2);
}

AboutInfo AboutInfo::gather()
{
    AboutInfo info;
    info.software = softwareVersion();

    KestrixVersionInfo device;
    if (auto* midi = MidiManager::getInstanceWithoutCreating())
        midi->getDeviceVersionInfo (device);
    info.firmware = firmwareLine (device);

    info.configuration = juce::String (juce::CharPointer_UTF8 (configName)) + " : " + juce::String (configMajorVersion.load())
                         + "." + juce::String (configMinorVersion.load()) + "." + juce::String (configRevision.load());

    if (auto* skins = SkinManager::getInstanceWithoutCreating())
        if (auto* root = skins->getEditorSkinRoot())
            info.skin = root->getStringAttribute ("name") + " : " + root->getStringAttribute ("version");
    return info;
}

AboutDialog::AboutDialog (const AboutInfo& info)
{
    // The skin's picture, else its missing-image picture.
    picture = getSkinImageByHash (juce::String ("about.png").hashCode64());

    const std::pair<juce::Label*, juce::String> lines[] = {
        { &softwareLabel, "SOFTWARE : " + info.software }, { &firmwareLabel, "FIRMWARE : " + info.firmware },
        { &configLabel, "CONFIG : " + info.configuration }, { &skinLabel, "SKIN : " + info.skin } };
    const char* names[] = { "Software", "Audio", "Config", "Skin" };
    int n = 0;
    for (auto& [label, text] : lines)
    {
        label->setName (names[n++]);
        label->setText (text, juce::dontSendNotification);
        addChildComponent (*label);   // no size: only the painted text shows
    }

    creditsContainer.setName ("Thanks");
    creditsContainer.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (creditsContainer);
    creditsLabel.setName ("Thanks");
    creditsLabel.setText (creditsText, juce::dontSendNotification);
    creditsLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    creditsLabel.setJustificationType (juce::Justification::topLeft);
    // Small enough that most lines fit the narrow column whole.
    creditsLabel.setFont (juce::Font (13.0f));
    creditsContainer.addAndMakeVisible (creditsLabel);
    creditsLabel.setBounds (0, creditsOffset, creditsArea.getWidth(), creditsHeight);

    startTimer (2000);
    setSize (314, 412);
}

AboutDialog::~AboutDialog()
{
    stopTimer();
}

juce::String AboutDialog::getLine (int index) const
{
    const juce::Label* labels[] = { &softwareLabel, &firmwareLabel, &configLabel, &skinLabel };
    return juce::isPositiveAndBelow (index, 4) ? labels[index]->getText() : juce::String();
}

void AboutDialog::showAboutDialog (juce::Component* fallback)
{
    auto* underMouse = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
    AboutDialog dialog (AboutInfo::gather());
    DialogFrame::showModal ("About...", dialog, underMouse != nullptr ? underMouse : fallback);
}

void AboutDialog::paint (juce::Graphics& g)
{
    if (picture.isValid())
        g.drawImageAt (picture, 0, 0);

    g.setColour (juce::Colours::white);
    int y = 100;
    for (int i = 0; i < 4; ++i, y += 20)
        g.drawText (getLine (i), 10, y, 300, 24, juce::Justification::centredLeft, true);

    g.drawText ("DEVELOPMENT : ", 10, 240, 300, 24, juce::Justification::centredLeft, true);
    y = 260;
    for (auto* line : developmentCredits)
    {
        g.drawText (line, 10, y, 300, 24, juce::Justification::centredLeft, true);
        y += 15;
    }
    g.drawText ("SPECIAL THANKS : ", creditsArea.getX() + 4, 240, creditsArea.getWidth(), 24,
                juce::Justification::centredLeft, true);
}

void AboutDialog::resized()
{
    creditsContainer.setBounds (creditsArea);
}

void AboutDialog::timerCallback()
{
    --creditsOffset;
    if (creditsOffset < -creditsHeight)
        creditsOffset = creditsArea.getHeight();
    creditsLabel.setBounds (0, creditsOffset, creditsArea.getWidth(), creditsHeight);
    startTimer (100);
}
