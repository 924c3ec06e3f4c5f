// A private CUPS scheduler for tests: cupsd started by the test in a folder
// of its own (configuration, spool, cache, state, logs and the socket it
// listens on), so no system printer is touched and tests run side by side.
// Its printers use the "capture" backend written here, which keeps each job
// as <folder>/jobs/<printer>-<job>.pdf with the document format the
// scheduler gave it in a .type file beside it.
//
//   tavrin_test::CPrivateCups cups;
//   if (!cups.Start(dir)) GTEST_SKIP() << cups.Why();
//   cups.AddPrinter("paper", true);      // the default
//   ... print (CUPS_SERVER names the socket while cups runs) ...
//   auto jobs = cups.WaitForJobs("paper", 1);
//
// Start points CUPS_SERVER of this process at the scheduler; Stop (also the
// destructor) ends it by its process id and restores CUPS_SERVER, and it
// ends by itself when the test process does.
#ifndef TESTS_SUPPORT_PRIVATE_CUPS_H
#define TESTS_SUPPORT_PRIVATE_CUPS_H

#include "run_program.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavrin_test {

class CPrivateCups {
public:
    CPrivateCups() = default;
    CPrivateCups(const CPrivateCups&) = delete;
    CPrivateCups& operator=(const CPrivateCups&) = delete;
    ~CPrivateCups() { Stop(); }

    static constexpr const char* kCupsd = "/usr/sbin/cupsd";

    // False when cupsd is missing or does not come up; Why() says why.
    bool Start(const std::filesystem::path& folder) {
        namespace fs = std::filesystem;
        m_folder = folder;
        if (access(kCupsd, X_OK) != 0) return Fail(std::string(kCupsd) + " is not installed (package cups-daemon)");
        std::error_code error;
        for (const char* sub : {"root", "spool", "cache", "state", "log", "tmp", "jobs", "bin/backend"})
            fs::create_directories(folder / sub, error);
        m_socket = folder / "cups.sock";
        if (m_socket.string().size() >= sizeof(sockaddr_un{}.sun_path))
            return Fail("the socket path " + m_socket.string() + " is too long");
        // The scheduler's own programs, with our backend beside theirs.
        for (const char* sub : {"daemon", "filter", "notifier", "cgi-bin", "monitor"})
            fs::create_directory_symlink(fs::path("/usr/lib/cups") / sub, folder / "bin" / sub, error);
        const fs::path backend = folder / "bin/backend/capture";
        std::ofstream(backend) << "#!/bin/sh\n"
                                  "# Keeps each job's document where the device URI says.\n"
                                  "[ $# -eq 0 ] && { echo 'direct capture \"Unknown\" \"Test capture\"'; exit 0; }\n"
                                  "out=\"${DEVICE_URI#capture:}-$1\"\n"
                                  "if [ $# -ge 6 ]; then cat \"$6\" > \"$out.part\"; else cat > \"$out.part\"; fi || exit 1\n"
                                  "printf '%s' \"$CONTENT_TYPE\" > \"$out.type\"\n"
                                  "mv \"$out.part\" \"$out.pdf\"\n";
        // Owner-only, so the scheduler runs it as the owner (who can write
        // into this folder) rather than as its unprivileged user.
        chmod(backend.c_str(), 0700);
        std::ofstream(folder / "root/cupsd.conf") << "Listen " << m_socket.string() << "\n"
                                                  << "LogLevel warn\nBrowsing No\nWebInterface No\n"
                                                     "DefaultAuthType None\nMaxJobs 0\n"
                                                     "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                                     "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                                     "    Allow all\n  </Limit>\n</Policy>\n";
        std::ofstream(folder / "root/cups-files.conf")
            << "ServerRoot " << (folder / "root").string() << "\nRequestRoot " << (folder / "spool").string()
            << "\nCacheDir " << (folder / "cache").string() << "\nStateDir " << (folder / "state").string()
            << "\nTempDir " << (folder / "tmp").string() << "\nErrorLog " << (folder / "log/error_log").string()
            << "\nAccessLog " << (folder / "log/access_log").string() << "\nPageLog "
            << (folder / "log/page_log").string() << "\nServerBin " << (folder / "bin").string()
            << "\nDataDir /usr/share/cups\nFileDevice Yes\n";
        const std::string conf = (folder / "root/cupsd.conf").string();
        const std::string files = (folder / "root/cups-files.conf").string();
        std::vector<std::string> args{kCupsd, "-f", "-c", conf, "-s", files};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // The scheduler ends with the test process even when the test dies
        // without stopping it; between fork and exec only calls that are
        // safe there.
        m_pid = fork();
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            execv(kCupsd, argv.data());
            _exit(127);
        }
        if (m_pid < 0) {
            m_pid = 0;
            return Fail("cupsd could not be started");
        }
        if (const char* old = std::getenv("CUPS_SERVER")) m_oldServer = old;
        setenv("CUPS_SERVER", m_socket.c_str(), 1);
        // Ready when the socket takes connections.
        for (int i = 0; i < 200; ++i) {
            if (Accepts()) return true;
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = 0;
                return Fail("cupsd exited at start: " + ErrorLog());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        Stop();
        return Fail("cupsd did not listen on " + m_socket.string() + ": " + ErrorLog());
    }

