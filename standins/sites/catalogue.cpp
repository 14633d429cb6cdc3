/*
 * Stores torrents in a SQLite file and finds them by keyword. AddTorrent writes each torrent to
 * the torrents table and the same rowid, with its name and paths, to the torrent_text trigram
 * index. SearchCatalogue has BuildQuery sort keyword terms into those of three or more code
 * points, matched through the index, and shorter ones, matched by instr against the lowercased
 * search_text column. BindQuery binds them in the same order to a count query and to a paged
 * select. Statements are finalized when their Statement handles go out of scope.
 */
#include "standins/sites/catalogue.h"

#include "standins/sites/web_text.h"

namespace sites {

namespace {

Statement Prepare(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) return nullptr;
  return Statement(statement);
}

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so temporaries such as AsciiLower results may be
  // bound.
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  // Uses the byte count rather than the terminator, so embedded NULs survive; a NULL column gives
  // an empty string.
  return text ? std::string(text, sqlite3_column_bytes(statement, column)) : std::string();
}

const char kSchema[] =
    "CREATE TABLE IF NOT EXISTS torrents("
    "  id INTEGER PRIMARY KEY,"
    "  info_hash TEXT NOT NULL UNIQUE,"
    "  name TEXT NOT NULL,"
    "  total_length INTEGER NOT NULL,"
    "  files TEXT NOT NULL,"
    "  search_text TEXT NOT NULL,"
    "  added TEXT NOT NULL,"
    "  heat INTEGER NOT NULL,"
    "  torrent BLOB NOT NULL);"
    "CREATE INDEX IF NOT EXISTS torrents_order ON torrents(added, info_hash);"
    "CREATE VIRTUAL TABLE IF NOT EXISTS torrent_text USING fts5(name, paths, tokenize='trigram');";

// Paths only (without the lengths), one per line, for the full-text index.
std::string PathsOf(const std::string& files) {
  // "a.txt\t10\nb/c.txt\t20" becomes "a.txt\nb/c.txt\n"; a line without a tab is kept whole, and
  // empty input gives an empty result.
  std::string paths;
  size_t at = 0;
  while (at < files.size()) {
    size_t line_end = files.find('\n', at);
    if (line_end == std::string::npos) line_end = files.size();
    const std::string_view line(files.data() + at, line_end - at);
    paths += line.substr(0, line.find('\t'));
    paths += '\n';
    at = line_end + 1;
  }
  return paths;
}

size_t CodePoints(std::string_view text) {
  size_t count = 0;
  // Counts every byte that is not a UTF-8 continuation byte: "中文" is 6 bytes but 2 code points, so
  // it is matched by the scan.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++count;
  return count;
}

// The trigram index answers terms of three or more characters; shorter ones are matched by a scan.
struct SearchQuery {
  std::string where;
  std::string match;
  std::vector<std::string> short_terms;
};

SearchQuery BuildQuery(std::string_view keyword) {
  SearchQuery query;
  for (const std::string& term : SplitTerms(keyword)) {
    if (CodePoints(term) >= 3) {
      std::string quoted = "\"";
      // Each term becomes a quoted FTS5 string with inner quotes doubled, so its characters are
      // matched literally; terms are joined with AND.
      for (char c : term) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
      quoted += '"';
      query.match += query.match.empty() ? quoted : " AND " + quoted;
    } else {
      // Lowercased like search_text at insert time; only ASCII letters change case.
      query.short_terms.push_back(AsciiLower(term));
    }
  }
  if (!query.match.empty()) query.where += " AND id IN (SELECT rowid FROM torrent_text WHERE torrent_text MATCH ?)";
  // One instr placeholder per short term, appended after the MATCH placeholder so BindQuery's
  // order lines up.
  for (size_t i = 0; i < query.short_terms.size(); ++i) query.where += " AND instr(search_text, ?) > 0";
  return query;
}

int BindQuery(sqlite3_stmt* statement, const SearchQuery& query) {
  int index = 1;
  if (!query.match.empty()) BindText(statement, index++, query.match);
  for (const std::string& term : query.short_terms) BindText(statement, index++, term);
  // Returns the next free index: with one long and one short term, LIMIT binds at 3 and OFFSET at
  // 4.
  return index;
}

}  // namespace

Database OpenCatalogue(const std::string& path, bool create, std::string& error) {
  sqlite3* raw = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
  const int status = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  // Takes ownership before the status check, so a handle returned on failure is still closed.
  Database db(raw);
  if (status != SQLITE_OK) {
    error = "cannot open catalogue " + path + ": " + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(status));
    return nullptr;
  }
  // Waits up to 5000 ms on a locked database instead of failing at once.
  sqlite3_busy_timeout(db.get(), 5000);
  // The schema is only run when creating; opening an existing file assumes its tables are there.
  if (create && !ExecuteSql(db.get(), kSchema, error)) return nullptr;
  return db;
}

bool ExecuteSql(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message ? message : "sqlite error";
  sqlite3_free(message);
  return false;
}

std::string AddedDateFor(std::string_view info_hash) {
  // The first 8 hex digits seed the day: a hash starting "0000012c" gives 300, so day 15640.
  // std::stoul throws when no hex digit parses.
  const uint32_t seed = static_cast<uint32_t>(std::stoul(std::string(info_hash.substr(0, 8)), nullptr, 16));
  // 2012-01-01 is day 15340 since 1970; about thirteen years of days after it.
  return DateFromDays(15340 + seed % 4700);
}

