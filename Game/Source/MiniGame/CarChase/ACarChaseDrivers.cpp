// The cop drivers, the rival's track follower, and the cops' and rival's
// rules of a frame: catches, escapes, respawns, the speed profile and the
// rubber band.
#include "MiniGame/CarChase/ACarChaseRules.h"

#include "Math/TMath.h"

using namespace Vorlen;

namespace {

constexpr TFLOAT kCarChaseCopCloseDistance = 50.0f;
constexpr TFLOAT kCarChaseCopLostDistance = 300.0f;
constexpr TFLOAT kCarChaseCopLostTime = 3.0f;
constexpr TFLOAT kCarChaseCatchDistance = 15.0f;
constexpr TFLOAT kCarChaseSlowPlayerSpeed = 5.0f;
constexpr TFLOAT kCarChasePedalRate = 5.0f;
constexpr TFLOAT kCarChaseStuckSpeed = 2.0f;
// The constants ending in Sq are squared so they compare directly with DistanceSqXZ: 25 stands for
// 5 units, 2500 for 50 and 10000 for 100.
constexpr TFLOAT kCarChaseOffTrackSq = 25.0f;
constexpr TFLOAT kCarChaseCopFarSq = 2500.0f;
constexpr TFLOAT kCarChaseRivalFarSq = 10000.0f;
constexpr TFLOAT kCarChaseCopGoneSq = 10000.0f;
constexpr TFLOAT kCarChaseProbeLength = 200.0f;
constexpr TFLOAT kCarChaseSpawnLift = 0.2f;

// The closest parameter within the radius, or the fallback.
TFLOAT CarChaseParameterNear(const ASpline& a_rTrack, const TVector4& a_rPosition, TFLOAT a_fRadius, TFLOAT a_fFallback)
{
  // A negative parameter is the spline's sign that nothing lies within the radius.
  const TFLOAT fU = a_rTrack.FindClosestParameter(a_rPosition, a_fRadius);
  return fU < 0.0f ? a_fFallback : fU;
}

// The ground at a track point: a ray up, else down; false when neither
// hits. The point ends 0.2 above it.
TBOOL CarChaseProbeGround(ACarChaseWorld& a_rWorld, TVector4& a_rPoint)
{
  // The upward ray goes first for a point that lies under the surface, and its hit wins even if
  // there is ground below as well. A point 3 under the road is raised by 3 and then by the lift.
  // When both rays miss, the point is left unchanged.
  TFLOAT fDistance = 0.0f;
  if (a_rWorld.CollideRay(a_rPoint, ACarChaseRules::UP, kCarChaseProbeLength, fDistance))
    a_rPoint = a_rPoint + ACarChaseRules::UP * fDistance;
  else if (a_rWorld.CollideRay(a_rPoint, ACarChaseRules::UP * -1.0f, kCarChaseProbeLength, fDistance))
    a_rPoint = a_rPoint - ACarChaseRules::UP * fDistance;
  else
    return TFALSE;
  a_rPoint = a_rPoint + ACarChaseRules::UP * kCarChaseSpawnLift;
  return TTRUE;
}

// Catches and losses end the frame's chase for the cop; true when the
// rest of the cops' frame is skipped.
TBOOL CarChaseOnCopMode(ACarChaseGame& a_rGame, ACarChaseWorld& a_rWorld, TINT32 a_iCop, TINT32 a_eMode, TFLOAT a_fPlayerParameter, TBOOL& a_rbIdle)
{
  // Driver i belongs to car slot i + 1 throughout these rules.
  const TINT32 iSlot = a_iCop + 1;
  ACarChaseCar& rCar = a_rGame.m_aCars[iSlot];
  // Idle is judged by the mode passed in, so a parked cop that wakes below still counts as idle
  // for this frame.
  a_rbIdle = a_eMode != ACarChaseCopDriver::MODE_FOLLOW_TRACK && a_eMode != ACarChaseCopDriver::MODE_CHASE;
  switch (a_eMode)
  {
    case ACarChaseCopDriver::MODE_PARKED:
      // Only the second cop, the one SpawnRoadBlockCop parks ahead, is woken here. Parked at 0.42,
      // it sets off once the player's parameter is above 0.42, and the full brake it was parked
      // with has to be released.
      if (a_iCop == 1 && rCar.m_fParameter < a_fPlayerParameter)
      {
        a_rGame.m_aCopDrivers[a_iCop].SetMode(ACarChaseCopDriver::MODE_FOLLOW_TRACK, 0);
        a_rWorld.SetSiren(iSlot, TTRUE);
        rCar.m_fThrottle = 1.0f;
        rCar.m_fBrake = 0.0f;
      }
      return TFALSE;
    // The driver leaves MODE_CAUGHT at once, so one catch costs one life instead of one in each
    // following frame.
    case ACarChaseCopDriver::MODE_CAUGHT:
      a_rWorld.ShowLightIcon(TFALSE);
      a_rWorld.SetSiren(iSlot, TFALSE);
      a_rGame.m_aCopDrivers[a_iCop].SetMode(ACarChaseCopDriver::MODE_DONE, 0);
      // The last life is not subtracted: a catch with 2 lives leaves 1 and the chase goes on,
      // while a catch with 1 ends the game as busted.
      if (a_rGame.m_iLives <= 1)
      {
        a_rGame.m_eEndReason = ACarChaseGame::END_BUSTED;
        a_rGame.m_ePhase = ACarChaseGame::PHASE_FAILED;
        return TTRUE;
      }
      a_rWorld.ShowMessage(ACarChaseRules::TEXT_CAUGHT);
      a_rGame.m_iLives--;
      a_rWorld.LoseLife();
      return TTRUE;
    // Clearing m_bShown makes CarChaseUpdateCop skip this car from the next frame on and lets the
    // spawn functions bring it back.
    case ACarChaseCopDriver::MODE_LOST:
      a_rWorld.ShowLightIcon(TFALSE);
      a_rWorld.ShowCar(iSlot, TFALSE);
      rCar.m_bShown = TFALSE;
      a_rWorld.ShowCarIcon(iSlot, TFALSE);
      a_rWorld.SetSiren(iSlot, TFALSE);
      return TFALSE;
    // After a catch the car stays in view until the player is 100 units away on the ground plane;
    // only then is it hidden and free to respawn.
    case ACarChaseCopDriver::MODE_DONE:
      if (ACarChaseRules::DistanceSqXZ(a_rGame.Player().m_vPosition, rCar.m_vPosition) >= kCarChaseCopGoneSq)
      {
        a_rWorld.ShowCar(iSlot, TFALSE);
        rCar.m_bShown = TFALSE;
        a_rWorld.ShowCarIcon(iSlot, TFALSE);
      }
      return TFALSE;
    default: return TFALSE;
  }
}

// One cop's frame; true when the rest of the cops' frame is skipped.
TBOOL CarChaseUpdateCop(ACarChaseGame& a_rGame, ACarChaseWorld& a_rWorld, TINT32 a_iCop, const TVector4& a_rPlayerPoint, TFLOAT a_fDeltaTime,
                TBOOL& a_rbIdle)
{
  const TINT32 iSlot = a_iCop + 1;
  ACarChaseCar& rCar = a_rGame.m_aCars[iSlot];
  ACarChaseCopDriver& rDriver = a_rGame.m_aCopDrivers[a_iCop];
  // A cop that does not exist or is hidden counts as idle, otherwise the respawn timer could never
  // run out while one is gone.
  a_rbIdle = TTRUE;
  rCar.m_bSteered = TFALSE;
  if (!rCar.m_bExists || !rCar.m_bShown) return TFALSE;
  const TBOOL bFound = ACarChaseRules::FindParameter(a_rGame.m_oTrack, rCar, 300.0f);
  TVector4 vPoint, vTangent;
  a_rGame.m_oTrack.GetPositionAndDirection(rCar.m_fParameter, vPoint, vTangent);
  TFLOAT fSpeed = 0.0f;
  // On the track the cop aims for 90% of the profile speed: with a profile speed of 40 he asks for
  // throttle up to 36. In a chase FollowTarget works the pedals instead, so the profile must not
  // interfere.
  if (rDriver.GetMode() == ACarChaseCopDriver::MODE_FOLLOW_TRACK && ACarChaseRules::GetProfileSpeed(a_rGame.m_oProfile, rCar.m_fParameter, fSpeed))
    ACarChaseRules::RampThrottle(rCar, rCar.m_fSpeed <= 0.9f * fSpeed, a_fDeltaTime);
  // A stranded cop is put back on the track only if he is behind the player, at least 5 units off
  // the track, slower than 2, and the player's track point is at least 50 units from his own. The
  // last test keeps the jump away from the player.
  if (bFound && rCar.m_fParameter < a_rGame.Player().m_fParameter && ACarChaseRules::DistanceSqXZ(rCar.m_vPosition, vPoint) >= kCarChaseOffTrackSq &&
      rCar.m_fSpeed < kCarChaseStuckSpeed && ACarChaseRules::DistanceSqXZ(a_rPlayerPoint, vPoint) >= kCarChaseCopFarSq)
    a_rWorld.TeleportCar(iSlot, vPoint, vTangent);
  // The returned mode already includes a change made in this call, so a catch or a loss is handled
  // in the same frame. An early return below leaves m_bSteered false.
  const TINT32 eMode = rDriver.Update(rCar, a_rGame.Player(), a_rWorld, a_fDeltaTime);
  if (CarChaseOnCopMode(a_rGame, a_rWorld, a_iCop, eMode, a_rGame.Player().m_fParameter, a_rbIdle)) return TTRUE;
  rCar.m_fSteering = ACarChaseRules::ClampTo(rCar.m_fSteering, -1.0f, 1.0f);
  rCar.m_bSteered = TTRUE;
  return TFALSE;
}

// Both cops must be idle without a break for COP_RESPAWN_TIME; one busy cop restarts the wait. In
// the first and last tenth of the track the timer neither runs nor resets.
void CarChaseUpdateRespawn(ACarChaseGame& a_rGame, ACarChaseWorld& a_rWorld, TBOOL a_bBothIdle, TFLOAT a_fDeltaTime)
{
  const TFLOAT fV = a_rGame.Player().m_fParameter;
  if (fV < 0.1f || fV > 0.9f) return;
  if (!a_bBothIdle)
  {
    a_rGame.m_fCopRespawnTimer = ACarChaseGame::COP_RESPAWN_TIME;
    return;
  }
  a_rGame.m_fCopRespawnTimer -= a_fDeltaTime;
  if (a_rGame.m_fCopRespawnTimer > 0.0f) return;
  a_rGame.m_fCopRespawnTimer = ACarChaseGame::COP_RESPAWN_TIME;
  // Both calls return early for a car that is still shown, so a waiting road block is not moved
  // and only hidden cops come back.
  ACarChaseRules::SpawnChasingCop(a_rGame, a_rWorld);
  ACarChaseRules::SpawnRoadBlockCop(a_rGame, a_rWorld);
}

void CarChaseUpdateWarnings(ACarChaseGame& a_rGame, ACarChaseWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  TBOOL bChasing = TFALSE;
  for (TINT32 i = 0; i < ACarChaseGame::NUM_COPS; i++)
  {
    if (!a_rGame.m_aCars[i + 1].m_bExists || a_rGame.m_aCopDrivers[i].GetMode() != ACarChaseCopDriver::MODE_CHASE) continue;
    bChasing = TTRUE;
    a_rWorld.ShowLightIcon(TTRUE);
    a_rGame.m_afWarningTimers[i] -= a_fDeltaTime;
    // The cops share one cue handle, so a second warning waits until the first has ended, even if
    // its own timer has run out. The timers count down only while their cop is chasing.
    if (a_rGame.m_afWarningTimers[i] <= 0.0f && !a_rWorld.IsCuePlaying(a_rGame.m_iWarningCue))
    {
      a_rGame.m_iWarningCue = a_rWorld.PlayCue(ACarChaseRules::CUE_COP_WARNING, a_rWorld.GetCameraPosition());
      a_rGame.m_afWarningTimers[i] = 10.0f;
    }
  }
  if (!bChasing) a_rWorld.ShowLightIcon(TFALSE);
  // The cue is moved to the camera each frame, as it would otherwise stay where it was started.
  if (a_rWorld.IsCuePlaying(a_rGame.m_iWarningCue)) a_rWorld.MoveCue(a_rGame.m_iWarningCue, a_rWorld.GetCameraPosition());
}

// The cop car back on the track at the point, facing along it.
void CarChaseBringCopBack(ACarChaseGame& a_rGame, ACarChaseWorld& a_rWorld, TINT32 a_iSlot, const TVector4& a_rPoint, const TVector4& a_rTangent)
{
  ACarChaseCar& rCar = a_rGame.m_aCars[a_iSlot];
  a_rWorld.TeleportCar(a_iSlot, a_rPoint, a_rTangent);
  rCar.m_vPosition = a_rPoint;
  rCar.m_bReverseAllowed = TFALSE;
  // The flag and the ShowCar call belong together: the rules read only m_bShown, and the spawn
  // functions use it to tell whether the cop is free.
  rCar.m_bShown = TTRUE;
  a_rWorld.ShowCar(a_iSlot, TTRUE);
  a_rWorld.ShowCarIcon(a_iSlot, TTRUE);
}

}  // namespace

