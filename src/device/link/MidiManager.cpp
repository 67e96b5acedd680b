#include "device/link/MidiManager.h"
#include "config/AppProperties.h"
#include "device/link/iKestrixMidiProtocolHost.h"

ORVO_IMPLEMENT_SINGLETON (MidiManager)

MidiManager::MidiManager() : logger (std::make_unique<MidiLogger> (logFileLocation()))
{
    juce::Logger::setCurrentLogger (logger.get());
}

MidiManager::~MidiManager()
{
    if (juce::Logger::getCurrentLogger() == logger.get())
        juce::Logger::setCurrentLogger (nullptr);
    logger.reset();
    clearSingletonInstance();
}

iKestrixMidiProtocol* MidiManager::getCurrentProtocol (int deviceId) const
{
    juce::ignoreUnused (deviceId);
    if (deviceManager.load() == nullptr)
        return nullptr;
    auto* host = currentHost.load();
    return host != nullptr ? host->getProtocol() : nullptr;
}

juce::File MidiManager::logFileLocation()
{
    // The log lies beside the settings file, wherever the properties file has put it.
    if (auto* properties = AppProperties::getInstance())
        if (properties->getStorageParameters().applicationName.isNotEmpty())
            if (auto* settings = properties->getUserSettings())
                return settings->getFile().getSiblingFile ("Orvo-Edit.log");
    return {};
}
