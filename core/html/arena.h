#pragma once
// Block allocation for one document: nodes, attribute arrays and string bytes are carved from
// large blocks and freed together with the document, so building a tree costs few heap calls and
// tearing it down needs no walk over the tree.
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "core/html/document.h"

namespace core::html {

class Arena {
 public:
  Node* NewNode() {
    if (node_used_ == kNodeBlock || node_blocks_.empty()) {
      node_blocks_.push_back(std::make_unique<Node[]>(kNodeBlock));
      node_used_ = 0;
    }
    return &node_blocks_.back()[node_used_++];
  }

  Attribute* NewAttributes(std::size_t count) {
    if (count == 0) return nullptr;
    if (count > kAttributeBlock / 4) {
      big_attribute_blocks_.push_back(std::make_unique<Attribute[]>(count));
      return big_attribute_blocks_.back().get();
    }
    if (attribute_blocks_.empty() || attribute_used_ + count > kAttributeBlock) {
      attribute_blocks_.push_back(std::make_unique<Attribute[]>(kAttributeBlock));
      attribute_used_ = 0;
    }
    Attribute* p = attribute_blocks_.back().get() + attribute_used_;
    attribute_used_ += count;
    return p;
  }

  char* NewChars(std::size_t size) {
    if (size > kCharBlock / 4) {
      big_blocks_.push_back(std::make_unique<char[]>(size));
      return big_blocks_.back().get();
    }
    if (char_blocks_.empty() || char_used_ + size > kCharBlock) {
      char_blocks_.push_back(std::make_unique<char[]>(kCharBlock));
      char_used_ = 0;
    }
    char* p = char_blocks_.back().get() + char_used_;
    char_used_ += size;
    return p;
  }

  std::string_view CopyString(std::string_view s) {
    if (s.empty()) return {};
    char* p = NewChars(s.size());
    std::memcpy(p, s.data(), s.size());
    return {p, s.size()};
  }

 private:
  static constexpr std::size_t kNodeBlock = 512;
  static constexpr std::size_t kCharBlock = 64 * 1024;
  std::vector<std::unique_ptr<Node[]>> node_blocks_;
  std::size_t node_used_ = 0;
  static constexpr std::size_t kAttributeBlock = 1024;
  std::vector<std::unique_ptr<Attribute[]>> attribute_blocks_;
  std::size_t attribute_used_ = 0;
  std::vector<std::unique_ptr<Attribute[]>> big_attribute_blocks_;
  std::vector<std::unique_ptr<char[]>> char_blocks_;
  std::size_t char_used_ = 0;
  std::vector<std::unique_ptr<char[]>> big_blocks_;
};

}  // namespace core::html
