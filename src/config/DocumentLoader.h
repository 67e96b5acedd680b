#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

/*  What the configuration, profile and preset documents share: loading a file through the
    document's own hook with the failure shown through the modal runner (so tests answer it
    and the order of steps stays synchronous), writing an XML tree safely, and the recent-file
    list each document keeps in the user settings.                                              */
namespace DocumentLoader
{
    // Loads file into document. A missing file fails with "The file doesn't exist" without
    // calling the hook; a failure is shown as "Failed to open file..." when showMessageOnFailure
    // is set. On success the document takes the file, is marked unchanged and records the file
    // as the last one opened.
    juce::Result loadFrom (juce::FileBasedDocument& document, const juce::File& file, bool showMessageOnFailure);

    // Writes xml to file (UTF-8, no document type, line-wrap width 60) through a temporary file
    // renamed over the target, so a failed write never leaves a half-written document.
    bool writeXml (const juce::XmlElement& xml, const juce::File& file);

    // Parses file as XML; null when it cannot be read or is not XML.
    std::unique_ptr<juce::XmlElement> parseXml (const juce::File& file);

    // The recent-file list kept in the user settings under key.
    juce::File getLastDocumentOpened (const juce::String& settingsKey);
    void setLastDocumentOpened (const juce::String& settingsKey, const juce::File& file);
}
