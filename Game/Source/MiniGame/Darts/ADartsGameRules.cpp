// The darts game's rules: the rounds, the dart's steps from its preparation
// to its settling, the player's and the computer's aim, the scoring on
// arrival with the time bonus.
#include "MiniGame/Darts/ADartsGame.h"

#include "Math/TMath.h"

using namespace Vorlen;

namespace {

// Cues.
constexpr TINT32 kDartCueAxis = 582;
// Each cue below is a separate call: a plate of the thrower's own colour on a target below 4 plays
// its own-plate cue and the inner one together.
constexpr TINT32 kDartCueThrow = 581;
constexpr TINT32 kDartCueArrive = 583;
constexpr TINT32 kDartCueOwnPlate = 182;
constexpr TINT32 kDartCueInnerPlate = 588;
constexpr TINT32 kDartCueOtherPlate = 163;
constexpr TINT32 kDartCueBarmanBlue = 584;
constexpr TINT32 kDartCueBarmanYellow = 585;
constexpr TINT32 kDartCueVoice0 = 636;
constexpr TINT32 kDartCueVoice1 = 677;
constexpr TINT32 kDartCueNothing = 589;

// Sets up a throw for the player on turn: clears the last hit and takes the round's two time
// limits from the computer's set or the human's. The limits are kept in the game because the axis
// steps and the time bonus read them later.
void DartPrepare(ADartsGame& a_rGame, const ADartsData& a_rData, ADartsWorld& a_rWorld)
{
  const ADartsRoundData& rRound = a_rData.GetRound(a_rGame.m_iRound);
  const TBOOL bComputer = a_rGame.Current().m_iComputer != 0;
  a_rGame.m_oHit.Reset();
  a_rGame.m_fDelay = 0.0f;
  a_rGame.m_fTimeA = bComputer ? rRound.m_fComputerTimeA : rRound.m_fPlayerTimeA;
  a_rGame.m_fTimeB = bComputer ? rRound.m_fComputerTimeB : rRound.m_fPlayerTimeB;
  // A human's aim starts at 1 on both axes because the swings start at Cos(0) = 1, so the first
  // swing frame makes no jump. The computer starts at 0, where the ramp in DartComputerAim also
  // begins.
  a_rGame.m_oHit.m_fU = a_rGame.m_oHit.m_fV = bComputer ? 0.0f : 1.0f;
  a_rGame.CurrentDart().m_iState = DART_WAIT;
  a_rWorld.OnDartPrepared();
}

void DartWait(ADartsGame& a_rGame, const ADartsData& a_rData, ADartsWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  a_rGame.m_fDelay += a_fDeltaTime;
  if (!(a_rGame.m_fDelay > a_rData.GetRound(a_rGame.m_iRound).m_fDartDelay)) return;
  // Cleared before either axis step can run, so that a press left from an earlier dart can't fix
  // this one's aim.
  a_rGame.m_fSwing1 = a_rGame.m_fSwing2 = 0.0f;
  a_rGame.m_bPress1 = a_rGame.m_bPress2 = TFALSE;
  a_rGame.CurrentDart().m_iState = a_rGame.Current().m_iComputer ? DART_COMPUTER_PLAN : DART_FIRST_AXIS;
  a_rWorld.OnDartShown();
}

// Swings m_fV until it is fixed. The frame that ends the step returns before computing a new
// value, so the aim keeps what the previous frame showed.
void DartFirstAxis(ADartsGame& a_rGame, const ADartsData& a_rData, ADartsWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  const TFLOAT fRate = a_rData.GetRound(a_rGame.m_iRound).m_fSwingRate1;
  a_rGame.m_oHit.m_fAimTime += a_fDeltaTime;
  if (a_rGame.m_fSwing1 > fRate + a_rGame.m_fTimeA + a_rGame.m_fTimeB || a_rGame.m_bPress1)
  {
    a_rWorld.PlayCue(kDartCueAxis);
    a_rGame.CurrentDart().m_iState = DART_SECOND_AXIS;
    a_rWorld.OnFirstAxisFixed();
    return;
  }
  // A swing there and back takes 2 / fRate seconds: at a rate of 0.5 the value is 1 at 0 s, 0 at 1
  // s, -1 at 2 s and 1 again at 4 s.
  a_rGame.m_oHit.m_fV = TMath::Cos(fRate * a_rGame.m_fSwing1 * TMath::PI);
  a_rGame.m_fSwing1 += a_fDeltaTime;
  a_rWorld.OnAim();
}

void DartSecondAxis(ADartsGame& a_rGame, const ADartsData& a_rData, ADartsWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  a_rGame.m_oHit.m_fAimTime += a_fDeltaTime;
  // The second axis gets what the first left of the time: with limits adding up to 6 s and 4 s
  // spent on the first, the dart goes by itself once 2 s more have passed.
  if (a_rGame.m_fTimeA + a_rGame.m_fTimeB < a_rGame.m_fSwing1 + a_rGame.m_fSwing2 || a_rGame.m_bPress2)
  {
    a_rWorld.PlayCue(kDartCueAxis);
    a_rGame.CurrentDart().m_iState = DART_THROW;
    a_rWorld.OnSecondAxisFixed();
    return;
  }
  a_rGame.m_oHit.m_fU = TMath::Cos(a_rData.GetRound(a_rGame.m_iRound).m_fSwingRate2 * a_rGame.m_fSwing2 * TMath::PI);
  a_rGame.m_fSwing2 += a_fDeltaTime;
  a_rWorld.OnAim();
}

// Draws the computer's random values once per dart. DartComputerAim reuses them every frame, so
// drawing them there instead would make the aim jitter.
void DartComputerPlan(ADartsGame& a_rGame, const ADartsData& a_rData, ADartsWorld& a_rWorld)
{
  const ADartsRoundData& rRound = a_rData.GetRound(a_rGame.m_iRound);
  a_rGame.m_fComputerTime1 = a_rWorld.Random(rRound.m_fComputerTime1Min, rRound.m_fComputerTime1Max);
  a_rGame.m_fComputerTime2 = a_rWorld.Random(rRound.m_fComputerTime2Min, rRound.m_fComputerTime2Max);
  // The data holds the error in hundredths: a value of 5 gives bounds of -0.05 and 0.05, on an
  // axis whose swing runs from -1 to 1.
  a_rGame.m_fErrorU = a_rWorld.Random(-0.01f * rRound.m_fComputerErrorU, 0.01f * rRound.m_fComputerErrorU);
  a_rGame.m_fErrorV = a_rWorld.Random(-0.01f * rRound.m_fComputerErrorV, 0.01f * rRound.m_fComputerErrorV);
  a_rGame.CurrentDart().m_iState = DART_COMPUTER_TARGET;
}

void DartComputerTarget(ADartsGame& a_rGame, const ADartBoard& a_rBoard, ADartsWorld& a_rWorld)
{
  // Without a plate to go for, a random point is chosen here and DartComputerAim keeps it while no
  // target turns up. With one, the point is left for DartComputerAim to fill in.
  if (a_rBoard.BestTarget(a_rGame.Current().m_iColour) == ADartHit::NO_TARGET)
  {
    a_rGame.m_fTargetU = a_rWorld.Random(-1.0f, 1.0f);
    a_rGame.m_fTargetV = a_rWorld.Random(-1.0f, 1.0f);
  }
  a_rGame.CurrentDart().m_iState = DART_COMPUTER_AIM;
  a_rGame.m_fComputerClock = 0.0f;
}

void DartComputerAim(ADartsGame& a_rGame, const ADartBoard& a_rBoard, ADartsWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  // Planned times of 0.5 s and 0.7 s give T = 1.36 s.
  const TFLOAT T = a_rGame.m_fComputerTime2 + 0.08f + a_rGame.m_fComputerTime1 + 0.08f;
  ADartHit& rHit = a_rGame.m_oHit;
  if (T <= a_rGame.m_fComputerClock)
  {
    rHit.m_fU = a_rGame.m_fTargetU;
    rHit.m_fV = a_rGame.m_fTargetV;
    a_rGame.CurrentDart().m_iState = DART_THROW;
  }
  else
  {
    // Looked up again every frame, so the aim follows the best target as it changes. If none is
    // left, the last target point stays in use.
    const TINT32 iBest = a_rBoard.BestTarget(a_rGame.Current().m_iColour);
    if (iBest != ADartHit::NO_TARGET) a_rBoard.TargetAimPoint(iBest, a_rGame.m_fFlightTimer + 0.08f, a_rGame.m_fTargetU, a_rGame.m_fTargetV);
    // A straight ramp from 0: with T = 1.36 and the clock at 0.68 the aim is halfway to the target
    // plus its error. This branch runs only while T is above the clock, which starts at 0, so the
    // division never meets a zero T.
    rHit.m_fU = (a_rGame.m_fTargetU + a_rGame.m_fErrorU) * a_rGame.m_fComputerClock / T;
    rHit.m_fV = (a_rGame.m_fTargetV + a_rGame.m_fErrorV) * a_rGame.m_fComputerClock / T;
    a_rGame.m_fComputerClock += a_fDeltaTime;
  }
  rHit.m_fAimTime += a_fDeltaTime;
  a_rWorld.OnAim();
}

// Turns the fixed aim into a ray and a point on the board. The direction goes into the hit before
// FindThrowPoint receives it, and the spare copies the hit point only after that call. The dart
// then rests in DART_RELEASE, for which Update has no case, until Release is called.
void DartThrowStart(ADartsGame& a_rGame, ADartBoard& a_rBoard, ADartsWorld& a_rWorld)
{
  a_rWorld.PlayCue(kDartCueThrow);
  const TVector4 vCamera = a_rWorld.GetCameraPosition();
  a_rGame.m_oHit.m_vDirection = ADartsRules::ComputeAimRay(a_rGame.m_oHit.m_fU, a_rGame.m_oHit.m_fV, vCamera);
  a_rBoard.FindThrowPoint(a_rGame.m_oHit, vCamera);
  a_rGame.m_oSpare.Reset();
  a_rGame.m_oSpare.m_vPosition = a_rGame.m_oHit.m_vHitPoint;
  a_rGame.m_fFlightTimer = 0.0f;
  a_rGame.CurrentDart().m_iState = DART_RELEASE;
  a_rWorld.OnThrow();
}

// Scores a plate: the thrower's own colour earns points and a time bonus, any other colour gives
// the points to the opponent and no bonus. It has to run before DartSettle raises m_iThrown, since
// the dart's id is built from that index.
void DartScorePlate(ADartsGame& a_rGame, ADartBoard& a_rBoard, const ADartsData& a_rData, ADartsWorld& a_rWorld)
{
  const ADartHit& rHit = a_rGame.m_oHit;
  const TINT32 iPlayer = a_rGame.m_iCurrentPlayer & 1;
  ADartsPlayer& rPlayer = a_rGame.m_aPlayers[iPlayer];
  if (rHit.m_iColour == rPlayer.m_iColour)
  {
    a_rWorld.PlayCue(kDartCueOwnPlate);
    if (rHit.m_iTarget < 4) a_rWorld.PlayCue(kDartCueInnerPlate);
    // Points of a category outside 0 to 2 have no slot here but still count in the total. A
    // 10-point plate with a bonus of 25 adds 10 to its category, 25 to the bonus total and 35 to
    // the total.
    if (rHit.m_iCategory >= 0 && rHit.m_iCategory < 3) rPlayer.m_aiCategoryScores[rHit.m_iCategory] += rHit.m_iPoints;
    rPlayer.m_iTotal += rHit.m_iPoints;
    // The time limits are those of the round being played, while the bonus time, rates and factors
    // come from round 0 in every round.
    const TINT32 iBonus = ADartsRules::TimeBonus(a_rGame.m_fTimeA, a_rGame.m_fTimeB, rHit.m_fAimTime, a_rData.GetRound(0), iPlayer);
    rPlayer.m_iLastBonus = iBonus;
    rPlayer.m_fPopupAlpha = 1.0f;
    rPlayer.m_iBonusTotal += iBonus;
    rPlayer.m_iTotal += iBonus;
    a_rWorld.OnBonus(iPlayer, iBonus);
  }
  else
  {
    a_rWorld.PlayCue(kDartCueOtherPlate);
    a_rGame.m_aPlayers[1 - iPlayer].m_iTotal += rHit.m_iPoints;
  }
  // The dart rides the plate it knocked off, whoever throws next.
  if (a_rBoard.KnockTarget(rHit.m_iTarget, ADartsRules::DartId(iPlayer, rPlayer.m_iThrown))) rPlayer.CurrentDart().m_bAttached = TTRUE;
  a_rWorld.OnScores();
}

// Chooses the spoken reaction. A computer's throw goes by the plate's colour, with colour 2 heard
// only on targets below 4; a human's needs the player's own colour and a plate worth exactly 5 or
// 10, time bonus not included.
void DartVoice(ADartsGame& a_rGame, ADartsWorld& a_rWorld)
{
  const ADartHit& rHit = a_rGame.m_oHit;
  const ADartsPlayer& rPlayer = a_rGame.Current();
  if (rPlayer.m_iComputer && rHit.m_iColour != 0)
  {
    if (rHit.m_iColour == 2 && rHit.m_iTarget < 4) a_rWorld.PlayCue(kDartCueBarmanBlue);
    if (rHit.m_iColour == 1) a_rWorld.PlayCue(kDartCueBarmanYellow);
  }
  else if (!rPlayer.m_iComputer && rHit.m_iColour == rPlayer.m_iColour && (rHit.m_iPoints == 10 || rHit.m_iPoints == 5))
    a_rWorld.PlayCue(rPlayer.m_iGender == 0 ? kDartCueVoice0 : kDartCueVoice1);
}

void DartArrive(ADartsGame& a_rGame, ADartBoard& a_rBoard, const ADartsData& a_rData, ADartsWorld& a_rWorld)
{
  ADartHit& rHit = a_rGame.m_oHit;
  ADartThrow& rDart = a_rGame.CurrentDart();
  // Comes first because the scoring, the voice and the sticking below all read its result. The
  // board is tested at arrival since its rings can turn during the flight.
  a_rBoard.HitTest(rHit, a_rWorld.GetCameraPosition(), TFALSE, TTRUE);
  rDart.m_iPoints = rHit.m_iPoints;
  a_rGame.m_fSettleTimer = 0.0f;
  rDart.m_iState = DART_SETTLE;
  a_rWorld.PlayCueAtDart(kDartCueArrive);
  a_rWorld.OnArrival();
  // A plate goes before a ring: the dart takes over the ring only when no plate was hit, and that
  // ring is what TurnWithRing later turns it by.
  if (rHit.m_iTarget == ADartHit::NO_TARGET)
    rDart.m_iRing = rHit.m_iRing;
  else
    DartScorePlate(a_rGame, a_rBoard, a_rData, a_rWorld);
  DartVoice(a_rGame, a_rWorld);
  if (rHit.m_iPoints != 0 || rHit.m_iRing != ADartHit::NO_RING || rHit.m_iCog != ADartHit::NO_COG)
  {
    rDart.m_bStuck = TTRUE;
    // A cog sends the dart off along -x. The flying flag also keeps PlacedDartPosition from
    // turning it with a ring.
    if (rHit.m_iCog != ADartHit::NO_COG)
    {
      rDart.m_bFlying = TTRUE;
      rDart.m_vVelocity = TVector4(-1.0f, 0.0f, 0.0f, 0.0f);
    }
  }
  if (rHit.m_iPoints == 0) a_rWorld.PlayCue(kDartCueNothing);
  // The spare goes round with a dart stuck in a ring.
  if (rDart.m_bStuck && !rDart.m_bFlying && rDart.m_iRing != ADartHit::NO_RING)
  {
    a_rGame.m_oSpare.m_iRing = rDart.m_iRing;
    a_rGame.m_oSpare.m_bStuck = TTRUE;
  }
}

void DartFlight(ADartsGame& a_rGame, ADartBoard& a_rBoard, const ADartsData& a_rData, ADartsWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  ADartThrow& rDart = a_rGame.CurrentDart();
  a_rGame.m_fFlightTimer += a_fDeltaTime;
  // The flight lasts 0.1 s whatever the distance: at 0.05 s k is 0.5, the dart is halfway and its
  // scale is 5.5. The clamp keeps a long frame from carrying it past the hit point.
  const TFLOAT k = TMath::Min(10.0f * a_rGame.m_fFlightTimer, 1.0f);
  rDart.m_vPosition = a_rGame.m_vFlightStart + (a_rGame.m_oHit.m_vHitPoint - a_rGame.m_vFlightStart) * k;
  rDart.m_vPosition.w = 1.0f;
  rDart.m_fScale = 1.0f + 9.0f * k;
  a_rWorld.OnFlight(rDart);
  if (a_rGame.m_fFlightTimer > 0.1f) DartArrive(a_rGame, a_rBoard, a_rData, a_rWorld);
}

void DartSettle(ADartsGame& a_rGame, ADartsWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  a_rGame.m_fSettleTimer += a_fDeltaTime;
  a_rWorld.OnSettle(a_rGame.m_fSettleTimer);
  if (!(a_rGame.m_fSettleTimer > 1.0f)) return;
  a_rGame.m_oSpare.m_bStuck = TFALSE;
  ADartsPlayer& rPlayer = a_rGame.Current();
  // Done while m_iThrown still points at the dart just thrown; raising the index first would reset
  // the next dart instead. A thrown dart is therefore back in DART_PREPARE, which IsDartPlaced
  // allows for.
  rPlayer.CurrentDart().m_iState = DART_PREPARE;
  rPlayer.m_iThrown = rPlayer.m_iThrown < ADartsPlayer::NUM_DARTS - 1 ? rPlayer.m_iThrown + 1 : ADartsPlayer::NUM_DARTS;
  const TINT32 iPrevious = a_rGame.m_iCurrentPlayer & 1;
  a_rGame.m_iCurrentPlayer = 1 - iPrevious;
  a_rWorld.OnTurn(iPrevious, a_rGame.m_iCurrentPlayer);
}

// Step 5: the round's end; true when nothing else runs this frame.
TBOOL DartRoundEnd(ADartsGame& a_rGame, ADartBoard& a_rBoard, const ADartsData& a_rData, ADartsWorld& a_rWorld)
{
  // Turns alternate from player 0, so the turn comes back to a player without darts only when the
  // other has thrown them all too.
  if (a_rGame.Current().m_iThrown < ADartsPlayer::NUM_DARTS && !a_rGame.m_bGameOver) return TFALSE;
  ADartsPlayer& r0 = a_rGame.m_aPlayers[0];
  ADartsPlayer& r1 = a_rGame.m_aPlayers[1];
  const TINT32 iRound = a_rGame.m_iRound < 0 ? 0 : a_rGame.m_iRound > 2 ? 2 : a_rGame.m_iRound;
  // The totals are saved before StartRoundPlayers sets them to zero for the next round.
  if (r0.m_iThrown >= ADartsPlayer::NUM_DARTS && r1.m_iThrown >= ADartsPlayer::NUM_DARTS)
  {
    r0.m_aiRoundScores[iRound] = r0.m_iTotal;
    r1.m_aiRoundScores[iRound] = r1.m_iTotal;
  }
  if (a_rGame.m_bGameOver) return TTRUE;
  // Only a clear lead of player 0 opens another round: 40 to 40 ends the game, and so does the
  // last round whatever the score.
  if (a_rGame.m_iRound >= ADartsGame::NUM_ROUNDS - 1 || r0.m_iTotal <= r1.m_iTotal)
  {
    a_rGame.m_bGameOver = TTRUE;
    return TTRUE;
  }
  // The number goes up first because StartRoundBoard picks the round's data by it.
  a_rGame.m_iRound++;
  ADartsRules::StartRoundBoard(a_rGame, a_rBoard, a_rData);
  a_rBoard.ResetPlates();
  ADartsRules::StartRoundPlayers(a_rGame);
  a_rWorld.OnRoundStart(a_rGame.m_iRound);
  return TTRUE;
}

}  // namespace

