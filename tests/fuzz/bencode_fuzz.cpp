// .torrent files as the conversion service delivers them: strict bencode has one encoding per
// value, so whatever decodes encodes back to the input; the token reader and the tree agree on
// what is valid and where the info dictionary lies.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/bencode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  core::BencodeValue value;
  std::string error;
  const bool decoded = core::DecodeBencode(input, value, error);
  if (decoded && core::EncodeBencode(value) != input) std::abort();
  if (!decoded && error.empty()) std::abort();

  core::TorrentSummary summary;
  const bool summarised = core::ReadTorrentSummary(input, summary, error);
  if (summarised && !decoded) std::abort();
  const auto span = core::TorrentInfoSpan(input);
  if (span.has_value() != summarised) std::abort();
  if (span && (span->first != summary.info_begin || span->second != summary.info_end)) std::abort();
  std::size_t begin = 0, end = 0;
  if (summarised && (!core::FindInfoSpan(input, begin, end, error) || begin != span->first || end != span->second))
    std::abort();
  return 0;
}