void ACarChaseCopDriver::AddBreadcrumb(const TVector4& a_rPosition)
{
  // The spacing is measured from the last stored crumb, not from the last frame, so a slow player
  // still leaves a trail.
  if (m_iNumBreadcrumbs > 0 &&
      TVector4::Distance(m_avBreadcrumbs[m_iNumBreadcrumbs - 1], a_rPosition) < m_fBreadcrumbSpacing)
    return;
  if (m_iNumBreadcrumbs == MAX_BREADCRUMBS)
  {
    // When the table is full the oldest crumb drops out and the rest move down, which keeps the
    // order oldest to newest that FindAim relies on.
    for (TINT32 i = 1; i < MAX_BREADCRUMBS; i++) m_avBreadcrumbs[i - 1] = m_avBreadcrumbs[i];
    m_iNumBreadcrumbs--;
  }
  m_avBreadcrumbs[m_iNumBreadcrumbs++] = a_rPosition;
}

TINT32 ACarChaseCopDriver::Update(ACarChaseCar& a_rCop, const ACarChaseCar& a_rPlayer, ACarChaseWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  // Steering is rebuilt from zero each frame, so a parked cop, or one that changes mode before
  // steering, goes straight.
  a_rCop.m_fSteering = 0.0f;
  if (m_eMode == MODE_FOLLOW_TRACK)
  {
    FollowTrack(a_rCop, a_rPlayer);
  }
  else if (m_eMode == MODE_CHASE)
  {
    AddBreadcrumb(a_rPlayer.m_vPosition);
    FollowTarget(a_rCop, a_rPlayer, a_rWorld, a_fDeltaTime);
  }
  return m_eMode;
}

