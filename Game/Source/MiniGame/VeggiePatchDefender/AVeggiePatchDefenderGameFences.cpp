// The patch's fence sections: a plain fence model, or an opening section a
// thief climbs open and then passes through (in or out, about 1.23 s for
// the whole way) and the player climbs over; after the player's climb the
// section stays shut for its descriptor's delay, counted down by waiting
// thieves. The thieves see an opening section as a gate.
#include <string.h>

#include "Assets/AModelInstance.h"
#include "Assets/AModelRepos.h"
#include "Math/TMath.h"
#include "MiniGame/VeggiePatchDefender/AVeggiePatchDefenderGame.h"
#include "MiniGame/VeggiePatchDefender/AVeggiePatchDefenderRules.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/MiniGameUnits/AVeggiePatchThief.h"
#include "Units/MiniGameUnits/AYardUnitSteps.h"

using namespace Vorlen;
using FenceThief = AVeggiePatchThief;
using Section = AVeggiePatchDefenderGame::FenceSection;

namespace {

// The panel's thief and player places: this far out and in along the
// section's axis.
constexpr TFLOAT kFenceHalfDepth = 0.75f;
// The climb's timer starts at 0.75 s; its clip has until this to start.
constexpr TFLOAT CLIMB_START_LIMIT = 1.0f;


// Takes the pointer by reference and clears it, so a second call for the same section does
// nothing.
void FenceReleaseModel(AModelInstance*& a_rpModel)
{
  if (AModelRepos* pRepos = AModelRepos::GetSingleton(); pRepos && a_rpModel) pRepos->DestroyModelInstance(a_rpModel);
  a_rpModel = TNULL;
}

// Position and facing are set together; a unit without a steer stays where it is.
void FencePlace(AUnit* a_pUnit, const TVector4& a_rPosition, const TVector4& a_rFacing)
{
  if (!a_pUnit || !a_pUnit->GetSteer()) return;
  a_pUnit->GetSteer()->SetPosition(a_rPosition);
  a_pUnit->GetSteer()->SetDirection(a_rFacing);
}

}  // namespace

void AVeggiePatchDefenderGame::SetUpSection(TINT32 a_iSection, const AVeggiePatchFence* a_pDescriptor)
{
  Section& rSection = GetSection(a_iSection);
  // A section that already has its model is left alone, so repeating the set-up does not make a
  // second one.
  if (rSection.pModel || !a_pDescriptor) return;
  rSection.pDescriptor = a_pDescriptor;
  // Blocked from the start. OnInsertion sets the count to 0 for opening sections; plain ones keep
  // 1.
  rSection.iBlocking = 1;
  // One byte longer than the descriptor's field, which leaves room for a closing zero after a name
  // that fills it.
  char acName[sizeof(AVeggiePatchFence::acName) + 1];
  AVeggiePatchDefenderData::CopyFenceName(*a_pDescriptor, acName);
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  TMatrix44 oTransform = TMatrix44::IDENTITY;
  if (pTerrain && pTerrain->FindLocator(acName)) pTerrain->GetLocatorTransform(acName, oTransform);
  // A delay of 0 or more marks an opening section, a negative one a plain fence. Plain ones get a
  // model and a transform and none of the passage points below.
  const TBOOL bOpening = a_pDescriptor->iDelay >= 0;
  if (AModelRepos* pRepos = AModelRepos::GetSingleton())
  {
    rSection.pModel = pRepos->InstantiateNewModel(TPString8(bOpening ? "data\\models\\fncveg03_01" : "data\\models\\fncveg01"), TNULL);
    if (rSection.pModel)
    {
      rSection.pModel->SetTransform(oTransform);
      rSection.pModel->SetVisible(TTRUE);
    }
  }
  if (!bOpening) return;
  // Outward is the way the locator faces; up is -y.
  const TVector4 vCentre = oTransform.GetTranslation();
  const TVector4 vAxis = AVeggiePatchDefenderRules::GetFenceOutward(oTransform);
  // With the centre at (10, 0, 20) and the axis (0, 0, 1), vOutside is (10, 0, 20.75) and vClimb
  // (10, -0.15, 19.25), slightly raised.
  TVector4 vOutside = vCentre + vAxis * kFenceHalfDepth;
  TVector4 vClimb = vCentre - vAxis * kFenceHalfDepth;
  vOutside.w = vClimb.w = 1.0f;
  vClimb.y -= 0.15f;
  rSection.vPassage = AYardUnitSteps::FlatDirection(vClimb, vOutside);
  rSection.vMiddle = vClimb + (vOutside - vClimb) * 0.5f;
  rSection.vMiddle.w = 1.0f;
  // Both ends move another 0.1 outward along the passage, to z 20.85 and 19.15 in the example, so
  // the way through is 1.7 long.
  rSection.vOutside = vOutside + rSection.vPassage * 0.1f;
  rSection.vClimb = vClimb - rSection.vPassage * 0.1f;
  rSection.vOutside.w = rSection.vClimb.w = 1.0f;
  // A velocity: the whole way times PASSAGE_RATE, covered in 1 / PASSAGE_RATE seconds. Its w is 0
  // so that adding it to a point leaves the point's w at 1.
  rSection.vPassageStep = (rSection.vOutside - rSection.vClimb) * PASSAGE_RATE;
  rSection.vPassageStep.w = 0.0f;
  rSection.iIcon = m_oMiniMap.AddIconOfType(rSection.vMiddle, TVector4(1.0f, 0.0f, 0.0f, 0.0f), 1, 3, 0.07f);
  // Hidden until the section stands open; UpdateSection shows the icon then and hides it again
  // after the player's climb.
  m_oMiniMap.SetIconVisible(rSection.iIcon, TFALSE);
}

