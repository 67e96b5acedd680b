#include "dialogs/MouseTab.h"
#include "dialogs/SettingsPageStyle.h"
#include "uiframe/iEditorRoot.h"
#include "config/SettingsGlobals.h"
#include "widgets/KestrixKnob.h"

MouseTab::MouseTab()
{
    setName ("MouseTab");

    knobGroup.setText ("Knob Mouse Control");
    testGroup.setText ("Test");
    tooltipGroup.setText ("Tooltips");
    wheelGroup.setText ("Preset Select Menu");
    dragGroup.setText ("Drag And Drop");
    for (auto* g : { &knobGroup, &testGroup, &tooltipGroup, &wheelGroup, &dragGroup })
        addAndMakeVisible (*g);

    const bool circular = mouseCircularMode.load() == 1;
    const int wheel = PSMMouseWheel.load();
    struct Row { juce::ToggleButton& toggle; const char* id; bool on; };
    const Row rows[] = {
        { circularToggle, "circular", circular },
        { wrapToggle, "wrap", mouseCircularModeWrap.load() != 0 },
        { linearToggle, "linear", mouseCircularMode.load() == 0 },
        { horizontalToggle, "horizontal", mouseOrientation.load() == 1 },
        { verticalToggle, "vertical", mouseOrientation.load() != 1 },
        { reverseToggle, "reverse", mouseReverse.load() != 0 },
        { tooltipsToggle, "tooltips", showTooltips.load() != 0 },
        { widgetTooltipsToggle, "widgetTooltips", showWidgettooltips.load() == 1 },
        { wheelToggle, "wheel", wheel > 0 },
        { numberOnlyToggle, "numberOnly", wheel == 2 },
        { warnTreesToggle, "warnTrees", OMWarnDnDFilesInTrees.load() != 0 },
        { warnViewsToggle, "warnViews", OMWarnDnDFilesInViews.load() != 0 },
        { banksAsVolumesToggle, "banksAsVolumes", OMTreatBanksAsVolumes.load() != 0 },
    };
    for (auto& row : rows)
    {
        SettingsPageStyle::setUpToggle (row.toggle, row.id, row.on, *this);
        addAndMakeVisible (row.toggle);
    }
    numberOnlyToggle.setEnabled (wheel > 0);

    accelSlider.setComponentID ("accel");
    accelSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    accelSlider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 80, 20);
    accelSlider.setRange (1.0, 10.0, 1.0);
    accelSlider.setValue (mouseAccel.load(), juce::dontSendNotification);
    accelSlider.setPopupDisplayEnabled (true, false, this);
    accelSlider.addListener (this);
    addAndMakeVisible (accelSlider);
    applyTrackingEnables (circular);

    // Bound to nothing: turning it only shows how the knob settings feel. Its unit stands beside
    // the readout (no unit font of its own): placed at the top left it ran into the label.
    testKnob = std::make_unique<KestrixKnob> ("TEST", "Test Knob", "_widget_light.stf", juce::Colours::white, 12.0f,
                                              (int) juce::Justification::centred, juce::Rectangle<int> (0, 0, 68, 14),
                                              "common_knob_grip.png", 34, 48, "common_knob_silver2_bg.png",
                                              "common_knob_readout.png", 4, 84, "_lcd_display.stf",
                                              juce::Colours::white, 12.0f, 0, "", "",
                                              juce::Colours::white, 11.0f, -1, -1, "", "");
    testKnob->setComponentID ("testKnob");
    testKnob->setRange (0.0, 100.0, 0.1, -0.5, 0.5, 1.0);
    testKnob->setUnitText ("%");
    testKnob->setScaleType ("LIN");
    testKnob->setParameterId (1);
    testKnob->setValue (50.0, false);
    addAndMakeVisible (*testKnob);

    withinBankBox.setComponentID ("withinBank");
    withinBankBox.addItem ("move", 1);
    withinBankBox.addItem ("copy", 2);
    withinBankBox.addItem ("swap", 3);
    withinBankBox.addListener (this);
    // Notified (asynchronously): the first pass of the message loop stores the shown value again.
    withinBankBox.setSelectedId (OMDnDWithinBankDefualt.load(), juce::sendNotificationAsync);
    addAndMakeVisible (withinBankBox);
    SettingsPageStyle::styleLabel (withinBankLabel, "Default operation WITHIN banks = ", juce::Justification::centredRight);
    withinBankLabel.attachToComponent (&withinBankBox, true);

    setSize (600, 400);
}

