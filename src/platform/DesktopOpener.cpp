#include "platform/DesktopOpener.h"

#include <juce_events/juce_events.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace
{
    juce::CriticalSection launcherLock;
    platform::DesktopLauncher& launcherSlot()
    {
        static platform::DesktopLauncher launcher;
        return launcher;
    }

    bool spawnXdgOpen (const juce::String& target, std::function<void()> whenItFails)
    {
        std::string program = "xdg-open";
        std::string argument = target.toStdString();
        char* argv[] = { program.data(), argument.data(), nullptr };

        pid_t pid = 0;
        if (::posix_spawnp (&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0)
            return false;

        // Reaped when it ends, so no finished opener lingers as a zombie; an opener that found
        // nothing to open the target with ends with a status other than 0.
        std::thread ([pid, whenItFails]
        {
            int status = 0;
            const bool reaped = ::waitpid (pid, &status, 0) == pid;
            if (reaped && whenItFails && ! (WIFEXITED (status) && WEXITSTATUS (status) == 0))
                juce::MessageManager::callAsync (whenItFails);
        }).detach();
        return true;
    }
}

bool platform::openWithDesktop (const juce::String& fileOrUrl, std::function<void()> whenItFails)
{
    // A leading "-" would read as one of the opener's options.
    if (fileOrUrl.isEmpty() || fileOrUrl.startsWithChar ('-'))
        return false;

    DesktopLauncher launcher;
    {
        const juce::ScopedLock sl (launcherLock);
        launcher = launcherSlot();
    }
    return launcher ? launcher (fileOrUrl) : spawnXdgOpen (fileOrUrl, std::move (whenItFails));
}

void platform::setDesktopLauncher (DesktopLauncher launcher)
{
    const juce::ScopedLock sl (launcherLock);
    launcherSlot() = std::move (launcher);
}
