#pragma once

#include <cstdio>
#include <cstdlib>

// A broken property ends the run with a report that libFuzzer records as a crash, in every build type.
inline void fuzz_check(bool holds, const char* property) {
    if (holds)
        return;
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}