// Clears what belongs to one round. The saved round scores are left alone, as ResultTotal adds
// them up across rounds.
void ADartsRules::StartRoundPlayers(ADartsGame& a_rGame)
{
  for (ADartsPlayer& rPlayer : a_rGame.m_aPlayers)
  {
    rPlayer.m_iTotal = rPlayer.m_iThrown = rPlayer.m_iBonusTotal = 0;
    for (TINT32& rScore : rPlayer.m_aiCategoryScores) rScore = 0;
    for (ADartThrow& rDart : rPlayer.m_aDarts) rDart.Reset();
  }
  a_rGame.m_oSpare.Reset();
  a_rGame.m_iCurrentPlayer = 0;
  a_rGame.m_fStartPause = ADartsGame::START_PAUSE;
  a_rGame.m_bStartPause = TTRUE;
  a_rGame.m_bGameOver = TFALSE;
}

void ADartsRules::StartRoundBoard(ADartsGame& a_rGame, ADartBoard& a_rBoard, const ADartsData& a_rData)
{
  // Once started the cogs turn for the rest of the game.
  if (a_rBoard.StartRound(a_rData.GetRound(a_rGame.m_iRound))) a_rGame.m_bCogsTurn = TTRUE;
}

// Runs at most one dart step per call; a step that sets a new state leaves it to the next frame.
// The round's end is checked before the switch, so no step runs for a player who has no darts
// left.
void ADartsRules::Update(ADartsGame& a_rGame, ADartBoard& a_rBoard, const ADartsData& a_rData, ADartsWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  if (a_rGame.m_bStartPause)
  {
    // Tested before the subtraction, so the pause ends a little late: 0.1 s at 0.06 s a frame goes
    // to 0.04, then -0.02, the third frame clears the flag and the fourth plays.
    if (a_rGame.m_fStartPause < 0.0f) a_rGame.m_bStartPause = TFALSE;
    a_rGame.m_fStartPause -= a_fDeltaTime;
    return;
  }
  if (DartRoundEnd(a_rGame, a_rBoard, a_rData, a_rWorld)) return;
  switch (a_rGame.CurrentDart().m_iState)
  {
    case DART_PREPARE: DartPrepare(a_rGame, a_rData, a_rWorld); break;
    case DART_WAIT: DartWait(a_rGame, a_rData, a_rWorld, a_fDeltaTime); break;
    case DART_FIRST_AXIS: DartFirstAxis(a_rGame, a_rData, a_rWorld, a_fDeltaTime); break;
    case DART_SECOND_AXIS: DartSecondAxis(a_rGame, a_rData, a_rWorld, a_fDeltaTime); break;
    case DART_COMPUTER_PLAN: DartComputerPlan(a_rGame, a_rData, a_rWorld); break;
    case DART_COMPUTER_TARGET: DartComputerTarget(a_rGame, a_rBoard, a_rWorld); break;
    case DART_COMPUTER_AIM: DartComputerAim(a_rGame, a_rBoard, a_rWorld, a_fDeltaTime); break;
    case DART_THROW: DartThrowStart(a_rGame, a_rBoard, a_rWorld); break;
    case DART_FLIGHT: DartFlight(a_rGame, a_rBoard, a_rData, a_rWorld, a_fDeltaTime); break;
    case DART_SETTLE: DartSettle(a_rGame, a_rWorld, a_fDeltaTime); break;
    default: break;
  }
}

