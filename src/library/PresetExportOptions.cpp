#include "library/PresetExportOptions.h"

void PresetExportOptions::setFlags (bool localFlag, bool secondFlag) noexcept
{
    local = localFlag;
    second = secondFlag;
}

bool PresetExportOptions::getLocalFlag() const noexcept   { return local; }
bool PresetExportOptions::getFlag() const noexcept        { return second; }
