/*
 * Picks one shot for the cue ball by geometry alone: candidate lines go into fixed member arrays,
 * are filtered in place, and the one whose aim point lies nearest its goal wins. ComputeShot tries
 * FindPotShot, then FindDirectHitShot, then FallbackShot, and reads a zero vector as nothing
 * found, so the maximum power must be set before a search can succeed. Both searches overwrite the
 * same arrays, counts and aim point. PlaceCueBall runs the direct search from trial positions
 * written into the caller's ball records and leaves the forward flag set, which ComputeShot obeys
 * and then clears.
 */
#include "MiniGame/Pool/APoolPlayerAi.h"

#include "Math/TMath.h"

using namespace Vorlen;

namespace {

constexpr TFLOAT kPoolDegreesToRadians = 0.017453292f;
constexpr TFLOAT kPoolNoChoice = 99999.99f;
const TVector4 kPoolUp(0.0f, 1.0f, 0.0f, 0.0f);

// Coinciding points give a zero vector. IsShotRejected relies on it: a zero direction makes the
// dot product 0, below THIN_CUT, so such a candidate drops out.
TVector4 PoolUnit(const TVector4& a_rFrom, const TVector4& a_rTo)
{
  TVector4 v = a_rTo - a_rFrom;
  v.w = 0.0f;
  if (v.MagnitudeSq() > 0.0f) v.Normalise();
  return v;
}

// Exact comparison is enough because the points passed in are copies of ball positions, not
// recomputed ones.
TBOOL PoolSamePlace(const TVector4& a_rA, const TVector4& a_rB)
{
  return a_rA.x == a_rB.x && a_rA.y == a_rB.y && a_rA.z == a_rB.z;
}

TBOOL PoolIsZero(const TVector4& a_rV)
{
  return a_rV.x == 0.0f && a_rV.y == 0.0f && a_rV.z == 0.0f;
}

}  // namespace

// The random generator and its seeded flag are left as they are, so a seed set earlier outlives a
// reset. Difficulty 4 means no aim error.
void APoolPlayerAi::Reset()
{
  m_vAimPoint = TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  m_iNumBalls = m_iNumPockets = 0;
  m_iTargetKind = 4;
  m_iDifficulty = 4;
  m_bForward = TFALSE;
  m_vTableAxis = TVector4(0.0f, 0.0f, 1.0f, 1.0f);
  m_fPocketRadius = m_fBallRadius = m_fMaxPower = 0.0f;
  m_pBalls = TNULL;
  m_iCueBall = m_iReferenceBall = -1;
  m_pPockets = TNULL;
  m_pTable = TNULL;
  m_iNumPotLines = m_iNumShots = 0;
}

// The array is kept by pointer, so it must outlive its use here, and PlaceCueBall moves the cue
// ball inside it. A null array or a count below 1 leaves no balls, and GetBall then returns null.
void APoolPlayerAi::SetBalls(TINT32 a_iCount, APoolAiBall* a_pBalls, TFLOAT a_fBallRadius)
{
  m_iNumBalls = a_pBalls && a_iCount > 0 ? a_iCount : 0;
  m_pBalls = a_pBalls;
  m_fBallRadius = a_fBallRadius;
}

void APoolPlayerAi::SetPockets(TINT32 a_iCount, const TVector4* a_pPockets, TFLOAT a_fPocketRadius)
{
  m_iNumPockets = a_pPockets && a_iCount > 0 ? a_iCount : 0;
  m_pPockets = a_pPockets;
  m_fPocketRadius = a_fPocketRadius;
}

void APoolPlayerAi::SetCueBalls(TINT32 a_iCueBall, TINT32 a_iReferenceBall)
{
  m_iCueBall = a_iCueBall;
  m_iReferenceBall = a_iReferenceBall;
}