// Starts the flight from where the world has the dart at this moment. In any other state the call
// does nothing, so a repeated release can't restart a flight.
void ADartsRules::Release(ADartsGame& a_rGame, ADartsWorld& a_rWorld)
{
  ADartThrow& rDart = a_rGame.CurrentDart();
  if (rDart.m_iState != DART_RELEASE) return;
  a_rGame.m_vFlightStart = a_rWorld.GetDartPosition();
  rDart.m_vPosition = a_rGame.m_vFlightStart;
  rDart.m_iState = DART_FLIGHT;
}

// Records a press for the axis step to act on in its next update. Returns TTRUE during either
// swing even when the press comes too early to count, and TFALSE for the wrong slot, a finished
// game or another state.
TBOOL ADartsRules::Press(ADartsGame& a_rGame, TINT32 a_iSlot)
{
  if (a_iSlot != a_rGame.m_iCurrentPlayer || a_rGame.m_bGameOver) return TFALSE;
  const TINT32 iState = a_rGame.CurrentDart().m_iState;
  if (iState == DART_FIRST_AXIS)
  {
    if (a_rGame.m_fSwing1 > PRESS_GUARD) a_rGame.m_bPress1 = TTRUE;
    return TTRUE;
  }
  if (iState == DART_SECOND_AXIS)
  {
    // The second swing has a guard of its own, so a quick repeat of the first press doesn't fix
    // this axis as well.
    if (a_rGame.m_fSwing2 > PRESS_GUARD) a_rGame.m_bPress2 = TTRUE;
    return TTRUE;
  }
  return TFALSE;
}

