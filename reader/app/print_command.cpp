#include "print_command.h"

#include <resources/tavrin_resources.h>
#include <shell/topic_print_job.h>

#include <platform/headless/headless_backend.h>
#include <platform/kernel/text_encoding.h>
#include <platform/print/print_service.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr char kPdfOption[] = "--print-pdf";
constexpr char kPrinterOption[] = "--print";

int Usage() {
    std::fprintf(stderr,
                 "usage: tavrin --print-pdf OUT.pdf BOOK.dat KEY\n"
                 "       tavrin --print BOOK.dat KEY\n");
    return 2;
}

// message is program text (it names books and files): the terminal reads
// UTF-8.
int Fail(const std::string& message) {
    std::fprintf(stderr, "tavrin: %s\n", platform::kernel::MixedTextToUtf8(message).c_str());
    return 1;
}

}  // namespace

bool IsPrintCommand(int argc, char** argv) {
    return argc > 1 && (std::strcmp(argv[1], kPdfOption) == 0 || std::strcmp(argv[1], kPrinterOption) == 0);
}

int RunPrintCommand(int argc, char** argv) {
    const bool toPdf = std::strcmp(argv[1], kPdfOption) == 0;
    if (argc != (toPdf ? 5 : 4)) return Usage();
    // Names arrive from the shell in UTF-8; the reader works in its own text.
    const std::string pdf = toPdf ? platform::kernel::TextFromOsPath(argv[2]) : std::string();
    const std::string book = platform::kernel::TextFromOsPath(argv[toPdf ? 3 : 2]);
    const std::string key = platform::kernel::TextFromOsPath(argv[toPdf ? 4 : 3]);
    if (toPdf && pdf.empty()) return Usage();

    // Nobody sees this run: the invisible screen serves it, and the job goes
    // to the destination named here, never to a dialog.
    CHeadlessBackend::Install();
    RegisterTavrinResources();
    CTopicPrintJob job;
    std::string error;
    if (!job.OpenBook(book, &error)) return Fail(error);
    std::string text;
    if (!job.TopicText(key, &text)) return Fail("the book \"" + book + "\" has no topic \"" + key + "\"");
    PrintDestination destination;
    destination.kind = PrintDestination::Kind::PdfFile;
    destination.target = pdf.c_str();
    if (!toPdf) {
        const platform::print::PrinterList printers = platform::print::ListPrinters();
        if (!printers.reachable) return Fail(platform::kernel::Utf8ToMixedText(printers.message));
        if (printers.printers.empty() || !printers.printers.front().isDefault)
            return Fail("there is no default printer to print \"" + key + "\" on");
        destination.kind = PrintDestination::Kind::Printer;
        destination.target = platform::kernel::Utf8ToMixedText(printers.printers.front().name).c_str();
    }
    const int pages = job.Print(text, destination, &error);
    if (pages < 0) return Fail(error);
    return 0;
}
