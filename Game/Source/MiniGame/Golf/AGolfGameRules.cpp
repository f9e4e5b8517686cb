// Golf's rules over its record: the hole sequence, the swing meter and the
// tee shot, open play's numbers, scoring and the off-screen marker.
#include <math.h>
#include <stdio.h>

#include "MiniGame/Golf/AGolfGame.h"

using namespace Vorlen;

namespace {

// Indexed by GetStrokePoints, best result first.
constexpr TINT32 kGolfPoints[AGolfGame::MAX_HOLES] = {60, 50, 45, 40, 35, 30, 25, 18, 15, 12, 10, 8, 6, 5, 4, 3, 2, 1};
// Indexed by hole number itself; entry 0 is never read, because GetBounceCue clamps the number to
// 1-18.
constexpr TINT32 kGolfBounceCues[AGolfGame::MAX_HOLES + 1] = {1, 123, 123, 123, 123, 124, 123, 123, 123, 124, 123,
                                                              124, 124, 124, 124, 124, 124, 124, 124};
constexpr TINT32 kGolfHighScoreRecords[6] = {31, 32, 31, 34, 35, 36};
// A launch needs this much height margin over the 45-degree line.
constexpr TFLOAT kGolfLaunchMargin = 0.01f;

TINT32 GolfClampHole(TINT32 a_iHole)
{
  return a_iHole < 1 ? 1 : a_iHole > AGolfGame::MAX_HOLES ? AGolfGame::MAX_HOLES : a_iHole;
}

}  // namespace

