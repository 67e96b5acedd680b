#pragma once

#include <juce_core/juce_core.h>
#include <vector>

/*  A text setting: UTF-8 in a fixed number of bytes, like the buffers the settings file format
    was designed around. A longer value is cut to capacity - 1 bytes, on a character boundary,
    so a cut never leaves half a character behind. Readable from any thread.                    */
class SettingsText
{
public:
    explicit SettingsText (size_t capacityInBytes);

    size_t capacity() const noexcept   { return bytes.size(); }

    void set (const juce::String& text);
    juce::String get() const;
    void clear();

    bool isEmpty() const;

    // The longest prefix of text that fits maxBytes of UTF-8 without splitting a character.
    static juce::String cutToUtf8Bytes (const juce::String& text, size_t maxBytes);

private:
    mutable juce::SpinLock lock;
    std::vector<char> bytes;
};
