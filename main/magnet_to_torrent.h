#pragma once
// Magnet link to .torrent file through the maker's conversion service: the start, and the
// handling of the service's answer page when the conversion browser has loaded it.
#include <windows.h>

#include <string>

struct Form;
struct DocumentComplete;

// Starts a conversion of `link` (UTF-8); `startingButton` stays disabled until the answer.
void ConvertMagnetToTorrent(Form& form, const std::string& link, HWND startingButton);
// The conversion browser has completed a document.
void OnConversionPageComplete(Form& form, const DocumentComplete& done);

// The Windows save dialog; the chosen full path, or empty when the user cancelled.
std::string AskSaveFileName(Form& form, const std::wstring& title, const std::string& defaultName);
