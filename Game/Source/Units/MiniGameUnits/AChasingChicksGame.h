// The chasing-chicks game's shared record as its units see it: the players'
// hands and scores, the chick kinds' values, the pen, the respawn points,
// the game phase, and the queries the game's state answers. The state
// derives from it and hands it to its units at spawn; until then a unit
// holds none, and the base answers no player and no hot spot.
#pragma once

#include "Core/Types.h"
#include "Math/TMath.h"
#include "Math/TVector4.h"
#include "Helpers/AMilkPowerUpHelper.h"
#include "Units/MiniGameUnits/AHotSpotMarker.h"

class AUnit;
struct AChasingChicksAISettings;

struct AChasingChicksPlayerRecord
{
  // Bit 0x1: the player asks to act (a carrier on a spot throws).
  static constexpr Vorlen::TINT32 FLAG_ACT = 0x1;

  Vorlen::TINT32 iFlags = 0;
  // 0 free, 1 picking up, 2 carrying, 3 turning, 4 throwing, 5 stunned.
  Vorlen::TINT32 iState = 0;
  Vorlen::TINT32 iScore = 0;
  Vorlen::TINT32 aiKindCount[4] = {};
  // The player's unit, the chick in reach or carried, the spot it stands on.
  AUnit* pUnit = TNULL;
  AUnit* pChick = TNULL;
  AHotSpotMarker* pHotSpot = TNULL;
};

// Its hot-spot lists (in play and spare, by kind) and scoring network are
// the markers' owner's.
class AChasingChicksGame : public AHotSpotMarkerOwner
{
public:
  static constexpr Vorlen::TINT32 MAX_PLAYERS = 4;

  virtual ~AChasingChicksGame() = default;

  // The nearest player's unit whose squared distance from the point is
  // below the value given: its slot (-1 when none) and, when one is found,
  // the value becomes its distance.
  virtual AUnit* FindNearestPlayerUnit(const Vorlen::TVector4& a_rPoint, Vorlen::TFLOAT& a_rfRadius, Vorlen::TINT32& a_riIndex);
  // The spot in play nearest the point (XZ) within the radius; null for none.
  virtual AHotSpotMarker* FindNearestHotSpot(const Vorlen::TVector4& a_rPoint, Vorlen::TFLOAT a_fRadius);
  // The first or last spot in play of kind 0, else of the first kind of 3,
  // 2, 1 that has one; null for none.
  virtual AHotSpotMarker* PickHotSpotTarget();
  // A random spot of a random kind's in-play list; null when that is empty.
  virtual AHotSpotMarker* PickRandomHotSpot();

  // Milk knocked the player's unit down.
  virtual void KnockOutUnit(AUnit* a_pUnit) {}
  // The human's throw camera: whether it follows the unit, follow it, the
  // angle (degrees) and distance it follows a flying chick at, and back to
  // the human's unit.
  virtual Vorlen::TBOOL IsThrowCameraFollowing(const AUnit* a_pUnit) const { return TFALSE; }
  virtual void FollowThrow(AUnit* a_pUnit) {}
  virtual void SetThrowCameraAngle(Vorlen::TFLOAT a_fDegrees) {}
  virtual void SetThrowCameraDistance(Vorlen::TFLOAT a_fDistance) {}
  virtual void ResetThrowCamera() {}
  // Mini-map icons (-1 for none): made at a place in a colour, then moved
  // and shown or hidden.
  virtual Vorlen::TINT32 AddMapIcon(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rFacing, Vorlen::TUINT32 a_uiColour)
  {
    return -1;
  }
  virtual void MoveMapIcon(Vorlen::TINT32 a_iIcon, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rFacing, Vorlen::TBOOL a_bShown) {}

  // The nearest bottle not taken within the radius and its distance; null
  // for none.
  AMilkBottle* FindNearestFreeMilk(const Vorlen::TVector4& a_rPoint, Vorlen::TFLOAT a_fRadius, Vorlen::TFLOAT* a_pfDistance) const
  {
    AMilkBottle* pBottle = pPowerUps ? pPowerUps->FindNearest(a_rPoint, a_fRadius) : TNULL;
    if (pBottle && a_pfDistance) *a_pfDistance = a_fRadius;
    return pBottle;
  }

  // The slot whose unit it is; -1 for none.
  Vorlen::TINT32 FindSlotOfUnit(const AUnit* a_pUnit) const
  {
    if (!a_pUnit) return -1;
    for (Vorlen::TINT32 i = 0; i < iPlayerCount && i < MAX_PLAYERS; i++)
      if (aPlayers[i].pUnit == a_pUnit) return i;
    return -1;
  }

  AChasingChicksPlayerRecord aPlayers[MAX_PLAYERS];
  Vorlen::TINT32 iPlayerCount = 0;
  // The points a chick of each kind scores.
  Vorlen::TINT32 aiKindValue[NUM_KINDS] = {};
  // 0 play, 1 a thrown chick in flight, 2 ending, 3 results.
  Vorlen::TINT32 iMode = 0;
  Vorlen::TVector4 vPenCentre = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TVector4 vPenDirection = Vorlen::TVector4(0.0f, 0.0f, 1.0f, 1.0f);
  Vorlen::TINT32 iRespawnPointCount = 0;
  const Vorlen::TVector4* pRespawnPoints = TNULL;
  // The pen character, which reacts when a chick scores.
  AUnit* pPenCharacter = TNULL;
  // The leader's and the runner-up's slots, the game's length and the time
  // played (seconds), the computer players' settings of the variant.
  Vorlen::TINT32 iLeader = 0;
  Vorlen::TINT32 iRunnerUp = 0;
  Vorlen::TFLOAT fDuration = 0.0f;
  Vorlen::TFLOAT fElapsed = 0.0f;
  const AChasingChicksAISettings* pAISettings = TNULL;
  // The state's full-milk power-ups.
  AMilkPowerUpHelper* pPowerUps = TNULL;
};

// The record of the chasing-chicks game in play; null outside it.
extern AChasingChicksGame* g_pChasingChicksGameData;
