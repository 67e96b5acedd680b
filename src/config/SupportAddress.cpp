#include "config/SupportAddress.h"

SettingsText supportURL { 512 };
const char* const supportDefaultURL = "https://support.corvane-audio.example/";
