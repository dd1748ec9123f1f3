#pragma once
// The machine's file system, with the time spent in the calls that make
// writes durable (fsync of a file or folder) added up, and apart from it the
// time of every other file call (opening, reading, writing, removing), so
// that a writing action's figure can be split into what the disk costs and
// what the program costs.
#include <chrono>

#include "core/image/FileSystem.hpp"

namespace kelt::bench {

class TimedFiles final : public FileSystem {
    template <typename Call>
    static auto Timed(std::int64_t& ns, Call call) {
        const auto t0 = std::chrono::steady_clock::now();
        const auto r = call();
        ns += std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0).count();
        return r;
    }

public:
    std::int64_t syncNs = 0, otherNs = 0;
    int syncs = 0;

    Handle Open(const std::string& path, Mode mode, unsigned permissions = 0644) override {
        return Timed(otherNs, [&] { return real_.Open(path, mode, permissions); });
    }
    int StatPath(const std::string& path, FileInfo& info, bool followLink) override {
        return Timed(otherNs, [&] { return real_.StatPath(path, info, followLink); });
    }
    int TryLock(Handle h, Lock kind) override {
        return Timed(otherNs, [&] { return real_.TryLock(h, kind); });
    }
    int Stat(Handle h, FileInfo& info) override {
        return Timed(otherNs, [&] { return real_.Stat(h, info); });
    }
    std::int64_t ReadAt(Handle h, void* buffer, std::size_t length, std::int64_t offset) override {
        return Timed(otherNs, [&] { return real_.ReadAt(h, buffer, length, offset); });
    }
    std::int64_t WriteAt(Handle h, const void* buffer, std::size_t length, std::int64_t offset) override {
        return Timed(otherNs, [&] { return real_.WriteAt(h, buffer, length, offset); });
    }
    int Sync(Handle h, bool dataOnly) override {
        ++syncs;
        return Timed(syncNs, [&] { return real_.Sync(h, dataOnly); });
    }
    int Truncate(Handle h, std::int64_t size) override {
        return Timed(otherNs, [&] { return real_.Truncate(h, size); });
    }
    int Close(Handle h) override {
        return Timed(otherNs, [&] { return real_.Close(h); });
    }
    int Remove(const std::string& path) override {
        return Timed(otherNs, [&] { return real_.Remove(path); });
    }
    int Rename(const std::string& from, const std::string& to) override {
        return Timed(otherNs, [&] { return real_.Rename(from, to); });
    }
    int SyncFolder(const std::string& folder) override {
        ++syncs;
        return Timed(syncNs, [&] { return real_.SyncFolder(folder); });
    }
    int MakeFolder(const std::string& folder) override {
        return Timed(otherNs, [&] { return real_.MakeFolder(folder); });
    }
    int ListFolder(const std::string& folder, std::vector<std::string>& names) override {
        return Timed(otherNs, [&] { return real_.ListFolder(folder, names); });
    }
    std::string ErrorText(int negativeError) const override { return real_.ErrorText(negativeError); }

private:
    FileSystem& real_ = SystemFiles();
};

}  // namespace kelt::bench
