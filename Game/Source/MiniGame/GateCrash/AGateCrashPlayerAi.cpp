/*
 * Turns the gate's speed and angle into button presses for the players that the entries stand for.
 * Update walks the entries, has Plan store a mode and a trigger angle when a standing player has
 * none or the gate has turned round, and has Act compare that trigger with the angle left. A
 * trigger of 0 stands for "no plan", so Act clears it after a press. Without a game from
 * SetPlayers, Update does nothing.
 */
#include "MiniGame/GateCrash/AGateCrashPlayerAi.h"

#include <math.h>

#include "ARandom.h"

using namespace Vorlen;

TDEFINE_CLASS(AGateCrashPlayerAi, TObject, 0, 1)

namespace {

constexpr TFLOAT kGateCrashAiTwoPi = 6.2831853f;

}  // namespace

void AGateCrashPlayerAi::Init(TINT32 a_iFirstPlayer, TINT32 a_iCount)
{
  AMinigamePlayerAi::Init(a_iFirstPlayer, a_iCount);
  // Only the player numbers are rewritten, so tuning set earlier stays. First player 1 with a
  // count of 2 gives 1, 2, NO_PLAYER, NO_PLAYER.
  for (TINT32 i = 0; i < MAX_ENTRIES; i++) m_aEntries[i].m_iPlayer = i < a_iCount ? a_iFirstPlayer + i : NO_PLAYER;
}

void AGateCrashPlayerAi::SetTuning(TINT32 a_iEntry, const TFLOAT a_afValues[4])
{
  if (a_iEntry < 0 || a_iEntry >= MAX_ENTRIES || !a_afValues) return;
  Entry& rEntry = m_aEntries[a_iEntry];
  rEntry.m_fJumpThreshold = a_afValues[0];
  rEntry.m_fKickSpread = a_afValues[1];
  rEntry.m_fJumpSpread = a_afValues[2];
  rEntry.m_fAlwaysJumpSpeed = a_afValues[3];
}

TFLOAT AGateCrashPlayerAi::RandomFloat()
{
  ARandom* pRandom = ARandom::GetSingleton();
  return pRandom ? pRandom->m_oRandom.GetFloat() : 0.5f;
}

TFLOAT AGateCrashPlayerAi::GaussianRandom(TFLOAT a_fMean, TFLOAT a_fSpread)
{
  // The logarithm of 0 has no finite value: draw again.
  TFLOAT u1 = RandomFloat();
  // The cap ends the loop if the generator keeps giving 0. The 1.0 used then has logarithm 0, so
  // the result is the mean.
  for (TINT32 i = 0; u1 <= 0.0f && i < 64; i++) u1 = RandomFloat();
  if (u1 <= 0.0f) u1 = 1.0f;
  const TFLOAT u2 = RandomFloat();
  return a_fMean + a_fSpread * sqrtf(-2.0f * logf(u1)) * sinf(kGateCrashAiTwoPi * u2);
}

void AGateCrashPlayerAi::Update(TFLOAT a_fDeltaTime)
{
  if (!m_pGame) return;
  // A negative lead time means it has not been read yet; the first update with a game settles it.
  if (m_fJumpLeadTime < 0.0f) m_fJumpLeadTime = m_pWorld ? m_pWorld->GetAnimationDuration(0, "jump_start") : 0.0f;
  const TFLOAT fSpeed = fabsf(m_pGame->m_fGateSpeed);
  const TBOOL bReversed = (m_pGame->m_fGateSpeed > 0.0f) != m_bLastGateDirection;
  for (TINT32 i = 0; i < GetCount() && i < MAX_ENTRIES; i++)
  {
    Entry& rEntry = m_aEntries[i];
    if (rEntry.m_iPlayer < 0 || rEntry.m_iPlayer >= AGateCrashGame::NUM_PLAYERS) continue;
    AGateCrashPlayer& rPlayer = m_pGame->m_aPlayers[rEntry.m_iPlayer];
    if (!rPlayer.IsIn()) continue;
    // Computer jumps are never held: they stay short.
    if (rPlayer.m_iState == AGateCrashPlayer::STATE_JUMPING) rPlayer.m_bJumpHeld = TFALSE;
    // A reversal replans in any state, since the gate now comes from the other side and the angle
    // left has changed.
    if ((rPlayer.m_iState == AGateCrashPlayer::STATE_STANDING && rEntry.m_fTrigger == 0.0f) || bReversed)
    {
      Plan(rEntry, rPlayer, fSpeed);
      if (rEntry.m_iPlayer == m_pGame->m_iServer) continue;
    }
    Act(rEntry, rPlayer, fSpeed, a_fDeltaTime);
  }
  m_bLastGateDirection = m_pGame->m_fGateSpeed > 0.0f;
}

void AGateCrashPlayerAi::Plan(Entry& a_rEntry, AGateCrashPlayer& a_rPlayer, TFLOAT a_fSpeed)
{
  a_rEntry.m_uiMode = 0;
  if (a_rEntry.m_iPlayer == m_pGame->m_iServer)
  {
    a_rPlayer.m_bActionPressed = TTRUE;
    a_rPlayer.m_bDirectional = TFALSE;
    return;
  }
  const TBOOL bForced = a_rEntry.m_fAlwaysJumpSpeed != 0.0f && m_pGame->m_fGateSpeed >= a_rEntry.m_fAlwaysJumpSpeed;
  // The ideal jump trigger is the angle the gate covers during lead and rise: at speed 2 with a
  // lead of 0.1, 0.3449 * 2 = 0.69 rad. The spread grows with speed, so faster gates are timed
  // less exactly.
  if (bForced || RandomFloat() >= a_rEntry.m_fJumpThreshold)
    a_rEntry.m_fTrigger = GaussianRandom(1.0f, a_fSpeed * a_rEntry.m_fJumpSpread) * (JUMP_RISE_TIME + m_fJumpLeadTime) * a_fSpeed;
  else
  {
    a_rEntry.m_uiMode = 1;
    a_rEntry.m_fTrigger = GaussianRandom(1.0f, a_fSpeed * a_rEntry.m_fKickSpread) * AGateCrashRules::KICK_ANGLE;
  }
}

void AGateCrashPlayerAi::Act(Entry& a_rEntry, AGateCrashPlayer& a_rPlayer, TFLOAT a_fSpeed, TFLOAT a_fDeltaTime)
{
  // r: the angle the gate still has to travel to reach the player.
  TFLOAT r = AGateCrashRules::Wrap(a_rPlayer.m_fAngle - m_pGame->m_fGateAngle);
  if (r < 0.0f) r += kGateCrashAiTwoPi;
  // A backward gate covers the rest of the circle: a wrapped difference of -1.0 becomes 5.28 for a
  // forward gate and 1.0 for a backward one.
  if (m_pGame->m_fGateSpeed < 0.0f) r = kGateCrashAiTwoPi - r;
  r -= a_fSpeed * a_fDeltaTime;
  if (r >= a_rEntry.m_fTrigger) return;
  a_rPlayer.m_bDirectional = TFALSE;
  if (a_rEntry.m_uiMode == 0)
    a_rPlayer.m_bJumpPressed = TTRUE;
  else
    a_rPlayer.m_bActionPressed = TTRUE;
  a_rEntry.m_fTrigger = 0.0f;
}
