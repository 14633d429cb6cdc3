// Any bytes through the parser, then every query the reader makes of the tree: element index,
// descendants, inner HTML, rendered text, link addresses, and the test-format dump.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/html/document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace core::html;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  Document document = ParseDocument(input, "http://127.0.0.1:18431/bt/search/x-first-asc-1");
  const auto& all = document.AllElements();
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Node& element = *all[i];
    // The descendants are the elements that follow in document order and sit inside it.
    auto inside = document.Descendants(element);
    for (const Node* d : inside) {
      const Node* up = d->parent;
      while (up && up != &element) up = up->parent;
      if (up != &element) std::abort();
    }
    (void)ClassName(element);
    (void)TagName(element);
    (void)LinkAddress(document, element);
  }
  if (!all.empty()) {
    (void)InnerHtml(*all[0]);
    (void)InnerText(*all[0]);
  }
  (void)BodyText(document);
  (void)DumpTree(document);
  return 0;
}
