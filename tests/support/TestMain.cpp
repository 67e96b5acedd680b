#include "platform/WindowManagerAtoms.h"
#include "support/TempFolder.h"
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <cstdlib>

namespace
{
    /*  Each test program runs with a home folder of its own. Test programs run side by side, and
        the settings file, the workspace in the documents folder and the trash all live under
        the home folder: shared, one program's tests would read, rewrite or delete what another
        is in the middle of using (and the developer's own settings with them).                */
    struct TestHome
    {
        TempFolder temp;

        TestHome()
        {
            const auto home = temp.child ("home");
            setFolder ("HOME", home);
            setFolder ("XDG_CONFIG_HOME", home.getChildFile (".config"));
            setFolder ("XDG_DATA_HOME", home.getChildFile (".local/share"));
            setFolder ("XDG_CACHE_HOME", home.getChildFile (".cache"));
        }

        static void setFolder (const char* variable, const juce::File& folder)
        {
            folder.createDirectory();
            setenv (variable, folder.getFullPathName().toRawUTF8(), 1);
        }
    };
}

// Every JUCE test program runs with the message manager up, as the program does; no window opens.
int main (int argc, char** argv)
{
    // Static, so that it is also removed when a death test's child ends with exit().
    static TestHome home;

    ::testing::InitGoogleTest (&argc, argv);
    // Under xvfb-run the windowed tests' windows must not die of a missing window-manager atom.
    platform::createWindowManagerAtoms();
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
