#include "process_usage.h"

#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <string>

std::size_t resident_kilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmRSS:"))
            return std::stoul(line.substr(6));
    }
    return 0;
}

std::size_t open_descriptors() {
    std::size_t count = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd"); it != std::filesystem::directory_iterator();
         ++it)
        ++count;
    return count;
}

std::size_t heap_in_use_kilobytes() {
    return mallinfo2().uordblks / 1024;
}

void return_free_memory() {
    malloc_trim(0);
}

void map_large_blocks_apart() {
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
}
