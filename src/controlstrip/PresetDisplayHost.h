#pragma once

#include <juce_core/juce_core.h>

class AssetDB;
class AssetRecord;

/*  The control strip as the preset display sees it: the preset it shows (which can run ahead of
    the preset manager's current one while a recall waits), the bank sync and the source
    database. The display finds it among its parents; outside a strip the display stores no
    edit and its menu does nothing.                                                            */
class PresetDisplayHost
{
public:
    virtual ~PresetDisplayHost() = default;

    virtual int getShownPresetNumber() const = 0;          // 1-based
    virtual juce::String getShownPresetName() const = 0;
    virtual void setShownPresetNumber (int number) = 0;
    virtual void startBankSync (int bank) = 0;             // 0, 1, 2 for A, B, C; -1 all
    virtual void refreshPresetInfo() = 0;
    virtual AssetDB* getDisplaySourceDB() = 0;
    // The record of the preset the editor holds, in the source database; null when it has none.
    virtual AssetRecord* getDisplayCurrentRecord()         { return nullptr; }
};
