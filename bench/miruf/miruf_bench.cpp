// MIRUF's lookup of words in the CC-CEDICT book (the small dictionary book
// when that one was not built), as it runs for every message of the
// reader:
//   - Lookup: the dictionary book's lookup of the whole text: the index
//     key, its reference record, the referred record, the topic key and
//     the topic record;
//   - Page: the whole page MIRUF shows: the characters with readings,
//     Wubi, QuWei and GB2312 codes, the lookup and the topic's lines.
// Reference in the same run: one key lookup of the same word through the
// binding alone (DbFindKey), the first of the steps Lookup takes.
#include "goal_reporter.h"

#include <db/binding.h>
#include <lookup/lookup_page.h>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// 中国, 月亮, 唐诗, 你好, 学生, 电脑, 图书馆, 好: one after another, so that
// no single path through the index stays in the engine's node buffers.
const std::vector<std::string> kWords = {
    "\xD6\xD0\xB9\xFA", "\xD4\xC2\xC1\xC1", "\xCC\xC6\xCA\xAB", "\xC4\xE3\xBA\xC3",
    "\xD1\xA7\xC9\xFA", "\xB5\xE7\xC4\xD4", "\xCD\xBC\xCA\xE9\xB9\xDD", "\xBA\xC3",
};

miruf::CDictionaryBook g_book;
miruf::CCharacterTables g_tables;

void FindKey(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(DbFindKey(DB_HANDLE_IDX, kWords[i++ % kWords.size()].c_str(), nullptr));
}

void Lookup(benchmark::State& state) {
    std::vector<miruf::DictionaryEntry> entries;
    size_t i = 0;
    for (auto _ : state) {
        if (g_book.Lookup(kWords[i++ % kWords.size()], &entries) != miruf::LookupResult::Found) {
            state.SkipWithError("a word was not found");
            break;
        }
        benchmark::DoNotOptimize(entries.data());
    }
}

void Page(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) {
        const miruf::LookupPage page = miruf::BuildLookupPage(kWords[i++ % kWords.size()], g_tables, g_book);
        if (page.result != miruf::LookupResult::Found) {
            state.SkipWithError("a word was not found");
            break;
        }
        benchmark::DoNotOptimize(page.lines.data());
    }
}

BENCHMARK(FindKey);
BENCHMARK(Lookup);
BENCHMARK(Page);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::string book = TAVRIN_CEDICT_BOOK;
    if (book.empty() || !std::filesystem::exists(book)) {
        book = std::string(TAVRIN_PROGRAM_DIR) + "/dictionary-sample.dat";
        std::printf("The CC-CEDICT book was not built: measuring %s\n", book.c_str());
    }
    if (g_book.Open(book) != miruf::BookState::Open) {
        std::fprintf(stderr, "miruf_bench: cannot open %s\n", book.c_str());
        return 1;
    }
    const std::string dir = TAVRIN_PROGRAM_DIR;
    g_tables.Load((dir + "/iptabs.i__").c_str(), (dir + "/iptabs.t__").c_str());
    bench::GoalReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                       : benchmark::ConsoleReporter::OO_Tabular,
                                 {{"Lookup", "FindKey", 1.0}, {"Page", "FindKey", 1.0}},
                                 "reference: DbFindKey of the same words through the binding alone");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    g_book.Close();
    benchmark::Shutdown();
    return 0;
}
