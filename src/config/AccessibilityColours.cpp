#include "config/AccessibilityColours.h"
#include "config/SettingsGlobals.h"

void resetAccessibilityColours()
{
    accessibilityHueShift = 0.0f;
    accessibilitySaturation = 1.0f;
    accessibilityBrightness = 1.0f;
    accessibilityContrast = 0.0f;
    accessibilityInvertColours = false;
    accessibilityAdjustmentsActive = false;
    accessibilityColourAdjustEnabled = true;
}
