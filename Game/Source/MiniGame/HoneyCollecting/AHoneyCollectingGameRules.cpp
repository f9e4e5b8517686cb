/*
 * Decides the honey game's outcomes from values handed in and keeps no state between calls, so
 * timers, meters, hive records and swarm records belong to the caller, who passes them by
 * reference or pointer. In a scoop, SmoothStick turns raw input into a stick, ScoopSegment turns a
 * direction into a sector and TakeSegment clears that sector's bit in the hive. UpdateSwarms makes
 * one pass over the swarms and returns counts of the kind ChoosePrompt takes. ChoosePrompt and
 * RouteCommand are ordered rule lists in which an earlier match hides later ones.
 */
#include "MiniGame/HoneyCollecting/AHoneyCollectingGameRules.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Math/TMath.h"

using namespace Vorlen;

namespace {

// One sector spans 2 pi / 64, about 0.098 radians or 5.6 degrees.
constexpr TFLOAT kHoneySegmentAngle = TMath::TWO_PI / TFLOAT(AHoneyHive::NUM_SEGMENTS);

TFLOAT HoneyFlatDistanceSq(const TVector4& a_rA, const TVector4& a_rB)
{
  const TFLOAT dx = a_rA.x - a_rB.x, dz = a_rA.z - a_rB.z;
  return dx * dx + dz * dz;
}

}  // namespace

TINT32 AHoneyHive::GetSegmentsLeft() const
{
  TINT32 iCount = 0;
  // A pass clears the lowest set bit, so the loop runs once per sector left: binary 1100 becomes
  // 1000, then 0, and the count is 2.
  for (TUINT64 uiBits = m_uiSegments; uiBits != 0; uiBits &= uiBits - 1) iCount++;
  return iCount;
}