void APoolPlayerAi::SetRandomSeed(TUINT32 a_uiSeed)
{
  m_oRandom.SetSeed(a_uiSeed);
  m_bRandomSeeded = TTRUE;
}

APoolAiBall* APoolPlayerAi::GetBall(TINT32 a_iIndex) const
{
  return a_iIndex >= 0 && a_iIndex < m_iNumBalls ? &m_pBalls[a_iIndex] : TNULL;
}

TBOOL APoolPlayerAi::IsTarget(const APoolAiBall& a_rBall) const
{
  if (!a_rBall.IsOnTable()) return TFALSE;
  // Target kind 4 is the open choice and accepts kinds 2 and 3; any other value must match
  // exactly.
  if (m_iTargetKind == 4) return a_rBall.m_iKind == 2 || a_rBall.m_iKind == 3;
  return a_rBall.m_iKind == m_iTargetKind;
}

// Candidate samples

void APoolPlayerAi::AddPotLines(const TVector4& a_rFrom, const TVector4& a_rCentre, TFLOAT a_fRadius)
{
  // Eight points on the pocket's rim, 45 degrees apart and starting on the +x side, serve as goals
  // besides each other, so a pot need not run through the pocket's centre.
  TVector4 vOffset(a_fRadius, 0.0f, 0.0f, 0.0f);
  for (TINT32 i = 0; i < SAMPLES_PER_CIRCLE && m_iNumPotLines < MAX_POT_LINES; i++)
  {
    m_aPotLines[m_iNumPotLines++] = {a_rFrom, a_rCentre + vOffset};
    vOffset.RotateAroundAxis(kPoolUp, TMath::PI * 2.0f / TFLOAT(SAMPLES_PER_CIRCLE));
  }
}

void APoolPlayerAi::AddShots(const TVector4& a_rFrom, const TVector4& a_rCentre, TFLOAT a_fRadius)
{
  TVector4 vOffset(a_fRadius, 0.0f, 0.0f, 0.0f);
  for (TINT32 i = 0; i < SAMPLES_PER_CIRCLE && m_iNumShots < MAX_SHOTS; i++)
  {
    // Slots hold cue ball, aim point, goal and object ball. In a direct hit the last two are both
    // the ball's centre; FindPotShot puts the pocket point in slot 2 and the ball in slot 3.
    m_aShots[m_iNumShots++] = {{a_rFrom, a_rCentre + vOffset, a_rCentre, a_rCentre}};
    vOffset.RotateAroundAxis(kPoolUp, TMath::PI * 2.0f / TFLOAT(SAMPLES_PER_CIRCLE));
  }
}

// Sweeps

TBOOL APoolPlayerAi::PathBlocked(const TVector4& a_rFrom, const TVector4& a_rTo, const TVector4& a_rIgnoreA, const TVector4& a_rIgnoreB,
                                 TFLOAT a_fTolerance) const
{
  TVector4 vDirection = a_rTo - a_rFrom;
  vDirection.w = 0.0f;
  const TFLOAT fLength = vDirection.NormaliseMag();
  for (TINT32 i = 0; i < m_iNumBalls; i++)
  {
    const TVector4& rCentre = m_pBalls[i].m_vPosition;
    // The moving ball and the one it is meant to hit would otherwise block their own path. They
    // are recognised by position, since candidates carry no ball index.
    if (PoolSamePlace(rCentre, a_rIgnoreA) || PoolSamePlace(rCentre, a_rIgnoreB)) continue;
    TFLOAT t = fLength;
    TVector4 vNormal;
    if (TMath::SweptSphereSphere(a_rFrom, m_fBallRadius, vDirection, rCentre, m_fBallRadius, t, vNormal, a_fTolerance)) return TTRUE;
  }
  return TFALSE;
}

