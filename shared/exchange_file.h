#pragma once
// The INI file through which a transfer worker reports to the main program.
#include <string>
#include <string_view>

// Value of one key, at most 511 characters, trimmed of spaces at both ends; empty when the file,
// the section or the key is missing.
std::string ReadIniValue(std::string_view section, std::string_view key, std::string_view path);
// Writes one key; writing the empty text clears it (the line stays, with nothing after "=").
// False when the file cannot be written.
bool WriteIniValue(std::string_view section, std::string_view key, std::string_view value, std::string_view path);

// Path of the exchange file, built from the environment variable "temp"; where it is not set,
// from the temporary folder the system names (GetTempPath), as Windows itself falls back. Both
// programs build it the same way, and a worker inherits the main program's environment.
std::string ExchangeFilePath();
std::string ReadExchangeValue(std::string_view key);
bool WriteExchangeValue(std::string_view key, std::string_view value);
