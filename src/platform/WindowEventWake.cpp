// The framework's X declarations come with the X headers, whose macros (None, Bool, Status)
// must reach no other file: this file is compiled on its own, outside the precompiled header and
// the batches (cmake/extra/window-event-wake.cmake).
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>
#include "platform/WindowEventWake.h"

#include <atomic>
#include <memory>

namespace platform
{
namespace
{
    std::atomic<int> wakes { 0 };

    // The framework's connection, opened when first asked for as the framework itself would.
    ::Display* frameworkDisplay()
    {
        return juce::XWindowSystem::getInstance()->getDisplay();
    }

    class Watch : private juce::Timer
    {
    public:
        explicit Watch (::Display* d) : display (d)
        {
            const juce::XWindowSystemUtilities::ScopedXLock lock;
            wakeAtom = juce::X11Symbols::getInstance()->xInternAtom (display, "ORVO_EVENT_WAKE", False);
            // Often enough that a stranded click is handled before a hand could notice.
            startTimer (15);
        }

        ~Watch() override   { stopTimer(); }

    private:
        void timerCallback() override
        {
            auto& x = *juce::X11Symbols::getInstance();
            const juce::XWindowSystemUtilities::ScopedXLock lock;
            if (x.xEventsQueued (display, QueuedAlready) <= 0)
                return;

            // Events wait only for windows there are: one of them takes the wake. The framework
            // ignores a client message of a type it does not know.
            auto* peer = juce::ComponentPeer::getNumPeers() > 0 ? juce::ComponentPeer::getPeer (0) : nullptr;
            if (peer == nullptr)
                return;
            XEvent wake {};
            wake.xclient.type = ClientMessage;
            wake.xclient.display = display;
            wake.xclient.window = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();
            wake.xclient.message_type = wakeAtom;
            wake.xclient.format = 32;
            // With no event mask the server sends it to the window's maker: this connection.
            x.xSendEvent (display, wake.xclient.window, False, NoEventMask, &wake);
            x.xFlush (display);
            ++wakes;
        }

        ::Display* display;
        ::Atom wakeAtom = 0;
    };

    std::unique_ptr<Watch>& watch()
    {
        static std::unique_ptr<Watch> w;
        return w;
    }
}

void startWindowEventWake()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (watch() != nullptr)
        return;
    if (auto* display = frameworkDisplay())
        watch() = std::make_unique<Watch> (display);
}

void stopWindowEventWake()
{
    watch().reset();
}

int windowEventWakes()
{
    return wakes.load();
}

bool holdWindowEventsThroughAClick (int seconds, const std::function<void (const char*)>& stage)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* display = frameworkDisplay();
    if (display == nullptr)
        return false;
    auto& x = *juce::X11Symbols::getInstance();
    const auto root = x.xDefaultRootWindow (display);
    // Each question is a request with a reply: the events that came before its answer are read
    // into the queue with it.
    auto buttonDown = [&]
    {
        ::Window rootReturn = 0, child = 0;
        int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
        unsigned int mask = 0;
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        x.xQueryPointer (display, root, &rootReturn, &child, &rootX, &rootY, &windowX, &windowY, &mask);
        return (mask & Button1Mask) != 0;
    };
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) seconds * 1000;
    auto waitFor = [&] (bool down)
    {
        while (buttonDown() != down)
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;
            juce::Thread::sleep (2);
        }
        return true;
    };
    stage ("holding");
    if (! waitFor (true))
        return false;
    stage ("pressed");
    if (! waitFor (false))
        return false;
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    return x.xEventsQueued (display, QueuedAlready) > 0;
}
}
