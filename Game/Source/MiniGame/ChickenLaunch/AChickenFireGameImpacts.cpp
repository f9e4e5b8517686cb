// Chicken launch's impacts: what the chicken is about to hit, the board's and
// the zones' scores, the reactions (water, walls, trees, the floor, the
// tower) and the falls that follow.
#include <string.h>

#include <initializer_list>

#include "Math/TMath.h"
#include "MiniGame/ChickenLaunch/AChickenFireGame.h"

using namespace Vorlen;

namespace {

// This must cover the step flown between two checks: at the top speed of 60 it does so up to a
// delta time of 1/30.
constexpr TFLOAT LOOK_AHEAD = 2.0f;
// Half the width, around x = 0, of the ground on which the chicken may tumble along.
constexpr TFLOAT GROUND_TUMBLE_LANE = 40.0f;
constexpr TINT32 SLOPE_SWEEPS = 5;
constexpr TINT32 WATER_TYPE = 18;
constexpr TUINT32 OBJECT_SOLID = 0x2;
constexpr TUINT32 OBJECT_FOLIAGE = 0x10;
// Two flags, either of which makes an object hard.
constexpr TUINT32 OBJECT_HARD = 0x20 | 0x100;
constexpr TINT32 CUE_IMPACT = 130;
constexpr TINT32 CUE_BOUNCE = 129;
constexpr TINT32 CUE_CRASH = 132;
constexpr TINT32 CUE_SPLASH = 140;
constexpr TINT32 CUE_GOOD = 131;
constexpr TINT32 CUE_GOOD_2 = 156;
constexpr TINT32 CUE_BAD = 133;
constexpr const char* TARGET_LOCATOR = "target_point00";
constexpr TFLOAT STUCK_TIME = 2.5f;
constexpr TFLOAT END_CAMERA_TIME = 5.0f;

const TVector4 s_vImpactUp(0.0f, -1.0f, 0.0f, 0.0f);
const TVector4 s_vImpactDown(0.0f, 1.0f, 0.0f, 0.0f);

// Ties a surface name to the outcome CheckCollision returns for it.
struct ZoneName
{
  const char* m_szName;
  TINT32 m_iValue;
};
// The values 5 to 14 serve as outcome codes and, less 5, as scores 0 to 9. ActOnOutcome treats
// that whole range as target zones, so the OUTCOME_ constants have to stay out of it.
const ZoneName s_aZoneNames[] = {{"success", 5},   {"success_2", 6}, {"success_3", 7}, {"success_4", 8}, {"success_5", 9},
                                 {"success_6", 10}, {"success_7", 11}, {"success_8", 12}, {"success_9", 13}, {"success_10", 14}};

// The unit normal, or zero when the sum is zero (the direction then stays).
TVector4 UnitNormal(TVector4 a_vSum)
{
  a_vSum.w = 0.0f;
  // Dividing by a zero length is avoided here, so callers must be ready for a zero vector. Its dot
  // products are 0, which HitSurface treats as a glance off a wall.
  if (a_vSum.MagnitudeSq() == 0.0f) return a_vSum;
  a_vSum.Normalise();
  return a_vSum;
}

void Explode(AChickenFireWorld& a_rWorld, const TVector4& a_rAt, const TVector4& a_rDirection, TBOOL a_bDust)
{
  a_rWorld.CreateEffect("OrmondFeth_explode", a_rAt, a_rDirection);
  if (a_bDust) a_rWorld.CreateEffect("dustpuff", a_rAt, a_rDirection);
}

// The chicken tumbles off a power line or a hard object and flies on.
void BounceOff(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld)
{
  a_rGame.m_iPhase = AChickenFireGame::PHASE_TUMBLE;
  a_rGame.m_fPitchRate = a_rGame.m_fBank = a_rGame.m_fTurnRate = 0.0f;
  // UpdateTumble counts this down. The direction is not changed, so the chicken continues on its
  // old path with its steering reset.
  a_rGame.m_fTimer = 0.5f;
  a_rWorld.PlayChicken(AChickenFireRules::ANIM_FLIGHT_TUMBLE);
  Explode(a_rWorld, a_rGame.m_vChicken, s_vImpactUp, TFALSE);
  AChickenFireRules::PlayImpactCue(a_rGame, a_rWorld);
}

// The turn ends on the spot: crashed, sounds stopped.
void StartCrash(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld)
{
  a_rGame.m_iPhase = AChickenFireGame::PHASE_CRASHED;
  a_rGame.m_fTimer = 0.0f;
  a_rWorld.PlayChicken(AChickenFireRules::ANIM_IMPACT_WOBBLE);
  a_rWorld.ReleaseBoostFeathers();
  // Callers start their crash cues after this returns, so the new sounds come after the stop.
  AChickenFireRules::StopSounds(a_rGame, a_rWorld, TFALSE);
}

// Bounced back from the hit: 0.75 of the distance on, 0.2 along the normal.
void BounceBack(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, TFLOAT a_fDistance, const TVector4& a_rNormal)
{
  // With a hit 2 units ahead the chicken moves 1.5 toward it and 0.2 off the surface, which leaves
  // it short of the contact.
  a_rGame.m_vChicken += a_rGame.m_vDirection * (a_fDistance * 0.75f) + a_rNormal * 0.2f;
  TVector4 vAgainst = a_rNormal;
  // The chicken is placed facing into the surface, against the normal.
  vAgainst.Negate();
  a_rWorld.PlaceChicken(a_rGame.m_vChicken, vAgainst);
}

// The normal at the point, tilted by a degree about +x when it is a floor.
TVector4 CrashNormal(AChickenFireWorld& a_rWorld, const TVector4& a_rAt, const TVector4& a_rDirection)
{
  TVector4 vNormal = UnitNormal(a_rWorld.GetContactNormalSum(a_rAt, a_rDirection));
  // Within about 26 degrees of straight up counts as a floor. BounceBack uses this vector as the
  // chicken's facing, and the tilt keeps an exactly upright normal from giving a vertical one.
  if (TVector4::DotProduct3(vNormal, s_vImpactUp) >= 0.9f) vNormal = AChickenFireRules::Rotate(vNormal, TVector4(1.0f, 0.0f, 0.0f, 0.0f), 0.0174533f);
  return UnitNormal(vNormal);
}

TINT32 CrashHeadOn(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, TFLOAT a_fDistance, const TVector4& a_rAt)
{
  StartCrash(a_rGame, a_rWorld);
  a_rWorld.PlayCueEx(CUE_CRASH, 0.5f);
  // The normal is taken at the contact point, and the explosion set off, before BounceBack moves
  // the chicken. The impact and bounce cues then play at its new position.
  const TVector4 vNormal = CrashNormal(a_rWorld, a_rAt, a_rGame.m_vDirection);
  Explode(a_rWorld, a_rGame.m_vChicken, vNormal, TTRUE);
  BounceBack(a_rGame, a_rWorld, a_fDistance, vNormal);
  AChickenFireRules::PlayImpactCue(a_rGame, a_rWorld);
  a_rWorld.PlayCue(CUE_BOUNCE, a_rGame.m_vChicken, 1.0f);
  a_rWorld.Rumble();
  return AChickenFireRules::OUTCOME_DONE;
}

// Any other surface: a glance off a wall or along the floor, or a crash.
TINT32 HitSurface(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, TFLOAT a_fDistance)
{
  const TVector4 vAt = a_rGame.m_vChicken + a_rGame.m_vDirection * a_fDistance;
  const TVector4 vNormal = UnitNormal(a_rWorld.GetContactNormalSum(vAt, a_rGame.m_vDirection));
  TVector4 vBack = a_rGame.m_vDirection;
  vBack.Negate();
  // Head on means that the path lies within about 53 degrees of the normal. The absolute value
  // makes the test hold whichever way the normal points.
  if (TMath::Abs(TVector4::DotProduct3(vNormal, vBack)) > 0.6f) return CrashHeadOn(a_rGame, a_rWorld, a_fDistance, vAt);
  a_rGame.m_fPitchRate = a_rGame.m_fBank = a_rGame.m_fTurnRate = 0.0f;
  Explode(a_rWorld, a_rGame.m_vChicken, vNormal, TTRUE);
  AChickenFireRules::PlayImpactCue(a_rGame, a_rWorld);
  a_rWorld.Rumble();
  TVector4& rDirection = a_rGame.m_vDirection;
  const TFLOAT fAlong = TVector4::DotProduct3(rDirection, vNormal);
  // A steep surface is a wall: the path is mirrored, d - 2(d.n)n. For example (0.5, 0, -0.87)
  // against the normal (-1, 0, 0) has fAlong = -0.5 and leaves as (-0.5, 0, -0.87).
  if (TMath::Abs(TVector4::DotProduct3(vNormal, s_vImpactUp)) <= 0.5f)
  {
    rDirection -= vNormal * (2.0f * fAlong);
    a_rGame.m_iPhase = AChickenFireGame::PHASE_TUMBLE;
    a_rGame.m_fTimer = 0.5f;
    a_rWorld.PlayChicken(AChickenFireRules::ANIM_FLIGHT_TUMBLE);
    return AChickenFireRules::OUTCOME_DONE;
  }
  // The ground tumble counts this timer up from zero, whereas the tumble in the air counts it
  // down.
  a_rGame.m_fTimer = 0.0f;
  // Off the lane's ground the glance ends as a crash.
  if (TMath::Abs(a_rGame.m_vChicken.x) > GROUND_TUMBLE_LANE) return CrashHeadOn(a_rGame, a_rWorld, a_fDistance, vAt);
  a_rGame.m_iPhase = AChickenFireGame::PHASE_GROUND_TUMBLE;
  // Stops 0.55 short of the contact; a contact nearer than that moves the chicken back along its
  // path. PushOutSphere then gets the new position to correct.
  a_rGame.m_vChicken += rDirection * (a_fDistance - 0.55f);
  a_rWorld.PushOutSphere(a_rGame.m_vChicken);
  a_rWorld.PlaceChicken(a_rGame.m_vChicken, rDirection);
  // Taking away the part along the normal turns the fall into a slide: (0, 0.5, -0.87) on a level
  // floor becomes (0, 0, -1) once normalised.
  rDirection -= vNormal * fAlong;
  rDirection.Normalise();
  a_rWorld.PlayChicken(AChickenFireRules::ANIM_IMPACT_TO_TUMBLE);
  return AChickenFireRules::OUTCOME_DONE;
}

// A tree: the crash, leaves falling from each of its foliage places, and
// the chicken bounced back.
TINT32 CrashIntoTree(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, const AChickenFireHit& a_rHit, TFLOAT& a_rfDistance)
{
  StartCrash(a_rGame, a_rWorld);
  a_rWorld.PlayCueEx(CUE_CRASH, 0.5f);
  Explode(a_rWorld, a_rGame.m_vChicken, a_rHit.m_vNormal, TTRUE);
  // The second test keeps the loop inside m_avLeaves even if the count is larger than the array.
  if (a_rHit.m_bTree)
    for (TINT32 i = 0; i < a_rHit.m_iNumLeaves && i < AChickenFireHit::MAX_LEAVES; i++) a_rWorld.CreateEffect("leavesfall", a_rHit.m_avLeaves[i], s_vImpactUp);
  BounceBack(a_rGame, a_rWorld, a_rHit.m_fDistance, a_rHit.m_vNormal);
  AChickenFireRules::PlayImpactCue(a_rGame, a_rWorld);
  a_rWorld.PlayCue(CUE_BOUNCE, a_rGame.m_vChicken, 1.0f);
  a_rfDistance = a_rHit.m_fDistance;
  return AChickenFireRules::OUTCOME_DONE;
}

// The collision objects ahead, in the order hit (those without flag 2
// skipped): a hard object bounces, a tree crashes.
TINT32 HitObject(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, TFLOAT& a_rfDistance)
{
  AChickenFireHit aHits[AChickenFireGame::MAX_OBJECT_HITS];
  // The cast may report more hits than the array holds, so the count is cut to its size before the
  // loop reads it.
  const TINT32 iNumHits =
      TMath::Min(a_rWorld.CastObjects(a_rGame.m_vChicken, a_rGame.m_vDirection, LOOK_AHEAD, aHits, AChickenFireGame::MAX_OBJECT_HITS), AChickenFireGame::MAX_OBJECT_HITS);
  a_rfDistance = -1.0f;
  for (TINT32 i = 0; i < iNumHits; i++)
  {
    const AChickenFireHit& rHit = aHits[i];
    // The first object that is solid and either hard or foliage decides the outcome. Solid objects
    // with neither flag are flown through.
    if (!(rHit.m_uiFlags & OBJECT_SOLID)) continue;
    if (rHit.m_uiFlags & OBJECT_HARD)
    {
      a_rfDistance = rHit.m_fDistance;
      BounceOff(a_rGame, a_rWorld);
      return AChickenFireRules::OUTCOME_BOUNCE;
    }
    if (rHit.m_uiFlags & OBJECT_FOLIAGE) return CrashIntoTree(a_rGame, a_rWorld, rHit, a_rfDistance);
  }
  return AChickenFireRules::OUTCOME_NONE;
}

void HitTower(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld)
{
  a_rGame.m_fPitchRate = a_rGame.m_fBank = a_rGame.m_fTurnRate = 0.0f;
  // The chicken loses all its power and control here; UpdateTumbleFall then carries it down to the
  // ground or the water.
  a_rGame.m_iPhase = AChickenFireGame::PHASE_TUMBLE_FALL;
  a_rWorld.PlayChicken(AChickenFireRules::ANIM_FLIGHT_TUMBLE);
  Explode(a_rWorld, a_rGame.m_vChicken, s_vImpactUp, TFALSE);
  a_rGame.m_fPower = 0.0f;
  a_rWorld.ReleaseBoostFeathers();
  AChickenFireRules::StopSounds(a_rGame, a_rWorld, TFALSE);
  a_rWorld.PlayCueEx(CUE_CRASH, 0.5f);
  AChickenFireRules::PlayImpactCue(a_rGame, a_rWorld);
  a_rWorld.Rumble();
}

void ShowUlricAndStop(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, const char* a_szAnimation)
{
  AChickenFireRules::StopSounds(a_rGame, a_rWorld, TFALSE);
  // The animation may be null: HitBoard passes none, and BoardImpact names one afterwards.
  a_rWorld.ShowUlric(a_szAnimation);
  a_rWorld.ReleaseBoostFeathers();
}

// The ground below the chicken: a sphere swept down; the chicken set on it.
void PushOutOfGround(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld)
{
  AChickenFireHit oHit;
  // Down is +y, so adding the distance lowers the chicken. With no ground within 10 units it stays
  // where it is.
  if (a_rWorld.SweepSphere(a_rGame.m_vChicken, s_vImpactDown, 10.0f, oHit)) a_rGame.m_vChicken.y += oHit.m_fDistance;
}

void SettleChicken(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, const TVector4& a_rMove, TFLOAT a_fStep)
{
  a_rWorld.PlayChicken(AChickenFireRules::ANIM_TUMBLE_END_HIT);
  a_rGame.m_iPhase = AChickenFireGame::PHASE_SETTLED;
  a_rGame.m_fTimer = 0.0f;
  // Nine tenths of the step, to stop short of what the sweep met, before the chicken is lowered to
  // the ground.
  a_rGame.m_vChicken += a_rMove * (a_fStep * 0.9f);
  PushOutOfGround(a_rGame, a_rWorld);
}

TVector4 TumbleMove(const AChickenFireGame& a_rGame, const TVector4& a_rGravity, TFLOAT a_fDeltaTime)
{
  // The result is a direction only; UpdateGroundTumble sets the speed. The pull is small beside
  // the 5: a slope's 4.9 over a step of 0.02 adds about 0.1, so the path bends downhill gradually.
  TVector4 vMove = a_rGame.m_vDirection * 5.0f + a_rGravity * a_fDeltaTime;
  vMove.w = 0.0f;
  vMove.Normalise();
  return vMove;
}

}  // namespace

