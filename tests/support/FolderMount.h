#pragma once
// Real storage limits for a folder, made with mounts: a read-only bind mount of the folder over itself
// (tests run as root, where file modes stop no write) or a small tmpfs that fills up. Needs the right to
// mount; Unavailable() says why when it is missing, for the test to skip.
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

class FolderMount {
public:
    FolderMount() = default;
    ~FolderMount() { Undo(); }
    FolderMount(const FolderMount&) = delete;
    FolderMount& operator=(const FolderMount&) = delete;

    // Makes `dir` read-only as it is, contents kept.
    bool ReadOnly(const std::filesystem::path& dir) {
        if (!Do(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr)) return false;
        if (mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            why_ = std::string("remounting read-only: ") + std::strerror(errno);
            Undo();
            return false;
        }
        return true;
    }
    // Puts an empty tmpfs of `bytes` over `dir`.
    bool Tmpfs(const std::filesystem::path& dir, size_t bytes) {
        const std::string options = "size=" + std::to_string(bytes);
        return Do("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str());
    }
    // Takes the mount away again (the folder becomes as it was); safe to call twice.
    void Undo() {
        if (dir_.empty()) return;
        umount2(dir_.c_str(), MNT_DETACH);
        dir_.clear();
    }
    [[nodiscard]] const std::string& Unavailable() const { return why_; }

private:
    bool Do(const char* source, const char* target, const char* type, unsigned long flags, const char* data) {
        if (mount(source, target, type, flags, data) != 0) {
            why_ = std::string("mount: ") + std::strerror(errno);
            return false;
        }
        dir_ = target;
        return true;
    }
    std::string dir_;
    std::string why_;
};
