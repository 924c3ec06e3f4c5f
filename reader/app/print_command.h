// Printing from the command line, without a window:
//
//   tavrin --print-pdf OUT.pdf BOOK.dat KEY   the topic KEY of BOOK into OUT.pdf
//   tavrin --print BOOK.dat KEY               the same to the default printer
//
// The topic goes through the reader's own printing (the view's print hooks
// and the framework's page loop) on the invisible screen.  The exit status
// is 0 once the job is complete (the PDF written, or handed to the print
// system), else 1 with a message on standard error that names the book,
// the key, the file or the printer.
#ifndef READER_APP_PRINT_COMMAND_H
#define READER_APP_PRINT_COMMAND_H

// Whether argv asks for printing (its first argument is --print-pdf or
// --print).
bool IsPrintCommand(int argc, char** argv);
// Runs it; the program's exit status.
int RunPrintCommand(int argc, char** argv);

#endif
