#pragma once

#include "editor/ModifierDialogBase.h"

/*  The "Parameter Modifier..." dialog of the second-generation model: one of the 24 modifiers
    (ids 100..123), attached to the widget's effect and parameter id (or 255, the bypass, when
    the widget's modifier parameter id says so). Dark grey in a group box, 560 x 300; its Min and
    Max knobs take the edited parameter's range and unit.                                   */
class ModifierDialog2 : public ModifierDialogBase
{
public:
    ModifierDialog2 (iKestrixWidget& widget, KestrixFilter& document);
    ~ModifierDialog2() override;

    static constexpr int dialogWidth = 560, dialogHeight = 300;

    void paint (juce::Graphics& g) override;

protected:
    bool isAttached (int index) const override;
    int attach() override;
    void reapply (int index) override;
    int currentSource (int index) const override;
    void write (int index, int column, int mode, float value) override;
    void releaseSource (int index) override;
    bool readLive (int index, float& input, float& output) const override;
    juce::String noneFreeText() const override;
};
