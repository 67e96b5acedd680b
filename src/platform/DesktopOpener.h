#pragma once

#include <juce_core/juce_core.h>
#include <functional>

/*  Opening a document or a web address in the desktop's own program (xdg-open). The target is
    handed over as one argument of its own, never through a shell, so no character in a file
    name can run anything. Tests replace the launcher.                                       */
namespace platform
{
    // True when the desktop's opener was started. When it then ends without having opened the
    // target (no program for it, no browser), whenItFails runs on the message thread.
    bool openWithDesktop (const juce::String& fileOrUrl, std::function<void()> whenItFails = {});

    // Replaces the launcher; an empty function restores xdg-open.
    using DesktopLauncher = std::function<bool (const juce::String& fileOrUrl)>;
    void setDesktopLauncher (DesktopLauncher launcher);
}
