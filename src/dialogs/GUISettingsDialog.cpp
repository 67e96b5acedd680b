#include "dialogs/GUISettingsDialog.h"
#include "dialogs/SettingsPageParts.h"
#include "config/SettingsGlobals.h"

namespace
{
    constexpr int groupX = 6, groupWidth = 248, left = 16, indent = 36, rowWidth = 214;
}

GUISettingsDialog::GUISettingsDialog()
{
    const std::pair<const char*, juce::Rectangle<int>> groupSpecs[] = {
        { "Knob Mouse Control",    { groupX, 4, groupWidth, 232 } },
        { "Preset Number Display", { groupX, 240, groupWidth, 76 } },
        { "GUI Drawing",           { groupX, 320, groupWidth, 110 } },
        { "Tooltips",              { groupX, 434, groupWidth, 76 } },
        { "Grid",                  { groupX, 514, groupWidth, 80 } },
    };
    int g = 0;
    for (auto& [text, area] : groupSpecs)
    {
        auto* group = groups.add (SettingsPageParts::makeGroup (text).release());
        group->setName ("group" + juce::String (g++));
        group->setBounds (area);
        addAndMakeVisible (group);
    }

    const bool circularMode = mouseCircularMode.load() != 0;
    circular = addToggle ("Circular Tracking", circularMode, left, 22, 4321);
    wrap = addToggle ("Wrap at Min/Max Values.", mouseCircularModeWrap.load() != 0, indent, 46);
    linear = addToggle ("Linear Tracking", ! circularMode, left, 70, 4321);
    horizontal = addToggle ("Horizontal Tracking", false, indent, 94, 1234);
    vertical = addToggle ("Vertical Tracking", false, indent, 118, 1234);
    reverse = addToggle ("Reverse Tracking", mouseReverse.load() != 0, indent, 142);
    acceleration = addSlider ("Acceleration:", "Mouse Acceleration:", "label1", 10.0, mouseAccel.load(), {}, indent, 166);
    accelerationLabel = captions.getLast();
    // A stored orientation other than 0 or 1 shows vertical and stays until a toggle is clicked.
    (mouseOrientation.load() == 1 ? horizontal : vertical)->setToggleState (true, juce::dontSendNotification);

    offsetOne = addToggle ("Display Offset = 1 (eg. 1-128)", presetDisplayOffset.load() == 1, left, 258, 123);
    offsetZero = addToggle ("Display Offset = 0 (eg. 0-127)", presetDisplayOffset.load() == 0, left, 282, 123);

    guiRate = addSlider ("GUI Refresh Rate:", "GUI Refresh Rate:", "label2", 100.0, guiUpdateRate.load(), " ms", left, 338);
    meterRate = addSlider ("Meter Refresh Rate:", "Meter Refresh Rate:", "label3", 100.0, meterUpdfateRate.load(), " ms",
                           left, 382);

    tooltipsToggle = addToggle ("Show ToolTips", showTooltips.load() != 0, left, 452);
    widgetTooltipsToggle = addToggle ("Show Widget ToolTips", showWidgettooltips.load() != 0, left, 476);

    undoLevels = addSlider ("Grid Levels Of Undo/Redo:", "Grid Levels Of Undo/Redo:", "label4", 50.0, gridUndoLevels.load(),
                            {}, left, 532);

    enableForMode (circularMode);
    setSize (260, 600);
}

GUISettingsDialog::~GUISettingsDialog()
{
    for (auto* toggle : toggles)
        toggle->removeListener (this);
    for (auto* slider : sliders)
        slider->removeListener (this);
}

juce::ToggleButton* GUISettingsDialog::addToggle (const juce::String& text, bool on, int x, int y, int radioGroup)
{
    auto* toggle = toggles.add (SettingsPageParts::makeToggle (text, on).release());
    if (radioGroup != 0)
        toggle->setRadioGroupId (radioGroup, juce::dontSendNotification);
    toggle->setBounds (x, y, left + rowWidth - x, 24);
    addAndMakeVisible (toggle);
    toggle->addListener (this);
    return toggle;
}

juce::Slider* GUISettingsDialog::addSlider (const juce::String& name, const juce::String& caption, const juce::String& captionName,
                                            double maximum, int stored, const juce::String& suffix, int x, int y)
{
    auto* label = captions.add (SettingsPageParts::makeLabel (caption).release());
    label->setName (captionName);
    label->setBounds (x, y, left + rowWidth - x, 20);
    addAndMakeVisible (label);

    auto* slider = sliders.add (new juce::Slider (name));
    slider->setRange (1.0, maximum, 1.0);
    slider->setSliderStyle (juce::Slider::LinearHorizontal);
    slider->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    slider->setTextValueSuffix (suffix);
    slider->setPopupDisplayEnabled (true, false, this);
    // Shown clamped to the range; the setting keeps its value until a drag ends.
    slider->setValue (stored, juce::dontSendNotification);
    slider->setBounds (x, y + 20, left + rowWidth - x, 24);
    addAndMakeVisible (slider);
    slider->addListener (this);
    return slider;
}

juce::ToggleButton* GUISettingsDialog::findToggle (const juce::String& text) const
{
    for (auto* toggle : toggles)
        if (toggle->getButtonText() == text)
            return toggle;
    return nullptr;
}

juce::Slider* GUISettingsDialog::findSlider (const juce::String& name) const
{
    for (auto* slider : sliders)
        if (slider->getName() == name)
            return slider;
    return nullptr;
}

void GUISettingsDialog::enableForMode (bool circularMode)
{
    wrap->setEnabled (circularMode);
    for (juce::Component* c : { (juce::Component*) horizontal, (juce::Component*) vertical, (juce::Component*) reverse,
                                (juce::Component*) acceleration, (juce::Component*) accelerationLabel })
        c->setEnabled (! circularMode);
}

void GUISettingsDialog::buttonClicked (juce::Button* button)
{
    const int state = button->getToggleState() ? 1 : 0;
    if (button == circular || button == linear)
    {
        mouseCircularMode = button == circular && state == 1 ? 1 : 0;
        enableForMode (mouseCircularMode.load() != 0);
    }
    else if (button == wrap)
        mouseCircularModeWrap = state;
    else if (button == horizontal || button == vertical)
        mouseOrientation = horizontal->getToggleState() ? 1 : 0;
    else if (button == reverse)
        mouseReverse = state;
    else if (button == tooltipsToggle)
        showTooltips = state;
    else if (button == widgetTooltipsToggle)
        showWidgettooltips = state;
    // The radio group switches the other offset off first, with a click of its own.
    else if (button == offsetOne && state == 1)
        presetDisplayOffset = 1;
    else if (button == offsetZero && state == 1)
        presetDisplayOffset = 0;
}

void GUISettingsDialog::sliderDragEnded (juce::Slider* slider)
{
    const int value = (int) slider->getValue();
    if (slider == acceleration)
        mouseAccel = value;
    else if (slider == guiRate)
        guiUpdateRate = value;
    else if (slider == meterRate)
        meterUpdfateRate = value;
    else if (slider == undoLevels)
        gridUndoLevels = value;
}
