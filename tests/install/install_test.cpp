// The installed tree: `cmake --install` into a fresh prefix (never the one
// the build was configured for), then the installed reader run there as a
// user would, on the headless screen.  It must find its library, fonts and
// book through its own folder, and keep its profile in the configuration
// folder, since the program's folder is not the user's to write.
#include <platform/gdi/surface.h>
#include <platform/headless/png_snapshot.h>

#include "test_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct RunResult {
    int exitCode = -1;
    std::string output;  // standard output and error together
};

// Runs argv with exactly the given environment in folder `cwd`, as
// `runAs` when that is not our own user; output goes to a file in cwd.
RunResult RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& cwd,
               uid_t runAs) {
    const fs::path log = cwd / "output.txt";
    const pid_t child = fork();
    if (child == 0) {
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (fd < 0 || dup2(fd, 1) < 0 || dup2(fd, 2) < 0 || chdir(cwd.c_str()) != 0) _exit(126);
        if (runAs != getuid() && (setgroups(0, nullptr) != 0 || setgid(kNoGroup) != 0 || setuid(runAs) != 0))
            _exit(126);
        std::vector<char*> args, vars;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        for (const std::string& e : env) vars.push_back(const_cast<char*>(e.c_str()));
        args.push_back(nullptr);
        vars.push_back(nullptr);
        execve(args[0], args.data(), vars.data());
        _exit(127);
    }
    RunResult run;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    run.output = ReadText(log);
    return run;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Every file and link under root, relative to it.
std::set<std::string> FilesUnder(const fs::path& root) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_directory()) files.insert(entry.path().lexically_relative(root).string());
    }
    return files;
}

class InstalledTree : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = tavrin_test::FreshTestDirectory();
        m_prefix = m_root / "p";
        const RunResult install = RunProgram({TAVRIN_CMAKE, "--install", TAVRIN_BUILD_DIR, "--prefix", m_prefix.string()},
                                       {"PATH=/usr/bin:/bin"}, m_root, getuid());
        ASSERT_EQ(install.exitCode, 0) << install.output;
        // The program's folder is nobody's to write but root's, and root
        // may write anywhere: as root the reader runs as nobody.
        m_user = getuid() == 0 ? kNobody : getuid();
        fs::permissions(m_prefix / "bin", fs::perms::owner_write, fs::perm_options::remove);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(m_prefix / "bin", fs::perms::owner_write, fs::perm_options::add, ignored);
    }

    // A folder the reader's user may write.
    fs::path WritableFolder(const char* name) {
        const fs::path dir = m_root / name;
        fs::create_directories(dir);
        fs::permissions(dir, fs::perms::all);
        return dir;
    }

    // The installed reader on the installed sample book; extra variables
    // are added to a minimal environment.
    RunResult RunReader(const fs::path& work, const fs::path& config, const std::vector<std::string>& extra = {}) {
        std::vector<std::string> env = {"PATH=/usr/bin:/bin", "HOME=" + work.string(),
                                        "XDG_CONFIG_HOME=" + config.string(), "TAVRIN_BACKEND=headless",
                                        "TAVRIN_SNAPSHOT=" + (work / "screen.png").string()};
        env.insert(env.end(), extra.begin(), extra.end());
        // A sanitizer build's reader runs under the settings its tests run under.
        for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
            if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
        }
        return RunProgram({(m_prefix / "bin" / "tavrin").string(), SampleBook().string()}, env, work, m_user);
    }

    fs::path SampleBook() const { return m_prefix / "share" / "tavrin" / "sample.dat"; }

    fs::path m_root;
    fs::path m_prefix;
    uid_t m_user = 0;
};