void AVeggiePatchDefenderGame::ReleaseSections()
{
  for (Section& rSection : m_aSections)
  {
    FenceReleaseModel(rSection.pModel);
    // A fresh section also drops its pointers to the descriptor and to the unit passing through,
    // which must not outlast the data and the units.
    rSection = Section();
  }
  for (AVeggiePatchGate& rGate : m_aGates) rGate = AVeggiePatchGate();
  m_iNumOpening = 0;
  // With no gates and a count of 0, whoever reads the list finds nothing to use.
  pGates = TNULL;
  iGateCount = 0;
}

// The thieves' side: a closed, unblocked, free section opens under a
// thief; an open, free one lets one through.
TBOOL AVeggiePatchDefenderGame::TakeForClimbing(AVeggiePatchGate* a_pGate, AUnit* a_pThief)
{
  // The gate's place in m_aGates is its index, and m_aiOpening turns that into a section: if
  // sections 0, 3 and 7 open, gate 1 is section 3. The pointer has to come from m_aGates.
  const TINT32 iGate = a_pGate ? TINT32(a_pGate - m_aGates) : -1;
  if (iGate < 0 || iGate >= m_iNumOpening) return TFALSE;
  Section& rSection = m_aSections[m_aiOpening[iGate]];
  // The refusal comes before anything is written, so a thief who gets TFALSE has changed neither
  // gate nor section.
  if (rSection.eState != SECTION_CLOSED || rSection.iBlocking != 0 || rSection.pPassing) return TFALSE;
  rSection.eState = SECTION_OPENING;
  rSection.fTimer = 0.0f;
  rSection.pPassing = a_pThief;
  a_pGate->eState = AVeggiePatchGate::GATE_OPENING;
  a_pGate->pUser = a_pThief;
  QueueOn(a_pThief, "fence_open");
  return TTRUE;
}

