// Where things stand on the demo farm (map space: x east, z north, h up, in
// metres; the game's world space is (x, -h, z)). The farm is two terrain
// sections side by side: "Hilltop" (the yard with the barn, x 0 to 80) and
// "Pond" (the meadow and the pond, x 80 to 160), z from 0 to 80. The ground
// is flat at height 0 outside the pond. Tests read these places to check
// where the game puts things.
#pragma once

namespace demoworld {

namespace layout {

constexpr float kSectionWidth = 80.0f;
constexpr float kFarmDepth = 80.0f;
constexpr float kGroundHeight = 0.0f;

// The player's start goal "park2_goals_playerstart", facing +x.
constexpr float kPlayerStartX = 20.0f, kPlayerStartZ = 20.0f;

// The barn: a shed of wood from (40, 30) to (52, 42), 8 high, its door on the
// south side; its ladder stands against the west wall at z = 36 and reaches
// the loft hatch at height 6.
constexpr float kBarnX0 = 40.0f, kBarnZ0 = 30.0f, kBarnX1 = 52.0f, kBarnZ1 = 42.0f, kBarnHeight = 8.0f;
constexpr float kLadderX = 40.0f, kLadderZ = 36.0f, kLadderTop = 6.0f;

// The bike, parked at the yard's gate facing +x.
constexpr float kBikeX = 30.0f, kBikeZ = 14.0f;

// The pond: a round basin in the Pond section, its water at kPondWater
// (the surface the player falls through), its bottom at kPondBottom.
constexpr float kPondX = 120.0f, kPondZ = 40.0f, kPondRadius = 12.0f;
constexpr float kPondWater = -0.4f, kPondBottom = -2.5f;
// The goal the player is put back at after falling in, on the bank.
constexpr float kWaterRespawnX = 100.0f, kWaterRespawnZ = 40.0f;

// The cow's paddock and the chickens' run.
constexpr float kCowX = 62.0f, kCowZ = 62.0f;
constexpr float kChickenX = 56.0f, kChickenZ = 26.0f;
// The farmhand (the NPC) by the barn door.
constexpr float kFarmhandX = 46.0f, kFarmhandZ = 26.0f;

}  // namespace layout

}  // namespace demoworld
