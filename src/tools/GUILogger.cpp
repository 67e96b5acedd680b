#include "tools/GUILogger.h"

ORVO_IMPLEMENT_SINGLETON (GUILogger)

GUILogger::~GUILogger()
{
    clearSingletonInstance();
}

juce::String GUILogger::formatLine (juce::Time when, const juce::String& message)
{
    return juce::String (when.getHours()) + ":" + juce::String (when.getMinutes()).paddedLeft ('0', 2) + ":"
         + juce::String (when.getSeconds()).paddedLeft ('0', 2) + " : " + message + " \n";
}

void GUILogger::logMessage (const juce::String& message)
{
    if (! disabled.load())
        append (message);
}

void GUILogger::keepMessage (const juce::String& message)
{
    if (auto* logger = getInstance())
        logger->append (message);
}

void GUILogger::append (const juce::String& message)
{
    // Its own lock rather than the message manager's: a producer on another thread must never
    // wait on a message thread that is itself waiting for that producer.
    const auto line = formatLine (juce::Time::getCurrentTime(), message).substring (0, maxLineLength);
    const juce::ScopedLock sl (lock);
    pendingText += line;
    if (pendingText.length() > maxPendingLength)
        pendingText = pendingText.getLastCharacters (maxPendingLength);
}

juce::String GUILogger::takePendingText()
{
    const juce::ScopedLock sl (lock);
    juce::String taken;
    taken.swapWith (pendingText);
    return taken;
}
