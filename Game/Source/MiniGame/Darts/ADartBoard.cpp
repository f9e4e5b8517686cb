/*
 * Keeps the state of a dart board with three turning rings, the coloured plates on them and four
 * cogs, and works out what a dart's ray strikes and what it scores. Build comes first, as it reads
 * each plate's colour and value from its mesh name; StartRound then sets speeds and multiplier,
 * and ResetPlates stands the plates up again. During play the Turn methods and UpdateFallingPlates
 * advance the angles and the falls, HitTest fills in an ADartHit, and KnockTarget sends a plate
 * falling. Everything seen or struck goes through m_pScene, which starts as an empty scene so that
 * no call needs a null test.
 */
#include "MiniGame/Darts/ADartBoard.h"

#include <math.h>

#include "Math/TMath.h"
#include "MiniGame/Darts/ADartsData.h"

using namespace Vorlen;

namespace {

constexpr TFLOAT kDartTwoPi = 6.2831855f;

// The rows stand in the order of the plate numbers, and s_aiDartTypeStarts must follow the same
// order, because a plate's type is found from its number alone.
constexpr ADartBoard::PlateType s_aDartPlateTypes[6] = {
    {"dart_blue_inner", "dart_blue_inner%02d", "blue_inner_center", 2, 2},
    {"dart_yellow_inner", "dart_yellow_inner%02d", "yellow_inner_center", 2, 2},
    {"dart_blue_middle", "dart_blue_middle%02d", "blue_middle_center", 1, 0},
    {"dart_yellow_middle", "dart_yellow_middle%02d", "yellow_middle_center", 1, 0},
    {"dart_yellow_outer", "dart_yellow_outer%02d", "yellow_outer_center", 0, 1},
    {"dart_blue_outer", "dart_blue_outer%02d", "blue_outer_center", 0, 1},
};
// The first plate of each type.
constexpr TINT32 s_aiDartTypeStarts[7] = {0, 2, 4, 8, 12, 16, 20};

// Steps on while the plate lies at or past the next type's start. Plate 9 passes 2, 4 and 8 but
// not 12, so its type is 3, "dart_yellow_middle". The limit of 5 keeps the result inside the table
// for any number.
TINT32 DartPlateTypeIndex(TINT32 a_iPlate)
{
  TINT32 t = 0;
  while (t < 5 && a_iPlate >= s_aiDartTypeStarts[t + 1]) t++;
  return t;
}

// Brings an angle into the range from 0 up to but not including two pi; -0.5 becomes about 5.783.
// NaN, which is unequal to itself, and huge values become 0, so one bad step can't spoil a ring's
// angle for good.
TFLOAT DartWrapAngle(TFLOAT a_fAngle)
{
  if (!(a_fAngle == a_fAngle) || a_fAngle > 1.0e30f || a_fAngle < -1.0e30f) return 0.0f;
  TFLOAT f = fmodf(a_fAngle, kDartTwoPi);
  if (f < 0.0f) f += kDartTwoPi;
  // Adding two pi to a tiny negative remainder can round to two pi itself, which has to count as
  // 0.
  return f >= kDartTwoPi ? 0.0f : f;
}

TBOOL DartIsDigit(char a_c)
{
  return a_c >= '0' && a_c <= '9';
}

}  // namespace

const ADartBoard::PlateType& ADartBoard::GetPlateType(TINT32 a_iPlate)
{
  return s_aDartPlateTypes[DartPlateTypeIndex(IsPlate(a_iPlate) ? a_iPlate : 0)];
}

// Counts from 1 within the type: plate 9 is the second of the type that starts at 8, so it gives
// 2. A number that is no plate is treated as plate 0.
TINT32 ADartBoard::GetLocatorNumber(TINT32 a_iPlate)
{
  const TINT32 iPlate = IsPlate(a_iPlate) ? a_iPlate : 0;
  return iPlate - s_aiDartTypeStarts[DartPlateTypeIndex(iPlate)] + 1;
}

const char* ADartBoard::GetRingModel(TINT32 a_iRing)
{
  static constexpr const char* s_aszRings[NUM_RINGS] = {"dartboard_outer", "dartboard_middle", "dartboard_inner"};
  return s_aszRings[Ring(a_iRing)];
}

const char* ADartBoard::GetCogModel(TINT32 a_iCog)
{
  return (a_iCog & 3) < 2 ? "cog_large" : "cog_small";
}

