/*
 * Answers the units' questions about the nearest player and the hot spots by scanning the player
 * records and the in-play lists, without changing either. The hot-spot pointers returned are the
 * lists' own elements, not copies. The random picks share one helper, which yields 0 when there is
 * no generator.
 */
#include "Units/MiniGameUnits/AChasingChicksGame.h"

#include "ARandom.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;

AChasingChicksGame* g_pChasingChicksGameData = TNULL;

namespace {

TINT32 ChicksRandomBelow(TINT32 a_iUpper)
{
  ARandom* pRandom = ARandom::GetSingleton();
  return pRandom && a_iUpper > 0 ? pRandom->m_oRandom.GetInt(TUINT32(a_iUpper)) : 0;
}

}  // namespace

AUnit* AChasingChicksGame::FindNearestPlayerUnit(const TVector4& a_rPoint, TFLOAT& a_rfRadius, TINT32& a_riIndex)
{
  a_riIndex = -1;
  AUnit* pFound = TNULL;
  // The value comes in squared and goes out plain: with 64 passed in and a player 5 units away, 25
  // is below 64 and the caller gets 5. Square it again before reusing it as a limit.
  TFLOAT fBestSq = a_rfRadius;
  for (TINT32 i = 0; i < iPlayerCount && i < MAX_PLAYERS; i++)
  {
    AUnit* pUnit = aPlayers[i].pUnit;
    if (!pUnit || !pUnit->GetSteer()) continue;
    const TFLOAT fSq = TVector4::DistanceSq(pUnit->GetSteer()->GetPositionRef(), a_rPoint);
    if (fSq >= fBestSq) continue;
    fBestSq = fSq;
    a_riIndex = i;
    pFound = pUnit;
  }
  if (pFound) a_rfRadius = TMath::Sqrt(fBestSq);
  return pFound;
}

AHotSpotMarker* AChasingChicksGame::FindNearestHotSpot(const TVector4& a_rPoint, TFLOAT a_fRadius)
{
  AHotSpotMarker* pBest = TNULL;
  // Unlike the player search, this radius is a plain distance.
  TFLOAT fBestSq = a_fRadius * a_fRadius;
  for (TINT32 iKind = 0; iKind < NUM_KINDS; iKind++)
    for (auto it = aHotSpotsInPlay[iKind].Begin(); it != aHotSpotsInPlay[iKind].End(); ++it)
    {
      const TVector4& rAt = it->GetPosition();
      const TFLOAT fDx = rAt.x - a_rPoint.x, fDz = rAt.z - a_rPoint.z;
      const TFLOAT fSq = fDx * fDx + fDz * fDz;
      if (fSq >= fBestSq) continue;
      fBestSq = fSq;
      pBest = &*it;
    }
  return pBest;
}

AHotSpotMarker* AChasingChicksGame::PickHotSpotTarget()
{
  static constexpr TINT32 kOrder[NUM_KINDS] = {0, 3, 2, 1};
  for (TINT32 iKind : kOrder)
  {
    const Vorlen::T2DList<AHotSpotMarker>& rList = aHotSpotsInPlay[iKind];
    if (rList.IsEmpty()) continue;
    return ChicksRandomBelow(2) == 0 ? &*rList.Front() : &*rList.Back();
  }
  return TNULL;
}

AHotSpotMarker* AChasingChicksGame::PickRandomHotSpot()
{
  const Vorlen::T2DList<AHotSpotMarker>& rList = aHotSpotsInPlay[ChicksRandomBelow(NUM_KINDS)];
  const TINT32 iCount = rList.Size();
  // The kind is drawn before its list is looked at, so null can come back while other kinds still
  // have spots.
  if (iCount == 0) return TNULL;
  TINT32 iIndex = ChicksRandomBelow(iCount);
  auto it = rList.Begin();
  while (iIndex-- > 0) ++it;
  return &*it;
}
