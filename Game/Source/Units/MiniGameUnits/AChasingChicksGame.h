// The chasing-chicks game's shared record as its units see it: the players'
// hands and scores, the chick kinds' values, the pen, the respawn points,
// the game phase, and the queries the game's state answers. The state
// derives from it and hands it to its units at spawn; until then a unit
// holds none, and the base answers no player and no hot spot.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"
#include "Math/TVector4.h"

class AHotSpotMarker;
class AUnit;

struct AChasingChicksPlayerRecord
{
  Vorlen::TINT32 iFlags = 0;
  // 0 free, 1 picking up, 2 carrying, 3 turning, 4 throwing, 5 stunned.
  Vorlen::TINT32 iState = 0;
  Vorlen::TINT32 iScore = 0;
  Vorlen::TINT32 aiKindCount[4] = {};
};

class AChasingChicksGame
{
public:
  static constexpr Vorlen::TINT32 MAX_PLAYERS = 4;
  static constexpr Vorlen::TINT32 NUM_KINDS = 4;

  virtual ~AChasingChicksGame() = default;

  // A player's unit near the point: its slot (-1 when none) and, when one is
  // found, the radius becomes its distance.
  virtual AUnit* FindNearestPlayerUnit(const Vorlen::TVector4& a_rPoint, Vorlen::TFLOAT& a_rfRadius, Vorlen::TINT32& a_riIndex)
  {
    a_riIndex = -1;
    return TNULL;
  }
  virtual AHotSpotMarker* FindNearestHotSpot(const Vorlen::TVector4& a_rPoint, Vorlen::TFLOAT a_fRadius) { return TNULL; }
  virtual AHotSpotMarker* PickHotSpotTarget() { return TNULL; }
  virtual AHotSpotMarker* PickRandomHotSpot() { return TNULL; }

  AChasingChicksPlayerRecord aPlayers[MAX_PLAYERS];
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
};

// The record of the chasing-chicks game in play; null outside it.
extern AChasingChicksGame* g_pChasingChicksGameData;
