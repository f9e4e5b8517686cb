// The tapper's mugs (sliding, caught, falling, broken) and tip coins.
#include "MiniGame/Tapper/ATapperGame.h"

#include "Math/TMath.h"

using namespace Vorlen;

namespace {

// Squared distance in the XZ plane; height is ignored. t is the point's projection on the segment,
// clamped to the ends. With A (0,0), B (4,0) and the point (6,3), t is 24/16 = 1.5, clamped to 1,
// so the result is 4 + 9 = 13. A zero-length segment takes t = 0 and gives the distance to A
// instead of dividing by zero.
TFLOAT TapperPointSegmentSq(const TVector4& a_rPoint, const TVector4& a_rA, const TVector4& a_rB)
{
  const TFLOAT dx = a_rB.x - a_rA.x, dz = a_rB.z - a_rA.z;
  const TFLOAT fLengthSq = dx * dx + dz * dz;
  TFLOAT t = fLengthSq > 0.0f ? ((a_rPoint.x - a_rA.x) * dx + (a_rPoint.z - a_rA.z) * dz) / fLengthSq : 0.0f;
  t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
  const TFLOAT ex = a_rA.x + dx * t - a_rPoint.x, ez = a_rA.z + dz * t - a_rPoint.z;
  return ex * ex + ez * ez;
}

// The sign tells on which side of the first vector the second one lies, and zero means they are
// parallel. SegmentDistanceXZ needs just the signs.
TFLOAT TapperCross(TFLOAT a_fAx, TFLOAT a_fAz, TFLOAT a_fBx, TFLOAT a_fBz)
{
  return a_fAx * a_fBz - a_fAz * a_fBx;
}

void TapperStartFalling(ATapperGame& a_rGame, TapperMug& a_rMug)
{
  // The sliding cue ends here, because a falling mug no longer moves it along.
  a_rGame.World().StopCue(a_rMug.m_iSound);
  // World y points down, so 0.01 is a slight downward start. The x and z parts are dropped, so the
  // mug falls straight down from where it left the bar, and MoveMug speeds it up from here.
  a_rMug.m_vVelocity = TVector4(0.0f, 0.01f, 0.0f, 0.0f);
  a_rMug.m_iState = TapperMug::FALLING;
}

// a_iPoints is signed. A negative amount is also summed in m_iPenaltyPoints, which the results
// list on a line of its own; the score changes by the amount in either case.
void TapperShowPenalty(ATapperGame& a_rGame, const TapperMug& a_rMug, TINT32 a_iPoints)
{
  TapperPlayerRecord& rRecord = a_rGame.GetCurrentPlayer();
  if (a_iPoints < 0) rRecord.m_iPenaltyPoints = TMath::AddClamped(rRecord.m_iPenaltyPoints, a_iPoints);
  ATapperRules::ShowPoints(a_rGame, ATapperRules::GetPointsPosition(a_rGame, a_rMug.m_vPosition, 0.3f, 0.6f), a_iPoints);
  ATapperRules::AddPoints(a_rGame, rRecord, a_iPoints);
}

// The bartender's sweep this frame meets the mug's.
TBOOL TapperBartenderMeets(const ATapperGame& a_rGame, const TapperMug& a_rMug)
{
  // The lanes are compared first, so a mug on a neighbouring bar can't count however near it is.
  // Comparing the two paths instead of the two end points catches a pair that pass each other
  // within one frame. It relies on UpdateMugs having stored m_vPrevious before the mug moved.
  const TapperBartender& rBartender = a_rGame.m_oBartender;
  return rBartender.m_iLane == a_rMug.m_iLane &&
         ATapperRules::SweptDistance(a_rMug.m_vPrevious, a_rMug.m_vPosition, rBartender.m_vPrevious, rBartender.m_vPosition) < a_rGame.GetFloat(31);
}

void TapperUpdateFull(ATapperGame& a_rGame, TINT32 a_iMug, TFLOAT a_fDeltaTime)
{
  TapperMug& rMug = a_rGame.m_aMugs[a_iMug];
  rMug.m_fTimer -= a_fDeltaTime;
  if (rMug.m_fTimer < 0.0f)
  {
    // The timer is set afresh, not added to, so a long frame makes one effect and not a burst of
    // them.
    rMug.m_fTimer = a_rGame.GetFloat(46);
    // Up, leaning against the motion: a velocity of (2,0,0) gives (-1,-1,0) before it is
    // normalised.
    TVector4 vDirection = TVector4(0.0f, -1.0f, 0.0f, 0.0f) - rMug.m_vVelocity * 0.5f;
    if (vDirection.MagnitudeSq() > 0.0f) vDirection.Normalise();
    a_rGame.World().CreateEffect(ATapperWorld::EFFECT_FOLLOW, rMug.m_vPosition + TVector4(0.0f, -0.25f, 0.0f, 0.0f), vDirection);
  }
  // The positions before and after the move are both kept, so that FindCatchingCustomer gets the
  // whole stretch covered this frame.
  const TVector4 a = rMug.m_vPosition;
  ATapperRules::MoveMug(a_rGame, rMug, a_fDeltaTime);
  const TVector4 b = rMug.m_vPosition;
  a_rGame.World().MoveCue(rMug.m_iSound, b);
  // A full mug is taken back just while the bartender runs, and it earns no points. The return
  // matters: the mug is free now and must not go on to a customer or off the end.
  if (a_rGame.m_oBartender.m_bRunning && TapperBartenderMeets(a_rGame, rMug))
  {
    ATapperRules::FreeMug(a_rGame, a_iMug);
    return;
  }
  const TINT32 l = ATapperGame::LaneIndex(rMug.m_iLane);
  // The lane's length is measured on the empty mugs' track but counted from the beer's start, with
  // 0.3 to spare. On a lane of 5.0 a full mug falls once it is more than 5.3 from its start.
  const TFLOAT fSlide = TVector4::DistanceXZ(a_rGame.m_oLanes.m_avEmptyStart[l], a_rGame.m_oLanes.m_avEmptyEnd[l]);
  if (TVector4::DistanceXZ(a_rGame.m_oLanes.m_avBeerStart[l], b) <= fSlide + 0.3f)
  {
    // While the mug is still on the bar the update ends here, caught or not, so the penalty below
    // is for a mug that ran off the end.
    const TINT32 iCustomer = ATapperRules::FindCatchingCustomer(a_rGame, a, b, rMug.m_iLane);
    if (iCustomer >= 0) ATapperRules::CustomerCatch(a_rGame, iCustomer, a_iMug);
    return;
  }
  // Charged once per mug: the next line makes it FALLING, and UpdateMugs then no longer sends it
  // through this function.
  TapperShowPenalty(a_rGame, rMug, -a_rGame.GetInt(9));
  TapperStartFalling(a_rGame, rMug);
}

void TapperUpdateEmpty(ATapperGame& a_rGame, TINT32 a_iMug, TFLOAT a_fDeltaTime)
{
  TapperMug& rMug = a_rGame.m_aMugs[a_iMug];
  ATapperRules::MoveMug(a_rGame, rMug, a_fDeltaTime);
  a_rGame.World().MoveCue(rMug.m_iSound, rMug.m_vPosition);
  // Unlike a full mug, an empty one is caught whether the bartender runs or not. The catch is
  // tested before the end of the bar, so a mug that reaches both in one frame counts as caught.
  if (TapperBartenderMeets(a_rGame, rMug))
  {
    ATapperRules::CatchEmpty(a_rGame, a_iMug);
    return;
  }
  const TINT32 l = ATapperGame::LaneIndex(rMug.m_iLane);
  const TFLOAT fSlide = TVector4::DistanceXZ(a_rGame.m_oLanes.m_avEmptyStart[l], a_rGame.m_oLanes.m_avEmptyEnd[l]);
  if (TVector4::DistanceXZ(a_rGame.m_oLanes.m_avEmptyStart[l], rMug.m_vPosition) <= fSlide) return;
  // A negative setting turns the penalty off, but the mug still falls and can still cost a life
  // when it breaks.
  if (a_rGame.GetInt(10) >= 0) TapperShowPenalty(a_rGame, rMug, -a_rGame.GetInt(10));
  TapperStartFalling(a_rGame, rMug);
}

// True when the break ended the turn.
TBOOL TapperUpdateFalling(ATapperGame& a_rGame, TINT32 a_iMug, TFLOAT a_fDeltaTime)
{
  TapperMug& rMug = a_rGame.m_aMugs[a_iMug];
  ATapperRules::MoveMug(a_rGame, rMug, a_fDeltaTime);
  // The break is decided by the downward speed, not by the height, so settings 29 (acceleration)
  // and 30 (this limit) together shape how far a mug drops.
  if (rMug.m_vVelocity.y < a_rGame.GetFloat(30)) return TFALSE;
  ATapperWorld& rWorld = a_rGame.World();
  const TVector4 vUp(0.0f, -1.0f, 0.0f, 0.0f);
  rWorld.CreateEffect(ATapperWorld::EFFECT_BREAK, rMug.m_vPosition, vUp);
  // The second burst is 0.3 above the first, as y points down.
  rWorld.CreateEffect(ATapperWorld::EFFECT_BREAK, rMug.m_vPosition + TVector4(0.0f, -0.3f, 0.0f, 0.0f), vUp);
  rWorld.PlayCue(ATapperGame::CUE_BREAK, rMug.m_vPosition);
  rWorld.StartRumble(a_rGame.GetFloat(42), a_rGame.GetFloat(43), TFALSE);
  TBOOL bEnded = TFALSE;
  // A life is lost just while no curtain is up. A mug that lands during a curtain still shatters
  // with its effects, but takes no life here.
  if (a_rGame.m_iCurtainMode == 0)
  {
    rWorld.Play(ATapperWorld::ACTOR_BARKEEPER, 0, "drop_glass");
    ATapperRules::AddLives(a_rGame, a_rGame.GetCurrentPlayer(), -1);
    if (a_rGame.GetCurrentPlayer().m_iLives <= 0)
    {
      ATapperRules::FailLevel(a_rGame, -1);
      bEnded = TTRUE;
    }
  }
  ATapperRules::FreeMug(a_rGame, a_iMug);
  // Every break ends the turn (once lost, it stays lost).
  if (a_rGame.GetInt(9) < 0)
  {
    // A negative setting 9 ends the turn even with lives left, and also during a curtain, since
    // this test stands outside the block above.
    ATapperRules::FailLevel(a_rGame, -1);
    bEnded = TTRUE;
  }
  return bEnded;
}

}  // namespace

