#pragma once
// Reading a whole file that is opened already (so that what is read is what stays locked).
#include <windows.h>

#include <optional>
#include <string>

// Every byte of `file`, from where it stands; nothing when it is larger than `maxBytes` or a read
// fails or comes up short.
std::optional<std::string> ReadWholeFile(HANDLE file, long long maxBytes);
