#include "dialogs/CTRLTabComponent.h"
#include "dialogs/SettingsPageParts.h"
#include "config/ModelNumbers.h"
#include "config/SettingsGlobals.h"


namespace
{
    const juce::StringArray looperLabels { "Record :", "Play :", "Once :", "Stack :", "Reverse :" };

    juce::StringArray looperBoxNames (int looper)
    {
        const auto prefix = "looper" + juce::String (looper);
        return { prefix + "Rec", prefix + "Play", prefix + "Once", prefix + "Stack", prefix + "Rev" };
    }
}

CTRLTabComponent::CTRLTabComponent (juce::AudioDeviceManager*)
{
    setName ("CTRLTabComponent");

    // The model decides which settings the looper rows write, for as long as the page is open.
    const bool secondGeneration = DefaultProfile.load() == secondGenerationModel;

    addGroup ("Tuner / Tempo", { "Tempo CC :", "Tuner CC :" }, { "tempoCC", "tunerCC" }, { &tempoCC, &tunerCC });
    if (secondGeneration)
    {
        addGroup ("Looper 1 CCs", looperLabels, looperBoxNames (1),
                  { &looperrec, &looperplay, &looperonce, &looperdub, &looperrev });
    }
    else
    {
        addGroup ("Looper 1 CCs", looperLabels, looperBoxNames (1),
                  { &looper1rec, &looper1play, &looper1once, &looper1dub, &looper1rev });
        addGroup ("Looper 2 CCs", looperLabels, looperBoxNames (2),
                  { &looper2rec, &looper2play, &looper2once, &looper2dub, &looper2rev });
    }

    setSize (600, 400);

    for (auto* box : boxes)
        for (int number = 1; number <= 127; ++number)
            box->addItem (juce::String (number), number);

    // A stored number is shown and, once the page is up, stored once more; one the boxes cannot
    // show is left as it is.
    for (auto& row : rows)
        showController (*row.box, *row.setting);
}

void CTRLTabComponent::showController (juce::ComboBox& box, const std::atomic<int>& setting)
{
    const int stored = setting.load();
    if (isSendableController (stored))
        box.setSelectedId (stored, juce::sendNotificationAsync);
}

void CTRLTabComponent::applyControllerChoice (juce::ComboBox& box, std::atomic<int>& setting)
{
    int number = box.getSelectedId();
    if (number == 0)
    {
        const auto typed = box.getText().trim();
        number = typed.containsOnly ("0123456789") && typed.length() <= 3 ? typed.getIntValue() : 0;
    }

    if (! isSendableController (number))
    {
        const int stored = setting.load();
        box.setSelectedId (isSendableController (stored) ? stored : 0, juce::dontSendNotification);
        if (! isSendableController (stored))
            box.setText ({}, juce::dontSendNotification);
        return;
    }

    setting.store (number);
    if (box.getSelectedId() != number)
        box.setSelectedId (number, juce::dontSendNotification);
}

CTRLTabComponent::~CTRLTabComponent() = default;

void CTRLTabComponent::addGroup (const juce::String& title, const juce::StringArray& rowLabels, const juce::StringArray& names,
                                 std::initializer_list<std::atomic<int>*> settings)
{
    auto* group = groups.add (SettingsPageParts::makeGroup (title).release());
    addAndMakeVisible (group);

    auto setting = settings.begin();
    for (int i = 0; i < rowLabels.size() && setting != settings.end(); ++i, ++setting)
    {
        auto* box = boxes.add (SettingsPageParts::makeComboBox (names[i], true).release());
        box->addListener (this);
        addAndMakeVisible (box);

        auto* label = labels.add (SettingsPageParts::makeLabel (rowLabels[i], juce::Justification::centredRight).release());
        addAndMakeVisible (label);

        rows.add ({ box, *setting });
    }
}

juce::ComboBox* CTRLTabComponent::findBox (const juce::String& name) const
{
    for (auto* box : boxes)
        if (box->getName() == name)
            return box;
    return nullptr;
}

void CTRLTabComponent::resized()
{
    // Groups side by side, each a column of label and box pairs of one width.
    constexpr int groupWidth = 236, rowHeight = 30, top = 28;
    int row = 0;
    for (int g = 0; g < groups.size(); ++g)
    {
        const int x = 8 + g * (groupWidth + 4);
        const int rowsInGroup = g == 0 ? 2 : 5;
        groups[g]->setBounds (x, 4, groupWidth, top + rowsInGroup * rowHeight + 8);
        for (int r = 0; r < rowsInGroup && row < rows.size(); ++r, ++row)
        {
            const int y = 4 + top + r * rowHeight;
            labels[row]->setBounds (x + 8, y, 104, 24);
            boxes[row]->setBounds (x + 116, y, 104, 24);
        }
    }
}

void CTRLTabComponent::comboBoxChanged (juce::ComboBox* changed)
{
    for (auto& row : rows)
        if (row.box == changed)
        {
            applyControllerChoice (*changed, *row.setting);
            return;
        }
}
