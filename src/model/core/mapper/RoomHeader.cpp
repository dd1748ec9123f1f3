/*
 * Reads a room as the game finds it in an image. The four hex digits of a room id become a bank
 * $8F address. HeaderReader checks the header's area byte, walks its state conditions up to the
 * default state, follows each state to its enemy-list word in bank $A1 and, when asked, scans each
 * list for its end mark. Every check throws Failure inside the reader, and ReadHeader turns it
 * into the reason of a RoomHeaderRead, so callers see either a header or a reason. ListUsers reads
 * bank $8F once and reuses it for every room's header, and the offset helpers convert between bank
 * addresses, image offsets and Tags.
 */
#include "core/mapper/RoomHeader.hpp"

#include <algorithm>
#include <array>
#include <cctype>

#include "core/image/HexText.hpp"
#include "core/image/RomImage.hpp"
#include "core/mapper/Population.hpp"
#include "core/mapper/RoomIdTable.hpp"
#include "core/mapper/RoomShapes.hpp"

namespace kelt {
namespace {

// Conditions start right after the 11 header bytes. A state's 26 bytes must end inside the bank,
// and its enemy-list word sits 8 bytes into the state.
constexpr std::int64_t kHeaderSize = 11;
constexpr std::int64_t kStateSize = 26;
constexpr std::int64_t kStateListAt = 8;  // the enemy list word in a state
constexpr std::int64_t kBankEnd = 0x10000;
constexpr std::int64_t kBankStart = 0x8000;
// No room of the game tries more than three conditions; a run longer than
// this is not a state list.
constexpr int kMostConditions = 16;
// The longest condition takes 6 bytes (code, a 2-byte parameter, state pointer), so 16 of them
// plus the 2-byte default code give 98 bytes, which is what the header read must cover.
constexpr std::int64_t kLongestStateList = 6 * kMostConditions + 2;
constexpr std::int64_t kScanChunk = 512;

// Formats a place for the failure texts as "$", the bank, ":", and then the address as HexWordText
// gives it.
std::string Address(const char* bank, std::int64_t address) {
    return std::string("$") + bank + ":" + HexWordText(address);
}

// Parameter bytes of each condition; nullopt for a code the game does not have.
std::optional<int> ParameterBytes(std::uint16_t code) {
    switch (code) {
        case kStateArrivedThroughDoor:
            return 2;
        case kStateEventSet:
        case kStateBossBitsSet:
            return 1;
        case kStateMainBossDead:
        case kStateMorphBall:
        case kStateMorphBallAndMissiles:
        case kStatePowerBombs:
        case kStateSpeedBooster:
            return 0;
        default:
            return std::nullopt;
    }
}

struct Failure {
    std::string reason;
};

// Bank $8F as one read, for going over every room's header at once.
struct Bank8F {
    // first is the image offset of $8F:8000, and bytes holds as much of the bank as the file has.
    // Bytes serves a read from it only when the whole range lies inside.
    std::int64_t first = 0;
    std::vector<std::uint8_t> bytes;
};

class HeaderReader {
public:
    HeaderReader(RomImage& image, std::uint16_t address, const Bank8F* bank = nullptr)
        : image_(image), address_(address), bank_(bank) {}

