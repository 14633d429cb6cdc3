#include "standins/sites/site_state.h"

#include <charconv>
#include <sstream>

#include "standins/sites/web_text.h"

namespace sites {

namespace {

// from_chars must consume the whole text, so "", " 5" and "12x" fail, as do values outside
// [minimum, maximum]; for example "10001" for page_size fails. `out` is written only on success,
// so a rejected value leaves the knob as it was.
bool ParseInt(const std::string& text, int minimum, int maximum, int& out) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < minimum || value > maximum) return false;
  out = value;
  return true;
}

// Only these six exact, case-sensitive words are taken; "True" or "yes" returns false and leaves
// `out` unchanged.
bool ParseBool(const std::string& text, bool& out) {
  const bool on = text == "1" || text == "true" || text == "on";
  const bool off = text == "0" || text == "false" || text == "off";
  if (on || off) out = on;
  return on || off;
}

// Exact match against the listed words; `out` is assigned only when one matches.
bool ParseChoice(const std::string& text, std::initializer_list<const char*> choices, std::string& out) {
  for (const char* choice : choices) {
    if (text == choice) {
      out = text;
      return true;
    }
  }
  return false;
}

}  // namespace

// An unknown name returns its message before `ok` is looked at; a known name with bad text keeps
// its old value, because each parser writes only after it succeeds.
std::string ApplyKnob(SiteState& state, const std::string& name, const std::string& value) {
  std::lock_guard lock(state.mutex);
  TorrentKnobs& t = state.torrent;
  MakerKnobs& m = state.maker;
  bool ok = false;
  if (name == "page_size")
    ok = ParseInt(value, 1, 10000, t.page_size);
  else if (name == "delay_ms")
    ok = ParseInt(value, 0, 600000, t.delay_ms);
  else if (name == "stall_page")
    ok = ParseInt(value, 0, 1000000, t.stall_page);
  else if (name == "reset_page")
    ok = ParseInt(value, 0, 1000000, t.reset_page);
  else if (name == "no_pager")
    ok = ParseBool(value, t.no_pager);
  else if (name == "pager_tail")
    ok = ParseBool(value, t.pager_tail);
  else if (name == "malformed")
    ok = ParseBool(value, t.malformed);
  else if (name == "charset")
    ok = ParseChoice(value, {"utf-8", "gbk", "gbk-meta", "gbk-header"}, t.charset);
  else if (name == "huge_kb")
    ok = ParseInt(value, 0, 512 * 1024, t.huge_kb);
  else if (name == "extra_class")
    ok = ParseBool(value, t.extra_class);
  else if (name == "ok_item")
    ok = ParseBool(value, t.ok_item);
  else if (name == "ver_mode" || name == "black_mode")
    ok = ParseChoice(value, {"normal", "missing", "slow", "hang", "reset", "trickle"},
                     name == "ver_mode" ? m.ver_mode : m.black_mode);
  else if (name == "slow_ms")
    ok = ParseInt(value, 0, 600000, m.slow_ms);
  else if (name == "text_charset")
    ok = ParseChoice(value, {"gbk", "utf-8"}, m.text_charset);
  else if (name == "downclient")
    ok = ParseChoice(value, {"normal", "slow", "hang", "fail"}, m.downclient);
  else if (name == "torrent_file")
    ok = ParseChoice(value, {"normal", "404", "reset"}, m.torrent_file);
  else
    return "unknown knob: " + name;
  // The empty string means success, which callers can test with empty().
  return ok ? std::string() : "bad value for " + name + ": " + value;
}

void ResetState(SiteState& state) {
  {
    std::lock_guard lock(state.mutex);
    state.torrent = TorrentKnobs();
    state.maker = MakerKnobs();
    // nullopt makes the maker site serve its built-in texts again.
    state.ver_body.reset();
    state.black_body.reset();
    state.files.clear();
    state.counts.clear();
    // Waits begun under the old generation see the change and return early.
    ++state.generation;
  }
  // Notified only after the lock's scope ends, so woken waiters are not blocked straight away on a
  // mutex that is still held.
  state.released.notify_all();
}

void CountRequest(SiteState& state, const std::string& target) {
  std::lock_guard lock(state.mutex);
  ++state.counts[target];
}

int64_t RequestCount(SiteState& state, const std::string& path) {
  std::lock_guard lock(state.mutex);
  int64_t total = 0;
  for (const auto& [target, count] : state.counts)
    if (target == path || PercentDecode(target) == path) total += count;
  return total;
}

bool WaitUnlessReleased(SiteState& state, std::chrono::milliseconds duration) {
  std::unique_lock lock(state.mutex);
  // The generation is read under the lock before waiting, so a reset that happens during the wait
  // is seen. The function returns true only when the whole duration passes with no release; it
  // returns false at once if stopping is already set.
  const uint64_t generation = state.generation;
  return !state.released.wait_for(lock, duration, [&] { return state.stopping || state.generation != generation; });
}

void ReleaseAll(SiteState& state) {
  {
    std::lock_guard lock(state.mutex);
    // Nothing here or in ResetState clears `stopping`, so every wait after this returns false
    // immediately.
    state.stopping = true;
  }
  state.released.notify_all();
}

std::string DescribeKnobs(SiteState& state) {
  std::lock_guard lock(state.mutex);
  const TorrentKnobs& t = state.torrent;
  const MakerKnobs& m = state.maker;
  std::ostringstream out;
  // Bools print as 0 or 1 (no boolalpha), a form that ParseBool accepts again.
  out << "page_size=" << t.page_size << "\ndelay_ms=" << t.delay_ms << "\nstall_page=" << t.stall_page
      << "\nreset_page=" << t.reset_page << "\nno_pager=" << t.no_pager << "\npager_tail=" << t.pager_tail
      << "\nmalformed=" << t.malformed << "\ncharset=" << t.charset << "\nhuge_kb=" << t.huge_kb
      << "\nextra_class=" << t.extra_class << "\nok_item=" << t.ok_item << "\nver_mode=" << m.ver_mode
      << "\nblack_mode=" << m.black_mode << "\nslow_ms=" << m.slow_ms << "\ntext_charset=" << m.text_charset
      << "\ndownclient=" << m.downclient << "\ntorrent_file=" << m.torrent_file << "\n";
  return out.str();
}

}  // namespace sites
