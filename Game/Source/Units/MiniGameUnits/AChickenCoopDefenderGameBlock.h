// The coop-defender game's shared record as its units see it: the phase,
// what the player is doing, the score and loot counts, the coop's goals,
// the active thieves, and the operations the game's state answers (the
// loot lists, the chase camera, map icons). The state derives from it and
// hands it to its units at spawn; the base is silent.
#pragma once

#include "Core/Types.h"
#include "Math/TVector4.h"

class AHotSpotMarker;
class AUnit;
struct AChickenCoopDefenderThiefData;

class AChickenCoopDefenderGameBlock
{
public:
  // The lists the state keeps the loot in.
  enum LootList : Vorlen::TINT32
  {
    LIST_HENS_IN_COOP = 0,
    LIST_CARRIED_HENS = 1,
    LIST_FREE_HENS = 2,
    LIST_EGGS_IN_COOP = 3,
    LIST_CARRIED_EGGS = 4,
    LIST_FREE_EGGS = 5,
  };
  static constexpr Vorlen::TINT32 NUM_GOALS = 3;
  static constexpr Vorlen::TINT32 NEST_GOAL = 1;
  static constexpr Vorlen::TINT32 MAX_THIEVES = 8;
  static constexpr Vorlen::TUINT32 LOOT_ICON_COLOUR = 0xFFFFC800;
  // The mini-map's icon types of thieves ("Enemy") and loot ("Dot_White").
  static constexpr Vorlen::TINT32 THIEF_ICON_TYPE = 7;
  static constexpr Vorlen::TINT32 LOOT_ICON_TYPE = 8;

  virtual ~AChickenCoopDefenderGameBlock() = default;

  // The unit's reference moves from one list to another; false when it was
  // not in the first.
  virtual Vorlen::TBOOL MoveUnit(AUnit* a_pUnit, Vorlen::TINT32 a_iFrom, Vorlen::TINT32 a_iTo) { return TFALSE; }
  // The list's unit nearest the point (XZ), and its first; null for none.
  virtual AUnit* FindNearestIn(Vorlen::TINT32 a_iList, const Vorlen::TVector4& a_rPoint) { return TNULL; }
  virtual AUnit* FirstIn(Vorlen::TINT32 a_iList) { return TNULL; }
  // The thief went home or out of reach: off the active pool.
  virtual void OnThiefInactive(AUnit* a_pThief) {}
  // The chase camera: whether it follows the unit, its follow angle
  // (degrees) and distance, and back to the player.
  virtual Vorlen::TBOOL IsCameraTarget(const AUnit* a_pUnit) const { return TFALSE; }
  virtual void FollowThrow(AUnit* a_pUnit) {}
  virtual void SetFollowAngle(Vorlen::TFLOAT a_fDegrees) {}
  virtual void SetFollowDistance(Vorlen::TFLOAT a_fDistance) {}
  virtual void ResetFollowCamera() {}
  // Mini-map icons of a type (-1 for none).
  virtual Vorlen::TINT32 AddMapIcon(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rFacing, Vorlen::TINT32 a_iType,
                                    Vorlen::TUINT32 a_uiColour)
  {
    return -1;
  }
  virtual void MoveMapIcon(Vorlen::TINT32 a_iIcon, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rFacing, Vorlen::TBOOL a_bShown) {}
  virtual void SetMapIconLook(Vorlen::TINT32 a_iIcon, Vorlen::TFLOAT a_fAlpha, Vorlen::TFLOAT a_fScale) {}
  // The lives shown changed by the amount (the count itself is iLives).
  virtual void ChangeLives(Vorlen::TINT32 a_iDelta) {}

  // 1 and 2 freeze the yard.
  Vorlen::TINT32 iPhase = 0;
  // 1 grabbing, 2 throwing a thief: the loot waits; 3 knocked down, 6 and
  // 10 carrying, 7 throwing.
  Vorlen::TINT32 iPlayerAction = 0;
  // What the player holds; a bite only lands while the hurt timer is below
  // 0; a bite during a throw leaves the drop pending.
  AUnit* pHeldUnit = TNULL;
  Vorlen::TFLOAT fPlayerHurtTimer = -1.0f;
  Vorlen::TBOOL bDropPending = TFALSE;
  Vorlen::TINT32 iScore = 0;
  Vorlen::TINT32 iHensLost = 0;
  Vorlen::TINT32 iHensOutside = 0;
  Vorlen::TINT32 iEggsOutside = 0;
  // Goal0, Goal1 (the nest) and Goal2, raised by 0.5.
  Vorlen::TVector4 avGoals[NUM_GOALS] = {};
  // The coop's keeper, pleased by a delivery.
  AUnit* pOwnerUnit = TNULL;
  AUnit* apActiveThieves[MAX_THIEVES] = {};
  // The spot the player aims a throw from; null when none.
  AHotSpotMarker* pHotSpot = TNULL;
  // The thief kinds' tuning (three records), the player, the loot left,
  // lives, the icons' pulse and the game clock.
  const AChickenCoopDefenderThiefData* pThiefData = TNULL;
  AUnit* pPlayerUnit = TNULL;
  Vorlen::TINT32 iLootCount = 0;
  Vorlen::TINT32 iLives = 3;
  Vorlen::TINT32 iEggsLost = 0;
  Vorlen::TINT32 iThievesInCoop = 0;
  Vorlen::TINT32 iRaccoonHits = 0;
  Vorlen::TINT32 iOtherHits = 0;
  Vorlen::TFLOAT fPulsePhase = 0.0f;
  Vorlen::TFLOAT fClock = 0.0f;
  Vorlen::TINT32 iActiveThiefCount = 0;
};
