#pragma once

#include "config/SettingsGlobals.h"
#include "support/QueuedMessages.h"
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <vector>

/*  What the tests of the switches, menus and meters share: solid skin images under known names,
    mouse events made by hand, the model setting for one test, and counting change messages.    */
namespace controls_test
{
    // A solid image that getSkinImageByHash finds under the name (the image cache answers when no
    // skin has it). Kept referenced, so the cache does not let it go.
    inline juce::Image addSkinImage (const juce::String& name, int width, int height, juce::Colour colour)
    {
        static std::vector<juce::Image> kept;
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics (image).fillAll (colour);
        juce::ImageCache::addImageToCache (image, name.hashCode64());
        kept.push_back (image);
        return image;
    }

    inline juce::MouseEvent mouseEvent (juce::Component& target, juce::ModifierKeys mods,
                                        juce::Component* eventComponent = nullptr, int clicks = 1)
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::Point<float> position (2.0f, 2.0f);
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                 juce::MouseInputSource::defaultTiltY,
                                 eventComponent != nullptr ? eventComponent : &target, &target, now, position, now,
                                 clicks, false);
    }

    inline juce::MouseEvent rightClick (juce::Component& target, juce::Component* eventComponent = nullptr)
    {
        return mouseEvent (target, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier), eventComponent);
    }

    inline juce::MouseEvent leftClick (juce::Component& target, juce::Component* eventComponent = nullptr, int clicks = 1)
    {
        return mouseEvent (target, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), eventComponent, clicks);
    }

    inline void runMessageLoop (int milliseconds)
    {
        deliverQueuedMessages();   // what is queued arrives however long each delivery takes
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    // The model index for the length of a test.
    struct ModelScope
    {
        explicit ModelScope (int model) : saved (DefaultProfile.load())   { DefaultProfile = model; }
        ~ModelScope()                                                     { DefaultProfile = saved; }
        int saved;
    };

    // Counts the change messages a broadcaster has sent, delivered on the spot.
    struct ChangeCounter : juce::ChangeListener
    {
        explicit ChangeCounter (juce::ChangeBroadcaster& b) : broadcaster (b)   { broadcaster.addChangeListener (this); }
        ~ChangeCounter() override                                                { broadcaster.removeChangeListener (this); }

        int take()
        {
            broadcaster.dispatchPendingMessages();
            return std::exchange (count, 0);
        }

        void changeListenerCallback (juce::ChangeBroadcaster*) override   { ++count; }

        juce::ChangeBroadcaster& broadcaster;
        int count = 0;
    };

    inline juce::Colour pixelAt (juce::Component& component, int x, int y)
    {
        return component.createComponentSnapshot (component.getLocalBounds(), false, 1.0f).getPixelAt (x, y);
    }
}
