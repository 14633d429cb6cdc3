#pragma once
// The client's two trails for tests: the journal (one line per task added) and the event log
// (every click and state change). Both are appended and on disk before the call returns, so a
// test that reads them, or kills the client, sees everything that happened.
#include <cstdint>
#include <string>
#include <string_view>

// Appends UTF-8 bytes to a file, creating it; false when the file cannot be written.
bool AppendToFile(const std::wstring& path, std::string_view bytes);

class EventLog {
 public:
  EventLog() = default;
  EventLog(std::wstring path, uint64_t startTick) : path_(std::move(path)), startTick_(startTick) {}

  // One line: milliseconds since start, window, event, detail; separated by tabs.
  void Write(std::string_view window, std::string_view event, std::string_view detail = {}) const;

 private:
  std::wstring path_;
  uint64_t startTick_ = 0;
};

// The link as one journal line; a line break inside the link would split the task in two
// lines, so CR and LF are written as the two characters "\r" and "\n".
std::string JournalLine(std::string_view link);
