/*
 * Ties the release of PCRE2 objects to scope: each alias pairs a unique_ptr with a functor that
 * calls the matching free function. A failed creation is simply an empty handle, for which
 * unique_ptr calls no deleter.
 */
#pragma once

#ifndef PCRE2_CODE_UNIT_WIDTH
// pcre2.h needs the width before it is included; 8 makes names such as pcre2_code stand for the
// byte-string variants.
#define PCRE2_CODE_UNIT_WIDTH 8
#endif
#include <pcre2.h>

#include <memory>

// Owning handles for the PCRE2 objects that a search creates.
namespace web::pcre2 {

struct CodeFree {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchDataFree {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};
struct CompileContextFree {
    void operator()(pcre2_compile_context* context) const { pcre2_compile_context_free(context); }
};
struct MatchContextFree {
    void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
};
// A match context only points at the stack assigned to it, so freeing the context leaves the stack
// to this handle.
struct JitStackFree {
    void operator()(pcre2_jit_stack* stack) const { pcre2_jit_stack_free(stack); }
};

using Code = std::unique_ptr<pcre2_code, CodeFree>;
using MatchData = std::unique_ptr<pcre2_match_data, MatchDataFree>;
using CompileContext = std::unique_ptr<pcre2_compile_context, CompileContextFree>;
using MatchContext = std::unique_ptr<pcre2_match_context, MatchContextFree>;
using JitStack = std::unique_ptr<pcre2_jit_stack, JitStackFree>;

} // namespace web::pcre2
