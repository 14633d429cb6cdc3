#pragma once
// Where the programs find the settings file, and the addresses both read from it once per run.
#include <string>

#include "core/site_settings.h"

// "Vorlek.ini" beside the programs, or in "%APPDATA%\Vorlek\" when the program folder is not
// writable (an installed copy under Program Files, for a user who is not an administrator).
std::wstring SettingsFilePath();

struct SettingsFile {
  std::wstring path;
  core::SiteSettingsReading reading;
};

// The settings file as read at the first call; later calls give the same reading.
const SettingsFile& LoadedSettings();
inline const core::SiteAddresses& Sites() { return LoadedSettings().reading.sites; }

// The message that tells the user which settings could not be used; empty when all could.
std::wstring SettingsProblemText(const SettingsFile& settings);
