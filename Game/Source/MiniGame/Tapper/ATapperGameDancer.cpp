// The tapper's dancer: his visits, his walk, dances and jumps along the
// tables, his leaving; and the music's dancer layer.
#include "MiniGame/Tapper/ATapperGame.h"

#include "Math/TMath.h"

using namespace Vorlen;

namespace {

// Runs the dancer as a state machine in m_oDancer.m_iState: 0 absent, 1 climbing up, 2 walking, 3
// walking in "dance2", 4 standing in "dance3", 5 and 6 jumping, 7 leaving. UpdateDancer steps it
// and places the actor. A visit needs two passes, first the picture and then the climb. Most moves
// queue an animation, and later frames poll the world to learn that it is over. DancerLeave and
// ResetDancer end a visit from outside, and UpdateMusicMix reads the same state to fade the music.
constexpr TINT32 kTapperDancer = ATapperWorld::ACTOR_DANCER;
const TVector4 kTapperPlusZ(0.0f, 0.0f, 1.0f, 0.0f);

// A queued animation may not be playing yet, so both are asked; with IsPlaying alone, a jump
// queued this frame would count as finished at once.
TBOOL TapperDancerOn(ATapperWorld& a_rWorld, const char* a_szAnimation)
{
  return a_rWorld.IsPlaying(kTapperDancer, 0, a_szAnimation) || a_rWorld.IsQueued(kTapperDancer, 0, a_szAnimation);
}

TFLOAT TapperDancerRandom(ATapperGame& a_rGame, TFLOAT a_fLow, TFLOAT a_fHigh)
{
  return a_fLow + (a_fHigh - a_fLow) * a_rGame.World().RandomFloat();
}

TVector4 TapperRandomFlatDirection(ATapperGame& a_rGame)
{
  // y stays 0, so he remains upright while he turns. A draw too close to zero has no usable
  // direction and gives +Z.
  TVector4 v(TapperDancerRandom(a_rGame, -1.0f, 1.0f), 0.0f, TapperDancerRandom(a_rGame, -1.0f, 1.0f), 0.0f);
  if (v.MagnitudeSq() < 1.0e-6f) return kTapperPlusZ;
  v.Normalise();
  return v;
}

// Mixes linearly, then restores unit length. Halfway between opposite directions, as (0,0,1) and
// (0,0,-1) at 0.5, the mix is zero and cannot be normalised, so the target itself is returned.
TVector4 TapperBlend(const TVector4& a_rFrom, const TVector4& a_rTo, TFLOAT a_fWeight)
{
  TVector4 v = a_rFrom + (a_rTo - a_rFrom) * a_fWeight;
  v.w = 0.0f;
  if (v.MagnitudeSq() < 1.0e-12f) return a_rTo;
  v.Normalise();
  return v;
}

// Turns towards the target at the rate; true once he faces it.
TBOOL TapperDancerTurn(TapperDancer& a_rDancer, TFLOAT a_fRate, TFLOAT a_fDeltaTime)
{
  if (a_rDancer.m_fTurnWeight >= 1.0f)
  {
    a_rDancer.m_vFacing = a_rDancer.m_vTurnTarget;
    return TTRUE;
  }
  // The weight runs from 0 at m_vTurnOrigin to 1 at m_vTurnTarget, so a rate of 2 needs half a
  // second for a full turn. The cap at 1 is what callers test for the end.
  a_rDancer.m_fTurnWeight = TMath::Min(a_rDancer.m_fTurnWeight + a_fRate * a_fDeltaTime, 1.0f);
  a_rDancer.m_vFacing = TapperBlend(a_rDancer.m_vTurnOrigin, a_rDancer.m_vTurnTarget, a_rDancer.m_fTurnWeight);
  return a_rDancer.m_fTurnWeight >= 1.0f;
}

void TapperDancerClimb(ATapperGame& a_rGame)
{
  TapperDancer& rDancer = a_rGame.m_oDancer;
  ATapperWorld& rWorld = a_rGame.World();
  rWorld.SetDancerPicture(TFALSE);
  rDancer.m_iState = 1;
  // Sets the score for the next visit relative to the present one: 500 in GetInt(13) and a score
  // of 1200 give 1700. DancerLeave works it out again from the score he leaves with.
  rDancer.m_iThreshold = TMath::AddClamped(a_rGame.GetInt(13), a_rGame.GetCurrentPlayer().m_iScore);
  rWorld.Queue(kTapperDancer, 0, "getontable");
  const TINT32 iTable = rWorld.RandomInt(a_rGame.GetNumLanes());
  // Clamped because the table indexes the start and end arrays here and in the walk and jump.
  rDancer.m_iTable = iTable < 0 ? 0 : iTable > 3 ? 3 : iTable;
  rDancer.m_vPosition = a_rGame.m_oLanes.m_avDancerStart[rDancer.m_iTable];
  rDancer.m_iWalkDirection = 1;
  rWorld.SetVisible(kTapperDancer, 0, TTRUE);
  rDancer.m_vTurnTarget = TapperRandomFlatDirection(a_rGame);
  rDancer.m_vTurnOrigin = rDancer.m_vFacing = kTapperPlusZ;
  rDancer.m_fTurnWeight = 0.0f;
  const TFLOAT f55 = a_rGame.GetFloat(55), f56 = a_rGame.GetFloat(56), f57 = a_rGame.GetFloat(57), f58 = a_rGame.GetFloat(58);
  rDancer.m_fDirectionTimer = TapperDancerRandom(a_rGame, f55 - f56, f55 + f56);
  rDancer.m_fSwayTimer = TapperDancerRandom(a_rGame, f57 - f58, f57 + f58);
  // With no sway yet, the first sideways drift in TapperDancerWalk already exceeds the allowed
  // offset, which sets him back on the line and draws his first real sway.
  rDancer.m_fSway = 0.0f;
  rDancer.m_fJumpTimer = a_rGame.GetFloat(61);
  rDancer.m_fDance3Timer = TapperDancerRandom(a_rGame, a_rGame.GetFloat(62), a_rGame.GetFloat(63));
  rDancer.m_fDance2Timer = TapperDancerRandom(a_rGame, a_rGame.GetFloat(64), a_rGame.GetFloat(65));
  rDancer.m_fNextCheck = a_rGame.m_fLevelTime + a_rGame.GetFloat(49);
}

void TapperDancerAbsent(ATapperGame& a_rGame)
{
  TapperDancer& rDancer = a_rGame.m_oDancer;
  ATapperWorld& rWorld = a_rGame.World();
  // A visit starts only with the curtain mode at 0. IsDancerDue is asked again on every absent
  // frame, so nothing is lost by returning.
  if (a_rGame.m_iCurtainMode != 0 || !ATapperRules::IsDancerDue(a_rGame)) return;
  if (!rWorld.IsDancerPictureUp())
  {
    rWorld.SetDancerPicture(TTRUE);
    // The climb has to wait GetFloat(50) seconds after the picture goes up. From then on the
    // picture itself keeps him due, whatever the score.
    rDancer.m_fNextCheck = a_rGame.m_fLevelTime + a_rGame.GetFloat(50);
    rWorld.PlayCue(ATapperGame::CUE_DANCER, rDancer.m_vPosition);
    return;
  }
  // A customer in one of these states holds the climb back; the picture stays up and the test is
  // repeated next frame.
  const TINT32 aiHolding[] = {11, 10, 4, 5};
  for (TINT32 s : aiHolding)
    if (ATapperRules::AnyCustomerInState(a_rGame, s)) return;
  TapperDancerClimb(a_rGame);
}

void TapperDancerStartJump(ATapperGame& a_rGame)
{
  TapperDancer& rDancer = a_rGame.m_oDancer;
  // He goes one table down, except from table 0, where he goes to 1. From table 3 the jumps lead
  // to 2, 1, 0, 1, 0 and so on.
  const TINT32 iTo = rDancer.m_iTable == 0 ? 1 : rDancer.m_iTable - 1;
  rDancer.m_iState = rDancer.m_iTable == 0 ? 5 : 6;
  rDancer.m_vJumpStart = rDancer.m_vPosition;
  // Adds the distance between the two tables' starts to his position, so he lands as far along and
  // as far aside as he took off. It needs the old m_iTable, which is therefore replaced last.
  rDancer.m_vJumpEnd = rDancer.m_vPosition + a_rGame.m_oLanes.m_avDancerStart[iTo] - a_rGame.m_oLanes.m_avDancerStart[rDancer.m_iTable];
  rDancer.m_vTurnTarget = rDancer.m_iState == 5 ? kTapperPlusZ : kTapperPlusZ * -1.0f;
  rDancer.m_vTurnOrigin = rDancer.m_vFacing;
  rDancer.m_bJumpStarted = TFALSE;
  rDancer.m_fJumpTimer = TapperDancerRandom(a_rGame, 0.2f, a_rGame.GetFloat(61));
  rDancer.m_iTable = iTo;
}

void TapperDancerWalk(ATapperGame& a_rGame, TFLOAT a_fDeltaTime)
{
  TapperDancer& rDancer = a_rGame.m_oDancer;
  const TVector4& rStart = a_rGame.m_oLanes.m_avDancerStart[rDancer.m_iTable];
  const TVector4& rEnd = a_rGame.m_oLanes.m_avDancerEnd[rDancer.m_iTable];
  // Direction 1 aims at the table's end, -1 at its start. vBack is the opposite end, so the two
  // always span the table's line.
  const TVector4& vAim = rDancer.m_iWalkDirection == 1 ? rEnd : rStart;
  const TVector4& vBack = rDancer.m_iWalkDirection == 1 ? rStart : rEnd;
  const TVector4 d = vAim - rDancer.m_vPosition;
  const TFLOAT fLength = d.Magnitude();
  const TFLOAT f55 = a_rGame.GetFloat(55), f56 = a_rGame.GetFloat(56), f57 = a_rGame.GetFloat(57), f58 = a_rGame.GetFloat(58);
  // Within 0.4 of the aim he counts as arrived. This also keeps the division by the length away
  // from zero.
  if (fLength >= 0.4f)
  {
    const TVector4 u = d * (1.0f / fLength);
    // The sideways unit vector, square to the walk: walking along (0,0,1) it is (1,0,0). It flips
    // with the direction, so after a turn the same sway means the other side of the line.
    const TVector4 s(u.z, 0.0f, -u.x, 0.0f);
    rDancer.m_vPosition += u * (a_rGame.GetFloat(52) * a_fDeltaTime);
    rDancer.m_vPosition += s * (a_rGame.GetFloat(60) * a_fDeltaTime * (rDancer.m_fSway > 0.0f ? 1.0f : -1.0f));
    // Drifted beyond his sway offset from the table's line: he stands at
    // it, and sways on to a new offset.
    TFLOAT t = 0.0f;
    // t returns the nearest point's fraction along the line, used below to put him back at exactly
    // m_fSway from it.
    if (TMath::PointLineDistanceSq(rDancer.m_vPosition, vBack, vAim, t) > rDancer.m_fSway * rDancer.m_fSway)
    {
      rDancer.m_vPosition = vBack + (vAim - vBack) * t + s * rDancer.m_fSway;
      rDancer.m_fSwayTimer = TapperDancerRandom(a_rGame, f57 - f58, f57 + f58);
      rDancer.m_fSway = TapperDancerRandom(a_rGame, -a_rGame.GetFloat(59), a_rGame.GetFloat(59));
    }
    rDancer.m_fDirectionTimer -= a_fDeltaTime;
    if (rDancer.m_fDirectionTimer < 0.0f)
    {
      rDancer.m_fDirectionTimer = TapperDancerRandom(a_rGame, f55, f55 + f56);
      rDancer.m_iWalkDirection = -rDancer.m_iWalkDirection;
    }
    rDancer.m_fSwayTimer -= a_fDeltaTime;
    if (rDancer.m_fSwayTimer < 0.0f)
    {
      rDancer.m_fSwayTimer = TapperDancerRandom(a_rGame, f57 - f58, f57 + f58);
      rDancer.m_fSway = TapperDancerRandom(a_rGame, -a_rGame.GetFloat(59), a_rGame.GetFloat(59));
    }
  }
  else
  {
    rDancer.m_iWalkDirection = -rDancer.m_iWalkDirection;
    // A fresh timer at the end of the table keeps an almost expired one from sending him straight
    // back to the end he has just reached.
    rDancer.m_fDirectionTimer = TapperDancerRandom(a_rGame, f55, f55 + f56);
    rDancer.m_fSwayTimer = TapperDancerRandom(a_rGame, f57 - f58, f57 + f58);
  }
  // In "dance2" he walks on but keeps the +Z facing given at its start; the idle turning below
  // belongs to plain walking.
  if (rDancer.m_iState != 2) return;
  rDancer.m_fTurnWeight = TMath::Min(rDancer.m_fTurnWeight + a_rGame.GetFloat(53) * a_fDeltaTime, 1.0f);
  const TVector4 f = TapperBlend(rDancer.m_vTurnOrigin, rDancer.m_vTurnTarget, rDancer.m_fTurnWeight);
  if (rDancer.m_fTurnWeight >= 1.0f)
  {
    // Each finished turn begins another towards a random direction. f was computed beforehand, so
    // this frame still shows the completed turn and the next one starts from it.
    rDancer.m_vTurnTarget = TapperRandomFlatDirection(a_rGame);
    rDancer.m_vTurnOrigin = f;
    rDancer.m_fTurnWeight = 0.0f;
  }
  rDancer.m_vFacing = f;
}

void TapperDancerOnTable(ATapperGame& a_rGame, TFLOAT a_fDeltaTime)
{
  TapperDancer& rDancer = a_rGame.m_oDancer;
  ATapperWorld& rWorld = a_rGame.World();
  rDancer.m_fStayTimer -= a_fDeltaTime;
  rDancer.m_fJumpTimer -= a_fDeltaTime;
  rDancer.m_fDance3Timer -= a_fDeltaTime;
  rDancer.m_fDance2Timer -= a_fDeltaTime;
  // w guards leaving, "dance3" and jumps: they wait until the walk loop is really playing, so a
  // stay that runs out during a dance ends after it.
  TBOOL w = rWorld.IsPlaying(kTapperDancer, 0, "walk_lp");
  if (w && (rDancer.m_fStayTimer < 0.0f || a_rGame.m_iCurtainMode != 0))
  {
    ATapperRules::DancerLeave(a_rGame);
    return;
  }
  if (rDancer.m_fDance2Timer < 0.0f)
  {
    // "dance2" ends once it is past 0.9 of its length or no longer playing. Until then neither
    // branch applies and the test is repeated next frame.
    if (rDancer.m_iState == 3 && !(rWorld.IsPlaying(kTapperDancer, 0, "dance2") && rWorld.GetProgress(kTapperDancer, 0, "dance2") <= 0.9f))
    {
      rWorld.Queue(kTapperDancer, 0, "walk_lp");
      rDancer.m_iState = 2;
      rDancer.m_fDance2Timer = TapperDancerRandom(a_rGame, a_rGame.GetFloat(64), a_rGame.GetFloat(65));
    }
    else if (rDancer.m_iState == 2)
    {
      rDancer.m_vTurnOrigin = rDancer.m_vFacing = kTapperPlusZ;
      rDancer.m_iState = 3;
      rWorld.Queue(kTapperDancer, 0, "dance2");
      // For 0.67 seconds the end test above is not made, which gives the queued "dance2" time to
      // start; not yet playing would otherwise read as finished.
      rDancer.m_fDance2Timer = 0.67f;
    }
    rDancer.m_fDance3Timer = TapperDancerRandom(a_rGame, a_rGame.GetFloat(62), a_rGame.GetFloat(63));
    // Bars "dance3" and a jump in this frame, so control falls through to the walk.
    w = TFALSE;
  }
  if (rDancer.m_fDance3Timer < 0.0f && w)
  {
    rWorld.Queue(kTapperDancer, 0, "dance3");
    rDancer.m_iState = 4;
    rDancer.m_fDance3Timer = TapperDancerRandom(a_rGame, a_rGame.GetFloat(62), a_rGame.GetFloat(63));
    // Pushes the other moves back so that they do not follow directly. A new "dance3" wait of 5
    // seconds adds 1 second to the jump timer.
    rDancer.m_fDance2Timer += 0.5f;
    rDancer.m_fJumpTimer += 0.2f * rDancer.m_fDance3Timer;
  }
  else if (rDancer.m_fJumpTimer < 0.0f && w)
    TapperDancerStartJump(a_rGame);
  else
    TapperDancerWalk(a_rGame, a_fDeltaTime);
}

void TapperDancerJump(ATapperGame& a_rGame, TFLOAT a_fDeltaTime)
{
  TapperDancer& rDancer = a_rGame.m_oDancer;
  ATapperWorld& rWorld = a_rGame.World();
  // He turns to the next table before taking off. Once the weight is 1 this returns true each
  // frame, so m_bJumpStarted is needed to queue the jump just once.
  if (!TapperDancerTurn(rDancer, a_rGame.GetFloat(54), a_fDeltaTime)) return;
  if (!rDancer.m_bJumpStarted)
  {
    rDancer.m_bJumpStarted = TTRUE;
    rWorld.Queue(kTapperDancer, 0, "jump");
  }
  if (rWorld.IsPlaying(kTapperDancer, 0, "jump"))
    rDancer.m_vPosition = rDancer.m_vJumpStart + (rDancer.m_vJumpEnd - rDancer.m_vJumpStart) * rWorld.GetProgress(kTapperDancer, 0, "jump");
  if (TapperDancerOn(rWorld, "jump")) return;
  // Landed on the next table, whatever progress the jump's last frame had.
  rDancer.m_vPosition = rDancer.m_vJumpEnd;
  rDancer.m_iState = 2;
  rWorld.Queue(kTapperDancer, 0, "walk_lp");
  rDancer.m_fDance3Timer += 0.5f;
  rDancer.m_fDance2Timer += 0.5f;
}

void TapperDancerLeaving(ATapperGame& a_rGame, TFLOAT a_fDeltaTime)
{
  TapperDancer& rDancer = a_rGame.m_oDancer;
  ATapperWorld& rWorld = a_rGame.World();
  if (rDancer.m_fTurnWeight < 1.0f)
  {
    // "getofftable" is queued on the frame the turn ends. If he already faced +Z, DancerLeave
    // queued it and set the weight to 1, so this branch is skipped.
    if (TapperDancerTurn(rDancer, a_rGame.GetFloat(54), a_fDeltaTime)) rWorld.Queue(kTapperDancer, 0, "getofftable");
    return;
  }
  // Queued but not playing means it has yet to start, so he waits. Neither queued nor playing
  // means it is over, and he is removed below.
  if (rWorld.IsQueued(kTapperDancer, 0, "getofftable") && !rWorld.IsPlaying(kTapperDancer, 0, "getofftable")) return;
  if (rWorld.IsPlaying(kTapperDancer, 0, "getofftable") && rWorld.GetProgress(kTapperDancer, 0, "getofftable") <= 0.95f) return;
  rWorld.StopAll(kTapperDancer, 0);
  rWorld.SetVisible(kTapperDancer, 0, TFALSE);
  rDancer.m_iState = 0;
}

}  // namespace