TINT32 ADartsRules::TimeBonus(TFLOAT a_fTimeA, TFLOAT a_fTimeB, TFLOAT a_fAimTime, const ADartsRoundData& a_rFirst, TINT32 a_iPlayer)
{
  // Aiming for less than this costs nothing. With a bonus time of 1 and both rates 0.5 it is 4 s:
  // limits of 10 s in all and a factor of 2 give 20 after 3 s of aiming, but (10 - 4) * 2 = 12
  // after 4 s.
  const TFLOAT fQuick = a_rFirst.m_fBonusTime / a_rFirst.m_fSwingRate2 + a_rFirst.m_fBonusTime / a_rFirst.m_fSwingRate1;
  TFLOAT fBase = a_fTimeA + a_fTimeB;
  if (a_fAimTime >= fQuick) fBase -= a_fAimTime;
  const TFLOAT fBonus = fBase * (a_iPlayer == 0 ? a_rFirst.m_fBonusFactor0 : a_rFirst.m_fBonusFactor1);
  // Never negative; NaN and the absurd count as nothing.
  if (!(fBonus > 0.0f)) return 0;
  // The cap also keeps the conversion to TINT32 below within range.
  if (fBonus > 1000000.0f) return 1000000;
  const TFLOAT fFloor = TFLOAT(TINT32(fBonus));
  // Rounds to the nearest whole number with an exact half going down: 12.5 gives 12, 12.75 gives
  // 13.
  return TINT32(fFloor) + (fBonus - fFloor > 0.5f ? 1 : 0);
}

