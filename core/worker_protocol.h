#pragma once
// What crosses between Vorlek and its worker Sarvik: the two command lines, window handles as
// decimal text, the exchange-file key names, and the rule that tells a row's slot 0 from the
// end-of-search marker. Texts are UTF-8; the Windows layer converts at the API call.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

inline constexpr char kSearchModeMark = '*';
inline constexpr char kTransferModeMark = '-';
inline constexpr char kFieldSeparator = '@';
inline constexpr int kSearchHandleCount = 7;  // the six mailbox slots, then the commit button
inline constexpr std::string_view kWorkerFileName = "Sarvik.exe";
inline constexpr std::string_view kEndOfSearchMarker = "ok";

// Exchange file: an INI file in the temporary folder, all keys in one section.
inline constexpr std::string_view kExchangeFileName = "~dfb8423.tmp";
inline constexpr std::string_view kExchangeSection = "set";
inline constexpr std::string_view kKeyWorkerWindow = "hwnd";
inline constexpr std::string_view kKeyResult = "err";
inline constexpr std::string_view kKeyClientMissing = "yun";
inline constexpr std::string_view kClientNotInstalled = "exit";
inline constexpr std::string_view kResultPrefix = "client";

// What a transfer worker found in the desktop client, written under kKeyResult as "client<code>".
// The codes are the protocol's; the main program reads them with core::OutcomeOfResult.
enum class ClientResult : int {
  WindowDidNotAppear = 0,    // a task window of the client did not open
  ClientNotRunning = 1,      // the client's main window is missing
  LinkRejected = 2,          // the download task window marked the link invalid
  AlreadySaved = 3,          // the BT task window marked the task as already in the drive
  TaskNotConfirmed = 4,      // the BT task window stayed open with a notice other than the quota's
  TaskListDidNotAppear = 5,  // the BT task window closed, but the task list never opened
  QuotaReached = 6,          // the BT task window showed the quota notice
  TaskAdded = 9,             // the task list opened and was acknowledged
};

// The value written under kKeyResult for a result, e.g. "client9".
std::string ResultValue(ClientResult result);

// A window handle travels as the decimal text of its signed 32-bit value.
std::string HandleText(int32_t handle);
// Reads a handle field: the number at its start, rounded to 32 bits; 0 when there is none.
int32_t HandleFromField(std::string_view field);

// The exchange file's path: the temporary folder's value with the file name appended as is
// (no separator added). Both programs build it the same way, which is what matters.
std::string ExchangeFilePath(std::string_view tempFolder);

// Quotes a program path for a command line so that folders with blanks survive.
std::string QuoteProgramPath(std::string_view path);

using SearchHandles = std::array<int32_t, kSearchHandleCount>;

// "<"folder\Sarvik.exe"> *<keyword>@h0@h1@h2@h3@h4@h5@h15"
std::string BuildSearchCommandLine(std::string_view programFolder, std::string_view keyword,
                                   const SearchHandles& handles);
// "<"folder\Sarvik.exe"> -<link>@<status box handle>"
std::string BuildTransferCommandLine(std::string_view programFolder, std::string_view link, int32_t statusBoxHandle);

// The argument text of a command line: what follows the program's own name, quoted or not.
// An unquoted name is recognised by the program's own full path (a folder may hold blanks);
// failing that it ends at the first blank.
std::string ArgumentText(std::string_view commandLine, std::string_view ownProgramPath);

enum class WorkerMode { None, Search, Transfer };

struct WorkerCommand {
  WorkerMode mode = WorkerMode::None;
  std::string keyword;  // search mode
  SearchHandles searchHandles{};
  std::string link;  // transfer mode
  int32_t statusBoxHandle = 0;
};

// Splits the argument text. The handles are taken from the right, so a keyword or a link that holds
// "@" survives whole. With fewer fields than a full line carries, the text after the mode mark up to
// the first "@" is the keyword or link and the handles present are read from the left.
WorkerCommand ParseWorkerArguments(std::string_view argumentText);

// Tells the end-of-search marker from a row's title. Every row the worker sends starts with slot 5,
// so "ok" in slot 0 ends the search only when slot 0 is the first slot written since the last
// commit; a result titled "ok" arrives after slot 5 and is an ordinary row.
class SlotIntake {
 public:
  // Forgets what was written: a new search starts from a clean record.
  void Reset() { slotsWrittenSinceCommit_ = 0; }
  // Records a write into a slot; returns true when it is the end marker.
  bool OnSlotWritten(int slot, std::string_view text);
  void OnCommit() { slotsWrittenSinceCommit_ = 0; }

 private:
  int slotsWrittenSinceCommit_ = 0;
};

}  // namespace core