TINT32 TapperPointsRing::Add(TINT32 a_iPoints)
{
  // The texts form a ring, so the returned index holds its text until NUM_TEXTS further calls have
  // come round to it. The magnitude is taken in unsigned arithmetic, so even the lowest TINT32 has
  // one.
  m_iIndex = (m_iIndex + 1) % NUM_TEXTS;
  TWCHAR* pText = m_aawszTexts[m_iIndex];
  // Digits of the magnitude, backwards, then the sign.
  TUINT32 uiValue = a_iPoints < 0 ? 0u - TUINT32(a_iPoints) : TUINT32(a_iPoints);
  TWCHAR awszDigits[TEXT_LENGTH];
  TINT32 iDigits = 0;
  // The body runs at least once, so 0 becomes "0". For -120 the buffer gets 0, 2, 1, which is then
  // read backwards after the sign. The limit of TEXT_LENGTH - 2 keeps room for the sign and the
  // terminator.
  do
  {
    awszDigits[iDigits++] = TWCHAR('0' + uiValue % 10);
    uiValue /= 10;
  } while (uiValue != 0 && iDigits < TEXT_LENGTH - 2);
  TINT32 n = 0;
  if (a_iPoints < 0) pText[n++] = TWCHAR('-');
  while (iDigits > 0) pText[n++] = awszDigits[--iDigits];
  pText[n] = 0;
  return m_iIndex;
}

