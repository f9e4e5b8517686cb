// The game's static objects that have a value others rely on from the first
// frame: the script function tables of the scriptable classes (class and
// parent table), in construction order of their files.
#pragma once

#include <cstddef>

namespace gamestatics {

struct FunctionTableRow
{
  const char* m_szClass;
  // The class whose table is the parent table; null for none.
  const char* m_szParent;
};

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

inline constexpr size_t kNumFunctionTables = sizeof(kFunctionTables) / sizeof(kFunctionTables[0]);

// The self-registering pooled-string constants, in list order.
inline constexpr const char* kPooledStringNames[] = {"bool",         "int",         "float",    "string",   "unit",       "Position",   "Rotation",
                                                     "PrimType",     "ePrimCapsule", "ePrimSphere", "ePrimBox", "Radius",  "Length",     "Sides",
                                                     "Scene Root",   "BoneName",    "Geom_Max", "Animations", "Animations", "brth_lp"};

}  // namespace gamestatics
