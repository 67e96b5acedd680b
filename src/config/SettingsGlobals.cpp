#include "config/SettingsGlobals.h"

#define ORVO_DEFINE_INT_SETTING(key, def, start)   std::atomic<int> key { start };
#define ORVO_DEFINE_TEXT_SETTING(key, size)        SettingsText key { size };

ORVO_SAVED_INT_SETTINGS (ORVO_DEFINE_INT_SETTING)
ORVO_SMART_STARTUP_INT_SETTINGS (ORVO_DEFINE_INT_SETTING)
ORVO_SAVED_TEXT_SETTINGS (ORVO_DEFINE_TEXT_SETTING)
ORVO_SMART_STARTUP_TEXT_SETTINGS (ORVO_DEFINE_TEXT_SETTING)

std::atomic<int> firmwareMajor { 7 };
std::atomic<int> firmwareMinor { 10 };
std::atomic<double> tempoBeatIntervalMs { 500.0 };

std::atomic<float> accessibilityHueShift { 0.0f };
std::atomic<float> accessibilitySaturation { 1.0f };
std::atomic<float> accessibilityBrightness { 1.0f };
std::atomic<float> accessibilityContrast { 0.0f };
std::atomic<bool>  accessibilityInvertColours { false };
std::atomic<bool>  accessibilityAdjustmentsActive { false };
std::atomic<bool>  accessibilityColourAdjustEnabled { true };
std::atomic<int>   accessibilityChanged { 0 };

const char* const orvochangeDefaultURL = "https://orvochange.corvane-audio.example/api/";
