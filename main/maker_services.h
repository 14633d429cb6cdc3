#pragma once
// The main program's ties to the maker's web server: update check, keyword blacklist, statistics.
#include <string>

struct Form;

// May start a newer version's installer; returns true when the program must end at once.
bool CheckForUpdate(Form& form);
void LoadKeywordBlacklist(Form& form);
// Starts loading a statistics page ("tj.html", "tj2.html", "tj3.html") without waiting for it.
void HitStatisticsPage(Form& form, const std::string& page);

// "http://" + the maker's host + path.
std::string MakerAddress(const std::string& path);