namespace AHoneyCollectingRules {

TBOOL IsHiveLocator(const char* a_szName)
{
  return a_szName && strstr(a_szName, "beehive_") && !strstr(a_szName, "stump");
}

void StartHives(AHoneyHive* a_pHives, TINT32 a_iCount, const TINT32* a_piReplay)
{
  for (TINT32 i = 0; i < a_iCount; i++)
  {
    AHoneyHive& rHive = a_pHives[i];
    rHive.ResetSegments();
    rHive.m_bRoyal = TFALSE;
    rHive.m_iHoney = AHoneyHive::START_HONEY;
    if (!a_piReplay) continue;
    // A replay of {6, 0, 3} gives a royal hive with 6, an empty one and a plain one with 3;
    // negative values are raised to 0.
    rHive.m_iHoney = std::max(a_piReplay[i], 0);
    rHive.m_bRoyal = a_piReplay[i] == AHoneyHive::ROYAL_HONEY;
  }
  // The count check also keeps a_iCount - 1 from indexing before the array when there are no
  // hives.
  if (a_piReplay || a_iCount <= 0) return;
  a_pHives[a_iCount - 1].m_bRoyal = TTRUE;
  a_pHives[a_iCount - 1].m_iHoney = AHoneyHive::ROYAL_HONEY;
}

TINT32 ScoopSegment(TFLOAT a_fX, TFLOAT a_fY)
{
  const TFLOAT fLength = std::sqrt(a_fX * a_fX + a_fY * a_fY);
  // A centred stick has no angle and would divide by zero; TakeSegment turns the -1 away.
  if (fLength == 0.0f) return -1;
  // Rounding can push the ratio just past 1, where acos has no result, hence the clamp. acos
  // covers half a turn, so x < 0 is mirrored into the other half: (1, 0) is a quarter turn, sector
  // 16, and (-1, 0) three quarters, sector 48.
  TFLOAT fAngle = std::acos(std::clamp(-a_fY / fLength, -1.0f, 1.0f));
  if (a_fX < 0.0f) fAngle = TMath::TWO_PI - fAngle;
  fAngle = std::clamp(fAngle, 0.0f, TMath::TWO_PI);
  // A full turn is the same direction as 0, so it belongs to sector 0 and not to the last one.
  if (fAngle >= TMath::TWO_PI) fAngle = 0.0f;
  return std::clamp(TINT32(std::floor(fAngle / kHoneySegmentAngle)), 0, AHoneyHive::NUM_SEGMENTS - 1);
}

TBOOL TakeSegment(AHoneyHive& a_rHive, TINT32 a_iSegment)
{
  // The range check must come before the shift: shifting a 64-bit value by a negative amount or by
  // 64 and more is undefined.
  if (a_iSegment < 0 || a_iSegment >= AHoneyHive::NUM_SEGMENTS) return TFALSE;
  const TUINT64 uiBit = TUINT64(1) << a_iSegment;
  if ((a_rHive.m_uiSegments & uiBit) == 0) return TFALSE;
  a_rHive.m_uiSegments &= ~uiBit;
  return TTRUE;
}

TBOOL IsJarFull(TINT32 a_iScoops, TFLOAT a_fFill)
{
  return a_iScoops >= SCOOPS_TO_WIN || a_fFill >= JAR_FULL;
}

SWARM RefillHive(AHoneyHive& a_rHive, TINT32 a_iPollen)
{
  // A plain hive at 4 with 1 pollen reaches its cap of 5 and the guard returns; one at 2 becomes 3
  // and the guard flies out again.
  a_rHive.m_iHoney = std::clamp(a_rHive.m_iHoney + a_iPollen, 0, a_rHive.GetCap());
  return a_rHive.m_iHoney < a_rHive.GetCap() ? SWARM_FLY_OUT : SWARM_RETURN;
}

void StartStinging(TFLOAT& a_rfInterval, TFLOAT& a_rfTimer, TBOOL a_bAnotherStinging)
{
  // An interval of 0 means no sting cycle is running. Otherwise the timer is left alone, so
  // repeated calls while a swarm stings don't restart the cycle.
  if (a_rfInterval != 0.0f) return;
  a_rfInterval = STING_INTERVAL;
  a_rfTimer = a_bAnotherStinging ? 0.0f : FIRST_STING_TIMER;
}

TBOOL StingLands(TFLOAT a_fTimer, TFLOAT a_fInterval, TBOOL a_bStingingSet, TBOOL a_bHidden, TBOOL a_bStungPlaying, TINT32 a_iSteerState)
{
  return a_bStingingSet && !a_bHidden && a_fTimer > a_fInterval && !a_bStungPlaying && a_iSteerState == 1;
}

TBOOL StingerGivesUp(TBOOL a_bHidden, const TVector4& a_rSwarm, const TVector4& a_rPlayer)
{
  return a_bHidden && HoneyFlatDistanceSq(a_rSwarm, a_rPlayer) <= GIVE_UP_RANGE_SQ;
}

TBOOL HovererGivesUp(TFLOAT& a_rfIdleTime, TFLOAT a_fDeltaTime)
{
  a_rfIdleTime += a_fDeltaTime;
  if (a_rfIdleTime <= HOVER_GIVE_UP_TIME) return TFALSE;
  a_rfIdleTime = 0.0f;
  return TTRUE;
}

TBOOL UpdateSwatMeter(TFLOAT& a_rfMeter, TFLOAT a_fDeltaTime)
{
  // A full meter no longer decays, and this keeps returning true until the caller lowers it.
  if (a_rfMeter >= 1.0f) return TTRUE;
  a_rfMeter = std::clamp(a_rfMeter - SWAT_DECAY * a_fDeltaTime, 0.0f, 1.0f);
  return TFALSE;
}

void SwatPress(TFLOAT& a_rfMeter)
{
  // From empty and without decay the seventh press fills it: six give 0.9, and the next is capped
  // at 1.
  a_rfMeter = std::min(a_rfMeter + SWAT_PRESS, 1.0f);
}

void SmoothStick(TFLOAT& a_rfSmoothX, TFLOAT& a_rfSmoothY, TFLOAT a_fX, TFLOAT a_fY, TFLOAT& a_rfStickX, TFLOAT& a_rfStickY)
{
  // The smoothed pair carries over between events and isn't clipped; the length limits below touch
  // just the output stick. From rest with (0, -1) held, y goes -0.2, -0.36, -0.488 and so on, and
  // the stick leaves zero at the eighth event.
  a_rfSmoothX += (a_fX - a_rfSmoothX) * 0.2f;
  a_rfSmoothY += (a_fY - a_rfSmoothY) * 0.2f;
  a_rfStickX = a_rfSmoothX;
  a_rfStickY = a_rfSmoothY;
  const TFLOAT fLengthSq = a_rfStickX * a_rfStickX + a_rfStickY * a_rfStickY;
  if (fLengthSq > 1.0f)
  {
    const TFLOAT fScale = 1.0f / std::sqrt(fLengthSq);
    a_rfStickX *= fScale;
    a_rfStickY *= fScale;
  }
  else if (fLengthSq < 0.64f)
    a_rfStickX = a_rfStickY = 0.0f;
}

SwarmCounts UpdateSwarms(SwarmView* a_pSwarms, TINT32 a_iCount, const PlayerView& a_rPlayer, TFLOAT a_fPulseClock, TFLOAT a_fDeltaTime,
                         TFLOAT& a_rfStingInterval, TFLOAT& a_rfStingTimer)
{
  SwarmCounts oCounts = {0, 0, 0};
  for (TINT32 i = 0; i < a_iCount; i++)
  {
    SwarmView& rSwarm = a_pSwarms[i];
    rSwarm.bCalmed = TFALSE;
    if (rSwarm.eState == SWARM_STING)
    {
      rSwarm.bConeShown = TFALSE;
      if (StingerGivesUp(a_rPlayer.bHidden, rSwarm.vPosition, a_rPlayer.vPosition))
      {
        rSwarm.eState = SWARM_HOVER;
        rSwarm.bAngry = TFALSE;
        rSwarm.fIdleTime = 0.0f;
        rSwarm.bCalmed = TTRUE;
      }
      else if (a_rPlayer.bLost)
        rSwarm.eState = SWARM_RETURN;
      else
      {
        // Called before the count grows, so the first stinger sees 0 and gets the timer that is
        // already past the interval. A hidden or emerging player starts the cycle too but adds
        // nothing to iStinging.
        StartStinging(a_rfStingInterval, a_rfStingTimer, oCounts.iStinging > 0);
        if (!a_rPlayer.bHidden && !a_rPlayer.bLeavingHide) oCounts.iStinging++;
      }
    }
    else if (a_rPlayer.bHidden && rSwarm.eState == SWARM_HOVER)
    {
      if (HovererGivesUp(rSwarm.fIdleTime, a_fDeltaTime)) rSwarm.eState = SWARM_RETURN;
    }
    else if (rSwarm.eState == SWARM_ATTACK)
    {
      rSwarm.bConeShown = TFALSE;
      oCounts.iAttacking++;
    }
    else
      rSwarm.bConeShown = TTRUE;
    // Runs after the state rules and before the angry count, so a hidden player yields iAngry 0.
    if (a_rPlayer.bHidden && rSwarm.bAngry)
    {
      rSwarm.bAngry = TFALSE;
      rSwarm.fIconScale = 1.0f;
      rSwarm.bCalmed = TTRUE;
    }
    if (rSwarm.bAngry)
    {
      // The scale swings between 0.75 and 1.25, once per unit of the pulse clock.
      rSwarm.fIconScale = 1.0f + 0.25f * std::sin(TMath::TWO_PI * a_fPulseClock);
      oCounts.iAngry++;
    }
  }
  return oCounts;
}

TFLOAT UpdateMusicLayer(TFLOAT a_fVolume, TBOOL a_bAlarmed, TBOOL a_bLost, TFLOAT a_fDeltaTime)
{
  if (a_bAlarmed && !a_bLost) return 1.0f;
  return std::max(a_fVolume - MUSIC_FADE * a_fDeltaTime, 0.0f);
}

Prompt ChoosePrompt(TBOOL a_bCollecting, TBOOL a_bHidden, TINT32 a_iStinging, TINT32 a_iAttacking, TINT32 a_iAngry, TINT32 a_iContext)
{
  if (a_bCollecting) return {542, 7, TFALSE};
  if (a_bHidden) return {543, 3, TFALSE};
  // With a hiding place in reach (context 2) the sting and attack prompts step aside, so three
  // stingers there still give text 547.
  if (a_iStinging > 0 && a_iContext != 2) return {544, 1, TTRUE};
  if (a_iAttacking > 0 && a_iContext != 2) return {546, 5, TTRUE};
  if (a_iContext == 1) return {548, 4, TTRUE};
  if (a_iContext == 2) return {547, 2, TTRUE};
  if (a_iAngry == 0) return {0, 0, TFALSE};
  return {556, 8, TTRUE};
}

TINT32 NearestInReach(const TVector4* a_pPlaces, TINT32 a_iCount, const TVector4& a_rPlayer)
{
  TINT32 iBest = -1;
  // Starting at the reach squared makes the range test and the nearest test one comparison; a
  // place exactly 1.5 away is out.
  TFLOAT fBest = REACH_SQ;
  for (TINT32 i = 0; i < a_iCount; i++)
  {
    const TFLOAT fDistance = HoneyFlatDistanceSq(a_pPlaces[i], a_rPlayer);
    if (fDistance >= fBest) continue;
    fBest = fDistance;
    iBest = i;
  }
  return iBest;
}

TINT32 NearestHive(const TVector4* a_pHives, TINT32 a_iCount, const TVector4& a_rPlayer)
{
  TINT32 iBest = -1;
  TFLOAT fBest = 0.0f;
  for (TINT32 i = 0; i < a_iCount; i++)
  {
    const TFLOAT dx = a_pHives[i].x - a_rPlayer.x, dy = a_pHives[i].y - a_rPlayer.y, dz = a_pHives[i].z - a_rPlayer.z;
    const TFLOAT fDistance = dx * dx + dy * dy + dz * dz;
    // The iBest test lets the first hive in, as fBest means nothing until then.
    if (iBest >= 0 && fDistance > fBest) continue;
    fBest = fDistance;
    iBest = i;
  }
  return iBest;
}

TINT32 NearerExit(const TVector4& a_rEntrance, const TVector4& a_rEntrance2, const TVector4& a_rPlayer)
{
  return HoneyFlatDistanceSq(a_rEntrance, a_rPlayer) < HoneyFlatDistanceSq(a_rEntrance2, a_rPlayer) ? 0 : 1;
}

Result GetResult(TINT32 a_iOutcome, TBOOL a_bWon, TBOOL a_bLost, TINT32 a_iScoops)
{
  Result oResult = {a_iOutcome, a_iScoops, a_bWon, TFALSE};
  if (a_bWon) oResult.iOutcome = 0;
  // Tested after the win, so a loss overrides it when both flags are set.
  if (a_bLost)
  {
    oResult.iOutcome = -1;
    oResult.bWon = TFALSE;
    oResult.bTrophy = TTRUE;
  }
  return oResult;
}

namespace {

ACTION HoneyRouteInteract(const CommandState& a_rState)
{
  if (a_rState.bExitShown) return ACTION_LEAVE;
  if (a_rState.bWalking) return ACTION_CONSUMED;
  if (a_rState.bCollecting) return ACTION_STOP_COLLECTING;
  if (a_rState.bHidden) return a_rState.bHideLoopPlaying ? ACTION_LEAVE_HIDE : ACTION_NOT_HANDLED;
  if (a_rState.iSteerState != 1 && a_rState.iSteerState != 2) return ACTION_CONSUMED;
  if (a_rState.iContext == 1) return ACTION_WALK_TO_HIVE;
  if (a_rState.iContext == 2) return ACTION_HIDE;
  return ACTION_CONSUMED;
}

TBOOL HoneyIsPadCommand(TINT32 a_iCommand)
{
  return a_iCommand == COMMAND_LEFT || a_iCommand == COMMAND_RIGHT || a_iCommand == COMMAND_FORWARD || a_iCommand == COMMAND_BACKWARD;
}

}  // namespace

ACTION RouteCommand(TINT32 a_iCommand, const CommandState& a_rState)
{
  if (!a_rState.bCountdownOver) return ACTION_FRAMEWORK;
  if (a_iCommand == COMMAND_USE || a_iCommand == COMMAND_INVENTORY) return ACTION_CONSUMED;
  if (a_rState.bLost) return ACTION_FRAMEWORK;
  if (a_iCommand == COMMAND_JUMP)
  {
    if (!a_rState.bPress || a_rState.iStinging <= 0) return ACTION_NOT_HANDLED;
    return a_rState.iContext == 1 ? ACTION_CONSUMED : ACTION_SWAT;
  }
  const TBOOL bShoot = a_iCommand == COMMAND_SHOOT;
  if (bShoot && a_rState.bCollecting) return ACTION_MOUSE;
  if (bShoot && a_rState.iStinging > 0) return ACTION_CONSUMED;
  if (!bShoot)
  {
    if (a_rState.bHidden && a_iCommand != COMMAND_INTERACT && a_iCommand != COMMAND_ROTATE_CAMERA && a_iCommand != COMMAND_QUIT &&
        a_iCommand != COMMAND_CANCEL)
      return ACTION_CONSUMED;
    if (a_iCommand == COMMAND_SUPER_SPEED && (a_rState.iStinging > 0 || !a_rState.bDefaultSet)) return ACTION_CONSUMED;
  }
  // Scooping is exempt because "honey_lp" counts as busy; without that the stick and the stop
  // command would be swallowed.
  if (!a_rState.bCollecting && a_iCommand != COMMAND_ROTATE_CAMERA && a_rState.bBusy) return ACTION_CONSUMED;
  if (a_iCommand == COMMAND_INTERACT) return HoneyRouteInteract(a_rState);
  if (!a_rState.bCollecting) return ACTION_FRAMEWORK;
  if (HoneyIsPadCommand(a_iCommand)) return ACTION_PAD;
  if (a_iCommand == COMMAND_MOVE) return ACTION_STICK;
  if (a_iCommand == COMMAND_SWITCH) return ACTION_CONSUMED;
  if (a_iCommand == COMMAND_ROTATE_CAMERA) return ACTION_LIMIT_CAMERA;
  return ACTION_FRAMEWORK;
}

TBOOL CameraTurnPasses(const TVector4& a_rFront, const TVector4& a_rToCamera, TFLOAT a_fAxis)
{
  if (a_rFront.x * a_rToCamera.x + a_rFront.z * a_rToCamera.z >= 0.5f) return TTRUE;
  // The sign tells which side of the front the camera is on. Front (0, 0, 1) with the camera at
  // (1, 0, 0) gives +1, so a positive axis is refused and a negative or zero one passes.
  const TFLOAT fSide = a_rFront.z * a_rToCamera.x - a_rToCamera.z * a_rFront.x;
  const TBOOL bSameSign = (fSide < 0.0f && a_fAxis < 0.0f) || (fSide > 0.0f && a_fAxis > 0.0f);
  return !bSameSign;
}

TBOOL MoveHiveCamera(TVector4& a_rCamera, TINT32 a_iHive, TFLOAT a_fDeltaTime)
{
  if (a_iHive < 0 || a_iHive >= MAX_HIVES) return TFALSE;
  const TVector4 vGoal(HIVE_CAMERAS[a_iHive][0], HIVE_CAMERAS[a_iHive][1], HIVE_CAMERAS[a_iHive][2], 1.0f);
  // At a frame time of 0.02 the step covers a tenth of the way left, so the camera slows as it
  // nears the goal.
  const TFLOAT t = HIVE_CAMERA_RATE * a_fDeltaTime;
  a_rCamera.x += (vGoal.x - a_rCamera.x) * t;
  a_rCamera.y += (vGoal.y - a_rCamera.y) * t;
  a_rCamera.z += (vGoal.z - a_rCamera.z) * t;
  const TFLOAT fX = vGoal.x - a_rCamera.x, fZ = vGoal.z - a_rCamera.z;
  return fX * fX + fZ * fZ > HIVE_CAMERA_ARRIVED_SQ;
}

}  // namespace AHoneyCollectingRules
