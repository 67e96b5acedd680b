#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class iDBHost;

/*  The three rename commands of the manager, run by the command dispatcher on the first
    selected asset of the host. Each does nothing without a selection; the prompts and the
    dialog go through the modal runner, and the selected asset is found again after them (a
    change message may have rebuilt the rows while they were open). True when a rename ran.  */
namespace RenameCommands
{
    // Asks for the asset's new name ("Change Asset Name...") and writes it into the asset.
    bool renameAsset (iDBHost& host);
    // Asks for the file's new name ("Rename File...") and renames the file when it changed;
    // a refused or failed rename is said in an alert.
    bool renameFile (iDBHost& host);
    // Both names in one dialog ("Rename Asset..."), centred on the component.
    bool renameUnified (iDBHost& host, juce::Component* centreAround);
}
