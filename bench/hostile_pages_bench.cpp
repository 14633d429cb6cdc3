// Parse + result-page walk of pages built to cost the parser or the reader more than their size:
// each page at N and 2N, each run in a child process of its own so that its peak memory is its
// own. Prints CPU time and the growth of the peak resident set during parse + walk, and the 2N/N
// ratios; linear costs give ratios near 2. Usage: hostile_pages_bench [scale] (default 1; the
// sizes of every page are multiplied by it).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "core/html/document.h"
#include "core/result_page_reader.h"

namespace {

// Reserves the full length up front so that the appends never reallocate; a count of zero gives an
// empty string.
std::string Repeat(std::string_view piece, std::size_t count) {
  std::string out;
  out.reserve(piece.size() * count);
  for (std::size_t i = 0; i < count; ++i) out.append(piece);
  return out;
}

// Every case builds its page from N.
struct HostilePage {
  const char* name;
  // The base size of the case; main runs each page at n and then at 2n.
  std::size_t n;
  // Turns a size into the page text, so the same shape can be built at both sizes.
  std::function<std::string(std::size_t)> build;
};

// Every case's n is multiplied by scale; with scale 2, for example, the first case runs at 8000
// and 16000.
std::vector<HostilePage> Pages(std::size_t scale) {
  return {
      {"<div>, distinct <b id> x N/20, </div>, then <div>x</div> x N", 4000 * scale,
       [](std::size_t n) {
         std::string page = "<div>";
         // Only n / 20 tags carry an id: at n = 4000 that is 200 <b> tags with ids 0 to 199, each
         // id different from the others.
         for (std::size_t i = 0; i < n / 20; ++i) page += "<b id=" + std::to_string(i) + ">";
         return page + "</div>" + Repeat("<div>x</div>", n);
       }},
      {"<span> x N, then </x> x N", 10000 * scale,
       [](std::size_t n) { return Repeat("<span>", n) + Repeat("</x>", n); }},
      {"<svg><g> x N, then </x> x N", 10000 * scale,
       [](std::size_t n) { return "<svg>" + Repeat("<g>", n) + Repeat("</x>", n); }},
      {"nested bottom-pager x N", 5000 * scale,
       [](std::size_t n) { return Repeat("<div class=\"bottom-pager\"><span>1</span> <a href=\"/search/a\">", n); }},
      {"one search-item, nested <span> x N", 5000 * scale,
       [](std::size_t n) { return "<div class=\"search-item\">" + Repeat("<span>", n) + "x"; }},
      {"nested search-item/item-title x N over N KB", 200 * scale,
       [](std::size_t n) {
         // The text after the nesting grows as n * 1000 bytes, so at n = 200 the page carries
         // 200000 x characters.
         return Repeat("<div class=\"search-item\"><div class=\"item-title\">", n) + Repeat("x", n * 1000);
       }},
      {"nested <div><span> x N (reference)", 50000 * scale,
       [](std::size_t n) { return Repeat("<div><span>", n) + "x"; }},
      {"<p><table><tr><td>, then <div> x N", 20000 * scale,
       [](std::size_t n) { return "<p><table><tr><td>" + Repeat("<div>", n); }},
      {"<b>, <div> x N, then </b> x N", 20000 * scale,
       [](std::size_t n) { return "<b>" + Repeat("<div>", n) + Repeat("</b>", n); }},
      {"distinct <b class=i> x N", 20000 * scale,
       [](std::size_t n) {
         std::string page;
         // Each tag gets its own class value, so no two tags are alike.
         for (std::size_t i = 0; i < n; ++i) page += "<b class=" + std::to_string(i) + ">";
         return page;
       }},
      {"<span> x N, then </p> x N", 20000 * scale,
       [](std::size_t n) { return Repeat("<span>", n) + Repeat("</p>", n); }},
      {"<select>, then <span><option> x N", 20000 * scale,
       [](std::size_t n) { return "<select>" + Repeat("<span><option>", n); }},
      {"<select><table><tr><td>, then </select><input> x N", 20000 * scale,
       [](std::size_t n) { return "<select><table><tr><td>" + Repeat("</select><input>", n); }},
      {"nested <table><tr><td> x N", 20000 * scale, [](std::size_t n) { return Repeat("<table><tr><td>", n) + "x"; }},
      {"<cite><div>, <span> x N, then </cite> x N", 20000 * scale,
       [](std::size_t n) { return "<cite><div>" + Repeat("<span>", n) + Repeat("</cite>", n); }},
      {"<x-a><div>, <span> x N, then </x-a> x N", 20000 * scale,
       [](std::size_t n) { return "<x-a><div>" + Repeat("<span>", n) + Repeat("</x-a>", n); }},
      {"<div> x N, then </span> x N (reference)", 20000 * scale,
       [](std::size_t n) { return Repeat("<div>", n) + Repeat("</span>", n); }},
      {"one element with N attributes (reference)", 20000 * scale,
       [](std::size_t n) {
         std::string page = "<div";
         // At n = 20000 this yields the attributes a0 to a19999, all on one element.
         for (std::size_t i = 0; i < n; ++i) page += " a" + std::to_string(i) + "=v";
         return page + ">";
       }},
  };
}

// Takes everything the walk offers, so the whole page is walked.
class TakingVisitor : public core::ResultPageVisitor {
 public:
  // Adds up the size of every slot and returns true, so the walk never stops early.
  bool OnResultRow(const core::ResultRow& row) override {
    ++rows;
    for (const std::string& slot : row.slots) bytes += slot.size();
    return true;
  }
  // Counts the pager markup's bytes and returns true for the same reason.
  bool OnPager(std::string_view markup) override {
    bytes += markup.size();
    return true;
  }
  std::size_t rows = 0;
  std::size_t bytes = 0;
};

// Counts only this process's CPU time, so time spent waiting does not enter the measure.
double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// ru_maxrss is a high-water mark, in kilobytes on Linux, so a difference of two readings shows
// only growth beyond the earlier peak.
long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Crosses the pipe as raw bytes, so it must hold plain values only; a default Measure has ok false
// and reads as a failure.
struct Measure {
  bool ok = false;
  double seconds = 0;
  double peak_mb = 0;
  std::size_t page_bytes = 0;
  std::size_t elements = 0;
  std::size_t rows = 0;
  std::size_t row_bytes = 0;
};

constexpr unsigned kChildSeconds = 300;

// Parses and walks in a child process; a child that runs past kChildSeconds is reported as failed.
Measure Run(const HostilePage& page, std::size_t n) {
  // The child builds, parses and walks the page, then writes its Measure into the pipe; the parent
  // reads it. If the pipe cannot be made, the result is a failed Measure.
  int fds[2];
  if (pipe(fds) != 0) return {};
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    // The alarm signal's default action ends the child, so a run that overruns never writes and
    // shows up as failed.
    alarm(kChildSeconds);
    Measure m;
    // The page is built before peak_before is read, so its own memory is not counted as parse
    // growth.
    std::string text = page.build(n);
    m.page_bytes = text.size();
    long peak_before = PeakKilobytes();
    double start = CpuSeconds();
    {
      core::html::Document document = core::html::ParseDocument(text, "http://127.0.0.1/bt/search/a-first-asc-1");
      TakingVisitor visitor;
      core::WalkResultPage(document, visitor);
      m.elements = document.AllElements().size();
      m.rows = visitor.rows;
      m.row_bytes = visitor.bytes;
      m.seconds = CpuSeconds() - start;
      m.peak_mb = double(PeakKilobytes() - peak_before) / 1024.0;
    }
    m.ok = true;
    // The child's output buffers are copies of the parent's; _exit skips flushing them, so nothing
    // the parent printed comes out twice.
    ssize_t written = write(fds[1], &m, sizeof m);
    _exit(written == ssize_t(sizeof m) ? 0 : 1);
  }
  // With the write end closed here, read returns at end of file when the child dies without
  // writing, instead of blocking.
  close(fds[1]);
  Measure m;
  // A short or empty read leaves a default Measure, which Print reports as failed.
  if (read(fds[0], &m, sizeof m) != ssize_t(sizeof m)) m = {};
  close(fds[0]);
  int status = 0;
  // Reaps the child; its exit status is not looked at.
  waitpid(child, &status, 0);
  return m;
}