const char* ADartBoard::GetCogLocator(TINT32 a_iCog)
{
  static constexpr const char* s_aszLocators[NUM_COGS] = {"cog_large01", "cog_large02", "cog_small01", "cog_small02"};
  return s_aszLocators[a_iCog & 3];
}

TFLOAT ADartBoard::GetCogSpeed(TINT32 a_iCog)
{
  // Radians per second: the large cogs turn 30 degrees a second, the small ones 60, and the two of
  // each size turn opposite ways. The order has to match GetCogLocator's.
  static constexpr TFLOAT s_afSpeeds[NUM_COGS] = {0.5236f, -0.5236f, -1.0472f, 1.0472f};
  return s_afSpeeds[a_iCog & 3];
}

// Takes "coll_", then y or b, one further character and two digits; what follows is ignored.
// "coll_y_15" gives colour 1 and value 15. Both outputs are 0 whenever the result is false.
TBOOL ADartBoard::ParsePlateName(const char* a_szName, TINT32& a_riColour, TINT32& a_riValue)
{
  a_riColour = a_riValue = 0;
  if (!a_szName) return TFALSE;
  // Read a character at a time, so that a short name ends the test.
  const char* szPrefix = "coll_";
  for (TINT32 i = 0; i < 5; i++)
    if (a_szName[i] != szPrefix[i]) return TFALSE;
  const char cColour = a_szName[5];
  if (cColour != 'y' && cColour != 'b') return TFALSE;
  // The tests run from left to right and stop at the first failure, so a name that ends early is
  // never read past its end mark.
  if (a_szName[6] == 0 || !DartIsDigit(a_szName[7]) || !DartIsDigit(a_szName[8])) return TFALSE;
  a_riColour = cColour == 'y' ? 1 : 2;
  a_riValue = (a_szName[7] - '0') * 10 + (a_szName[8] - '0');
  return TTRUE;
}

TINT32 ADartBoard::HitMessage(const ADartHit& a_rHit, TINT32 a_iColour)
{
  // A plate of the other colour gets its message whatever it was worth, so this comes before the
  // points.
  if (a_rHit.m_iTarget != ADartHit::NO_TARGET && a_rHit.m_iColour != a_iColour) return 780;
  // The points already contain the round's multiplier: a plate of 5 under a multiplier of 2
  // arrives as 10 and gets 775.
  switch (a_rHit.m_iPoints)
  {
    case 2: return 779;
    case 5:
    case 15: return 778;
    case 10:
    case 50: return 775;
    case 20: return 777;
    case 25: return 776;
    default: return 781;
  }
}

// The board lies in the plane x = 0, with u along z and v upwards, hence the minus on y. The point
// (0, -5, 2.5) gives u 0.5 and v 1, and AimPlanePoint turns these back into the same point.
void ADartBoard::AimOf(const TVector4& a_rPoint, TFLOAT& a_rfU, TFLOAT& a_rfV)
{
  a_rfU = a_rPoint.z / 5.0f;
  a_rfV = -a_rPoint.y / 5.0f;
}

TVector4 ADartBoard::AimPlanePoint(TFLOAT a_fU, TFLOAT a_fV)
{
  return TVector4(0.0f, -5.0f * a_fV, 5.0f * a_fU, 1.0f);
}

ADartBoard::ADartBoard() : m_pScene(&m_oNoScene) {}

void ADartBoard::Build()
{
  if (!m_pScene) m_pScene = &m_oNoScene;
  for (TINT32 i = 0; i < NUM_PLATES; i++)
  {
    Plate& rPlate = m_aPlates[i];
    rPlate = Plate();
    // A plate whose name can't be read stays invalid, and HitTest and BestTarget pass it over.
    rPlate.m_bValid = ParsePlateName(m_pScene->GetPlateMeshName(i), rPlate.m_iColour, rPlate.m_iValue);
  }
  // A turn by 0 moves nothing on but makes the scene place every ring and its plates at the stored
  // angle.
  for (TINT32 r = 0; r < NUM_RINGS; r++) TurnRing(r, 0.0f);
}

