// The desktop's print system (CUPS): its printers and sending a finished
// PDF to one.  The scheduler is the one the user's configuration names:
// CUPS_SERVER, else the client.conf of CUPS_SERVERROOT or ~/.cups, else the
// local one; the environment is read again at each call, so a change takes
// effect at once.  Names and messages are UTF-8 as the print system gives
// them.
#ifndef PLATFORM_PRINT_PRINT_SERVICE_H
#define PLATFORM_PRINT_PRINT_SERVICE_H

#include <string>
#include <vector>

namespace platform::print {

struct PrinterInfo {
    std::string name;
    std::string description;  // the printer's own info text, may be empty
    bool isDefault = false;
};

struct PrinterList {
    std::vector<PrinterInfo> printers;  // the default first, then by name
    // False when the scheduler could not be reached; message says so.
    bool reachable = true;
    std::string message;
};

PrinterList ListPrinters();
// The default printer's name; empty when there is none or no scheduler.
std::string DefaultPrinter();

struct PrintResult {
    bool ok = false;
    int job = 0;          // the scheduler's job number
    std::string message;  // why it failed, naming the printer
};

// Sends the PDF at osPath (an OS file name) as one job of document format
// application/pdf.  A scheduler that is not running, an unknown printer or
// one that refuses jobs fails with a message.
PrintResult PrintPdfFile(const std::string& printer, const std::string& osPath, const std::string& title);

}  // namespace platform::print

#endif
