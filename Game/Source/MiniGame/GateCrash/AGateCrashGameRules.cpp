// Gate crash's rules: the serve, the gate's sweep over the posts, jumps,
// kicks, hits and knock-outs, the gate's speed and the pick-ups.
#include <math.h>

#include "MiniGame/GateCrash/AGateCrashGame.h"
#include "Math/TMath.h"

using namespace Vorlen;

namespace {

typedef AGateCrashPlayer GateCrashPlayer;


// True when the gate is within 5 degrees of the player or passed his angle in its last move. The
// second test is needed because a fast gate or a long frame can jump right over the 5 degrees.
TBOOL GateCrashCrosses(const AGateCrashGame& a_rGame, const GateCrashPlayer& a_rPlayer, TFLOAT a_fDelta)
{
  const TFLOAT g = a_rGame.m_fGateAngle;
  const TFLOAT p = a_rGame.m_fPreviousGateAngle;
  const TFLOAT a = a_rPlayer.m_fAngle;
  if (fabsf(a_fDelta) < AGateCrashRules::CROSS_ANGLE) return TTRUE;
  // The way the gate went this frame, whatever a hit or a kick made of its
  // speed since; a sweep that wraps past +-pi covers both ends of the range.
  if (a_rGame.m_fSweepSpeed > 0.0f) return p > g ? (a > p || a < g) : (a > p && g > a);
  // Mirror of the case above. Moving down from -3.10 to 3.12 the gate has wrapped (g > p), so a
  // player at -3.13 or at 3.13 was passed, but one at 0 was not.
  if (a_rGame.m_fSweepSpeed < 0.0f) return g > p ? (a < p || a > g) : (p > a && a > g);
  // With no sweep speed the gate has not moved, so the nearness test above decides alone.
  return TFALSE;
}

// The gate meets the player: he clears it in the air, else he is hit.
void GateCrashSweep(AGateCrashGame& a_rGame, AGateCrashWorld& a_rWorld, TINT32 a_iPlayer, TFLOAT a_fDelta)
{
  GateCrashPlayer& rPlayer = a_rGame.m_aPlayers[a_iPlayer];
  if (!GateCrashCrosses(a_rGame, rPlayer, a_fDelta))
  {
    // A hit player gets up after 0.2 s, but not while the gate still crosses him. Until then the
    // STATE_HIT test below keeps the same contact from costing a second life.
    if (rPlayer.m_iState == GateCrashPlayer::STATE_HIT && rPlayer.m_fHitTimer > 0.2f) rPlayer.m_iState = GateCrashPlayer::STATE_STANDING;
    return;
  }
  if (rPlayer.m_iState == GateCrashPlayer::STATE_HIT) return;
  // Up is negative, so -0.5 or less is high enough. The flag stays set until the landing, so
  // several frames above the gate count as one jump.
  if (rPlayer.m_vPosition.y <= AGateCrashRules::CLEAR_HEIGHT)
  {
    rPlayer.m_bCleared = TTRUE;
    return;
  }
  AGateCrashRules::HitPlayer(a_rGame, a_rWorld, a_iPlayer);
  // The gate bounces back with 80% of its speed: 2.0 becomes -1.6. This has to follow HitPlayer,
  // which reads the sign of the speed to choose the side the player falls to.
  a_rGame.m_fGateSpeed *= -0.8f;
}

// Starts a jump or a kick from the post. Presses made while "ms_serve" still plays are ignored,
// and the jump wins when both buttons are pressed in one frame.
void GateCrashStand(AGateCrashGame& a_rGame, AGateCrashWorld& a_rWorld, TINT32 a_iPlayer)
{
  GateCrashPlayer& rPlayer = a_rGame.m_aPlayers[a_iPlayer];
  if (a_rWorld.IsPlaying(a_iPlayer, "ms_serve")) return;
  if (rPlayer.m_bJumpPressed)
  {
    rPlayer.m_fVerticalSpeed = AGateCrashRules::JUMP_SPEED;
    rPlayer.m_iState = GateCrashPlayer::STATE_JUMPING;
    rPlayer.m_bJumpHeld = TTRUE;
    a_rWorld.Play(a_iPlayer, "jump_start");
  }
  else if (rPlayer.m_bActionPressed)
  {
    rPlayer.m_fKickTimer = AGateCrashRules::KICK_TIME;
    a_rWorld.KillAnimations(a_iPlayer);
    // A kick without a direction takes its side from the gate: left for a positive speed, right
    // otherwise. That is the same pairing GateCrashKick demands of a directional kick.
    const TBOOL bLeft = rPlayer.m_bDirectional ? rPlayer.m_bDirection : a_rGame.m_fGateSpeed > 0.0f;
    a_rWorld.Play(a_iPlayer, bLeft ? "ms_kick_l" : "ms_kick_r");
    rPlayer.m_iState = GateCrashPlayer::STATE_KICKING;
  }
}

void GateCrashCollectHeadPickups(AGateCrashGame& a_rGame, AGateCrashWorld& a_rWorld)
{
  const TFLOAT fY = a_rGame.m_aPlayers[0].m_vPosition.y;
  for (TINT32 k = 0; k < AGateCrashGame::NUM_HEAD_PICKUPS; k++)
  {
    // A timer of -1 marks a pick-up that is showing. The three hang at -2.5, -3.1 and -3.7 and are
    // reached from 2 units above the player's position, so he must rise to -0.5, -1.1 and -1.7.
    // Setting the timer to 0 starts the wait for the next one.
    if (a_rGame.m_afHeadPickupTimers[k] != -1.0f || -2.5f - 0.6f * TFLOAT(k) < fY - 2.0f) continue;
    a_rWorld.CollectPickup(k);
    a_rGame.m_afHeadPickupTimers[k] = 0.0f;
  }
}

// Picks the jump's animation from the vertical speed: up until it drops below 4, then the apex,
// then down below -4. The rules never start "jump_liftoff" themselves, they only watch for it;
// slots 0 and 1 have no jump cue (-1).
void GateCrashJumpAnimations(AGateCrashWorld& a_rWorld, const GateCrashPlayer& a_rPlayer, TINT32 a_iPlayer)
{
  if (a_rWorld.IsPlaying(a_iPlayer, "jump_liftoff"))
  {
    static constexpr TINT32 s_aiJumpCues[AGateCrashGame::NUM_PLAYERS] = {-1, -1, 64, 69};
    if (s_aiJumpCues[a_iPlayer] >= 0) a_rWorld.PlayCue(s_aiJumpCues[a_iPlayer], a_rPlayer.m_vPosition);
    a_rWorld.Play(a_iPlayer, "jump_up");
  }
  if (a_rWorld.IsPlaying(a_iPlayer, "jump_up") && a_rPlayer.m_fVerticalSpeed < 4.0f) a_rWorld.Play(a_iPlayer, "jump_apex");
  if (a_rWorld.IsPlaying(a_iPlayer, "jump_apex") && a_rPlayer.m_fVerticalSpeed < -4.0f) a_rWorld.Play(a_iPlayer, "jump_down");
}

void GateCrashJump(AGateCrashGame& a_rGame, AGateCrashWorld& a_rWorld, TINT32 a_iPlayer, TFLOAT a_fDeltaTime)
{
  GateCrashPlayer& rPlayer = a_rGame.m_aPlayers[a_iPlayer];
  // Holding the button adds 20 per second while "jump_up" plays, against the 49 per second taken
  // below, so a held jump goes higher. Released early, a jump at speed 12 peaks at about 1.5
  // units.
  if (rPlayer.m_bJumpHeld && a_rWorld.IsPlaying(a_iPlayer, "jump_up")) rPlayer.m_fVerticalSpeed += 20.0f * a_fDeltaTime;
  // The player stays on the post until the take-off animation is over; the speed set in
  // GateCrashStand waits unchanged.
  if (a_rWorld.IsPlaying(a_iPlayer, "jump_start")) return;
  // A positive speed means upwards, hence the subtraction: at 12 and a frame of 0.02 s, y goes
  // from 0 to -0.24.
  rPlayer.m_vPosition.y -= a_fDeltaTime * rPlayer.m_fVerticalSpeed;
  if (rPlayer.m_vPosition.y < 0.0f)
  {
    rPlayer.m_fVerticalSpeed -= 49.0f * a_fDeltaTime;
    if (a_rGame.m_bPickupLevel && a_iPlayer == 0) GateCrashCollectHeadPickups(a_rGame, a_rWorld);
  }
  else if (rPlayer.m_fVerticalSpeed != 0.0f)
  {
    // Landing: y is put back to exactly 0, so that overshoot from the last step does not leave the
    // player below his post. A jump is counted here rather than over the gate, and for player 0
    // alone.
    rPlayer.m_fVerticalSpeed = 0.0f;
    rPlayer.m_vPosition.y = 0.0f;
    a_rWorld.KillAnimations(a_iPlayer);
    a_rWorld.Play(a_iPlayer, "jump_end");
    rPlayer.m_iState = GateCrashPlayer::STATE_STANDING;
    if (a_iPlayer == 0 && rPlayer.m_bCleared) a_rGame.m_iJumps++;
    rPlayer.m_bCleared = TFALSE;
  }
  GateCrashJumpAnimations(a_rWorld, rPlayer, a_iPlayer);
  a_rWorld.MoveUnit(a_iPlayer);
}

// A right kick while the gate comes toward the kicker sends it back faster.
void GateCrashKick(AGateCrashGame& a_rGame, AGateCrashWorld& a_rWorld, TINT32 a_iPlayer, TFLOAT a_fDelta, TFLOAT a_fDeltaTime)
{
  GateCrashPlayer& rPlayer = a_rGame.m_aPlayers[a_iPlayer];
  rPlayer.m_fKickTimer -= a_fDeltaTime;
  // The timer starts at 0.2 and runs on below zero: the kick can strike for 0.2 s, then the player
  // recovers until -0.3, about half a second in all. GateCrashSweep ran first, so a gate within 5
  // degrees has already hit him; what is left to kick is the band from 5 to 15 degrees.
  if (rPlayer.m_fKickTimer > 0.0f && fabsf(a_fDelta) < AGateCrashRules::KICK_ANGLE)
  {
    const TFLOAT fSpeed = a_rGame.m_fGateSpeed;
    const TFLOAT e = AGateCrashRules::Wrap(a_rGame.m_fGateAngle - rPlayer.m_fAngle);
    const TBOOL bRight = !rPlayer.m_bDirectional || (rPlayer.m_bDirection ? fSpeed > 0.0f : fSpeed <= 0.0f);
    // e is how far the gate lies past the player, so an opposite sign to the speed means it is
    // approaching: e = 0.2 with speed -2 gives -0.4. A successful kick flips the speed, so the
    // same kick cannot strike again on the next frame.
    if (e * fSpeed < 0.0f && bRight)
    {
      // Reverses the gate and adds 0.3 to its speed: 2.0 becomes -2.3, and -2.0 becomes 2.3.
      a_rGame.m_fGateSpeed = -0.3f * AGateCrashRules::GetGateDirection(a_rGame) - fSpeed;
      if (a_iPlayer == 0) a_rGame.m_iKicks++;
      // Remembered until the next hit, where HitPlayer uses it to credit a knock-out.
      a_rGame.m_iLastKicker = a_iPlayer;
      if (a_rGame.m_bPickupLevel && a_iPlayer == 0 && a_rGame.m_fGatePickupTimer == -1.0f)
      {
        for (TINT32 k = 0; k < AGateCrashGame::NUM_GATE_PICKUPS; k++) a_rWorld.CollectPickup(AGateCrashGame::NUM_HEAD_PICKUPS + k);
        a_rGame.m_fGatePickupTimer = 0.0f;
      }
      a_rWorld.PlayCue(60, rPlayer.m_vPosition);
      a_rWorld.PlayCue(54, rPlayer.m_vPosition);
      a_rWorld.Rumble(a_iPlayer, 0.25f);
    }
  }
  if (rPlayer.m_fKickTimer < -0.3f) rPlayer.m_iState = GateCrashPlayer::STATE_STANDING;
}

// Turns the player's look towards the gate, to neither side once it is 135 degrees or more away. A
// look already playing is left alone, so it is not queued again each frame.
void GateCrashLook(AGateCrashWorld& a_rWorld, TINT32 a_iPlayer, TFLOAT a_fDelta)
{
  if (fabsf(a_fDelta) >= AGateCrashRules::LOOK_AWAY_ANGLE)
  {
    a_rWorld.Stop(a_iPlayer, "look_l");
    a_rWorld.Stop(a_iPlayer, "look_r");
    return;
  }
  const char* szLook = a_fDelta > 0.0f ? "look_l" : "look_r";
  if (a_rWorld.IsPlaying(a_iPlayer, szLook)) return;
  a_rWorld.Stop(a_iPlayer, a_fDelta > 0.0f ? "look_r" : "look_l");
  a_rWorld.Play(a_iPlayer, szLook);
}

// One player's frame while the game runs. The sweep comes before the action, so a player hit in
// this frame can no longer kick or jump, while one who has just recovered can act at once.
void GateCrashInPlay(AGateCrashGame& a_rGame, AGateCrashWorld& a_rWorld, TINT32 a_iPlayer, TFLOAT a_fDelta, TFLOAT a_fDeltaTime)
{
  GateCrashPlayer& rPlayer = a_rGame.m_aPlayers[a_iPlayer];
  if (rPlayer.m_iState == GateCrashPlayer::STATE_HIT) rPlayer.m_fHitTimer += a_fDeltaTime;
  if (rPlayer.IsIn()) GateCrashSweep(a_rGame, a_rWorld, a_iPlayer, a_fDelta);
  if (rPlayer.m_iState == GateCrashPlayer::STATE_STANDING)
    GateCrashStand(a_rGame, a_rWorld, a_iPlayer);
  else if (rPlayer.m_iState == GateCrashPlayer::STATE_JUMPING)
    GateCrashJump(a_rGame, a_rWorld, a_iPlayer, a_fDeltaTime);
  else if (rPlayer.m_iState == GateCrashPlayer::STATE_KICKING)
    GateCrashKick(a_rGame, a_rWorld, a_iPlayer, a_fDelta, a_fDeltaTime);
  // A press lasts one frame, even when the state had no use for it, so a press in mid-air does not
  // trigger a second jump on landing. m_bJumpHeld is left alone because it follows the button.
  rPlayer.m_bJumpPressed = TFALSE;
  rPlayer.m_bActionPressed = TFALSE;
  if (rPlayer.m_iState <= GateCrashPlayer::STATE_JUMPING) GateCrashLook(a_rWorld, a_iPlayer, a_fDelta);
}

// Falling out: the splash, then out, and the others cheer.
void GateCrashFallOut(AGateCrashGame& a_rGame, AGateCrashWorld& a_rWorld, TINT32 a_iPlayer)
{
  GateCrashPlayer& rPlayer = a_rGame.m_aPlayers[a_iPlayer];
  const TBOOL bFalling = rPlayer.m_iState == GateCrashPlayer::STATE_FALLING_LEFT || rPlayer.m_iState == GateCrashPlayer::STATE_FALLING_RIGHT;
  TVector4 vSpine;
  // Down is positive, so the splash comes when the spine is more than 0.2 below post level.
  // m_bSplashed limits it to one per fall.
  if (bFalling && !rPlayer.m_bSplashed && a_rWorld.GetSpineHeight(a_iPlayer, vSpine) && vSpine.y > 0.2f)
  {
    rPlayer.m_bSplashed = TTRUE;
    a_rWorld.PlayCue(55, vSpine);
    a_rWorld.Splash(vSpine);
  }
  const char* szImpact = rPlayer.m_iState == GateCrashPlayer::STATE_FALLING_LEFT ? "ms_impact_l" : "ms_impact_r";
  // The end of the impact animation turns falling into out. When player 0 falls, player 1 does not
  // cheer either.
  if (bFalling && !a_rWorld.IsPlaying(a_iPlayer, szImpact))
  {
    rPlayer.m_iState = GateCrashPlayer::STATE_OUT;
    for (TINT32 m = 0; m < AGateCrashGame::NUM_PLAYERS; m++)
      if (m != a_iPlayer && !(a_iPlayer == 0 && m == 1)) a_rWorld.PlayCue(AGateCrashRules::GetCheerCue(a_rGame, m), a_rGame.m_aPlayers[m].m_vPosition);
  }
  if (rPlayer.m_iState > GateCrashPlayer::STATE_KICKING) a_rWorld.HideSettledLives(a_iPlayer);
}

void GateCrashMoveGate(AGateCrashGame& a_rGame, AGateCrashWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  const TFLOAT fDirection = AGateCrashRules::GetGateDirection(a_rGame);
  // The gate loses 0.03 per second, but a minimum speed creeps up by 0.05 per second underneath
  // it. The cap on that minimum is 3.0 with four players in and rises by 0.5 for each one out, so
  // 4.0 with two left.
  a_rGame.m_fGateSpeed -= fDirection * a_fDeltaTime * 0.03f;
  const TFLOAT fCap = 3.0f + 0.5f * TFLOAT(AGateCrashGame::NUM_PLAYERS - a_rGame.m_iPlayersIn);
  a_rGame.m_fMinimumSpeed = TMath::Min(a_rGame.m_fMinimumSpeed + a_fDeltaTime * 0.05f, fCap);
  // The minimum applies only while the game-over timer is 0; otherwise it would push the gate on
  // while SlowGate brings it to rest.
  if (fabsf(a_rGame.m_fGateSpeed) < a_rGame.m_fMinimumSpeed && a_rGame.m_fGameOverTimer == 0.0f)
    a_rGame.m_fGateSpeed = AGateCrashRules::GetGateDirection(a_rGame) * a_rGame.m_fMinimumSpeed;
  // The old angle is kept before the move, since GateCrashCrosses needs both ends of the step on
  // the next frame.
  a_rGame.m_fPreviousGateAngle = a_rGame.m_fGateAngle;
  a_rGame.m_fGateAngle = AGateCrashRules::Wrap(a_rGame.m_fGateAngle + a_fDeltaTime * a_rGame.m_fGateSpeed);
  // The chance grows with the frame time, so the swish comes about as often at any frame rate: at
  // 0.02 s the random number must fall below 0.01.
  if (fabsf(a_rGame.m_fGateSpeed) > 0.0f && !a_rWorld.IsSwishPlaying() && a_rWorld.Random() < a_fDeltaTime * 0.5f) a_rWorld.StartSwish();
}

// A timer counts up to 1 s, then the pick-ups show (timer -1). It waits
// while one of them still flies to the counter: placed again, it would be
// pulled back from its flight and hidden when that ends.
TBOOL GateCrashPickupDue(AGateCrashGame& a_rGame, AGateCrashWorld& a_rWorld, TFLOAT& a_rfTimer, TINT32 a_iFirst, TINT32 a_iCount, TFLOAT a_fDeltaTime)
{
  if (a_rfTimer < 0.0f) return TFALSE;
  for (TINT32 k = a_iFirst; k < a_iFirst + a_iCount; k++)
    if (a_rWorld.IsPickupFlying(k)) return TFALSE;
  a_rfTimer += a_fDeltaTime;
  // The whole group must fit under the limit of 240: with 236 shown, six gate pick-ups would make
  // 242 and stay away, while a single head pick-up still fits.
  if (a_rfTimer <= 1.0f || a_rGame.m_iPickupsShown + a_iCount > AGateCrashGame::MAX_PICKUPS_SHOWN) return TFALSE;
  a_rfTimer = -1.0f;
  a_rGame.m_iPickupsShown += a_iCount;
  return TTRUE;
}

void GateCrashUpdatePickups(AGateCrashGame& a_rGame, AGateCrashWorld& a_rWorld, const TVector4& a_rPivot, TFLOAT a_fDeltaTime)
{
  const TVector4& rHead = a_rGame.m_aPlayers[0].m_vPosition;
  const TFLOAT fTurn = 2.0f * a_rGame.m_fTime;
  for (TINT32 k = 0; k < AGateCrashGame::NUM_HEAD_PICKUPS; k++)
  {
    if (GateCrashPickupDue(a_rGame, a_rWorld, a_rGame.m_afHeadPickupTimers[k], k, 1, a_fDeltaTime)) a_rWorld.ShowPickup(k, TTRUE);
    // The head pick-ups follow the player's x and z but keep a fixed height, so that he has to
    // jump to them. Comparing with -1 exactly works because that value is assigned, never
    // computed.
    if (a_rGame.m_afHeadPickupTimers[k] == -1.0f) a_rWorld.PlacePickup(k, TVector4(rHead.x, -2.5f - 0.6f * TFLOAT(k), rHead.z, 1.0f), fTurn);
  }
  const TBOOL bShowGate = GateCrashPickupDue(a_rGame, a_rWorld, a_rGame.m_fGatePickupTimer, AGateCrashGame::NUM_HEAD_PICKUPS,
                                             AGateCrashGame::NUM_GATE_PICKUPS, a_fDeltaTime);
  if (a_rGame.m_fGatePickupTimer != -1.0f) return;
  const TVector4 vDirection = AGateCrashRules::DirectionOf(a_rGame.m_fGateAngle);
  for (TINT32 k = 0; k < AGateCrashGame::NUM_GATE_PICKUPS; k++)
  {
    const TINT32 iPickup = AGateCrashGame::NUM_HEAD_PICKUPS + k;
    if (bShowGate) a_rWorld.ShowPickup(iPickup, TTRUE);
    // The six sit along the gate from 1.0 to 4.0 units out from the pivot, 0.6 apart.
    const TFLOAT fReach = 1.0f + 0.6f * TFLOAT(k);
    a_rWorld.PlacePickup(iPickup, TVector4(a_rPivot.x + vDirection.x * fReach, a_rPivot.y - 1.0f, a_rPivot.z + vDirection.z * fReach, 1.0f), fTurn);
  }
}

}  // namespace

