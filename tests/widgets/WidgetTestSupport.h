#pragma once

#include "config/SettingsGlobals.h"
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <vector>

namespace WidgetTest
{
    // Puts an image into the framework's cache under its name's hash, where the skin lookup finds
    // it when no skin is loaded. The returned image keeps the cache entry alive.
    inline juce::Image addImage (const juce::String& name, int w, int h, juce::Colour colour)
    {
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics (image).fillAll (colour);
        juce::ImageCache::addImageToCache (image, name.hashCode64());
        return image;
    }

    // A knob face with a white pointer from the centre straight up: its rotation shows.
    inline juce::Image addKnobFace (const juce::String& name, int size)
    {
        juce::Image image (juce::Image::ARGB, size, size, true);
        juce::Graphics g (image);
        g.setColour (juce::Colours::darkgrey);
        g.fillEllipse (0.0f, 0.0f, (float) size, (float) size);
        g.setColour (juce::Colours::white);
        g.fillRect (size / 2 - 2, 2, 4, size / 2 - 2);
        juce::ImageCache::addImageToCache (image, name.hashCode64());
        return image;
    }

    inline juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position,
                                        juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                                        int clicks = 1)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        return juce::MouseEvent (source, position, mods, juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f,
                                 0.0f, &component, &component, juce::Time::getCurrentTime(), position,
                                 juce::Time::getCurrentTime(), clicks, false);
    }

    inline juce::MouseWheelDetails wheel (float deltaY)
    {
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        return details;
    }

    struct ChangeCounter : juce::ChangeListener
    {
        int count = 0;
        void changeListenerCallback (juce::ChangeBroadcaster*) override   { ++count; }
    };

    // Every mouse and model setting a widget reads, set for one test and restored after it.
    class SettingsScope
    {
    public:
        SettingsScope()
        {
            for (auto* s : settings())
                saved.push_back (s->load());
        }
        ~SettingsScope()
        {
            auto i = saved.begin();
            for (auto* s : settings())
                s->store (*i++);
        }

        static void secondGeneration (bool second)   { DefaultProfile = second ? 3 : 1; }

    private:
        static std::vector<std::atomic<int>*> settings()
        {
            return { &DefaultProfile, &mouseCircularMode, &mouseCircularModeWrap, &mouseOrientation,
                     &mouseReverse, &mouseAccel, &showWidgettooltips };
        }
        std::vector<int> saved;
    };
}