// The result tells whether the outer ring turns, in either direction, at more than 0.1 degrees a
// second.
TBOOL ADartBoard::StartRound(const ADartsRoundData& a_rRound)
{
  for (TFLOAT& rAngle : m_afRingAngles) rAngle = 0.0f;
  // Degrees per second to radians, multiplied by pi first.
  m_afRingSpeeds[2] = a_rRound.m_fInnerRingSpeed * TMath::PI / 180.0f;
  m_afRingSpeeds[1] = a_rRound.m_fMiddleRingSpeed * TMath::PI / 180.0f;
  m_afRingSpeeds[0] = a_rRound.m_fOuterRingSpeed * TMath::PI / 180.0f;
  const TFLOAT fMultiplier = TMath::Ceil(a_rRound.m_fMultiplier);
  // Rounded up and held to 0 to 1000 before the cast, since casting a float beyond the int range
  // is undefined. 1.2 gives 2, while negative values and NaN give 0.
  m_iMultiplier = fMultiplier >= 0.0f && fMultiplier <= 1000.0f ? TINT32(fMultiplier) : fMultiplier > 1000.0f ? 1000 : 0;
  return TMath::Abs(a_rRound.m_fOuterRingSpeed) > 0.1f;
}

// Undoes the knocks but keeps the colours and values from Build. Plates return at their ring's
// present angle, so calling this after StartRound puts them at angle 0.
void ADartBoard::ResetPlates()
{
  for (TINT32 i = 0; i < NUM_PLATES; i++)
  {
    Plate& rPlate = m_aPlates[i];
    rPlate.m_bKnocked = TFALSE;
    rPlate.m_fFallTime = 0.0f;
    rPlate.m_iDart = -1;
    rPlate.m_vVelocity = TVector4(0.0f, 0.0f, 0.0f, 0.0f);
    m_pScene->ShowPlate(i, TTRUE);
    m_pScene->PlacePlate(i, m_afRingAngles[GetPlateType(i).m_iRing]);
  }
}

void ADartBoard::TurnRing(TINT32 a_iRing, TFLOAT a_fStep)
{
  const TINT32 r = Ring(a_iRing);
  m_afRingAngles[r] = DartWrapAngle(m_afRingAngles[r] + a_fStep);
  m_pScene->PlaceRing(r, m_afRingAngles[r]);
  // Knocked plates no longer follow their ring; UpdateFallingPlates moves them, and placing them
  // here would snap them back onto the board.
  for (TINT32 i = 0; i < NUM_PLATES; i++)
    if (GetPlateType(i).m_iRing == r && !m_aPlates[i].m_bKnocked) m_pScene->PlacePlate(i, m_afRingAngles[r]);
}

void ADartBoard::TurnRings(TFLOAT a_fDeltaTime)
{
  for (TINT32 r = 0; r < NUM_RINGS; r++) TurnRing(r, m_afRingSpeeds[r] * a_fDeltaTime);
}

void ADartBoard::TurnCogs(TFLOAT a_fDeltaTime)
{
  for (TINT32 c = 0; c < NUM_COGS; c++)
  {
    const TFLOAT fStep = GetCogSpeed(c) * a_fDeltaTime;
    m_afCogAngles[c] = DartWrapAngle(m_afCogAngles[c] + fStep);
    // The scene gets only the step for a cog, whereas a ring is placed by its whole angle.
    m_pScene->TurnCog(c, fStep);
  }
}

void ADartBoard::UpdateFallingPlates(TFLOAT a_fDeltaTime)
{
  for (TINT32 i = 0; i < NUM_PLATES; i++)
  {
    Plate& rPlate = m_aPlates[i];
    if (!rPlate.m_bKnocked) continue;
    m_pScene->MovePlate(i, rPlate.m_vVelocity * a_fDeltaTime);
    // Down is +y, so gravity adds to y. The plate has already moved with its old speed, and the
    // gain shows in the next step.
    rPlate.m_vVelocity.y += GRAVITY * a_fDeltaTime;
    rPlate.m_fFallTime += a_fDeltaTime;
  }
}

// False for a bad number or a plate already down, so a plate is knocked by one dart only and keeps
// that dart's number until ResetPlates.
TBOOL ADartBoard::KnockTarget(TINT32 a_iPlate, TINT32 a_iDart)
{
  if (!IsPlate(a_iPlate) || m_aPlates[a_iPlate].m_bKnocked) return TFALSE;
  Plate& rPlate = m_aPlates[a_iPlate];
  rPlate.m_bKnocked = TTRUE;
  rPlate.m_vVelocity = TVector4(-10.0f, 0.0f, 0.0f, 0.0f);
  rPlate.m_iDart = a_iDart;
  return TTRUE;
}

