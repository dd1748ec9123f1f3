#pragma once
// A room as the game itself finds it: the room id names an 11-byte header in
// bank $8F, the header a list of state conditions ending with the default
// state, and each state a word pointing at its enemy list in bank $A1. The
// mapper follows these wherever they hold, so a room edits its own list for
// the state the user picks; a room whose header does not read as one (an
// image laid out otherwise) falls back to its shape's Tag, with the reason.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelt {

class RomImage;
class RoomIdTable;

// The game numbers its areas in another order than the mapper's maps.
int GameAreaOf(int mapperArea);

// Condition codes of the state list.
enum StateCode : std::uint16_t {
    kStateDefault = 0xE5E6,
    kStateArrivedThroughDoor = 0xE5EB,
    kStateMainBossDead = 0xE5FF,
    kStateEventSet = 0xE612,
    kStateBossBitsSet = 0xE629,
    kStateMorphBall = 0xE640,
    kStateMorphBallAndMissiles = 0xE652,
    kStatePowerBombs = 0xE669,
    kStateSpeedBooster = 0xE678,
};

struct RoomState {
    std::uint16_t code = kStateDefault;
    std::uint16_t parameter = 0;     // event number, boss bits or door; 0 when the code takes none
    std::uint16_t stateAddress = 0;  // bank $8F
    std::uint16_t listAddress = 0;   // bank $A1: the enemy list's first entry
    int listLength = 0;              // entries before the end mark
};

struct RoomHeader {
    std::uint16_t address = 0;  // bank $8F
    int gameArea = 0;
    // In the order the game tries them; the default state is the last.
    std::vector<RoomState> states;
    int DefaultState() const { return static_cast<int>(states.size()) - 1; }
};

struct RoomHeaderRead {
    std::optional<RoomHeader> header;
    std::string reason;  // why there is no header; empty when there is one
};

// "F891" (image byte order, as the room id table and the door lines give
// it) is the header at $8F:91F8. nullopt for a text that is not 4 hex digits.
std::optional<std::uint16_t> RoomHeaderAddress(std::string_view roomId);

// Reads and checks the header of a room on the mapper's area `mapperArea`:
// the area byte is that area's, every condition code is known, the list ends
// with the default state, and every state's list lies in bank $A1 with its
// end mark before the bank's end and before the next list of the room. With
// `checkLists` false the lists are not scanned (listLength stays 0).
// A few small reads; never throws for a short file (that is a reason too).
RoomHeaderRead ReadRoomHeader(RomImage& image, std::string_view roomId, int mapperArea, bool checkLists = true);

// What the state list calls a state: "Default", "Zebes awake", ...
std::string StateName(const RoomState& state);

// Image offsets of a place in bank $8F and $A1 (copier header included, as
// every offset of the program's tables).
std::int64_t Bank8FOffset(std::uint16_t address);
std::int64_t BankA1Offset(std::uint16_t address);
// The mapper's offset of a list: two bytes into its first entry, as a Tag.
std::int32_t PopulationOffsetOfList(std::uint16_t listAddress);
// The list a Tag points into; nullopt when the Tag is not in bank $A1.
std::optional<std::uint16_t> ListAddressOfTag(std::int32_t tag);

// The state a room shows first: the one whose list the Tag names (the
// default state when it is one of them), otherwise the default state.
int FirstStateShown(const RoomHeader& header, std::int32_t tag);

// A room and state that use a list.
struct ListUser {
    int area = 0;  // the mapper's
    int room = 0;
    std::string state;
    bool operator==(const ListUser&) const = default;
};
// Every room of the id table (whose header is found) and state, by the list
// it uses, for the lists asked for. Reads the room headers only.
std::map<std::uint16_t, std::vector<ListUser>> ListUsers(RomImage& image, const RoomIdTable& ids,
                                                         const std::vector<std::uint16_t>& lists);
// "Crateria room 20 (Default)".
std::string ListUserText(const ListUser& user);

}  // namespace kelt