TBOOL APoolPlayerAi::TableBlocks(const TVector4& a_rFrom, const TVector4& a_rTo) const
{
  if (!m_pTable) return TFALSE;
  TVector4 vDirection = a_rTo - a_rFrom;
  vDirection.w = 0.0f;
  const TFLOAT fLength = vDirection.NormaliseMag();
  return fLength > 0.0f && m_pTable->SweepHits(a_rFrom, m_fBallRadius, vDirection, fLength);
}

// Compacts the array in place: the write index cannot overtake the read index, so no unread line
// is overwritten.
void APoolPlayerAi::RemoveBlockedPotLines()
{
  TINT32 iKept = 0;
  for (TINT32 i = 0; i < m_iNumPotLines; i++)
  {
    const PotLine& rLine = m_aPotLines[i];
    if (TableBlocks(rLine.m_vBall, rLine.m_vPocket)) continue;
    if (PathBlocked(rLine.m_vBall, rLine.m_vPocket, rLine.m_vBall, rLine.m_vBall, 0.001f)) continue;
    m_aPotLines[iKept++] = rLine;
  }
  m_iNumPotLines = iKept;
}

TBOOL APoolPlayerAi::IsShotRejected(const Shot& a_rShot, TBOOL a_bPotShot, TFLOAT a_fTolerance) const
{
  const TVector4& rCue = a_rShot.m_avPoints[0];
  const TVector4& rAim = a_rShot.m_avPoints[1];
  const TVector4& rObject = a_rShot.m_avPoints[a_bPotShot ? 3 : 2];
  if (PathBlocked(rCue, rAim, rCue, rObject, a_fTolerance)) return TTRUE;
  if (TableBlocks(rCue, rAim)) return TTRUE;
  const TVector4 vCuePath = PoolUnit(rCue, rAim);
  // A limit of 1/18 allows cuts up to about 87 degrees. For direct hits it also drops the rim
  // points on the ball's far side, where the way to the centre points back at the cue ball.
  if (TVector4::DotProduct(vCuePath, PoolUnit(rAim, a_rShot.m_avPoints[2])) < THIN_CUT) return TTRUE;
  return m_bForward && TVector4::DotProduct(vCuePath, m_vTableAxis) < 0.0f;
}

void APoolPlayerAi::FilterShotCandidates(TBOOL a_bPotShot, TFLOAT a_fTolerance)
{
  TINT32 iKept = 0;
  for (TINT32 i = 0; i < m_iNumShots; i++)
    if (!IsShotRejected(m_aShots[i], a_bPotShot, a_fTolerance)) m_aShots[iKept++] = m_aShots[i];
  m_iNumShots = iKept;
}

// Compares the distance from aim point to goal, not the cue ball's own travel. A tie keeps the
// earlier candidate; -1 means no candidate was left.
TINT32 APoolPlayerAi::ChooseShot() const
{
  TINT32 iBest = -1;
  TFLOAT fBest = kPoolNoChoice;
  for (TINT32 i = 0; i < m_iNumShots; i++)
  {
    const TFLOAT fDistance = TVector4::Distance(m_aShots[i].m_avPoints[1], m_aShots[i].m_avPoints[2]);
    if (fDistance < fBest)
    {
      fBest = fDistance;
      iBest = i;
    }
  }
  return iBest;
}

TFLOAT APoolPlayerAi::PowerFor(TFLOAT a_fTravel) const
{
  const APoolAiBall* pCue = GetBall(m_iCueBall);
  const APoolAiBall* pReference = GetBall(m_iReferenceBall);
  const TFLOAT fReference = pCue && pReference ? 2.0f * TVector4::Distance(pCue->m_vStartPosition, pReference->m_vStartPosition) : 0.0f;
  return fReference >= a_fTravel && fReference > 0.0f ? m_fMaxPower * a_fTravel / fReference : m_fMaxPower;
}

// Shots

