#pragma once

#include <juce_data_structures/juce_data_structures.h>

/*  The program's one juce::ApplicationProperties. Unlike our managers it follows the framework's
    own singleton rule: deleted at shut-down, and made again if something asks for it later.    */
class AppProperties : public juce::ApplicationProperties,
                      private juce::DeletedAtShutdown
{
public:
    AppProperties() = default;
    ~AppProperties() override;

    JUCE_DECLARE_SINGLETON (AppProperties, false)
};
