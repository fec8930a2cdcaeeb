/*
 * Reads memory and descriptor use from /proc/self and the allocator, and steers glibc's malloc so
 * that readings taken at different times can be compared.
 */
#include "process_usage.h"

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
#define KEYWORD_SCOUT_SANITIZED_HEAP
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KEYWORD_SCOUT_SANITIZED_HEAP
#endif
#endif
#if defined(KEYWORD_SCOUT_SANITIZED_HEAP)
#include <sanitizer/allocator_interface.h>
#endif

#include <filesystem>
#include <fstream>
#include <string>

std::size_t resident_kilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // In "VmRSS:   5120 kB" stoul skips the blanks after the label and stops at the unit,
        // giving 5120.
        if (line.starts_with("VmRSS:"))
            return std::stoul(line.substr(6));
    }
    return 0;
}

std::size_t open_descriptors() {
    std::size_t count = 0;
    // The iterator's own open directory is counted too, one extra that cancels out between two
    // readings.
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd"); it != std::filesystem::directory_iterator();
         ++it)
        ++count;
    return count;
}

// The sanitizers replace malloc: glibc's own counters then read 0, and the sanitizer's allocator counts instead.
std::size_t heap_in_use_kilobytes() {
#if defined(KEYWORD_SCOUT_SANITIZED_HEAP)
    return __sanitizer_get_current_allocated_bytes() / 1024;
#else
    return mallinfo2().uordblks / 1024;
#endif
}

void return_free_memory() {
    malloc_trim(0);
}

void map_large_blocks_apart() {
    // Setting the threshold also stops glibc from raising it when a mapped block is freed.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
}
