#pragma once
// Block allocation for one document: nodes, attribute arrays and string bytes are carved from
// large blocks and freed together with the document, so building a tree costs few heap calls and
// tearing it down needs no walk over the tree.
//
// Blocks of a freed document go back to a small process-wide pool that the next document takes
// them from: the worker parses page after page, and memory fresh from the system costs a page
// fault on every first touch (a third of the parse time of a large page), while reused blocks are
// already mapped.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/html/document.h"

namespace core::html {

class Arena {
 public:
  Arena() = default;
  ~Arena();
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;

  Node* NewNode() { return new (Allocate(sizeof(Node), alignof(Node))) Node(); }

  Attribute* NewAttributes(std::size_t count) {
    if (count == 0) return nullptr;
    auto* p = static_cast<Attribute*>(Allocate(count * sizeof(Attribute), alignof(Attribute)));
    for (std::size_t i = 0; i < count; ++i) new (p + i) Attribute();
    return p;
  }

  char* NewChars(std::size_t size) { return static_cast<char*>(Allocate(size, 1)); }

  std::string_view CopyString(std::string_view s) {
    if (s.empty()) return {};
    char* p = NewChars(s.size());
    std::memcpy(p, s.data(), s.size());
    return {p, s.size()};
  }

  // Pooled blocks are all of this size; a request over a quarter of it gets a block of its own.
  static constexpr std::size_t kBlockSize = 256 * 1024;

 private:
  // Nothing carved here is ever destroyed one by one: the blocks go back whole.
  static_assert(std::is_trivially_destructible_v<Node> && std::is_trivially_destructible_v<Attribute>);

  void* Allocate(std::size_t size, std::size_t align) {
    std::size_t at = (used_ + align - 1) & ~(align - 1);
    if (at + size > kBlockSize || !block_) return AllocateSlow(size, align);
    used_ = at + size;
    return block_ + at;
  }
  void* AllocateSlow(std::size_t size, std::size_t align);

  char* block_ = nullptr;  // the block being carved, kBlockSize bytes
  std::size_t used_ = 0;
  std::vector<char*> blocks_;  // every pooled-size block, the current one included
  std::vector<std::unique_ptr<char[]>> big_blocks_;
};

}  // namespace core::html
