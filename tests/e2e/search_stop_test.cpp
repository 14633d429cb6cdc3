// A stop press ends the search worker Vorlek started and nothing else, also when that worker has
// ended by itself and the system has meanwhile handed its process id to another program.
//
// Wine gives a freed process or thread id out again only once its table is full and at least
// 256 ids are free, oldest freed first. The test therefore cycles the ids with short-lived
// threads of its own until the worker's id would come next, and then starts the bystander
// program, which receives that id. While Vorlek holds the worker's process handle, the id is never
// freed and the bystander gets another; either way the stop press must leave it running.
#include <windows.h>

#include <gtest/gtest.h>

#include "support/vorlek_test.h"

namespace e2e {
namespace {

// Enough ids to fill Wine's first tables and run through their free list a few times: with the
// id free, it comes round after about 700 threads, and again after some 450 more.
constexpr int kMostThreadsToCycle = 3000;

DWORD WINAPI EndAtOnce(void*) { return 0; }

// Starts a thread that ends at once and waits until its id is free again; the id it had.
DWORD CycleOneId() {
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, EndAtOnce, nullptr, 0, &id);
  if (!thread) return 0;
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  return id;
}

// Cycles ids until `wanted` is the next one the system gives out. False when it never came round
// (it is still in use).
bool BringIdRound(DWORD wanted) {
  // First round: find the id freed just before `wanted`; the threads free their ids in the order
  // they got them, so in the next round `wanted` follows that id again.
  DWORD previous = 0;
  int cycled = 0;
  for (; cycled < kMostThreadsToCycle; ++cycled) {
    const DWORD id = CycleOneId();
    if (id == wanted) break;
    previous = id;
  }
  if (cycled == kMostThreadsToCycle || previous == 0) return false;
  for (; cycled < 2 * kMostThreadsToCycle; ++cycled)
    if (CycleOneId() == previous) return true;
  return false;
}

class SearchStop : public VorlekTest {
 protected:
  void SetUp() override {
    VorlekTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartApp(L"search-stop", {.worker = WorkerKind::Recorder}));
  }
  void TearDown() override {
    ProcessTerminate(bystander_);
    VorlekTest::TearDown();
  }
  Process bystander_;
};

TEST_F(SearchStop, StopAfterTheWorkerEndedLeavesTheProgramWithItsIdAlone) {
  ASSERT_TRUE(StartRecordedSearch(app_, L"电影"));
  ASSERT_TRUE(HwndWaitText(SearchButton(), L"停止搜索", 5s));
  const std::vector<DWORD> workers = ProcessIdsByImageName(L"Sarvik.exe");
  ASSERT_EQ(workers.size(), 1u);
  const DWORD workerId = workers[0];

  // The worker ends by itself, without an end marker: the button still offers to stop it.
  HWND workerWindow = WindowWait({.cls = L"VorlekRecorder", .pid = workerId}, 10s);
  ASSERT_NE(workerWindow, nullptr);
  PostMessageW(workerWindow, WM_CLOSE, 0, 0);
  ASSERT_TRUE(ProcessWaitGoneByImageName(L"Sarvik.exe", 10s));
  ASSERT_EQ(HwndGetText(SearchButton()), L"停止搜索");

  const bool idCameRound = BringIdRound(workerId);
  const std::wstring bystanderPath = app_.folder + L"\\bystander.exe";
  ASSERT_TRUE(FileCopy(BuildPath(L"tests\\e2e\\recorder.exe"), bystanderPath));
  bystander_ = ProcessLaunch(bystanderPath, {.env = {{L"VORLEK_RECORDER_STAY", L"1"},
                                                     {L"VORLEK_RECORDER_LOG", app_.folder + L"\\bystander.log"}}});
  ASSERT_TRUE(bystander_);
  // Vorlek holds the ended worker's handle, so its id stays taken.
  EXPECT_FALSE(idCameRound) << "the ended worker's id was free while the search still held it";
  EXPECT_NE(bystander_.Pid(), workerId);

  ASSERT_TRUE(ButtonClick(SearchButton()));
  EXPECT_TRUE(HwndWaitText(SearchButton(), L"搜索资源", 5s));
  SleepPumping(1s);
  EXPECT_TRUE(ProcessIsRunning(bystander_)) << "the stop ended another program (id " << bystander_.Pid() << ")";
}

}  // namespace
}  // namespace e2e
