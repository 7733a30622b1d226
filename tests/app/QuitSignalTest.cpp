// A headless run that nobody limits ends on SIGINT or SIGTERM the way the window's close button ends it:
// every live behaviour hears OnApplicationQuit, the store is closed, and the exit code is 0.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "support/Process.h"

namespace {

// A child process whose combined output is read as it comes, so the test can wait for a line.
class Child {
public:
    explicit Child(const std::vector<std::string>& args) {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        fd_ = fds[0];
    }
    ~Child() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) close(fd_);
    }
    bool started() const { return pid_ > 0; }
    // Reads until the output holds `text` or the child closes its end.
    bool WaitFor(const std::string& text) {
        while (output.find(text) == std::string::npos)
            if (!ReadSome()) return false;
        return true;
    }
    void Signal(int sig) { kill(pid_, sig); }
    // Reads to the end and reaps the child; its exit code, or -1 when a signal killed it.
    int Finish() {
        while (ReadSome()) {
        }
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string output;

private:
    bool ReadSome() {
        char buf[4096];
        ssize_t n = read(fd_, buf, sizeof buf);
        if (n <= 0) return false;
        output.append(buf, static_cast<size_t>(n));
        return true;
    }
    pid_t pid_ = -1;
    int fd_ = -1;
};

class QuitSignalTest : public ::testing::TestWithParam<int> {};

TEST_P(QuitSignalTest, SignalEndsTheRunThroughTheQuitHandlers) {
    const int sig = GetParam();
    auto dir = std::filesystem::temp_directory_path() /
               ("coaster-quit-" + std::to_string(sig) + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    Child child({COASTER_BINARY, "--headless", "--scene", "Build", "--data-dir", dir.string()});
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.WaitFor("Loaded scene Build")) << child.output;
    child.Signal(sig);
    const int rc = child.Finish();
    EXPECT_EQ(rc, 0) << child.output;
    const auto told = child.output.find("Application quit: ");
    ASSERT_NE(told, std::string::npos) << child.output;
    EXPECT_NE(child.output.compare(told, 20, "Application quit: 0 "), 0) << "the park's behaviours were live";
    EXPECT_LT(told, child.output.find("Ran ")) << "quit handlers run before the run ends";
    std::error_code ec;
    EXPECT_EQ(std::filesystem::exists(dir / "prefs.sqlite-wal", ec)
                  ? std::filesystem::file_size(dir / "prefs.sqlite-wal")
                  : 0u,
              0u)
        << "the store was closed, not abandoned";
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignalTest, ::testing::Values(SIGINT, SIGTERM),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGINT ? "SIGINT" : "SIGTERM");
                         });

}  // namespace
