// The program printing from the command line: a topic of a book into a PDF
// (its pages counted by pdfinfo), and what it says and leaves behind when
// the book, the key or the PDF's folder is not there or not writable.
#include "private_cups.h"
#include "test_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs argv with stdout and stderr into files of dir; no shell.
Outcome RunProgram(const std::vector<std::string>& args, const fs::path& dir) {
    Outcome outcome;
    const std::string out = (dir / "stdout").string();
    const std::string err = (dir / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    outcome.out = Slurp(out);
    outcome.err = Slurp(err);
    return outcome;
}

int PdfPages(const fs::path& pdf, const fs::path& dir) {
    const Outcome info = RunProgram({PDFINFO_TOOL, pdf.string()}, dir);
    const size_t at = info.out.find("Pages:");
    if (info.status != 0 || at == std::string::npos) return -1;
    return std::stoi(info.out.substr(at + 6));
}

class PrintCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = tavrin_test::FreshTestDirectory();
        // The program finds its fonts beside itself; its profile must not be
        // touched by printing.
        setenv("TAVRIN_DATA", TAVRIN_PROGRAM_DIR, 1);
        book = std::string(TAVRIN_PROGRAM_DIR) + "/sample.dat";
    }
    Outcome Print(const std::vector<std::string>& args) {
        std::vector<std::string> argv{TAVRIN_PROGRAM};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunProgram(argv, dir);
    }
    fs::path dir;
    std::string book;
};

TEST_F(PrintCommandTest, TopicOfTheSampleBookBecomesAPdf) {
    const fs::path pdf = dir / "topic.pdf";
    const Outcome outcome = Print({"--print-pdf", pdf.string(), book, "900"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(PdfPages(pdf, dir), 1);
    // Nothing beside it: the temporary file was renamed onto the PDF.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);  // + stdout, stderr
}

TEST_F(PrintCommandTest, WhatIsMissingIsNamedAndNoFileIsLeft) {
    const fs::path locked = dir / "locked";
    fs::create_directories(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    const bool canWriteLocked = access(locked.c_str(), W_OK) == 0;  // root writes anywhere
    struct Case {
        const char* what;
        std::string pdf;
        std::string book;
        std::string key;
        std::string named;  // what the message must name
    } cases[] = {
        {"missing key", (dir / "a.pdf").string(), book, "no-such-key", "no-such-key"},
        {"missing book", (dir / "b.pdf").string(), (dir / "gone.dat").string(), "900", (dir / "gone.dat").string()},
        {"missing folder", (dir / "nowhere" / "c.pdf").string(), book, "900", (dir / "nowhere" / "c.pdf").string()},
        {"unwritable folder", (locked / "d.pdf").string(), book, "900", (locked / "d.pdf").string()},
        // Chinese names are told as the terminal spells them (UTF-8).
        {"missing Chinese book", (dir / "e.pdf").string(), (dir / "没有.dat").string(), "900",
         (dir / "没有.dat").string()},
        {"missing Chinese folder", (dir / "无处" / "打印.pdf").string(), book, "900",
         (dir / "无处" / "打印.pdf").string()},
    };
    for (const Case& c : cases) {
        if (std::string(c.what) == "unwritable folder" && canWriteLocked) continue;
        const Outcome outcome = Print({"--print-pdf", c.pdf, c.book, c.key});
        EXPECT_EQ(outcome.status, 1) << c.what;
        EXPECT_NE(outcome.err.find(c.named), std::string::npos) << c.what << ": " << outcome.err;
        EXPECT_FALSE(fs::exists(c.pdf)) << c.what;
    }
    EXPECT_TRUE(fs::is_empty(locked));
    fs::permissions(locked, fs::perms::owner_all);
}

// --print goes to the default printer of the print system the user's
// environment names: here a private scheduler.
TEST_F(PrintCommandTest, PrintGoesToTheDefaultPrinterOrSaysThereIsNone) {
    tavrin_test::CPrivateCups cups;
    if (!cups.Start(dir / "cups")) GTEST_SKIP() << cups.Why();
    Outcome outcome = Print({"--print", book, "900"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("no default printer"), std::string::npos) << outcome.err;

    ASSERT_TRUE(cups.AddPrinter("paper", true));
    outcome = Print({"--print", book, "900"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    const auto jobs = cups.WaitForJobs("paper", 1);
    ASSERT_EQ(jobs.size(), 1u) << cups.ErrorLog();
    EXPECT_EQ(tavrin_test::CPrivateCups::JobType(jobs[0]), "application/pdf");
    EXPECT_EQ(PdfPages(jobs[0], dir), 1);

    cups.Stop();
    outcome = Print({"--print", book, "900"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_FALSE(outcome.err.empty());
}

TEST_F(PrintCommandTest, WrongArgumentsShowTheUsage) {
    const std::vector<std::vector<std::string>> cases = {
        {"--print-pdf"}, {"--print-pdf", (dir / "x.pdf").string(), book}, {"--print"}, {"--print", book, "900", "extra"}};
    for (const auto& args : cases) {
        const Outcome outcome = Print(args);
        EXPECT_EQ(outcome.status, 2) << args.size();
        EXPECT_NE(outcome.err.find("usage:"), std::string::npos) << outcome.err;
    }
    EXPECT_FALSE(fs::exists(dir / "x.pdf"));
}

}  // namespace