    RoomHeader Read(int gameArea, bool checkLists) {
        // The reasons are made only when a check fails: going over every
        // room must cost no more than its bytes.
        const auto where = [this] { return "the header at " + Address("8F", address_); };
        if (address_ < kBankStart) throw Failure{where() + " lies outside the bank's ROM"};
        const std::int64_t first = Bank8FOffset(address_);
        // The read covers at most the header plus the longest state list, cut at the bank's end.
        // The check below asks only for the header and the first condition code, so a short file
        // still gives a shorter read, and the loop reports where the list runs out.
        const std::int64_t length = std::min(kHeaderSize + kLongestStateList, kBankEnd - address_);
        if (first < image_.FirstOffset() || first + kHeaderSize + 2 > image_.Size())
            throw Failure{where() + " lies past the end of the file"};
        bytes_ = Bytes(first, std::min(length, image_.Size() - first));

        RoomHeader header;
        header.address = address_;
        header.gameArea = bytes_[1];
        if (header.gameArea != gameArea)
            throw Failure{where() + " gives area " + std::to_string(header.gameArea) + ", not " +
                          std::to_string(gameArea) + " as its map"};
        // Each non-default condition is its code, 0 to 2 parameter bytes, then the state's
        // address. For example, an event condition (E612) at byte 11 has its event byte at 13, its
        // state address at 14..15, and the next code at 16.
        std::int64_t at = kHeaderSize;
        for (int n = 0;; ++n) {
            if (n > kMostConditions || at + 2 > static_cast<std::int64_t>(bytes_.size()))
                throw Failure{where() + ": its state conditions do not end with the default state (E5E6)"};
            RoomState state;
            state.code = Word(at);
            if (state.code == kStateDefault) {
                // The default condition carries no pointer: its state data follows its code
                // directly in the header.
                state.stateAddress = static_cast<std::uint16_t>(address_ + at + 2);
                header.states.push_back(state);
                break;
            }
            const auto params = ParameterBytes(state.code);
            if (!params)
                throw Failure{where() + " has the state condition code " + HexWordText(state.code) +
                              ", which the game does not know"};
            if (at + 4 + *params > static_cast<std::int64_t>(bytes_.size()))
                throw Failure{where() + ": its state conditions do not end with the default state (E5E6)"};
            state.parameter = *params == 2 ? Word(at + 2) : *params == 1 ? bytes_[static_cast<std::size_t>(at + 2)] : 0;
            state.stateAddress = Word(at + 2 + *params);
            header.states.push_back(state);
            at += 4 + *params;
        }
        // Every state's list word is read even without checkLists, because FirstStateShown and
        // ListUsers match states on listAddress.
        for (RoomState& state : header.states) state.listAddress = ListOf(state);
        if (checkLists)
            for (RoomState& state : header.states) state.listLength = ListLength(state, header);
        return header;
    }

private:
    std::uint16_t Word(std::int64_t at) const {
        const auto i = static_cast<std::size_t>(at);
        return static_cast<std::uint16_t>(bytes_[i] | bytes_[i + 1] << 8);
    }

    std::vector<std::uint8_t> Bytes(std::int64_t offset, std::int64_t length) {
        if (bank_ && offset >= bank_->first &&
            offset + length <= bank_->first + static_cast<std::int64_t>(bank_->bytes.size())) {
            const auto from = bank_->bytes.begin() + (offset - bank_->first);
            return {from, from + length};
        }
        return image_.ReadRecord(offset, length);
    }

    std::uint16_t ListOf(const RoomState& state) {
        const auto what = [&] {
            return "the " + StateName(state) + " state of the header at " + Address("8F", address_);
        };
        // The whole 26-byte state must lie in the bank, not just its list word. A list word below
        // $8000 is refused because the bank's ROM starts there.
        if (state.stateAddress < kBankStart || state.stateAddress + kStateSize > kBankEnd)
            throw Failure{what() + " lies outside bank $8F"};
        const std::int64_t at = Bank8FOffset(state.stateAddress) + kStateListAt;
        if (at + 2 > image_.Size()) throw Failure{what() + " lies past the end of the file"};
        const auto bytes = Bytes(at, 2);
        const auto word = static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
        if (word < kBankStart)
            throw Failure{what() + " names the enemy list " + Address("A1", word) + ", outside bank $A1"};
        return word;
    }