// Gives the unit direction from the camera to the aimed point, with w at 0 as for any direction.
// If both points coincide there is nothing to normalise, and +x is returned.
TVector4 ADartsRules::ComputeAimRay(TFLOAT a_fU, TFLOAT a_fV, const TVector4& a_rCamera)
{
  TVector4 vRay = ADartBoard::AimPlanePoint(a_fU, a_fV) - a_rCamera;
  vRay.w = 0.0f;
  if (vRay.MagnitudeSq() > 0.0f)
    vRay.Normalise();
  else
    vRay = TVector4(1.0f, 0.0f, 0.0f, 0.0f);
  return vRay;
}

// A round above 0 is enough, because DartRoundEnd moves on only after player 0 has won the round
// before.
TBOOL ADartsRules::IsWon(const ADartsGame& a_rGame)
{
  return a_rGame.m_aPlayers[0].m_iTotal > a_rGame.m_aPlayers[1].m_iTotal || a_rGame.m_iRound > 0;
}

TINT32 ADartsRules::ResultTotal(const ADartsGame& a_rGame)
{
  TINT32 iTotal = 0;
  for (TINT32 r = 0; r <= a_rGame.m_iRound && r < ADartsGame::NUM_ROUNDS; r++) iTotal += a_rGame.m_aPlayers[0].m_aiRoundScores[r];
  return iTotal;
}

