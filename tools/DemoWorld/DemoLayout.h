// Where things stand on the demo farm (map space: x east, z north, h up, in
// metres; the game's world space is (x, -h, z)). The farm is two terrain
// sections side by side: "Hilltop" (the yard with the barn, x 0 to 80) and
// "Pond" (the meadow and the pond, x 80 to 160), z from 0 to 80. The ground
// is flat at height 0 outside the pond.
//
// A walk due east from the player's start along z = 20 meets, in order: the
// ladder of the barn's hay loft, the loft's flat roof (whose east edge drops
// back to the ground), the farmhand by the barn door, the meadow and the
// pond. Tests read these places to check where the game puts things.
#pragma once

namespace demoworld {

namespace layout {

constexpr float kSectionWidth = 80.0f;
constexpr float kFarmDepth = 80.0f;
constexpr float kGroundHeight = 0.0f;

// The player's start goal "park2_goals_playerstart", facing +x.
constexpr float kPlayerStartX = 20.0f, kPlayerStartZ = 20.0f;

// The barn: a gabled shed from (44, 24) to (56, 36), 8 high, its door in the
// middle of the south wall; the hay loft leans on its south-west, a flat
// roof kLoftHeight high from (36, 16) to (44, 24), its ladder against the
// loft's west wall at z = 20.
constexpr float kBarnX0 = 44.0f, kBarnZ0 = 24.0f, kBarnX1 = 56.0f, kBarnZ1 = 36.0f, kBarnHeight = 8.0f;
constexpr float kLoftX0 = 36.0f, kLoftZ0 = 16.0f, kLoftX1 = 44.0f, kLoftZ1 = 24.0f, kLoftHeight = 4.0f;
constexpr float kLadderX = 36.0f, kLadderZ = 20.0f;
// The ladder's area of the network: in front of the ladder, the foot at its
// centre.
constexpr float kLadderAreaX0 = 34.5f, kLadderAreaZ0 = 19.0f, kLadderAreaZ1 = 21.0f;

// The developer tools' start "dev_start" (a terrain locator): west of the
// barn, north of the hay loft, facing north along the barn's west wall (a
// locator's direction is its -y axis: a yaw of pi turns it to +z).
constexpr float kDevStartX = 38.0f, kDevStartZ = 28.0f, kDevStartYaw = 3.1415927f;

// The bike, parked on the meadow facing +x.
constexpr float kBikeX = 96.0f, kBikeZ = 26.0f;

// The pond: a round basin in the Pond section across the walk, its water at
// kPondWater (the surface the player falls through), its bottom at
// kPondBottom.
constexpr float kPondX = 118.0f, kPondZ = 20.0f, kPondRadius = 12.0f;
constexpr float kPondWater = -0.4f, kPondBottom = -2.5f;
// The goal the player is put back at after falling in, on the west bank,
// facing back west.
constexpr float kWaterRespawnX = 100.0f, kWaterRespawnZ = 20.0f;

// The cow's paddock, the chickens' run, the farmhand by the barn door.
constexpr float kPaddockX0 = 60.0f, kPaddockZ0 = 44.0f, kPaddockX1 = 76.0f, kPaddockZ1 = 64.0f;
// The open gate in the paddock's south fence, where the player walks in to
// talk to the cow.
constexpr float kPaddockGateX0 = 64.0f, kPaddockGateX1 = 70.0f;
constexpr float kCowX = 68.0f, kCowZ = 54.0f;
constexpr float kChickenX = 60.0f, kChickenZ = 8.0f;
// Where the animals' wander takes them ("pasture" and "hen_scratch" goals).
constexpr float kPastureSpots[][2] = {{64.0f, 48.0f}, {72.0f, 60.0f}, {65.0f, 59.0f}, {73.0f, 47.0f}};
constexpr float kScratchSpots[][2] = {{56.0f, 6.0f}, {64.0f, 12.0f}, {58.0f, 12.0f}};
constexpr float kFarmhandX = 52.0f, kFarmhandZ = 23.0f;
// The trough east of the barn, where the farmhand's schedule sends him in
// the morning (clear of the barn's south wall and of the walk).
constexpr float kTroughX = 66.0f, kTroughZ = 22.0f;
// The chickens' coop at the south-west of their run: its locator is where
// a hen's egg is laid.
constexpr float kCoopX = 54.0f, kCoopZ = 4.0f;

// A fence north of the walk from the start, z = kFenceZ from kFenceX0, in
// kFenceSegments lengths of kFenceLength along +x.
constexpr float kFenceX0 = 14.0f, kFenceZ = 25.0f, kFenceLength = 3.0f;
constexpr int kFenceSegments = 6;
// Two apple trees behind the fence; a row of carrots south of the walk,
// kCarrots of them kCarrotStep apart from kCarrotX0.
constexpr float kAppleTrees[][2] = {{26.0f, 30.0f}, {34.0f, 28.5f}};
constexpr float kCarrotX0 = 22.0f, kCarrotZ = 15.5f, kCarrotStep = 1.0f;
constexpr int kCarrots = 10;
// A crate between the apple trees.
constexpr float kCrate[2] = {30.0f, 30.5f};
// The milk can of the urn's scene, south-west of the start, off the walks.
constexpr float kMilkCanX = 12.0f, kMilkCanZ = 16.0f;
// The short scenes' posts west of the first apple tree and of the can: the
// player on a post facing +x faces the tree or the can.
constexpr float kTreeKickPostOffset = 1.8f, kMilkCanPostOffset = 1.2f;
// The treasure hunt's detector lies west of the fence; the cans are buried
// just east of it.
constexpr float kHuntX = 10.0f, kHuntZ = 24.0f;
// The bluebells where money is buried: a patch north of the detector, out
// of the dig's reach from the cans.
constexpr float kTreasureBellsX = 11.0f, kTreasureBellsZ = 30.0f;

// A milk bottle south-west of the start, off every other walk: the player
// turns right and walks through it.
constexpr float kMilkBottleX = 15.1f, kMilkBottleZ = 8.0f;

// The cow tipping replay's marker (the game's replay table puts it there),
// on the milk bottle's walk south of the bottle: only an open replay shows
// it.
constexpr float kCowTippingReplayX = 15.0f, kCowTippingReplayZ = 2.5f;

// The bike rack "bikepos01" at the farm's west edge, behind the start (no
// walk looks west), its bike facing north; the rider goes north along it.
constexpr float kBikeRackX = 4.0f, kBikeRackZ = 20.0f;
// The farmer's truck at "simtruckgoal", 3.5 east of the player's start,
// facing south (it stands there by night only), and "farmersafepos"
// north-west of it, where the player is put when night falls beside the
// truck (the chase camera then sees the truck past him).
constexpr float kTruckX = 23.5f, kTruckZ = 20.0f;
constexpr float kFarmerSafeX = 20.5f, kFarmerSafeZ = 23.0f;
// The windmill "wmill_01" west of the farm, seen only looking west.
constexpr float kWindmillX = -30.0f, kWindmillZ = 14.0f;
// The coin spawners' stumps and levers ("stumppos01", "stumppos02" east of
// it), in the yard's north-west corner behind the start. The coin rush's
// first trail ("cointrail1") runs north past the first stump's east side
// along kCoinRushX, from kCoinRushZ0 to kCoinRushZ1 (short of the farm's
// edge), the others beside it further east.
constexpr float kCoinStumpX = 4.0f, kCoinStump2X = 9.0f, kCoinStumpZ = 74.0f;
constexpr float kCoinRushX = 5.0f, kCoinRushZ0 = 74.0f, kCoinRushZ1 = 79.0f;
// The coin trail that a squirted cow lays: its spline "coinspline1" runs
// south-west across the paddock from in front of the cow towards its gate,
// kCoinTrailHeight above the ground; the "precisioncoin" coins stand along
// it.
constexpr float kCoinTrailX0 = 66.5f, kCoinTrailZ0 = 53.6f, kCoinTrailX1 = 62.5f, kCoinTrailZ1 = 47.2f, kCoinTrailHeight = 0.5f;

// The magic-bean bed: eight square plots of kBeanPlotSide in a row along
// the meadow's east edge, from (kBeanPlotX0, kBeanPlotZ0) northwards; each
// plot is the network area "mweed02".."mweed09" of one plant, whose stalk
// leans west.
constexpr float kBeanPlotX0 = 156.0f, kBeanPlotZ0 = 40.0f, kBeanPlotSide = 4.0f;
constexpr int kBeanPlots = 8;
// The seed sack ("milkweed_sack") south-west of the bed, off the plots'
// row and its walks.
constexpr float kSeedSackX = 153.5f, kSeedSackZ = 38.0f;

// The gopher shop's door (its unit "gopher_door" at the locator of that
// name) on the meadow's north side, west of the yard units' pen and off
// every other walk; the kitchen's stove ("kitchen_stove") beside it.
constexpr float kShopDoorX = 100.0f, kShopDoorZ = 72.0f;
constexpr float kKitchenStoveX = 94.0f, kKitchenStoveZ = 72.0f;

// The yard units' pen: a square on the meadow's north side, west of the
// bean bed and north of the pond, off every shared walk; its own network
// "yardunits" covers it, the thieves' den "thiefspawn1" at its west edge and
// their target "Goal0" at its east edge. The units' goals stand in a row
// along kYardUnitsRowZ from kYardUnitsRowX0, kYardUnitsStep apart, in the
// order of kYardUnitGoals.
constexpr float kYardUnitsX0 = 124.0f, kYardUnitsZ0 = 58.0f, kYardUnitsSide = 16.0f;
constexpr float kYardUnitsRowX0 = 127.0f, kYardUnitsRowZ = 66.0f, kYardUnitsStep = 1.5f;
constexpr const char* kYardUnitGoals[] = {"yard_keeper", "yard_chick", "yard_chaser", "yard_hen", "yard_egg", "yard_raccoon", "yard_patchthief", "yard_carrot"};

// The barn's door on the farm ("barn_entrance_door", whose interaction
// enters the barn): on the south wall, west of the middle and of the
// farmhand. Inside, on the farm barn's own footprint, the player starts at
// "barn_entrance" facing north. By day the hay loft runs along the north
// wall from kBarnLoftZ0 at kBarnDayLoftHeight, its rope hanging from its
// edge and its ladder coming down beside it; by night the main floor ends at
// kBarnLoftZ0, the basement lies under the north part and the loft over the
// basement's west end up to kBarnNightLoftX1.
constexpr float kBarnDoorX = 47.0f, kBarnDoorZ = 23.7f;
constexpr float kBarnEntranceX = 50.0f, kBarnEntranceZ = 25.5f;
constexpr float kBarnLoftZ0 = 32.0f;
constexpr float kBarnDayLoftHeight = 4.0f, kBarnNightLoftHeight = 5.0f, kBarnBasementHeight = -4.0f;
constexpr float kBarnNightLoftX1 = 49.0f;
// The night barn's stairs: a flight along the east wall from the main floor
// at kBarnStairZ0 down to the basement floor at kBarnStairZ1, its well cut
// out of the main floor east of kBarnStairX0 and railed along that side.
constexpr float kBarnStairX0 = 54.5f, kBarnStairZ0 = 28.0f, kBarnStairZ1 = 35.5f;
constexpr float kBarnLadderX = 45.0f, kBarnLadderZ = 31.6f;
// The night barn's loft ladder: against the loft's south edge, its foot on
// the main floor west of the jukebox.
constexpr float kBarnNightLadderX = 46.0f;
constexpr float kBarnRopeX = 47.5f, kBarnRopeZ = 31.8f;
// The day barn's stalls along the east wall, a sleeping cow in each; the
// box by the west wall.
constexpr float kBarnStallX = 54.5f;
constexpr float kBarnStallZ[] = {25.0f, 27.5f, 30.5f};
constexpr float kBarnBoxX = 46.0f, kBarnBoxZ = 27.0f;
// The night barn's pool table ("barn_pool_table", whose interaction starts
// pool on the barn's table): on the main floor north of the dance floor,
// its long side along x.
constexpr float kBarnPoolTableX = 50.0f, kBarnPoolTableZ = 30.9f;
// The night barn's blender ("barn_blender", whose interaction opens the
// cocktail bar): on the saloon bar's counter along the west wall, between
// its two drink spots.
constexpr float kBarnBlenderX = 45.1f, kBarnBlenderZ = 27.0f, kBarnCounterHeight = 1.18f;

}  // namespace layout

}  // namespace demoworld
