// Printing in the running reader on the headless screen, to a PDF file of
// the test's own (a fixed destination, so no dialog asks), checked with
// poppler's tools: the page count, and on each page rendered at 100 dpi the
// ink of row k in its band (top 20 + 5.2 k mm below the page's top, 4 mm
// high, from the 20 mm margin on) and nowhere else.  Also: the topic shown
// through a link is the one printed, a PDF that cannot be written is
// reported and leaves no file, and a job to the desktop's print system
// (a private CUPS scheduler) arrives as a PDF.
#include "../frame/frame_fixture.h"

#include <resources/tavrin_ids.h>

#include <platform/framework/print.h>

#include "pdf_tools.h"
#include "private_cups.h"

#include <cmath>
#include <string>
#include <vector>

using frame_test::DoubleClickNow;
using namespace tavrin_cmd;
namespace fs = std::filesystem;

namespace {

constexpr int kDpi = 100;
constexpr UINT kShowTopicMessage = 4865;

std::string Lines(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += (i > 0 ? "\n" : "") + std::string("Row ") + std::to_string(i);
    return text;
}

std::vector<int> Range(int first, int last) {
    std::vector<int> v;
    for (int i = first; i <= last; ++i) v.push_back(i);
    return v;
}

struct PageBands {
    bool rendered = false;
    std::vector<int> inked;  // bands with ink, in order
    int stray = 0;           // inked pixels outside every band or left of the margin
};

// Millimetres from the page's top edge of a pixel row's centre.
double Millimetres(int pixel) { return (pixel + 0.5) * 25.4 / kDpi; }

PageBands Bands(const fs::path& pdf, int page, const fs::path& scratch) {
    PageBands bands;
    const auto image = tavrin_test::RenderPdfPage(pdf, page, kDpi, true, scratch);
    if (!image) return bands;
    bands.rendered = true;
    std::vector<bool> seen(64, false);
    for (int y = 0; y < image->height; ++y) {
        const double mm = Millimetres(y);
        const int band = static_cast<int>(std::floor((mm - 20.0 + 0.6) / 5.2));
        const double into = mm - 20.0 - band * 5.2;
        const bool inBand = band >= 0 && band < 64 && into >= -0.6 && into <= 4.6;
        for (int x = 0; x < image->width; ++x) {
            if (!image->Ink(x, y)) continue;
            if (!inBand || Millimetres(x) < 19.4) {
                ++bands.stray;
                continue;
            }
            seen[static_cast<size_t>(band)] = true;
        }
    }
    for (int b = 0; b < 64; ++b)
        if (seen[static_cast<size_t>(b)]) bands.inked.push_back(b);
    return bands;
}

}  // namespace

class PrintTest : public ReaderTest {
protected:
    void TearDown() override {
        AfxSetPrintDestination(PrintDestination{});
        ReaderTest::TearDown();
    }

    void PrintTo(const fs::path& pdf) {
        PrintDestination destination;
        destination.kind = PrintDestination::Kind::PdfFile;
        destination.target = pdf.string().c_str();
        AfxSetPrintDestination(destination);
    }

    CTopicWnd& Topic() { return frame->m_wndSplitter.m_wndTopic; }
    void Command(UINT id) { frame->SendMessage(WM_COMMAND, id); }
    std::string StatusText() { return frame->m_wndStatusBar.GetPaneText(0).Str(); }
};

TEST_F(PrintTest, TopicRowsLandInTheirBandsPageByPage) {
    struct Case {
        int rows;
        int pages;
        std::vector<std::vector<int>> bands;  // per page
        const char* status;
    } cases[] = {
        {3, 1, {Range(0, 2)}, "Printed 1 page."},
        {49, 2, {Range(0, 48), {}}, "Printed 2 pages."},
        {50, 2, {Range(0, 48), {0}}, "Printed 2 pages."},
    };
    std::vector<BookTopic> topics;
    for (const Case& c : cases) topics.push_back({std::to_string(c.rows), Lines(c.rows)});
    WriteSetting("LastBookName", BuildTopicBook("rows", topics));
    Start();
    // The steps run after the loop: each takes its case by index.
    auto pdfOf = [&](const Case& c) { return dir / (std::to_string(c.rows) + ".pdf"); };
    for (size_t i = 0; i < std::size(cases); ++i) {
        hb->Run([&, i] { DoubleClickNow(RowPoint(static_cast<int>(i))); });
        hb->Run([&, i] {
            const Case& c = cases[i];
            PrintTo(pdfOf(c));
            Command(kPrintTopic);
            EXPECT_EQ(StatusText(), c.status) << c.rows;
        });
        hb->Run([&, i] {
            const Case& c = cases[i];
            const fs::path pdf = pdfOf(c);
            ASSERT_EQ(tavrin_test::PdfPageCount(pdf), c.pages) << c.rows;
            for (int page = 1; page <= c.pages; ++page) {
                const PageBands bands = Bands(pdf, page, dir);
                ASSERT_TRUE(bands.rendered);
                EXPECT_EQ(bands.inked, c.bands[static_cast<size_t>(page - 1)]) << c.rows << " rows, page " << page;
                EXPECT_EQ(bands.stray, 0) << c.rows << " rows, page " << page;
            }
        });
    }
    RunScript();
    EXPECT_TRUE(Reports().empty());
}

