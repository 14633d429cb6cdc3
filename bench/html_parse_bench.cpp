// Parse + walk of a ~1 MB result page, side by side with gumbo on the same bytes in the same run,
// and N against 2N nested unclosed tags to show that depth costs linear time. With
// VORLEK_VARIED_HTML naming a file (bench/varied_html.sh assembles one from the HTML documentation
// Debian packages ship), the parse and walk rows run on that document as well.
//
// Compare bytes_per_second of the Vorlek and Gumbo rows of one run; the machine is shared, so
// only ratios measured together mean anything.
#include <benchmark/benchmark.h>
#include <gumbo.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/html/document.h"
#include "core/result_page_reader.h"

namespace {

std::string ResultPage(std::size_t target_bytes) {
  std::string page =
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>word</title>"
      "<style>.search-item{margin:0}</style><script>var x = 1 < 2;</script></head><body>"
      "<div class=\"header\"><a href=\"/\">home</a><form action=\"/search\"><input name=q></form></div>"
      "<div class=\"search-list\">";
  for (int i = 0; page.size() < target_bytes; ++i) {
    std::string n = std::to_string(i);
    page +=
        "<div class=\"search-item\">\n"
        "  <div class=\"item-title\"><h3><a href=\"/bt/detail/" +
        n + "\" target=\"_blank\">Title " + n +
        " <em>word</em> more &amp; more</a></h3></div>\n"
        "  <div class=\"item-list\"><ul><li>file" +
        n + ".mkv 1.2 GB</li><li>file" + n +
        ".srt 20 KB</li></ul></div>\n"
        "  <div class=\"item-bar\">\n"
        "    <span>文件大小：<b class=\"cpill yellow-pill\">1.2 GB</b></span>\n"
        "    <span>收录时间：<b class=\"cpill blue-pill\">2024-01-02</b></span>\n"
        "    <span>活跃热度：<b class=\"cpill yellow-pill\">" +
        n +
        "</b></span>\n"
        "    <a class=\"download\" href=\"magnet:?xt=urn:btih:0123456789abcdef0123456789abcdef" +
        n +
        "\">磁力链接</a>\n"
        "    <a class=\"download\" href=\"thunder://QUFtYWduZXQ6P3h0PXVybjpidGloOjAx" +
        n +
        "Wlo=\">迅雷下载</a>\n"
        "  </div>\n</div>\n";
  }
  page +=
      "</div><div class=\"bottom-pager\"><a href=\"/search/word-first-asc-1\">1</a><span>2</span> "
      "<a href=\"/search/word-first-asc-3\">3</a></div></body></html>";
  return page;
}

const std::string& Page() {
  static const std::string page = ResultPage(1 << 20);
  return page;
}

class CountingVisitor : public core::ResultPageVisitor {
 public:
  bool OnResultRow(const core::ResultRow& row) override {
    bytes += row.slots[core::kSlotTitle].size();
    ++rows;
    return true;
  }
  bool OnPager(std::string_view markup) override {
    return core::FollowNextPage(markup).kind != core::PagerDecision::Kind::kEndSearch;
  }
  std::size_t rows = 0;
  std::size_t bytes = 0;
};

// The simple walk both parsers do: every element, its class attribute compared with the two
// class names the reader looks for.
std::size_t CountMarkedVorlek(const core::html::Document& document) {
  std::size_t marked = 0;
  for (const core::html::Node* element : document.AllElements()) {
    std::string_view class_name = core::html::ClassName(*element);
    marked += class_name == "search-item" || class_name == "bottom-pager";
  }
  return marked;
}

std::size_t CountMarkedGumbo(GumboNode* root) {
  std::size_t marked = 0;
  std::vector<GumboNode*> stack{root};
  while (!stack.empty()) {
    GumboNode* node = stack.back();
    stack.pop_back();
    if (node->type != GUMBO_NODE_ELEMENT) continue;
    if (GumboAttribute* cls = gumbo_get_attribute(&node->v.element.attributes, "class")) {
      marked += std::strcmp(cls->value, "search-item") == 0 || std::strcmp(cls->value, "bottom-pager") == 0;
    }
    const GumboVector& children = node->v.element.children;
    for (unsigned i = children.length; i > 0; --i) stack.push_back(static_cast<GumboNode*>(children.data[i - 1]));
  }
  return marked;
}

void VorlekParse(benchmark::State& state, const std::string* page) {
  for (auto _ : state) {
    core::html::Document document = core::html::ParseDocument(*page);
    benchmark::DoNotOptimize(document.AllElements().size());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(page->size()));
}

void GumboParse(benchmark::State& state, const std::string* page) {
  for (auto _ : state) {
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, page->data(), page->size());
    benchmark::DoNotOptimize(output->root);
    gumbo_destroy_output(&kGumboDefaultOptions, output);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(page->size()));
}

void VorlekParseAndWalk(benchmark::State& state, const std::string* page) {
  for (auto _ : state) {
    core::html::Document document = core::html::ParseDocument(*page);
    benchmark::DoNotOptimize(CountMarkedVorlek(document));
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(page->size()));
}

void GumboParseAndWalk(benchmark::State& state, const std::string* page) {
  for (auto _ : state) {
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, page->data(), page->size());
    benchmark::DoNotOptimize(CountMarkedGumbo(output->root));
    gumbo_destroy_output(&kGumboDefaultOptions, output);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(page->size()));
}

// The four side-by-side rows on one document.
void RegisterSideBySide(const std::string& label, const std::string* page) {
  benchmark::RegisterBenchmark(("VorlekParse/" + label).c_str(), VorlekParse, page)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("GumboParse/" + label).c_str(), GumboParse, page)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("VorlekParseAndWalk/" + label).c_str(), VorlekParseAndWalk, page)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("GumboParseAndWalk/" + label).c_str(), GumboParseAndWalk, page)
      ->Unit(benchmark::kMillisecond);
}

// What the worker really does per page: parse, then the reader's full walk (rows and pager).
void BM_VorlekParseAndReadPage(benchmark::State& state) {
  std::size_t rows = 0;
  for (auto _ : state) {
    core::html::Document document =
        core::html::ParseDocument(Page(), "http://127.0.0.1:18431/bt/search/word-first-asc-2");
    CountingVisitor visitor;
    core::WalkResultPage(document, visitor);
    rows = visitor.rows;
  }
  state.counters["rows"] = double(rows);
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(Page().size()));
}

// N unclosed tags; the time per run for 2N should be twice that for N.
void BM_VorlekNestedUnclosed(benchmark::State& state) {
  std::string page;
  for (std::int64_t i = 0; i < state.range(0); ++i) page += "<div><span>";
  page += "x";
  for (auto _ : state) {
    core::html::Document document = core::html::ParseDocument(page);
    benchmark::DoNotOptimize(core::html::InnerHtml(*document.Body()).size());
  }
  state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_VorlekParseAndReadPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VorlekNestedUnclosed)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

int main(int argc, char** argv) {
  RegisterSideBySide("result_page", &Page());
  static std::string varied;
  if (const char* path = std::getenv("VORLEK_VARIED_HTML")) {
    std::ifstream in(path, std::ios::binary);
    varied.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (varied.empty()) {
      std::fprintf(stderr, "html_parse_bench: cannot read %s\n", path);
      return 1;
    }
    RegisterSideBySide("varied_html", &varied);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
