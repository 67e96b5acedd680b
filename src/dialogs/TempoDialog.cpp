#include "dialogs/TempoDialog.h"
#include "uiframe/DialogFrame.h"
#include "config/ModelNumbers.h"
#include "controlstrip/ControlLayoutManager.h"
#include "dialogs/DialogKnob.h"
#include "document/KestrixFilter.h"
#include "engine/core/controllers_block.h"
#include "engine/core/engine_types.h"
#include "engine/gen2/controllers_gen2.h"
#include "engine/gen2/engine2.h"
#include "engine/gen2/engine2_sync.h"
#include "widgets/KestrixKnob.h"

namespace
{
    constexpr double slowestBpm = 30.0, fastestBpm = 250.0;
    constexpr int knobParameterId = 30;
    // The second generation's auto-delay switch is the controllers' parameter 53.
    constexpr int secondAutoDelay = CONTROL2_SWITCH;

    struct TempoSettings
    {
        int tempoToUse = 0, autoDelay = 0;
        double presetTempo = 120.0, globalTempo = 120.0;
    };

    TempoSettings readTempoSettings()
    {
        TempoSettings s;
        if (isSecondGeneration())
        {
            if (auto* values = controllers2_values())
                s.tempoToUse = (int) values[CONTROL2_TEMPO_SOURCE];
            s.autoDelay = controllers2_controller_switch();
            s.presetTempo = controllers2_tempo();
            if (auto* globals = engine2_globals())
                s.globalTempo = globals[ENGINE2_GLOBAL_TEMPO];
            return s;
        }

        if (auto* control = control1())
        {
            s.tempoToUse = control->tempo_to_use;
            s.autoDelay = control->auto_delay;
            s.presetTempo = control->tempo;
        }
        s.globalTempo = control_global_tempo();
        return s;
    }

    // A controllers setter rewrites several words the audio callback reads: it is held off
    // meanwhile, as for every other engine write.
    void writeController (KestrixFilter& document, int firstIndex, int secondIndex, float value)
    {
        if (isSecondGeneration())
        {
            Engine2AudioSuspension hold;
            controllers2_set_param (nullptr, secondIndex, MODE_SET, value);
            return;
        }

        document.suspendProcessing (true);
        control_set_param (nullptr, firstIndex, MODE_SET, value);
        document.suspendProcessing (false);
    }
}

double TempoDialog::knobPositionForTempo (double bpm)
{
    const double fullScale = isSecondGeneration() ? 65534.0 : 254.0;
    return (bpm - slowestBpm) / (fastestBpm - slowestBpm) * fullScale;
}

bool TempoDialog::run (ControlLayoutManager& strip)
{
    TempoDialog dialog (strip);
    return DialogFrame::showModal ("Tempo...", dialog, strip.getTopLevelComponent()) == 1;
}

TempoDialog::TempoDialog (ControlLayoutManager& stripToTell) : strip (stripToTell)
{
    tempoKnob = DialogKnob::make ("CONTROLLERS_TEMPO", "Tempo");
    tempoKnob->setScaleType ("LIN");
    tempoKnob->setRange (slowestBpm, fastestBpm, 1.0, slowestBpm, fastestBpm, 1.0);
    tempoKnob->setUnitText ("BPM");
    tempoKnob->setParameterId (knobParameterId);
    tempoKnob->setValue (knobPositionForTempo (120.0), false);
    tempoKnob->addChangeListener (this);
    addAndMakeVisible (*tempoKnob);

    for (auto* label : { &tempoToUseLabel, &autoDelayLabel })
    {
        label->setFont (juce::Font (13.0f));
        label->setColour (juce::Label::textColourId, juce::Colours::black);
        addAndMakeVisible (*label);
    }

    tempoToUseMenu.addItem ("Preset", 1);
    tempoToUseMenu.addItem ("Global", 2);
    autoDelayMenu.addItem ("Off", 1);
    autoDelayMenu.addItem ("On", 2);
    for (auto* menu : { &tempoToUseMenu, &autoDelayMenu })
    {
        menu->addListener (this);
        addAndMakeVisible (*menu);
    }

    okButton.addShortcut (juce::KeyPress (juce::KeyPress::returnKey));
    okButton.addListener (this);
    addAndMakeVisible (okButton);

    setSize (320, 150);
    refreshFromProcessor();
}

TempoDialog::~TempoDialog()
{
    tempoKnob->removeChangeListener (this);
    tempoToUseMenu.removeListener (this);
    autoDelayMenu.removeListener (this);
    okButton.removeListener (this);
}

void TempoDialog::refreshFromProcessor()
{
    const auto s = readTempoSettings();
    // By index: the engine's 0 is the first item.
    tempoToUseMenu.setSelectedItemIndex (s.tempoToUse, juce::dontSendNotification);
    autoDelayMenu.setSelectedItemIndex (s.autoDelay, juce::dontSendNotification);

    shownPosition = knobPositionForTempo (s.tempoToUse == 1 ? s.globalTempo : s.presetTempo);
    tempoKnob->setValue (shownPosition, false);
}

void TempoDialog::comboBoxChanged (juce::ComboBox* box)
{
    const int index = box->getSelectedItemIndex();
    if (index < 0)
        return;

    if (box == &tempoToUseMenu)
    {
        writeController (strip.getDocument(), CONTROL1_TEMPO_TO_USE, CONTROL2_TEMPO_SOURCE, (float) index);
        // Global: the knob shows the global tempo and the strip takes it.
        if (index == 1)
            tempoKnob->setValue (knobPositionForTempo (readTempoSettings().globalTempo), true);
    }
    else if (box == &autoDelayMenu)
    {
        writeController (strip.getDocument(), CONTROL1_AUTO_DELAY, secondAutoDelay, (float) index);
    }

    refreshFromProcessor();
}

void TempoDialog::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
        DialogFrame::closeEnclosingDialog (*this, 1);
}

void TempoDialog::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != tempoKnob.get())
        return;
    const double bpm = tempoKnob->getValue();
    if (bpm > 0.0)
        strip.setTempoFromInterval (60000.0 / bpm);
}

void TempoDialog::resized()
{
    tempoToUseLabel.setBounds (10, 14, 100, 20);
    autoDelayLabel.setBounds (115, 14, 100, 20);
    tempoToUseMenu.setBounds (10, 38, 95, 24);
    autoDelayMenu.setBounds (115, 38, 95, 24);
    tempoKnob->setTopLeftPosition (232, 14);
    okButton.setBounds (240, 115, 70, 25);
}
