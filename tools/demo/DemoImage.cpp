#include "DemoImage.hpp"

#include "DemoRooms.hpp"

#include <algorithm>
#include <array>
#include <fstream>
#include <set>
#include <stdexcept>

#include "core/image/ImageChoice.hpp"
#include "DemoBytes.hpp"
#include "core/image/WordBytes.hpp"
#include "DemoSpecies.hpp"
#include "core/introtext/IntroCharTable.hpp"
#include "core/introtext/IntroRegion.hpp"
#include "core/introtext/IntroText.hpp"
#include "core/mapper/RoomIdTable.hpp"
#include "core/mapper/RoomShapes.hpp"
#include "core/palette/SuitLoadingCopies.hpp"
#include "core/species/SpeciesCatalogue.hpp"
#include "core/species/SpeciesRecordPlace.hpp"

namespace kelt::demo {
namespace {

void PutByte(std::vector<std::uint8_t>& img, std::int64_t at, int v) {
    img.at(static_cast<std::size_t>(at)) = static_cast<std::uint8_t>(v);
}

void Species(std::vector<std::uint8_t>& img, Lcg& rng) {
    for (const SpeciesEntry& e : SpeciesCatalogue()) {
        const bool boss = e.width >= 1500 || e.height >= 1500;
        const int hp = boss ? rng.Range(40, 240) * 50 : rng.Range(2, 60) * 10;
        const int damage = boss ? rng.Range(6, 24) * 5 : rng.Range(1, 16) * 5;
        // Drawn for every species, so the rest of the demo stays as it was;
        // PutGameSpecies then puts the game's values over them.
        const std::array<int, 4> fields = {hp, damage, std::max(4, e.width / 60), std::max(4, e.height / 60)};
        for (int f = 0; f < SpeciesFieldsOwned(e.offset); ++f)
            PutWord(img, e.offset + 2 * f, fields[static_cast<std::size_t>(f)]);
    }
}

void Settings(std::vector<std::uint8_t>& img) {
    PutWord(img, 0xB4CE, 199);   // starting energy
    PutWord(img, 0xB4E0, 5);     // super missiles
    PutWord(img, 0xB4E9, 2);     // power bombs
    PutByte(img, 0x200E, 0x30);  // Ceres escape: BCD seconds, minutes (01:30)
    PutByte(img, 0x200F, 0x01);
    PutByte(img, 0x2021, 0x45);  // Zebes escape: 02:45
    PutByte(img, 0x2022, 0x02);
    PutWord(img, 0x1328ED, 120);  // hits to end the Ceres fight
    PutWord(img, 0x372BC, 6);     // small energy
    PutWord(img, 0x372CB, 25);    // big energy
    PutWord(img, 0x372DA, 2);     // power bomb
    PutWord(img, 0x372E9, 3);     // missile
    PutWord(img, 0x372F8, 2);     // super missile
}

int Colour(int r, int g, int b) { return (b << 10) | (g << 5) | r; }

void SuitPalette(std::vector<std::uint8_t>& img, std::int64_t at, int hueR, int hueG, int hueB) {
    for (int i = 0; i < 16; ++i) {
        const int shade = i == 0 ? 0 : 4 + (i * 27) / 15;
        PutWord(
            img, at + 2 * i,
            Colour(std::min(31, hueR * shade / 31), std::min(31, hueG * shade / 31), std::min(31, hueB * shade / 31)));
    }
}

void Suits(std::vector<std::uint8_t>& img) {
    struct Suit {
        std::int64_t colours, palettes, copy;
        int r, g, b;
    };
    const Suit suits[] = {{0xD9600, 0xD9A20, 0x6DEA4, 31, 22, 6},
                          {0xD9720, 0xD9B20, 0x6E00A, 31, 12, 20},
                          {0xD9A00, 0xD9C20, 0x6E170, 20, 10, 31}};
    for (const Suit& s : suits) {
        SuitPalette(img, s.colours, s.r, s.g, s.b);
        for (int k = 0; k < 7; ++k)  // flashes and charge: the same suit, lighter
            SuitPalette(img, s.palettes + 32 * k, std::min(31, s.r + k * 2), std::min(31, s.g + k * 2),
                        std::min(31, s.b + k * 2));
        SuitPalette(img, s.copy, s.r, s.g, s.b);
        // The loading effect's four further copies hold the same colours.
        if (const auto further = SuitFurtherCopies(static_cast<std::int32_t>(s.copy)))
            for (const std::int32_t at : *further) SuitPalette(img, at, s.r, s.g, s.b);
    }
}

constexpr const char* kIntroLines[] = {
    "THIS IS A DEMO IMAGE MADE FOR KELT.",
    "ONLY ITS ENEMY STATS ARE REAL.",
    "OVERWRITE ANY LETTER AND SAVE!",
};

int CharCode(char c) {
    if (c >= 'A' && c <= 'Z') return 0xD685 + 6 * (c - 'A');
    if (c >= '0' && c <= '9') return 0xD721 + 6 * (c - '0');
    switch (c) {
        case '.':
            return 0xD75D;
        case ',':
            return 0xD763;
        case '\'':
            return 0xD76F;
        case '!':
            return 0xD77B;
        default:
            return 0xD67D;  // space
    }
}

// The intro as records of (line value, code): pages of three lines, the line
// value counting 1..3 on each page so that every line starts a new line of
// text; one record carries a code without a character.
std::vector<std::pair<int, int>> IntroRecords() {
    constexpr auto kRecords = static_cast<std::size_t>(kIntroRecordCount);
    std::vector<std::pair<int, int>> recs;
    int page = 0;
    while (recs.size() < kRecords) {
        for (int line = 0; line < 3 && recs.size() < kRecords; ++line) {
            std::string text = kIntroLines[line];
            if (line == 0) text = "PAGE " + std::to_string(page + 1) + ". " + text;
            for (char c : text) {
                if (recs.size() == kRecords) break;
                recs.emplace_back(line + 1, CharCode(c));
            }
        }
        ++page;
    }
    recs[100].second = 0xD769;  // the game's decimal point
    // As in the game: the windows where the script starts its next page hold
    // that instruction's pointer, and the window after each the code that
    // draws nothing. Neither is a character.
    for (const std::size_t k : {172u, 329u, 454u, 589u, 747u}) {
        recs[k].second = 0x9A2B + static_cast<int>(k);
        recs[k + 1].second = kIntroNothingCode;
    }
    return recs;
}

void Intro(std::vector<std::uint8_t>& img) {
    const auto recs = IntroRecords();
    for (std::size_t k = 0; k < recs.size(); ++k) {
        const std::int64_t at = kIntroTextOffset + kIntroRecordSize * static_cast<std::int64_t>(k);
        PutByte(img, at, recs[k].first);                 // row
        PutWord(img, at + 1, recs[k].second);            // character instruction
        PutWord(img, at + 3, 8);                         // next record's timer
        PutByte(img, at + 5, static_cast<int>(k % 28));  // next record's column
    }
}

void Populations(std::vector<std::uint8_t>& img, Lcg& rng) {
    std::set<std::int32_t> offsets;
    for (int a = 0; a < kAreaCount; ++a)
        for (const RoomShape& r : RoomShapeTable(a)) offsets.insert(r.populationOffset);
    for (auto it = offsets.begin(); it != offsets.end(); ++it) {
        const std::int64_t start = *it - 2;
        const auto next = std::next(it);
        const std::int64_t room = next == offsets.end() ? 16 * 6 + 3 : (*next - 2) - start;
        const int fits = static_cast<int>((room - 3) / 16);
        const int count = std::min(fits, rng.Range(1, 6));
        for (int j = 0; j < count; ++j) {
            PutMadeUpEntry(img, start + 16 * j, rng);
        }
        PutWord(img, start + 16 * count, 0xFFFF);
        PutByte(img, start + 16 * count + 2, count > 2 ? 2 : 0);  // kills to open gates
    }
}

// A door entry whose cap position follows from its direction and screen the
// way KELT's door editor computes it, so loading and placing it is a no-op.
void Door(std::vector<std::uint8_t>& img, std::int64_t at, const std::string& id, Lcg& rng) {
    static constexpr int kDirs[] = {4, 5, 6, 7, 2};
    static constexpr int kFirst[] = {1, 0xE, 6, 6, 6};
    static constexpr int kSecond[] = {6, 6, 3, 0xE, 1};
    const int d = rng.Range(0, 4);
    const int sx = rng.Range(0, 3), sy = rng.Range(0, 2);
    const int hi = std::stoi(id.substr(0, 2), nullptr, 16), lo = std::stoi(id.substr(2, 2), nullptr, 16);
    PutByte(img, at, hi);
    PutByte(img, at + 1, lo);
    PutByte(img, at + 2, 0);
    PutByte(img, at + 3, kDirs[d]);
    PutByte(img, at + 4, (sx & 0xF) << 4 | kFirst[d]);
    PutByte(img, at + 5, (sy & 0xF) << 4 | kSecond[d]);
    PutByte(img, at + 6, sx);
    PutByte(img, at + 7, sy);
    PutWord(img, at + 8, 0x8000);  // spawn distance
    PutWord(img, at + 10, 0);      // no door code
}

void Doors(std::vector<std::uint8_t>& img, Lcg& rng) {
    const RoomIdTable ids;
    std::vector<std::string> rooms;
    for (int a = 0; a < kAreaCount; ++a)
        for (int r = 0; r <= kLastRoomIndex[static_cast<std::size_t>(a)]; ++r) rooms.push_back(ids.Lookup(a, r));
    const std::int64_t scan = 0x181FE;
    // First run on the 12-byte grid, then other data, then a second run that
    // sits 10 bytes off that grid, as the real table's two runs do.
    std::size_t next = 0;
    for (int k = 0; k < 600; ++k) Door(img, scan + 12 * k, rooms[next++ % rooms.size()], rng);
    for (int k = 600; k < 620; ++k)
        for (int b = 0; b < 12; ++b) PutByte(img, scan + 12 * k + b, rng.Range(0, 0x7F));
    for (int k = 620; k <= 970; ++k) Door(img, scan + 12 * k - 2, rooms[next++ % rooms.size()], rng);
}

// The cartridge's own header, as the game has it: a 21-character title
// padded with spaces, then the map mode (LoROM, fast ROM).
void CartridgeHeader(std::vector<std::uint8_t>& img) {
    const std::string title = "Super Metroid        ";
    for (std::size_t i = 0; i < title.size(); ++i)
        PutByte(img, kInternalTitleAt + static_cast<std::int64_t>(i), static_cast<std::uint8_t>(title[i]));
    PutByte(img, kMapModeAt, 0x30);
}

std::vector<std::uint8_t> Build(bool roomHeaders) {
    std::vector<std::uint8_t> img(static_cast<std::size_t>(kDemoImageSize), 0xFF);
    std::fill(img.begin(), img.begin() + 512, 0);  // copier header
    CartridgeHeader(img);
    Lcg rng{0x4B454C54};
    Species(img, rng);
    Settings(img);
    Suits(img);
    Intro(img);
    if (roomHeaders) {
        // The doors draw from the same generator after the lists: both images
        // get the same door table.
        auto scratch = img;
        Populations(scratch, rng);
        LayOutRooms(img, 0x524F4F4D);
    } else {
        Populations(img, rng);
    }
    Doors(img, rng);
    // Last, so the placed Kagos that some species records point into lie
    // over whichever lists bank $A1 holds.
    PutGameSpecies(img);
    return img;
}

}  // namespace

std::vector<std::uint8_t> BuildDemoImage() { return Build(true); }

std::vector<std::uint8_t> BuildDemoImageWithoutRoomHeaders() { return Build(false); }

void WriteDemoImage(const std::string& path) {
    const auto img = BuildDemoImage();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(img.data()), static_cast<std::streamsize>(img.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write the demo image " + path);
}

std::string DemoIntroCharacters() {
    std::string s;
    for (const auto& [line, code] : IntroRecords()) {
        const auto c = IntroCharOfCode(static_cast<std::uint16_t>(code));
        s += c ? std::string(*c) : std::string("#");
    }
    return s;
}

}  // namespace kelt::demo