TEST_F(InstalledTree, HoldsTheProgramsDataDesktopEntryAndIcons) {
    std::set<std::string> wanted = {
        "bin/tavrin", "bin/orpex", "bin/tavrin-mkbook", "bin/tavrin-mkmedia", "bin/tavrin-mkfonts",
        "bin/tavrin-mktables", "bin/tavrin-search", "lib/tavrin/liborpex.so.1",
        "share/applications/tavrin.desktop", "share/mime/packages/tavrin.xml"};
    for (const char* name : {"HZA.16", "ASCII.bin", "cclib.24", "iptabs.i__", "iptabs.t__", "PYIndex", "sample.dat",
                             "sample.ref", "sample.idx", "sample.mmd", "river.bmp", "user-guide.html"})
        wanted.insert(std::string("share/tavrin/") + name);
    // The dictionary program is installed when the build has it.
    const std::string dictionary = TAVRIN_DICTIONARY_PROGRAM;
    if (!dictionary.empty()) wanted.insert("bin/" + dictionary);
    const int sizes[] = {16, 32, 48, 64, 128, 256};
    for (int size : sizes) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        wanted.insert("share/icons/hicolor/" + folder + "/apps/tavrin.png");
    }
    const std::set<std::string> installed = FilesUnder(m_prefix);
    for (const std::string& name : wanted) EXPECT_EQ(installed.count(name), 1u) << name << " is not installed";
    // No programs or libraries the build makes only for itself (tests,
    // benchmarks, the platform demo).
    for (const std::string& name : installed) {
        const bool program = name.rfind("bin/", 0) == 0;
        const bool library = name.rfind("lib/", 0) == 0;
        if (program || library) {
            EXPECT_TRUE(wanted.count(name) != 0 || name.rfind("lib/tavrin/liborpex.so.", 0) == 0)
                << name << " is installed but not expected";
        }
    }
    for (const char* program : {"bin/tavrin", "bin/orpex", "bin/tavrin-mkbook"}) {
        EXPECT_EQ(::access((m_prefix / program).c_str(), X_OK), 0) << program;
    }

    for (int size : sizes) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        CSurface icon;
        ASSERT_TRUE(ReadPngSnapshot((m_prefix / "share/icons/hicolor" / folder / "apps/tavrin.png").string(), icon))
            << size;
        EXPECT_EQ(icon.Width(), size);
        EXPECT_EQ(icon.Height(), size);
    }

    const std::string entry = ReadText(m_prefix / "share/applications/tavrin.desktop");
    EXPECT_NE(entry.find("\nExec=tavrin %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=tavrin\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("MimeType=application/x-tavrin-book;"), std::string::npos) << entry;
    EXPECT_NE(ReadText(m_prefix / "share/mime/packages/tavrin.xml").find("pattern=\"*.dat\""), std::string::npos);
}

TEST_F(InstalledTree, DesktopEntryIsValid) {
    const std::string validator = TAVRIN_DESKTOP_FILE_VALIDATE;
    if (validator.empty()) GTEST_SKIP() << "desktop-file-validate is not installed (Debian desktop-file-utils)";
    const RunResult check = RunProgram({validator, (m_prefix / "share/applications/tavrin.desktop").string()},
                                 {"PATH=/usr/bin:/bin"}, m_root, getuid());
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_EQ(check.output, "");
}

// The book bar at the top of the content pane: the book's name in the
// 16-dot font, nothing that changes from run to run.
std::vector<COLORREF> BookBar(const CSurface& screen) {
    std::vector<COLORREF> pixels;
    for (int y = 74; y < 90 && y < screen.Height(); ++y)
        for (int x = 0; x < 200 && x < screen.Width(); ++x) pixels.push_back(screen.Pixel(x, y));
    return pixels;
}

TEST_F(InstalledTree, ReaderFindsItsDataAndKeepsItsProfileInTheConfigurationFolder) {
    const fs::path work = WritableFolder("work");
    const fs::path config = WritableFolder("config");
    const RunResult run = RunReader(work, config);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Lower(run.output).find("cannot find"), std::string::npos) << run.output;
    EXPECT_EQ(Lower(run.output).find("not found"), std::string::npos) << run.output;

    // The profile: in the configuration folder, naming the book it opened;
    // none beside the program.
    const std::string profile = ReadText(config / "tavrin" / "tavrin.ini");
    EXPECT_NE(profile.find("LastBookName=" + SampleBook().string() + "\n"), std::string::npos) << profile;
    for (const std::string& name : FilesUnder(m_prefix / "bin")) {
        EXPECT_EQ(name.find(".ini"), std::string::npos) << name;
    }
    EXPECT_FALSE(fs::exists(work / "tavrin.ini"));

    // The fonts came from the installed data folder: the same run with the
    // data folder pointed elsewhere draws the book's name differently.
    CSurface withData;
    ASSERT_TRUE(ReadPngSnapshot((work / "screen.png").string(), withData));
    const fs::path empty = WritableFolder("empty");
    const RunResult without = RunReader(work, WritableFolder("config2"), {"TAVRIN_DATA=" + empty.string()});
    EXPECT_EQ(without.exitCode, 0) << without.output;
    CSurface withoutData;
    ASSERT_TRUE(ReadPngSnapshot((work / "screen.png").string(), withoutData));
    ASSERT_FALSE(BookBar(withData).empty());
    EXPECT_NE(BookBar(withData), BookBar(withoutData));
}

}  // namespace
