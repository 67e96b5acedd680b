#pragma once

#include "editor/ModifierDialogBase.h"

/*  The "Parameter Modifier..." dialog of the first-generation models: a row of the 17-row
    modifier table, attached to the widget's effect and modifier parameter id. 500 x 260.   */
class ModifierDialog : public ModifierDialogBase
{
public:
    ModifierDialog (iKestrixWidget& widget, KestrixFilter& document);
    ~ModifierDialog() override;

    static constexpr int dialogWidth = 500, dialogHeight = 260;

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
