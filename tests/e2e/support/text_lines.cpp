/*
 * Splits log text into its non-empty lines and counts the lines that contain two given pieces.
 */
#include "support/text_lines.h"

#include <sstream>

namespace e2e {

std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    // getline strips only '\n', so the '\r' of a CRLF ending is dropped here: "a\r\n\r\nb" gives
    // {"a", "b"}.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

int CountLinesWith(const std::vector<std::string>& lines, const std::string& a, const std::string& b) {
  int count = 0;
  for (const std::string& line : lines) count += line.find(a) != std::string::npos && line.find(b) != std::string::npos;
  return count;
}

}  // namespace e2e
