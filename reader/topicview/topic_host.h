// What the topic view needs from the program around it: the shared text
// drawer, the term of the last global search, the open book's path and
// media container, and the profile's path.  The main frame installs one
// host for the program; until then (and in tests that install none) every
// answer is empty, which the topic view treats as "not there".
#ifndef READER_TOPICVIEW_TOPIC_HOST_H
#define READER_TOPICVIEW_TOPIC_HOST_H

#include <string>

class CMediaContainer;
class CTextDrawer;

class CTopicHost {
public:
    virtual ~CTopicHost() = default;
    // The main frame's drawer; null while there is none.
    virtual CTextDrawer* TextDrawer() { return nullptr; }
    // The text of the last global search; empty when there was none.
    virtual std::string SearchTerm() { return {}; }
    // The open book's .dat path; empty when no book is open.
    virtual std::string BookPath() { return {}; }
    // The open book's media container; null when it has none.
    virtual const CMediaContainer* MediaContainer() { return nullptr; }
    // The reader's profile file; media files default to its directory.
    virtual std::string ProfilePath() { return {}; }
};

// The installed host, never null (a default host that answers nothing
// stands in while none is installed).  Not owned.
CTopicHost& TopicHost();
// Installs host (null: back to the default).  Returns the previous one, or
// null when the default was installed.
CTopicHost* SetTopicHost(CTopicHost* host);

#endif
