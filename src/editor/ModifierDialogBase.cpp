#include "editor/ModifierDialogBase.h"
#include "uiframe/DialogFrame.h"
#include "config/ConfigManager.h"
#include "config/SettingsGlobals.h"
#include "device/link/MidiManager.h"
#include "device/protocol/iKestrixMidiProtocol.h"
#include "document/KestrixFilter.h"
#include "engine/gen2/engine2_sync.h"
#include "widgets/GraphDescriptor.h"
#include "widgets/KestrixGraph.h"
#include "widgets/KestrixKnob.h"

namespace
{
    // The first-generation look and the second generation's, as every dialog of theirs draws a knob.
    const ModifierDialogBase::KnobLook firstGenerationLook {
        "_widget_light.stf", 0xff333333, 12.0f, 12, { -5, 48, 63, 30 },
        "common_knob_grip.png", 26, 26, "common_knob_silver2_bg.png", "common_knob_readout.png", 5, -16,
        "_lcd_display.stf", 0xffffffff, 12.0f, 12, { 0, 0, 45, 18 },
        "", 0xff777777, 12.0f, -1, -1, "", "" };

    const ModifierDialogBase::KnobLook secondGenerationLook {
        "_ssb.stf", 0xffffffff, 15.0f, 12, { -5, 63, 63, 30 },
        "cc_kb43_top.png", 28, 31, "cc_kb43_base.png", "cc_field43.png", 5, -16,
        "_s.stf", 0xffffffff, 15.0f, 12, { 0, 0, 45, 18 },
        "_ssb.stf", 0xffffffff, 13.0f, 50, -16, "", "" };

    const char* const firstGraphImage = "graph.png";
    const char* const secondGraphImage = "base_monitor_mod.png";

    void addNonEmpty (juce::StringArray& names, const char* name)
    {
        if (name != nullptr && *name != 0)
            names.addIfNotAlreadyThere (name);
    }
}

//==============================================================================
juce::StringArray ModifierDialogBase::sourceNames (bool second)
{
    juce::StringArray names { "none", "LFO 1A", "LFO 1B", "LFO 2A", "LFO 2B", "ADSR 1", "ADSR 2", "Sequencer",
                              "Envelope", "Pitch" };
    const int externs = second ? 12 : 8;
    for (int i = 1; i <= externs; ++i)
        names.add ("Extern " + juce::String (i));
    if (second)
        names.addArray ({ "Manual A", "Manual B", "Manual C", "Manual D" });
    return names;
}

juce::StringArray ModifierDialogBase::skinImageNames (bool second)
{
    const auto& look = second ? secondGenerationLook : firstGenerationLook;
    juce::StringArray names;
    for (auto* name : { look.knobModifier, look.backgroundModifier, look.fieldBackground, look.knobModifierOn,
                        look.backgroundModifierOn, second ? secondGraphImage : firstGraphImage })
        addNonEmpty (names, name);
    return names;
}

juce::StringArray ModifierDialogBase::skinFontNames (bool second)
{
    const auto& look = second ? secondGenerationLook : firstGenerationLook;
    juce::StringArray names;
    for (auto* name : { look.labelFont, look.fieldFont, look.unitFont })
        addNonEmpty (names, name);
    return names;
}

//==============================================================================
ModifierDialogBase::ModifierDialogBase (iKestrixWidget& w, KestrixFilter& d, bool second)
    : widget (w), widgetComponent (&w), document (&d), secondGeneration (second)
{
}

ModifierDialogBase::~ModifierDialogBase()
{
    stopTimer();
    for (auto* menu : { &sourceMenu, &autoEngageMenu, &resetMenu })
        menu->removeListener (this);
    for (auto& knob : knobs)
        knob->removeChangeListener (this);
    okButton.removeListener (this);
}

