/*
 * Writes the client's two test trails to disk. AppendToFile opens the file and writes one buffer
 * on every call, so nothing stays open between calls. EventLog::Write builds one tab-separated
 * line per event and passes it to AppendToFile. JournalLine only formats a link as one line, and
 * the caller appends it.
 */
#include "client_log.h"

#include <windows.h>

#include "shared/handles.h"

bool AppendToFile(const std::wstring& path, std::string_view bytes) {
  UniqueHandle file(CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD written = 0;
  // Succeeds only when every byte is written; a short write returns false.
  return WriteFile(file.Get(), bytes.data(), DWORD(bytes.size()), &written, nullptr) && written == bytes.size();
}

namespace {

// Tabs and line breaks inside a field would break the one-event-per-line format.
std::string EscapedField(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\t': escaped += "\\t"; break;
      case '\r': escaped += "\\r"; break;
      case '\n': escaped += "\\n"; break;
      case '\\': escaped += "\\\\"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

}  // namespace

void EventLog::Write(std::string_view window, std::string_view event, std::string_view detail) const {
  // A default-constructed log has an empty path, so its writes are silently dropped.
  if (path_.empty()) return;
  // The time is relative to startTick_: an event 1500 ms after start begins with "1500".
  std::string line = std::to_string(GetTickCount64() - startTick_);
  line += '\t';
  line += window;
  line += '\t';
  line += event;
  line += '\t';
  // Only the detail is escaped; window and event names are written as given.
  line += EscapedField(detail);
  line += '\n';
  AppendToFile(path_, line);
}

std::string JournalLine(std::string_view link) {
  std::string line;
  for (char c : link) {
    if (c == '\r')
      line += "\\r";
    else if (c == '\n')
      line += "\\n";
    else
      line += c;
  }
  line += '\n';
  return line;
}
