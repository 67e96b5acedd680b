#include "dialogs/EditorSettingsDialog.h"
#include "dialogs/CTRLTabComponent.h"
#include "dialogs/MIDITabComponent.h"
#include "dialogs/SettingsPageParts.h"
#include "config/SettingsGlobals.h"

namespace
{
    struct ControllerSpec
    {
        const char* label;
        const char* name;
        std::atomic<int>* setting;
    };

    // Label, box name (the key in lower case) and setting, top to bottom.
    const ControllerSpec controllerSpecs[] = {
        { "Tuner CC :",      "tunercc",     &tunerCC },
        { "Tempo CC :",      "tempocc",     &tempoCC },
        { "Looper1 Rec :",   "looper1rec",  &looper1rec },
        { "Looper1 Play :",  "looper1play", &looper1play },
        { "Looper1 Once :",  "looper1once", &looper1once },
        { "Looper1 Stack :", "looper1dub",  &looper1dub },
        { "Looper1 Rev :",   "looper1rev",  &looper1rev },
        { "Looper2 Rec :",   "looper2rec",  &looper2rec },
        { "Looper2 Play :",  "looper2play", &looper2play },
        { "Looper2 Once :",  "looper2once", &looper2once },
        { "Looper2 Stack :", "looper2dub",  &looper2dub },
        { "Looper2 Rev :",   "looper2rev",  &looper2rev },
    };

    std::unique_ptr<juce::Slider> makeTimingSlider (const juce::String& name, int stored)
    {
        auto slider = std::make_unique<SettingsPageParts::ValueBoxSlider> (name);
        slider->setRange (1.0, 500.0, 1.0);
        slider->setSliderStyle (juce::Slider::LinearHorizontal);
        slider->setTextBoxStyle (juce::Slider::TextBoxLeft, false, 50, 20);
        slider->setTextValueSuffix (" ms");
        slider->setValue (stored, juce::dontSendNotification);
        return slider;
    }

    // The row's top in the controllers group: tuner and tempo, then a gap before each looper.
    int controllerRowY (int row)
    {
        const int gaps = row < 2 ? 0 : row < 7 ? 1 : 2;
        return 26 + row * 26 + gaps * 12;
    }
}

