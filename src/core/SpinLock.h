#pragma once
// A lock for a few instructions' worth of shared state touched from host threads the plug-in does not
// know: no system object to create or leak, nothing to destroy at process exit.
#include <atomic>
#include <thread>

namespace rbr {

class SpinLock {
public:
    void lock() {
        // A holder that lost its time slice is waited for by yielding, not by burning the slice.
        while (flag_.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
    }
    void unlock() { flag_.clear(std::memory_order_release); }

private:
    std::atomic_flag flag_ = ATOMIC_FLAG_INIT;
};

}  // namespace rbr
