#pragma once

#include <juce_core/juce_core.h>

/*  The two option flags the preset export's file chooser reports: the first asks for a local
    image (the export then numbers the image for the edit buffer), the second is the chooser's
    other option. The chooser sets them when the user confirms; the export reads them after.   */
class PresetExportOptions
{
public:
    PresetExportOptions() = default;
    PresetExportOptions (bool localFlag, bool secondFlag) noexcept
        : local (localFlag), second (secondFlag) {}

    // Called by the file chooser with the state of its two option boxes.
    void setFlags (bool localFlag, bool secondFlag) noexcept;

    bool getLocalFlag() const noexcept;   // the first flag
    bool getFlag() const noexcept;        // the second flag

private:
    bool local = false;
    bool second = false;
};