// Moves a dart along with its plate. The id counts player 0's darts first: with three darts each,
// id 4 would be dart 1 of player 1. An id out of range gives TNULL.
ADartThrow* ADartsRules::RidePlate(ADartsGame& a_rGame, TINT32 a_iDartId, const TVector4& a_rOffset)
{
  if (a_iDartId < 0 || a_iDartId >= 2 * ADartsPlayer::NUM_DARTS) return TNULL;
  ADartThrow& rDart = a_rGame.m_aPlayers[a_iDartId / ADartsPlayer::NUM_DARTS].m_aDarts[a_iDartId % ADartsPlayer::NUM_DARTS];
  rDart.m_vPosition = rDart.m_vPosition + a_rOffset;
  rDart.m_vPosition.w = 1.0f;
  return &rDart;
}

// Turns a dart stuck in a ring about the x axis by its gathered spin. The stored position stays
// unturned, so the angle is applied once and rounding errors don't build up in it.
TVector4 ADartsRules::PlacedDartPosition(const ADartThrow& a_rDart)
{
  if (!a_rDart.m_bStuck || a_rDart.m_iRing == ADartHit::NO_RING || a_rDart.m_bFlying) return a_rDart.m_vPosition;
  TVector4 vTurned;
  TVector4::RotateAroundAxis(a_rDart.m_vPosition, TVector4(1.0f, 0.0f, 0.0f, 0.0f), a_rDart.m_fSpin, vTurned);
  vTurned.w = 1.0f;
  return vTurned;
}

