// Memory and time of reading hostile .torrent files: "le" (an empty list) repeated in the file list,
// and under a key nobody reads, at N and 2N. Each row reports peak_bytes_per_input_byte, the most
// heap the read held at once divided by the file's size:
//   Tree     decoding the whole file into a value tree (how torrents were read before)
//   Summary  ReadTorrentSummary, what the stand-in catalogue reads
//   InfoSpan TorrentInfoSpan, what Vorlek reads to check a downloaded torrent's info hash
// Compare the rows of one run; the machine is shared, so only ratios measured together mean anything.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "core/bencode.h"

namespace {

std::atomic<size_t> heldBytes{0};
std::atomic<size_t> peakBytes{0};

void Counted(void* block) {
  if (!block) return;
  const size_t now = heldBytes += malloc_usable_size(block);
  size_t peak = peakBytes.load();
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
  }
}

}  // namespace

void* operator new(size_t size) {
  void* block = std::malloc(size ? size : 1);
  if (!block) throw std::bad_alloc();
  Counted(block);
  return block;
}
void operator delete(void* block) noexcept {
  if (block) heldBytes -= malloc_usable_size(block);
  std::free(block);
}
void operator delete(void* block, size_t) noexcept { operator delete(block); }

namespace {

const std::string kPieces = "12:piece lengthi1e6:pieces20:aaaaaaaaaaaaaaaaaaaa";

std::string Repeated(size_t bytes) {
  std::string out;
  out.reserve(bytes);
  while (out.size() + 2 <= bytes) out += "le";
  return out;
}

// A torrent of about `bytes`: "le" repeated in its file list (refused, but only after reading) or
// under a key nobody reads (a valid torrent).
std::string Hostile(size_t bytes, bool inFileList) {
  if (inFileList) return "d4:infod5:filesl" + Repeated(bytes) + "e4:name1:a" + kPieces + "ee";
  return "d4:infod6:lengthi5e4:name1:a" + kPieces + "e4:junkl" + Repeated(bytes) + "ee";
}

enum class Reader { Tree, Summary, InfoSpan };

void Read(benchmark::State& state, Reader reader, bool inFileList) {
  const std::string torrent = Hostile(size_t(state.range(0)) << 20, inFileList);
  size_t peak = 0;
  for (auto _ : state) {
    const size_t before = heldBytes.load();
    peakBytes = before;
    std::string error;
    if (reader == Reader::Tree) {
      core::BencodeValue root;
      benchmark::DoNotOptimize(core::DecodeBencode(torrent, root, error));
    } else if (reader == Reader::Summary) {
      core::TorrentSummary summary;
      benchmark::DoNotOptimize(core::ReadTorrentSummary(torrent, summary, error));
    } else {
      benchmark::DoNotOptimize(core::TorrentInfoSpan(torrent));
    }
    peak = std::max(peak, peakBytes.load() - before);
  }
  state.SetBytesProcessed(int64_t(state.iterations() * torrent.size()));
  state.counters["peak_bytes_per_input_byte"] = double(peak) / double(torrent.size());
  state.counters["peak_MiB"] = double(peak) / (1 << 20);
}

void Args(benchmark::internal::Benchmark* b) { b->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(2); }

}  // namespace

BENCHMARK_CAPTURE(Read, Tree_FileList, Reader::Tree, true)->Apply(Args);
BENCHMARK_CAPTURE(Read, Summary_FileList, Reader::Summary, true)->Apply(Args);
BENCHMARK_CAPTURE(Read, InfoSpan_FileList, Reader::InfoSpan, true)->Apply(Args);
BENCHMARK_CAPTURE(Read, Tree_OtherKey, Reader::Tree, false)->Apply(Args);
BENCHMARK_CAPTURE(Read, Summary_OtherKey, Reader::Summary, false)->Apply(Args);
BENCHMARK_CAPTURE(Read, InfoSpan_OtherKey, Reader::InfoSpan, false)->Apply(Args);

BENCHMARK_MAIN();
