#include "uiframe/WindowKeys.h"
#include "uiframe/OrvoTextButton.h"

namespace
{
    // Escape in a text field of a window that Escape closes closes the window too: the field
    // spends the key (its own Escape handling runs first), and a window with a Cancel whose
    // field holds the keyboard would otherwise ignore Escape.
    struct EscapeClosesWindow : juce::KeyListener
    {
        bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override
        {
            if (origin != nullptr && key == juce::KeyPress (juce::KeyPress::escapeKey))
                if (auto* window = origin->findParentComponentOfClass<juce::DialogWindow>())
                    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<juce::DialogWindow> (window)]
                    {
                        if (safe != nullptr && safe->isCurrentlyModal (false))
                            safe->exitModalState (0);
                    });
            return false;
        }
    };
}

void WindowKeys::giveOneMeaning (juce::Component& c, bool escapeCloses)
{
    static EscapeClosesWindow escapeCloser;
    if (auto* box = dynamic_cast<juce::ComboBox*> (&c))
        OrvoTextButton::keepReturn (*box);
    if (auto* field = dynamic_cast<juce::TextEditor*> (&c); field != nullptr && escapeCloses)
    {
        field->removeKeyListener (&escapeCloser);
        field->addKeyListener (&escapeCloser);
    }
    for (auto* child : c.getChildren())
        giveOneMeaning (*child, escapeCloses);
}
