#include "core/bencode.h"

#include <limits>
#include <optional>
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
    if (magnitude < (std::numeric_limits<int64_t>::min() + digit) / 10)
      return Fail(error, "integer out of range", start);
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

// Reads "<length>:<bytes>" starting at pos (which holds a digit); the bytes stay in the input.
bool ReadString(std::string_view in, size_t& pos, std::string_view& value, std::string& error) {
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
  value = in.substr(pos, length);
  pos += length;
  return true;
}

// Reads bencode one token at a time and refuses what the strict form refuses, keeping nothing but
// the open containers (at most kBencodeMaxDepth): a reader of a hostile file builds no tree.
class Reader {
 public:
  enum class Token { Integer, String, Key, List, Dict, End };

  explicit Reader(std::string_view in, DictKeys keys = DictKeys::Sorted) : in_(in), keys_(keys) {}

  // The next token: a value, a dictionary's key, or the end of the innermost open container.
  bool Next(std::string& error) {
    if (pos_ >= in_.size()) return Fail(error, in_.empty() ? "empty input" : "truncated input", pos_);
    if (open_.empty() && readOne_) return Fail(error, "trailing bytes after value", pos_);
    const char c = in_[pos_];
    begin_ = pos_;
    if (!open_.empty()) {
      Level& top = open_.back();
      if (c == 'e' && (!top.dict || top.keyExpected)) {
        open_.pop_back();
        ++pos_;
        token_ = Token::End;
        ValueDone();
        return true;
      }
      if (top.dict && top.keyExpected) {
        if (!IsDigit(c)) return Fail(error, "dictionary key is not a string", pos_);
        if (!ReadString(in_, pos_, string_, error)) return false;
        if (keys_ == DictKeys::Sorted && top.hasKey && !(top.lastKey < string_))
          return Fail(error, top.lastKey == string_ ? "duplicate dictionary key" : "unsorted dictionary key", begin_);
        top.lastKey = string_;
        top.hasKey = true;
        top.keyExpected = false;
        token_ = Token::Key;
        return true;
      }
    }
    if (c == 'i') {
      if (!ReadInteger(in_, pos_, integer_, error)) return false;
      token_ = Token::Integer;
      ValueDone();
    } else if (IsDigit(c)) {
      if (!ReadString(in_, pos_, string_, error)) return false;
      token_ = Token::String;
      ValueDone();
    } else if (c == 'l' || c == 'd') {
      if (open_.size() >= kBencodeMaxDepth) return Fail(error, "nesting too deep", pos_);
      open_.push_back(Level{c == 'd', c == 'd', false, {}});
      ++pos_;
      token_ = c == 'l' ? Token::List : Token::Dict;
    } else {
      return Fail(error, "unexpected character", pos_);
    }
    return true;
  }

  // Reads past the rest of the value whose first token was just read.
  bool SkipValue(std::string& error) {
    const size_t depth = open_.size();
    if (token_ != Token::List && token_ != Token::Dict) return true;
    while (open_.size() >= depth)
      if (!Next(error)) return false;
    return true;
  }

  // Whole input read as one value.
  bool Finished() const { return readOne_ && pos_ == in_.size(); }

  Token token() const { return token_; }
  int64_t integer() const { return integer_; }
  std::string_view string() const { return string_; }
  size_t begin() const { return begin_; }  // where the last token starts
  size_t pos() const { return pos_; }      // where the last token ends

 private:
  struct Level {
    bool dict = false;
    bool keyExpected = false;  // dictionaries: a key or the end comes next, not a value
    bool hasKey = false;
    std::string_view lastKey;
  };

  void ValueDone() {
    if (open_.empty())
      readOne_ = true;
    else if (open_.back().dict)
      open_.back().keyExpected = true;
  }

  std::string_view in_;
  DictKeys keys_;
  size_t pos_ = 0;
  size_t begin_ = 0;
  bool readOne_ = false;
  std::vector<Level> open_;
  Token token_ = Token::End;
  int64_t integer_ = 0;
  std::string_view string_;
};

// Reads the whole input once: whether it is one strict bencode value and nothing else (with
// DictKeys::AsWritten, strict but for the order and uniqueness of dictionary keys).
bool Validate(std::string_view in, std::string& error, DictKeys keys = DictKeys::Sorted) {
  Reader reader(in, keys);
  while (!reader.Finished())
    if (!reader.Next(error)) return false;
  return true;
}

bool Refuse(std::string& error, const char* what) {
  error = what;
  return false;
}

// Within a dictionary of valid input: reads the next key, false at the dictionary's end.
bool NextKey(Reader& reader, std::string_view& key) {
  std::string unused;
  reader.Next(unused);
  if (reader.token() != Reader::Token::Key) return false;
  key = reader.string();
  return true;
}

// Reads the next value's first token of valid input.
Reader::Token NextValue(Reader& reader) {
  std::string unused;
  reader.Next(unused);
  return reader.token();
}

