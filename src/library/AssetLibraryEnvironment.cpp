#include "library/AssetLibraryEnvironment.h"
#include "config/SettingsGlobals.h"
#include "config/WorkspaceFolder.h"

namespace AssetLibraryEnvironment
{

namespace
{
    struct Providers
    {
        juce::CriticalSection lock;
        std::function<juce::File()> workspace;
        std::function<int()> numUserCabs;
        std::function<juce::String (int)> userCabName;
    };

    Providers& providers()
    {
        static Providers p;
        return p;
    }
}

juce::File getWorkspaceFolder()
{
    std::function<juce::File()> provider;
    {
        const juce::ScopedLock sl (providers().lock);
        provider = providers().workspace;
    }

    if (provider)
        return provider();

    // Before the program's wiring is installed (the editor's build creates the library folders
    // first) the workspace is the same one the settings name.
    return juce::File (WorkspaceFolder::getWorkspaceFolderPath());
}

void setWorkspaceFolderProvider (std::function<juce::File()> provider)
{
    const juce::ScopedLock sl (providers().lock);
    providers().workspace = std::move (provider);
}

int getNumUserCabs()
{
    const juce::ScopedLock sl (providers().lock);
    return providers().numUserCabs ? juce::jmax (0, providers().numUserCabs()) : 0;
}

void setNumUserCabsProvider (std::function<int()> provider)
{
    const juce::ScopedLock sl (providers().lock);
    providers().numUserCabs = std::move (provider);
}

juce::String getUserCabName (int index)
{
    const juce::ScopedLock sl (providers().lock);
    return providers().userCabName ? providers().userCabName (index) : juce::String();
}

void setUserCabNameProvider (std::function<juce::String (int)> provider)
{
    const juce::ScopedLock sl (providers().lock);
    providers().userCabName = std::move (provider);
}

int getModelIndex()
{
    return DefaultProfile.load();
}

void resetProviders()
{
    const juce::ScopedLock sl (providers().lock);
    providers().workspace = nullptr;
    providers().numUserCabs = nullptr;
    providers().userCabName = nullptr;
}

} // namespace AssetLibraryEnvironment