TVector4 APoolPlayerAi::FindPotShot()
{
  m_iNumPotLines = m_iNumShots = 0;
  const APoolAiBall* pCue = GetBall(m_iCueBall);
  if (!pCue) return TVector4(0.0f, 0.0f, 0.0f, 0.0f);
  for (TINT32 p = m_iNumPockets - 1; p >= 0; p--)
    for (TINT32 b = m_iNumBalls - 1; b >= 0; b--)
      if (IsTarget(m_pBalls[b])) AddPotLines(m_pBalls[b].m_vPosition, m_pPockets[p], m_fPocketRadius);
  RemoveBlockedPotLines();
  // Blocked lines are already gone, so they take up none of the MAX_SHOTS places.
  for (TINT32 i = 0; i < m_iNumPotLines && m_iNumShots < MAX_SHOTS; i++)
  {
    const PotLine& rLine = m_aPotLines[i];
    // The cue ball's centre at contact lies two radii behind the object ball, seen from the
    // pocket. With radius 0.03, a ball at x = 1 and a pocket at x = 2, that is x = 0.94.
    const TVector4 vGhost = rLine.m_vBall + PoolUnit(rLine.m_vPocket, rLine.m_vBall) * (2.0f * m_fBallRadius);
    m_aShots[m_iNumShots++] = {{pCue->m_vPosition, vGhost, rLine.m_vPocket, rLine.m_vBall}};
  }
  FilterShotCandidates(TTRUE, 0.001f);
  const TINT32 iChoice = ChooseShot();
  m_vAimPoint = pCue->m_vPosition;
  if (iChoice < 0) return TVector4(0.0f, 0.0f, 0.0f, 0.0f);
  const Shot& rShot = m_aShots[iChoice];
  const TVector4 vDirection = PoolUnit(pCue->m_vPosition, rShot.m_avPoints[1]);
  m_vAimPoint = pCue->m_vPosition + vDirection * (2.0f * m_fBallRadius);
  TVector4 vObjectPath = rShot.m_avPoints[2] - rShot.m_avPoints[3];
  vObjectPath.w = 0.0f;
  const TFLOAT fCos = vObjectPath.MagnitudeSq() > 0.0f ? TMath::Cos(vDirection.GetAngleBetweenVector(vObjectPath)) : 1.0f;
  // The object ball's way is divided by the cosine of the cut, as a thinner cut passes on less
  // speed. At 60 degrees, 1.0 to the contact and 0.5 to the pocket count as 1.0 + 0.5 / 0.5 = 2.0.
  const TFLOAT fTravel = TVector4::Distance(pCue->m_vPosition, rShot.m_avPoints[1]) +
                         TVector4::Distance(rShot.m_avPoints[1], rShot.m_avPoints[2]) / (fCos > 0.0f ? fCos : THIN_CUT);
  return vDirection * PowerFor(fTravel);
}

TVector4 APoolPlayerAi::FindDirectHitShot()
{
  m_iNumPotLines = m_iNumShots = 0;
  const APoolAiBall* pCue = GetBall(m_iCueBall);
  if (!pCue) return TVector4(0.0f, 0.0f, 0.0f, 0.0f);
  for (TINT32 b = m_iNumBalls - 1; b >= 0; b--)
    if (IsTarget(m_pBalls[b]) && !PoolSamePlace(m_pBalls[b].m_vPosition, pCue->m_vPosition))
      AddShots(pCue->m_vPosition, m_pBalls[b].m_vPosition, m_fBallRadius);
  FilterShotCandidates(TFALSE, 0.000001f);
  const TINT32 iChoice = ChooseShot();
  m_vAimPoint = pCue->m_vPosition;
  TVector4 vResult(0.0f, 0.0f, 0.0f, 0.0f);
  if (iChoice >= 0)
  {
    const TVector4 vDirection = PoolUnit(pCue->m_vPosition, m_aShots[iChoice].m_avPoints[1]);
    m_vAimPoint = pCue->m_vPosition + vDirection * (2.0f * m_fBallRadius);
    vResult = vDirection * PowerFor(TVector4::Distance(pCue->m_vPosition, m_aShots[iChoice].m_avPoints[1]));
  }
  const TFLOAT fLength = vResult.Magnitude();
  // A very weak hit is raised to half power: at maximum 10, a result of 0.4 becomes 5, while 0.5
  // stays.
  if (fLength > 0.0f && fLength < 0.05f * m_fMaxPower) vResult = vResult * (0.5f * m_fMaxPower / fLength);
  return vResult;
}

