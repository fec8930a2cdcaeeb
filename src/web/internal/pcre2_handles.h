#pragma once

#ifndef PCRE2_CODE_UNIT_WIDTH
#define PCRE2_CODE_UNIT_WIDTH 8
#endif
#include <pcre2.h>

#include "web/internal/c_handle.h"

// Owning handles for the PCRE2 objects that a search creates.
namespace web::pcre2 {

using Code = CHandle<pcre2_code, pcre2_code_free>;
using MatchData = CHandle<pcre2_match_data, pcre2_match_data_free>;
using CompileContext = CHandle<pcre2_compile_context, pcre2_compile_context_free>;
using MatchContext = CHandle<pcre2_match_context, pcre2_match_context_free>;
using JitStack = CHandle<pcre2_jit_stack, pcre2_jit_stack_free>;

} // namespace web::pcre2
