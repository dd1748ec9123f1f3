#pragma once
// The action the journal tests interrupt, and what it leaves when it is done.
#include <filesystem>

#include "FaultyFiles.hpp"
#include "TempFile.hpp"
#include "core/image/Journal.hpp"
#include "core/image/RomImage.hpp"

namespace kelt::test::journal {

using test::FaultyFiles;
using test::TempFile;
using Bytes = std::vector<std::uint8_t>;
using Op = FaultyFiles::Op;

inline Bytes Counting(std::size_t n) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 13 + 5);
    return b;
}

// An action of the shape of a species click: it reads, then writes in three
// places far apart (three spans), one of them across a page boundary.
inline void ThreeSpanAction(ImageFile& file) {
    WithImage(file, [](RomImage& img) {
        (void)img.ReadRecord(100, 8);
        img.WriteWord(100, 0xBEEF);
        const std::uint8_t rec[] = {1, 2, 3, 4, 5, 6};
        img.WriteRecord(4093, rec);
        img.WriteByte(9000, 0x77);
    });
}

inline Bytes After(Bytes b) {
    b[100] = 0xEF;
    b[101] = 0xBE;
    for (int i = 0; i < 6; ++i) b[static_cast<std::size_t>(4093 + i)] = static_cast<std::uint8_t>(i + 1);
    b[9000] = 0x77;
    return b;
}

inline bool JournalLeft(const TempFile& f) { return std::filesystem::exists(JournalPathOf(f.Path())); }

// The calls of one clean run of the action, to aim faults at.
inline std::vector<FaultyFiles::Call> CleanRun() {
    TempFile f(Counting(10000));
    FaultyFiles files;
    ImageFile file(f.Path(), files);
    ThreeSpanAction(file);
    return files.calls;
}

}  // namespace kelt::test::journal
