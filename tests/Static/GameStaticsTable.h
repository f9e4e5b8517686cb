// The game's static objects that have a value others rely on from the first
// frame: the script function tables of the scriptable classes (class and
// parent table), in construction order of their files.
#pragma once

#include <cstddef>

namespace gamestatics {

// Holds the expected values that the tests walk row by row: script function tables with their
// parents, pooled-string names, and console records with their kind and time of registration. The
// arrays are inline constexpr, so the source files that include them share one definition, and
// their contents are ready before any static constructor runs. Classes and console records are
// looked up by the name in the row, while the pooled names are compared as one ordered list, so
// there the order of the entries counts too.
struct FunctionTableRow
{
  // Keeps the class's own capitals. The table's own name is in lower case, so a reader lowers this
  // text before comparing the two.
  const char* m_szClass;
  // The class whose table is the parent table; null for none.
  const char* m_szParent;
};

// A parent's row may come after its child's, as ASteer follows ACarHeliSteer, so a reader must not
// rely on having passed the parent already. Parents chain by name: APrecisionCoyote leads through
// ACharacterUnit, AAnimatedUnit and AVisibleUnit to AUnit.
inline constexpr FunctionTableRow kFunctionTables[] = {
    {"AAnimatableObject", nullptr},
    {"AMiscFunctions", nullptr},
    {"AGameStateController", nullptr},
    {"ABikeManager", nullptr},
    {"AGameLoader", nullptr},
    {"AGameTimeManager", nullptr},
    {"AGateManager", nullptr},
    {"AHintManager", nullptr},
    {"ALadderBeansGame", nullptr},
    {"ARegrowthManager", nullptr},
    {"AReplayManager", nullptr},
    {"ATreasureManager", nullptr},
    {"ABarnExploreMinigameState", nullptr},
    {"ACoinPickupMicroGame", nullptr},
    {"AGopherShopInterface", nullptr},
    {"AMiniGameManager", nullptr},
    {"AShakeTreeMicroGame", nullptr},
    {"ATreasueHuntMicroGame", nullptr},
    {"APlayerManager", nullptr},
    {"ASoundManager", nullptr},
    {"ACarHeliSteer", "ASteer"},
    {"ACarSteer", "ASteer"},
    {"AInteriorSteer", "ASteer"},
    {"APoolBallSteer", "ASteer"},
    {"ASteer", nullptr},
    {"AAnimalAttributes", "AUnitComponent"},
    {"AAnimatedUnit", "AVisibleUnit"},
    {"ACharacterUnit", "AAnimatedUnit"},
    {"ACharacterUnitCarrable", "ACharacterUnit"},
    {"AInteractionComponent", "AUnitComponent"},
    {"AInteractionEvent", nullptr},
    {"AInteractionEventManager", nullptr},
    {"AInteractionManager", nullptr},
    {"AModelAttachComponent", "AUnitComponent"},
    {"ANPCBehaviourComponent", "AUnitComponent"},
    {"ANPCMilkLauncherComponent", "AUnitComponent"},
    {"APrecisionCoyote", "ACharacterUnit"},
    {"ASSeqController", nullptr},
    {"ASoundComponent", "AUnitComponent"},
    {"AStaticUnit", "AVisibleUnit"},
    {"AUnit", nullptr},
    {"AUnitBehaviour", "AUnitComponent"},
    {"AUnitComponent", nullptr},
    {"AUnitFacialComponent", "AUnitComponent"},
    {"AUnitManager", nullptr},
    {"AUnitNameManager", nullptr},
    {"AVisibleUnit", "AUnit"},
    {"ASimpleProjectileManager", nullptr},
};

// Taken from the array itself, so it follows when a row is added or removed; the 48 rows above
// give 48.
inline constexpr size_t kNumFunctionTables = sizeof(kFunctionTables) / sizeof(kFunctionTables[0]);

// The self-registering pooled-string constants, in list order.
inline constexpr const char* kPooledStringNames[] = {"bool",         "int",         "float",    "string",   "unit",       "Position",   "Rotation",
                                                     "PrimType",     "ePrimCapsule", "ePrimSphere", "ePrimBox", "Radius",  "Length",     "Sides",
                                                     "Scene Root",   "BoneName",    "Geom_Max", "Animations", "Animations", "brth_lp"};

// The developer console's records, in construction order: the name, a
// command or a variable, registered when the application is created (the
// others when the renderer is).
struct ConsoleRecordRow
{
  // The exact key for the console lookup, dots included.
  const char* m_szName;
  // Chooses between the command lookup and the variable lookup, so a wrong flag makes an existing
  // record look missing.
  bool m_bCommand;
  // Checked in both directions: a record that turns up before its step is an error just like one
  // that is late.
  bool m_bEarly;
};

// The four early rows stand together in the middle, so the order of construction here is not the
// order of registration.
inline constexpr ConsoleRecordRow kConsoleRecords[] = {
    {"debug.overlay", false, false},
    {"game.day_phase", false, false},
    {"game.weather", false, false},
    {"game.time_scale", false, false},
    {"frontend.antics", false, false},
    {"minigame.variant", false, false},
    {"minigame.players", false, false},
    {"player.pos", false, false},
    {"player.teleport", true, false},
    {"player.pos.copy", true, false},
    {"world.draw.networks", false, false},
    {"world.draw.steering", false, false},
    {"world.draw.locators", false, false},
    {"dev.screenshot_dir", false, false},
    {"dev.screenshot_tag", false, false},
    {"dev.screenshot_times", false, false},
    {"screenshot", true, false},
    {"money.add", true, false},
    {"money.set", true, false},
    {"game.cheat", true, false},
    {"tools.network_editor", true, false},
    {"debug.menu.close", true, false},
    {"editor.network_save_path", false, false},
    {"game.fps_limit", false, true},
    {"render.texture_overrides", false, true},
    {"minigame.player_floats", false, true},
    {"render.low_end_skin", false, true},
    {"fsm.call", true, false},
    {"fsm.list", true, false},
    {"fsm.delay", false, false},
    {"story.act", false, false},
    {"story.tier", false, false},
    {"story.info.act", false, false},
    {"story.info.tier", false, false},
    {"story.info.abs_tier", false, false},
    {"story.info.quest", false, false},
    {"story.info.tier_quest1", false, false},
    {"story.info.tier_quest2", false, false},
    {"story.info.tier_quest3", false, false},
    {"story.goto", true, false},
    {"story.advance", true, false},
    {"story.reset", true, false},
};

}  // namespace gamestatics
