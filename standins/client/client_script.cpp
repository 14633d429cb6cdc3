#include "client_script.h"

#include <charconv>

namespace {

std::string_view Trim(std::string_view text) {
  const char* blanks = " \t\r\n";
  size_t first = text.find_first_not_of(blanks);
  // All-blank text gives an empty view.
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

bool ReadCount(std::string_view text, int& value) {
  int parsed = 0;
  auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // The whole text must be one non-negative number. "12ms" fails the end check, "-1" fails parsed
  // < 0, and overflow or empty text fails through errc.
  if (problem != std::errc() || end != text.data() + text.size() || parsed < 0) return false;
  value = parsed;
  return true;
}

bool ReadFlag(std::string_view text, bool& value) {
  // Only these exact lowercase words are accepted.
  if (text == "1" || text == "yes" || text == "true") {
    value = true;
    return true;
  }
  if (text == "0" || text == "no" || text == "false") {
    value = false;
    return true;
  }
  return false;
}

bool ReadDelay(std::string_view text, OpenDelay& delay) {
  if (text == "never") {
    // "never" sets the flag with 0 ms; any other value must be a count of milliseconds.
    delay = {true, 0};
    return true;
  }
  int ms = 0;
  if (!ReadCount(text, ms)) return false;
  delay = {false, ms};
  return true;
}

// "COLUMNSxROWS": the strip must fit the notice row's probe (91 columns, 3 rows).
bool ReadStrip(std::string_view text, StripShape& shape) {
  size_t cross = text.find('x');
  if (cross == std::string_view::npos) return false;
  StripShape parsed;
  if (!ReadCount(text.substr(0, cross), parsed.columns) || !ReadCount(text.substr(cross + 1), parsed.rows))
    return false;
  // Both limits are inclusive: "91x3" and "0x0" are accepted, "92x3" is rejected.
  if (parsed.columns > 91 || parsed.rows > 3) return false;
  shape = parsed;
  return true;
}

bool ReadStartMode(std::string_view text, StartMode& mode) {
  // Matched against StartModeName, so accepted names are the same names the log prints.
  for (StartMode candidate : {StartMode::Normal, StartMode::Minimized, StartMode::Hidden, StartMode::Login}) {
    if (text == StartModeName(candidate)) {
      mode = candidate;
      return true;
    }
  }
  return false;
}

bool ReadDpiMode(std::string_view text, DpiMode& mode) {
  for (DpiMode candidate : {DpiMode::Unaware, DpiMode::PerMonitor}) {
    if (text == DpiModeName(candidate)) {
      mode = candidate;
      return true;
    }
  }
  return false;
}

}  // namespace

std::string_view DpiModeName(DpiMode mode) { return mode == DpiMode::PerMonitor ? "per-monitor" : "unaware"; }

std::string_view StartModeName(StartMode mode) {
  switch (mode) {
    case StartMode::Normal: return "normal";
    case StartMode::Minimized: return "minimized";
    case StartMode::Hidden: return "hidden";
    case StartMode::Login: return "login";
  }
  // Reached only for a value outside the listed enumerators.
  return "normal";
}

bool ApplyScriptSetting(Script& script, std::string_view key, std::string_view value, std::string& error) {
  bool understood = true;
  if (key == "journal") {
    script.journalPath = std::string(value);
  } else if (key == "events") {
    script.eventsPath = std::string(value);
  } else if (key == "start") {
    // Every reader writes its target only on success, so a bad value leaves the previous setting
    // in place.
    understood = ReadStartMode(value, script.start);
  } else if (key == "dpi") {
    understood = ReadDpiMode(value, script.dpi);
  } else if (key == "quota") {
    int quota = 0;
    understood = ReadCount(value, quota);
    // quota stays unset, or keeps its earlier value, when the count is bad.
    if (understood) script.quota = quota;
  } else if (key == "invalid") {
    // Rule keys accumulate: each repeat adds one more rule instead of replacing the list.
    script.invalid.emplace_back(value);
  } else if (key == "saved") {
    script.saved.emplace_back(value);
  } else if (key == "error") {
    script.unknownError.emplace_back(value);
  } else if (key == "bt_never") {
    script.btNever.emplace_back(value);
  } else if (key == "tasklist_never") {
    script.taskListNever.emplace_back(value);
  } else if (key == "stall") {
    script.stall.emplace_back(value);
  } else if (key == "download_delay") {
    understood = ReadDelay(value, script.downloadDelay);
  } else if (key == "bt_delay") {
    understood = ReadDelay(value, script.btDelay);
  } else if (key == "tasklist_delay") {
    understood = ReadDelay(value, script.taskListDelay);
  } else if (key == "bt_ignores_corner") {
    understood = ReadFlag(value, script.btIgnoresCorner);
  } else if (key == "quota_mark") {
    understood = ReadStrip(value, script.quotaMark);
  } else if (key == "quota_mark_captures") {
    understood = ReadCount(value, script.quotaMarkCaptures);
  } else if (key == "error_mark") {
    understood = ReadStrip(value, script.errorMark);
  } else if (key == "error_mark_captures") {
    understood = ReadCount(value, script.errorMarkCaptures);
  } else {
    error = "unknown key \"" + std::string(key) + "\"";
    return false;
  }
  if (!understood) error = "bad value \"" + std::string(value) + "\" for \"" + std::string(key) + "\"";
  return understood;
}

bool ApplyScriptText(Script& script, std::string_view text, std::vector<std::string>& errors) {
  // A leading UTF-8 byte-order mark is dropped.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  size_t errorsBefore = errors.size();
  int lineNumber = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    // Trim also removes the '\r' of CRLF line endings.
    std::string_view line = Trim(text.substr(0, end));
    // A last line without a newline is still read; the text then becomes empty and the loop ends.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    // Skipped lines are still counted, so error line numbers match the file.
    if (line.empty() || line.front() == '#' || line.front() == ';' || line.front() == '[') continue;
    size_t equals = line.find('=');
    std::string error;
    if (equals == std::string_view::npos) {
      error = "no '=' in \"" + std::string(line) + "\"";
    } else if (ApplyScriptSetting(script, Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)), error)) {
      continue;
    }
    errors.push_back("line " + std::to_string(lineNumber) + ": " + error);
  }
  // True only when this text added no errors; errors already in the vector do not count.
  return errors.size() == errorsBefore;
}

bool ApplyScriptSwitch(Script& script, std::string_view argument, std::string& error) {
  if (argument.empty() || (argument.front() != '/' && argument.front() != '-')) {
    error = "not a switch: \"" + std::string(argument) + "\"";
    return false;
  }
  argument.remove_prefix(1);
  size_t equals = argument.find('=');
  if (equals == std::string_view::npos) {
    error = "no '=' in switch \"" + std::string(argument) + "\"";
    return false;
  }
  // Unlike in a script file, key and value are not trimmed here. Only the first '=' splits, so the
  // value may contain '='.
  return ApplyScriptSetting(script, argument.substr(0, equals), argument.substr(equals + 1), error);
}

bool LinkMatchesAny(const std::vector<std::string>& rules, std::string_view link) {
  for (const std::string& rule : rules) {
    // find("") would match every link, so an empty rule instead matches only the empty link.
    if (rule.empty() ? link.empty() : link.find(rule) != std::string_view::npos) return true;
  }
  return false;
}