void ACarChaseCopDriver::FollowTrack(ACarChaseCar& a_rCop, const ACarChaseCar& a_rPlayer)
{
  if (!m_pTrack) return;
  const TFLOAT fDistance = TVector4::Distance(a_rCop.m_vPosition, a_rPlayer.m_vPosition);
  const TFLOAT fU = CarChaseParameterNear(*m_pTrack, a_rCop.m_vPosition, 100.0f, a_rCop.m_fParameter);
  const TFLOAT fV = CarChaseParameterNear(*m_pTrack, a_rPlayer.m_vPosition, 300.0f, a_rPlayer.m_fParameter);
  // This test comes before the one for loss, so a cop level with or ahead of the player is not
  // given up however far away he is. With the cop at 0.50 and the player at 0.48, he chases even
  // from 400 units.
  if (fDistance <= kCarChaseCopCloseDistance || fV <= fU)
  {
    m_eMode = MODE_CHASE;
    return;
  }
  if (fDistance > kCarChaseCopLostDistance)
  {
    m_eMode = MODE_LOST;
    return;
  }
  TVector4 vAim;
  // The aim point lies ahead of the cop by a distance that depends on his speed, converted to a
  // track parameter.
  m_pTrack->GetPosition(fU + ACarChaseRules::ParameterOf(*m_pTrack, ACarChaseRules::LookAhead(a_rCop.m_fSpeed)), vAim);
  ACarChaseRules::SteerTowards(a_rCop, vAim, ACarChaseRules::TRACK_STEER_THRESHOLD);
}