// Starts the passage and puts the thief at its near end; UpdateSection moves him on. The
// "passfence" clip is not queued here, and UpdateSection ends the passage at the first update that
// finds it not playing.
TBOOL AVeggiePatchDefenderGame::LetPass(AVeggiePatchGate* a_pGate, AUnit* a_pThief, TBOOL a_bInward)
{
  const TINT32 iGate = a_pGate ? TINT32(a_pGate - m_aGates) : -1;
  if (iGate < 0 || iGate >= m_iNumOpening) return TFALSE;
  Section& rSection = m_aSections[m_aiOpening[iGate]];
  if (rSection.eState != SECTION_OPEN || rSection.pPassing) return TFALSE;
  rSection.eState = a_bInward ? SECTION_THIEF_IN : SECTION_THIEF_OUT;
  // The position in the passage is worked out from this timer, so it has to start at 0.
  rSection.fTimer = 0.0f;
  rSection.pPassing = a_pThief;
  a_pGate->pUser = a_pThief;
  if (a_bInward)
    FencePlace(a_pThief, rSection.vOutside, rSection.vPassage * -1.0f);
  else
    FencePlace(a_pThief, rSection.vClimb, rSection.vPassage);
  return TTRUE;
}

TBOOL AVeggiePatchDefenderGame::PlayerClimbs(Section& a_rSection)
{
  if (a_rSection.eState != SECTION_OPEN || a_rSection.iBlocking != 0 || a_rSection.pPassing || !m_pPlayer) return TFALSE;
  a_rSection.eState = SECTION_PLAYER;
  // CLIMB_START_LIMIT is 1.0, so the queued clip has 0.25 s to start before the climb is taken as
  // over.
  a_rSection.fTimer = 0.75f;
  a_rSection.pPassing = m_pPlayer;
  // The nearer end decides which side he is on, and UpdateSection puts him at the other one. It is
  // stored now because the clip may move him.
  a_rSection.bPlayerInside = TVector4::DistanceSq(AYardUnitSteps::PositionOf(m_pPlayer), a_rSection.vClimb) <
                             TVector4::DistanceSq(AYardUnitSteps::PositionOf(m_pPlayer), a_rSection.vOutside);
  if (a_rSection.iGate >= 0) m_aGates[a_rSection.iGate].pUser = m_pPlayer;
  // Whether the clip was accepted is kept: if it was not, UpdateSection finishes the climb without
  // waiting.
  a_rSection.bClipQueued = QueueOn(m_pPlayer, "fence_close");
  a_rSection.bClipStarted = TFALSE;
  return TTRUE;
}

