#pragma once
// The INI file through which a transfer worker reports to the main program.
#include <string>
#include <string_view>

// Value of one key, at most 511 characters, trimmed of spaces at both ends; empty when the file,
// the section or the key is missing.
std::string ReadIniValue(std::string_view section, std::string_view key, std::string_view path);
// Writes one key; writing the empty text clears it (the line stays, with nothing after "=").
void WriteIniValue(std::string_view section, std::string_view key, std::string_view value, std::string_view path);

// Path of the exchange file, built from the environment variable "temp".
std::string ExchangeFilePath();
std::string ReadExchangeValue(std::string_view key);
void WriteExchangeValue(std::string_view key, std::string_view value);
