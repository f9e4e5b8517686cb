// The barn-explore state's rules as plain functions: the floor level by
// height, the loft ladder's fall, the dance and bench goals, the names of
// the characters placed at locators, which entries place a character
// tonight, skin variants, the end-of-game test and the cooked dishes saved
// by the cooking scene.
#pragma once

#include "Core/Types.h"

namespace Vorlen {
class TRandom;
}

namespace BarnExploreRules {

// Floor levels: 0 basement, 1 main floor, 2 loft (+Y points down).
constexpr Vorlen::TINT32 LEVEL_BASEMENT = 0;
constexpr Vorlen::TINT32 LEVEL_MAIN_FLOOR = 1;
constexpr Vorlen::TINT32 LEVEL_LOFT = 2;
constexpr Vorlen::TFLOAT BASEMENT_HEIGHT = 3.246f;
constexpr Vorlen::TFLOAT LOFT_HEIGHT = -4.0f;
// The level to enter at that height, or -1 to stay (a height exactly on
// a threshold changes nothing).
Vorlen::TINT32 ChooseFloorLevel(Vorlen::TFLOAT a_fY, Vorlen::TINT32 a_iCurrent);

// The loft ladder: it falls LADDER_DROP units at LADDER_ACCELERATION,
// bounces at the bottom with half its speed reversed and stops at the first
// bounce slower than LADDER_STOP_SPEED.
constexpr Vorlen::TFLOAT LADDER_DROP = 2.0f;
constexpr Vorlen::TFLOAT LADDER_ACCELERATION = 4.0f;
constexpr Vorlen::TFLOAT LADDER_BOUNCE = -0.5f;
constexpr Vorlen::TFLOAT LADDER_STOP_SPEED = 0.5f;
struct LadderDrop
{
  Vorlen::TBOOL m_bDropping = TFALSE;
  Vorlen::TFLOAT m_fOffset = 0.0f;
  Vorlen::TFLOAT m_fSpeed = 0.0f;
};
// One frame of the fall; true on the frame the ladder comes to rest.
Vorlen::TBOOL AdvanceLadder(LadderDrop& a_rLadder, Vorlen::TFLOAT a_fDeltaTime);

// The six goals in the order the scripts walk them; the counter stops at
// the last.
constexpr Vorlen::TINT32 NUM_GOALS = 6;
const char* GetBenchGoal(Vorlen::TINT32 a_iCounter);
const char* GetDanceGoal(Vorlen::TINT32 a_iCounter);
Vorlen::TINT32 NextGoalCounter(Vorlen::TINT32 a_iCounter);

// The unit type placed at a locator of that base name (lower case, at most
// NAME_SIZE - 1 characters) on a model of that type; false when nobody is
// placed there (a "random" locator at a table or booth, one draw in five).
constexpr Vorlen::TINT32 NAME_SIZE = 128;
Vorlen::TBOOL ResolveNpcName(const char* a_szModelType, char* a_szName, Vorlen::TRandom& a_rRandom);
// The base name of a locator bone: less its last four characters ("_loc"),
// lower case, "random..." cut to "random"; false when the bone is no
// locator (it does not end in "_loc").
Vorlen::TBOOL LocatorBaseName(const char* a_szBone, char* a_szBase);

// Whether a locator with that entry (flags and tiers; no entry: 0 flags,
// tiers 0) places its character tonight.
struct PlacementNight
{
  Vorlen::TINT32 m_iAbsTier;
  Vorlen::TBOOL m_bBandNight;
  Vorlen::TBOOL m_bStage;
};
Vorlen::TBOOL IsEntryPlaced(Vorlen::TBOOL a_bHasEntry, Vorlen::TUINT32 a_uiFlags, Vorlen::TINT32 a_iFirstTier, Vorlen::TINT32 a_iLastTier,
                            const char* a_szGroup, const PlacementNight& a_rNight);

// The next variant for a generic character: the shared counter advances
// until the variant differs from the player's; after trying each variant
// once it takes the next one all the same. -1 without variants.
Vorlen::TINT32 PickSkinVariant(const char* const* a_pszVariants, Vorlen::TINT32 a_iCount, Vorlen::TINT32& a_riCounter, const char* a_szPlayer);

// The end-of-game test, run while bit 0x08 of the save slot's barn flags
// is set: true when the game goes to its end; the bit is cleared always.
constexpr Vorlen::TUINT8 BARN_FLAG_CHECK_END = 0x08;
Vorlen::TBOOL CheckEndOfGame(Vorlen::TUINT8& a_ruiBarnFlags, Vorlen::TBOOL a_bChampion, Vorlen::TBOOL a_bDetailed, Vorlen::TINT32 a_iAbsTier,
                             Vorlen::TINT32 a_iEndTier);

// Whether a booth decoration (item 967) shows: the booth's number is the
// character at 9 of its type name ("bn_booth_3_deco"), and the booth's
// "bn_booth_<n>_add" must be among the main floor's props.
Vorlen::TBOOL IsBoothDecorationShown(const char* a_szDecoration, const char* const* a_pszProps, Vorlen::TINT32 a_iProps);

// A dish the cooking scene saved: its recipe and kind (2: on the bar).
struct CookedDish
{
  Vorlen::TINT32 m_iRecipe;
  Vorlen::TUINT8 m_uiKind;
};
constexpr Vorlen::TUINT8 DISH_KIND_COUNTER = 2;
// The dishes of a saved record (a flag byte, a count, then 6 bytes a dish)
// of that size, at most a_iMax; a count past the record reads none.
Vorlen::TINT32 ReadCookedDishes(const Vorlen::TUINT8* a_pData, Vorlen::TUINT32 a_uiSize, CookedDish* a_pDishes, Vorlen::TINT32 a_iMax);

}  // namespace BarnExploreRules
