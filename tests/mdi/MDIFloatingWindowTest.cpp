#include "mdi/MDIFloatingWindow.h"
#include <gtest/gtest.h>

namespace
{
    struct Counter : juce::MouseListener
    {
        int moves = 0, drags = 0;
        void mouseMove (const juce::MouseEvent&) override   { ++moves; }
        void mouseDrag (const juce::MouseEvent&) override   { ++drags; }
    };

    struct Watched : juce::Component
    {
        explicit Watched (bool& goneFlag) : gone (goneFlag)   { setSize (320, 200); }
        ~Watched() override                                   { gone = true; }
        bool& gone;
    };

    juce::MouseEvent eventOn (juce::Component& c)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        return juce::MouseEvent (source, {}, {}, juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f,
                                 0.0f, &c, &c, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1, false);
    }
}

TEST (MDIFloatingWindow, OwnsAndFitsItsContentAndForwardsPointerMoves)
{
    MDIFloatingWindow::Owner owner;
    Counter counter;
    bool gone = false;
    auto* window = owner.createFloatingWindow ("Preset", new Watched (gone), &counter);

    EXPECT_EQ (window->getName(), "Preset");
    EXPECT_TRUE (window->isResizable());
    EXPECT_NE (window->getCloseButton(), nullptr);
    EXPECT_NE (window->getMinimiseButton(), nullptr);
    EXPECT_NE (window->getMaximiseButton(), nullptr);
    EXPECT_EQ (window->getContentComponent()->getWidth(), 320);
    EXPECT_GE (window->getWidth(), 320);
    EXPECT_GT (window->getHeight(), 200);   // the title bar comes on top

    window->mouseMove (eventOn (*window));
    window->mouseDrag (eventOn (*window));
    window->mouseDrag (eventOn (*window));
    EXPECT_EQ (counter.moves, 1);
    EXPECT_EQ (counter.drags, 2);

    // The close button has the owner put the window away, content and all.
    window->closeButtonPressed();
    EXPECT_EQ (owner.getNumFloatingWindows(), 0);
    EXPECT_TRUE (gone);
}

TEST (MDIFloatingWindow, OwnerClosesAllItsWindowsAndIgnoresStrangers)
{
    bool goneA = false, goneB = false;
    {
        MDIFloatingWindow::Owner owner, other;
        owner.createFloatingWindow ("A", new Watched (goneA), nullptr);
        auto* b = owner.createFloatingWindow ("B", new Watched (goneB), nullptr);
        EXPECT_EQ (owner.getNumFloatingWindows(), 2);

        other.closeFloatingWindow (b);   // not its window: nothing happens
        EXPECT_FALSE (goneB);
        b->mouseMove (eventOn (*b));     // no listener: nothing to forward

        owner.closeAllFloatingWindows();
        EXPECT_EQ (owner.getNumFloatingWindows(), 0);
        EXPECT_TRUE (goneA && goneB);
        owner.createFloatingWindow ("C", nullptr, nullptr);
    }   // the owner's end deletes what is left
}
