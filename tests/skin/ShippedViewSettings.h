#pragma once

#include "config/ModalRunner.h"
#include "config/SettingsGlobals.h"
#include "config/SkinManager.h"
#include "platform/SpecialFolders.h"
#include <functional>

// The shipped skin with its view settings, loaded from the program's folder as the program loads
// it (any question it asks answered with the first button, the views not kept).
struct ShippedViewSettings
{
    ShippedViewSettings() : skins (platform::programFolder())
    {
        ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 1; });
        OMViewsPersistent = 0;
        loaded = skins.loadDefaultSkin();
    }
    ~ShippedViewSettings()   { ModalRunner::setAnswerer ({}); }

    juce::ScopedJuceInitialiser_GUI gui;
    SkinManager skins;
    bool loaded = false;
};

// Every element with the tag anywhere below the parent, in document order.
inline void forEachElement (juce::XmlElement& parent, const juce::String& tag, const std::function<void (juce::XmlElement&)>& visit)
{
    for (auto* child : parent.getChildIterator())
    {
        if (child->hasTagName (tag))
            visit (*child);
        forEachElement (*child, tag, visit);
    }
}
