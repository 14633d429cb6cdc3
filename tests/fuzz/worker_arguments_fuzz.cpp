// Command-line splitting between Vorlek and Sarvik: any command line through ArgumentText and
// ParseWorkerArguments, and every search and transfer line Vorlek can build read back whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/worker_protocol.h"

namespace {

int32_t TakeInt32(std::string_view& input) {
  uint32_t value = 0;
  for (int i = 0; i < 4 && !input.empty(); ++i) {
    value = value << 8 | uint8_t(input.front());
    input.remove_prefix(1);
  }
  return int32_t(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);

  // Any line and any own path: splitting never fails, and the argument text is part of the line.
  const size_t newline = input.find('\n');
  const std::string_view line = input.substr(0, newline);
  const std::string_view ownPath = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);
  const std::string arguments = core::ArgumentText(line, ownPath);
  if (line.find(arguments) == std::string_view::npos) std::abort();
  const core::WorkerCommand any = core::ParseWorkerArguments(arguments);
  if (arguments.empty() != (any.mode == core::WorkerMode::None)) std::abort();

  // Built lines: handles and folder from the first bytes, the rest is the keyword or link.
  core::SearchHandles handles{};
  for (int32_t& handle : handles) handle = TakeInt32(input);
  const size_t folderLength = input.empty() ? 0 : uint8_t(input.front()) % 40;
  if (!input.empty()) input.remove_prefix(1);
  std::string folder(input.substr(0, folderLength));
  input.remove_prefix(std::min(folderLength, input.size()));
  // A folder never holds a quote: Windows refuses it in names.
  for (char& c : folder)
    if (c == '"') c = '_';
  const std::string text(input);
  const std::string workerPath = folder + "\\" + std::string(core::kWorkerFileName);

  const core::WorkerCommand search =
      core::ParseWorkerArguments(core::ArgumentText(core::BuildSearchCommandLine(folder, text, handles), workerPath));
  if (search.mode != core::WorkerMode::Search || search.keyword != text || search.searchHandles != handles)
    std::abort();

  const core::WorkerCommand transfer = core::ParseWorkerArguments(
      core::ArgumentText(core::BuildTransferCommandLine(folder, text, handles[0]), workerPath));
  if (transfer.mode != core::WorkerMode::Transfer || transfer.link != text || transfer.statusBoxHandle != handles[0])
    std::abort();
  return 0;
}
