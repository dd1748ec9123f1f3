#pragma once
// The real file system with a record of every call, and one call of choice
// made to fail (an error, a short write then an error) or to end the process
// there, as a crash of KELT would at that point. The calls made before it
// have reached the file through the page cache, so this is not a power cut,
// which can also lose writes that were not yet synced.
#include <cerrno>
#include <chrono>
#include <thread>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/image/FileSystem.hpp"

namespace kelt::test {

class FaultyFiles final : public FileSystem {
public:
    enum class Op {
        Open,
        Stat,
        Read,
        Write,
        Sync,
        Close,
        Remove,
        Rename,
        SyncFolder,
        MakeFolder,
        List,
        StatPath,
        Lock,
        Truncate
    };
    // Pause: the call waits pauseMs, then goes on as normal (another
    // process meanwhile finds the file as this one left it).
    enum class Fault { Eio, Enospc, ShortThenEio, Crash, Pause };
    struct Call {
        Op op;
        std::string name;  // the file's or folder's last path part
    };

    // The call with this index in calls (counted from 0) fails as said.
    void Arm(std::size_t index, Fault fault) {
        armed_ = index;
        fault_ = fault;
    }
    std::vector<Call> calls;
    int pauseMs = 0;
    // Called when the paused call is reached, before the pause.
    void (*onPause)() = nullptr;

    Handle Open(const std::string& path, Mode mode, unsigned permissions = 0644) override {
        if (const int err = Enter(Op::Open, NameOf(path)); err) return err;
        const Handle h = real_.Open(path, mode, permissions);
        if (h >= 0) names_[h] = NameOf(path);
        return h;
    }
    int Stat(Handle h, FileInfo& info) override {
        if (const int err = Enter(Op::Stat, names_[h]); err) return err;
        return real_.Stat(h, info);
    }
    int StatPath(const std::string& path, FileInfo& info, bool followLink) override {
        if (const int err = Enter(Op::StatPath, NameOf(path)); err) return err;
        return real_.StatPath(path, info, followLink);
    }
    int TryLock(Handle h, Lock kind) override {
        if (const int err = Enter(Op::Lock, names_[h]); err) return err;
        return real_.TryLock(h, kind);
    }
    std::int64_t ReadAt(Handle h, void* b, std::size_t n, std::int64_t at) override {
        if (const int err = Enter(Op::Read, names_[h]); err) return err;
        return real_.ReadAt(h, b, n, at);
    }
    std::int64_t WriteAt(Handle h, const void* b, std::size_t n, std::int64_t at) override {
        const bool shortHere = calls.size() == armed_ && fault_ == Fault::ShortThenEio;
        if (const int err = Enter(Op::Write, names_[h]); err) return err;
        if (shortHere) {
            if (n < 2) return -EIO;  // a single byte cannot be cut short
            armed_ = calls.size();   // the call that carries on fails
            fault_ = Fault::Eio;
            return real_.WriteAt(h, b, n / 2, at);
        }
        return real_.WriteAt(h, b, n, at);
    }
    int Sync(Handle h, bool dataOnly) override {
        if (const int err = Enter(Op::Sync, names_[h]); err) return err;
        return real_.Sync(h, dataOnly);
    }
    int Truncate(Handle h, std::int64_t size) override {
        if (const int err = Enter(Op::Truncate, names_[h]); err) return err;
        return real_.Truncate(h, size);
    }
    int Close(Handle h) override {
        const std::string name = names_[h];
        names_.erase(h);
        // The descriptor is gone whatever close() reports.
        const int rc = real_.Close(h);
        if (const int err = Enter(Op::Close, name); err) return err;
        return rc;
    }
    int Remove(const std::string& path) override {
        if (const int err = Enter(Op::Remove, NameOf(path)); err) return err;
        return real_.Remove(path);
    }
    int Rename(const std::string& from, const std::string& to) override {
        if (const int err = Enter(Op::Rename, NameOf(to)); err) return err;
        return real_.Rename(from, to);
    }
    int SyncFolder(const std::string& folder) override {
        if (const int err = Enter(Op::SyncFolder, NameOf(folder)); err) return err;
        return real_.SyncFolder(folder);
    }
    int MakeFolder(const std::string& folder) override {
        if (const int err = Enter(Op::MakeFolder, NameOf(folder)); err) return err;
        return real_.MakeFolder(folder);
    }
    int ListFolder(const std::string& folder, std::vector<std::string>& names) override {
        if (const int err = Enter(Op::List, NameOf(folder)); err) return err;
        return real_.ListFolder(folder, names);
    }

private:
    // Records the call; 0 to go on, or the error to answer with.
    int Enter(Op op, const std::string& name) {
        const bool hit = calls.size() == armed_;
        calls.push_back({op, name});
        if (!hit) return 0;
        switch (fault_) {
            case Fault::Crash:
                std::_Exit(0);
            case Fault::Pause:
                if (onPause) onPause();
                std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
                return 0;
            case Fault::Enospc:
                return -ENOSPC;
            case Fault::ShortThenEio:
                return op == Op::Write ? 0 : -EIO;
            case Fault::Eio:
                return -EIO;
        }
        return -EIO;
    }