void ModifierDialogBase::build (const std::vector<KnobSpec>& specs, const GraphLook& gl,
                                GraphDescriptor* graphDescriptor, int width, int height)
{
    const auto& look = secondGeneration ? secondGenerationLook : firstGenerationLook;
    graphLook = gl;
    descriptor = graphDescriptor;

    graph = std::make_unique<KestrixGraph> (gl.image, juce::Colour (0xffffcc33), 3.0f, juce::Colour (0xffffcc33),
                                            gl.gridRectangle);
    addAndMakeVisible (*graph);

    struct MenuPart { juce::Label& label; const char* labelName; const char* text; juce::ComboBox& menu; const char* menuName; juce::StringArray items; };
    MenuPart parts[] = {
        { sourceLabel, "Source", "Source Controller:", sourceMenu, "MOD_CTRTLID", sourceNames (secondGeneration) },
        { autoEngageLabel, "AutoEngage", "Auto Engage:", autoEngageMenu, "MOD_AUTOENGAGE", { "Off", "Slow", "Medium", "Fast" } },
        { resetLabel, "ResetOnProgramChange", "PC Reset:", resetMenu, "MOD_PCRESET", { "Off", "On" } } };

    for (auto& part : parts)
    {
        part.label.setName (part.labelName);
        part.label.setText (part.text, juce::dontSendNotification);
        if (secondGeneration)
            part.label.setColour (juce::Label::textColourId, juce::Colour (0xffeeeeee));
        addAndMakeVisible (part.label);

        part.menu.setName (part.menuName);
        part.menu.addItemList (part.items, 1);
        // Notified asynchronously: the first notification arrives once the dialog runs.
        part.menu.setSelectedId (1, juce::sendNotificationAsync);
        part.menu.addListener (this);
        addAndMakeVisible (part.menu);

        if (secondGeneration && &part.menu == &sourceMenu)
        {
            frame = std::make_unique<juce::GroupComponent> (juce::String(), juce::String());
            addAndMakeVisible (*frame);
        }
    }

    knobSpecs = specs;
    for (auto& spec : knobSpecs)
    {
        auto knob = std::make_unique<KestrixKnob> (
            spec.name, spec.label, look.labelFont, juce::Colour (look.labelFontColor), look.labelFontSize,
            look.labelTextJustify, look.labelTextRect, look.knobModifier, look.knobCenterOffsetX, look.knobCenterOffsetY,
            look.backgroundModifier, look.fieldBackground, look.fieldBackgroundOffsetX, look.fieldBackgroundOffsetY,
            look.fieldFont, juce::Colour (look.fieldFontColor), look.fieldFontSize, look.fieldTextJustify,
            look.fieldTextRect.toString(), look.unitFont, juce::Colour (look.unitFontColor), look.unitFontSize,
            look.unitTextOffsetX, look.unitTextOffsetY, look.knobModifierOn, look.backgroundModifierOn);
        addAndMakeVisible (*knob);
        knob->setRange (spec.minimum, spec.maximum, spec.interval, spec.rawMinimum, spec.rawMaximum, 1.0);
        knob->setUnitText (spec.unit);
        knob->setScaleType (spec.scale);
        knob->setParameterId (spec.column);
        knob->setValue (spec.start, false);
        knob->addChangeListener (this);
        knobs.push_back (std::move (knob));
    }

    okButton.addListener (this);
    okButton.addShortcut (juce::KeyPress (juce::KeyPress::returnKey));
    addAndMakeVisible (okButton);

    // Where the dialog says why it attached nothing.
    status.setName ("Status");
    status.setJustificationType (juce::Justification::topLeft);
    status.setFont (juce::Font (12.0f));
    if (secondGeneration)
        status.setColour (juce::Label::textColourId, juce::Colour (0xffeeeeee));
    addAndMakeVisible (status);

    setSize (width, height);
    refreshValues();
    timerCallback();
    startTimer (juce::jmax (1, guiUpdateRate.load()));
}

//==============================================================================
juce::ComboBox* ModifierDialogBase::getMenu (const juce::String& name) const
{
    for (auto* menu : { &sourceMenu, &autoEngageMenu, &resetMenu })
        if (menu->getName() == name)
            return const_cast<juce::ComboBox*> (menu);
    return nullptr;
}

KestrixKnob* ModifierDialogBase::getKnob (const juce::String& name) const
{
    for (auto& knob : knobs)
        if (knob->getParameterName() == name)
            return knob.get();
    return nullptr;
}

void ModifierDialogBase::resized()
{
    const int w = getWidth(), h = getHeight();
    sourceLabel.setBounds (10, 10, 100, 24);
    autoEngageLabel.setBounds (120, 10, 100, 24);
    resetLabel.setBounds (230, 10, 100, 24);
    sourceMenu.setBounds (10, 40, 100, 24);
    autoEngageMenu.setBounds (120, 40, 100, 24);
    resetMenu.setBounds (230, 40, 100, 24);

    for (size_t i = 0; i < knobs.size() && i < knobSpecs.size(); ++i)
        knobs[i]->setTopLeftPosition (knobSpecs[i].x, knobSpecs[i].y);

    okButton.setBounds (w - 100, h - 40, 80, 24);
    if (graph != nullptr)
        graph->setBounds (w + graphLook.bounds.getX(), graphLook.bounds.getY(), graphLook.bounds.getWidth(),
                          graphLook.bounds.getHeight());
    status.setBounds (w - 200, h - 80, 190, 36);
    if (frame != nullptr)
        frame->setBounds (0, 0, w, h);
}

