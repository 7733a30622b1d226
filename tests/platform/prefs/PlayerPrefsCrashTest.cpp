#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsTestSupport.h"

namespace {

// Kills and reaps the writer however the test leaves, so no child outlives a failed assertion.
class ChildGuard {
public:
    explicit ChildGuard(pid_t pid) : pid_(pid) {}
    ~ChildGuard() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    ChildGuard(const ChildGuard&) = delete;
    ChildGuard& operator=(const ChildGuard&) = delete;

    int KillAndReap() {
        int status = 0;
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_;
};

class FdGuard {
public:
    explicit FdGuard(int fd) : fd_(fd) {}
    ~FdGuard() { close(fd_); }
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

[[noreturn]] void RunWriter(const std::filesystem::path& file, int reportFd) {
    if (!PlayerPrefs::Open(file)) _exit(2);
    for (int i = 0; i < 10'000'000; ++i) {
        PlayerPrefs::SetInt("k" + std::to_string(i), i);
        // Only reported once SetInt has returned: from here on the write must survive.
        if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
    }
    _exit(0);
}

// Reads one reported index; false at end of stream.
bool ReadIndex(int fd, int& index) {
    size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(&index);
    while (got < sizeof index) {
        const ssize_t n = read(fd, bytes + got, sizeof index - got);
        if (n == 0) return false;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        got += static_cast<size_t>(n);
    }
    return true;
}

using PlayerPrefsCrash = PrefsDirTest;

TEST_F(PlayerPrefsCrash, EveryReturnedWriteSurvivesAKill) {
    // Different kill points land the kill in different phases of a commit.
    for (int killAfter : {200, 233, 318, 401, 457}) {
        SCOPED_TRACE("kill after " + std::to_string(killAfter) + " reported writes");
        const std::filesystem::path runFile = dir / ("run" + std::to_string(killAfter) + ".sqlite");

        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        FdGuard readEnd(fds[0]);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            RunWriter(runFile, fds[1]);
        }
        ChildGuard child(pid);
        close(fds[1]);

        int reported = -1;
        int index = 0;
        while (reported + 1 < killAfter) {
            ASSERT_TRUE(ReadIndex(readEnd.get(), index)) << "the writer stopped early";
            ASSERT_EQ(index, reported + 1);
            reported = index;
        }
        const int status = child.KillAndReap();
        ASSERT_TRUE(WIFSIGNALED(status));
        // What the writer managed to report between our last read and the kill counts too.
        while (ReadIndex(readEnd.get(), index)) {
            ASSERT_EQ(index, reported + 1);
            reported = index;
        }

        {
            RawDb raw(runFile);
            EXPECT_EQ(raw.Rows("PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}}));
        }
        ASSERT_TRUE(PlayerPrefs::Open(runFile));
        for (int i = 0; i <= reported; ++i) {
            ASSERT_EQ(PlayerPrefs::GetInt("k" + std::to_string(i), -1), i) << "key k" << i;
        }
        // A write in flight at the kill may or may not have landed, but never wrongly.
        const std::string next = "k" + std::to_string(reported + 1);
        if (PlayerPrefs::HasKey(next)) {
            EXPECT_EQ(PlayerPrefs::GetInt(next), reported + 1);
        }
        EXPECT_FALSE(PlayerPrefs::HasKey("k" + std::to_string(reported + 2)));
        PlayerPrefs::UseMemoryOnly();
    }
}

}  // namespace