namespace AGolfRules {

// The hole sequence

TINT32 GetHoleNumber(const AGolfGame& a_rGame)
{
  // The index is -1 before the first hole. A zero entry in the course also ends up as hole 1,
  // through the clamp.
  const TINT32 iIndex = a_rGame.m_iHoleIndex;
  if (iIndex < 0 || iIndex >= AGolfGame::MAX_HOLES) return 1;
  return GolfClampHole(a_rGame.m_oCourse.m_aiHoles[iIndex]);
}

const AGolfHoleData& GetHoleData(const AGolfGame& a_rGame, TINT32 a_iHole)
{
  return a_rGame.m_aHoles[GolfClampHole(a_iHole) - 1];
}

TINT32 NextHoleIndex(const AGolfGame& a_rGame)
{
  // From -1 this gives 0, the first hole; on a course of 9 holes, index 8 gives 9 and wraps to 0.
  const TINT32 iNext = a_rGame.m_iHoleIndex + 1;
  return iNext >= a_rGame.m_oCourse.m_iNumHoles || iNext < 0 ? 0 : iNext;
}

// The speed is written only when a name is returned, so test for null before using it.
const char* GetWindmill(TINT32 a_iHole, TFLOAT& a_rfSpeed)
{
  if (a_iHole == 3)
  {
    a_rfSpeed = 1.5f;
    return "wmill";
  }
  if (a_iHole == 13)
  {
    a_rfSpeed = 1.0f;
    return "wmill_01";
  }
  return TNULL;
}

TINT32 GetBounceCue(TINT32 a_iHole)
{
  return kGolfBounceCues[GolfClampHole(a_iHole)];
}

// With two players the index goes 0, 1, then -1 with true. The next call starts again at player 0.
TBOOL NextPlayer(AGolfGame& a_rGame)
{
  a_rGame.m_iCurrentPlayer++;
  if (a_rGame.m_iCurrentPlayer < a_rGame.m_iNumPlayers) return TFALSE;
  a_rGame.m_iCurrentPlayer = -1;
  return TTRUE;
}

// The swing meter and the tee shot

TBOOL StepPower(AGolfGame& a_rGame, TBOOL a_bPressed, TFLOAT a_fDeltaTime)
{
  TFLOAT& rfPower = a_rGame.m_aPlayers[a_rGame.m_iCurrentPlayer < 0 ? 0 : a_rGame.m_iCurrentPlayer].m_fSwingPower;
  // Tested before the power rises, so a press is judged on the value left by the last frame, and a
  // press below 0.5 is ignored. Fixing at full power costs an error of 0.2.
  if (rfPower >= 1.0f || (rfPower >= 0.5f && a_bPressed))
  {
    a_rGame.m_fFirstError = fabsf(rfPower - POWER_TARGET);
    a_rGame.m_fSwingError = a_rGame.m_fFirstError;
    return TTRUE;
  }
  // The clamp makes the power land on exactly 1.0, one second after starting from 0.
  rfPower = fminf(rfPower + a_fDeltaTime, 1.0f);
  return TFALSE;
}

TBOOL StepAccuracy(AGolfGame& a_rGame, TBOOL a_bPressed, TFLOAT a_fDeltaTime)
{
  TFLOAT& rfPower = a_rGame.m_aPlayers[a_rGame.m_iCurrentPlayer < 0 ? 0 : a_rGame.m_iCurrentPlayer].m_fSwingPower;
  if (rfPower <= 0.0f || (rfPower <= 0.5f && a_bPressed))
  {
    const TFLOAT fSecond = fabsf(rfPower - ACCURACY_TARGET);
    // Needs the first error from StepPower. Errors of 0.04 and 0.03 are both on target and give
    // exactly 0; 0.04 and 0.06 give 0.10.
    const TBOOL bBothOn = a_rGame.m_fFirstError < ON_TARGET && fSecond < ON_TARGET;
    a_rGame.m_fSwingError = bBothOn ? 0.0f : a_rGame.m_fFirstError + fSecond;
    return TTRUE;
  }
  rfPower = fmaxf(rfPower - a_fDeltaTime, 0.0f);
  return TFALSE;
}

TINT32 GetZone(TFLOAT a_fSwingError)
{
  // The exact comparison works because StepAccuracy stores a literal 0 for two hits. A sum of 0.10
  // gives zone 2, 0.20 zone 1 and 0.40 zone 0.
  if (a_fSwingError == 0.0f) return 3;
  if (a_fSwingError < 0.15f) return 2;
  if (a_fSwingError < 0.35f) return 1;
  return 0;
}

TINT32 TakeSpot(AGolfGame& a_rGame, TINT32 a_iZone, TINT32 (*a_fnRandom)(void*), void* a_pRandom)
{
  TUINT8& rucMask = a_rGame.m_aucUsedSpots[a_iZone < 0 ? 0 : a_iZone > 3 ? 3 : a_iZone];
  // A fifth shot into one zone finds every spot taken: they are freed.
  if ((rucMask & 0x0F) == 0x0F) rucMask = 0;
  // At least one of the four bits is clear by now, which is what lets the search for the next free
  // spot end.
  TINT32 iSpot = a_fnRandom(a_pRandom) & 3;
  // The random picks wander off a bad generator: the next free spot.
  for (TINT32 iTry = 0; iTry < 64 && (rucMask & (1 << iSpot)); iTry++) iSpot = a_fnRandom(a_pRandom) & 3;
  while (rucMask & (1 << iSpot)) iSpot = (iSpot + 1) & 3;
  rucMask = TUINT8(rucMask | (1 << iSpot));
  return iSpot;
}

// Zone and spot count from 0 but are named from 1: zone 3, spot 0 gives "zone4_01". The text needs
// 9 bytes with its terminator.
void GetZoneLocator(TINT32 a_iZone, TINT32 a_iSpot, char* a_szOut, TINT32 a_iSize)
{
  // Zones are one digit and spots two, as the course's locators are named.
  snprintf(a_szOut, size_t(a_iSize), "zone%1u_%02u", unsigned(a_iZone + 1) % 10u, unsigned(a_iSpot + 1) % 100u);
}

TVector4 GetLaunchVelocity(const TVector4& a_rFrom, const TVector4& a_rTo)
{
  const TFLOAT fCos = cosf(LAUNCH_ANGLE);
  const TFLOAT fSin = sinf(LAUNCH_ANGLE);
  const TFLOAT dx = a_rTo.x - a_rFrom.x;
  const TFLOAT dy = a_rTo.y - a_rFrom.y;
  const TFLOAT dz = a_rTo.z - a_rFrom.z;
  const TFLOAT d = sqrtf(dx * dx + dz * dz);
  // Above the 45-degree line there is no real speed: the line plus a margin.
  const TFLOAT fDrop = fmaxf(d * (fSin / fCos) + dy, kGolfLaunchMargin);
  // Solves the flight at a fixed angle for its speed. Over 10 units on level ground: 490 / (10 *
  // 0.5) = 98, so about 9.9, of which 7 goes along the ground and 7 upward.
  const TFLOAT fSpeedSq = (0.5f * GRAVITY * d * d) / (fDrop * fCos * fCos);
  const TFLOAT fSpeed = sqrtf(fmaxf(fSpeedSq, 0.0f));
  TVector4 vDirection(0.0f, 0.0f, 1.0f, 0.0f);
  // With the target straight above or below, d is 0: this avoids the division, and the speed is 0
  // as well.
  if (d > 0.0f) vDirection = TVector4(dx / d, 0.0f, dz / d, 0.0f);
  return TVector4(vDirection.x * fCos * fSpeed, -fSin * fSpeed, vDirection.z * fCos * fSpeed, 0.0f);
}

TeeFlight StepTeeFlight(AGolfGame& a_rGame, TFLOAT a_fBallY, TFLOAT a_fBallSpeed, TFLOAT a_fDeltaTime)
{
  // The y axis points down, so a greater y means the ball has fallen.
  if (a_fBallY > BELOW_COURSE) return FLIGHT_RETEE;
  a_rGame.m_fTeeShotWait += a_fDeltaTime;
  if (a_fBallSpeed >= TEE_SHOT_REST_SPEED && a_rGame.m_fTeeShotWait <= TEE_SHOT_STOP_TIME) return FLIGHT_WAIT;
  // Clearing the wait means the next frame counts as stopped only if the ball is slow. The caller
  // must therefore really stop it on FLIGHT_STOP, or the idle second does not build up.
  a_rGame.m_fTeeShotWait = 0.0f;
  a_rGame.m_fIdleTimer += a_fDeltaTime;
  if (a_rGame.m_fIdleTimer <= 1.0f) return FLIGHT_STOP;
  a_rGame.m_fIdleTimer = 0.0f;
  return FLIGHT_NEXT;
}

// Because 0 means "default", a hole cannot ask for a value of 0 itself. Gravity is not taken from
// the hole.
AGolfBallParams GetTeeBall(const AGolfHoleData& a_rHole, TINT32 a_iHoleNumber)
{
  AGolfBallParams oBall;
  if (a_rHole.m_fRestitution != 0.0f) oBall.m_fRestitution = a_rHole.m_fRestitution;
  if (a_rHole.m_fImpactFriction != 0.0f) oBall.m_fImpactFriction = a_rHole.m_fImpactFriction;
  if (a_rHole.m_fRollThreshold != 0.0f) oBall.m_fRollThreshold = a_rHole.m_fRollThreshold;
  if (a_rHole.m_fRollingFriction != 0.0f) oBall.m_fRollingFriction = a_rHole.m_fRollingFriction;
  oBall.m_bImpactSounds = TTRUE;
  oBall.m_iBounceCue = GetBounceCue(a_iHoleNumber);
  return oBall;
}

// Open play

void MapStick(TFLOAT& a_rfX, TFLOAT& a_rfY)
{
  // Brings the corners of a square stick range onto the circle: (1, 1) becomes about (0.71, 0.71),
  // while (1, 0) stays. X and y must not both be 0, since 0 / 0 would spread NaN; ReadStick calls
  // this only with x not 0.
  const TFLOAT a = atanf(a_rfY / a_rfX);
  a_rfY = a_rfY * fabsf(sinf(a));
  a_rfX = a_rfX * fabsf(cosf(a));
}

void ReadStick(AGolfPlayer& a_rPlayer, TBOOL a_bCourseOver)
{
  if (a_rPlayer.m_fStickX != 0.0f)
    MapStick(a_rPlayer.m_fStickX, a_rPlayer.m_fStickY);
  else if (a_rPlayer.m_fStickY == 0.0f)
  {
    // The pad counts only while the stick rests on both axes. A purely vertical direction skips
    // MapStick, which would leave it unchanged.
    if (a_rPlayer.m_fDigitalX != 0.0f)
    {
      a_rPlayer.m_fStickX = a_rPlayer.m_fDigitalX;
      a_rPlayer.m_fStickY = a_rPlayer.m_fDigitalY;
      MapStick(a_rPlayer.m_fStickX, a_rPlayer.m_fStickY);
    }
    else
      a_rPlayer.m_fStickY = a_rPlayer.m_fDigitalY;
    a_rPlayer.m_fDigitalX = a_rPlayer.m_fDigitalY = 0.0f;
  }
  if (a_bCourseOver) a_rPlayer.m_fStickX = a_rPlayer.m_fStickY = 0.0f;
}

TFLOAT GetStrikeSpeed(TFLOAT a_fWindUpTime)
{
  // Swings between 2 and 15: 2 at time 0, 8.5 at 0.5, 15 at 1, and back to 2 at time 2.
  return 8.5f - 6.5f * cosf(PI * a_fWindUpTime);
}

TFLOAT GetPickUpReach(TFLOAT a_fBallRadius)
{
  // The second term wins only for balls with a radius below about 0.14; a radius of 0.2 gives 1.0.
  return fmaxf(a_fBallRadius + 0.8f, sqrtf(2.0f) * (0.8f - a_fBallRadius));
}

TFLOAT GetBallGravity(TFLOAT a_fHeightAboveGround, TBOOL a_bRising)
{
  // Only a rising ball is pulled harder, and without a jump at the limit: 9.8 at height 5, 12.8 at
  // height 8.
  if (a_fHeightAboveGround <= 5.0f || !a_bRising) return GRAVITY;
  return a_fHeightAboveGround - 5.0f + GRAVITY;
}

TFLOAT GetRollingFriction(TINT32 a_iSurface)
{
  return a_iSurface == 14 ? 0.0f : 0.3f;
}

TBOOL HasHoled(const TVector4& a_rBall, const TVector4& a_rHole)
{
  const TFLOAT dx = a_rHole.x - a_rBall.x;
  const TFLOAT dz = a_rHole.z - a_rBall.z;
  return dx * dx + dz * dz < HOLE_DISTANCE_SQ && a_rBall.y > a_rHole.y;
}

// The stroke counts for the striker, though the ball may belong to another player, and it counts
// even when no ball is carried (-1 is returned). The striker must be a valid index. Clearing the
// owner's timer restarts the second that StepBallPointer waits.
TINT32 Strike(AGolfGame& a_rGame, TINT32 a_iStriker)
{
  AGolfPlayer& rStriker = a_rGame.m_aPlayers[a_iStriker];
  rStriker.m_iGopherState = AGolfPlayer::GOPHER_ROAMING;
  rStriker.m_iStrokes++;
  const TINT32 iOwner = rStriker.m_iCarriedBall;
  if (iOwner >= 0 && iOwner < AGolfGame::MAX_PLAYERS)
  {
    a_rGame.m_aPlayers[iOwner].m_iBallState = AGolfPlayer::BALL_LOOSE;
    a_rGame.m_aPlayers[iOwner].m_fBallTimer = 0.0f;
  }
  a_rGame.m_fCameraHold = 0.0f;
  return iOwner;
}

TBOOL StepBallPointer(AGolfPlayer& a_rPlayer, TFLOAT a_fDeltaTime)
{
  if (a_rPlayer.m_iBallState != AGolfPlayer::BALL_LOOSE) return TFALSE;
  a_rPlayer.m_fBallTimer += a_fDeltaTime;
  return a_rPlayer.m_fBallTimer > 1.0f;
}

TFLOAT GetChunksFilled(TFLOAT a_fWindUpTime)
{
  // Follows the same cosine as GetStrikeSpeed, so the ring shows the strike's speed: 0 chunks at
  // speed 2, 18 at 8.5, all 36 at 15.
  return 18.0f - 18.0f * cosf(PI * a_fWindUpTime);
}

TINT32 GetChunkAlpha(TFLOAT a_fFilled, TINT32 a_iChunk)
{
  // With 18.5 chunks filled, chunk 17 gets 255, chunk 18 gets 127 and chunk 19 gets 0.
  const TFLOAT fPart = fminf(fmaxf(a_fFilled - TFLOAT(a_iChunk), 0.0f), 1.0f);
  return TINT32(fPart * 255.0f);
}

TUINT32 GetChunkColour(TFLOAT a_fFilled, TINT32 a_iChunk)
{
  // Green falls from 130 at chunk 0 to 3 at chunk 35, in whole numbers.
  const TUINT32 uiGreen = TUINT32((4680 - 130 * a_iChunk) / 36) & 0xFF;
  return (TUINT32(GetChunkAlpha(a_fFilled, a_iChunk)) << 24) | 0x00FF0000u | (uiGreen << 8);
}

TFLOAT GetPointerYaw(const TVector4& a_rFacing)
{
  // The clamp keeps a z that rounding pushed past 1 from giving NaN. The arc cosine covers only 0
  // to pi, so the sign of x picks the side; the facing must have unit length.
  const TFLOAT a = acosf(fminf(fmaxf(a_rFacing.z, -1.0f), 1.0f));
  return a_rFacing.x < 0.0f ? -a : a;
}

void GetPowerQuad(const TVector4& a_rCentre, TFLOAT a_fYaw, TFLOAT a_fHalfSize, TVector4 a_avOut[4])
{
  // The quad's x and z axes after the turn about Y.
  const TFLOAT c = cosf(a_fYaw);
  const TFLOAT s = sinf(a_fYaw);
  static constexpr TFLOAT s_afGolfQuadCorners[4][2] = {{-1.0f, 1.0f}, {-1.0f, -1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}};
  for (TINT32 i = 0; i < 4; i++)
  {
    const TFLOAT x = s_afGolfQuadCorners[i][0] * a_fHalfSize;
    const TFLOAT z = s_afGolfQuadCorners[i][1] * a_fHalfSize;
    // Turns the same way as GetPointerYaw: at a yaw of pi / 2 the quad's +z side points along +x.
    a_avOut[i] = TVector4(a_rCentre.x + x * c + z * s, a_rCentre.y, a_rCentre.z - x * s + z * c, 1.0f);
  }
}

// Scoring

TINT32 GetMaxStrokes(TINT32 a_iHole)
{
  if (a_iHole < 10) return 9;
  if (a_iHole == 16) return 15;
  if (a_iHole == 17) return 18;
  return 12;
}

TBOOL IsCourseOver(const AGolfGame& a_rGame)
{
  // A stroke course looks at player 0's strokes alone.
  if (!a_rGame.m_oCourse.m_bStrokeCourse) return a_rGame.m_fElapsedTime >= a_rGame.m_fTimeLimit;
  return a_rGame.m_aPlayers[0].m_iStrokes >= GetMaxStrokes(GetHoleNumber(a_rGame));
}

TINT32 GetStrokePoints(TINT32 a_iStrokes, TINT32 a_iMax)
{
  // Counts back from the last entry by the strokes left: 1 of 9 gives index 9 and 12 points, 9 of
  // 9 gives index 17 and 1 point, 1 of 18 gives index 0 and 60 points.
  TINT32 iIndex = 17 - (a_iMax - a_iStrokes);
  iIndex = iIndex < 0 ? 0 : iIndex > 17 ? 17 : iIndex;
  return kGolfPoints[iIndex];
}

TINT32 GetTimePoints(TFLOAT a_fTimeLimit, TFLOAT a_fElapsed)
{
  return TINT32(floorf(a_fTimeLimit - a_fElapsed));
}

TINT32 ScoreHoledBall(AGolfGame& a_rGame, TINT32 a_iOwner)
{
  AGolfPlayer& rOwner = a_rGame.m_aPlayers[a_iOwner];
  rOwner.m_iBallState = AGolfPlayer::BALL_FINISHED;
  // The last stroke must already be counted by Strike, as both the points and the hole in one read
  // the owner's strokes.
  const TINT32 iPoints = a_rGame.m_oCourse.m_bStrokeCourse ? GetStrokePoints(rOwner.m_iStrokes, GetMaxStrokes(GetHoleNumber(a_rGame)))
                                                           : GetTimePoints(a_rGame.m_fTimeLimit, a_rGame.m_fElapsedTime);
  rOwner.m_iScore += iPoints;
  a_rGame.m_bHoleFailed = TFALSE;
  if (a_rGame.m_iNumPlayers == 1 && rOwner.m_iStrokes == 1) a_rGame.m_iTries++;
  return iPoints;
}

TBOOL IsBallDead(TINT32 a_iBallState, TFLOAT a_fSpeed, TFLOAT a_fOutOfAllowanceTime, TBOOL a_bAwayFromHole)
{
  // A loose ball at rest is dead at once. After 5 seconds the state no longer matters: at speed 3
  // a ball is dead only when moving away from the hole, and from 4 up it stays alive.
  if (a_iBallState == AGolfPlayer::BALL_LOOSE && a_fSpeed < 0.02f) return TTRUE;
  if (a_fOutOfAllowanceTime <= 5.0f) return TFALSE;
  return a_fSpeed < 1.0f || (a_fSpeed < 4.0f && a_bAwayFromHole);
}

TBOOL LoseTry(AGolfGame& a_rGame)
{
  if (a_rGame.m_iNumPlayers != 1) return TFALSE;
  // Compared before the count drops, so the last try returns true and leaves 0.
  const TBOOL bLast = a_rGame.m_iTries == 1;
  a_rGame.m_iTries--;
  return bLast;
}

// Only a strictly higher score takes the lead, so scores of 10, 25, 25 give player 1.
TINT32 GetWinner(const AGolfGame& a_rGame)
{
  TINT32 iWinner = 0;
  for (TINT32 i = 1; i < a_rGame.m_iNumPlayers && i < AGolfGame::MAX_PLAYERS; i++)
    if (a_rGame.m_aPlayers[i].m_iScore > a_rGame.m_aPlayers[iWinner].m_iScore) iWinner = i;
  return iWinner;
}

TINT32 GetHighScoreRecord(TINT32 a_iLevel)
{
  return a_iLevel >= 0 && a_iLevel < 6 ? kGolfHighScoreRecords[a_iLevel] : -1;
}

// The off-screen marker

TFLOAT GetMarkerTurn(TFLOAT a_fX, TFLOAT a_fY)
{
  // Straight up gives 0, +x gives pi / 2 and straight down gives pi. The case y = 0 is split off
  // to avoid dividing by it; below the centre, pi is added because atanf covers only half a
  // circle: (1, 1) gives 3 pi / 4.
  if (a_fY == 0.0f) return a_fX > 0.0f ? PI * 0.5f : a_fX < 0.0f ? -PI * 0.5f : 0.0f;
  const TFLOAT a = atanf(a_fX / a_fY);
  return a_fY > 0.0f ? PI - a : -a;
}

TBOOL IsOnScreen(TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fHalfWidth, TFLOAT a_fHalfHeight)
{
  return fabsf(a_fX) <= a_fHalfWidth && fabsf(a_fY) <= a_fHalfHeight;
}

void MoveToBorder(TFLOAT& a_rfX, TFLOAT& a_rfY, TFLOAT a_fHalfWidth, TFLOAT a_fHalfHeight, TFLOAT a_fMarkerHalfWidth, TFLOAT a_fMarkerHalfHeight)
{
  // Scales the point along its line from the centre, then pulls it in by the marker's size. With
  // half sizes 320 and 240 and a marker half width of 16, (640, 120) becomes (320, 60), then (304,
  // 60). A point inside is pushed outward too; the centre stays put.
  const TFLOAT fScale = fmaxf(fabsf(a_rfY) / a_fHalfHeight, fabsf(a_rfX) / a_fHalfWidth);
  if (fScale > 0.0f)
  {
    a_rfX /= fScale;
    a_rfY /= fScale;
  }
  const TFLOAT fMaxX = a_fHalfWidth - a_fMarkerHalfWidth;
  const TFLOAT fMaxY = a_fHalfHeight - a_fMarkerHalfHeight;
  a_rfX = fminf(fmaxf(a_rfX, -fMaxX), fMaxX);
  a_rfY = fminf(fmaxf(a_rfY, -fMaxY), fMaxY);
}

}  // namespace AGolfRules