namespace AGateCrashRules {

TFLOAT Wrap(TFLOAT a_fAngle)
{
  TMath::NormaliseAngle(a_fAngle);
  return a_fAngle;
}

TFLOAT AngleAround(const TVector4& a_rPivot, const TVector4& a_rPoint)
{
  // Measured from the initial look direction (+z); negative towards +x.
  return atan2f(-(a_rPoint.x - a_rPivot.x), a_rPoint.z - a_rPivot.z);
}

// Inverse of AngleAround: angle 0 gives +z and a quarter turn gives -x. The two signs must change
// together, or the pick-ups would leave the gate.
TVector4 DirectionOf(TFLOAT a_fAngle)
{
  return TVector4(-sinf(a_fAngle), 0.0f, cosf(a_fAngle), 1.0f);
}

// Returns -1 for a gate at rest, never 0, so the minimum speed can always set it moving.
TFLOAT GetGateDirection(const AGateCrashGame& a_rGame)
{
  return a_rGame.m_fGateSpeed > 0.0f ? 1.0f : -1.0f;
}

// Over when fewer than two players are in, or as soon as player 0 starts to fall, before his fall
// has ended.
TBOOL IsGameOver(const AGateCrashGame& a_rGame)
{
  return a_rGame.m_iPlayersIn < 2 || a_rGame.m_aPlayers[0].m_iState > AGateCrashPlayer::STATE_KICKING;
}

TBOOL IsWon(const AGateCrashGame& a_rGame)
{
  return IsGameOver(a_rGame) && a_rGame.m_aPlayers[0].IsIn();
}

TINT32 GetCheerCue(const AGateCrashGame& a_rGame, TINT32 a_iPlayer)
{
  static constexpr TINT32 s_aiCheers[AGateCrashGame::NUM_PLAYERS] = {639, 78, 79, 80};
  if (a_iPlayer == 0 && a_rGame.m_bPlayerFemale) return 680;
  return s_aiCheers[a_iPlayer >= 0 && a_iPlayer < AGateCrashGame::NUM_PLAYERS ? a_iPlayer : 0];
}

void OnServe(AGateCrashGame& a_rGame)
{
  // The server is cleared at the end, so a second call does nothing. Clearing it is also what
  // moves UpdateGame from the serve to play.
  if (a_rGame.m_iServer < 0) return;
  const TFLOAT fServer = a_rGame.m_aPlayers[a_rGame.m_iServer].m_fAngle;
  a_rGame.m_fGateSpeed = a_rGame.m_fGateAngle > fServer ? 1.0f : -1.0f;
  // A gate still over the server (no hand to carry it off) leaves him on
  // its way out, rather than knocking him down.
  if (fabsf(Wrap(a_rGame.m_fGateAngle - fServer)) < CROSS_ANGLE)
    a_rGame.m_fGateAngle = a_rGame.m_fPreviousGateAngle = Wrap(fServer + 2.0f * CROSS_ANGLE * a_rGame.m_fGateSpeed);
  a_rGame.m_iServer = -1;
}

// Needs a valid m_iServer, as it is used as an index; UpdateGame checks it first.
void UpdateServe(AGateCrashGame& a_rGame, AGateCrashWorld& a_rWorld)
{
  const TINT32 iServer = a_rGame.m_iServer;
  TFLOAT fAngle;
  if (a_rWorld.IsPlaying(iServer, "ms_serve") && a_rWorld.GetServeAngle(iServer, fAngle))
  {
    a_rGame.m_fGateAngle = fAngle;
    // Both angles are set together, so the carried gate leaves no sweep behind that could hit
    // someone on the first frame of play.
    a_rGame.m_fPreviousGateAngle = fAngle;
  }
  if (!a_rWorld.IsServeListening() && a_rGame.m_aPlayers[iServer].m_bActionPressed) a_rWorld.StartServe(iServer);
  for (AGateCrashPlayer& rPlayer : a_rGame.m_aPlayers)
  {
    // Presses made during the serve are dropped for all players, so none of them turns into a jump
    // or kick when play starts.
    rPlayer.m_bJumpPressed = TFALSE;
    rPlayer.m_bActionPressed = TFALSE;
  }
}

void UpdatePlay(AGateCrashGame& a_rGame, AGateCrashWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  a_rGame.m_fTime += a_fDeltaTime;
  // Saved before the players are handled, because a hit or a kick changes m_fGateSpeed while later
  // slots must still be tested against the move already made.
  a_rGame.m_fSweepSpeed = a_rGame.m_fGateSpeed;
  for (TINT32 i = 0; i < AGateCrashGame::NUM_PLAYERS; i++)
  {
    const TFLOAT d = Wrap(a_rGame.m_aPlayers[i].m_fAngle - a_rGame.m_fGateAngle);
    // Asked again for each player, since a knock-out earlier in the loop can end the game.
    // GateCrashFallOut still runs afterwards, so falls under way finish with their splash.
    if (!IsGameOver(a_rGame)) GateCrashInPlay(a_rGame, a_rWorld, i, d, a_fDeltaTime);
    GateCrashFallOut(a_rGame, a_rWorld, i);
  }
  GateCrashMoveGate(a_rGame, a_rWorld, a_fDeltaTime);
}

void UpdatePickups(AGateCrashGame& a_rGame, AGateCrashWorld& a_rWorld, const TVector4& a_rPivot, TFLOAT a_fDeltaTime)
{
  if (a_rGame.m_bPickupLevel) GateCrashUpdatePickups(a_rGame, a_rWorld, a_rPivot, a_fDeltaTime);
}

void HitPlayer(AGateCrashGame& a_rGame, AGateCrashWorld& a_rWorld, TINT32 a_iPlayer)
{
  AGateCrashPlayer& rPlayer = a_rGame.m_aPlayers[a_iPlayer];
  a_rWorld.ChangeLives(a_iPlayer, -1);
  a_rWorld.Rumble(a_iPlayer, 0.5f);
  // Any hit uses up the last kick, even one that leaves the victim with lives, so a later
  // knock-out needs a new kick to be credited.
  const TINT32 iKicker = a_rGame.m_iLastKicker;
  a_rGame.m_iLastKicker = -1;
  rPlayer.m_iLives--;
  rPlayer.m_vPosition.y = 0.0f;
  rPlayer.m_fVerticalSpeed = 0.0f;
  rPlayer.m_fKickTimer = 0.0f;
  if (rPlayer.m_iLives > 0)
  {
    a_rWorld.Play(a_iPlayer, "ms_contact");
    rPlayer.m_iState = AGateCrashPlayer::STATE_HIT;
    rPlayer.m_fHitTimer = 0.0f;
    a_rWorld.MoveUnit(a_iPlayer);
    return;
  }
  rPlayer.m_iState = a_rGame.m_fGateSpeed > 0.0f ? AGateCrashPlayer::STATE_FALLING_RIGHT : AGateCrashPlayer::STATE_FALLING_LEFT;
  rPlayer.m_bSplashed = TFALSE;
  // Player 0 earns a life for knocking out someone else with his kick. The record and the display
  // change together, because HideSettledLives compares the two.
  if (iKicker == 0 && a_iPlayer != 0)
  {
    a_rGame.m_iKnockOuts++;
    a_rGame.m_aPlayers[0].m_iLives++;
    a_rWorld.ChangeLives(0, 1);
  }
  if (a_rGame.m_bPickupLevel && a_iPlayer == 0)
    for (TINT32 k = 0; k < AGateCrashGame::NUM_HEAD_PICKUPS + AGateCrashGame::NUM_GATE_PICKUPS; k++) a_rWorld.ShowPickup(k, TFALSE);
  // This count decides both the end of the game and the cap on the gate's minimum speed.
  a_rGame.m_iPlayersIn--;
  a_rWorld.MoveUnit(a_iPlayer);
  a_rWorld.KillAnimations(a_iPlayer);
  a_rWorld.Play(a_iPlayer, rPlayer.m_iState == AGateCrashPlayer::STATE_FALLING_RIGHT ? "ms_impact_r" : "ms_impact_l");
  a_rWorld.SpectatorsPlay("impact");
}

void SlowGate(AGateCrashGame& a_rGame, TFLOAT a_fDeltaTime)
{
  a_rGame.m_fGameOverTimer += a_fDeltaTime;
  // The speed comes from the timer alone, whatever it was before: 0.75 after half a second, 0 from
  // 2 s on. Only the direction is carried over.
  a_rGame.m_fGateSpeed = GetGateDirection(a_rGame) * TMath::Max(1.0f - a_rGame.m_fGameOverTimer * 0.5f, 0.0f);
}

}  // namespace AGateCrashRules
