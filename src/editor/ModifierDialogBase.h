#pragma once

#include "editor/KestrixDialog.h"
#include "uiframe/OrvoTextButton.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>
#include <vector>

class KestrixFilter;
class KestrixKnob;
class KestrixGraph;
struct GraphDescriptor;

/*  What the two generations' modifier dialogs share: one parameter's modifier edited through three
    menus (source, auto engage, PC reset) and eight knobs, each change written at once into the
    firmware model's modifier record and, while the document mirrors a processor, sent to it; and
    a graph of the response curve whose marker follows the modifier's live input and output.

    The generations differ in their knob tables and looks, in how a modifier is named (a row of 17,
    or an id 100..123 of 24) and in the firmware model's routines; each dialog class gives those.

    Modifier columns are numbers 0..12 of a record; a write names a row or id the model has and a
    column inside the record, or it is not made. A write that changes several words of the model
    holds the audio thread off, as the document's own parameter writes do.                     */
class ModifierDialogBase : public KestrixDialog,
                           public juce::Timer,
                           public juce::ComboBox::Listener,
                           public juce::Button::Listener,
                           public juce::ChangeListener
{
public:
    ~ModifierDialogBase() override;

    KestrixFilter* getProcessor() override   { return document; }

    // Loads every knob and menu from the widget's modifier (nothing while it has none).
    void refreshValues();

    void timerCallback() override;
    void comboBoxChanged (juce::ComboBox* menu) override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void resized() override;

    // The children by name, for their owners' tests and the windowed checks.
    juce::ComboBox* getMenu (const juce::String& name) const;
    KestrixKnob* getKnob (const juce::String& name) const;
    KestrixGraph* getGraph() const noexcept              { return graph.get(); }
    juce::TextButton& getOkButton() noexcept             { return okButton; }
    // The dialog's own word on a refused attach; empty while nothing was refused.
    juce::String getStatusText() const                   { return status.getText(); }
    // The parameter id the modifier messages carry.
    int getTargetParameterId() const noexcept            { return targetParameterId; }

    // The source menu's items (18 on the first generation, 26 on the second).
    static juce::StringArray sourceNames (bool secondGeneration);

    // The fixed look of a generation's dialog knobs, in the terms of a knob widget style.
    struct KnobLook
    {
        const char* labelFont;
        juce::uint32 labelFontColor;
        float labelFontSize;
        int labelTextJustify;
        juce::Rectangle<int> labelTextRect;
        const char* knobModifier;
        int knobCenterOffsetX, knobCenterOffsetY;
        const char* backgroundModifier;
        const char* fieldBackground;
        int fieldBackgroundOffsetX, fieldBackgroundOffsetY;
        const char* fieldFont;
        juce::uint32 fieldFontColor;
        float fieldFontSize;
        int fieldTextJustify;
        juce::Rectangle<int> fieldTextRect;
        const char* unitFont;
        juce::uint32 unitFontColor;
        float unitFontSize;
        int unitTextOffsetX, unitTextOffsetY;
        const char* knobModifierOn;
        const char* backgroundModifierOn;
    };

    // One knob of a dialog: what it edits and where it stands (top-left corner).
    struct KnobSpec
    {
        const char* name;
        const char* label;
        double minimum, maximum, interval, rawMinimum, rawMaximum;
        juce::String unit;
        juce::String scale;
        int column;
        double start;
        int x, y;
    };

    struct GraphLook
    {
        const char* image;
        juce::Rectangle<int> gridRectangle;
        juce::Rectangle<int> bounds;   // x relative to the right edge (negative), y, width, height
    };

    // The skin names a dialog of that generation draws with (images, then typefaces).
    static juce::StringArray skinImageNames (bool secondGeneration);
    static juce::StringArray skinFontNames (bool secondGeneration);

protected:
    ModifierDialogBase (iKestrixWidget& widget, KestrixFilter& document, bool secondGeneration);

    // Builds the children, loads the values and starts the marker's timer. Called by the
    // generation's constructor once the generation's answers are in place.
    void build (const std::vector<KnobSpec>& knobs, const GraphLook& graphLook,
                GraphDescriptor* descriptor, int width, int height);

    // The generation's answers. An index is the widget's modifier index.
    virtual bool isAttached (int index) const = 0;
    virtual int attach() = 0;                                          // -1 when none is free
    virtual void reapply (int index) = 0;
    virtual int currentSource (int index) const = 0;
    virtual void write (int index, int column, int mode, float value) = 0;
    virtual void releaseSource (int index) = 0;
    virtual bool readLive (int index, float& input, float& output) const = 0;
    virtual juce::String noneFreeText() const = 0;

    bool isValidColumn (int column) const noexcept   { return column >= 0 && column <= 12; }
    // Runs a write with the audio thread held off (second generation: its suspension; first: the
    // document's suspendProcessing).
    template <class Fn> void holdingAudio (Fn&& fn);
    // In hardware mode, and only with a current protocol, sends one modifier value.
    void send (int column, int value, bool knob);
    void showRefusal (const juce::String& text);

    iKestrixWidget& widget;
    juce::Component::SafePointer<juce::Component> widgetComponent;
    KestrixFilter* document = nullptr;
    const bool secondGeneration;
    int targetParameterId = -1;

    juce::Label sourceLabel, autoEngageLabel, resetLabel, status;
    juce::ComboBox sourceMenu, autoEngageMenu, resetMenu;
    std::vector<std::unique_ptr<KestrixKnob>> knobs;
    std::vector<KnobSpec> knobSpecs;
    OrvoTextButton okButton { "OK" };
    std::unique_ptr<KestrixGraph> graph;
    GraphLook graphLook {};
    GraphDescriptor* descriptor = nullptr;
    std::unique_ptr<juce::GroupComponent> frame;

private:
    bool widgetAlive() const   { return widgetComponent != nullptr; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModifierDialogBase)
};