MouseTab::~MouseTab()
{
    for (auto* b : { &circularToggle, &wrapToggle, &linearToggle, &horizontalToggle, &verticalToggle, &reverseToggle,
                     &tooltipsToggle, &widgetTooltipsToggle, &wheelToggle, &numberOnlyToggle, &warnTreesToggle,
                     &warnViewsToggle, &banksAsVolumesToggle })
        b->removeListener (this);
    accelSlider.removeListener (this);
    withinBankBox.removeListener (this);
}

void MouseTab::resized()
{
    knobGroup.setBounds (10, 5, 350, 250);
    circularToggle.setBounds (20, 26, 180, 22);
    wrapToggle.setBounds (40, 50, 170, 22);
    linearToggle.setBounds (20, 80, 180, 22);
    horizontalToggle.setBounds (40, 104, 170, 22);
    verticalToggle.setBounds (40, 128, 170, 22);
    reverseToggle.setBounds (40, 152, 170, 22);
    accelSlider.setBounds (20, 190, 200, 24);

    testGroup.setBounds (225, 24, 125, 160);
    if (testKnob != nullptr)
        testKnob->setTopLeftPosition (240, 44);

    tooltipGroup.setBounds (10, 262, 350, 80);
    tooltipsToggle.setBounds (20, 284, 320, 22);
    widgetTooltipsToggle.setBounds (20, 310, 320, 22);

    wheelGroup.setBounds (370, 5, 348, 80);
    wheelToggle.setBounds (380, 26, 330, 22);
    numberOnlyToggle.setBounds (400, 52, 310, 22);

    dragGroup.setBounds (370, 92, 348, 170);
    warnTreesToggle.setBounds (380, 114, 330, 22);
    warnViewsToggle.setBounds (380, 140, 330, 22);
    banksAsVolumesToggle.setBounds (380, 166, 330, 40);
    withinBankBox.setBounds (600, 216, 100, 24);
}

void MouseTab::applyTrackingEnables (bool circular)
{
    wrapToggle.setEnabled (circular);
    for (juce::Component* c : { (juce::Component*) &horizontalToggle, (juce::Component*) &verticalToggle,
                                (juce::Component*) &reverseToggle, (juce::Component*) &accelSlider })
        c->setEnabled (! circular);
}

void MouseTab::buttonClicked (juce::Button* button)
{
    const int state = button->getToggleState() ? 1 : 0;

    if (button == &warnTreesToggle || button == &warnViewsToggle)
    {
        OMWarnDnDFilesInTrees = warnTreesToggle.getToggleState() ? 1 : 0;
        OMWarnDnDFilesInViews = warnViewsToggle.getToggleState() ? 1 : 0;
    }
    else if (button == &banksAsVolumesToggle)
        OMTreatBanksAsVolumes = state;
    else if (button == &wheelToggle || button == &numberOnlyToggle)
    {
        const int value = ! wheelToggle.getToggleState() ? 0 : numberOnlyToggle.getToggleState() ? 2 : 1;
        PSMMouseWheel = value;
        numberOnlyToggle.setEnabled (value != 0);
    }
    else if (button == &circularToggle || button == &linearToggle)
    {
        // Linear always selects linear; Circular toggles between the two.
        const bool circular = button == &circularToggle && circularToggle.getToggleState();
        mouseCircularMode = circular ? 1 : 0;
        circularToggle.setToggleState (circular, juce::dontSendNotification);
        linearToggle.setToggleState (! circular, juce::dontSendNotification);
        applyTrackingEnables (circular);
    }
    else if (button == &wrapToggle)
        mouseCircularModeWrap = state;
    else if (button == &horizontalToggle || button == &verticalToggle)
    {
        const bool horizontal = button == &horizontalToggle && horizontalToggle.getToggleState();
        mouseOrientation = horizontal ? 1 : 0;
        horizontalToggle.setToggleState (horizontal, juce::dontSendNotification);
        verticalToggle.setToggleState (! horizontal, juce::dontSendNotification);
    }
    else if (button == &reverseToggle)
        mouseReverse = state;
    else if (button == &tooltipsToggle)
    {
        showTooltips = state;
        iEditorRoot::followTooltipSetting();
    }
    else if (button == &widgetTooltipsToggle)
        showWidgettooltips = state;
}

void MouseTab::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &accelSlider)
        mouseAccel = (int) slider->getValue();
}

void MouseTab::comboBoxChanged (juce::ComboBox* box)
{
    // No item shown (a stored value outside 1 to 3) leaves the setting as it is.
    if (box == &withinBankBox && box->getSelectedId() != 0)
        OMDnDWithinBankDefualt = box->getSelectedId();
}