void ACarChaseCopDriver::FollowTarget(ACarChaseCar& a_rCop, const ACarChaseCar& a_rPlayer, ACarChaseWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  const TFLOAT fDistance = TVector4::Distance(a_rCop.m_vPosition, a_rPlayer.m_vPosition);
  if (fDistance < kCarChaseCopCloseDistance)
  {
    m_fLostTimer = 0.0f;
  }
  else
  {
    // Only an unbroken time at 50 units or more ends the chase, since any closer frame clears the
    // timer. The cop then returns to the track, where FollowTrack decides whether he is lost.
    m_fLostTimer += a_fDeltaTime;
    if (m_fLostTimer >= kCarChaseCopLostTime)
    {
      m_eMode = MODE_FOLLOW_TRACK;
      return;
    }
  }
  const TFLOAT fCop = a_rCop.m_fSpeed;
  const TFLOAT fPlayer = a_rPlayer.m_fSpeed;
  // A catch needs a cop at least as fast as the player, a distance under 15, and a player slower
  // than 5 or exactly as fast as the cop. With the player at 3 and the cop at 20, 12 units is a
  // catch, while at 30 units the cop goes full throttle.
  if (fCop >= fPlayer && (fPlayer < kCarChaseSlowPlayerSpeed || fCop == fPlayer))
  {
    const TBOOL bCatch = fDistance < kCarChaseCatchDistance;
    a_rCop.m_fThrottle = bCatch ? 0.0f : 1.0f;
    a_rCop.m_fBrake = 0.0f;
    if (bCatch)
    {
      a_rCop.m_bHalt = TTRUE;
      m_eMode = MODE_CAUGHT;
    }
  }
  else if (fCop > fPlayer)
  {
    if (fCop > 0.0f)
    {
      // The throttle must reach zero before the brake comes on. With a frame time of 0.1 it goes
      // from 1 to 0.5 to 0, and the brake gets its first 0.5 in that second frame.
      a_rCop.m_fThrottle = ACarChaseRules::Clamp01(a_rCop.m_fThrottle - kCarChasePedalRate * a_fDeltaTime);
      if (a_rCop.m_fThrottle <= 0.0f) a_rCop.m_fBrake = ACarChaseRules::Clamp01(a_rCop.m_fBrake + kCarChasePedalRate * a_fDeltaTime);
    }
  }
  else
  {
    // The mirror case for a slower cop: the brake is let off first, then the throttle builds up.
    a_rCop.m_fBrake = ACarChaseRules::Clamp01(a_rCop.m_fBrake - kCarChasePedalRate * a_fDeltaTime);
    if (a_rCop.m_fBrake <= 0.0f) a_rCop.m_fThrottle = ACarChaseRules::Clamp01(a_rCop.m_fThrottle + kCarChasePedalRate * a_fDeltaTime);
  }
  TVector4 vAim;
  if (!FindAim(a_rCop, a_rPlayer, a_rWorld, vAim))
  {
    m_eMode = MODE_FOLLOW_TRACK;
    return;
  }
  ACarChaseRules::SteerTowards(a_rCop, vAim, TMath::DegToRad(10.0f));
}

