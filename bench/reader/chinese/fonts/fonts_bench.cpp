// Glyph reads per second from the generated font files: the 16-dot and
// ASCII readers on their open handles, the 24-dot reader with its open and
// close around each glyph.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "chinese/fonts/font_files.h"

namespace {

// Every code of the hanzi rows 16..87, in table order, so reads walk the file.
std::vector<BYTE> HanziCodes() {
    std::vector<BYTE> codes;
    for (int first = 0xB0; first <= 0xF7; ++first) {
        for (int second = 0xA1; second <= 0xFE; ++second) {
            codes.push_back(static_cast<BYTE>(first));
            codes.push_back(static_cast<BYTE>(second));
        }
    }
    return codes;
}

void BM_ReadHanzi16(benchmark::State& state) {
    const std::vector<BYTE> codes = HanziCodes();
    BYTE glyph[32];
    size_t at = 0;
    for (auto _ : state) {
        ReadHanzi16(&codes[at], 2, glyph, state.range(0) ? TRUE : FALSE);
        benchmark::DoNotOptimize(glyph);
        at = at + 2 < codes.size() ? at + 2 : 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadHanzi16)->Arg(0)->Arg(1)->ArgName("bottomUp");

void BM_ReadHanzi24(benchmark::State& state) {
    const std::vector<BYTE> codes = HanziCodes();
    BYTE glyph[96];
    size_t at = 0;
    for (auto _ : state) {
        ReadHanzi24(&codes[at], 2, glyph);
        benchmark::DoNotOptimize(glyph);
        at = at + 2 < codes.size() ? at + 2 : 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadHanzi24);

// A strip of n characters per call, as the drawer asks for an ASCII run;
// items are glyphs.
void BM_ReadAsciiGlyphs(benchmark::State& state) {
    const auto n = static_cast<WORD>(state.range(0));
    std::vector<BYTE> text(n);
    for (WORD i = 0; i < n; ++i) text[i] = static_cast<BYTE>(0x20 + i % 95);
    std::vector<BYTE> strip((n + 1u) * 16u);
    for (auto _ : state) {
        ReadAsciiGlyphs(text.data(), n, strip.data(), n % 2, FALSE);
        benchmark::DoNotOptimize(strip.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ReadAsciiGlyphs)->Arg(1)->Arg(16)->Arg(80);

}  // namespace

int main(int argc, char** argv) {
    // The fonts are read where the build puts them, beside the program.
    std::filesystem::current_path(TAVRIN_PROGRAM_DIR);
    OpenFontFiles();
    if (!CheckHanzi24Available()) {
        std::fprintf(stderr, "fonts_bench: no cclib.24 in %s\n", TAVRIN_PROGRAM_DIR);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CloseFontFiles();
    return 0;
}