//==============================================================================
void ModifierDialogBase::refreshValues()
{
    if (! widgetAlive())
        return;
    // A widget of the second generation without a modifier may hold 0 (none found) as well as -1.
    const int index = widget.getModifierIndex();
    if (! isAttached (index))
        return;

    auto* config = ConfigManager::getInstanceWithoutCreating();
    const int count = getNumChildComponents();
    std::vector<float> values ((size_t) count, 0.0f);
    std::vector<bool> known ((size_t) count, false);

    {
        const juce::ScopedLock sl (document->getCallbackLock());
        for (int i = 0; i < count; ++i)
        {
            auto* child = getChildComponent (i);
            int column = -1;
            if (auto* w = dynamic_cast<iKestrixWidget*> (child))
                column = w->getParameterId();
            else if (auto* menu = dynamic_cast<juce::ComboBox*> (child))
                column = config != nullptr ? config->getEffectParameterId (menu->getName()) : -1;
            else
                continue;

            // A name the configuration lacks leaves its control as it is.
            if (config == nullptr || ! isValidColumn (column))
                continue;
            values[(size_t) i] = config->getEngineParameterValue (index, column);
            known[(size_t) i] = true;
        }
    }

    for (int i = 0; i < count; ++i)
    {
        if (! known[(size_t) i])
            continue;
        auto* child = getChildComponent (i);
        if (auto* w = dynamic_cast<iKestrixWidget*> (child))
            w->setValue (values[(size_t) i], false);
        else if (auto* menu = dynamic_cast<juce::ComboBox*> (child))
            menu->setSelectedItemIndex ((int) values[(size_t) i], juce::sendNotificationAsync);
    }
}

template <class Fn>
void ModifierDialogBase::holdingAudio (Fn&& fn)
{
    if (secondGeneration)
    {
        Engine2AudioSuspension hold;
        fn();
        return;
    }
    document->suspendProcessing (true);
    fn();
    document->suspendProcessing (false);
}

void ModifierDialogBase::send (int column, int value, bool knob)
{
    if (! document->isHardwareMode() || ! widgetAlive())
        return;

    // Asked for at each message: the processor may have gone (or come) while the dialog is open.
    auto* midi = MidiManager::getInstanceWithoutCreating();
    auto* protocol = midi != nullptr ? midi->getCurrentProtocol (kestrixDeviceID.load()) : nullptr;
    if (protocol == nullptr)
        return;
    protocol->setModifier (widget.getEffectId(), targetParameterId, column, value, knob);
}

void ModifierDialogBase::showRefusal (const juce::String& text)
{
    status.setText (text, juce::dontSendNotification);
}

//==============================================================================
void ModifierDialogBase::comboBoxChanged (juce::ComboBox* menu)
{
    if (! widgetAlive())
        return;
    const int value = juce::jmax (0, menu->getSelectedItemIndex());
    int index = widget.getModifierIndex();

    if (menu == &sourceMenu)
    {
        if (value == 0)
        {
            if (isAttached (index))
                holdingAudio ([&] { write (index, 0, 23, 0.0f); releaseSource (index); });
            widget.setModifierIndex (-1);
            send (0, 0, false);
            return;
        }

        if (! isAttached (index))
        {
            int attached = -1;
            holdingAudio ([&] { attached = attach(); });
            if (! isAttached (attached))
            {
                // Nothing was attached: the widget keeps no modifier and the menu says so too.
                showRefusal (noneFreeText());
                sourceMenu.setSelectedItemIndex (0, juce::dontSendNotification);
                return;
            }
            index = attached;
            widget.setModifierIndex (index);
        }
        else
        {
            holdingAudio ([&] { reapply (index); });
        }
        status.setText ({}, juce::dontSendNotification);

        if (currentSource (index) == value)
            return;
        holdingAudio ([&] { write (index, 0, 23, (float) value); });
        refreshValues();
        send (0, value, false);
        return;
    }

    const int column = menu == &autoEngageMenu ? 10 : menu == &resetMenu ? 11 : -1;
    if (! isValidColumn (column))
        return;
    if (isAttached (index))
        holdingAudio ([&] { write (index, column, 23, (float) value); });
    send (column, value, false);
}

void ModifierDialogBase::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* knob = dynamic_cast<KestrixKnob*> (source);
    if (knob == nullptr || ! widgetAlive())
        return;

    const int column = knob->getParameterId();
    if (! isValidColumn (column))
        return;
    const int index = widget.getModifierIndex();

    if (knob->consumeResetRequest())
    {
        if (isAttached (index))
            holdingAudio ([&] { write (index, column, 27, (float) knob->getValue()); });
        refreshValues();
    }

    if (isAttached (index))
        holdingAudio ([&] { write (index, column, 23, (float) knob->getValue()); });
    send (column, knob->getIntValue(), true);
}

void ModifierDialogBase::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
        DialogFrame::closeEnclosingDialog (*this, 1);
}

void ModifierDialogBase::timerCallback()
{
    if (descriptor == nullptr || graph == nullptr)
        return;

    const int index = widgetAlive() ? widget.getModifierIndex() : -1;
    float input = 0.0f, output = 0.0f;
    if (isAttached (index) && readLive (index, input, output))
    {
        descriptor->markerX = (int) (input * 150.0f);
        descriptor->markerY = output;
    }
    updateGraphPoints (descriptor, document->getCallbackLock());
    graph->setGraphDescriptor (descriptor);
}