int64_t HeatFor(std::string_view info_hash) {
  // Hex digits 8 to 13 give the heat, always in 0..9972.
  return static_cast<int64_t>(std::stoul(std::string(info_hash.substr(8, 6)), nullptr, 16) % 9973);
}

AddResult AddTorrent(sqlite3* db, const CatalogueEntry& entry, std::string_view torrent_bytes, std::string& error) {
  Statement exists = Prepare(db, "SELECT 1 FROM torrents WHERE info_hash = ?");
  if (!exists) {
    error = sqlite3_errmsg(db);
    return AddResult::Failed;
  }
  BindText(exists.get(), 1, entry.info_hash);
  // The duplicate check compares the hash text exactly as given.
  if (sqlite3_step(exists.get()) == SQLITE_ROW) return AddResult::Duplicate;

  const std::string paths = PathsOf(entry.files);
  Statement insert =
      Prepare(db,
              "INSERT INTO torrents(info_hash, name, total_length, files, search_text, added, heat, torrent)"
              " VALUES(?, ?, ?, ?, ?, ?, ?, ?)");
  // Both statements are prepared before anything is written, so a preparation failure leaves the
  // database untouched.
  Statement index = Prepare(db, "INSERT INTO torrent_text(rowid, name, paths) VALUES(?, ?, ?)");
  if (!insert || !index) {
    error = sqlite3_errmsg(db);
    return AddResult::Failed;
  }
  BindText(insert.get(), 1, entry.info_hash);
  BindText(insert.get(), 2, entry.name);
  sqlite3_bind_int64(insert.get(), 3, entry.total_length);
  BindText(insert.get(), 4, entry.files);
  BindText(insert.get(), 5, AsciiLower(entry.name + "\n" + paths));
  BindText(insert.get(), 6, entry.added);
  sqlite3_bind_int64(insert.get(), 7, entry.heat);
  sqlite3_bind_blob(insert.get(), 8, torrent_bytes.data(), static_cast<int>(torrent_bytes.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(insert.get()) != SQLITE_DONE) {
    error = sqlite3_errmsg(db);
    return AddResult::Failed;
  }
  // The torrents id is its rowid, so the index row shares it and BuildQuery's `id IN (SELECT rowid
  // ...)` joins the two.
  sqlite3_bind_int64(index.get(), 1, sqlite3_last_insert_rowid(db));
  BindText(index.get(), 2, entry.name);
  BindText(index.get(), 3, paths);
  if (sqlite3_step(index.get()) != SQLITE_DONE) {
    error = sqlite3_errmsg(db);
    return AddResult::Failed;
  }
  return AddResult::Added;
}

CataloguePage SearchCatalogue(sqlite3* db, std::string_view keyword, int64_t offset, int64_t limit) {
  CataloguePage page;
  const SearchQuery query = BuildQuery(keyword);
  // A keyword with no terms yields an empty page with total 0 and runs no query.
  if (query.match.empty() && query.short_terms.empty()) return page;

  // "WHERE 1" lets every condition from BuildQuery start with " AND ".
  Statement count = Prepare(db, "SELECT COUNT(*) FROM torrents WHERE 1" + query.where);
  if (!count) return page;
  BindQuery(count.get(), query);
  // The total counts every match regardless of offset and limit; it stays 0 if the count query
  // fails.
  if (sqlite3_step(count.get()) == SQLITE_ROW) page.total = sqlite3_column_int64(count.get(), 0);

  Statement select = Prepare(db, "SELECT info_hash, name, total_length, files, added, heat FROM torrents WHERE 1" +
                                     query.where + " ORDER BY added, info_hash LIMIT ? OFFSET ?");
  if (!select) return page;
  const int next = BindQuery(select.get(), query);
  sqlite3_bind_int64(select.get(), next, limit);
  sqlite3_bind_int64(select.get(), next + 1, offset);
  while (sqlite3_step(select.get()) == SQLITE_ROW) {
    CatalogueEntry entry;
    entry.info_hash = ColumnText(select.get(), 0);
    entry.name = ColumnText(select.get(), 1);
    entry.total_length = sqlite3_column_int64(select.get(), 2);
    entry.files = ColumnText(select.get(), 3);
    entry.added = ColumnText(select.get(), 4);
    entry.heat = sqlite3_column_int64(select.get(), 5);
    page.entries.push_back(std::move(entry));
  }
  return page;
}

std::optional<std::string> TorrentBytes(sqlite3* db, std::string_view info_hash) {
  Statement select = Prepare(db, "SELECT torrent FROM torrents WHERE info_hash = ?");
  if (!select) return std::nullopt;
  // The hash is lowercased, so any case finds the lowercase hashes stored.
  BindText(select.get(), 1, AsciiLower(info_hash));
  if (sqlite3_step(select.get()) != SQLITE_ROW) return std::nullopt;
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(select.get(), 0));
  // An empty blob may come back as a null pointer; the empty string literal stands in with length
  // 0.
  return std::string(bytes ? bytes : "", sqlite3_column_bytes(select.get(), 0));
}

int64_t CatalogueSize(sqlite3* db) {
  Statement count = Prepare(db, "SELECT COUNT(*) FROM torrents");
  // Returns 0 when the query cannot run, the same as for an empty catalogue.
  if (!count || sqlite3_step(count.get()) != SQLITE_ROW) return 0;
  return sqlite3_column_int64(count.get(), 0);
}

}  // namespace sites
