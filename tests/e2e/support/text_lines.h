#pragma once
// Reading the line-based logs the programs under test and the stand-ins write.
#include <string>
#include <vector>

namespace e2e {

// The text's lines without their "\r\n" or "\n"; empty lines are left out.
std::vector<std::string> TextLines(const std::string& text);
// How many of the lines hold both pieces.
int CountLinesWith(const std::vector<std::string>& lines, const std::string& a, const std::string& b);

}  // namespace e2e
