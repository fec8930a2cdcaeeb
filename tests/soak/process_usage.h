#pragma once

#include <cstddef>

// What the process holds now, from /proc/self.
std::size_t resident_kilobytes();    // VmRSS
std::size_t open_descriptors();      // entries of /proc/self/fd
std::size_t heap_in_use_kilobytes(); // allocated and not yet freed: in every arena, or the sanitizer's allocator

// Gives the allocator's free pages back to the system, so that what stays resident is what is still in use.
void return_free_memory();
// From now on blocks of a megabyte or more are mapped and unmapped on their own. Otherwise glibc may keep a freed
// body of tens of megabytes resident in the arena of the thread that read it, where no trimming reaches.
void map_large_blocks_apart();

// Under AddressSanitizer freed memory stays in quarantine, so resident memory says nothing about leaks; the heap in
// use still does.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool memory_is_instrumented = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool memory_is_instrumented = true;
#else
inline constexpr bool memory_is_instrumented = false;
#endif
#else
inline constexpr bool memory_is_instrumented = false;
#endif
