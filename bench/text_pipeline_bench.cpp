/*
 * Times two ways of pulling the ideograph runs out of a UTF-8 reply, web_layer through the
 * program's own wrappers and raw_icu_pcre2 through RawPipeline. Both take the same cached reply
 * and the same pattern, and both add up the GBK bytes of the runs, so their times can be set side
 * by side. web_layer makes its matcher and strings anew in each pass, while RawPipeline is built
 * before the timed loop and reuses what it holds.
 */
#include "synthetic_reply.h"
#include "web/charset.h"
#include "web/regex_matcher.h"

// Must stand before pcre2.h is included: it makes the unsuffixed pcre2_ names mean the 8-bit
// library, which reads the subject byte by byte.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <benchmark/benchmark.h>
#include <pcre2.h>
#include <unicode/ucnv.h>

#include <vector>

// What a related-keyword query does with a reply: convert it to GBK, find the runs of ideographs, read each run.
namespace {

constexpr const char* ideograph_runs = R"([\u4e00-\u9fa5]+)";

const std::string& reply_of(std::int64_t megabytes) {
    // Both replies are built on the first call, whichever size is asked for, and kept, so
    // generating them stays out of the timed loops.
    static const std::string one = synthetic_reply(1 << 20);
    static const std::string ten = synthetic_reply(10 << 20);
    return megabytes == 1 ? one : ten;
}

void web_layer(benchmark::State& state) {
    const std::string& reply = reply_of(state.range(0));
    for (auto _ : state) {
        const std::string gbk = web::utf8_to_gbk(reply);
        web::RegexMatcher matcher;
        matcher.execute(ideograph_runs, gbk);
        std::size_t total = 0;
        // Matches are numbered from 1, so the loop includes count itself.
        const int count = matcher.match_count();
        for (int i = 1; i <= count; ++i)
            total += matcher.match_text(i).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(reply.size()));
}

// The same steps straight on ICU and PCRE2-JIT, with converters, buffers and match data made once: the floor.
class RawPipeline {
public:
    RawPipeline() {
        UErrorCode status = U_ZERO_ERROR;
        utf8_ = ucnv_open("UTF-8", &status);
        gbk_ = ucnv_open("windows-936-2000", &status);
        ucnv_setSubstChars(gbk_, "?", 1, &status);
        int error = 0;
        PCRE2_SIZE offset = 0;
        code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(ideograph_runs), PCRE2_ZERO_TERMINATED,
                              PCRE2_UTF | PCRE2_CASELESS | PCRE2_MULTILINE | PCRE2_ALT_BSUX, &error, &offset, nullptr);
        pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE);
        data_ = pcre2_match_data_create_from_pattern(code_, nullptr);
    }
    ~RawPipeline() {
        pcre2_match_data_free(data_);
        pcre2_code_free(code_);
        ucnv_close(gbk_);
        ucnv_close(utf8_);
    }

    // Goes back from GBK to UTF-8 before matching because the pattern is compiled for UTF-8. Each
    // run is then converted to GBK, so a run of three ideographs adds 6 to the total, not 9.
    std::size_t run(const std::string& reply) {
        convert(gbk_, utf8_, reply.data(), reply.size(), gbk_text_);
        convert(utf8_, gbk_, gbk_text_.data(), gbk_text_.size(), subject_);
        const auto* subject = reinterpret_cast<PCRE2_SPTR>(subject_.data());
        std::size_t total = 0;
        PCRE2_SIZE offset = 0;
        while (pcre2_jit_match(code_, subject, subject_.size(), offset, 0, data_, nullptr) > 0) {
            const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data_);
            convert(gbk_, utf8_, subject_.data() + ovector[0], ovector[1] - ovector[0], match_);
            total += match_.size();
            // A match holds at least one character, so the offset moves forward each time and the
            // loop ends.
            offset = ovector[1];
        }
        return total;
    }

private:
    static void convert(UConverter* to, UConverter* from, const char* input, std::size_t length, std::string& output) {
        // One input byte becomes at most three here, as when a single byte turns into a three-byte
        // UTF-8 character; the string is cut to the written length afterwards.
        output.resize(length * 3 + 16);
        char* target = output.data();
        const char* source = input;
        UErrorCode status = U_ZERO_ERROR;
        ucnv_convertEx(to, from, &target, output.data() + output.size(), &source, input + length, nullptr, nullptr,
                       nullptr, nullptr, true, true, &status);
        output.resize(static_cast<std::size_t>(target - output.data()));
    }

    UConverter* utf8_ = nullptr;
    UConverter* gbk_ = nullptr;
    pcre2_code* code_ = nullptr;
    pcre2_match_data* data_ = nullptr;
    std::string gbk_text_;
    std::string subject_;
    std::string match_;
};

void raw_icu_pcre2(benchmark::State& state) {
    const std::string& reply = reply_of(state.range(0));
    RawPipeline pipeline;
    for (auto _ : state)
        benchmark::DoNotOptimize(pipeline.run(reply));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(reply.size()));
}

} // namespace

BENCHMARK(web_layer)->ArgName("MB")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(raw_icu_pcre2)->ArgName("MB")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
