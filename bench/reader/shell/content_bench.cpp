// The content pane on the headless screen: filling it from a table of
// contents shaped like the large synthetic book's (15,351 entries: 51
// volume headings, 5,300 chapter headings, 10,000 topics) until the list is
// painted (goal: under 50 ms), and opening and closing a branch of 1,000
// children with a repaint after each (goal: under 5 ms for the pair).
#include "chinese/text/text_drawer.h"
#include "shell/content_list.h"

#include <platform/framework/framework.h>
#include <platform/headless/headless_backend.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr UINT kListId = 4096;

// Two-character GB2312 words from the first row of level-1 characters, so
// every title goes through the glyph path of the drawer.
std::string Hanzi(int n) {
    std::string word;
    word += static_cast<char>(0xB0 + n % 8);
    word += static_cast<char>(0xA1 + n % 94);
    word += static_cast<char>(0xB0 + (n / 8) % 8);
    word += static_cast<char>(0xA1 + (n / 94) % 94);
    return word;
}

std::string Entry(int level, const std::string& title, const std::string& key) {
    return std::to_string(level) + ",\"" + title + "\"," + key;
}

// 51 volumes of 5,300 chapters in all; 4,700 chapters hold two topics and
// 600 one, 10,000 topics in all.
std::vector<std::string> SyntheticEntries() {
    std::vector<std::string> entries;
    int topic = 0;
    constexpr int kVolumes = 51;
    constexpr int kChapters = 5300;
    for (int chapter = 0; chapter < kChapters; ++chapter) {
        if (chapter * kVolumes / kChapters != (chapter - 1) * kVolumes / kChapters || chapter == 0)
            entries.push_back(Entry(1, "\xBE\xED" + std::to_string(chapter * kVolumes / kChapters + 1), "0"));
        entries.push_back(Entry(2, Hanzi(chapter) + " " + std::to_string(chapter + 1), "0"));
        const int topics = chapter < 4700 ? 2 : 1;
        for (int t = 0; t < topics; ++t, ++topic) entries.push_back(Entry(3, Hanzi(topic) + Hanzi(topic + 7), "T" + std::to_string(topic)));
    }
    entries.emplace_back("letzte Zeile");
    return entries;
}

// A list inside a view inside a top-level window, as in the main window,
// 300 x 700 pixels: about 38 rows show.
class CListOnScreen {
public:
    CListOnScreen() {
        m_drawer = std::make_unique<CTextDrawer>();
        m_top.CreateEx(0, nullptr, "content", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 700), nullptr, 0);
        m_view.Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 700), &m_top, 1);
        m_list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, CRect(0, 0, 300, 700), &m_view, kListId);
        m_list.SetTextDrawer(m_drawer.get());
        CHeadlessBackend::Install().PumpUntilIdle();
    }
    void Fill(std::vector<LPCSTR>& table) {
        m_list.FillContent(table.data(), static_cast<int>(table.size()));
        m_list.UpdateWindow();
    }
    CContentList& List() { return m_list; }

private:
    std::unique_ptr<CTextDrawer> m_drawer;
    CWnd m_top;
    CWnd m_view;
    CContentList m_list;
};

std::vector<LPCSTR> Pointers(const std::vector<std::string>& entries) {
    std::vector<LPCSTR> table;
    for (const std::string& entry : entries) table.push_back(entry.c_str());
    return table;
}

void FillSyntheticBook(benchmark::State& state) {
    const std::vector<std::string> entries = SyntheticEntries();
    std::vector<LPCSTR> table = Pointers(entries);
    CListOnScreen screen;
    for (auto _ : state) screen.Fill(table);
    state.counters["entries"] = static_cast<double>(table.size());
    state.counters["rows"] = screen.List().GetCount();
}

void ToggleBranchOf1000(benchmark::State& state) {
    std::vector<std::string> entries{Entry(1, Hanzi(1), "0")};
    for (int i = 0; i < 1000; ++i) entries.push_back(Entry(2, Hanzi(i) + Hanzi(i + 3), "K" + std::to_string(i)));
    entries.push_back(Entry(1, Hanzi(2), "0"));
    entries.emplace_back("letzte Zeile");
    std::vector<LPCSTR> table = Pointers(entries);
    CListOnScreen screen;
    screen.Fill(table);
    CContentList& list = screen.List();
    CContentNode* branch = list.NodeOfRow(0);
    for (auto _ : state) {
        list.ToggleNode(branch, 0);
        list.UpdateWindow();
        list.ToggleNode(branch, 0);
        list.UpdateWindow();
    }
    state.counters["rows"] = static_cast<double>(branch->ChildCount());
}

}  // namespace

int main(int argc, char** argv) {
    // The fonts are read where the build puts them, beside the program.
    std::filesystem::current_path(TAVRIN_PROGRAM_DIR);
    CHeadlessBackend::Install();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RegisterBenchmark("FillSyntheticBook", FillSyntheticBook)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("OpenAndCloseBranchOf1000", ToggleBranchOf1000)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
