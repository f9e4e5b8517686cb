// The tapper's bartender: his commands, lane changes, filling and the
// throw, the mug in his hand, his runs along the bar.
#include "MiniGame/Tapper/ATapperGame.h"

#include "Math/TMath.h"

using namespace Vorlen;

namespace {

// Turns key and stick input into changes to the shared bartender record, which UpdateBartender
// then plays out frame by frame. A mug runs through one chain: StartFill takes it, ReleaseFill
// starts the throw animation, Throw sends it down the lane, and the next pass of UpdateBartender
// returns him to idle. That chain is held in m_iAction, while m_bRunning and the sign of
// m_fRunTarget hold his run along the bar. Lane changes only set the new lane; the movement step
// then carries him to its tap. Commands that cannot be carried out yet go through m_oQueue.
constexpr TINT32 kTapperBartender = ATapperWorld::ACTOR_BARTENDER;

// Drops the height difference, so slopes do not tilt the result. Two points that differ only in
// height give a zero vector instead of a division by zero, so callers may get a direction of
// length 0.
TVector4 TapperFlatDirection(const TVector4& a_rFrom, const TVector4& a_rTo)
{
  TVector4 v = a_rTo - a_rFrom;
  v.y = 0.0f;
  v.w = 0.0f;
  if (v.MagnitudeSq() > 0.0f) v.Normalise();
  return v;
}

// Turned by +90 degrees about the vertical axis.
TVector4 TapperTurnRight(const TVector4& a_rDirection)
{
  return TVector4(a_rDirection.z, 0.0f, -a_rDirection.x, 0.0f);
}

// Action 4 (mug released) does not count as busy: lane changes and runs are allowed again as soon
// as the mug has left his hand, even if the throw animation still plays.
TBOOL TapperIsBusy(const TapperBartender& a_rBartender)
{
  return a_rBartender.m_iAction == 1 || a_rBartender.m_iAction == 3;
}

// A queued animation counts as well, so the gap between queueing and playing is not mistaken for
// the animation's end.
TBOOL TapperAnimationOn(ATapperWorld& a_rWorld, TINT32 a_iActor, const char* a_szAnimation)
{
  return a_rWorld.IsPlaying(a_iActor, 0, a_szAnimation) || a_rWorld.IsQueued(a_iActor, 0, a_szAnimation);
}

const TVector4& TapperTap(const ATapperGame& a_rGame)
{
  return a_rGame.m_oLanes.m_avTap[ATapperGame::LaneIndex(a_rGame.m_oBartender.m_iLane)];
}

const TVector4& TapperBarEnd(const ATapperGame& a_rGame)
{
  return a_rGame.m_oLanes.m_avEnd[ATapperGame::LaneIndex(a_rGame.m_oBartender.m_iLane)];
}

// Only the sign of m_fRunTarget matters: above 0 he heads for the bar's end, at 0 or below for the
// tap of his current lane.
TVector4 TapperMoveTarget(const ATapperGame& a_rGame)
{
  return a_rGame.m_oBartender.m_fRunTarget > 0.0f ? TapperBarEnd(a_rGame) : TapperTap(a_rGame);
}

// The exact float comparison works because TapperMoveTowards copies the target into the position
// on arrival. A movement step that merely came close would leave StartFill refusing forever.
TBOOL TapperIsAtTarget(const ATapperGame& a_rGame)
{
  const TVector4 vTarget = TapperMoveTarget(a_rGame);
  const TVector4& rPosition = a_rGame.m_oBartender.m_vPosition;
  return rPosition.x == vTarget.x && rPosition.y == vTarget.y && rPosition.z == vTarget.z;
}

// The spare glass is shown only while no real mug is in his hand, so he does not hold two.
void TapperIdleWithGlass(ATapperGame& a_rGame)
{
  a_rGame.World().Play(kTapperBartender, 0, "idle_lp");
  a_rGame.m_oBartender.m_bSpareGlass = a_rGame.m_oBartender.m_iMug < 0;
}

// Sets m_bRunStarted, which marks the run as started by a key: HandleStick then does not stop it
// when the stick is centred.
void TapperStartRunAnimation(ATapperGame& a_rGame)
{
  a_rGame.m_oBartender.m_bRunStarted = TTRUE;
  if (!a_rGame.World().IsPlaying(kTapperBartender, 0, "run_lp")) a_rGame.World().Play(kTapperBartender, 0, "run_lp");
}

// Must run after m_iLane has changed but before he moves: the trail goes from his old place
// towards the new lane's tap, at 0%, 10% and so on up to 90% of the way.
void TapperPuffDust(ATapperGame& a_rGame)
{
  const TVector4 vFrom = a_rGame.m_oBartender.m_vPosition;
  const TVector4 vStep = (TapperTap(a_rGame) - vFrom) * 0.1f;
  for (TINT32 i = 0; i < 10; i++)
    a_rGame.World().CreateEffect(ATapperWorld::EFFECT_DUST, vFrom + vStep * TFLOAT(i), TVector4(0.0f, -1.0f, 0.0f, 0.0f));
}

// Moves p towards the target by at most the step; true when it arrived.
TBOOL TapperMoveTowards(TVector4& a_rPosition, const TVector4& a_rTarget, TFLOAT a_fStep)
{
  const TVector4 d = a_rTarget - a_rPosition;
  const TFLOAT fDistance = d.Magnitude();
  // The test for zero distance keeps the division below valid even when the step is negative.
  if (fDistance <= a_fStep || fDistance == 0.0f)
  {
    a_rPosition = a_rTarget;
    return TTRUE;
  }
  a_rPosition += d * (a_fStep / fDistance);
  return TFALSE;
}

// Handles both run keys. A press or repeat sets him running; a release halts him where he is, with
// m_bRunning still set, so he stays out along the bar until he runs back or changes lane.
TBOOL TapperHandleRun(ATapperGame& a_rGame, TBOOL a_bOut, TBOOL a_bPress)
{
  TapperBartender& rBartender = a_rGame.m_oBartender;
  if (TapperIsBusy(rBartender)) return TTRUE;
  a_rGame.m_oQueue.Clear();
  rBartender.m_bFacing = a_bOut;
  // Running out may begin from the tap or continue a run; running back needs a run in progress.
  // While he is still gliding between two taps, neither starts.
  const TBOOL bMay = a_bOut ? TapperIsAtTarget(a_rGame) || rBartender.m_bRunning : rBartender.m_bRunning;
  if (!bMay) return TTRUE;
  rBartender.m_bRunning = TTRUE;
  rBartender.m_bSpareGlass = TFALSE;
  if (a_bPress)
  {
    rBartender.m_fRunTarget = a_bOut ? 0.1f : -0.1f;
    TapperStartRunAnimation(a_rGame);
    return TTRUE;
  }
  a_rGame.World().Queue(kTapperBartender, 0, "idle_lp2");
  rBartender.m_fRunTarget = 0.0f;
  rBartender.m_bRunStarted = TFALSE;
  return TTRUE;
}

// Lane keys are taken but ignored during a run. A release is only noted in m_bLaneKeyReleased and
// does not reach the queue.
TBOOL TapperHandleLaneKey(ATapperGame& a_rGame, AInputCommand a_eCommand, TINT32 a_iEventType, TBOOL& a_rbDrain)
{
  TapperBartender& rBartender = a_rGame.m_oBartender;
  if (rBartender.m_bRunning) return TTRUE;
  rBartender.m_bFacing = TTRUE;
  if (a_iEventType == 1)
  {
    rBartender.m_bLaneKeyReleased = TTRUE;
    return TTRUE;
  }
  rBartender.m_bLaneKeyReleased = TFALSE;
  const TBOOL bChanged = ATapperRules::ChangeLane(a_rGame, a_eCommand == AInputCommand_ForwardWithUp ? 1 : -1);
  // A repeat is reported as carried out even when the lane did not change, unlike a first press
  // that failed.
  a_rGame.m_oQueue.Push(bChanged || a_iEventType == 2, a_rbDrain, a_eCommand, a_iEventType);
  return TTRUE;
}

// A press or repeat starts a fill from idle, and a release ends it with the throw. Presses are
// queued as type 2 (repeated), whichever type came in.
TBOOL TapperHandleShoot(ATapperGame& a_rGame, TINT32 a_iEventType, TBOOL& a_rbDrain)
{
  TapperBartender& rBartender = a_rGame.m_oBartender;
  if (a_iEventType != 1)
  {
    const TBOOL bStarted = rBartender.m_iAction == 0 && ATapperRules::StartFill(a_rGame);
    a_rGame.m_oQueue.Push(bStarted, a_rbDrain, AInputCommand_Shoot, 2);
  }
  else if (rBartender.m_iAction == 1)
  {
    ATapperRules::ReleaseFill(a_rGame);
    a_rbDrain = TFALSE;
  }
  else if (rBartender.m_bOverfill)
    rBartender.m_bOverfill = TFALSE;
  else
    a_rGame.m_oQueue.Push(TFALSE, a_rbDrain, AInputCommand_Shoot, a_iEventType);
  return TTRUE;
}

// Runs each frame of a fill. The gauge waits until the "fillup" animation is over, but the splash
// and drip run from the start.
void TapperUpdateFill(ATapperGame& a_rGame, TFLOAT a_fDeltaTime)
{
  TapperBartender& rBartender = a_rGame.m_oBartender;
  ATapperWorld& rWorld = a_rGame.World();
  if (!TapperAnimationOn(rWorld, kTapperBartender, "fillup"))
  {
    const TFLOAT fSpan = a_rGame.GetFloat(34) - a_rGame.GetFloat(33);
    // This is the speed gained above float 33, by the same formula as GetThrowSpeed. With floats
    // 33, 34 and 35 at 2, 5 and 0.5, the span is 3; after 1.2 seconds the fill is 1.0 * 0.5 * 3 =
    // 1.5 and the gauge shows 130 of 280.
    const TFLOAT fFill = TMath::Max(0.0f, (rWorld.GetTime() - rBartender.m_fFillStart - 0.2f) * a_rGame.GetFloat(35) * fSpan);
    const TFLOAT fTop = fSpan * 100.0f - 20.0f;
    rBartender.m_fFill = fFill;
    rWorld.ShowFillGauge(TTRUE, TMath::Max(0.0f, TMath::Min(fFill * 100.0f - 20.0f, fTop)), fTop);
    // Past the full span, holding longer adds no speed, so the mug is thrown for him. With the
    // numbers above that happens after 2.2 seconds.
    if (fFill * 100.0f > fSpan * 100.0f)
    {
      ATapperRules::ReleaseFill(a_rGame);
      rBartender.m_bOverfill = TTRUE;
    }
  }
  rBartender.m_fDripTimer -= a_fDeltaTime;
  // StartFill zeroes the timer, so the first frame with time in it already splashes; after that
  // float 45 sets the pause between splashes.
  if (rBartender.m_fDripTimer >= 0.0f) return;
  rBartender.m_fDripTimer = a_rGame.GetFloat(45);
  const TVector4& rSplash = a_rGame.m_oLanes.m_avSplash[ATapperGame::LaneIndex(rBartender.m_iLane)];
  rWorld.CreateEffect(ATapperWorld::EFFECT_SPLASH, rSplash, TVector4(0.0f, -1.0f, 0.0f, 0.0f));
  rWorld.CreateEffect(ATapperWorld::EFFECT_DRIP, rSplash, TVector4(0.0f, 1.0f, 0.0f, 0.0f));
}

// Without a run he glides to his lane's tap at float 36 per second; on a run he moves along the
// bar at float 37 per second.
void TapperUpdateMove(ATapperGame& a_rGame, TFLOAT a_fDeltaTime, const TVector4& a_rAcross)
{
  TapperBartender& rBartender = a_rGame.m_oBartender;
  if (!rBartender.m_bRunning)
  {
    // The last step puts him on the target, never past it, however the
    // taps are laid out.
    TapperMoveTowards(rBartender.m_vPosition, TapperMoveTarget(a_rGame), a_rGame.GetFloat(36) * a_fDeltaTime);
    rBartender.m_vFacing = a_rAcross;
    return;
  }
  const TVector4 vDown = TapperFlatDirection(TapperTap(a_rGame), TapperBarEnd(a_rGame));
  rBartender.m_vFacing = rBartender.m_bFacing ? vDown : vDown * -1.0f;
  // A target of 0 during a run means he stands where he stopped, keeping his facing.
  if (rBartender.m_fRunTarget == 0.0f) return;
  const TVector4 vTarget = rBartender.m_fRunTarget > 0.0f ? TapperBarEnd(a_rGame) : TapperTap(a_rGame);
  // Running out ends within 0.4 of the bar's end, with the run still on. Running back, the same
  // distance snaps him exactly onto the tap, which TapperIsAtTarget needs, and ends the run.
  if (TVector4::Distance(rBartender.m_vPosition, vTarget) > 0.4f)
    TapperMoveTowards(rBartender.m_vPosition, vTarget, a_rGame.GetFloat(37) * a_fDeltaTime);
  else if (rBartender.m_fRunTarget < 0.0f)
  {
    rBartender.m_vPosition = TapperTap(a_rGame);
    TapperIdleWithGlass(a_rGame);
    rBartender.m_bRunning = TFALSE;
    rBartender.m_fRunTarget = 0.0f;
    rBartender.m_vFacing = a_rAcross;
  }
}

}  // namespace