namespace AChickenFireRules {

// The whole name has to match. Zero means no zone, which is why no zone in the table may have the
// value 0; a null name gives zero too.
TINT32 GetTargetZoneValue(const char* a_szSurface)
{
  for (const ZoneName& rZone : s_aZoneNames)
    if (a_szSurface && strcmp(a_szSurface, rZone.m_szName) == 0) return rZone.m_iValue;
  return 0;
}

TINT32 GetBoardScore(TFLOAT a_fDistance, TFLOAT a_fInnerRadius, TFLOAT a_fRingWidth)
{
  // Falls evenly from 9 at the inner radius to 0 one ring width further out, with fractions cut
  // off. An inner radius of 1, a width of 8 and a distance of 3 give 0.75 * 9 = 6.75, so 6. A
  // width of zero scores 0.
  const TFLOAT fScore = a_fRingWidth != 0.0f ? (1.0f - (a_fDistance - a_fInnerRadius) / a_fRingWidth) * 9.0f : 0.0f;
  TINT32 iScore = fScore > 0.0f ? TINT32(fScore) : 0;
  // No card beyond 9 (nearer the centre than the inner radius).
  return TMath::Clip(iScore, 0, 9);
}

void PlayImpactCue(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld)
{
  TINT32& riImpact = a_rGame.m_aiCues[AChickenFireGame::CUE_IMPACT];
  // One impact sound at a time: while the one in the slot is still in use, further hits add none.
  // HitSurface followed by CrashHeadOn relies on this, as both ask for it.
  if (riImpact == -1 || !a_rWorld.IsCueUsed(riImpact)) riImpact = a_rWorld.PlayCue(CUE_IMPACT, a_rGame.m_vChicken, 1.0f);
}

// Water, power lines, the tower, other surfaces and objects are dealt with in here. The board, the
// barn and the target zones only return their code, and the caller must pass that to ActOnOutcome.
TINT32 CheckCollision(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, TFLOAT& a_rfDistance)
{
  TVector4 vDirection = a_rGame.m_vDirection;
  vDirection.w = 0.0f;
  vDirection.Normalise();
  AChickenFireHit oHit;
  // Objects are tried only when no terrain lies within reach, so terrain wins even over a nearer
  // object.
  if (!a_rWorld.CastTerrain(a_rGame.m_vChicken, vDirection, LOOK_AHEAD, oHit)) return HitObject(a_rGame, a_rWorld, a_rfDistance);
  a_rfDistance = oHit.m_fDistance;
  // An unnamed surface becomes an empty string, since strcmp must not be given a null pointer.
  const char* szSurface = oHit.m_szSurface ? oHit.m_szSurface : "";
  if (const TINT32 iZone = GetTargetZoneValue(szSurface))
  {
    a_rWorld.Rumble();
    return iZone;
  }
  if (strcmp(szSurface, "board") == 0 || strcmp(szSurface, "collision_barn") == 0)
  {
    a_rWorld.Rumble();
    // Only the two names from the test above get here, so the first letter tells them apart.
    return szSurface[0] == 'b' ? OUTCOME_BOARD : OUTCOME_BARN;
  }
  if (strcmp(szSurface, "water") == 0)
  {
    SplashIntoWater(a_rGame, a_rWorld, oHit.m_fDistance, TFALSE);
    return OUTCOME_WATER;
  }
  if (strcmp(szSurface, "col_power") == 0)
  {
    BounceOff(a_rGame, a_rWorld);
    a_rWorld.Rumble();
    return OUTCOME_BOUNCE;
  }
  if (strcmp(szSurface, "col_tower") == 0)
  {
    HitTower(a_rGame, a_rWorld);
    return OUTCOME_TOWER;
  }
  return HitSurface(a_rGame, a_rWorld, oHit.m_fDistance);
}

// Outcomes without a branch were already dealt with inside CheckCollision. The result is true for
// those too, since something was hit.
TBOOL ActOnOutcome(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, TINT32 a_iOutcome, TFLOAT a_fDistance)
{
  if (a_iOutcome == OUTCOME_BOARD)
    HitBoard(a_rGame, a_rWorld, a_fDistance);
  else if (a_iOutcome == OUTCOME_BARN)
    HitBarn(a_rGame, a_rWorld, a_fDistance);
  else if (a_iOutcome >= 5 && a_iOutcome <= 14)
    HitTargetZone(a_rGame, a_rWorld, a_iOutcome);
  return a_iOutcome != OUTCOME_NONE;
}

// The chicken stuck where it hit, looking out of the board (the target's
// second axis reversed).
void HitBoard(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, TFLOAT a_fDistance)
{
  ShowUlricAndStop(a_rGame, a_rWorld, TNULL);
  // Measured before m_vChicken is overwritten with the contact point below, so the score depends
  // on where the chicken was when the hit was found.
  const TFLOAT fFromCentre = TVector4::Distance(a_rGame.m_vTarget, a_rGame.m_vChicken);
  a_rGame.m_iPhase = AChickenFireGame::PHASE_BOARD_IMPACT;
  a_rGame.m_iScore = GetBoardScore(fFromCentre, a_rGame.m_fInnerRadius, a_rGame.m_fRingWidth);
  a_rGame.m_vChicken = a_rGame.m_vPrevious + a_rGame.m_vDirection * a_fDistance;
  TVector4 vOut;
  if (a_rWorld.GetLocatorAxis(TARGET_LOCATOR, 1, vOut)) a_rWorld.PlaceChicken(a_rGame.m_vChicken, TVector4(vOut.x, vOut.y, vOut.z, 0.0f));
  a_rWorld.PlayCueEx(CUE_CRASH, 0.5f);
}

// Runs the whole board impact, score included, and then marks the turn as a success.
void HitBarn(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, TFLOAT a_fDistance)
{
  HitBoard(a_rGame, a_rWorld, a_fDistance);
  a_rGame.m_bSuccess = TTRUE;
}

void HitTargetZone(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, TINT32 a_iValue)
{
  a_rGame.m_iScore = a_iValue - 5;
  // Good starts at a score of 5, which is the surface success_6 with the value 10. The board uses
  // a higher mark, 7, in UpdateStuck.
  const TBOOL bGood = a_rGame.m_iScore >= 5;
  ShowUlricAndStop(a_rGame, a_rWorld, bGood ? "score_good" : "score_bad");
  a_rGame.m_iPhase = AChickenFireGame::PHASE_END_CAMERA;
  a_rGame.m_bSuccess = TTRUE;
  a_rWorld.PlayCue(bGood ? CUE_GOOD : CUE_BAD, a_rGame.m_vChicken, 1.0f);
  if (bGood) a_rWorld.PlayCue(CUE_GOOD_2, a_rGame.m_vChicken, 1.0f);
  // One point per whole unit of time under 45: a flight of 12.4 gives 32. A longer flight leaves
  // m_iTimeBonus as it was.
  const TINT32 iBonus = TINT32(45.0f - a_rGame.m_fFlightTime);
  if (iBonus > 0) a_rGame.m_iTimeBonus = iBonus;
  // One unit below the target point, since +y is down.
  a_rGame.m_vChicken = a_rGame.m_vTarget + TVector4(0.0f, 1.0f, 0.0f, 0.0f);
  a_rWorld.PlaceChicken(a_rGame.m_vChicken, TVector4(0.0f, 0.0f, 1.0f, 0.0f));
  a_rWorld.PlayChicken(ANIM_POST_IMPACT_SUCCESS);
  a_rGame.m_fPower = 0.0f;
}

void BoardImpact(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld)
{
  a_rWorld.PlayChicken(ANIM_IMPACT);
  a_rGame.m_fPower = 0.0f;
  a_rGame.m_iPhase = AChickenFireGame::PHASE_STUCK_ON_BOARD;
  a_rWorld.ShowUlric("score_bad");
  PlayImpactCue(a_rGame, a_rWorld);
  a_rWorld.PlayCue(CUE_BOUNCE, a_rGame.m_vChicken, 1.0f);
  a_rWorld.CreateEffect("OrmondFeth_explode", a_rGame.m_vChicken, TVector4(0.0f, 0.0f, 1.0f, 0.0f));
  // UpdateStuck takes away 0.5 per unit of time, so this shake lasts 0.4, and the slide down the
  // board waits until it is over.
  a_rGame.m_fShake = 0.2f;
}

namespace {

// Kept between calls, outside the game object. SlideDownBoard eases it toward 0.5, so the slide
// gathers speed slowly: from rest, a step of 0.02 gives 0.005.
TFLOAT s_fSlideSpeed = 0.0f;

// Down the board's face (its third axis reversed) until a ray ahead finds
// the ground; the chicken looks out of the board.
void SlideDownBoard(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  a_rWorld.PlayChicken(ANIM_SLIDE);
  TVector4 vSlide, vFacing;
  // Both axes are needed, one to move along and one to face; without either the chicken stays put.
  if (!a_rWorld.GetLocatorAxis(TARGET_LOCATOR, 2, vSlide) || !a_rWorld.GetLocatorAxis(TARGET_LOCATOR, 1, vFacing)) return;
  vSlide.w = vFacing.w = 0.0f;
  AChickenFireHit oHit;
  // Ground within 1 unit along the slide stops it. The speed is then neither changed nor used.
  if (a_rWorld.CastTerrain(a_rGame.m_vChicken, vSlide, 1.0f, oHit)) return;
  s_fSlideSpeed = Lerp(s_fSlideSpeed, 0.5f, 0.5f * a_fDeltaTime);
  a_rGame.m_vChicken += vSlide * (a_fDeltaTime * s_fSlideSpeed);
  a_rWorld.PlaceChicken(a_rGame.m_vChicken, vFacing);
}

}  // namespace

TFLOAT GetSlideSpeed() { return s_fSlideSpeed; }

void UpdateStuck(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  a_rGame.m_fSceneTime += a_fDeltaTime;
  a_rGame.m_fShake = TMath::Max(a_rGame.m_fShake - 0.5f * a_fDeltaTime, 0.0f);
  // The camera jumps by the shake across the view: +y turned about +z.
  if (a_rGame.m_fShake > 0.0f)
    a_rWorld.ShakeCamera(Rotate(s_vImpactDown, TVector4(0.0f, 0.0f, 1.0f, 0.0f), a_rWorld.RandomShakeAngle()) * a_rGame.m_fShake);
  else
    SlideDownBoard(a_rGame, a_rWorld, a_fDeltaTime);
  if (a_rGame.m_fSceneTime < STUCK_TIME) return;
  // UpdateEndCamera counts with the same field, so it must start from zero.
  a_rGame.m_fSceneTime = 0.0f;
  a_rGame.m_iPhase = AChickenFireGame::PHASE_END_CAMERA;
  a_rWorld.ShowUlric(a_rGame.m_iScore >= 7 ? "score_good" : "score_bad");
  a_rWorld.PlayChicken(ANIM_POST_IMPACT_FAIL);
  TVector4 vStagger;
  // The model is moved to the locator, but m_vChicken is not, so the cue below still sounds at the
  // place on the board.
  if (a_rWorld.GetLocator("ormond_stagger", vStagger)) a_rWorld.PlaceChicken(vStagger, TVector4(0.0f, 0.0f, 1.0f, 0.0f));
  a_rWorld.PlayCue(CUE_BAD, a_rGame.m_vChicken, 1.0f);
  a_rWorld.SetRangeLighting();
}

void UpdateEndCamera(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  a_rWorld.HideHud();
  a_rGame.m_fSceneTime += a_fDeltaTime;
  a_rWorld.PlaceEndCamera();
  a_rWorld.ShowScoreCard(a_rGame.m_iScore);
  // A press skips the wait; otherwise the score card stays for 5 units of time.
  if (!a_rGame.GetInput().m_bPressed && a_rGame.m_fSceneTime < END_CAMERA_TIME) return;
  a_rGame.m_fSceneTime = 0.0f;
  a_rGame.m_iPhase = AChickenFireGame::PHASE_SHOW_RESULTS;
}

void SplashIntoWater(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, TFLOAT a_fDistance, TBOOL a_bHideMessage)
{
  a_rWorld.HideChicken();
  a_rGame.m_iPhase = AChickenFireGame::PHASE_CRASHED;
  a_rGame.m_fTimer = 0.0f;
  a_rWorld.ReleaseBoostFeathers();
  // UpdateTumbleFall asks for this because the message about flying backwards can still be showing
  // when that fall begins.
  if (a_bHideMessage) a_rWorld.HideMessage();
  StopSounds(a_rGame, a_rWorld, TFALSE);
  // Started after the stop and kept in the impact slot, so PlayImpactCue adds no impact sound
  // while the splash is still in use.
  a_rGame.m_aiCues[AChickenFireGame::CUE_IMPACT] = a_rWorld.PlayCue(CUE_SPLASH, a_rGame.m_vChicken, 1.0f);
  // Slightly short of the contact, 1.9 for a distance of 2, so the effects appear just before the
  // surface.
  const TVector4 vSplash = a_rGame.m_vPrevious + a_rGame.m_vDirection * (a_fDistance * 0.95f);
  for (const char* szEffect : {"watersplash2a", "watersplash2b", "waterripple"}) a_rWorld.CreateEffect(szEffect, vSplash, s_vImpactUp);
  a_rWorld.Splash(a_rGame.m_vChicken);
  a_rWorld.Rumble();
}

void UpdateTumbleFall(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  SlerpDirection(a_rGame.m_vDirection, GetFallDirection(a_rGame.m_vDirection), 2.0f * a_fDeltaTime);
  UpdateGlide(a_rGame, a_rWorld, a_fDeltaTime);
  AChickenFireHit oHit;
  // The ray starts at the position before this step, so ground crossed during the step is still
  // found.
  if (!a_rWorld.CastTerrain(a_rGame.m_vPrevious, a_rGame.m_vDirection, LOOK_AHEAD, oHit)) return;
  if (oHit.m_iType == WATER_TYPE)
  {
    SplashIntoWater(a_rGame, a_rWorld, oHit.m_fDistance, TTRUE);
    return;
  }
  // Only names containing "coll" stop the fall. "collision_barn" does, while "col_tower" and
  // "col_power" do not, so a chicken that has just hit the tower falls past it.
  if (!oHit.m_szSurface || !strstr(oHit.m_szSurface, "coll")) return;
  a_rGame.m_iPhase = AChickenFireGame::PHASE_CRASHED;
  a_rWorld.PlayChicken(ANIM_IMPACT_WOBBLE);
  a_rWorld.ReleaseBoostFeathers();
  a_rWorld.HideMessage();
  StopSounds(a_rGame, a_rWorld, TFALSE);
  PlayImpactCue(a_rGame, a_rWorld);
  // Uses the same starting point as the ray, and is worked out before BounceBack moves the
  // chicken.
  const TVector4 vNormal = CrashNormal(a_rWorld, a_rGame.m_vPrevious + a_rGame.m_vDirection * oHit.m_fDistance, a_rGame.m_vDirection);
  Explode(a_rWorld, a_rGame.m_vChicken, vNormal, TTRUE);
  BounceBack(a_rGame, a_rWorld, oHit.m_fDistance, vNormal);
  a_rGame.m_fTimer = 0.0f;
  a_rWorld.Rumble();
}

void UpdateGroundTumble(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  a_rGame.m_fTimer += a_fDeltaTime;
  AChickenFireHit oGround;
  // The tumble ends after 2 units of time, when no ground lies within 5 units below, or when the
  // chicken leaves the lane.
  if (a_rGame.m_fTimer > 2.0f || !a_rWorld.SweepSphere(a_rGame.m_vChicken, s_vImpactDown, 5.0f, oGround) ||
      TMath::Abs(a_rGame.m_vChicken.x) > GROUND_TUMBLE_LANE)
  {
    a_rWorld.PlayChicken(ANIM_TUMBLE_END);
    a_rGame.m_iPhase = AChickenFireGame::PHASE_SETTLED;
    a_rGame.m_fTimer = 0.0f;
    return;
  }
  AChickenFireHit oBelow;
  if (a_rWorld.CastTerrain(a_rGame.m_vChicken, s_vImpactDown, 2.0f, oBelow) && oBelow.m_iType == WATER_TYPE)
  {
    SplashIntoWater(a_rGame, a_rWorld, oBelow.m_fDistance, TFALSE);
    return;
  }
  const TVector4 vBase = UnitNormal(oGround.m_vNormal);
  // Gravity without its part into the ground, which leaves the pull along the slope. On level
  // ground, with the normal (0, -1, 0), the two terms cancel and the pull is zero.
  const TVector4 vGravity = s_vImpactDown * 9.8f - vBase * TVector4::DotProduct3(s_vImpactDown * 9.8f, vBase);
  TVector4 vMove = TumbleMove(a_rGame, vGravity, a_fDeltaTime);
  // The speed along the ground is fixed at 5; the slope only changes the direction.
  const TFLOAT fStep = 5.0f * a_fDeltaTime;
  AChickenFireHit oHit;
  TBOOL bSettled = TFALSE;
  // A wall at the first sweep settles it; a slope is followed, sweeping
  // again up to five times.
  for (TINT32 iTry = 0; iTry <= SLOPE_SWEEPS && !bSettled && a_rWorld.SweepSphere(a_rGame.m_vChicken, vMove, fStep, oHit); iTry++)
  {
    // Below 0.1 the surface is within about 6 degrees of upright. A hit on the sixth sweep settles
    // the chicken as well, which keeps the loop finite in a corner where each new direction meets
    // another surface.
    if ((iTry == 0 && TMath::Abs(TVector4::DotProduct3(oHit.m_vNormal, s_vImpactUp)) < 0.1f) || iTry == SLOPE_SWEEPS)
    {
      SettleChicken(a_rGame, a_rWorld, vMove, fStep);
      bSettled = TTRUE;
      break;
    }
    // Removes the part of the path that runs into the surface, so the next sweep follows it. The
    // move has to be built again because it comes from m_vDirection.
    a_rGame.m_vDirection -= oHit.m_vNormal * TVector4::DotProduct3(a_rGame.m_vDirection, oHit.m_vNormal);
    a_rGame.m_vDirection.Normalise();
    vMove = TumbleMove(a_rGame, vGravity, a_fDeltaTime);
  }
  if (!bSettled)
  {
    a_rGame.m_vChicken += vMove * fStep;
    PushOutOfGround(a_rGame, a_rWorld);
    // The bent path becomes the new direction, so the slope's pull adds up from one update to the
    // next.
    a_rGame.m_vDirection = vMove;
  }
  // Reached after settling too, so the final position is also shown.
  a_rWorld.PlaceChicken(a_rGame.m_vChicken, a_rGame.m_vDirection);
  a_rWorld.UpdateChaseCamera(5.0f * a_fDeltaTime);
}

}  // namespace AChickenFireRules