void ADartBoard::HitTest(ADartHit& a_rHit, const TVector4& a_rStart, TBOOL a_bSetPoint, TBOOL a_bScoring)
{
  const TVector4& rDirection = a_rHit.m_vDirection;
  if (a_bScoring) a_rHit.m_iTarget = ADartHit::NO_TARGET;
  for (TINT32 i = 0; i < NUM_PLATES; i++)
  {
    TFLOAT fDistance = RAY_LENGTH;
    if (!m_aPlates[i].m_bValid || !m_pScene->RayHitsPlate(i, a_rStart, rDirection, fDistance)) continue;
    if (a_bScoring)
    {
      a_rHit.m_iColour = m_aPlates[i].m_iColour;
      a_rHit.m_iPoints = m_aPlates[i].m_iValue * m_iMultiplier;
      a_rHit.m_iTarget = i;
      a_rHit.m_iCategory = GetPlateType(i).m_iCategory;
    }
    if (a_bSetPoint) a_rHit.m_vHitPoint = a_rStart + rDirection * (fDistance - 0.05f);
    return;
  }
  a_rHit.m_iPoints = a_rHit.m_iColour = 0;
  TBOOL bRing = TFALSE;
  for (TINT32 r = 0; r < NUM_RINGS; r++)
  {
    TFLOAT fDistance = RAY_LENGTH;
    // Only reached when no plate was struck. The loop runs on after a hit, so of several rings
    // struck the highest-numbered one gives the ring and the point.
    if (!m_pScene->RayHitsRing(r, a_rStart, rDirection, fDistance)) continue;
    a_rHit.m_iRing = r;
    a_rHit.m_vHitPoint = a_rStart + rDirection * (fDistance - 0.05f);
    bRing = TTRUE;
  }
  // Cogs are tried only when no ring was struck, and they record their number without a hit point.
  for (TINT32 c = 0; !bRing && c < NUM_COGS; c++)
  {
    TFLOAT fDistance = RAY_LENGTH;
    if (m_pScene->RayHitsCog(c, a_rStart, rDirection, fDistance)) a_rHit.m_iCog = c;
  }
}

void ADartBoard::FindThrowPoint(ADartHit& a_rHit, const TVector4& a_rStart)
{
  HitTest(a_rHit, a_rStart, TTRUE, TFALSE);
  if (a_rHit.m_iRing == ADartHit::NO_RING && a_rHit.m_iTarget == ADartHit::NO_TARGET) a_rHit.m_vHitPoint = AimPlanePoint(a_rHit.m_fU, a_rHit.m_fV);
}

// The most valuable standing plate of the colour, or NO_TARGET when none is left. Only a greater
// value replaces the best so far, so among equals the lowest plate number wins.
TINT32 ADartBoard::BestTarget(TINT32 a_iColour) const
{
  TINT32 iBest = ADartHit::NO_TARGET;
  for (TINT32 i = 0; i < NUM_PLATES; i++)
  {
    const Plate& rPlate = m_aPlates[i];
    if (rPlate.m_bKnocked || !rPlate.m_bValid || rPlate.m_iColour != a_iColour) continue;
    if (iBest == ADartHit::NO_TARGET || rPlate.m_iValue > m_aPlates[iBest].m_iValue) iBest = i;
  }
  return iBest;
}

void ADartBoard::TargetAimPoint(TINT32 a_iPlate, TFLOAT a_fTime, TFLOAT& a_rfU, TFLOAT& a_rfV) const
{
  const TVector4 vCentre = m_pScene->GetPlateCentre(IsPlate(a_iPlate) ? a_iPlate : 0);
  TVector4 vAhead;
  // Turns the plate's present centre about the x axis by what its ring will cover in a_fTime: 0.5
  // radians a second over 2 seconds leads by 1 radian. The aim thus fits where the plate will be,
  // provided the speed stays the same.
  TVector4::RotateAroundAxis(vCentre, TVector4(1.0f, 0.0f, 0.0f, 0.0f), a_fTime * GetRingSpeed(GetPlateType(a_iPlate).m_iRing), vAhead);
  AimOf(vAhead, a_rfU, a_rfV);
}
