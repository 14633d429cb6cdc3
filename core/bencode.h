#pragma once
// Bencode, the encoding of .torrent files. The parser is strict because the bytes of the "info"
// dictionary are hashed as they stand: a lenient reader could accept a file whose hash nobody
// else would compute the same way. It is iterative (no recursion on input depth) and caps the
// nesting depth, so hostile input can neither overflow the stack nor build a value whose
// destruction would.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace core {

// Deeper nesting is refused; real torrents nest four or five levels.
inline constexpr size_t kBencodeMaxDepth = 64;

struct BencodeValue {
  enum class Kind { Integer, String, List, Dict };
  Kind kind = Kind::Integer;
  int64_t integer = 0;
  std::string string;
  // List elements, or dictionary values (in key order) with their keys in `keys`.
  std::vector<BencodeValue> items;
  std::vector<std::string> keys;
  // The value's bytes in the input: [begin, end).
  size_t begin = 0;
  size_t end = 0;

  // A dictionary's value for `key`, or nullptr (also when this is not a dictionary).
  const BencodeValue* Find(std::string_view key) const;
};

// Decodes exactly one value spanning the whole input into a tree, which costs many times the
// input's size: for small inputs only. The input is checked whole before anything is built. Refuses truncation, lengths beyond the
// input, leading zeros, "-0", integers beyond 64 bits, non-string or unsorted or duplicate
// dictionary keys, nesting deeper than kBencodeMaxDepth and trailing bytes. On failure `error`
// says what and at which offset.
bool DecodeBencode(std::string_view input, BencodeValue& out, std::string& error);

// The strict encoding of a value: what DecodeBencode read, byte for byte.
std::string EncodeBencode(const BencodeValue& value);

// Whether dictionary keys must stand in sorted order, each once. Files in the wild break the rule;
// where a hash of the bytes as they stand decides, keys are taken as written (the first "info"
// key is the one that counts).
enum class DictKeys { Sorted, AsWritten };

// The byte span [begin, end) of the top-level "info" dictionary's value: the bytes whose SHA-1
// is the torrent's info hash. The whole input must be valid bencode with a dictionary on top.
bool FindInfoSpan(std::string_view torrent, size_t& begin, size_t& end, std::string& error,
                  DictKeys keys = DictKeys::Sorted);

struct TorrentFileEntry {
  std::string path;  // path elements joined with "/"
  int64_t length = 0;
};

struct TorrentSummary {
  std::string name;
  int64_t total_length = 0;
  // A single-file torrent lists its one file under its name.
  std::vector<TorrentFileEntry> files;
  size_t info_begin = 0;
  size_t info_end = 0;
};

// Reads what a catalogue needs from a .torrent file and checks the info dictionary's required
// fields: a non-empty name, "piece length", "pieces" in whole 20-byte hashes, and either a
// length or a non-empty file list with non-negative lengths and non-empty paths. Builds no tree:
// memory beyond the input is the summary itself.
bool ReadTorrentSummary(std::string_view torrent, TorrentSummary& out, std::string& error);

// The info dictionary's span [begin, end) as a downloaded torrent is checked against a magnet
// link's hash: the file must decode as bencode (keys as written) with an info dictionary on top;
// what the dictionary holds is for the hash to judge. Nothing otherwise. Memory does not grow
// with the input.
std::optional<std::pair<size_t, size_t>> TorrentInfoSpan(std::string_view torrent);

}  // namespace core
