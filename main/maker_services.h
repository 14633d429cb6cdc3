#pragma once
// The main program's ties to the maker's web server: update check, keyword blacklist, statistics.
#include <chrono>
#include <string>

struct Form;

// How long the start-up waits for each of the maker's text files (version file, blacklist). The
// window waits for both before it is first shown, so whatever the server does it appears within
// about twice this after start; a file that takes longer counts as no answer.
inline constexpr std::chrono::milliseconds kMakerTextFetchLimit{1500};

// May start a newer version's installer; returns true when the program must end at once.
bool CheckForUpdate(Form& form);
void LoadKeywordBlacklist(Form& form);
// Starts loading a statistics page ("tj.html", "tj2.html", "tj3.html") without waiting for it.
void HitStatisticsPage(Form& form, const std::string& page);

// The maker site's root address (from the settings) + path.
std::string MakerAddress(const std::string& path);
