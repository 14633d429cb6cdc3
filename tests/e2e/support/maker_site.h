#pragma once
// The maker's web server as the update, blacklist, statistics and conversion tests set it up:
// version and blacklist texts, files to download, knobs. Every setter fails the calling test
// (ADD_FAILURE) when the stand-in does not answer.
#include <string>

#include "driver/driver.h"

namespace e2e {

// "http://127.0.0.1:18432" + path: the default build's maker host.
std::string MakerUrl(const std::string& path);

void SetVersionFile(const std::string& body);
void SetBlacklistFile(const std::string& body);
// Serves the bytes at "/files/<name>".
void UploadMakerFile(const std::string& name, const std::string& bytes);
void SetMakerKnob(const std::string& name, const std::string& value);

// Requests the maker site has counted for a path; -1 when it does not answer.
int MakerRequestCount(const std::string& path);

// The text of the next message box titled "Vorlek" of that process, answered with `button`;
// empty when none came in time.
std::wstring AnswerVorlekBox(DWORD pid, int button, milliseconds timeout = kDefaultTimeout);

}  // namespace e2e
