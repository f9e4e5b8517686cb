/*
 * Keeps a position and two flags, placed and collected, for each coin, with running counts so that
 * the number left needs no scan. A coin must be placed before Collect can find it, and Restore
 * undoes the collecting, not the placing.
 */
#include "MiniGame/PrecisionSquirt/APrecisionSquirtCoins.h"

#include "Helpers/ASpline.h"

using namespace Vorlen;

TVector4 APrecisionSquirtCoins::GetPlace(const ASpline& a_rTrail, TINT32 a_iCoin)
{
  TVector4 vPosition;
  // Coin 120 gets t = 0.5 and the last, coin 239, about 0.996, just short of t = 1.
  a_rTrail.GetPosition(TFLOAT(a_iCoin) * STEP, vPosition);
  vPosition.y -= LIFT;
  vPosition.w = 1.0f;
  return vPosition;
}

TBOOL APrecisionSquirtCoins::Touches(const TVector4& a_rCoin, const TVector4& a_rPlayer)
{
  const TFLOAT dx = a_rCoin.x - a_rPlayer.x, dy = a_rCoin.y - a_rPlayer.y, dz = a_rCoin.z - a_rPlayer.z;
  const TFLOAT fReach = RADIUS + RADIUS;
  return fReach * fReach >= dx * dx + dy * dy + dz * dz;
}

void APrecisionSquirtCoins::Place(TINT32 a_iCoin, const TVector4& a_rPosition)
{
  // A second Place for an index changes nothing, so each coin is counted once.
  if (a_iCoin < 0 || a_iCoin >= NUM_COINS || m_abPlaced[a_iCoin]) return;
  m_avPositions[a_iCoin] = a_rPosition;
  m_abPlaced[a_iCoin] = TTRUE;
  m_abCollected[a_iCoin] = TFALSE;
  m_iPlaced++;
  m_iRemaining++;
}

TINT32 APrecisionSquirtCoins::Collect(const TVector4& a_rPlayer, TINT32* a_pCollected)
{
  TINT32 iCount = 0;
  for (TINT32 i = 0; i < NUM_COINS; i++)
  {
    if (!IsOnCourse(i) || !Touches(m_avPositions[i], a_rPlayer)) continue;
    m_abCollected[i] = TTRUE;
    m_iRemaining--;
    if (a_pCollected) a_pCollected[iCount] = i;
    iCount++;
  }
  return iCount;
}

void APrecisionSquirtCoins::Restore()
{
  for (TINT32 i = 0; i < NUM_COINS; i++) m_abCollected[i] = TFALSE;
  m_iRemaining = m_iPlaced;
}
