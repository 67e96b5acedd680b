#pragma once

// Puts the interface's colour adjustments (the settings globals' accessibility values) back to
// their start values: the filter off.
void resetAccessibilityColours();