namespace ATapperRules {

TVector4 GetPointsPosition(const ATapperGame& a_rGame, const TVector4& a_rPoint, TFLOAT a_fUp, TFLOAT a_fBack)
{
  TVector4 vAxis = a_rGame.m_oLanes.m_avTap[1] - a_rGame.m_oLanes.m_avTap[0];
  // The axis is a direction, so its w is cleared before it is scaled and taken from a point.
  vAxis.w = 0.0f;
  // If both taps share one place the axis stays zero, and the text is just raised, not moved back.
  if (vAxis.MagnitudeSq() > 0.0f) vAxis.Normalise();
  // World y points down.
  return a_rPoint - vAxis * a_fBack + TVector4(0.0f, -a_fUp, 0.0f, 0.0f);
}

void CatchEmpty(ATapperGame& a_rGame, TINT32 a_iMug)
{
  TapperPlayerRecord& rRecord = a_rGame.GetCurrentPlayer();
  // The same amount goes to the serving points, shown as a line in the results, and through
  // AddPoints to the score. Change one and the results no longer add up.
  rRecord.m_iServingPoints += a_rGame.GetInt(11);
  ShowPoints(a_rGame, GetPointsPosition(a_rGame, a_rGame.m_oBartender.m_vPosition, 2.5f, 0.3f), a_rGame.GetInt(11));
  AddPoints(a_rGame, rRecord, a_rGame.GetInt(11));
  FreeMug(a_rGame, a_iMug);
}

void ResetMugs(ATapperGame& a_rGame)
{
  a_rGame.m_iStock = ATapperGame::MUG_STOCK;
  a_rGame.m_iStockIndex = 0;
  a_rGame.m_iNumInPlay = 0;
  for (TINT32 m = 0; m < ATapperGame::NUM_MUGS; m++)
  {
    // The cue must stop before the next line overwrites the mug, because m_iSound is lost with it.
    a_rGame.World().StopCue(a_rGame.m_aMugs[m].m_iSound);
    a_rGame.m_aMugs[m] = TapperMug();
    a_rGame.World().SetVisible(ATapperWorld::ACTOR_MUG_FULL, m, TFALSE);
    a_rGame.World().SetVisible(ATapperWorld::ACTOR_MUG_EMPTY, m, TFALSE);
  }
  // Customers and the bartender refer to mugs by index. Left alone, these links would point at
  // fresh mugs that nobody holds.
  for (TapperCustomer& rCustomer : a_rGame.m_aCustomers) rCustomer.m_iMug = -1;
  a_rGame.m_oBartender.m_iMug = -1;
}

void MoveMug(const ATapperGame& a_rGame, TapperMug& a_rMug, TFLOAT a_fDeltaTime)
{
  // Positive y is down, so this speeds up the fall.
  if (a_rMug.m_iState == TapperMug::FALLING) a_rMug.m_vVelocity.y += a_fDeltaTime * a_rGame.GetFloat(29);
  const TFLOAT fMin = a_rGame.GetFloat(33);
  const TFLOAT fSpeed = a_rMug.GetSpeed();
  if (fSpeed > fMin)
  {
    // Friction slows the mug to fMin and no further; one already at or below fMin keeps its speed.
    // With speed 2, minimum 1, friction 4 and a frame of 0.1, the new speed is 1.6, and scaling
    // the whole velocity by 0.8 keeps its direction.
    const TFLOAT fNew = TMath::Max(fMin, fSpeed - a_fDeltaTime * a_rGame.GetFloat(32));
    a_rMug.m_vVelocity *= fNew / fSpeed;
  }
  a_rMug.m_vPosition += a_rMug.m_vVelocity * a_fDeltaTime;
}

TBOOL UpdateMugs(ATapperGame& a_rGame, TFLOAT a_fDeltaTime)
{
  // A copy: a mug freed on the way leaves the list.
  TINT32 aiMugs[ATapperGame::NUM_MUGS];
  // The count is fixed here, so a mug put in play during the loop waits for the next frame.
  const TINT32 iCount = a_rGame.m_iNumInPlay;
  for (TINT32 i = 0; i < iCount; i++) aiMugs[i] = a_rGame.m_aiInPlay[i];
  for (TINT32 i = 0; i < iCount; i++)
  {
    const TINT32 m = aiMugs[i];
    TapperMug& rMug = a_rGame.m_aMugs[m];
    // A copied index may name a mug that an earlier one's update has freed, so its present state
    // is checked again.
    if (!rMug.IsMoving()) continue;
    // Must come before the move: TapperBartenderMeets sweeps from here to the new position.
    rMug.m_vPrevious = rMug.m_vPosition;
    if (rMug.m_iState == TapperMug::SLIDING_FULL)
      TapperUpdateFull(a_rGame, m, a_fDeltaTime);
    else if (rMug.m_iState == TapperMug::SLIDING_EMPTY)
      TapperUpdateEmpty(a_rGame, m, a_fDeltaTime);
    else if (rMug.m_iState == TapperMug::FALLING && TapperUpdateFalling(a_rGame, m, a_fDeltaTime))
      return TTRUE;
  }
  return TFALSE;
}

TINT32 CountFlyingMugs(const ATapperGame& a_rGame)
{
  TINT32 iCount = 0;
  for (TINT32 i = 0; i < a_rGame.m_iNumInPlay; i++) iCount += a_rGame.m_aMugs[a_rGame.m_aiInPlay[i]].IsMoving() ? 1 : 0;
  return iCount;
}

void FreeMug(ATapperGame& a_rGame, TINT32 a_iMug)
{
  // An index of -1, the mark for no mug, is let through as a call that does nothing.
  if (a_iMug < 0 || a_iMug >= ATapperGame::NUM_MUGS) return;
  TapperMug& rMug = a_rGame.m_aMugs[a_iMug];
  a_rGame.World().StopCue(rMug.m_iSound);
  rMug.m_vVelocity = TVector4(0.0f, 0.0f, 0.0f, 0.0f);
  rMug.m_bFullShown = rMug.m_bEmptyShown = TFALSE;
  rMug.m_iState = TapperMug::FREE;
  // The link between customer and mug is kept at both ends, so both are cleared. The holder's
  // index is needed for this, which is why it is reset afterwards.
  if (rMug.m_iHolder >= 0) a_rGame.m_aCustomers[rMug.m_iHolder].m_iMug = -1;
  rMug.m_iHolder = -1;
  if (a_rGame.m_oBartender.m_iMug == a_iMug) a_rGame.m_oBartender.m_iMug = -1;
  a_rGame.World().SetVisible(ATapperWorld::ACTOR_MUG_FULL, a_iMug, TFALSE);
  a_rGame.World().SetVisible(ATapperWorld::ACTOR_MUG_EMPTY, a_iMug, TFALSE);
  for (TINT32 i = 0; i < a_rGame.m_iNumInPlay; i++)
    if (a_rGame.m_aiInPlay[i] == a_iMug)
    {
      // Closing the gap keeps the order of the others: freeing 7 from 4, 7, 2 leaves 4, 2. This
      // shift is why UpdateMugs walks a copy.
      for (TINT32 j = i + 1; j < a_rGame.m_iNumInPlay; j++) a_rGame.m_aiInPlay[j - 1] = a_rGame.m_aiInPlay[j];
      a_rGame.m_iNumInPlay--;
      return;
    }
}

void ReleaseCustomerMugs(ATapperGame& a_rGame)
{
  // Held mugs go back to sliding from where they are, with the velocity they have. They stay in
  // the play list and keep their models, so FreeMug is not used here.
  for (TapperCustomer& rCustomer : a_rGame.m_aCustomers)
  {
    if (rCustomer.m_iMug < 0) continue;
    TapperMug& rMug = a_rGame.m_aMugs[rCustomer.m_iMug];
    // A holder left behind would let a later FreeMug of this mug clear whatever mug that customer
    // has by then.
    rMug.m_iHolder = -1;
    rMug.m_iState = TapperMug::SLIDING_FULL;
    rCustomer.m_iMug = -1;
  }
}

TFLOAT SegmentDistanceXZ(const TVector4& a_rP0, const TVector4& a_rP1, const TVector4& a_rQ0, const TVector4& a_rQ1)
{
  // Crossing segments touch.
  const TFLOAT d1 = TapperCross(a_rP1.x - a_rP0.x, a_rP1.z - a_rP0.z, a_rQ0.x - a_rP0.x, a_rQ0.z - a_rP0.z);
  const TFLOAT d2 = TapperCross(a_rP1.x - a_rP0.x, a_rP1.z - a_rP0.z, a_rQ1.x - a_rP0.x, a_rQ1.z - a_rP0.z);
  const TFLOAT d3 = TapperCross(a_rQ1.x - a_rQ0.x, a_rQ1.z - a_rQ0.z, a_rP0.x - a_rQ0.x, a_rP0.z - a_rQ0.z);
  const TFLOAT d4 = TapperCross(a_rQ1.x - a_rQ0.x, a_rQ1.z - a_rQ0.z, a_rP1.x - a_rQ0.x, a_rP1.z - a_rQ0.z);
  // Each segment's ends must lie strictly on opposite sides of the other. Segments that merely
  // touch or lie in one line give a zero cross product and fall through to the end point
  // distances, which handle them.
  if (((d1 > 0.0f && d2 < 0.0f) || (d1 < 0.0f && d2 > 0.0f)) && ((d3 > 0.0f && d4 < 0.0f) || (d3 < 0.0f && d4 > 0.0f))) return 0.0f;
  // Segments that don't cross are nearest at an end point of one of them, so the four end point
  // tests suffice. The root is taken once, on the smallest square.
  const TFLOAT fBest = TMath::Min(TMath::Min(TapperPointSegmentSq(a_rP0, a_rQ0, a_rQ1), TapperPointSegmentSq(a_rP1, a_rQ0, a_rQ1)),
                                  TMath::Min(TapperPointSegmentSq(a_rQ0, a_rP0, a_rP1), TapperPointSegmentSq(a_rQ1, a_rP0, a_rP1)));
  return TMath::Sqrt(fBest);
}

TFLOAT SweptDistance(TVector4 a_vP0, const TVector4& a_rP1, const TVector4& a_rQ0, const TVector4& a_rQ1)
{
  TVector4 d(a_vP0.x - a_rP1.x, 0.0f, a_vP0.z - a_rP1.z, 0.0f);
  if (d.MagnitudeSq() > 0.0f)
  {
    d.Normalise();
    // The first path is lengthened backwards by 0.25, which is why its start is passed by value. A
    // move from x 0 to x 1 is tested from -0.25. Something that stood still has no direction and
    // is tested as a point.
    a_vP0 += d * 0.25f;
  }
  // The 0.05 makes the test a little more generous, so crossing paths give -0.05. Compare the
  // result with a limit; it is not a true distance.
  return SegmentDistanceXZ(a_vP0, a_rP1, a_rQ0, a_rQ1) - 0.05f;
}

void ShowPoints(ATapperGame& a_rGame, const TVector4& a_rPosition, TINT32 a_iPoints)
{
  a_rGame.World().ShowPoints(a_rPosition, a_iPoints);
}

TINT32 PlaceCoin(ATapperGame& a_rGame, const TVector4& a_rPoint)
{
  for (TINT32 i = 0; i < ATapperGame::NUM_COINS; i++)
  {
    TapperCoin& rCoin = a_rGame.m_aCoins[i];
    // A collected coin is in state 2 and still marked visible, so its slot stays taken until
    // OnCoinCollected clears both. With no slot left the tip is not placed and -1 is returned.
    if (rCoin.m_iState != 0 || rCoin.m_bVisible) continue;
    rCoin.m_iState = 1;
    rCoin.m_bVisible = TTRUE;
    rCoin.m_vPosition = a_rPoint;
    rCoin.m_fSpin = 0.0f;
    a_rGame.World().SetVisible(ATapperWorld::ACTOR_COIN, i, TTRUE);
    a_rGame.World().Place(ATapperWorld::ACTOR_COIN, i, a_rPoint, TVector4(1.0f, 0.0f, 0.0f, 0.0f));
    return i;
  }
  return -1;
}

static void TapperCollectCoin(ATapperGame& a_rGame, TINT32 a_iCoin)
{
  TapperPlayerRecord& rRecord = a_rGame.GetCurrentPlayer();
  rRecord.m_iTips++;
  rRecord.m_iTips2++;
  ATapperWorld& rWorld = a_rGame.World();
  constexpr TINT32 kActor = ATapperWorld::ACTOR_BARKEEPER;
  // The money gesture is queued just when none of these three is playing or waiting, so several
  // coins picked up together don't pile up gestures.
  if (a_rGame.m_iCurtainMode != 2 && !rWorld.IsPlaying(kActor, 0, "drop_glass") && !rWorld.IsQueued(kActor, 0, "drop_glass") &&
      !rWorld.IsPlaying(kActor, 0, "angry_lp") && !rWorld.IsQueued(kActor, 0, "angry_lp") && !rWorld.IsPlaying(kActor, 0, "money") &&
      !rWorld.IsQueued(kActor, 0, "money"))
    rWorld.Queue(kActor, 0, "money");
  // State 2 stops UpdateCoins from collecting the coin again next frame. It is set before
  // CollectCoin, so that a state written during that call is not overwritten.
  a_rGame.m_aCoins[a_iCoin].m_iState = 2;
  rWorld.CollectCoin(a_iCoin);
  // A word of thanks one time in four.
  if (rWorld.RandomInt(4) == 0)
    rWorld.PlayCue(rWorld.IsBartenderFemale() ? ATapperGame::CUE_TIP_VOICE_FEMALE : ATapperGame::CUE_TIP_VOICE, a_rGame.m_aCoins[a_iCoin].m_vPosition);
}

void UpdateCoins(ATapperGame& a_rGame, TFLOAT a_fDeltaTime)
{
  const TFLOAT fReach = a_rGame.GetFloat(38);
  const TBOOL bDancerUp = a_rGame.m_oDancer.m_iState != 0 && a_rGame.m_oDancer.m_iState != 7;
  for (TINT32 i = 0; i < ATapperGame::NUM_COINS; i++)
  {
    TapperCoin& rCoin = a_rGame.m_aCoins[i];
    if (rCoin.m_iState == 1)
    {
      rCoin.m_fSpin += 2.5f * a_fDeltaTime;
      if (TVector4::DistanceXZ(rCoin.m_vPosition, a_rGame.m_oBartender.m_vPosition) < fReach) TapperCollectCoin(a_rGame, i);
    }
    // The dancer's reach is half the bartender's, and her touch removes a coin in state 1 or 2
    // without counting a tip. The bartender is tested first, so he gets the tip if both are near.
    if (bDancerUp && rCoin.m_iState != 0 && TVector4::DistanceXZ(rCoin.m_vPosition, a_rGame.m_oDancer.m_vPosition) < fReach * 0.5f)
      OnCoinCollected(a_rGame, i);
  }
}

void HideCoins(ATapperGame& a_rGame)
{
  // Either mark is enough, so a coin whose state and visibility differ is cleared as well.
  for (TINT32 i = 0; i < ATapperGame::NUM_COINS; i++)
    if (a_rGame.m_aCoins[i].m_iState != 0 || a_rGame.m_aCoins[i].m_bVisible) OnCoinCollected(a_rGame, i);
}

TINT32 OnCoinCollected(ATapperGame& a_rGame, TINT32 a_iCoin)
{
  // A bad index returns NUM_COINS, which is no valid slot, and changes nothing.
  if (a_iCoin < 0 || a_iCoin >= ATapperGame::NUM_COINS) return ATapperGame::NUM_COINS;
  // This just frees the slot for PlaceCoin. Tips are counted in TapperCollectCoin, so the coin can
  // also be removed this way when nobody earned it.
  a_rGame.m_aCoins[a_iCoin].m_iState = 0;
  a_rGame.m_aCoins[a_iCoin].m_bVisible = TFALSE;
  a_rGame.World().SetVisible(ATapperWorld::ACTOR_COIN, a_iCoin, TFALSE);
  return a_iCoin;
}

}  // namespace ATapperRules
