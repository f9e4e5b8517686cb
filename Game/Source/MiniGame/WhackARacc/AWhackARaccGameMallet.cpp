// Whack-a-raccoon's mallet: the swing, its impact on the swung hole, the
// points and their floaters, the score dials, Ulric's stun and the camera
// shake; and the cursor's moves.
#include <math.h>
#include <stdio.h>

#include "Math/TMath.h"
#include "MiniGame/WhackARacc/AWhackARaccGame.h"

#include <initializer_list>
#include "Vorlen/T2String16.h"

using namespace Vorlen;

namespace {

constexpr TFLOAT kWhackHalfPi = 1.5707964f;
constexpr TFLOAT kWhackPi = 3.14159265f;

// Holes are counted from 0 in code but from 1 in the clip names, so hole 0 with "imp" gives
// "hole_1_imp". Starting, stopping and polling a hole's clip all build the name here, so they
// agree.
void WhackMalletName(char* a_pOut, size_t a_uiSize, TINT32 a_iHole, const char* a_szSuffix)
{
  snprintf(a_pOut, a_uiSize, "hole_%d_%s", int(a_iHole + 1), a_szSuffix);
}

TBOOL WhackMalletStopped(AWhackARaccWorld& a_rWorld, TINT32 a_iHole, const char* a_szSuffix)
{
  char acName[32];
  WhackMalletName(acName, sizeof(acName), a_iHole, a_szSuffix);
  return a_rWorld.IsMalletStopped(acName);
}

// Touches only sound and effect: score, clean flag and ring phase stay as they were. ResolveImpact
// comes here both for an empty hole and for an occupant that cannot be hit at the moment.
void WhackMiss(AWhackARaccWorld& a_rWorld, const AWhackARaccHole& a_rHole)
{
  a_rWorld.PlayCue(305);
  a_rWorld.CreateEffect(AWhackARaccRules::EFFECT_MISS, a_rHole.m_vPosition);
}

// The level score, the total and one per-kind tally move by the same amount, which may be
// negative. a_riKindPoints refers to a field of the same player, so the caller picks the tally by
// passing it.
void WhackAddPoints(AWhackARaccPlayer& a_rPlayer, TINT32& a_riKindPoints, TINT32 a_iPoints)
{
  a_rPlayer.m_iLevelScore = TMath::AddClamped(a_rPlayer.m_iLevelScore, a_iPoints);
  a_rPlayer.m_iTotalScore = TMath::AddClamped(a_rPlayer.m_iTotalScore, a_iPoints);
  a_riKindPoints = TMath::AddClamped(a_riKindPoints, a_iPoints);
}

// Ulric: no points, a life lost, the stun and the shake.
void WhackHitUlric(AWhackARaccGame& a_rGame, AWhackARaccWorld& a_rWorld, AWhackARaccPlayer& a_rPlayer, const AWhackARaccHole& a_rHole)
{
  static constexpr TINT32 s_aiCries[3] = {322, 323, 321};
  a_rWorld.PlayCue(306);
  a_rWorld.CreateEffect(AWhackARaccRules::EFFECT_PUFF, a_rHole.m_vPosition);
  a_rWorld.CreateEffect(AWhackARaccRules::EFFECT_BAD, a_rHole.m_vPosition);
  // The cry is chosen by the hits taken before this one, so it must be read before the increment:
  // 0 gives 322, 1 gives 323, 2 gives 321.
  const TINT32 iCry = a_rPlayer.m_iUlricHits >= 0 && a_rPlayer.m_iUlricHits < 3 ? s_aiCries[a_rPlayer.m_iUlricHits] : -1;
  a_rPlayer.m_iUlricHits++;
  // This is the handle WhackCharacterStep kept when Ulric finished rising; that cue is cut before
  // the cry starts.
  a_rWorld.StopCue(a_rGame.m_iUlricCue);
  // No cry from the fourth hit on: an earlier cry's handle may name
  // another sound by now.
  a_rGame.m_iUlricCry = iCry >= 0 ? a_rWorld.PlayCue(iCry) : -1;
  // The player's count and the world's are changed separately, so these two calls have to stay
  // paired.
  a_rPlayer.m_iLives--;
  a_rWorld.ChangeLives(-1);
  // UpdateShake counts down the first two timers and UpdateStun the third. The stun flag goes up
  // with its timer, because UpdateStun ignores the timer while the flag is down.
  a_rGame.m_fShakeTime = a_rGame.GetFloat(4);
  a_rGame.m_fShakeRepick = a_rGame.GetFloat(3);
  a_rGame.m_fStunTimer = a_rGame.GetFloat(0);
  a_rGame.m_bStunned = TTRUE;
  // Row 1, column 1 is the middle of the 0 to 2 grid, so the stun also recentres the cursor.
  a_rPlayer.m_iRow = 1;
  a_rPlayer.m_iColumn = 1;
  a_rPlayer.m_vStunPosition = a_rHole.m_vPosition;
  // Falling coins gain y in WhackBounce, so y grows downwards and the subtraction lifts the ring
  // slightly above the hole.
  a_rPlayer.m_vStunPosition.y -= 0.05f;
  a_rWorld.ShowStunRing(a_rPlayer.m_vStunPosition);
}

void WhackShowFloater(AWhackARaccGame& a_rGame, AWhackARaccWorld& a_rWorld, TINT32 a_iPoints)
{
  TWCHAR* pText = a_rGame.m_awszFloaters[a_rGame.m_iFloaterSlot];
  // Only gains need a sign in the format, since a loss brings its own minus: 50 prints as "+50"
  // and -50 as "-50".
  T2String16::Format(pText, 128, a_iPoints > 0 ? u"+%i" : u"%i", int(a_iPoints));
  // Blue (34, 85, 221) for points, red for a loss; alpha 204.
  const TUINT32 uiColour = a_iPoints > 0 ? AWhackARaccRules::MakeColour(34.0f / 255.0f, 85.0f / 255.0f, 221.0f / 255.0f, 0.8f)
                                         : AWhackARaccRules::MakeColour(1.0f, 0.0f, 0.0f, 0.8f);
  a_rWorld.AddFloater(pText, uiColour);
  // The slots are used in the order 0, 1, 2, 0, so a text is overwritten only by the third floater
  // after it.
  a_rGame.m_iFloaterSlot = (a_rGame.m_iFloaterSlot + 1) % 3;
}

// A character hit: its points (Ulric's punishment), a floater, the clamp.
TFLOAT WhackHitCharacter(AWhackARaccGame& a_rGame, AWhackARaccWorld& a_rWorld, AWhackARaccPlayer& a_rPlayer, const AWhackARaccHole& a_rHole,
                         TINT32 a_iCharacter)
{
  // Kept so that a loss can be recognised after the points have been added, whichever character
  // caused it.
  const TINT32 iBefore = a_rPlayer.m_iLevelScore;
  TINT32 iPoints = 0;
  const TVector4& rAt = a_rHole.m_vPosition;
  switch (a_iCharacter)
  {
    case AWhackARaccGame::ULRIC:
      WhackHitUlric(a_rGame, a_rWorld, a_rPlayer, a_rHole);
      // Leaves before the shared tail: no floater, no clean-flag test and no clamp, as no points
      // changed. The 2.0 becomes the rumble strength in ResolveImpact, against 0.5 for the others.
      return 2.0f;
    case AWhackARaccGame::ORMOND:
      a_rWorld.PlayCue(317);
      a_rWorld.CreateEffect(AWhackARaccRules::EFFECT_PUFF, rAt);
      a_rWorld.CreateEffect(AWhackARaccRules::EFFECT_BAD, rAt);
      iPoints = a_rGame.GetInt(2);
      WhackAddPoints(a_rPlayer, a_rPlayer.m_iOrmondPoints, iPoints);
      break;
    case AWhackARaccGame::EGG:
      a_rWorld.PlayCue(318);
      // Plays every effect id from splat to yolk inclusive, so the ids between these two must
      // remain egg effects.
      for (TINT32 e = AWhackARaccRules::EFFECT_EGG_SPLAT; e <= AWhackARaccRules::EFFECT_EGG_YOLK; e++) a_rWorld.CreateEffect(e, rAt);
      iPoints = a_rGame.GetInt(3);
      WhackAddPoints(a_rPlayer, a_rPlayer.m_iEggPoints, iPoints);
      break;
    default:
      a_rWorld.PlayCue(316);
      a_rWorld.CreateEffect(AWhackARaccRules::EFFECT_PUFF, rAt);
      a_rWorld.CreateEffect(AWhackARaccRules::EFFECT_DUST, rAt);
      iPoints = a_rGame.GetInt(1);
      WhackAddPoints(a_rPlayer, a_rPlayer.m_iCoyotePoints, iPoints);
      break;
  }
  // Must run before the clamp below. From a score of 0, a hit worth -50 gives -50, which is less
  // than 0 and clears the flag; after the clamp the score would be 0 again and the loss would go
  // unseen.
  if (a_rPlayer.m_iLevelScore < iBefore) a_rPlayer.m_bClean = TFALSE;
  if (iPoints != 0) WhackShowFloater(a_rGame, a_rWorld, iPoints);
  if (a_rPlayer.m_iLevelScore < 0)
  {
    a_rPlayer.m_iLevelScore = 0;
    a_rPlayer.m_iTotalScore = 0;
  }
  return 0.5f;
}

}  // namespace

