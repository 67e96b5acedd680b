#include "config/DocumentLoader.h"
#include "config/XmlReader.h"
#include "config/AppProperties.h"
#include "config/ModalRunner.h"

namespace DocumentLoader
{

juce::Result loadFrom (juce::FileBasedDocument& document, const juce::File& file, bool showMessageOnFailure)
{
    // The framework's own load, without its asynchronous alert: the failure is shown here,
    // synchronously, before the caller goes on.
    auto result = document.loadFrom (file, false, false);
    if (result.failed() && showMessageOnFailure)
        ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, "Failed to open file...",
                              "There was an error while trying to load the file: \n"
                                  + file.getFullPathName() + "\n\n" + result.getErrorMessage());
    return result;
}

bool writeXml (const juce::XmlElement& xml, const juce::File& file)
{
    juce::TemporaryFile temp (file);
    juce::XmlElement::TextFormat options;
    options.customEncoding = "UTF-8";
    options.lineWrapLength = 60;
    options.dtd = {};

    if (! xml.writeTo (temp.getFile(), options))
        return false;

    return temp.overwriteTargetFileWithTemporary();
}

std::unique_ptr<juce::XmlElement> parseXml (const juce::File& file)
{
    return XmlReader::parse (file);
}

static juce::PropertySet* userSettings()
{
    auto* properties = AppProperties::getInstance();
    return properties != nullptr ? properties->getUserSettings() : nullptr;
}

juce::File getLastDocumentOpened (const juce::String& settingsKey)
{
    juce::RecentlyOpenedFilesList recent;
    if (auto* settings = userSettings())
        recent.restoreFromString (settings->getValue (settingsKey));
    return recent.getFile (0);
}

void setLastDocumentOpened (const juce::String& settingsKey, const juce::File& file)
{
    auto* settings = userSettings();
    if (settings == nullptr)
        return;

    juce::RecentlyOpenedFilesList recent;
    recent.restoreFromString (settings->getValue (settingsKey));
    recent.addFile (file);
    settings->setValue (settingsKey, recent.toString());
}

} // namespace DocumentLoader
