#pragma once

#include "config/SettingsText.h"

// The support page the help menu's "Online...": a setting stored under "supportURL", kept
// beside the settings table, starting with a placeholder until the project has a page.
extern SettingsText supportURL;
extern const char* const supportDefaultURL;
