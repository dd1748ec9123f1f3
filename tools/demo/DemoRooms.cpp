/*
 * LayOutRooms writes each room's header at its bank $8F address, followed by its conditional
 * states and the default mark, and a 26-byte state record for each state. Lists then fills every
 * distinct enemy list address in bank $A1 with 16-byte entries drawn from an Lcg seeded by `seed`,
 * stopping before the next list, and ends each with 0xFFFF.
 */
#include "DemoRooms.hpp"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>

#include "core/image/HexText.hpp"
#include "DemoBytes.hpp"
#include "core/image/WordBytes.hpp"
#include "core/mapper/RoomHeader.hpp"

namespace kelt::demo {
namespace {

void Put(std::vector<std::uint8_t>& img, std::int64_t at, std::initializer_list<int> bytes) {
    for (int b : bytes) img.at(static_cast<std::size_t>(at++)) = static_cast<std::uint8_t>(b);
}

// 26 bytes: only the enemy list word means anything to KELT; the rest is
// made up but plausible (a tileset, a music track, the FX and graphics words).
void State(std::vector<std::uint8_t>& img, std::uint16_t state, std::uint16_t list, int n) {
    const std::int64_t at = Bank8FOffset(state);
    // Zeroing all 26 bytes first means the bytes not set below are 0 whatever the image held
    // before.
    for (int i = 0; i < 26; ++i) Put(img, at + i, {0});
    Put(img, at, {0x00, 0x80 + n % 0x40, 0xC2, n % 0x1C, 0x09, n % 8});
    PutWord(img, at + 6, 0x8000 + 0x10 * (n % 0x100));  // FX
    PutWord(img, at + 8, list);
    PutWord(img, at + 10, 0x8000 + 0x20 * (n % 0x200));  // enemy graphics set
}

void Lists(std::vector<std::uint8_t>& img, std::uint32_t seed) {
    Lcg rng{seed};
    const std::vector<std::uint16_t> lists = GameListAddresses();
    for (std::size_t k = 0; k < lists.size(); ++k) {
        const std::int64_t start = lists[k];
        // The last list runs up to kListsEnd.
        const std::int64_t next = k + 1 < lists.size() ? lists[k + 1] : kListsEnd;
        const std::int64_t room = next - start;
        // The addresses are distinct and ascending, so a gap smaller than 2 can only come from the
        // last list and kListsEnd; the end word would not fit.
        if (room < 2) throw std::logic_error("the enemy lists overlap at $A1:" + HexWordText(start));
        // Three bytes are kept for the end word and the count byte. For a gap of 35: (35-3)/16 = 2
        // entries, then end word and count fill 32+3 = 35 bytes. For a gap of 2: no entries.
        const int count = static_cast<int>(std::max<std::int64_t>(0, (room - 3) / 16));
        const std::int64_t at = BankA1Offset(lists[k]);
        for (int j = 0; j < count; ++j) {
            PutMadeUpEntry(img, at + 16 * j, rng);
        }
        PutWord(img, at + 16 * count, 0xFFFF);
        // The first list, and any that ends right before the next, is a bare end mark.
        if (16 * count + 3 <= room) Put(img, at + 16 * count + 2, {count > 2 ? 2 : 0});
    }
}

}  // namespace

std::vector<std::uint16_t> GameListAddresses() {
    // The set drops lists shared by several states and sorts the rest, so each list's gap can be
    // measured to the next.
    std::set<std::uint16_t> lists;
    for (const DemoRoom& r : GameRooms()) {
        lists.insert(r.defaultList);
        for (int c = 0; c < r.conditionCount; ++c) lists.insert(r.conditions[static_cast<std::size_t>(c)].list);
    }
    return {lists.begin(), lists.end()};
}

void LayOutRooms(std::vector<std::uint8_t>& img, std::uint32_t seed) {
    int n = 0;
    for (const DemoRoom& r : GameRooms()) {
        const std::int64_t at = Bank8FOffset(r.header);
        Put(img, at, {n % 0x100, r.gameArea, n % 0x30, n % 0x20, 1 + n % 4, 1 + n % 3, 0x70, 0xA0, 0x00});
        PutWord(img, at + 9, r.doorList);
        // Conditions start after the 9 header bytes and the door list word.
        std::int64_t c = at + 11;
        for (int k = 0; k < r.conditionCount; ++k) {
            const DemoCondition& cond = r.conditions[static_cast<std::size_t>(k)];
            PutWord(img, c, cond.code);
            c += 2;
            // Only these two codes carry a parameter byte between the code and the state word.
            if (cond.code == kStateEventSet || cond.code == kStateBossBitsSet) Put(img, c++, {cond.parameter});
            PutWord(img, c, cond.state);
            c += 2;
            State(img, cond.state, cond.list, n + k + 1);
        }
        PutWord(img, c, kStateDefault);
        // The default state must begin right after the default mark word, or the tables disagree.
        if (c + 2 != Bank8FOffset(r.defaultState))
            throw std::logic_error("the default state of room $8F:" + HexWordText(r.header) + " is not where it is");
        State(img, r.defaultState, r.defaultList, n);
        ++n;
    }
    Lists(img, seed);
}

}  // namespace kelt::demo
