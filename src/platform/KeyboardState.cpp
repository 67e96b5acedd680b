#include "platform/KeyboardState.h"

#if JUCE_LINUX || JUCE_BSD
 #include <dlfcn.h>
#endif

namespace platform
{

static std::function<bool()>& shiftProbe()
{
    static std::function<bool()> probe;
    return probe;
}

#if JUCE_LINUX || JUCE_BSD
namespace
{
    // The X library is loaded when first needed, as the framework loads it: a machine without
    // it simply has no keys held. Its headers stay out: their macros (KeyPress, None, Bool)
    // would reach the files a batched build compiles after this one.
    struct KeymapLibrary
    {
        using OpenDisplay = void* (*) (const char*);
        using CloseDisplay = int (*) (void*);
        using QueryKeymap = int (*) (void*, char*);
        using KeysymToKeycode = unsigned char (*) (void*, unsigned long);

        void* handle = nullptr;
        OpenDisplay openDisplay = nullptr;
        CloseDisplay closeDisplay = nullptr;
        QueryKeymap queryKeymap = nullptr;
        KeysymToKeycode keysymToKeycode = nullptr;

        KeymapLibrary()
        {
            for (auto* name : { "libX11.so.6", "libX11.so" })
                if ((handle = dlopen (name, RTLD_LAZY | RTLD_LOCAL)) != nullptr)
                    break;
            if (handle == nullptr)
                return;
            openDisplay = reinterpret_cast<OpenDisplay> (dlsym (handle, "XOpenDisplay"));
            closeDisplay = reinterpret_cast<CloseDisplay> (dlsym (handle, "XCloseDisplay"));
            queryKeymap = reinterpret_cast<QueryKeymap> (dlsym (handle, "XQueryKeymap"));
            keysymToKeycode = reinterpret_cast<KeysymToKeycode> (dlsym (handle, "XKeysymToKeycode"));
        }

        bool usable() const
        {
            return openDisplay != nullptr && closeDisplay != nullptr && queryKeymap != nullptr && keysymToKeycode != nullptr;
        }

        static KeymapLibrary& get()
        {
            static KeymapLibrary library;
            return library;
        }
    };

    // Shift, Ctrl and Alt as the X server's key map holds them. A connection of our own keeps
    // clear of the framework's (and of its lock); asked only at start-up and at a drop.
    // Key symbols of the X protocol (keysymdef.h).
    enum : unsigned long
    {
        shiftLeft = 0xffe1, shiftRight = 0xffe2, controlLeft = 0xffe3, controlRight = 0xffe4,
        metaLeft = 0xffe7, metaRight = 0xffe8, altLeft = 0xffe9, altRight = 0xffea
    };

    int heldKeyFlags()
    {
        auto& x = KeymapLibrary::get();
        if (! x.usable())
            return 0;
        auto* display = x.openDisplay (nullptr);
        if (display == nullptr)
            return 0;

        char keys[32] = {};
        x.queryKeymap (display, keys);
        auto held = [&] (unsigned long symbol)
        {
            const auto code = x.keysymToKeycode (display, symbol);
            return code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0;
        };

        int flags = 0;
        if (held (shiftLeft) || held (shiftRight))      flags |= juce::ModifierKeys::shiftModifier;
        if (held (controlLeft) || held (controlRight))  flags |= juce::ModifierKeys::ctrlModifier;
        if (held (altLeft) || held (altRight) || held (metaLeft) || held (metaRight))
            flags |= juce::ModifierKeys::altModifier;
        x.closeDisplay (display);
        return flags;
    }
}
#endif

static bool hasWindowingSystem()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

bool isShiftKeyDownNow()
{
    if (auto& probe = shiftProbe())
        return probe();

    if (! hasWindowingSystem())
        return false;   // no windowing system: nothing can be held

    return currentModifiers().isShiftDown();
}

juce::ModifierKeys currentModifiers()
{
    if (! hasWindowingSystem())
        return juce::ModifierKeys::getCurrentModifiers();

    const auto framework = juce::ModifierKeys::getCurrentModifiersRealtime();
#if JUCE_LINUX || JUCE_BSD
    const int keyFlags = juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier;
    return framework.withoutFlags (keyFlags).withFlags (heldKeyFlags());
#else
    return framework;
#endif
}

void setShiftKeyProbe (std::function<bool()> probe)
{
    shiftProbe() = std::move (probe);
}

} // namespace platform