TVector4 APoolPlayerAi::FallbackShot()
{
  const APoolAiBall* pCue = GetBall(m_iCueBall);
  const APoolAiBall* pReference = GetBall(m_iReferenceBall);
  if (!pCue) return TVector4(0.0f, 0.0f, 0.0f, 0.0f);
  const TVector4 vAway = pReference ? PoolUnit(pReference->m_vPosition, pCue->m_vPosition) : m_vTableAxis;
  TVector4 vDirection = m_bForward ? m_vTableAxis : vAway;
  // The table axis may carry a w of 1, as Reset gives it, which must not end up in the shot.
  vDirection.w = 0.0f;
  m_vAimPoint = pCue->m_vPosition + vAway * (2.0f * m_fBallRadius);
  return vDirection * (0.5f * m_fMaxPower);
}

// Draws an angle in degrees: up to 5 either way at difficulty 0 or below, then 3, 2 and 1.
// Difficulty 4 and above returns before the generator is touched.
TFLOAT APoolPlayerAi::DrawAimError()
{
  static constexpr TFLOAT s_afRange[4] = {5.0f, 3.0f, 2.0f, 1.0f};
  if (m_iDifficulty >= 4) return 0.0f;
  if (!m_bRandomSeeded) SetRandomSeed(0x5eed);
  const TFLOAT fRange = s_afRange[m_iDifficulty < 0 ? 0 : m_iDifficulty];
  return m_oRandom.GetFloatMinMax(-fRange, fRange);
}

TVector4 APoolPlayerAi::ComputeShot(TBOOL a_bNoError)
{
  TVector4 vShot = FindPotShot();
  if (PoolIsZero(vShot)) vShot = FindDirectHitShot();
  if (PoolIsZero(vShot)) vShot = FallbackShot();
  const TFLOAT fError = a_bNoError ? 0.0f : DrawAimError();
  if (fError != 0.0f)
  {
    TVector4 vTurned;
    TVector4::RotateAroundAxis(vShot, kPoolUp, fError * kPoolDegreesToRadians, vTurned);
    // A forward shot must stay forward; an error that would turn it behind the table axis is
    // dropped and the exact shot is kept.
    if (!m_bForward || TVector4::DotProduct(vTurned, m_vTableAxis) >= 0.0f) vShot = vTurned;
  }
  m_bForward = TFALSE;
  return vShot;
}

// Ball in hand

TBOOL APoolPlayerAi::OverlapsAnyBall() const
{
  const APoolAiBall* pCue = GetBall(m_iCueBall);
  for (TINT32 i = 0; pCue && i < m_iNumBalls; i++)
    if (i != m_iCueBall && m_pBalls[i].IsOnTable() &&
        TMath::SpheresIntersect(pCue->m_vPosition, m_fBallRadius, m_pBalls[i].m_vPosition, m_fBallRadius))
      return TTRUE;
  return TFALSE;
}

