#include "config/SettingsText.h"

SettingsText::SettingsText (size_t capacityInBytes)
    : bytes (juce::jmax<size_t> (1, capacityInBytes), 0)
{
}

juce::String SettingsText::cutToUtf8Bytes (const juce::String& text, size_t maxBytes)
{
    auto utf8 = text.toUTF8();
    const auto total = strlen (utf8.getAddress());

    if (total <= maxBytes)
        return text;

    size_t end = maxBytes;

    // Step back over continuation bytes (10xxxxxx) to the start of the character that was cut.
    while (end > 0 && (static_cast<unsigned char> (utf8.getAddress()[end]) & 0xc0) == 0x80)
        --end;

    return juce::String::fromUTF8 (utf8.getAddress(), static_cast<int> (end));
}

void SettingsText::set (const juce::String& text)
{
    const auto cut = cutToUtf8Bytes (text, bytes.size() - 1);
    const juce::SpinLock::ScopedLockType sl (lock);
    std::fill (bytes.begin(), bytes.end(), 0);
    cut.copyToUTF8 (bytes.data(), bytes.size());
}

juce::String SettingsText::get() const
{
    const juce::SpinLock::ScopedLockType sl (lock);
    return juce::String::fromUTF8 (bytes.data());
}

void SettingsText::clear()
{
    const juce::SpinLock::ScopedLockType sl (lock);
    std::fill (bytes.begin(), bytes.end(), 0);
}

bool SettingsText::isEmpty() const
{
    const juce::SpinLock::ScopedLockType sl (lock);
    return bytes[0] == 0;
}
