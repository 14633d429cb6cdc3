// .torrent files as the conversion service delivers them: strict bencode has one encoding per
// value, so whatever decodes encodes back to the input; the token readers and the tree agree on
// where the info dictionary lies.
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
  // The converter's span asks only for an info dictionary, keys as written; the summary adds strict
  // keys and the fields a catalogue needs. Where both read a file they name the same bytes, and
  // where the tree holds an info dictionary the span finds exactly its bytes.
  const auto span = core::TorrentInfoSpan(input);
  if (summarised && (!span || span->first != summary.info_begin || span->second != summary.info_end)) std::abort();
  const core::BencodeValue* info = decoded ? value.Find("info") : nullptr;
  if (info && info->kind == core::BencodeValue::Kind::Dict &&
      (!span || span->first != info->begin || span->second != info->end))
    std::abort();
  std::size_t begin = 0, end = 0;
  if (summarised && (!core::FindInfoSpan(input, begin, end, error) || begin != span->first || end != span->second))
    std::abort();
  return 0;
}
