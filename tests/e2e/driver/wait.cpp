/*
 * Two timed waits built on GetTickCount64 deadlines: SleepPumping dispatches the thread's messages
 * until its deadline, and WaitUntil polls a predicate between such sleeps.
 */
#include "driver/wait.h"

#include <windows.h>

namespace e2e {

void SleepPumping(milliseconds duration) {
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(duration.count());
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT);
    }
}

bool WaitUntil(const std::function<bool()>& predicate, milliseconds timeout, milliseconds poll) {
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeout.count());
    for (;;) {
        if (predicate()) return true;
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) return predicate();
        const auto left = milliseconds(static_cast<long long>(deadline - now));
        // The last sleep is cut to the time left: timeout 120 ms with poll 50 ms sleeps 50, 50 and
        // 20 ms, then tests once more.
        SleepPumping(left < poll ? left : poll);
    }
}

}  // namespace e2e
