// The arena's slow path and the pool of blocks that freed documents hand to the next one.
#include "core/html/arena.h"

#include <mutex>

namespace core::html {
namespace {

#if defined(__SANITIZE_ADDRESS__)
#define VORLEK_ARENA_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORLEK_ARENA_POOL 0
#endif
#endif
#ifndef VORLEK_ARENA_POOL
#define VORLEK_ARENA_POOL 1
#endif

// Enough for the documents a search brings (a 1 MB result page takes about 8 MB), and a bound on
// what the process keeps once it parses no more. Under AddressSanitizer nothing is pooled, so
// that a node used after its document died is still caught.
constexpr std::size_t kPoolBlocks = VORLEK_ARENA_POOL ? 64 * 1024 * 1024 / Arena::kBlockSize : 0;

class BlockPool {
 public:
  char* Take() {
    {
      std::lock_guard lock(mutex_);
      if (!blocks_.empty()) {
        char* block = blocks_.back();
        blocks_.pop_back();
        return block;
      }
    }
    return static_cast<char*>(::operator new(Arena::kBlockSize));
  }

  void Give(std::vector<char*>& blocks) {
    std::size_t kept = 0;
    {
      std::lock_guard lock(mutex_);
      while (kept < blocks.size() && blocks_.size() < kPoolBlocks) blocks_.push_back(blocks[kept++]);
    }
    for (std::size_t i = kept; i < blocks.size(); ++i) ::operator delete(blocks[i]);
    blocks.clear();
  }

 private:
  std::mutex mutex_;
  std::vector<char*> blocks_;
};

// Never destroyed, so that a document that outlives static destruction still has its pool.
BlockPool& Pool() {
  static BlockPool* pool = new BlockPool;
  return *pool;
}

}  // namespace

Arena::~Arena() { Pool().Give(blocks_); }

void* Arena::AllocateSlow(std::size_t size, std::size_t align) {
  if (size > kBlockSize / 4) {
    big_blocks_.push_back(std::unique_ptr<char[]>(new char[size]));
    return big_blocks_.back().get();  // aligned for any type, as operator new gives
  }
  block_ = Pool().Take();
  blocks_.push_back(block_);
  used_ = 0;
  return Allocate(size, align);
}

}  // namespace core::html
