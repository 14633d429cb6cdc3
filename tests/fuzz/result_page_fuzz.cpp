// The result page reader over arbitrary pages, and the pager rule over arbitrary markup: no
// crash, a navigation always carries a non-empty address without a quote in it, no slot is longer
// than its limit and the walk hands over no more than its budget.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/result_page_reader.h"

namespace {

void CheckDecision(const core::PagerDecision& decision) {
  if (decision.kind == core::PagerDecision::Kind::kNavigate &&
      (decision.address.empty() || decision.address.find('"') != std::string::npos)) {
    std::abort();
  }
  if (decision.kind != core::PagerDecision::Kind::kNavigate && !decision.address.empty()) std::abort();
}

class CheckingVisitor : public core::ResultPageVisitor {
 public:
  bool OnResultRow(const core::ResultRow& row) override {
    for (const std::string& slot : row.slots) {
      if (slot.size() > core::kSlotTextLimit) std::abort();
      handed += slot.size();
    }
    return true;
  }
  bool OnPager(std::string_view markup) override {
    handed += markup.size();
    core::PagerDecision decision = core::FollowNextPage(markup);
    CheckDecision(decision);
    return decision.kind != core::PagerDecision::Kind::kEndSearch;
  }
  std::size_t handed = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  CheckDecision(core::FollowNextPage(input));
  core::html::Document document = core::html::ParseDocument(input, "http://127.0.0.1:18431/bt/search/x-first-asc-2");
  CheckingVisitor visitor;
  core::WalkResultPage(document, visitor);
  if (visitor.handed > core::WalkBudget(document)) std::abort();
  return 0;
}