TEST_F(PrintTest, SelectionPrintsOnlyItsRows) {
    WriteSetting("LastBookName", BuildTopicBook("selection", {{"1", Lines(8)}}));
    Start();
    const fs::path pdf = dir / "selection.pdf";
    hb->Run([&] { DoubleClickNow(RowPoint(0)); });
    hb->Run([&] {
        // Rows 2 to 4, whole.
        CRect client;
        Topic().GetClientRect(&client);
        Topic().MakeSelection(CPoint(1, Topic().RowsHeight(0, 2) + 5), CPoint(client.right - 1, Topic().RowsHeight(0, 5) - 5));
        ASSERT_EQ(Topic().SelectedText(), "Row 2\r\nRow 3\r\nRow 4\r\n");
        PrintTo(pdf);
        Command(kPrintSelection);
    });
    hb->Run([&] {
        ASSERT_EQ(tavrin_test::PdfPageCount(pdf), 1);
        const PageBands bands = Bands(pdf, 1, dir);
        EXPECT_EQ(bands.inked, Range(0, 2));
        EXPECT_EQ(bands.stray, 0);
    });
    RunScript();
}

TEST_F(PrintTest, TopicShownThroughALinkIsTheOnePrinted) {
    WriteSetting("LastBookName", BuildTopicBook("link", {{"1", Lines(1)}, {"2", Lines(4)}}));
    Start();
    const fs::path pdf = dir / "link.pdf";
    hb->Run([&] { DoubleClickNow(RowPoint(0)); });
    hb->Run([&] {
        frame->SendMessage(kShowTopicMessage, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("2"));
        ASSERT_EQ(Topic().TotalRows(), 4);
        PrintTo(pdf);
        Command(kPrintTopic);
    });
    hb->Run([&] { EXPECT_EQ(Bands(pdf, 1, dir).inked, Range(0, 3)); });
    RunScript();
}

TEST_F(PrintTest, PdfThatCannotBeWrittenIsReportedAndLeavesNoFile) {
    WriteSetting("LastBookName", BuildTopicBook("nowhere", {{"1", Lines(2)}}));
    Start();
    const fs::path pdf = dir / "missing-folder" / "out.pdf";
    hb->Run([&] { DoubleClickNow(RowPoint(0)); });
    hb->Run([&] {
        PrintTo(pdf);
        Command(kPrintTopic);
    });
    hb->Key(VK_RETURN);  // the box
    hb->Run([&] { EXPECT_EQ(GetActiveWindow(), frame->m_hWnd); });
    RunScript();
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_NE(Reports()[0].find(pdf.string()), std::string::npos) << Reports()[0];
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_FALSE(fs::exists(pdf.parent_path()));
}

TEST_F(PrintTest, SampleBookTopicReachesTheDefaultPrinterAsAPdf) {
    tavrin_test::CPrivateCups cups;
    if (!cups.Start(dir / "cups")) GTEST_SKIP() << cups.Why();
    ASSERT_TRUE(cups.AddPrinter("paper", true));
    WriteSetting("LastBookName", std::string(TAVRIN_PROGRAM_DIR) + "/sample.dat");
    Start();
    int rows = 0;
    hb->Run([&] {
        // The book's first topic, a poem of a dozen rows: one page.
        frame->SendMessage(kShowTopicMessage, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("101"));
    });
    hb->Run([&] {
        rows = Topic().TotalRows();
        ASSERT_GT(rows, 5);
        ASSERT_LT(rows, 49);
        // As a user prints: no fixed destination, so the direct job takes
        // the desktop's default printer.
        AfxSetPrintDestination(PrintDestination{});
        Command(kPrintTopic);
    });
    RunScript();
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
    const auto jobs = cups.WaitForJobs("paper", 1);
    ASSERT_EQ(jobs.size(), 1u) << cups.ErrorLog();
    EXPECT_EQ(tavrin_test::CPrivateCups::JobType(jobs[0]), "application/pdf");
    EXPECT_EQ(tavrin_test::PdfPageCount(jobs[0]), 1);
}