void Print(const Measure& m, std::size_t n) {
  if (!m.ok) {
    std::printf("  N=%-7zu failed or ran past %u s\n", n, kChildSeconds);
    return;
  }
  std::printf("  N=%-7zu %9.3f s %9.1f MB peak   page %8zu B  elements %9zu  rows %6zu  row+pager bytes %11zu\n", n,
              m.seconds, m.peak_mb, m.page_bytes, m.elements, m.rows, m.row_bytes);
}

}  // namespace

int main(int argc, char** argv) {
  // A non-numeric argument parses as 0, which the next line turns into 1.
  std::size_t scale = argc > 1 ? std::size_t(std::strtoul(argv[1], nullptr, 10)) : 1;
  if (scale == 0) scale = 1;
  for (const HostilePage& page : Pages(scale)) {
    std::printf("%s\n", page.name);
    Measure single = Run(page, page.n);
    Print(single, page.n);
    Measure twice = Run(page, 2 * page.n);
    Print(twice, 2 * page.n);
    // A zero single time would make the time ratio a division by zero. A zero single peak prints
    // the peak ratio as 0.
    if (single.ok && twice.ok && single.seconds > 0) {
      std::printf("  2N/N: time x%.2f  peak x%.2f\n", twice.seconds / single.seconds,
                  single.peak_mb > 0 ? twice.peak_mb / single.peak_mb : 0.0);
    }
    // Flushes each page's lines before the next fork, so that no unflushed text is copied into a
    // child.
    std::fflush(stdout);
  }
  return 0;
}
