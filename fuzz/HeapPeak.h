// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sanitizer/allocator_interface.h>

#include <atomic>
#include <cstddef>

// The most heap memory in use at once since an input started, counted through
// AddressSanitizer's allocation hooks. The process's resident size is no measure of one input:
// over hundreds of thousands of inputs it also holds the allocator's caches, its quarantine and
// libFuzzer's corpus, and grows without any leak.
class HeapPeak
{
public:
    static void install() { __sanitizer_install_malloc_and_free_hooks(&onMalloc, &onFree); }
    static void startInput()
    {
        s_start = s_inUse.load(std::memory_order_relaxed);
        s_peak.store(s_start, std::memory_order_relaxed);
    }
    static std::ptrdiff_t peakSinceStart()
    {
        return std::ptrdiff_t(s_peak.load(std::memory_order_relaxed)) - std::ptrdiff_t(s_start);
    }

private:
    static void onMalloc(const volatile void*, std::size_t size)
    {
        const std::size_t now = s_inUse.fetch_add(size, std::memory_order_relaxed) + size;
        std::size_t peak = s_peak.load(std::memory_order_relaxed);
        while (now > peak && !s_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
        }
    }
    static void onFree(const volatile void* pointer)
    {
        // The hook runs before the block is freed, so its size can still be asked for.
        const void* block = const_cast<const void*>(pointer);
        if (__sanitizer_get_ownership(block))
            s_inUse.fetch_sub(__sanitizer_get_allocated_size(block), std::memory_order_relaxed);
    }

    static inline std::atomic<std::size_t> s_inUse{0};
    static inline std::atomic<std::size_t> s_peak{0};
    static inline std::size_t s_start = 0;
};
