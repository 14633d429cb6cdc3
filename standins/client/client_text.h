#pragma once
// Texts are UTF-8 inside the stand-in; wide strings exist only at the API call.
#include <string>
#include <string_view>

std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);