    // Entries up to the end mark, which must come before the bank's end and
    // before the next list another state of the room starts.
    int ListLength(const RoomState& state, const RoomHeader& header) {
        // Only lists that start after this one bound it. A list shared by two states (equal
        // addresses) does not, so a shared list scans up to the next distinct list or the bank's
        // end.
        std::int64_t limit = kBankEnd;
        for (const RoomState& other : header.states)
            if (other.listAddress > state.listAddress) limit = std::min<std::int64_t>(limit, other.listAddress);
        const auto what = [&] {
            return "the enemy list at " + Address("A1", state.listAddress) + " (" + StateName(state) +
                   ") has no end mark (FFFF) before ";
        };
        std::vector<std::uint8_t> chunk;
        std::int64_t chunkAt = 0;
        // Walks the species words 16 bytes apart and refills the chunk from the current entry
        // whenever the next word would run past it. For example, a mark at listAddress + 0x30
        // returns 3.
        for (std::int64_t entry = state.listAddress; entry + 2 <= limit; entry += kPopulationEntrySize) {
            if (entry + 2 > chunkAt + static_cast<std::int64_t>(chunk.size())) {
                const std::int64_t offset = BankA1Offset(static_cast<std::uint16_t>(entry));
                // A read shorter than the 2-byte word means the file ends before the limit.
                const std::int64_t n = std::min({kScanChunk, limit - entry, image_.Size() - offset});
                if (n < 2) throw Failure{what() + "the end of the file"};
                chunk = image_.ReadRecord(offset, n);
                chunkAt = entry;
            }
            const auto i = static_cast<std::size_t>(entry - chunkAt);
            if ((chunk[i] | chunk[i + 1] << 8) == kPopulationEndMarker)
                return static_cast<int>((entry - state.listAddress) / kPopulationEntrySize);
        }
        throw Failure{what() + (limit == kBankEnd ? "the bank's end" : "the next list, " + Address("A1", limit))};
    }

