#pragma once
// What tests can change while the stand-ins run, and what they can read back: the knobs of both
// sites, the texts and files of the maker site, and the number of requests per path. One lock
// guards it all; handlers take a copy of the knobs they need and never hold the lock while they
// wait or write to a socket.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace sites {

struct TorrentKnobs {
  int page_size = 10;
  int delay_ms = 0;    // before each result page is answered
  int stall_page = 0;  // this page sends its headers and half its body, then holds the connection
  int reset_page = 0;  // this page's connection is reset before anything is sent
  bool no_pager = false;
  bool pager_tail = true;         // a line break after the current page's span on the last page
  bool malformed = false;         // sloppy markup a browser still reads the same way
  std::string charset = "utf-8";  // utf-8 | gbk (header and meta) | gbk-meta | gbk-header
  int huge_kb = 0;                // filler before the items, in KB
  bool extra_class = false;       // one more item per page whose class is "search-item extra"
  bool ok_item = false;           // one more item on page 1, titled exactly "ok"
};

struct MakerKnobs {
  // How ver.txt and black.txt are served: normal | missing (404) | slow (after slow_ms) | hang
  // (nothing until reset, then the connection is reset) | reset (TCP RST before anything is sent)
  // | trickle (headers at once, then the body one byte per second)
  std::string ver_mode = "normal";
  std::string black_mode = "normal";
  int slow_ms = 3000;
  std::string text_charset = "gbk";     // of the built-in ver.txt and black.txt: gbk | utf-8
  std::string downclient = "normal";    // normal | slow | hang | fail
  std::string torrent_file = "normal";  // normal | 404 | reset
};

struct SiteState {
  std::mutex mutex;
  std::condition_variable released;
  TorrentKnobs torrent;
  MakerKnobs maker;
  std::optional<std::string> ver_body;  // nullopt: the built-in text
  std::optional<std::string> black_body;
  std::map<std::string, std::string> files;  // name -> bytes, served at /files/<name>
  std::map<std::string, int64_t> counts;     // raw request target (path and query) -> requests
  uint64_t generation = 0;                   // bumped by a reset: held connections let go
  bool stopping = false;
};

// Sets one knob from its text form; the empty text on success, else why not.
std::string ApplyKnob(SiteState& state, const std::string& name, const std::string& value);

// Back to the defaults: knobs, texts, files and counters; held connections are released.
void ResetState(SiteState& state);

void CountRequest(SiteState& state, const std::string& target);

// Requests whose raw target, or whose target with %XX escapes decoded, equals `path`.
int64_t RequestCount(SiteState& state, const std::string& path);

// Sleeps up to `duration`, returning early (false) when the state is reset or the server stops.
bool WaitUnlessReleased(SiteState& state, std::chrono::milliseconds duration);

// Lets every held connection go: used when the server stops.
void ReleaseAll(SiteState& state);

// The knobs as "name=value" lines.
std::string DescribeKnobs(SiteState& state);

}  // namespace sites