void AVeggiePatchDefenderGame::UpdateSection(Section& a_rSection, TFLOAT a_fDeltaTime)
{
  if (a_rSection.iBlocking < 0) return;
  AVeggiePatchGate* pGate = a_rSection.iGate >= 0 ? &m_aGates[a_rSection.iGate] : TNULL;
  // The gate's count is the thieves' to lower.
  if (pGate) a_rSection.iBlocking = pGate->iClosedCount;
  // The sine is brought into 0 to 1, giving one pulse a second: alpha 0.5 at clock 0, 1 at 0.25
  // and 0 at 0.75.
  m_oMiniMap.SetIconAlpha(a_rSection.iIcon, (TMath::Sin(m_fPlayClock * TMath::TWO_PI) + 1.0f) * 0.5f);
  a_rSection.fTimer += a_fDeltaTime;
  // Read before the switch, as the cases below clear pPassing and still need the unit.
  AUnit* pUnit = a_rSection.pPassing;
  switch (a_rSection.eState)
  {
  case SECTION_OPENING:
    // Leaving early skips the gate update at the end; TakeForClimbing has already set the gate's
    // state and user.
    if (a_rSection.fTimer < OPEN_TIME) return;
    a_rSection.eState = SECTION_OPEN;
    a_rSection.pPassing = TNULL;
    m_oMiniMap.SetIconVisible(a_rSection.iIcon, TTRUE);
    break;
  case SECTION_PLAYER:
    if (IsPlaying(pUnit, "fence_close"))
    {
      a_rSection.bClipStarted = TTRUE;
      return;
    }
    // A queued clip starts with the body's next update: the climb waits for
    // it a little (a body without the clip is over at once).
    if (a_rSection.bClipQueued && !a_rSection.bClipStarted && a_rSection.fTimer < CLIMB_START_LIMIT) return;
    // Over the fence: to its other side.
    FencePlace(pUnit, a_rSection.bPlayerInside ? a_rSection.vOutside : a_rSection.vClimb,
               a_rSection.bPlayerInside ? a_rSection.vPassage : a_rSection.vPassage * -1.0f);
    SetPlayerControls(TTRUE);
    m_iAction = ACTION_FREE;
    a_rSection.pPassing = TNULL;
    a_rSection.eState = SECTION_CLOSED;
    a_rSection.iBlocking = a_rSection.pDescriptor ? a_rSection.pDescriptor->iDelay : 0;
    // The gate has to get the delay too: the next update copies the gate's count over the
    // section's, and the old 0 there would unblock the section at once. With a delay of 3,
    // TakeForClimbing refuses until the thieves have counted it down to 0.
    if (pGate) pGate->iClosedCount = a_rSection.iBlocking;
    m_oMiniMap.SetIconVisible(a_rSection.iIcon, TFALSE);
    break;
  case SECTION_THIEF_IN:
  case SECTION_THIEF_OUT:
  {
    const TBOOL bIn = a_rSection.eState == SECTION_THIEF_IN;
    // Held at the full passage time, so a clip that runs longer leaves the thief at the far end
    // and does not carry him past it.
    const TFLOAT fT = a_rSection.fTimer < 1.0f / PASSAGE_RATE ? a_rSection.fTimer : 1.0f / PASSAGE_RATE;
    const TVector4 vAt = bIn ? a_rSection.vOutside - a_rSection.vPassageStep * fT : a_rSection.vClimb + a_rSection.vPassageStep * fT;
    if (pUnit && pUnit->GetSteer()) pUnit->GetSteer()->SetPosition(vAt);
    if (IsPlaying(pUnit, "passfence")) return;
    FenceThief* pThief = static_cast<FenceThief*>(pUnit);
    AInteriorNetwork* pNetwork = bIn ? pInside : pOutside;
    const TVector4 vEnd = bIn ? a_rSection.vClimb : a_rSection.vOutside;
    // LandingArea gets a copy, so vEnd stays the exact end of the passage whatever happens to the
    // argument.
    TVector4 vLanding = vEnd;
    AYardUnitSteps::RejoinNetwork(pThief, pNetwork, AYardUnitSteps::LandingArea(pNetwork, vLanding, TFALSE), vEnd);
    FencePlace(pThief, vEnd, bIn ? a_rSection.vPassage * -1.0f : a_rSection.vPassage);
    // Inward he goes looking for a veggie. Outward his present state decides, so it has to be read
    // before it is replaced: one who came through carrying goes on carrying, another flees.
    if (bIn)
      pThief->SetState(FenceThief::STATE_SEEK_VEGGIE);
    else if (pThief->GetState() == FenceThief::STATE_PASS_OUT_CARRYING)
      pThief->SetState(FenceThief::STATE_CARRY_OFF);
    else
      pThief->SetState(FenceThief::STATE_FLEE);
    // Stays open after a thief, ready for the next one or for the player; the player's climb is
    // what shuts it.
    a_rSection.eState = SECTION_OPEN;
    a_rSection.pPassing = TNULL;
    break;
  }
  default: break;
  }
  if (!pGate) return;
  // The gate knows three states, so a section in use by a thief or the player shows as open, and
  // pUser tells that it is taken.
  pGate->eState = a_rSection.eState == SECTION_OPENING ? AVeggiePatchGate::GATE_OPENING
                  : a_rSection.eState == SECTION_CLOSED ? AVeggiePatchGate::GATE_CLOSED
                                                        : AVeggiePatchGate::GATE_OPEN;
  pGate->pUser = a_rSection.pPassing;
}
