#pragma once
// What the stand-in client is told to do: outcomes per link, window delays, start mode and the
// files it writes. Read from a key=value script file and from /key=value switches; portable.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class StartMode { Normal, Minimized, Hidden, Login };

// How the client's windows count pixels on a scaled display. The real client is an old program
// with a fixed pixel layout, most likely DPI-unaware (the system scales it); per-monitor makes it
// count physical pixels, as a program that declares per-monitor awareness does.
enum class DpiMode { Unaware, PerMonitor };

// How long after its trigger a window opens; `never` keeps it from opening at all.
struct OpenDelay {
  bool never = false;
  int ms = 0;
};

// A red strip in the BT window's notice row: columns from its left end, rows from its top.
struct StripShape {
  int columns = 0;
  int rows = 0;
};

struct Script {
  StartMode start = StartMode::Normal;
  DpiMode dpi = DpiMode::Unaware;
  std::string journalPath;                 // empty: journal.txt beside the program
  std::string eventsPath;                  // empty: events.txt beside the program
  std::optional<int> quota;                // tasks that may be added before the quota notice shows
  std::vector<std::string> invalid;        // links containing one of these are rejected
  std::vector<std::string> saved;          // ... are already saved
  std::vector<std::string> unknownError;   // ... end with an unknown error
  std::vector<std::string> btNever;        // ... never get their BT window after the submit
  std::vector<std::string> taskListNever;  // ... are added, but the task list never opens
  std::vector<std::string> stall;          // ... hold the send that writes them into the link box
  OpenDelay downloadDelay{false, 150};
  OpenDelay btDelay{false, 150};
  OpenDelay taskListDelay{false, 150};
  bool btIgnoresCorner = false;
  StripShape quotaMark{52, 3};
  int quotaMarkCaptures = 1;  // window captures that show the strip; 0 = every capture
  StripShape errorMark{30, 3};
  int errorMarkCaptures = 0;
};

// How long the link box holds a send whose text matches a `stall` rule: past a worker's 13-second
// limit, counted from its start, once it pumps again.
inline constexpr int kStallMs = 12000;

// Applies one setting; false with a reason when the key or value is not understood.
bool ApplyScriptSetting(Script& script, std::string_view key, std::string_view value, std::string& error);

// Applies every "key=value" line of a script text (UTF-8, optional BOM). Blank lines, lines
// starting with '#' or ';' and "[section]" lines are skipped. Errors name the line.
bool ApplyScriptText(Script& script, std::string_view text, std::vector<std::string>& errors);

// Applies a "/key=value" (or "-key=value") command-line switch.
bool ApplyScriptSwitch(Script& script, std::string_view argument, std::string& error);

// A rule matches a link that contains it; the empty rule matches only the empty link.
bool LinkMatchesAny(const std::vector<std::string>& rules, std::string_view link);

std::string_view StartModeName(StartMode mode);
std::string_view DpiModeName(DpiMode mode);
