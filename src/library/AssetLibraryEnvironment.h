#pragma once

#include <juce_core/juce_core.h>
#include <functional>

/*  What the asset library reads from its neighbours: the workspace folder, the model's number
    of user cabinets (model configuration) and the names the processor reported for them
    (profile). Each has a default of its own and can be pointed at its owner's implementation
    by the program, or at a fixture by a test.                                                 */
namespace AssetLibraryEnvironment
{
    // The workspace folder: the setting defaultWorkspaceFolder, or, when that is empty,
    // "Corvane Audio/Workspace" under the user's documents folder.
    juce::File getWorkspaceFolder();
    void setWorkspaceFolderProvider (std::function<juce::File()> provider);

    // The second-generation model's user-cabinet count ("numUserCabs" of "CabPool"); 0 by default.
    int getNumUserCabs();
    void setNumUserCabsProvider (std::function<int()> provider);

    // The name of user cabinet i as the processor reported it; empty by default.
    juce::String getUserCabName (int index);
    void setUserCabNameProvider (std::function<juce::String (int)> provider);

    // The model index of the setting DefaultProfile (3 is the second generation).
    int getModelIndex();

    // Back to the defaults (tests).
    void resetProviders();
}
