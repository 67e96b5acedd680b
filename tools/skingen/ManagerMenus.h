#pragma once

#include <juce_core/juce_core.h>

/*  The asset manager's menus in the view settings "OM.sorvy": MENUS with the items each kind
    of location offers, and the CONDITIONS those items name. The menus the NODEs and VIEWPORTs
    name ("NODE_MENU", "ASSET_MENU", "VIEWPORT_MENU") decide by conditions on the location
    what they show, so one table below says what a processor bank, a bank file, a folder and
    the cabinet slots offer.                                                                  */
namespace managermenus
{
    // Adds MENUS, and its conditions to the root's CONDITIONS (made when missing).
    void addSections (juce::XmlElement& root);
}