EditorSettingsDialog::EditorSettingsDialog()
{
    presetsGroup = SettingsPageParts::makeGroup ("Presets");
    presetsGroup->setName ("group1");
    controllersGroup = SettingsPageParts::makeGroup ("Controllers");
    controllersGroup->setName ("group2");
    advancedGroup = SettingsPageParts::makeGroup ("Advanced");
    advancedGroup->setName ("group3");
    presetsGroup->setBounds (8, 4, 236, 84);
    advancedGroup->setBounds (8, 92, 236, 300);
    controllersGroup->setBounds (252, 4, 240, 388);
    for (auto* group : { presetsGroup.get(), controllersGroup.get(), advancedGroup.get() })
        addAndMakeVisible (group);

    autoRecall = SettingsPageParts::makeToggle ("Recall : Auto-Recall on preset change.", autoRecallPreset.load() != 0);
    autoRefresh = SettingsPageParts::makeToggle ("Recall : Auto-Refresh parameter values.", autoRefreshParams.load() != 0);
    autoRecall->setBounds (16, 22, 224, 28);
    autoRefresh->setBounds (16, 52, 224, 28);
    for (auto* toggle : { autoRecall.get(), autoRefresh.get() })
    {
        addAndMakeVisible (toggle);
        toggle->addListener (this);
    }

    int row = 0;
    for (auto& spec : controllerSpecs)
    {
        auto* box = controllerBoxes.add (SettingsPageParts::makeComboBox (spec.name).release());
        for (int number = 1; number <= 127; ++number)
            box->addItem (juce::String (number), number);
        box->setBounds (372, controllerRowY (row), 104, 24);
        addAndMakeVisible (box);

        auto* label = controllerLabels.add (SettingsPageParts::makeLabel (spec.label, juce::Justification::topRight).release());
        label->attachToComponent (box, true);

        // Shown as the controller page shows it: a number the box cannot show stays as it is.
        CTRLTabComponent::showController (*box, *spec.setting);
        box->addListener (this);
        controllerRows.add ({ box, spec.setting });
        ++row;
    }

    warningLabel = SettingsPageParts::makeLabel ("Warning!!!  Do not modify unless you understand these values.",
                                                 juce::Justification::topLeft);
    warningLabel->setName ("label1");
    warningLabel->setFont (juce::Font (13.0f));
    warningLabel->setBounds (16, 110, 220, 36);
    addAndMakeVisible (*warningLabel);

    bufferSize = std::make_unique<juce::TextEditor> ("MIDI Buffer Size:");
    bufferSize->setBounds (140, 150, 96, 24);
    addAndMakeVisible (*bufferSize);
    bufferSizeLabel = SettingsPageParts::makeLabel ("MIDI Buffer Size:", juce::Justification::topRight);
    bufferSizeLabel->attachToComponent (bufferSize.get(), true);
    // The text change arrives once the window runs, which stores the shown size back (clamped).
    bufferSize->addListener (this);
    bufferSize->setText (juce::String (MIDIBufferSize.load()), true);

    delayCaption = SettingsPageParts::makeLabel ("MIDI Buffer Delay:");
    delayCaption->setName ("label2");
    delayCaption->setBounds (16, 182, 220, 20);
    addAndMakeVisible (*delayCaption);
    delaySlider = makeTimingSlider ("MIDI Buffer Delay:", MIDIBufferDelay.load());
    delaySlider->setBounds (16, 204, 220, 24);
    addAndMakeVisible (*delaySlider);
    delaySlider->setPopupDisplayEnabled (true, false, this);
    delaySlider->addListener (this);

    refreshCaption = SettingsPageParts::makeLabel ("Hardware GUI Refresh Rate:");
    refreshCaption->setName ("label3");
    refreshCaption->setBounds (16, 236, 220, 20);
    addAndMakeVisible (*refreshCaption);
    refreshSlider = makeTimingSlider ("Hardware GUI Refresh Rate:", MIDIParamRefreshRate.load());
    refreshSlider->setBounds (16, 258, 220, 24);
    addAndMakeVisible (*refreshSlider);
    refreshSlider->setPopupDisplayEnabled (true, false, this);
    refreshSlider->addListener (this);

    logToggle = SettingsPageParts::makeToggle ("Enable MIDI log. (Warning!!! Can degrade performance.)", MIDILogEnabled.load() != 0);
    logToggle->setBounds (16, 296, 224, 44);
    addAndMakeVisible (*logToggle);
    logToggle->addListener (this);

    setSize (500, 400);
}

EditorSettingsDialog::~EditorSettingsDialog()
{
    for (auto& row : controllerRows)
        row.box->removeListener (this);
    for (auto* toggle : { autoRecall.get(), autoRefresh.get(), logToggle.get() })
        toggle->removeListener (this);
    delaySlider->removeListener (this);
    refreshSlider->removeListener (this);
    bufferSize->removeListener (this);
}

juce::ComboBox* EditorSettingsDialog::findControllerBox (const juce::String& name) const
{
    for (auto* box : controllerBoxes)
        if (box->getName() == name)
            return box;
    return nullptr;
}

void EditorSettingsDialog::comboBoxChanged (juce::ComboBox* box)
{
    for (auto& row : controllerRows)
        if (row.box == box)
        {
            CTRLTabComponent::applyControllerChoice (*box, *row.setting);
            return;
        }
}

void EditorSettingsDialog::buttonClicked (juce::Button* button)
{
    const int state = button->getToggleState() ? 1 : 0;
    if (button == autoRecall.get())
        autoRecallPreset = state;
    else if (button == autoRefresh.get())
        autoRefreshParams = state;
    else if (button == logToggle.get())
        MIDILogEnabled = state;
}

void EditorSettingsDialog::sliderDragEnded (juce::Slider* slider)
{
    if (slider == delaySlider.get())
        MIDIBufferDelay = (int) slider->getValue();
    else if (slider == refreshSlider.get())
        MIDIParamRefreshRate = (int) slider->getValue();
}

void EditorSettingsDialog::textEditorTextChanged (juce::TextEditor& editor)
{
    // A piece of 0 bytes or less would never end a transfer; the MIDI page clamps alike.
    if (&editor == bufferSize.get())
        MIDIBufferSize = MIDITabComponent::clampBufferSize (SettingsPageParts::leadingNumber (editor.getText()));
}
