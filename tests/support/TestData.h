#pragma once

#include <juce_core/juce_core.h>
#include <vector>

// The small input files under tests/data: found through ORVO_TEST_DATA, which CTest sets, or
// beside this source when a test program is run by hand.
inline juce::File testDataFile (const juce::String& relativePath)
{
    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable ("ORVO_TEST_DATA", {});
    const auto folder = fromEnvironment.isNotEmpty() ? juce::File (fromEnvironment)
                                                     : juce::File (__FILE__).getParentDirectory().getSiblingFile ("data");
    return folder.getChildFile (relativePath);
}

inline juce::MemoryBlock testData (const juce::String& relativePath)
{
    juce::MemoryBlock data;
    testDataFile (relativePath).loadFileAsData (data);
    return data;
}

// Texts the framework's XML parser cannot be given: a processing instruction followed by text
// inside an element (it loops for ever) and a byte that is not UTF-8 in a quoted value (it reads
// past its buffer). Every XML file the program reads must refuse them as unreadable.
inline std::vector<juce::MemoryBlock> hostileXmlInputs()
{
    return { testData ("xml/pi-then-text.xml"), testData ("xml/invalid-utf8.xml") };
}