void Skip(Reader& reader) {
  std::string unused;
  reader.SkipValue(unused);
}

// What the info dictionary and its file list say. Input already validated.
struct InfoFields {
  std::optional<std::string_view> name, nameUtf8, pieces;
  std::optional<int64_t> pieceLength, length;
  bool hasFiles = false;
};

// A string list of valid input whose List token was just read, as views; false when an element
// is no string (the rest of the list is read past).
bool ReadStringList(Reader& reader, std::vector<std::string_view>& out) {
  bool allStrings = true;
  for (Reader::Token t = NextValue(reader); t != Reader::Token::End; t = NextValue(reader)) {
    if (t == Reader::Token::String) {
      out.push_back(reader.string());
    } else {
      allStrings = false;
      Skip(reader);
    }
  }
  return allStrings;
}

// One entry of "files", whose first token was just read. Its path is kept only when `out` is given.
bool ReadFileEntry(Reader& reader, TorrentSummary* out, int64_t& total, std::string& error) {
  if (reader.token() != Reader::Token::Dict) {
    Skip(reader);
    return Refuse(error, "file entry without a valid length and path");
  }
  std::optional<int64_t> length;
  std::vector<std::string_view> path, pathUtf8;
  bool pathIsList = false, pathUtf8IsList = false, pathStrings = true, pathUtf8Strings = true;
  std::string_view key;
  while (NextKey(reader, key)) {
    const Reader::Token t = NextValue(reader);
    if (key == "length" && t == Reader::Token::Integer) {
      length = reader.integer();
    } else if (key == "path" && t == Reader::Token::List) {
      pathIsList = true;
      pathStrings = ReadStringList(reader, path);
    } else if (key == "path.utf-8" && t == Reader::Token::List) {
      pathUtf8IsList = true;
      pathUtf8Strings = ReadStringList(reader, pathUtf8);
    } else {
      Skip(reader);
    }
  }
  const bool useUtf8 = pathUtf8IsList;
  const std::vector<std::string_view>& chosen = useUtf8 ? pathUtf8 : path;
  if (!length || *length < 0 || !(useUtf8 || pathIsList) || chosen.empty())
    return Refuse(error, "file entry without a valid length and path");
  if (!(useUtf8 ? pathUtf8Strings : pathStrings)) return Refuse(error, "file path element is not a string");
  if (total > std::numeric_limits<int64_t>::max() - *length) return Refuse(error, "total length out of range");
  total += *length;
  if (out) {
    TorrentFileEntry entry;
    entry.length = *length;
    for (std::string_view element : chosen) {
      if (!entry.path.empty()) entry.path += '/';
      entry.path += element;
    }
    out->files.push_back(std::move(entry));
  }
  return true;
}

bool ReadInfo(Reader& reader, InfoFields& fields, TorrentSummary* out, int64_t& total, std::string& error) {
  std::string_view key;
  while (NextKey(reader, key)) {
    const Reader::Token t = NextValue(reader);
    if (key == "files" && t == Reader::Token::List) {
      fields.hasFiles = true;
      bool any = false;
      for (Reader::Token entry = NextValue(reader); entry != Reader::Token::End; entry = NextValue(reader)) {
        any = true;
        if (!ReadFileEntry(reader, out, total, error)) return false;
      }
      if (!any) return Refuse(error, "empty file list");
    } else if (t == Reader::Token::String && (key == "name" || key == "name.utf-8" || key == "pieces")) {
      (key == "name" ? fields.name : key == "name.utf-8" ? fields.nameUtf8 : fields.pieces) = reader.string();
    } else if (t == Reader::Token::Integer && (key == "length" || key == "piece length")) {
      (key == "length" ? fields.length : fields.pieceLength) = reader.integer();
    } else {
      Skip(reader);
    }
  }
  return true;
}

// Reads a torrent in two passes over the bytes and builds no tree: the first checks the whole
// input, the second takes the info dictionary's fields. Memory beyond the input is the entries'
// paths.
bool CheckTorrent(std::string_view torrent, TorrentSummary& summary, std::string& error) {
  if (!Validate(torrent, error)) return false;
  Reader reader(torrent);
  if (NextValue(reader) != Reader::Token::Dict) return Refuse(error, "top level is not a dictionary");
  bool haveInfo = false;
  InfoFields fields;
  int64_t total = 0;
  std::string_view key;
  while (NextKey(reader, key)) {
    const Reader::Token t = NextValue(reader);
    if (key != "info" || t != Reader::Token::Dict) {
      Skip(reader);
      continue;
    }
    haveInfo = true;
    summary.info_begin = reader.begin();
    if (!ReadInfo(reader, fields, &summary, total, error)) return false;
    summary.info_end = reader.pos();
  }
  if (!haveInfo) return Refuse(error, "no \"info\" dictionary");

  const std::optional<std::string_view> name =
      fields.nameUtf8 && !fields.nameUtf8->empty() ? fields.nameUtf8 : fields.name;
  if (!name || name->empty()) return Refuse(error, "info dictionary has no name");
  summary.name = std::string(*name);
  if (!fields.pieceLength || *fields.pieceLength <= 0)
    return Refuse(error, "info dictionary has no valid piece length");
  if (!fields.pieces || fields.pieces->empty() || fields.pieces->size() % 20 != 0)
    return Refuse(error, "info dictionary has no valid pieces");
  if (fields.length && fields.hasFiles) return Refuse(error, "info dictionary has both length and files");
  if (fields.length) {
    if (*fields.length < 0) return Refuse(error, "negative length");
    summary.total_length = *fields.length;
    summary.files.push_back(TorrentFileEntry{summary.name, *fields.length});
  } else if (fields.hasFiles) {
    summary.total_length = total;
  } else {
    return Refuse(error, "info dictionary has neither length nor files");
  }
  return true;
}

