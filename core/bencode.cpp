#include "core/bencode.h"

#include <limits>
#include <utility>

namespace core {

namespace {

bool Fail(std::string& error, const char* what, size_t offset) {
  error = std::string(what) + " at offset " + std::to_string(offset);
  return false;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads "i<decimal>e" starting at pos (which holds the 'i').
bool ReadInteger(std::string_view in, size_t& pos, int64_t& value, std::string& error) {
  const size_t start = pos;
  ++pos;
  bool negative = false;
  if (pos < in.size() && in[pos] == '-') {
    negative = true;
    ++pos;
  }
  const size_t digits = pos;
  // Accumulate as a negative number so that INT64_MIN fits.
  int64_t magnitude = 0;
  while (pos < in.size() && IsDigit(in[pos])) {
    const int digit = in[pos] - '0';
    if (magnitude < (std::numeric_limits<int64_t>::min() + digit) / 10) return Fail(error, "integer out of range", start);
    magnitude = magnitude * 10 - digit;
    ++pos;
  }
  if (pos >= in.size()) return Fail(error, "truncated integer", start);
  if (pos == digits) return Fail(error, "integer without digits", start);
  if (in[pos] != 'e') return Fail(error, "bad character in integer", pos);
  if (in[digits] == '0' && pos - digits > 1) return Fail(error, "integer with leading zero", start);
  if (negative && magnitude == 0) return Fail(error, "negative zero", start);
  if (!negative && magnitude == std::numeric_limits<int64_t>::min()) return Fail(error, "integer out of range", start);
  ++pos;
  value = negative ? magnitude : -magnitude;
  return true;
}

// Reads "<length>:<bytes>" starting at pos (which holds a digit).
bool ReadString(std::string_view in, size_t& pos, std::string& value, std::string& error) {
  const size_t start = pos;
  size_t length = 0;
  while (pos < in.size() && IsDigit(in[pos])) {
    length = length * 10 + static_cast<size_t>(in[pos] - '0');
    // No length can exceed the input, so stopping here also keeps the arithmetic from overflowing.
    if (length > in.size()) return Fail(error, "string length beyond input", start);
    ++pos;
  }
  if (pos >= in.size()) return Fail(error, "truncated string length", start);
  if (in[pos] != ':') return Fail(error, "bad character in string length", pos);
  if (in[start] == '0' && pos - start > 1) return Fail(error, "string length with leading zero", start);
  ++pos;
  if (length > in.size() - pos) return Fail(error, "string length beyond input", start);
  value.assign(in.substr(pos, length));
  pos += length;
  return true;
}

struct OpenContainer {
  BencodeValue value;
  bool key_pending = false;  // dictionaries: a key has been read, its value has not
  std::string key;
};

}  // namespace

const BencodeValue* BencodeValue::Find(std::string_view key) const {
  if (kind != Kind::Dict) return nullptr;
  for (size_t i = 0; i < keys.size(); ++i)
    if (keys[i] == key) return &items[i];
  return nullptr;
}

bool DecodeBencode(std::string_view in, BencodeValue& out, std::string& error) {
  std::vector<OpenContainer> open;
  size_t pos = 0;
  bool have_result = false;

  // Places a finished value into the innermost open container, or makes it the result.
  auto place = [&](BencodeValue&& value) {
    if (open.empty()) {
      out = std::move(value);
      have_result = true;
      return;
    }
    OpenContainer& top = open.back();
    if (top.value.kind == BencodeValue::Kind::Dict) {
      top.value.keys.push_back(std::move(top.key));
      top.key_pending = false;
    }
    top.value.items.push_back(std::move(value));
  };

  while (!have_result) {
    if (pos >= in.size()) return Fail(error, in.empty() ? "empty input" : "truncated input", pos);
    const char c = in[pos];

    if (!open.empty() && c == 'e' && !open.back().key_pending) {
      BencodeValue finished = std::move(open.back().value);
      open.pop_back();
      finished.end = ++pos;
      place(std::move(finished));
      continue;
    }

    if (!open.empty() && open.back().value.kind == BencodeValue::Kind::Dict && !open.back().key_pending) {
      if (!IsDigit(c)) return Fail(error, "dictionary key is not a string", pos);
      const size_t key_at = pos;
      std::string key;
      if (!ReadString(in, pos, key, error)) return false;
      const auto& keys = open.back().value.keys;
      if (!keys.empty() && !(keys.back() < key))
        return Fail(error, keys.back() == key ? "duplicate dictionary key" : "unsorted dictionary key", key_at);
      open.back().key = std::move(key);
      open.back().key_pending = true;
      continue;
    }

    BencodeValue value;
    value.begin = pos;
    if (c == 'i') {
      value.kind = BencodeValue::Kind::Integer;
      if (!ReadInteger(in, pos, value.integer, error)) return false;
    } else if (IsDigit(c)) {
      value.kind = BencodeValue::Kind::String;
      if (!ReadString(in, pos, value.string, error)) return false;
    } else if (c == 'l' || c == 'd') {
      if (open.size() >= kBencodeMaxDepth) return Fail(error, "nesting too deep", pos);
      value.kind = c == 'l' ? BencodeValue::Kind::List : BencodeValue::Kind::Dict;
      ++pos;
      open.push_back(OpenContainer{std::move(value), false, {}});
      continue;
    } else {
      return Fail(error, "unexpected character", pos);
    }
    value.end = pos;
    place(std::move(value));
  }

  if (pos != in.size()) return Fail(error, "trailing bytes after value", pos);
  return true;
}

bool FindInfoSpan(std::string_view torrent, size_t& begin, size_t& end, std::string& error) {
  BencodeValue root;
  if (!DecodeBencode(torrent, root, error)) return false;
  if (root.kind != BencodeValue::Kind::Dict) {
    error = "top level is not a dictionary";
    return false;
  }
  const BencodeValue* info = root.Find("info");
  if (!info || info->kind != BencodeValue::Kind::Dict) {
    error = info ? "\"info\" is not a dictionary" : "no \"info\" dictionary";
    return false;
  }
  begin = info->begin;
  end = info->end;
  return true;
}

namespace {

const BencodeValue* FindOfKind(const BencodeValue& dict, std::string_view key, BencodeValue::Kind kind) {
  const BencodeValue* value = dict.Find(key);
  return value && value->kind == kind ? value : nullptr;
}

bool ReadFileList(const BencodeValue& files, TorrentSummary& out, std::string& error) {
  if (files.items.empty()) {
    error = "empty file list";
    return false;
  }
  for (const BencodeValue& file : files.items) {
    const BencodeValue* length = FindOfKind(file, "length", BencodeValue::Kind::Integer);
    const BencodeValue* path = FindOfKind(file, "path.utf-8", BencodeValue::Kind::List);
    if (!path) path = FindOfKind(file, "path", BencodeValue::Kind::List);
    if (!length || length->integer < 0 || !path || path->items.empty()) {
      error = "file entry without a valid length and path";
      return false;
    }
    TorrentFileEntry entry;
    entry.length = length->integer;
    for (const BencodeValue& element : path->items) {
      if (element.kind != BencodeValue::Kind::String) {
        error = "file path element is not a string";
        return false;
      }
      if (!entry.path.empty()) entry.path += '/';
      entry.path += element.string;
    }
    if (out.total_length > std::numeric_limits<int64_t>::max() - entry.length) {
      error = "total length out of range";
      return false;
    }
    out.total_length += entry.length;
    out.files.push_back(std::move(entry));
  }
  return true;
}

}  // namespace

bool ReadTorrentSummary(std::string_view torrent, TorrentSummary& out, std::string& error) {
  BencodeValue root;
  if (!DecodeBencode(torrent, root, error)) return false;
  if (root.kind != BencodeValue::Kind::Dict) {
    error = "top level is not a dictionary";
    return false;
  }
  const BencodeValue* info = FindOfKind(root, "info", BencodeValue::Kind::Dict);
  if (!info) {
    error = "no \"info\" dictionary";
    return false;
  }
  TorrentSummary summary;
  summary.info_begin = info->begin;
  summary.info_end = info->end;

  const BencodeValue* name = FindOfKind(*info, "name.utf-8", BencodeValue::Kind::String);
  if (!name || name->string.empty()) name = FindOfKind(*info, "name", BencodeValue::Kind::String);
  if (!name || name->string.empty()) {
    error = "info dictionary has no name";
    return false;
  }
  summary.name = name->string;

  const BencodeValue* piece_length = FindOfKind(*info, "piece length", BencodeValue::Kind::Integer);
  if (!piece_length || piece_length->integer <= 0) {
    error = "info dictionary has no valid piece length";
    return false;
  }
  const BencodeValue* pieces = FindOfKind(*info, "pieces", BencodeValue::Kind::String);
  if (!pieces || pieces->string.empty() || pieces->string.size() % 20 != 0) {
    error = "info dictionary has no valid pieces";
    return false;
  }

  const BencodeValue* length = FindOfKind(*info, "length", BencodeValue::Kind::Integer);
  const BencodeValue* files = FindOfKind(*info, "files", BencodeValue::Kind::List);
  if (length && files) {
    error = "info dictionary has both length and files";
    return false;
  }
  if (length) {
    if (length->integer < 0) {
      error = "negative length";
      return false;
    }
    summary.total_length = length->integer;
    summary.files.push_back(TorrentFileEntry{summary.name, length->integer});
  } else if (files) {
    if (!ReadFileList(*files, summary, error)) return false;
  } else {
    error = "info dictionary has neither length nor files";
    return false;
  }
  out = std::move(summary);
  return true;
}

}  // namespace core