void ADartsRules::TurnWithRing(ADartThrow& a_rDart, const ADartBoard& a_rBoard, TFLOAT a_fDeltaTime)
{
  if (a_rDart.m_bStuck && a_rDart.m_iRing != ADartHit::NO_RING) a_rDart.m_fSpin += a_rBoard.GetRingSpeed(a_rDart.m_iRing) * a_fDeltaTime;
}

TBOOL ADartsRules::IsSpareFollowed(const ADartsGame& a_rGame)
{
  // The throw's step ends in the release, having set the spare: a dart
  // still in the throw state has not been thrown yet.
  const TINT32 iState = a_rGame.CurrentDart().m_iState;
  return iState == DART_RELEASE || iState == DART_FLIGHT || iState == DART_SETTLE;
}

// A dart counts as placed from the moment it leaves DART_PREPARE, and by its index once DartSettle
// has put it back there. One attached to a plate is excluded, since it moves with the plate.
TBOOL ADartsRules::IsDartPlaced(const ADartsPlayer& a_rPlayer, TINT32 a_iDart)
{
  if (a_iDart < 0 || a_iDart >= ADartsPlayer::NUM_DARTS) return TFALSE;
  const ADartThrow& rDart = a_rPlayer.m_aDarts[a_iDart];
  if (rDart.m_bAttached) return TFALSE;
  return rDart.m_iState != DART_PREPARE || a_iDart < a_rPlayer.m_iThrown;
}