    RomImage& image_;
    std::uint16_t address_;
    const Bank8F* bank_;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace

// The index is the mapper's area and the value is the game's, so mapper area 2 is game area 3.
// std::array::at throws std::out_of_range for an index past the table.
int GameAreaOf(int mapperArea) {
    static constexpr std::array<int, kAreaCount> kGameArea = {0, 1, 3, 4, 2, 5, 6};
    return kGameArea.at(static_cast<std::size_t>(mapperArea));
}

std::optional<std::uint16_t> RoomHeaderAddress(std::string_view roomId) {
    if (roomId.size() != 4) return std::nullopt;
    for (char c : roomId)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    const auto value = static_cast<std::uint16_t>(HexTextValue(roomId));
    // Swaps the two bytes of the text's value: "5C97" reads as 0x5C97 and becomes $975C.
    return static_cast<std::uint16_t>((value & 0xFF) << 8 | value >> 8);
}

namespace {

// Only a room id that is not four hex digits is refused before reading. Every other failure
// arrives as Failure and becomes the reason.
RoomHeaderRead ReadHeader(RomImage& image, std::string_view roomId, int mapperArea, bool checkLists,
                          const Bank8F* bank) {
    const auto address = RoomHeaderAddress(roomId);
    if (!address) return {std::nullopt, "the room id \"" + std::string(roomId) + "\" is not four hex digits"};
    try {
        return {HeaderReader(image, *address, bank).Read(GameAreaOf(mapperArea), checkLists), {}};
    } catch (const Failure& f) {
        return {std::nullopt, f.reason};
    }
}

}  // namespace

RoomHeaderRead ReadRoomHeader(RomImage& image, std::string_view roomId, int mapperArea, bool checkLists) {
    return ReadHeader(image, roomId, mapperArea, checkLists, nullptr);
}

// Boss bits 1 gets the same name as the main-boss-dead condition. Codes outside the enum get their
// hex word, though Read never keeps such a state.
std::string StateName(const RoomState& state) {
    switch (state.code) {
        case kStateDefault:
            return "Default";
        case kStateArrivedThroughDoor:
            return "Arrived through door " + HexWordText(state.parameter);
        case kStateMainBossDead:
            return "Main boss dead";
        case kStateEventSet:
            if (state.parameter == 0) return "Zebes awake";
            if (state.parameter == 0x0E) return "Time bomb set";
            return "Event " + HexByteText(state.parameter) + " set";
        case kStateBossBitsSet:
            if (state.parameter == 1) return "Main boss dead";
            return "Boss bits " + HexByteText(state.parameter) + " set";
        case kStateMorphBall:
            return "Morph ball";
        case kStateMorphBallAndMissiles:
            return "Morph ball and missiles";
        case kStatePowerBombs:
            return "Power bombs";
        case kStateSpeedBooster:
            return "Speed booster";
        default:
            return "Condition " + HexWordText(state.code);
    }
}

// Bank $8F starts 0x0F * 0x8000 bytes past 0x200 leading bytes, so $8F:91F8 is 0x200 + 0x78000 +
// 0x11F8 = 0x793F8.
std::int64_t Bank8FOffset(std::uint16_t address) { return 0x200 + 0x0F * 0x8000 + (std::int64_t{address} - 0x8000); }
std::int64_t BankA1Offset(std::uint16_t address) { return 0x200 + 0x21 * 0x8000 + (std::int64_t{address} - 0x8000); }

// A list's Tag is its first entry's offset plus 2, which undoes kSpeciesAt. ListAddressOfTag
// inverts it: list $A1:8004 gives Tag 0x108206, and 0x108206 - 2 - 0x108200 gives back 0x8004.
std::int32_t PopulationOffsetOfList(std::uint16_t listAddress) {
    return static_cast<std::int32_t>(BankA1Offset(listAddress) - kSpeciesAt);
}

std::optional<std::uint16_t> ListAddressOfTag(std::int32_t tag) {
    const std::int64_t rel = std::int64_t{tag} + kSpeciesAt - BankA1Offset(0x8000);
    if (rel < 0 || rel >= 0x8000) return std::nullopt;
    return static_cast<std::uint16_t>(0x8000 + rel);
}

// The default state is checked first, so when several states share the Tag's list the default
// wins; otherwise the earliest matching state in game order wins. For example, with states [list
// A, list B, default list B], a Tag of A shows state 0 and a Tag of B shows state 2.
int FirstStateShown(const RoomHeader& header, std::int32_t tag) {
    const auto list = ListAddressOfTag(tag);
    const int fallback = header.DefaultState();
    if (!list || header.states[static_cast<std::size_t>(fallback)].listAddress == *list) return fallback;
    for (int s = 0; s < fallback; ++s)
        if (header.states[static_cast<std::size_t>(s)].listAddress == *list) return s;
    return fallback;
}

std::map<std::uint16_t, std::vector<ListUser>> ListUsers(RomImage& image, const RoomIdTable& ids,
                                                         const std::vector<std::uint16_t>& lists) {
    std::map<std::uint16_t, std::vector<ListUser>> users;
    // Makes an empty entry for each list asked for, so every one appears in the result even with
    // no users, and find below skips lists not asked for.
    for (std::uint16_t list : lists) users[list];
    Bank8F bank;
    bank.first = Bank8FOffset(static_cast<std::uint16_t>(kBankStart));
    // Reads at most $8000 bytes of bank $8F once, and every header read shares them. The lists
    // themselves are not scanned (checkLists is false).
    if (bank.first < image.Size())
        bank.bytes =
            image.ReadRecord(bank.first, std::min<std::int64_t>(kBankEnd - kBankStart, image.Size() - bank.first));
    for (int area = 0; area < kAreaCount; ++area)
        for (int room = 0; room <= kLastRoomIndex[static_cast<std::size_t>(area)]; ++room) {
            const RoomHeaderRead read = ReadHeader(image, ids.Lookup(area, room), area, false, &bank);
            // Rooms whose header does not read are left out without a reason. Users come in area,
            // room and state order.
            if (!read.header) continue;
            for (const RoomState& state : read.header->states)
                if (auto it = users.find(state.listAddress); it != users.end())
                    it->second.push_back({area, room, StateName(state)});
        }
    return users;
}

std::string ListUserText(const ListUser& user) {
    return std::string(Area(user.area).caption) + " room " + std::to_string(user.room) + " (" + user.state + ")";
}

}  // namespace kelt