void Encode(const BencodeValue& value, std::string& out) {
  switch (value.kind) {
    case BencodeValue::Kind::Integer: out += 'i' + std::to_string(value.integer) + 'e'; return;
    case BencodeValue::Kind::String: out += std::to_string(value.string.size()) + ':' + value.string; return;
    case BencodeValue::Kind::List:
    case BencodeValue::Kind::Dict:
      out += value.kind == BencodeValue::Kind::List ? 'l' : 'd';
      for (size_t i = 0; i < value.items.size(); ++i) {
        if (value.kind == BencodeValue::Kind::Dict) out += std::to_string(value.keys[i].size()) + ':' + value.keys[i];
        Encode(value.items[i], out);  // nesting is at most kBencodeMaxDepth
      }
      out += 'e';
      return;
  }
}

}  // namespace

const BencodeValue* BencodeValue::Find(std::string_view key) const {
  if (kind != Kind::Dict) return nullptr;
  for (size_t i = 0; i < keys.size(); ++i)
    if (keys[i] == key) return &items[i];
  return nullptr;
}

bool DecodeBencode(std::string_view in, BencodeValue& out, std::string& error) {
  // Checked whole before anything is built, so a malformed input costs no tree.
  if (!Validate(in, error)) return false;
  Reader reader(in);
  std::vector<BencodeValue> open;
  for (;;) {
    reader.Next(error);
    BencodeValue value;
    value.begin = reader.begin();
    switch (reader.token()) {
      case Reader::Token::Key: open.back().keys.emplace_back(reader.string()); continue;
      case Reader::Token::List:
      case Reader::Token::Dict:
        value.kind = reader.token() == Reader::Token::List ? BencodeValue::Kind::List : BencodeValue::Kind::Dict;
        open.push_back(std::move(value));
        continue;
      case Reader::Token::Integer:
        value.kind = BencodeValue::Kind::Integer;
        value.integer = reader.integer();
        value.end = reader.pos();
        break;
      case Reader::Token::String:
        value.kind = BencodeValue::Kind::String;
        value.string = std::string(reader.string());
        value.end = reader.pos();
        break;
      case Reader::Token::End:
        value = std::move(open.back());
        open.pop_back();
        value.end = reader.pos();
        break;
    }
    if (open.empty()) {
      out = std::move(value);
      return true;
    }
    open.back().items.push_back(std::move(value));
  }
}

std::string EncodeBencode(const BencodeValue& value) {
  std::string out;
  Encode(value, out);
  return out;
}

bool FindInfoSpan(std::string_view torrent, size_t& begin, size_t& end, std::string& error, DictKeys keys) {
  if (!Validate(torrent, error, keys)) return false;
  Reader reader(torrent, keys);
  if (NextValue(reader) != Reader::Token::Dict) return Refuse(error, "top level is not a dictionary");
  std::string_view key;
  while (NextKey(reader, key)) {
    const Reader::Token t = NextValue(reader);
    const size_t valueBegin = reader.begin();
    Skip(reader);
    if (key != "info") continue;
    if (t != Reader::Token::Dict) return Refuse(error, "\"info\" is not a dictionary");
    begin = valueBegin;
    end = reader.pos();
    return true;
  }
  return Refuse(error, "no \"info\" dictionary");
}

bool ReadTorrentSummary(std::string_view torrent, TorrentSummary& out, std::string& error) {
  TorrentSummary summary;
  if (!CheckTorrent(torrent, summary, error)) return false;
  out = std::move(summary);
  return true;
}

std::optional<std::pair<size_t, size_t>> TorrentInfoSpan(std::string_view torrent) {
  size_t begin = 0;
  size_t end = 0;
  std::string error;
  if (!FindInfoSpan(torrent, begin, end, error, DictKeys::AsWritten)) return std::nullopt;
  return std::make_pair(begin, end);
}

}  // namespace core
