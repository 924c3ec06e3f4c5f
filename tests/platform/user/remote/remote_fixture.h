// The fixture of the messaging tests: a socket folder of the test's own, an
// origin window in the test process that answers like a peer, and peer
// programs started and ended per test.
#ifndef TESTS_PLATFORM_USER_REMOTE_REMOTE_FIXTURE_H
#define TESTS_PLATFORM_USER_REMOTE_REMOTE_FIXTURE_H

#include "peer_messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

class RemoteTest : public ::testing::Test {
public:
    // How often each message from WM_USER up reached the origin window.
    static std::map<UINT, int>& Received();

protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the peer program with the test's folder; it is killed at the end.
    pid_t StartPeer(const std::string& title, const char* mode = "answer");
    void KillPeer(pid_t pid);
    // Pumps this program's messages until a top-level window of that title
    // shows up; null after ten seconds.
    HWND WaitForWindow(const std::string& title);
    // Runs work on another thread while this one pumps messages, as a
    // program sitting in its message loop does.
    void WhilePumping(const std::function<void()>& work);
    // A title no other test or run shares.
    std::string Unique(const char* what) const;
    // The path of this program's socket in the folder.
    std::string OwnSocketPath() const;
    std::vector<std::string> FolderEntries() const;

    std::string m_dir;
    std::string m_strOrigin;
    HWND m_hOrigin = nullptr;
    std::vector<pid_t> m_peers;
};

#endif
