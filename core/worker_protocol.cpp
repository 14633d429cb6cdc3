#include "core/worker_protocol.h"

#include <algorithm>
#include <cctype>

#include "core/result_row.h"
#include "core/text.h"

namespace core {

std::string HandleText(int32_t handle) { return std::to_string(handle); }

int32_t HandleFromField(std::string_view field) { return RoundToInt32(ReadLeadingNumber(field)).value_or(0); }

std::string ResultValue(ClientResult result) { return std::string(kResultPrefix) + std::to_string(int(result)); }

std::string ExchangeFilePath(std::string_view tempFolder) {
  return std::string(tempFolder) + std::string(kExchangeFileName);
}

std::string QuoteProgramPath(std::string_view path) { return "\"" + std::string(path) + "\""; }

static std::string WorkerProgram(std::string_view programFolder) {
  std::string path(programFolder);
  path += '\\';
  path += kWorkerFileName;
  return QuoteProgramPath(path);
}

std::string BuildSearchCommandLine(std::string_view programFolder, std::string_view keyword,
                                   const SearchHandles& handles) {
  std::string line = WorkerProgram(programFolder);
  line += ' ';
  line += kSearchModeMark;
  line += keyword;
  for (int32_t handle : handles) {
    line += kFieldSeparator;
    line += HandleText(handle);
  }
  return line;
}

std::string BuildTransferCommandLine(std::string_view programFolder, std::string_view link, int32_t statusBoxHandle) {
  std::string line = WorkerProgram(programFolder);
  line += ' ';
  line += kTransferModeMark;
  line += link;
  line += kFieldSeparator;
  line += HandleText(statusBoxHandle);
  return line;
}

static bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string ArgumentText(std::string_view commandLine, std::string_view ownProgramPath) {
  size_t i = 0;
  while (i < commandLine.size() && (commandLine[i] == ' ' || commandLine[i] == '\t')) ++i;
  std::string_view rest = commandLine.substr(i);
  size_t nameEnd;
  if (!rest.empty() && rest[0] == '"') {
    size_t close = rest.find('"', 1);
    nameEnd = close == std::string_view::npos ? rest.size() : close + 1;
  } else if (!ownProgramPath.empty() && rest.size() >= ownProgramPath.size() &&
             EqualsIgnoringCase(rest.substr(0, ownProgramPath.size()), ownProgramPath) &&
             (rest.size() == ownProgramPath.size() || rest[ownProgramPath.size()] == ' ' ||
              rest[ownProgramPath.size()] == '\t')) {
    nameEnd = ownProgramPath.size();
  } else {
    nameEnd = rest.find_first_of(" \t");
    if (nameEnd == std::string_view::npos) nameEnd = rest.size();
  }
  rest = rest.substr(nameEnd);
  // The blanks between the program name and the arguments are not part of them; the argument
  // text begins with the mode mark.
  size_t argStart = rest.find_first_not_of(" \t");
  return argStart == std::string_view::npos ? std::string() : std::string(rest.substr(argStart));
}

WorkerCommand ParseWorkerArguments(std::string_view argumentText) {
  WorkerCommand command;
  if (argumentText.empty()) return command;
  bool search = argumentText[0] == kSearchModeMark;
  std::vector<std::string> fields = SplitAt(argumentText.substr(1), kFieldSeparator);
  if (search) {
    command.mode = WorkerMode::Search;
    size_t textFields = fields.size() > size_t(kSearchHandleCount) ? fields.size() - kSearchHandleCount : 1;
    command.keyword = JoinFields(fields, 0, textFields, kFieldSeparator);
    for (int i = 0; i < kSearchHandleCount && textFields + i < fields.size(); ++i)
      command.searchHandles[i] = HandleFromField(fields[textFields + i]);
  } else {
    command.mode = WorkerMode::Transfer;
    size_t textFields = fields.size() > 1 ? fields.size() - 1 : 1;
    command.link = JoinFields(fields, 0, textFields, kFieldSeparator);
    if (textFields < fields.size()) command.statusBoxHandle = HandleFromField(fields[textFields]);
  }
  return command;
}

bool SlotIntake::OnSlotWritten(int slot, std::string_view text) {
  bool firstSinceCommit = slotsWrittenSinceCommit_ == 0;
  ++slotsWrittenSinceCommit_;
  if (slot != kSlotTitle || !firstSinceCommit || text != kEndOfSearchMarker) return false;
  // The marker is not part of any row: the next row starts from a clean record.
  slotsWrittenSinceCommit_ = 0;
  return true;
}

}  // namespace core