namespace ATapperRules {

// The countdown and the curtain come first and empty the queue, so input given during them is not
// replayed once play resumes.
TBOOL HandleCommand(ATapperGame& a_rGame, AInputCommand a_eCommand, TINT32 a_iEventType, TBOOL& a_rbDrain)
{
  if (a_rGame.World().IsCountdownRunning())
  {
    a_rGame.m_oQueue.Clear();
    return TFALSE;
  }
  if (a_rGame.m_iCurtainMode != 0)
  {
    // Shoot cuts the curtain short only when its timer is below 80% of float 39: with float 39 at
    // 5, from just under 4.
    if (a_eCommand == AInputCommand_Shoot && a_rGame.m_fCurtainTimer < 0.8f * a_rGame.GetFloat(39)) a_rGame.m_fCurtainTimer = 0.0f;
    a_rGame.m_oQueue.Clear();
    return TFALSE;
  }
  const TBOOL bPress = a_iEventType == 0 || a_iEventType == 2;
  switch (a_eCommand)
  {
    case AInputCommand_LeftWithUp: return TapperHandleRun(a_rGame, TTRUE, bPress);
    case AInputCommand_RightWithUp: return TapperHandleRun(a_rGame, TFALSE, bPress);
    case AInputCommand_ForwardWithUp:
    case AInputCommand_BackwardWithUp: return TapperHandleLaneKey(a_rGame, a_eCommand, a_iEventType, a_rbDrain);
    case AInputCommand_Shoot: return TapperHandleShoot(a_rGame, a_iEventType, a_rbDrain);
    case AInputCommand_SelectUp: return TTRUE;
    case AInputCommand_Switch:
      if (a_iEventType != 0) return TTRUE;
      // One stock only: the mug in his hand is put back and taken again.
      if (!TapperAnimationOn(a_rGame.World(), kTapperBartender, "throw"))
      {
        DropMug(a_rGame);
        TakeMug(a_rGame);
      }
      a_rGame.m_oQueue.Clear();
      return TFALSE;
    default: return TFALSE;
  }
}

// The y axis changes lanes and the x axis runs him, each with a dead zone of 0.2. Lane changes are
// handled first; if one leaves him away from his tap, the x axis is not read in this call.
TBOOL HandleStick(ATapperGame& a_rGame, TFLOAT a_fX, TFLOAT a_fY, TINT32 a_iEventType, TBOOL& a_rbDrain)
{
  TapperBartender& rBartender = a_rGame.m_oBartender;
  if (TapperIsBusy(rBartender)) return TFALSE;
  if (TMath::Abs(a_fY) <= 0.2f)
    rBartender.m_bStickHeld = TFALSE;
  else if (!rBartender.m_bRunning)
  {
    // One lane per push: a held stick does not change lanes again.
    const TBOOL bChanged = !rBartender.m_bStickHeld && ChangeLane(a_rGame, a_fY <= 0.0f ? 1 : -1);
    a_rGame.m_oQueue.Push(bChanged || rBartender.m_bStickHeld, a_rbDrain, a_fY <= 0.0f ? AInputCommand_ForwardWithUp : AInputCommand_BackwardWithUp,
                          a_iEventType);
    // Set even when ChangeLane refused, so the retry is left to the queued command and not to the
    // held stick.
    rBartender.m_bStickHeld = TTRUE;
  }
  // A stick that moves nobody leaves the idle look-at as it was.
  if (!TapperIsAtTarget(a_rGame) && !rBartender.m_bRunning)
  {
    rBartender.m_fLookAtTimer = rBartender.m_fLookAtBefore;
    return TTRUE;
  }
  if (a_fX > 0.2f)
  {
    // Pushing right only matters during a run: at the tap there is nowhere to run back to.
    if (rBartender.m_bRunning) RunOut(a_rGame, TFALSE);
  }
  else if (a_fX < -0.2f)
    RunOut(a_rGame, TTRUE);
  else if (rBartender.m_bRunning && !rBartender.m_bRunStarted)
  {
    StopRun(a_rGame);
    rBartender.m_fLookAtTimer = rBartender.m_fLookAtBefore;
  }
  return TTRUE;
}

// Returns false only when the cooldown or a fill or throw blocks the change. True means the
// command is dealt with, even if the lane stayed the same.
TBOOL ChangeLane(ATapperGame& a_rGame, TINT32 a_iDirection)
{
  TapperBartender& rBartender = a_rGame.m_oBartender;
  if (rBartender.m_fCooldown > 0.0f || TapperIsBusy(rBartender)) return TFALSE;
  rBartender.m_fCooldown = a_rGame.GetFloat(41);
  // A run is cut off by putting him back at his own tap at once, so the distance test below passes
  // and the change can go ahead.
  if (rBartender.m_bRunning) rBartender.m_vPosition = TapperTap(a_rGame);
  rBartender.m_fRunTarget = 0.0f;
  rBartender.m_bRunning = TFALSE;
  // Squared distance: at 0.3 from the tap (0.09) he may change again, at 0.4 (0.16) he is still on
  // his way and the press is spent.
  if (TVector4::DistanceSq(rBartender.m_vPosition, TapperTap(a_rGame)) > 0.1f) return TTRUE;
  const TINT32 iLane = rBartender.m_iLane + a_iDirection;
  // At the outer lanes he stays put and the cooldown is lifted, so a push the other way works at
  // once. The clamp also brings him onto the last table when his lane lies beyond the level's
  // count.
  if (iLane > a_rGame.GetNumLanes() || iLane < 1)
  {
    rBartender.m_iLane = iLane < 1 ? 1 : a_rGame.GetNumLanes();
    rBartender.m_fCooldown = 0.0f;
    ATapperWorld& rWorld = a_rGame.World();
    // If a run was just cut off above, its running or standing loop is still on and must give way
    // to idle, as no jump follows.
    if ((rWorld.IsPlaying(kTapperBartender, 0, "run_lp") || rWorld.IsPlaying(kTapperBartender, 0, "idle_lp2")) &&
        !rWorld.IsQueued(kTapperBartender, 0, "idle_lp"))
      TapperIdleWithGlass(a_rGame);
    return TTRUE;
  }
  // Only the lane changes here; his position stays at the old tap, and TapperUpdateMove covers the
  // distance in the next frames.
  rBartender.m_iLane = iLane;
  TapperPuffDust(a_rGame);
  a_rGame.World().Play(kTapperBartender, 0, a_iDirection > 0 ? "jump_right" : "jump_left");
  rBartender.m_iLastLaneChange = a_iDirection;
  return TTRUE;
}

// Needs him exactly on his tap and not on a run. It succeeds even if no mug could be taken;
// ReleaseFill then goes back to idle without a throw.
TBOOL StartFill(ATapperGame& a_rGame)
{
  TapperBartender& rBartender = a_rGame.m_oBartender;
  if (!TapperIsAtTarget(a_rGame) || rBartender.m_bRunning) return TFALSE;
  ATapperWorld& rWorld = a_rGame.World();
  rBartender.m_fDripTimer = 0.0f;
  rBartender.m_iAction = 1;
  // Must come before TakeMug: Play stops every other animation, and a "throw" still going would
  // make TakeMug return with his hand empty.
  rWorld.Play(kTapperBartender, 0, "fillup");
  rBartender.m_bFacing = TFALSE;
  TakeMug(a_rGame);
  rBartender.m_vPosition = TapperTap(a_rGame);
  rBartender.m_fFillStart = rWorld.GetTime();
  rBartender.m_fFill = 0.0f;
  rWorld.ShowFillGauge(TTRUE, 0.0f, 1.0f);
  rBartender.m_bRunning = TFALSE;
  rBartender.m_fRunTarget = 0.0f;
  rBartender.m_iFillSound = rWorld.PlayCue(ATapperGame::CUE_FILL, rBartender.m_vPosition);
  rWorld.StopRumble();
  rWorld.StartRumble(a_rGame.GetFloat(44), -1.0f, TTRUE);
  return TTRUE;
}

// Called on the button's release and by TapperUpdateFill when the glass is full. The mug stays in
// his hand until Throw, so the gauge stays up until UpdateBartender sees action 4.
void ReleaseFill(ATapperGame& a_rGame)
{
  TapperBartender& rBartender = a_rGame.m_oBartender;
  a_rGame.World().StopCue(rBartender.m_iFillSound);
  a_rGame.World().StopRumble();
  if (rBartender.m_iMug < 0)
  {
    rBartender.m_iAction = 0;
    return;
  }
  a_rGame.World().Play(kTapperBartender, 0, "throw");
  rBartender.m_bFacing = TTRUE;
  rBartender.m_iAction = 3;
}

// The first 0.2 seconds add nothing, and the result is kept between floats 33 and 34. With 2, 5
// and 0.5 for floats 33 to 35, 1.2 seconds gives 3 * 1.0 * 0.5 + 2 = 3.5.
TFLOAT GetThrowSpeed(const ATapperGame& a_rGame, TFLOAT a_fFillTime)
{
  const TFLOAT fMin = a_rGame.GetFloat(33), fMax = a_rGame.GetFloat(34);
  const TFLOAT fSpeed = (fMax - fMin) * (a_fFillTime - 0.2f) * a_rGame.GetFloat(35) + fMin;
  return fSpeed < fMin ? fMin : fSpeed > fMax ? fMax : fSpeed;
}

void Throw(ATapperGame& a_rGame)
{
  TapperBartender& rBartender = a_rGame.m_oBartender;
  // Makes a second call harmless: once the mug has left his hand, nothing happens and the action
  // is not changed.
  if (a_rGame.m_iStockIndex < 0 || rBartender.m_iMug < 0) return;
  TapperMug& rMug = a_rGame.m_aMugs[rBartender.m_iMug];
  rBartender.m_iMug = -1;
  const TINT32 l = ATapperGame::LaneIndex(rBartender.m_iLane);
  const TVector4 vDirection = TapperFlatDirection(a_rGame.m_oLanes.m_avBeerStart[l], a_rGame.m_oLanes.m_avBeerEnd[l]);
  const TVector4 vStart = a_rGame.m_oLanes.m_avBeerStart[l] - vDirection * 0.3f;
  // Time is taken when the mug leaves his hand, not when the button is released, so the throw
  // animation up to this point adds to the speed.
  const TFLOAT fSpeed = GetThrowSpeed(a_rGame, a_rGame.World().GetTime() - rBartender.m_fFillStart);
  const TFLOAT fSpan = a_rGame.GetFloat(34) - a_rGame.GetFloat(33);
  // Splits the speed range into four equal parts that pick int 1 to 4. Between 2 and 5, a speed of
  // 3.5 gives 1.5 / 3 * 4 = 2 and so int 3; top speed gives 4, which is cut to 3 and picks int 4.
  const TINT32 iQuality = fSpan > 0.0f ? TINT32((fSpeed - a_rGame.GetFloat(33)) / fSpan * 4.0f) : 0;
  rMug.m_iPoints = a_rGame.GetInt(1 + (iQuality < 0 ? 0 : iQuality > 3 ? 3 : iQuality));
  rMug.m_vDirection = vDirection;
  rMug.m_vVelocity = vDirection * fSpeed;
  rMug.m_iLane = rBartender.m_iLane;
  rMug.m_iState = TapperMug::SLIDING_FULL;
  rMug.m_vPosition = rMug.m_vPrevious = vStart;
  rMug.m_bFullShown = TTRUE;
  rMug.m_bEmptyShown = TFALSE;
  rMug.m_fTimer = 0.0f;
  rBartender.m_iAction = 4;
  rMug.m_iSound = a_rGame.World().PlayCue(ATapperGame::CUE_SLIDE, vStart);
}

// Puts the first free mug into his hand. A mug already held is kept, and with no stock or no free
// mug his hand stays empty.
void TakeMug(ATapperGame& a_rGame)
{
  TapperBartender& rBartender = a_rGame.m_oBartender;
  rBartender.m_bSpareGlass = TFALSE;
  if (TapperAnimationOn(a_rGame.World(), kTapperBartender, "throw") || rBartender.m_iMug >= 0) return;
  // A stock of exactly 0 sets the index to -1, which stops further mugs. This is tested only when
  // a new mug is wanted, so the last one taken can still be thrown.
  if (a_rGame.m_iStockIndex >= 0 && a_rGame.m_iStock <= 0) a_rGame.m_iStockIndex = a_rGame.m_iStock != 0 ? 0 : -1;
  if (a_rGame.m_iStockIndex < 0) return;
  for (TINT32 m = 0; m < ATapperGame::NUM_MUGS; m++)
  {
    TapperMug& rMug = a_rGame.m_aMugs[m];
    if (rMug.m_iState != TapperMug::FREE) continue;
    a_rGame.m_iStock--;
    // The list has one place per mug and no bounds check, so an entry must go whenever its mug
    // becomes FREE, or the count would run past 25.
    a_rGame.m_aiInPlay[a_rGame.m_iNumInPlay++] = m;
    // Clears what the last use left behind. A fresh record is FREE, so HELD must be set after it,
    // or the same mug could be handed out twice.
    rMug = TapperMug();
    rMug.m_iState = TapperMug::HELD;
    rMug.m_vPosition = rMug.m_vPrevious = rBartender.m_vPosition;
    rMug.m_bFullShown = TTRUE;
    rBartender.m_iMug = m;
    return;
  }
}

// Undoes TakeMug, including the stock it used. Mugs that were thrown do not come back to the stock
// this way.
void DropMug(ATapperGame& a_rGame)
{
  TapperBartender& rBartender = a_rGame.m_oBartender;
  if (rBartender.m_iMug < 0)
  {
    rBartender.m_bSpareGlass = TFALSE;
    return;
  }
  const TINT32 iMug = rBartender.m_iMug;
  rBartender.m_iMug = -1;
  FreeMug(a_rGame, iMug);
  a_rGame.m_iStock++;
}

void ResetBartender(ATapperGame& a_rGame)
{
  TapperBartender& rBartender = a_rGame.m_oBartender;
  // Set before the position and facing, since TapperTap and TapperBarEnd read the lane.
  rBartender.m_iLane = 2;
  rBartender.m_vPosition = rBartender.m_vPrevious = TapperTap(a_rGame);
  rBartender.m_vFacing = TapperTurnRight(TapperFlatDirection(TapperTap(a_rGame), TapperBarEnd(a_rGame)));
  a_rGame.World().Place(kTapperBartender, 0, rBartender.m_vPosition, rBartender.m_vFacing);
  a_rGame.World().Play(kTapperBartender, 0, "idle_lp");
  rBartender.m_bSpareGlass = rBartender.m_iMug < 0;
  rBartender.m_iAction = 0;
}

// The stick's way into a run, outwards or back to the tap. Unlike TapperHandleRun it does not
// check whether he may run; HandleStick has done so.
void RunOut(ATapperGame& a_rGame, TBOOL a_bOut)
{
  TapperBartender& rBartender = a_rGame.m_oBartender;
  a_rGame.m_oQueue.Clear();
  rBartender.m_bSpareGlass = TFALSE;
  rBartender.m_bRunStarted = TFALSE;
  rBartender.m_bRunning = TTRUE;
  rBartender.m_bFacing = a_bOut;
  rBartender.m_fRunTarget = a_bOut ? 0.1f : -0.1f;
  if (!a_rGame.World().IsPlaying(kTapperBartender, 0, "run_lp")) a_rGame.World().Play(kTapperBartender, 0, "run_lp");
}

// Leaves m_bRunning set: he stands out along the bar and is not drawn back to the tap.
void StopRun(ATapperGame& a_rGame)
{
  a_rGame.m_oBartender.m_fRunTarget = 0.0f;
  a_rGame.World().Queue(kTapperBartender, 0, "idle_lp2");
}

// While filling he does not move. Otherwise the throw's state is settled first and then his
// movement, so the held mug and the model are placed at this frame's position.
void UpdateBartender(ATapperGame& a_rGame, TFLOAT a_fDeltaTime)
{
  TapperBartender& rBartender = a_rGame.m_oBartender;
  ATapperWorld& rWorld = a_rGame.World();
  rBartender.m_vPrevious = rBartender.m_vPosition;
  const TVector4 vAcross = TapperTurnRight(TapperFlatDirection(TapperTap(a_rGame), TapperBarEnd(a_rGame)));
  if (rBartender.m_iAction == 1)
    TapperUpdateFill(a_rGame, a_fDeltaTime);
  else
  {
    // A throw whose animation ended without its breakpoint lets go here.
    if (rBartender.m_iAction == 3 && !TapperAnimationOn(rWorld, kTapperBartender, "throw"))
    {
      Throw(a_rGame);
      // Throw had nothing to throw, so he goes back to idle here; otherwise he would stay busy and
      // refuse every command.
      if (rBartender.m_iAction == 3) rBartender.m_iAction = 0;
    }
    // A separate test, so that a throw let go just above is finished in the same frame.
    if (rBartender.m_iAction == 4)
    {
      rBartender.m_iAction = 0;
      rBartender.m_bThrowDone = TTRUE;
      rWorld.ShowFillGauge(TFALSE, 0.0f, 1.0f);
    }
    else if (rBartender.m_iAction == 0 && rBartender.m_bThrowDone && !rWorld.IsPlaying(kTapperBartender, 0, "throw") && !rBartender.m_bRunning)
    {
      rBartender.m_bSpareGlass = TTRUE;
      rBartender.m_bThrowDone = TFALSE;
    }
    TapperUpdateMove(a_rGame, a_fDeltaTime, vAcross);
  }
  if (rBartender.m_iMug >= 0) a_rGame.m_aMugs[rBartender.m_iMug].m_vPosition = rBartender.m_vPosition;
  rWorld.Place(kTapperBartender, 0, rBartender.m_vPosition, rBartender.m_vFacing);
}

void StopAllSounds(ATapperGame& a_rGame)
{
  ATapperWorld& rWorld = a_rGame.World();
  rWorld.StopRumble();
  // Goes through the list of mugs in play, so it reaches sliding mugs as well as the one in his
  // hand.
  for (TINT32 i = 0; i < a_rGame.m_iNumInPlay; i++) rWorld.StopCue(a_rGame.m_aMugs[a_rGame.m_aiInPlay[i]].m_iSound);
  rWorld.StopCue(a_rGame.m_oBartender.m_iFillSound);
}

}  // namespace ATapperRules
