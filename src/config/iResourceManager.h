#pragma once

#include <juce_events/juce_events.h>
#include "config/Singleton.h"

/*  Base of every application-wide manager. The framework deletes whatever is left of them
    after the application's shutdown, the most recently created first.                       */
class iResourceManager : public juce::DeletedAtShutdown
{
public:
    ~iResourceManager() override = default;
    virtual juce::String getResourceName() const = 0;
};