TBOOL ACarChaseCopDriver::FindAim(const ACarChaseCar& a_rCop, const ACarChaseCar& a_rPlayer, ACarChaseWorld& a_rWorld, TVector4& a_rAim)
{
  // The cop looks from 2 above his car to as high above the target: a ray
  // down to a point on the ground would hit the ground it stands on.
  const TVector4 vEyeHeight = ACarChaseRules::UP * 2.0f;
  const TVector4 vEye = a_rCop.m_vPosition + vEyeHeight;
  // The ray is only as long as the way to the target, so anything behind the target does not block
  // it. A target at zero distance counts as clear.
  auto bBlocked = [&](const TVector4& a_rTarget) {
    TVector4 vDirection = a_rTarget + vEyeHeight - vEye;
    const TFLOAT fLength = vDirection.NormaliseMag();
    TFLOAT fHit = 0.0f;
    return fLength > 0.0f && a_rWorld.CollideRay(vEye, vDirection, fLength, fHit);
  };
  a_rAim = a_rPlayer.m_vPosition;
  // With no crumbs the player himself is the aim even when he is hidden.
  if (!bBlocked(a_rAim) || m_iNumBreadcrumbs == 0) return TTRUE;
  // The search runs from the newest crumb back, so the cop heads for the visible point latest on
  // the player's path. If crumbs 4 and 3 are blocked, he aims for 2. False means that the player
  // and all crumbs are blocked.
  for (TINT32 i = m_iNumBreadcrumbs - 1; i >= 0; i--)
  {
    if (bBlocked(m_avBreadcrumbs[i])) continue;
    a_rAim = m_avBreadcrumbs[i];
    return TTRUE;
  }
  return TFALSE;
}