namespace ATapperRules {

TBOOL IsDancerDue(ATapperGame& a_rGame)
{
  // The comparison is strict: at exactly m_fNextCheck he is not yet due.
  if (a_rGame.m_oDancer.m_fNextCheck >= a_rGame.m_fLevelTime) return TFALSE;
  return a_rGame.GetCurrentPlayer().m_iScore >= a_rGame.m_oDancer.m_iThreshold || a_rGame.World().IsDancerPictureUp();
}

void UpdateDancer(ATapperGame& a_rGame, TFLOAT a_fDeltaTime)
{
  TapperDancer& rDancer = a_rGame.m_oDancer;
  ATapperWorld& rWorld = a_rGame.World();
  switch (rDancer.m_iState)
  {
    case 0: TapperDancerAbsent(a_rGame); return;
    case 1:
      // On the table once "walk_lp" follows "getontable" (or once that is
      // over, in an animation set where nothing follows it).
      if (rWorld.IsPlaying(kTapperDancer, 0, "walk_lp") || !TapperDancerOn(rWorld, "getontable"))
      {
        rDancer.m_iState = 2;
        // The stay is counted from here, so the climb takes nothing from it. Jumps and "dance3" do
        // not run it down either, as TapperDancerOnTable is not called then.
        rDancer.m_fStayTimer = a_rGame.GetFloat(51);
        RandomiseDistraction(a_rGame);
        rDancer.m_bDistraction = TTRUE;
      }
      break;
    case 4:
      if (!TapperDancerOn(rWorld, "dance3")) rDancer.m_iState = 2;
      break;
    case 2:
    case 3: TapperDancerOnTable(a_rGame, a_fDeltaTime); break;
    case 5:
    case 6: TapperDancerJump(a_rGame, a_fDeltaTime); break;
    case 7: TapperDancerLeaving(a_rGame, a_fDeltaTime); break;
    default: break;
  }
  if (rDancer.m_iState != 0) rWorld.Place(kTapperDancer, 0, rDancer.m_vPosition, rDancer.m_vFacing);
}

void DancerLeave(ATapperGame& a_rGame)
{
  TapperDancer& rDancer = a_rGame.m_oDancer;
  // Makes repeated calls harmless: a second one would restart the turn and could queue
  // "getofftable" twice.
  if (rDancer.m_iState == 0 || rDancer.m_iState == 7) return;
  rDancer.m_iState = 7;
  rDancer.m_vTurnOrigin = rDancer.m_vFacing;
  rDancer.m_vTurnTarget = kTapperPlusZ;
  const TBOOL bFacing = TVector4::DistanceSq(rDancer.m_vFacing, kTapperPlusZ) < 1.0e-6f;
  rDancer.m_fTurnWeight = bFacing ? 1.0f : 0.0f;
  if (bFacing) a_rGame.World().Queue(kTapperDancer, 0, "getofftable");
  rDancer.m_iThreshold = TMath::AddClamped(a_rGame.GetInt(13), a_rGame.GetCurrentPlayer().m_iScore);
}

void ResetDancer(ATapperGame& a_rGame)
{
  TapperDancer& rDancer = a_rGame.m_oDancer;
  // A won level's curtain stops his frame, so he may still be up as he
  // left it: he goes with the level.
  if (rDancer.m_iState != 0)
  {
    a_rGame.World().StopAll(kTapperDancer, 0);
    a_rGame.World().SetVisible(kTapperDancer, 0, TFALSE);
  }
  rDancer.m_iState = 0;
  rDancer.m_bDistraction = TFALSE;
}

void UpdateMusicMix(ATapperGame& a_rGame, TFLOAT a_fDeltaTime)
{
  TFLOAT v = a_rGame.m_afSubVolumes[2];
  const TINT32 iState = a_rGame.m_oDancer.m_iState;
  // The layer is wanted from the moment he is due, before he climbs, and starts to fade when he
  // begins to leave.
  const TBOOL bWanted = IsDancerDue(a_rGame) || (iState != 0 && iState != 7);
  if (bWanted && v < 1.0f)
    v += a_fDeltaTime;
  else if (!bWanted && v > 0.0f)
    v -= a_fDeltaTime;
  else
    return;
  // The fade takes one second from end to end. The clamp catches the last step, as 0.95 + 0.1
  // becomes 1, and the two pairs of volumes sum to 1.
  v = v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
  a_rGame.m_afSubVolumes[2] = a_rGame.m_afSubVolumes[3] = v;
  a_rGame.m_afSubVolumes[0] = a_rGame.m_afSubVolumes[1] = 1.0f - v;
}

}  // namespace ATapperRules
