#include "app/PluginHostApp.h"

// The application object is created by the framework's own main.
START_JUCE_APPLICATION (PluginHostApp)
