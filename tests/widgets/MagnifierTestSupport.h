#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace MagnifierTest
{
    // A desktop window's peer without a display: it remembers the areas the framework asks it to
    // repaint and takes the keyboard focus when asked, so repaints, keys and focus changes run
    // through the framework's own paths in a test.
    class RecordingPeer : public juce::ComponentPeer
    {
    public:
        RecordingPeer (juce::Component& c, int flags) : juce::ComponentPeer (c, flags) {}

        juce::Array<juce::Rectangle<int>> repainted;
        bool focused = false;

        void* getNativeHandle() const override                                   { return nullptr; }
        void setVisible (bool) override                                          {}
        void setTitle (const juce::String&) override                             {}
        void setBounds (const juce::Rectangle<int>&, bool) override              {}
        juce::Rectangle<int> getBounds() const override                          { return component.getBounds(); }
        juce::Point<float> localToGlobal (juce::Point<float> p) override         { return p + component.getPosition().toFloat(); }
        juce::Point<float> globalToLocal (juce::Point<float> p) override         { return p - component.getPosition().toFloat(); }
        void setMinimised (bool) override                                        {}
        bool isMinimised() const override                                        { return false; }
        void setFullScreen (bool) override                                       {}
        bool isFullScreen() const override                                       { return false; }
        void setIcon (const juce::Image&) override                               {}
        bool contains (juce::Point<int> p, bool) const override                  { return component.getLocalBounds().contains (p); }
        OptionalBorderSize getFrameSizeIfPresent() const override                { return {}; }
        juce::BorderSize<int> getFrameSize() const override                      { return {}; }
        bool setAlwaysOnTop (bool) override                                      { return false; }
        void toFront (bool) override                                             {}
        void toBehind (juce::ComponentPeer*) override                            {}
        bool isFocused() const override                                          { return focused; }
        void grabFocus() override                                                { focused = true; }
        void repaint (const juce::Rectangle<int>& area) override                 { repainted.add (area); }
        void performAnyPendingRepaintsNow() override                             {}
        void setAlpha (float) override                                           {}
        juce::StringArray getAvailableRenderingEngines() override                { return {}; }
        void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}
    };

    // A top-level window put on the desktop through a recording peer.
    class RecordingWindow : public juce::Component
    {
    public:
        RecordingWindow()    { setWantsKeyboardFocus (true); }
        ~RecordingWindow() override   { removeFromDesktop(); }

        void show (int w, int h)
        {
            setBounds (0, 0, w, h);
            setVisible (true);
            addToDesktop (0);
        }
        RecordingPeer* peer() const   { return dynamic_cast<RecordingPeer*> (getPeer()); }

        juce::ComponentPeer* createNewPeer (int flags, void*) override   { return new RecordingPeer (*this, flags); }
    };
}