void ACarChaseSplineFollower::Update(ACarChaseCar& a_rRival)
{
  if (!m_pTrack) return;
  // The last parameter serves as the fallback, so a rival more than 100 units off the track still
  // steers for the stretch he left.
  m_fParameter = CarChaseParameterNear(*m_pTrack, a_rRival.m_vPosition, 100.0f, m_fParameter);
  TVector4 vAim;
  m_pTrack->GetPosition(m_fParameter + ACarChaseRules::ParameterOf(*m_pTrack, ACarChaseRules::LookAhead(a_rRival.m_fSpeed)), vAim);
  ACarChaseRules::SteerTowards(a_rRival, vAim, ACarChaseRules::TRACK_STEER_THRESHOLD);
}

namespace ACarChaseRules {

void UpdateCops(ACarChaseGame& a_rGame, ACarChaseWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  // The player's parameter is refreshed first because the cops' modes, the rescue and the respawn
  // below all compare against it.
  ACarChaseRules::FindParameter(a_rGame.m_oTrack, a_rGame.Player(), 300.0f);
  TVector4 vPlayerPoint;
  a_rGame.m_oTrack.GetPosition(a_rGame.Player().m_fParameter, vPlayerPoint);
  TBOOL abIdle[ACarChaseGame::NUM_COPS] = {TTRUE, TTRUE};
  for (TINT32 iCop = ACarChaseGame::NUM_COPS - 1; iCop >= 0; iCop--)
  {
    // A catch also skips the cop still to come, the respawn and the warnings, so a single frame
    // cannot cost two lives.
    if (CarChaseUpdateCop(a_rGame, a_rWorld, iCop, vPlayerPoint, a_fDeltaTime, abIdle[iCop])) return;
  }
  CarChaseUpdateRespawn(a_rGame, a_rWorld, abIdle[0] && abIdle[1], a_fDeltaTime);
  CarChaseUpdateWarnings(a_rGame, a_rWorld, a_fDeltaTime);
}

void SpawnChasingCop(ACarChaseGame& a_rGame, ACarChaseWorld& a_rWorld)
{
  ACarChaseCar& rCar = a_rGame.m_aCars[ACarChaseGame::SLOT_COP1];
  if (!rCar.m_bExists || rCar.m_bShown) return;
  // The cop comes back 75 units behind the player, or at the very start of the track if there is
  // less room.
  const TFLOAT fU = ACarChaseRules::Clamp01(a_rGame.Player().m_fParameter - ACarChaseRules::ParameterOf(a_rGame.m_oTrack, 75.0f));
  TVector4 vPoint, vTangent;
  a_rGame.m_oTrack.GetPositionAndDirection(fU, vPoint, vTangent);
  // Without ground nothing has been changed yet: the cop stays hidden, and the next try comes when
  // the respawn timer runs out again.
  if (!CarChaseProbeGround(a_rWorld, vPoint)) return;
  a_rWorld.ShowLightIcon(TTRUE);
  CarChaseBringCopBack(a_rGame, a_rWorld, ACarChaseGame::SLOT_COP1, vPoint, vTangent);
  a_rWorld.SettleCar(ACarChaseGame::SLOT_COP1);
  // He starts with a quarter of the speed last held in his car record, so 40 becomes 10 along the
  // track.
  a_rWorld.SetCarVelocity(ACarChaseGame::SLOT_COP1, vTangent * (rCar.m_fSpeed * 0.25f));
  a_rWorld.SetSiren(ACarChaseGame::SLOT_COP1, TTRUE);
  a_rGame.m_aCopDrivers[0].SetMode(ACarChaseCopDriver::MODE_FOLLOW_TRACK, 0);
  rCar.m_fThrottle = 1.0f;
  rCar.m_fBrake = 0.0f;
}

void SpawnRoadBlockCop(ACarChaseGame& a_rGame, ACarChaseWorld& a_rWorld)
{
  ACarChaseCar& rCar = a_rGame.m_aCars[ACarChaseGame::SLOT_COP2];
  if (!rCar.m_bExists || rCar.m_bShown) return;
  const TFLOAT fU = ACarChaseRules::Clamp01(a_rGame.Player().m_fParameter + ACarChaseRules::ParameterOf(a_rGame.m_oTrack, 200.0f));
  TVector4 vPoint, vTangent;
  a_rGame.m_oTrack.GetPositionAndDirection(fU, vPoint, vTangent);
  TVector4 vSide;
  vSide.CrossProduct(vTangent, ACarChaseRules::UP);
  // On a slope the tangent is not at right angles to UP and the cross product comes out shorter,
  // so it is normalised to make the offset a true 3 units. The ground is probed after the shift,
  // at the spot where the car will stand.
  vSide.NormaliseMag();
  vPoint = vPoint + vSide * 3.0f;
  if (!CarChaseProbeGround(a_rWorld, vPoint)) return;
  CarChaseBringCopBack(a_rGame, a_rWorld, ACarChaseGame::SLOT_COP2, vPoint, vTangent);
  // The full brake holds the car until the MODE_PARKED case of CarChaseOnCopMode releases it.
  rCar.m_fBrake = 1.0f;
  a_rGame.m_aCopDrivers[1].SetMode(ACarChaseCopDriver::MODE_PARKED, 0);
  a_rWorld.SettleCar(ACarChaseGame::SLOT_COP2);
  a_rWorld.SetCarVelocity(ACarChaseGame::SLOT_COP2, TVector4(0.0f, 0.0f, 0.0f, 0.0f));
}

void UpdateRivals(ACarChaseGame& a_rGame, ACarChaseWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  ACarChaseCar& rRival = a_rGame.Rival();
  if (!rRival.m_bExists || rRival.m_iRaceState == ACarChaseCar::RACE_FINISHED) return;
  ACarChaseRules::FindParameter(a_rGame.m_oTrack, a_rGame.Player(), 300.0f);
  const TFLOAT fV = a_rGame.Player().m_fParameter;
  TVector4 vPlayerPoint, vPoint, vTangent;
  a_rGame.m_oTrack.GetPosition(fV, vPlayerPoint);
  if (ACarChaseRules::FindParameter(a_rGame.m_oTrack, rRival, 300.0f))
  {
    const TFLOAT fU = rRival.m_fParameter;
    a_rGame.m_oTrack.GetPositionAndDirection(fU, vPoint, vTangent);
    // The gap is the squared distance between the two track points, not between the cars, so
    // leaving the road sideways does not change the rubber band.
    const TFLOAT fGap = ACarChaseRules::DistanceSqXZ(vPlayerPoint, vPoint);
    TFLOAT fSpeed = 0.0f;
    if (ACarChaseRules::GetProfileSpeed(a_rGame.m_oProfile, fU, fSpeed))
    {
      TFLOAT& rfScale = a_rGame.m_fRivalSpeedScale;
      // Ahead of the player the rival is slowed by the gap: 60 units give 1 - 3600 / 10000 = 0.64,
      // and from about 71 units on the floor of 0.5 holds. Level or behind he returns to the full
      // profile speed, five times as quickly, but the target never exceeds it.
      if (fU > fV)
        rfScale = TMath::Lerp(rfScale, ACarChaseRules::ClampTo(1.0f - ACarChaseRules::Clamp01(fGap / kCarChaseRivalFarSq), 0.5f, 1.0f), 2.0f * a_fDeltaTime);
      else
        rfScale = TMath::Lerp(rfScale, 1.0f, 10.0f * a_fDeltaTime);
      ACarChaseRules::RampThrottle(rRival, rRival.m_fSpeed <= fSpeed * rfScale, a_fDeltaTime);
    }
    // The rescue works like the cops', but the track points must be at least 100 units apart.
    if (fU < fV && ACarChaseRules::DistanceSqXZ(rRival.m_vPosition, vPoint) >= kCarChaseOffTrackSq && rRival.m_fSpeed < kCarChaseStuckSpeed && fGap >= kCarChaseRivalFarSq)
      a_rWorld.TeleportCar(ACarChaseGame::SLOT_RIVAL, vPoint, vTangent);
  }
  // Steering runs even if the search above failed, since the driver keeps a parameter of his own.
  a_rGame.m_oRivalDriver.Update(rRival);
  rRival.m_fSteering = ACarChaseRules::ClampTo(rRival.m_fSteering, -1.0f, 1.0f);
  rRival.m_bSteered = rRival.m_iRaceState == ACarChaseCar::RACE_RACING;
}

}  // namespace ACarChaseRules
