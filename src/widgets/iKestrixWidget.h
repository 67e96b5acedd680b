#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <memory>

class KestrixFilter;

/*  The one interface through which pages, the control strip and dialogs read and write an
    editable control without knowing its class. Every implementer is a single component (the
    Component base is virtual, so the widget and the interface are one component) and, except the
    controller listener, a juce::ChangeBroadcaster through which it reports what the user changed.

    Ids use -1 for "none". Raw scales: first-generation values are 8-bit numbers (0..254) or
    integers; second-generation values are 16-bit numbers (0..65534).

    The operations keep their fixed order; the ones with a body give the default of a widget that
    lacks the capability.                                                                       */
class iKestrixWidget : public virtual juce::Component
{
public:
    iKestrixWidget() = default;
    ~iKestrixWidget() override = default;

    virtual const juce::String& getParameterName() const = 0;                    //  0
    virtual int getParameterId() const = 0;                                      //  1
    virtual int getSecondaryParameterId() const          { return -1; }          //  2
    virtual void setParameterId (int id) = 0;                                    //  3
    virtual int getModifierParameterId() const = 0;                              //  4
    virtual void setModifierParameterId (int id) = 0;                            //  5
    virtual int getModifierIndex() const                 { return -1; }          //  6
    virtual void setModifierIndex (int)                  {}                      //  7
    virtual int getEffectId() const                      { return -1; }          //  8
    virtual void setEffectId (int)                       {}                      //  9
    virtual void setValue (double value, bool notify) = 0;                       // 10
    virtual void setValueLowByte (double)                {}                      // 11
    virtual double getValue() = 0;                                               // 12
    virtual int getIntValue()                            { return truncateToInt (getValue()); } // 13
    virtual int getValueLowByte()                        { return -1; }          // 14
    virtual void increment (int)                         {}                      // 15
    virtual void decrement (int)                         {}                      // 16
    virtual bool isBeingDragged() const                  { return false; }       // 17
    virtual bool is16Bit() const                         { return false; }       // 18
    virtual bool isMidiController() const                { return false; }       // 19
    virtual int getMidiControllerNumber() const          { return 0; }           // 20
    virtual bool consumeResetRequest()                   { return false; }       // 21
    virtual void setLocked (bool)                        {}                      // 22
    virtual const juce::String& getLockParameter() const;                        // 23 (empty)
    virtual juce::String getWidgetType() const = 0;                              // 24
    virtual double getRawMinimum() const = 0;                                    // 25
    virtual double getRawMaximum() const = 0;                                    // 26
    virtual double getMinimum() const = 0;                                       // 27
    virtual double getMaximum() const = 0;                                       // 28
    virtual double getInterval() const = 0;                                      // 29
    virtual juce::String getUnitText() const             { return {}; }          // 30
    virtual void setScaleType (const juce::String&)      {}                      // 31
    virtual juce::String getScaleType() const            { return {}; }          // 32

    // 33: opens the parameter modifier dialog for the widget, modally, titled
    // "Parameter Modifier...", centred on the enclosing editor (on the screen without one). Opens
    // nothing (returns false) without a document or before a dialog factory is registered.
    static bool showParameterModifierDialog (iKestrixWidget& widget, KestrixFilter* document);

    //==============================================================================
    // The modifier dialogs are built elsewhere: their module registers the factory of the dialog
    // content (first or second generation chosen by the flag). The window is made here.
    using ModifierDialogFactory = std::function<std::unique_ptr<juce::Component> (iKestrixWidget& widget,
                                                                                   KestrixFilter& document,
                                                                                   bool secondGeneration)>;
    static void setModifierDialogFactory (ModifierDialogFactory factory);
    static bool hasModifierDialogFactory();

    // Runs the prepared dialog window modally; tests install one that answers without a display.
    // An empty runner restores the real modal loop.
    using ModifierDialogRunner = std::function<void (juce::DialogWindow::LaunchOptions&)>;
    static void setModifierDialogRunner (ModifierDialogRunner runner);

    // A component that hosts widgets outside the editor (the modifier dialogs) names the document
    // it was opened for through this, so that a widget inside it can open a nested dialog.
    class DocumentSource
    {
    public:
        virtual ~DocumentSource() = default;
        virtual KestrixFilter* getModifierDocument() = 0;
    };

    // The document a widget's right-click opens its dialog for: the enclosing editor's, else the
    // enclosing DocumentSource's, else null.
    static KestrixFilter* findModifierDocument (juce::Component& widgetComponent);

    // Right-click helper: finds the document and opens the dialog for the widget.
    static bool openModifierDialogFor (iKestrixWidget& widget);

    //==============================================================================
    // Shared rules of every implementer.

    // The model in use is of the second generation (model index 3).
    static bool isSecondGenerationModel();

    // A modifier counts as attached when its index is > 0 on the second generation, >= 0 else.
    static bool isModifierAttached (int modifierIndex);

    // Truncation toward zero, clamped into int's range first (NaN reads as 0).
    static int truncateToInt (double value) noexcept;
};