    FileSystem& real_ = SystemFiles();
    std::map<Handle, std::string> names_;
    std::size_t armed_ = SIZE_MAX;
    Fault fault_ = Fault::Eio;
};

// The real file system, counting calls as FaultyFiles does, on a disk that
// takes no write, sync, truncate or folder sync from call `from` on (the
// putting back included): a disk that died, or filled up for good.
class DeadDisk final : public FileSystem {
public:
    explicit DeadDisk(std::size_t from) : from_(from) {}
    Handle Open(const std::string& p, Mode m, unsigned perm = 0644) override { return ++k_, real_.Open(p, m, perm); }
    int Stat(Handle h, FileInfo& i) override { return ++k_, real_.Stat(h, i); }
    int StatPath(const std::string& p, FileInfo& i, bool f) override { return ++k_, real_.StatPath(p, i, f); }
    int TryLock(Handle h, Lock k) override { return ++k_, real_.TryLock(h, k); }
    std::int64_t ReadAt(Handle h, void* b, std::size_t n, std::int64_t at) override {
        return ++k_, real_.ReadAt(h, b, n, at);
    }
    std::int64_t WriteAt(Handle h, const void* b, std::size_t n, std::int64_t at) override {
        return Dead() ? -EIO : real_.WriteAt(h, b, n, at);
    }
    int Sync(Handle h, bool d) override { return Dead() ? -EIO : real_.Sync(h, d); }
    int Truncate(Handle h, std::int64_t s) override { return Dead() ? -EIO : real_.Truncate(h, s); }
    int Close(Handle h) override { return ++k_, real_.Close(h); }
    int Remove(const std::string& p) override { return ++k_, real_.Remove(p); }
    int Rename(const std::string& a, const std::string& b) override { return ++k_, real_.Rename(a, b); }
    int SyncFolder(const std::string& d) override { return Dead() ? -EIO : real_.SyncFolder(d); }
    int MakeFolder(const std::string& d) override { return ++k_, real_.MakeFolder(d); }
    int ListFolder(const std::string& d, std::vector<std::string>& n) override { return ++k_, real_.ListFolder(d, n); }

private:
    bool Dead() { return k_++ >= from_; }
    FileSystem& real_ = SystemFiles();
    std::size_t from_, k_ = 0;
};

inline const char* OpName(FaultyFiles::Op op) {
    static const char* names[] = {"open",   "stat",       "read",  "write", "sync",     "close", "remove",
                                  "rename", "syncfolder", "mkdir", "list",  "statpath", "lock",  "truncate"};
    return names[static_cast<int>(op)];
}

}  // namespace kelt::test
