#include "dialogs/UndoRedoTab.h"
#include "dialogs/SettingsPageStyle.h"
#include "config/SettingsGlobals.h"

UndoRedoTab::UndoRedoTab()
{
    setName ("UndoRedoTab");

    gridGroup.setText ("Grid");
    assetGroup.setText ("Asset Manager");
    addAndMakeVisible (gridGroup);
    addAndMakeVisible (assetGroup);

    SettingsPageStyle::styleLabel (gridLabel, "Grid Levels Of Undo:");
    SettingsPageStyle::styleLabel (bankLabel, "Bank Edit Levels Of Undo:");
    addAndMakeVisible (gridLabel);
    addAndMakeVisible (bankLabel);

    for (auto* slider : { &gridSlider, &bankSlider })
    {
        slider->setSliderStyle (juce::Slider::LinearHorizontal);
        slider->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider->addListener (this);
        addAndMakeVisible (*slider);
    }

    gridSlider.setName ("Grid Levels Of Undo/Redo:");
    gridSlider.setComponentID ("gridUndo");
    gridSlider.setRange (1.0, 50.0, 1.0);
    gridSlider.setValue (gridUndoLevels.load(), juce::dontSendNotification);
    gridSlider.setPopupDisplayEnabled (true, false, this);

    bankSlider.setName ("new slider");
    bankSlider.setComponentID ("bankUndo");
    bankSlider.setRange (1.0, 100.0, 1.0);
    bankSlider.setValue (1.0, juce::dontSendNotification);

    setSize (600, 400);
}

UndoRedoTab::~UndoRedoTab()
{
    gridSlider.removeListener (this);
    bankSlider.removeListener (this);
}

void UndoRedoTab::resized()
{
    gridGroup.setBounds (10, 5, 708, 70);
    gridLabel.setBounds (20, 30, 200, 24);
    gridSlider.setBounds (220, 30, 480, 24);
    assetGroup.setBounds (10, 85, 708, 70);
    bankLabel.setBounds (20, 110, 200, 24);
    bankSlider.setBounds (220, 110, 480, 24);
}

void UndoRedoTab::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &gridSlider)
        gridUndoLevels = (int) slider->getValue();
}
