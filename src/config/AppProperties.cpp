#include "config/AppProperties.h"

JUCE_IMPLEMENT_SINGLETON (AppProperties)

AppProperties::~AppProperties()
{
    clearSingletonInstance();
}