    void Stop() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status = 0;
            waitpid(m_pid, &status, 0);
            m_pid = 0;
        }
        if (m_oldServer) setenv("CUPS_SERVER", m_oldServer->c_str(), 1);
        else if (!m_socket.empty()) unsetenv("CUPS_SERVER");
        m_oldServer.reset();
    }

    bool Running() const { return m_pid > 0; }
    const std::string& Why() const { return m_why; }
    const std::filesystem::path& Socket() const { return m_socket; }
    std::filesystem::path JobsFolder() const { return m_folder / "jobs"; }

    // A raw queue on the capture backend, accepting jobs.
    bool AddPrinter(const std::string& name, bool makeDefault) {
        const std::string uri = "capture:" + (JobsFolder() / name).string();
        if (!Admin({"lpadmin", "-p", name, "-E", "-v", uri})) return false;
        return !makeDefault || Admin({"lpadmin", "-d", name});
    }
    bool RejectJobs(const std::string& name) { return Admin({"cupsreject", name}); }

    // The captured documents of printer, oldest job first, once count of
    // them are there (or the wait gave up: fewer are answered).
    std::vector<std::filesystem::path> WaitForJobs(const std::string& name, size_t count) const {
        std::vector<std::filesystem::path> found;
        for (int i = 0; i < 400; ++i) {
            found.clear();
            std::error_code error;
            for (const auto& entry : std::filesystem::directory_iterator(JobsFolder(), error)) {
                const std::string file = entry.path().filename().string();
                if (file.rfind(name + "-", 0) == 0 && entry.path().extension() == ".pdf") found.push_back(entry.path());
            }
            if (found.size() >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        std::sort(found.begin(), found.end());
        return found;
    }
    // The document format the scheduler handed a captured job over with.
    static std::string JobType(const std::filesystem::path& job) {
        std::ifstream in(std::filesystem::path(job).replace_extension(".type"));
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string ErrorLog() const {
        std::ifstream in(m_folder / "log/error_log");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    bool Fail(std::string why) {
        m_why = std::move(why);
        return false;
    }
    bool Accepts() const {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", m_socket.c_str());
        const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        close(fd);
        return ok;
    }
    bool Admin(const std::vector<std::string>& args) {
        std::vector<std::string> withServer{args[0], "-h", m_socket.string()};
        withServer.insert(withServer.end(), args.begin() + 1, args.end());
        if (RunProgram(withServer).status == 0) return true;
        return Fail(args[0] + " failed: " + ErrorLog());
    }

    std::filesystem::path m_folder;
    std::filesystem::path m_socket;
    pid_t m_pid = 0;
    std::optional<std::string> m_oldServer;
    std::string m_why;
};

}  // namespace tavrin_test

#endif