// Tries a grid of places behind the spot and stops at the first free one with a direct hit. The
// grid follows a_rAxis, but the forward test uses m_vTableAxis, so that must be set beforehand.
void APoolPlayerAi::PlaceCueBall(const TVector4& a_rSpot, TFLOAT a_fSize, TFLOAT a_fBaulkRadius, const TVector4& a_rAxis)
{
  APoolAiBall* pCue = GetBall(m_iCueBall);
  if (!pCue || a_fSize <= 0.0f) return;
  TVector4 vAcross;
  TVector4::RotateAroundAxis(a_rAxis, kPoolUp, TMath::PI * 0.5f, vAcross);
  const TVector4 vCorner = a_rSpot - vAcross * (a_fBaulkRadius - 0.0001f) - a_rAxis * 0.0001f;
  const TFLOAT fHalf = a_fSize * 0.5f;
  // Steps are one a_fSize wide. Radius 2 and size 0.5 give 2 / 0.25 + 2 = 10 rows across, which
  // span the diameter of 4, and 7 columns back.
  const TINT32 iRows = TINT32(a_fBaulkRadius / fHalf + 2.0f);
  const TINT32 iColumns = iRows / 2 + 2;
  // Set before the search so that only forward hits count while places are tried.
  m_bForward = TTRUE;
  TBOOL bFound = TFALSE;
  TVector4 vFound;
  for (TINT32 i = 0; i < iRows; i++)
    for (TINT32 j = 0; j < iColumns; j++)
    {
      const TVector4 vCandidate = vCorner + vAcross * (2.0f * TFLOAT(i) * fHalf) - a_rAxis * (2.0f * TFLOAT(j) * fHalf);
      TVector4 vClamped;
      if (!ClampToBaulk(vCandidate, a_rSpot, a_rAxis, a_fBaulkRadius, vClamped)) continue;
      // The record itself has to move, because the overlap test and the shot search both read the
      // cue ball's position from it.
      pCue->m_vPosition = TVector4(vCandidate.x, pCue->m_vStartPosition.y, vCandidate.z, 1.0f);
      if (OverlapsAnyBall()) continue;
      bFound = TTRUE;
      vFound = pCue->m_vPosition;
      if (!PoolIsZero(FindDirectHitShot())) return;
    }
  const APoolAiBall* pReference = GetBall(m_iReferenceBall);
  // With no hit from anywhere, the last free place is used, then the reference ball's start, then
  // the cue ball's own.
  pCue->m_vPosition = bFound ? vFound : pReference ? pReference->m_vStartPosition : pCue->m_vStartPosition;
}

TBOOL APoolPlayerAi::ClampToBaulk(const TVector4& a_rPoint, const TVector4& a_rSpot, const TVector4& a_rAxis, TFLOAT a_fRadius, TVector4& a_rOut)
{
  TVector4 u = a_rPoint - a_rSpot;
  u.y = 0.0f;
  u.w = 0.0f;
  TFLOAT L = u.NormaliseMag();
  const TFLOAT c = TVector4::DotProduct(u, a_rAxis);
  // The area is flatter than a half circle: its reach is the full radius sideways but 0.65 of it
  // straight back. With radius 2, a point 3 behind the spot is outside and is pulled to 1.3.
  const TFLOAT fLimit = (1.0f - 0.35f * TMath::Abs(c)) * a_fRadius;
  const TBOOL bInside = L <= fLimit && c <= 0.0f;
  if (c > 0.0f)
  {
    // In front of the spot: onto the line across the spot, on the point's side.
    const TFLOAT fSide = u.z * a_rAxis.x - a_rAxis.z * u.x;
    TVector4 vTurned;
    TVector4::RotateAroundAxis(a_rAxis, kPoolUp, fSide > 0.0f ? -TMath::PI * 0.5f : TMath::PI * 0.5f, vTurned);
    vTurned.y = 0.0f;
    vTurned.w = 0.0f;
    // Leaves the part of the offset that runs along the line across the spot; a negative result is
    // cut to 0 below, which is the spot itself.
    L = TVector4::DotProduct(vTurned, u) * L;
    u = vTurned;
  }
  L = L < 0.0f ? 0.0f : L > fLimit ? fLimit : L;
  a_rOut = a_rSpot + u * L;
  a_rOut.y = a_rPoint.y;
  a_rOut.w = 1.0f;
  return bInside;
}
