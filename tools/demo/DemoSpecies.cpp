#include "DemoSpecies.hpp"

#include <array>
#include <cstddef>

#include "DemoBytes.hpp"
#include "core/image/WordBytes.hpp"

namespace kelt::demo {
namespace {

struct EnemyHeader {
    std::int32_t at;  // the header's offset in a headered image
    int hitPoints, damage, width, height;
};

// Every enemy header of bank $A0 with the game's hit points, damage and
// hitbox half-sizes, which lie at header + 4.
constexpr EnemyHeader kEnemyHeaders[] = {
    {0x1050BF, 1000, 10, 8, 8},      // Boyon
    {0x1050FF, 20, 40, 8, 8},        // Stoke
    {0x10513F, 20000, 200, 20, 16},  // MamaTurtle
    {0x10517F, 20000, 0, 8, 5},      // BabyTurtle
    {0x1051BF, 100, 60, 8, 4},       // Puyo
    {0x1051FF, 60, 20, 8, 8},        // Cacatac
    {0x10523F, 20, 100, 8, 8},       // Owtch
    {0x10527F, 20, 40, 92, 40},      // ShipTop
    {0x1052BF, 20, 40, 96, 40},      // ShipBottomEntrance
    {0x1052FF, 9, 8, 8, 4},          // Mellow
    {0x10533F, 30, 16, 8, 4},        // Mella
    {0x10537F, 100, 60, 8, 8},       // Menu
    {0x1053BF, 90, 50, 8, 8},        // Multiviola
    {0x1053FF, 1, 4, 4, 4},          // LavaRocks
    {0x10543F, 10, 40, 8, 8},        // Rinka
    {0x10547F, 45, 15, 16, 7},       // Rio
    {0x1054BF, 300, 50, 8, 12},      // Squeept
    {0x1054FF, 120, 60, 16, 9},      // Geruta
    {0x10553F, 900, 120, 16, 10},    // Holtz
    {0x10557F, 300, 100, 16, 16},    // Oum
    {0x1055BF, 100, 80, 16, 5},      // Choot
    {0x1055FF, 200, 10, 8, 8},       // GRipper
    {0x10563F, 200, 10, 8, 4},       // Ripper2
    {0x10567F, 200, 5, 8, 4},        // Ripper
    {0x1056BF, 300, 24, 8, 28},      // Dragon
    {0x1056FF, 20, 40, 8, 8},        // ShutterGrowing
    {0x10573F, 20, 40, 8, 32},       // ShutterShootable
    {0x10577F, 20, 40, 32, 8},       // ShutterHorizShootable
    {0x1057BF, 20, 40, 8, 32},       // ShutterDestroyable
    {0x1057FF, 20, 40, 16, 8},       // Kamer
    {0x10583F, 30, 10, 8, 8},        // Waver
    {0x10587F, 50, 50, 8, 12},       // Metaree
    {0x1058BF, 20, 4, 8, 8},         // Fireflea
    {0x1058FF, 300, 80, 13, 11},     // Skultera
    {0x10593F, 40, 15, 16, 8},       // Elevator
    {0x10597F, 200, 120, 8, 8},      // Sciser
    {0x1059BF, 50, 40, 8, 8},        // Zero
    {0x1059FF, 20, 40, 16, 8},       // Tripper
    {0x105A3F, 20, 40, 16, 8},       // Kamer2
    {0x105A7F, 20, 40, 4, 4},        // Sbug
    {0x105ABF, 20, 40, 4, 4},        // Sbug2
    {0x105AFF, 100, 90, 10, 12},     // Mochtroid
    {0x105B3F, 60, 20, 16, 13},      // Sidehopper
    {0x105B7F, 120, 80, 16, 13},     // Dessgeega
    {0x105BBF, 320, 80, 24, 20},     // SidehopperLarge
    {0x105BFF, 1500, 120, 24, 20},   // SidehopperTourian
    {0x105C3F, 800, 160, 24, 20},    // DessgeegaLarge
    {0x105C7F, 40, 15, 8, 8},        // Zoa
    {0x105CBF, 30, 15, 8, 8},        // Viola
    {0x105CFF, 0, 0, 8, 8},          // Respawn
    {0x105D3F, 10, 4, 16, 16},       // Bang
    {0x105D7F, 15, 10, 8, 12},       // Skree
    {0x105DBF, 10, 100, 8, 8},       // Yard
    {0x105DFF, 200, 30, 16, 16},     // Reflec
    {0x105E3F, 15, 5, 8, 8},         // HZoomer
    {0x105E7F, 30, 10, 8, 8},        // Zeela
    {0x105EBF, 40, 20, 8, 8},        // Sova
    {0x105EFF, 15, 5, 8, 8},         // Zoomer
    {0x105F3F, 15, 5, 8, 8},         // MZoomer
    {0x105F7F, 500, 120, 10, 10},    // Metroid
    {0x105FBF, 32767, 40, 48, 56},   // Crocomire
    {0x105FFF, 32767, 40, 8, 8},     // CrocomireTongue
    {0x10603F, 6000, 160, 64, 64},   // DraygonBody
    {0x10607F, 6000, 160, 2, 2},     // DraygonEye
    {0x1060BF, 6000, 160, 16, 32},   // DraygonTail
    {0x1060FF, 6000, 160, 24, 24},   // DraygonArms
    {0x10613F, 960, 12, 48, 32},     // SporeSpawn
    {0x10617F, 960, 12, 19, 19},     // SporeSpawnStalk
    {0x1061BF, 20, 40, 16, 16},      // Boulder
    {0x1061FF, 500, 200, 16, 12},    // KzanTop
    {0x10623F, 500, 200, 16, 2},     // KzanBottom
    {0x10627F, 20, 30, 8, 8},        // Hibashi
    {0x1062BF, 40, 50, 8, 8},        // Puromi
    {0x1062FF, 400, 100, 32, 24},    // MiniKraid
    {0x10633F, 32767, 5, 8, 8},      // RidleyCeres
    {0x10637F, 18000, 160, 8, 8},    // Ridley
    {0x1063BF, 18000, 160, 8, 8},    // RidleyExplosion
    {0x1063FF, 32767, 0, 8, 8},      // Steam
    {0x10643F, 40, 15, 8, 32},       // CeresDoor
    {0x10647F, 1000, 0, 8, 24},      // Zebetite
    {0x1064BF, 1000, 20, 56, 144},   // Kraid
    {0x1064FF, 1000, 20, 48, 48},    // KraidArm
    {0x10653F, 1000, 10, 24, 8},     // KraidLintTop
    {0x10657F, 1000, 10, 24, 8},     // KraidLintMiddle
    {0x1065BF, 1000, 10, 24, 8},     // KraidLintBottom
    {0x1065FF, 1000, 20, 8, 8},      // KraidFoot
    {0x10663F, 10, 10, 8, 8},        // KraidNail
    {0x10667F, 10, 10, 8, 8},        // KraidNailBad
    {0x1066BF, 2500, 40, 8, 8},      // PhantoonBody
    {0x1066FF, 2500, 40, 8, 8},      // PhantoonEye
    {0x10673F, 2500, 40, 8, 8},      // PhantoonTentacles
    {0x10677F, 2500, 40, 8, 8},      // PhantoonMouth
    {0x1067BF, 32767, 0, 6, 7},      // Etecoon
    {0x1067FF, 32767, 0, 8, 24},     // Dachora
    {0x10683F, 300, 100, 16, 20},    // Evir
    {0x10687F, 300, 100, 8, 8},      // EvirProjectile
    {0x1068BF, 20, 0, 8, 8},         // Eye
    {0x1068FF, 20, 10, 16, 16},      // Fune
    {0x10693F, 20, 10, 16, 16},      // Namihe
    {0x10697F, 300, 60, 16, 16},     // Coven
    {0x1069BF, 20, 30, 8, 8},        // YappingMaw
    {0x1069FF, 1600, 0, 16, 16},     // Kago
    {0x106A3F, 20, 40, 8, 8},        // Magdollite
    {0x106A7F, 60, 10, 8, 8},        // Beetom
    {0x106ABF, 10, 100, 8, 16},      // Powamp
    {0x106AFF, 800, 80, 12, 32},     // Robot
    {0x106B3F, 450, 80, 12, 32},     // RobotNoPower
    {0x106B7F, 100, 10, 8, 8},       // Bull
    {0x106BBF, 200, 50, 8, 24},      // Alcoon
    {0x106BFF, 250, 40, 8, 8},       // Atomic
    {0x106C3F, 80, 30, 8, 8},        // Spark
    {0x106C7F, 20, 0, 8, 8},         // FaceBlock
    {0x106CBF, 60, 20, 8, 18},       // KihunterGreen
    {0x106CFF, 60, 20, 10, 10},      // KihunterGreenWings
    {0x106D3F, 360, 60, 8, 18},      // KihunterYellow
    {0x106D7F, 360, 60, 10, 10},     // KihunterYellowWings
    {0x106DBF, 1800, 200, 8, 18},    // KihunterRed
    {0x106DFF, 1800, 200, 10, 10},   // KihunterRedWings
    {0x106E3F, 18000, 120, 16, 16},  // MotherBrainHead
    {0x106E7F, 18000, 120, 8, 8},    // MotherBrainBody
    {0x106EBF, 3200, 40, 36, 36},    // BabyMetroidCutscene
    {0x106EFF, 1000, 0, 0, 0},       // MotherBrainTubes
    {0x106F3F, 1000, 0, 16, 40},     // CorpseTorizo
    {0x106F7F, 320, 80, 22, 12},     // CorpseSidehopper
    {0x106FBF, 320, 80, 22, 12},     // CorpseSidehopper2
    {0x106FFF, 1000, 0, 10, 8},      // CorpseZoomer
    {0x10703F, 1000, 0, 11, 6},      // CorpseRipper
    {0x10707F, 1000, 0, 12, 16},     // CorpseSkree
    {0x1070BF, 3200, 40, 40, 40},    // BabyMetroid
    {0x1070FF, 800, 8, 18, 48},      // BombTorizo
    {0x10713F, 800, 8, 18, 48},      // BombTorizoOrb
    {0x10717F, 13500, 160, 18, 48},  // GoldenTorizo
    {0x1071BF, 13500, 160, 18, 48},  // GoldenTorizoOrb
    {0x1071FF, 3000, 3000, 0, 0},    // TourianStatue
    {0x10723F, 3000, 3000, 0, 0},    // TourianStatueGhost
    {0x10727F, 300, 120, 6, 6},      // Shaktool
    {0x1072BF, 20, 40, 0, 0},        // NoobTubeCrack
    {0x1072FF, 20, 40, 16, 36},      // Chozo
    {0x107353, 20, 40, 8, 8},        // unused SpinningTurtleEye_A0F153
    {0x107393, 9, 6, 8, 8},          // Zeb
    {0x1073D3, 30, 20, 8, 8},        // Zebbo
    {0x107413, 20, 16, 8, 8},        // Gamet
    {0x107453, 10, 10, 8, 8},        // Geega
    {0x107493, 3000, 120, 8, 8},     // Botwoon
    {0x1074D3, 3000, 3000, 6, 8},    // EtecoonEscape
    {0x107513, 3000, 3000, 8, 24},   // DachoraEscape
    {0x107553, 20, 15, 16, 24},      // PirateGreyWall
    {0x107593, 90, 20, 16, 24},      // PirateGreenWall
    {0x1075D3, 200, 80, 16, 24},     // PirateRedWall
    {0x107613, 900, 200, 16, 24},    // PirateGoldWall
    {0x107653, 300, 160, 16, 24},    // PirateMagentaWall
    {0x107693, 500, 15, 16, 24},     // PirateSilverWall
    {0x1076D3, 20, 15, 16, 32},      // PirateGreyNinja
    {0x107713, 90, 20, 16, 32},      // PirateGreenNinja
    {0x107753, 200, 80, 16, 32},     // PirateRedNinja
    {0x107793, 1800, 100, 16, 32},   // PirateGoldNinja
    {0x1077D3, 300, 160, 16, 32},    // PirateMagentaNinja
    {0x107813, 500, 15, 16, 32},     // PirateSilverNinja
    {0x107853, 20, 15, 16, 32},      // PirateGreyWalking
    {0x107893, 90, 20, 16, 32},      // PirateGreenWalking
    {0x1078D3, 200, 80, 16, 32},     // PirateRedWalking
    {0x107913, 900, 200, 16, 32},    // PirateGoldWalking
    {0x107953, 300, 160, 16, 32},    // PirateMagentaWalking
    {0x107993, 500, 15, 16, 32},     // PirateSilverWalking
};

constexpr std::uint16_t kKagoId = 0xE7FF;  // the Kago's header, $A0:E7FF

// Placed Kagos as the game's room enemy lists hold them in bank $A1: enemy
// id, X, Y, init parameter, properties, extra properties, parameter 1 (the
// Kago's hit counter) and parameter 2.
struct PlacedKago {
    std::int32_t at;  // the entry's offset in a headered image
    int x, y;
};
constexpr PlacedKago kPlacedKagos[] = {
    {0x108D3E, 0x0050, 0x0340},                              // Forgotten Highway Kago Room, $A1:8B3E
    {0x108D4E, 0x00A8, 0x0200},                              // the same room's last entry
    {0x108DCA, 0x0100, 0x00A0},                              // Lower Mushrooms, $A1:8BCA
    {0x108DDA, 0x0210, 0x00B0}, {0x10AB41, 0x02F0, 0x01D0},  // Double Chamber's seventh entry, $A1:A941
};
// The Forgotten Highway Kago Room's list ends after its two Kagos.
constexpr std::int32_t kKagoRoomListEnd = 0x108D5E;
constexpr int kKagoRoomKillCount = 2;

}  // namespace

void PutGameSpecies(std::vector<std::uint8_t>& img) {
    for (const EnemyHeader& h : kEnemyHeaders) {
        PutWord(img, h.at + 4, h.hitPoints);
        PutWord(img, h.at + 6, h.damage);
        PutWord(img, h.at + 8, h.width);
        PutWord(img, h.at + 10, h.height);
    }
    for (const PlacedKago& k : kPlacedKagos) {
        const std::array<int, 8> words = {kKagoId, k.x, k.y, 0, 0xA000, 0, 10, 0};
        for (std::size_t w = 0; w < words.size(); ++w) PutWord(img, k.at + 2 * static_cast<std::int64_t>(w), words[w]);
    }
    PutWord(img, kKagoRoomListEnd, 0xFFFF);
    img.at(static_cast<std::size_t>(kKagoRoomListEnd + 2)) = static_cast<std::uint8_t>(kKagoRoomKillCount);
}

}  // namespace kelt::demo
