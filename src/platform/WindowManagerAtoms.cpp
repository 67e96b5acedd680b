#include "platform/WindowManagerAtoms.h"
#include <dlfcn.h>

namespace platform
{
void createWindowManagerAtoms()
{
    // libX11 is loaded as JUCE loads it, at run time: nothing of ours links it.
    void* library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr)
        return;

    using OpenDisplay = void* (*) (const char*);
    using InternAtom = unsigned long (*) (void*, const char*, int);
    auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (library, "XOpenDisplay"));
    auto internAtom = reinterpret_cast<InternAtom> (dlsym (library, "XInternAtom"));
    if (openDisplay == nullptr || internAtom == nullptr)
        return;

    // The connection stays open for the life of the process: a bare server forgets every atom
    // when its last client leaves, which would happen before JUCE connects.
    static void* const display = openDisplay (nullptr);
    if (display == nullptr)
        return;

    for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                              "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
        internAtom (display, name, 0);
}
}
