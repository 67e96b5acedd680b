#pragma once

#include <juce_core/juce_core.h>

/*  Joins the configuration layer to the parts it serves and is served by, in one place: the
    model change (engine re-initialisation, device database rebuild, reopening the preset
    source), the engine's copy of the loaded parameter profile, the engine values the modifier
    dialogs read, the processor's cabinet names, the workspace library's locations and the
    asset library's view of the configuration and of the firmware model's block records.

    The editor's build installs it before it loads the first configuration and the editor's
    destructor removes it again; tests install it the same way. Installing creates the
    configuration, profile and preset managers (in the order the build would); everything else
    is looked up when it is needed, so a part that is not there yet is simply skipped.          */
namespace ProgramWiring
{
    void install();
    void uninstall();
    bool isInstalled();

    // Why the engine refused the last loaded profile; empty when it took it.
    juce::String getLastProfileError();
}
