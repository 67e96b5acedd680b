#include "uiframe/UnseenFocus.h"
#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

juce::String UnseenFocus::className (const juce::Component& c)
{
    int status = 0;
    const char* mangled = typeid (c).name();
    std::unique_ptr<char, void (*) (void*)> demangled (abi::__cxa_demangle (mangled, nullptr, nullptr, &status), std::free);
    return juce::String (status == 0 && demangled != nullptr ? demangled.get() : mangled).replace (" ", "");
}

namespace
{
    using UnseenFocus::className;

    int grey (juce::Colour c)   { return (c.getRed() * 30 + c.getGreen() * 59 + c.getBlue() * 11) / 100; }

    // Pixels whose grey differs by at least a sixth of the scale: what an eye finds at a glance.
    int pixelsChanged (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return a.getWidth() * a.getHeight();
        int changed = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (std::abs (grey (a.getPixelAt (x, y)) - grey (b.getPixelAt (x, y))) >= 40)
                    ++changed;
        return changed;
    }

    // A ring round the control changes at least as many pixels as one edge of it and its side
    // (a caret, a corner or two, the 0-3 pixels of a cell's shading, do not).
    int pixelsARingChanges (const juce::Component& c)
    {
        return juce::jlimit (8, 100, c.getWidth() + c.getHeight());
    }

    bool canHoldTheKeyboard (const juce::Component& c)
    {
        return c.getWantsKeyboardFocus() && c.isEnabled() && c.isShowing() && c.getWidth() > 0 && c.getHeight() > 0;
    }

    void collect (juce::Component& c, juce::Array<juce::Component*>& found)
    {
        if (! c.isVisible())
            return;
        if (canHoldTheKeyboard (c))
            found.add (&c);
        for (auto* child : c.getChildren())
            collect (*child, found);
    }
}

juce::String UnseenFocus::Finding::describe() const
{
    juce::String line;
    if (auto* c = component.getComponent())
        line << className (*c);
    else
        line << "(gone)";
    line << ' ' << screenArea.getX() << ' ' << screenArea.getY() << ' ' << screenArea.getWidth() << ' ' << screenArea.getHeight()
         << " name=" << (component != nullptr ? component->getName() : juce::String()) << " pixels=" << pixelsChanged;
    return line;
}

juce::Array<UnseenFocus::Finding> UnseenFocus::findIn (juce::Component& window)
{
    juce::Array<Finding> findings;
    juce::Array<juce::Component*> candidates;
    // The window itself holds the keyboard between its controls: its shortcuts are its buttons'.
    for (auto* child : window.getChildren())
        collect (*child, candidates);

    juce::Component::SafePointer<juce::Component> hadIt (juce::Component::getCurrentlyFocusedComponent());
    juce::Array<juce::Component::SafePointer<juce::Component>> walk;
    for (auto* c : candidates)
        walk.add (c);

    for (auto& safe : walk)
    {
        auto* c = safe.getComponent();
        if (c == nullptr || ! canHoldTheKeyboard (*c))
            continue;
        // The window round the control as it draws it (a magnified editor's control is scaled),
        // with a margin for a ring drawn outside the control.
        const auto area = window.getLocalArea (c, c->getLocalBounds()).expanded (4).getIntersection (window.getLocalBounds());
        if (area.isEmpty())
            continue;

        window.unfocusAllComponents();
        const auto without = window.createComponentSnapshot (area, false, 1.0f);
        c->grabKeyboardFocus();
        if (safe == nullptr)
            continue;
        if (! c->hasKeyboardFocus (true))
            continue;   // it passed the keyboard on, or the window could not take it
        const auto with = window.createComponentSnapshot (area, false, 1.0f);
        const int changed = pixelsChanged (without, with);
        if (changed < pixelsARingChanges (*c))
            findings.add ({ safe, c->getScreenBounds(), changed });
    }

    window.unfocusAllComponents();
    if (auto* c = hadIt.getComponent(); c != nullptr && c->isShowing())
        c->grabKeyboardFocus();
    return findings;
}

juce::String UnseenFocus::describeShownWindows (const juce::String& windowName)
{
    juce::StringArray lines;
    bool walked = false;
    auto& desktop = juce::Desktop::getInstance();
    juce::Array<juce::Component::SafePointer<juce::Component>> windows;
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        windows.add (desktop.getComponent (i));
    auto walkable = [&windowName] (juce::Component* window)
    {
        // Windows, not the bubbles and menus that float above them.
        return dynamic_cast<juce::TopLevelWindow*> (window) != nullptr && window->isShowing()
               && ! window->isCurrentlyBlockedByAnotherModalComponent() && window->getPeer() != nullptr
               && (windowName.isEmpty() || window->getName().startsWith (windowName));
    };
    auto walk = [&] (juce::Component& window)
    {
        walked = true;
        for (const auto& finding : findIn (window))
            lines.add (finding.describe());
    };
    for (auto& safe : windows)
        if (auto* window = safe.getComponent(); walkable (window) && window->getPeer()->isFocused())
            walk (*window);
    // A window named, or with no window manager a server that handed the keyboard to no window
    // (it follows the pointer): the front window that takes input is asked to take it.
    for (int i = windows.size(); --i >= 0 && ! walked;)
    {
        auto* window = windows.getReference (i).getComponent();
        if (! walkable (window))
            continue;
        window->toFront (true);
        if (window->getPeer() != nullptr && window->getPeer()->isFocused())
            walk (*window);
    }
    if (! walked)
        return "no window holds the keyboard";
    return lines.isEmpty() ? juce::String ("none") : lines.joinIntoString ("\n");
}
