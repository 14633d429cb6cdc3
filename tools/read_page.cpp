// read-page FILE URL: parses a saved result page (UTF-8) as if it had been loaded from URL and
// prints the rows the result page reader takes from it, one per line with the six slots
// tab-separated in slot order, then the pager decision on a line of its own starting with "#".
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "core/html/document.h"
#include "core/result_page_reader.h"

namespace {

class PrintingVisitor : public core::ResultPageVisitor {
 public:
  bool OnResultRow(const core::ResultRow& row) override {
    std::string line;
    for (int slot = 0; slot < core::kSlotCount; ++slot) {
      if (slot > 0) line.push_back('\t');
      line.append(row.slots[slot]);
    }
    std::printf("%s\n", line.c_str());
    return true;
  }
  bool OnPager(std::string_view markup) override {
    core::PagerDecision decision = core::FollowNextPage(markup);
    switch (decision.kind) {
      case core::PagerDecision::Kind::kNavigate:
        std::printf("# pager: navigate %s\n", decision.address.c_str());
        return true;  // the worker goes on reading this page while the next one loads
      case core::PagerDecision::Kind::kEndSearch:
        std::printf("# pager: end of search\n");
        return false;  // the worker ends here: nothing after the pager is read
      case core::PagerDecision::Kind::kStop: std::printf("# pager: unreadable, not followed\n"); return true;
    }
    return true;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: read-page FILE URL\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "read-page: cannot read %s\n", argv[1]);
    return 1;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!core::IsResultPageAddress(argv[2])) {
    std::printf("# address does not contain \"bt\": the page is not read\n");
    return 0;
  }
  core::html::Document document = core::html::ParseDocument(text, argv[2]);
  PrintingVisitor visitor;
  core::WalkResultPage(document, visitor);
  return 0;
}
