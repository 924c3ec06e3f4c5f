// The cost of one lookup per keystroke: the code typed so far, letter by
// letter, through Pinyin (with its five tone lookups) and Wubi.
#include "chinese/input/pinyin_method.h"
#include "chinese/input/wubi_method.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace tavrin::input;

// Every prefix of the words, as the composition window asks for them.
std::vector<std::string> Keystrokes(std::initializer_list<const char*> words) {
    std::vector<std::string> codes;
    for (std::string word : words) {
        for (std::size_t n = 1; n <= word.size(); ++n) codes.push_back(word.substr(0, n));
    }
    return codes;
}

template <class Method>
void RunLookups(benchmark::State& state, const char* table, const std::vector<std::string>& codes) {
    setenv("TAVRIN_DATA", TAVRIN_TABLE_DIR, 1);
    Method method;
    if (!method.Open() || !method.Load(table)) {
        state.SkipWithError("the generated tables do not load");
        return;
    }
    std::size_t next = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        CandidateRecord record;
        found += method.Lookup(codes[next].c_str(), &record) ? 1 : 0;
        benchmark::DoNotOptimize(record);
        if (++next == codes.size()) next = 0;
    }
    state.counters["found"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}

void BM_PinyinKeystroke(benchmark::State& state) {
    static const std::vector<std::string> codes =
        Keystrokes({"zhong", "guo", "ren", "min", "shuang", "ma3", "xue2", "sheng", "zhuang", "yi"});
    RunLookups<CPinyinMethod>(state, CPinyinMethod::kTableName, codes);
}

void BM_WubiKeystroke(benchmark::State& state) {
    static const std::vector<std::string> codes =
        Keystrokes({"trnt", "khlg", "wwww", "gggg", "ypyn", "q", "aa", "tfnh", "yyyy", "kkkk"});
    RunLookups<CWubiMethod>(state, CWubiMethod::kTableName, codes);
}

BENCHMARK(BM_PinyinKeystroke);
BENCHMARK(BM_WubiKeystroke);

}  // namespace

BENCHMARK_MAIN();