namespace AWhackARaccRules {

// Packs alpha, red, green and blue from the top byte down, cutting fractions off. Red at 0.8 alpha
// gives 0xCCFF0000. The inputs must lie within 0 to 1, as a larger value would spill into the
// neighbouring byte.
TUINT32 MakeColour(TFLOAT a_fRed, TFLOAT a_fGreen, TFLOAT a_fBlue, TFLOAT a_fAlpha)
{
  return (TUINT32(a_fAlpha * 255.0f) << 24) | (TUINT32(a_fRed * 255.0f) << 16) | (TUINT32(a_fGreen * 255.0f) << 8) | TUINT32(a_fBlue * 255.0f);
}

// Begins a swing at the target hole, or returns TFALSE with nothing changed when the target is out
// of range or either cooldown is still running. It only sets the state; UpdateMallet queues the
// clips on its next call.
TBOOL StartSwing(AWhackARaccGame& a_rGame, AWhackARaccWorld& a_rWorld)
{
  AWhackARaccPlayer& rPlayer = a_rGame.GetCurrentPlayer();
  if (rPlayer.m_iTargetHole < 0 || rPlayer.m_iTargetHole >= AWhackARaccGame::NUM_HOLES) return TFALSE;
  AWhackARaccHole& rTarget = a_rGame.m_aHoles[rPlayer.m_iTargetHole];
  if (rTarget.m_fCooldown > 0.0f || a_rGame.m_fGlobalCooldown > 0.0f) return TFALSE;
  char acName[32];
  // m_iSwungHole still names the previous swing's hole here. Its clips must be stopped before the
  // field is overwritten below, or their names could no longer be built.
  for (const char* szSuffix : {"rec", "imp", "rst"})
  {
    WhackMalletName(acName, sizeof(acName), rPlayer.m_iSwungHole, szSuffix);
    a_rWorld.StopMallet(acName);
  }
  for (const char* szName : {"reset", "idle", "impact"}) a_rWorld.StopMallet(szName);
  rPlayer.m_iSwingState = 1;
  // The hole is fixed for the whole swing, so moving the cursor afterwards changes the next target
  // but not where this blow lands.
  rPlayer.m_iSwungHole = rPlayer.m_iTargetHole;
  rTarget.m_fCooldown = a_rGame.GetFloat(6);
  a_rGame.m_fGlobalCooldown = a_rGame.GetFloat(7);
  return TTRUE;
}

// Moves the swing on by at most one state per call. State 1 queues the impact clips, states 2, 4
// and 6 wait for the swung hole's "imp", "rec" and "rst" clips to stop, and states 3 and 5 each
// pass one call. A swing therefore needs at least six calls to get from 1 back to 0, where the
// idle clip is kept going.
void UpdateMallet(AWhackARaccGame& a_rGame, AWhackARaccWorld& a_rWorld)
{
  AWhackARaccPlayer& rPlayer = a_rGame.GetCurrentPlayer();
  const TINT32 s = rPlayer.m_iSwungHole;
  switch (rPlayer.m_iSwingState)
  {
    case 0:
      if (!a_rWorld.IsMalletPlaying("idle")) a_rWorld.QueueMallet("idle");
      break;
    case 1:
    {
      if (a_rWorld.IsMalletPlaying("idle")) a_rWorld.StopMallet("idle");
      a_rWorld.QueueMallet("impact");
      char acName[32];
      WhackMalletName(acName, sizeof(acName), s, "imp");
      a_rWorld.QueueMallet(acName);
      rPlayer.m_iSwingState = 2;
      break;
    }
    case 2: rPlayer.m_iSwingState = WhackMalletStopped(a_rWorld, s, "imp") ? 3 : 2; break;
    case 3: rPlayer.m_iSwingState = 4; break;
    case 4: rPlayer.m_iSwingState = WhackMalletStopped(a_rWorld, s, "rec") ? 5 : 4; break;
    case 5: rPlayer.m_iSwingState = 6; break;
    case 6: rPlayer.m_iSwingState = WhackMalletStopped(a_rWorld, s, "rst") ? 0 : 6; break;
    // An unknown state falls back to idle, so the mallet cannot stick there.
    default: rPlayer.m_iSwingState = 0; break;
  }
}

// Settles the blow on the hole fixed by StartSwing. An occupant that can be hit goes to STATE_HIT
// and is then handled by kind: characters through WhackHitCharacter, coins by the collect flight,
// raccoons by points and their hit clip. A player index out of range falls back to player 0.
void ResolveImpact(AWhackARaccGame& a_rGame, AWhackARaccWorld& a_rWorld, TINT32 a_iPlayer)
{
  AWhackARaccPlayer& rPlayer = a_rGame.m_aPlayers[a_iPlayer >= 0 && a_iPlayer < AWhackARaccGame::MAX_PLAYERS ? a_iPlayer : 0];
  if (rPlayer.m_iSwungHole < 0 || rPlayer.m_iSwungHole >= AWhackARaccGame::NUM_HOLES) return;
  AWhackARaccHole& rHole = a_rGame.m_aHoles[rPlayer.m_iSwungHole];
  // The hole stores only a kind and an index. An empty hole, or an index GetPopUp rejects, ends up
  // as TNULL and counts as a miss.
  AWhackARaccPopUp* pPopUp = rHole.m_bOccupied ? a_rGame.GetPopUp(rHole.m_iKind, rHole.m_iOccupant) : TNULL;
  if (!pPopUp || !pPopUp->IsHittable())
  {
    WhackMiss(a_rWorld, rHole);
    return;
  }
  TFLOAT fStrength = 0.5f;
  pPopUp->m_iState = AWhackARaccPopUp::STATE_HIT;
  if (rHole.m_iKind == AWhackARaccGame::KIND_CHARACTER)
    fStrength = WhackHitCharacter(a_rGame, a_rWorld, rPlayer, rHole, rHole.m_iOccupant);
  else
  {
    a_rWorld.PlayCue(306);
    a_rWorld.CreateEffect(EFFECT_PUFF, rHole.m_vPosition);
    a_rWorld.CreateEffect(EFFECT_DUST, rHole.m_vPosition);
    if (rHole.m_iKind == AWhackARaccGame::KIND_BARNBUCK)
    {
      // Copied out first, so that nothing after Free depends on what it leaves in the hole.
      const TINT32 iBarnbuck = rHole.m_iOccupant;
      rHole.Free();
      // Keeps WhackPickPopUp from handing this coin out again while it flies; OnBarnbuckCollected
      // lowers the flag. The hole itself is already free for a new spawn.
      if (AWhackARaccPopUp* pBarnbuck = a_rGame.GetPopUp(AWhackARaccGame::KIND_BARNBUCK, iBarnbuck)) pBarnbuck->m_bCollecting = TTRUE;
      a_rWorld.CollectBarnbuck(iBarnbuck);
    }
    else
    {
      WhackAddPoints(rPlayer, rPlayer.m_iRaccoonPoints, a_rGame.GetInt(0));
      if (a_rWorld.IsPlaying(AWhackARaccGame::KIND_RACCOON, rHole.m_iOccupant, "idle_1"))
        a_rWorld.StopAnimation(AWhackARaccGame::KIND_RACCOON, rHole.m_iOccupant, "idle_1");
      a_rWorld.Queue(AWhackARaccGame::KIND_RACCOON, rHole.m_iOccupant, "hit");
    }
  }
  // Reached only by a blow that landed, as the misses have returned above.
  rPlayer.m_fRingPhase = kWhackHalfPi;
  a_rWorld.Rumble(fStrength);
}

// Dial 0 shows the units. For a score of 4725, dial 2 has a divisor of 1000, so 725 is left and
// 725 / 100 gives 7. The score should not be negative, since the remainder would be too.
TINT32 GetDialDigit(TINT32 a_iScore, TINT32 a_iDial)
{
  TINT32 iDivisor = 10;
  for (TINT32 i = 0; i < a_iDial; i++) iDivisor *= 10;
  return (a_iScore % iDivisor) / (iDivisor / 10);
}

void UpdateScoreDials(AWhackARaccGame& a_rGame, AWhackARaccWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  const TINT32 iScore = a_rGame.GetCurrentPlayer().m_iLevelScore;
  for (TINT32 i = 0; i < AWhackARaccGame::NUM_DIALS; i++)
  {
    TFLOAT& rfAngle = a_rGame.m_afDialAngles[i];
    const TINT32 iDigit = GetDialDigit(iScore, i);
    // Ten digits share a full turn, so each takes a fifth of pi: digit 5 sits at pi.
    const TFLOAT fTarget = TFLOAT(iDigit) * kWhackPi * 0.2f;
    // From 9 to 0 the dial turns on through the 0 mark: 9 sits one turn
    // back, and it moves from there the next frame.
    if (iDigit == 0 && rfAngle > 0.0f)
    {
      rfAngle = -0.62831855f;
      continue;
    }
    // Higher dials turn more slowly: dial 0 at 4 radians per unit of time, dial 1 at 3.
    const TFLOAT fStep = TFLOAT(4 - i) * a_fDeltaTime;
    if (rfAngle == fTarget) continue;
    const TBOOL bUp = fTarget > rfAngle;
    rfAngle += bUp ? fStep : -fStep;
    // Tests the side the dial was moving towards, so an overshoot snaps to the exact target. That
    // makes the equality test above hold on later frames, and the click sounds once per arrival.
    if (bUp ? rfAngle >= fTarget : rfAngle <= fTarget)
    {
      rfAngle = fTarget;
      a_rWorld.PlayCue(315);
    }
  }
}

// Tells whether the stun still holds after this step. With 0.01 left and a step of 0.016 the timer
// ends below zero, and the same call already returns TFALSE.
TBOOL UpdateStun(AWhackARaccGame& a_rGame, TFLOAT a_fDeltaTime)
{
  if (!a_rGame.m_bStunned) return TFALSE;
  a_rGame.m_fStunTimer -= a_fDeltaTime;
  if (a_rGame.m_fStunTimer <= 0.0f) a_rGame.m_bStunned = TFALSE;
  return a_rGame.m_bStunned;
}

// The camera jolts instead of swaying: the offset is non-zero only on a call where the repick
// timer drops below zero, and is put back to zero on the next ones. The result is TTRUE on the
// closing call too, so the zero offset still gets passed on through ShakeCamera.
TBOOL UpdateShake(AWhackARaccGame& a_rGame, AWhackARaccWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  if (a_rGame.m_fShakeTime <= 0.0f) return TFALSE;
  a_rGame.m_fShakeTime -= a_fDeltaTime;
  a_rGame.m_fShakeRepick -= a_fDeltaTime;
  // The end of the shake outranks a due repick, so the last call leaves no offset behind.
  if (a_rGame.m_fShakeRepick >= 0.0f || a_rGame.m_fShakeTime <= 0.0f)
  {
    a_rGame.m_afShakeOffset[0] = 0.0f;
    a_rGame.m_afShakeOffset[1] = 0.0f;
  }
  else
  {
    const TFLOAT fAmplitude = a_rGame.GetFloat(2);
    // Stretches a random value from 0..1 to -1..1 for each axis: 0.25 gives half the amplitude to
    // the negative side.
    a_rGame.m_afShakeOffset[0] = (a_rWorld.RandomFloat() * 2.0f - 1.0f) * fAmplitude;
    a_rGame.m_afShakeOffset[1] = (a_rWorld.RandomFloat() * 2.0f - 1.0f) * fAmplitude;
    a_rGame.m_fShakeRepick = a_rGame.GetFloat(3);
  }
  a_rWorld.ShakeCamera();
  return TTRUE;
}

// The stick sets the cell outright instead of stepping: beyond 0.2 it picks an outer column or
// row, and at rest it returns to the middle. The held flags stop that return, so a resting stick
// does not undo a move made by key on the same axis. X 0.5 with y 0 and nothing held gives column
// 2, row 1.
void MoveCursorByStick(AWhackARaccPlayer& a_rPlayer, TFLOAT a_fX, TFLOAT a_fY, TBOOL a_bHorizontalHeld, TBOOL a_bVerticalHeld)
{
  if (a_fX < -0.2f)
    a_rPlayer.m_iColumn = 0;
  else if (a_fX > 0.2f)
    a_rPlayer.m_iColumn = 2;
  else if (!a_bHorizontalHeld)
    a_rPlayer.m_iColumn = 1;
  // The vertical axis is reversed against the rows: positive y picks row 0.
  if (a_fY < -0.2f)
    a_rPlayer.m_iRow = 2;
  else if (a_fY > 0.2f)
    a_rPlayer.m_iRow = 0;
  else if (!a_bVerticalHeld)
    a_rPlayer.m_iRow = 1;
}

// Steps from the current cell and stops at the edges, so column 2 plus 1 stays 2.
void MoveCursorByKey(AWhackARaccPlayer& a_rPlayer, TINT32 a_iColumnStep, TINT32 a_iRowStep)
{
  a_rPlayer.m_iColumn = TMath::Max(0, TMath::Min(2, a_rPlayer.m_iColumn + a_iColumnStep));
  a_rPlayer.m_iRow = TMath::Max(0, TMath::Min(2, a_rPlayer.m_iRow + a_iRowStep));
}

}  // namespace AWhackARaccRules
