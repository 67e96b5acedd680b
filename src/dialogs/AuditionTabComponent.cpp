#include "dialogs/AuditionTabComponent.h"
#include "dialogs/SettingsPageStyle.h"
#include "config/SettingsGlobals.h"

juce::String AuditionTabComponent::ctrlLabelText (int defaultEditOption)
{
    return juce::String ("( Ctrl + Double Click = ") + (defaultEditOption == 2 ? "Edit Via Import" : "Edit From Source") + " )";
}

AuditionTabComponent::AuditionTabComponent()
{
    setName ("AuditionTabComponent");

    autoGroup.setText ("Auto-Audition");
    editGroup.setText ("Editing Options");
    addAndMakeVisible (autoGroup);
    addAndMakeVisible (editGroup);

    const int editDefault = OMEditOptionDefault.load();
    struct Row { juce::ToggleButton& toggle; const char* id; bool on; int focus; };
    const Row rows[] = {
        { clickToggle, "click", OMAutoAuditionOnClick.load() != 0, 1 },
        { keysToggle, "keys", OMAutoAuditionOnKeys.load() != 0, 2 },
        { returnToggle, "return", OMAutoAuditionOnReturn.load() != 0, 3 },
        { cabsToggle, "cabs", OMAutoAuditionCabs.load() != 0, 4 },
        { kestrixModeToggle, "kestrixMode", OMAutoAuditioninKestrixMode.load() != 0, 5 },
        { warnAuditionToggle, "warnAudition", OMEditWarnOnAudition.load() != 0, 9 },
        { importToggle, "import", editDefault == 1, 6 },
        { sourceToggle, "source", editDefault == 2, 7 },
        { warnSourceToggle, "warnSource", OMEditWarnOnSourceChange.load() != 0, 8 },
        { warnTranslationToggle, "warnTranslation", OMEditWarnOnTranslation.load() != 0, 9 },
    };
    for (auto& row : rows)
    {
        const bool radio = &row.toggle == &importToggle || &row.toggle == &sourceToggle;
        SettingsPageStyle::setUpToggle (row.toggle, row.id, row.on, *this, radio ? 1 : 0);
        row.toggle.setExplicitFocusOrder (row.focus);
        addAndMakeVisible (row.toggle);
    }
    warnSourceToggle.setEnabled (editDefault == 2);

    SettingsPageStyle::styleLabel (defaultLabel, "Double Clicking a Preset ( Default Action ) = \n");
    SettingsPageStyle::styleLabel (ctrlLabel, ctrlLabelText (editDefault));
    ctrlLabel.setComponentID ("ctrlLabel");
    addAndMakeVisible (defaultLabel);
    addAndMakeVisible (ctrlLabel);

    setSize (600, 400);
}

AuditionTabComponent::~AuditionTabComponent()
{
    for (auto* b : { &clickToggle, &keysToggle, &returnToggle, &cabsToggle, &kestrixModeToggle, &warnAuditionToggle,
                     &importToggle, &sourceToggle, &warnSourceToggle, &warnTranslationToggle })
        b->removeListener (this);
}

void AuditionTabComponent::resized()
{
    autoGroup.setBounds (10, 5, 345, 230);
    int y = 28;
    for (auto* t : { &clickToggle, &keysToggle, &returnToggle, &cabsToggle, &kestrixModeToggle, &warnAuditionToggle })
    {
        t->setBounds (20, y, 330, 24);
        y += 32;
    }

    editGroup.setBounds (365, 5, 353, 230);
    defaultLabel.setBounds (375, 26, 335, 24);
    importToggle.setBounds (375, 54, 335, 24);
    sourceToggle.setBounds (375, 82, 335, 24);
    warnSourceToggle.setBounds (400, 110, 310, 24);
    ctrlLabel.setBounds (375, 142, 335, 24);
    warnTranslationToggle.setBounds (375, 186, 335, 24);
}

void AuditionTabComponent::buttonClicked (juce::Button* button)
{
    const int state = button->getToggleState() ? 1 : 0;

    if (button == &clickToggle)
        OMAutoAuditionOnClick = state;
    else if (button == &keysToggle)
    {
        OMAutoAuditionOnKeys = state;
        if (state != 0)
        {
            OMAutoAuditionOnReturn = 0;
            returnToggle.setToggleState (false, juce::dontSendNotification);
        }
    }
    else if (button == &returnToggle)
    {
        OMAutoAuditionOnReturn = state;
        if (state != 0)
        {
            OMAutoAuditionOnKeys = 0;
            keysToggle.setToggleState (false, juce::dontSendNotification);
        }
    }
    else if (button == &cabsToggle)
        OMAutoAuditionCabs = state;
    else if (button == &kestrixModeToggle)
        OMAutoAuditioninKestrixMode = state;
    else if (button == &importToggle && state != 0)
    {
        OMEditOptionDefault = 1;
        OMEditOptionCommand = 2;
        OMEditOptionShift = 3;
        sourceToggle.setToggleState (false, juce::dontSendNotification);
        warnSourceToggle.setEnabled (false);
    }
    else if (button == &sourceToggle && state != 0)
    {
        OMEditOptionDefault = 2;
        OMEditOptionCommand = 1;
        OMEditOptionShift = 3;
        importToggle.setToggleState (false, juce::dontSendNotification);
        warnSourceToggle.setEnabled (true);
    }
    else if (button == &warnSourceToggle)
        OMEditWarnOnSourceChange = state;
    else if (button == &warnTranslationToggle)
        OMEditWarnOnTranslation = state;
    else if (button == &warnAuditionToggle)
        OMEditWarnOnAudition = state;

    ctrlLabel.setText (ctrlLabelText (OMEditOptionDefault.load()), juce::dontSendNotification);
}
