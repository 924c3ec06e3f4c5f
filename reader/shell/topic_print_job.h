// CTopicPrintJob: one topic of a book printed without the main window, for
// printing from the command line.  It brings what the view's printing takes
// from the running reader: a document that holds the book (and leaves the
// user's profile alone), the shared text drawer with the font files, and
// the topic host that hands both to the layout.  The printing itself is
// the view's, through the framework's print command, to the destination
// the caller names.
#ifndef READER_SHELL_TOPIC_PRINT_JOB_H
#define READER_SHELL_TOPIC_PRINT_JOB_H

#include <platform/framework/print.h>

#include <memory>
#include <string>

class CTopicPrintJob {
public:
    CTopicPrintJob();
    ~CTopicPrintJob();
    CTopicPrintJob(const CTopicPrintJob&) = delete;
    CTopicPrintJob& operator=(const CTopicPrintJob&) = delete;

    // Opens the book whose .dat file is datPath (program text); FALSE with
    // the reason in *error.
    bool OpenBook(const std::string& datPath, std::string* error);
    // The topic's text as printing takes it; FALSE when the book has no
    // topic under key.
    bool TopicText(const std::string& key, std::string* text);
    // Prints text to destination; the number of pages, or -1 with the
    // reason in *error.
    int Print(const std::string& text, const PrintDestination& destination, std::string* error);

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

#endif
