// Honey collecting's player modes: scooping at a hive, the walks to and
// from it, leaving a hiding place, the honey arrow, hiding, being stung,
// swatting and the loss.
#include "MiniGame/HoneyCollecting/AHoneyCollectingGame.h"

#include <math.h>

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimationBreakpointAttachment.h"
#include "Assets/AModelInstance.h"
#include "Cameras/ACameraHelper.h"
#include "Cameras/ACameraManager.h"
#include "GUI/AGUI2.h"
#include "Math/TMath.h"
#include "Services/ASoundService.h"
#include "UnitMovement/PathfindingNetworks/AInteriorArea.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/Steering/APlayerSteer.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/MiniGameUnits/ABeeSwarm.h"
#include "Vorlen/TBitArray.h"

using namespace Vorlen;

namespace hcrules = AHoneyCollectingRules;

namespace {

// Height is ignored, so a difference between floor and hive height does not keep a walk from
// arriving. The result is squared and must be compared with squared limits.
TFLOAT HoneyFlatDistanceSqTo(const TVector4& a_rA, const TVector4& a_rB)
{
  const TFLOAT dx = a_rA.x - a_rB.x, dz = a_rA.z - a_rB.z;
  return dx * dx + dz * dz;
}

TVector4 HoneyLerp(const TVector4& a_rFrom, const TVector4& a_rTo, TFLOAT a_fFactor)
{
  // Capped at 1 so a long frame cannot overshoot. At a rate of 5 per second, a frame of 0.1 s
  // covers half the way, and one of 0.3 s gives 1.5, which becomes 1 and lands on the target.
  const TFLOAT t = a_fFactor > 1.0f ? 1.0f : a_fFactor;
  return TVector4(a_rFrom.x + (a_rTo.x - a_rFrom.x) * t, a_rFrom.y + (a_rTo.y - a_rFrom.y) * t, a_rFrom.z + (a_rTo.z - a_rFrom.z) * t, a_rFrom.w);
}

}  // namespace

void AHoneyCollectingGame::UpdateModes(TFLOAT a_fDeltaTime)
{
  // One mode runs per frame, in this order of precedence: scoop, leaving a hiding place, walk to a
  // hive, walk away. The honey arrow is updated only outside the first two, and UpdateScoop hides
  // it itself.
  if (m_bCollecting)
    UpdateScoop(a_fDeltaTime);
  else if (m_bLeavingHide)
    UpdateLeaveHide(a_fDeltaTime);
  else
  {
    if (m_bWalkingToHive)
      UpdateWalkToHive(a_fDeltaTime);
    else if (m_bWalkingAway)
      UpdateWalkAway(a_fDeltaTime);
    UpdateHoneyArrow();
  }
}

// Scooping

void AHoneyCollectingGame::UpdateScoop(TFLOAT a_fDeltaTime)
{
  // Stick input overrules the pad for this frame.
  if (m_vStick.x != 0.0f || m_vStick.y != 0.0f) m_vPad = TVector2(0.0f, 0.0f);
  // The first movement after a still pad is taken over directly; after that the value eases at 10
  // per second. With a frame of 0.02 s, t is 0.2, so a smoothed 0.5 heading for 1.0 becomes 0.6.
  if (m_vPreviousPad.x == 0.0f && m_vPreviousPad.y == 0.0f)
    m_vSmoothPad = m_vPad;
  else
  {
    const TFLOAT t = 10.0f * a_fDeltaTime > 1.0f ? 1.0f : 10.0f * a_fDeltaTime;
    m_vSmoothPad = TVector2(m_vSmoothPad.x + (m_vPad.x - m_vSmoothPad.x) * t, m_vSmoothPad.y + (m_vPad.y - m_vSmoothPad.y) * t);
  }
  Hive* pHive = m_iCurrentHive >= 0 && m_iCurrentHive < m_iNumHives ? &m_aHives[m_iCurrentHive] : TNULL;
  if (pHive && IsPlaying("honey_lp"))
  {
    const TBOOL bPadZero = m_vSmoothPad.x == 0.0f && m_vSmoothPad.y == 0.0f;
    const TBOOL bStickZero = m_vStick.x == 0.0f && m_vStick.y == 0.0f;
    // A refilling display, an empty hive or no input at all leaves no sector aimed at, and the
    // scoop sound stops.
    if (!m_oCollectHud.IsRefillDone() || pHive->m_oHoney.m_iHoney <= 0 || (bPadZero && bStickZero))
    {
      m_oCollectHud.SetTargetSector(-1);
      ASoundService::Get().StopCue(m_iScoopCue);
    }
    else
    {
      // The smoothed pad comes first; the stick counts only when the pad has come to rest at
      // exactly zero.
      const TVector2 vDirection = bPadZero ? m_vStick : m_vSmoothPad;
      const TINT32 iSegment = hcrules::ScoopSegment(vDirection.x, vDirection.y);
      m_oCollectHud.SetTargetSector(iSegment);
      // The sign test has to come before GetBit, since a direction may give no segment. Only a
      // segment whose bit is set can be taken.
      if (pHive->m_pSegments && iSegment >= 0 && pHive->m_pSegments->GetBit(iSegment))
      {
        m_oCollectHud.TakeSector(iSegment);
        // Starts the sound only when none was started yet or the old cue has run out; otherwise
        // every frame spent on a sector would start another.
        if (m_iScoopCue == -1 || !ASoundService::Get().IsCueUsed(m_iScoopCue))
          m_iScoopCue = ASoundService::Get().PlayCueAtPositionEx(CUE_SCOOP, pHive->m_vPosition, 1.0f, TFALSE, 0.0f, -1);
      }
    }
  }
  // The pad's value is used up each frame. After a frame with input and one without, the smoothed
  // value first eases towards zero, and on the next frame, with the previous pad at zero too, it
  // drops to zero outright.
  m_vPreviousPad = m_vPad;
  m_vPad = TVector2(0.0f, 0.0f);
  if (m_pHoneyArrow) m_pHoneyArrow->SetVisible(TFALSE);
  if (IsPlaying("honey_lp"))
  {
    GetHUDParams().SetFlags(HUD_MASK_SCOOPING);
    m_oCollectHud.Show();
  }
  // An emptied display is what finishes a scoop. The pHive test also covers CompleteScoop, which
  // indexes m_aHives without a range check of its own.
  if (pHive && m_oCollectHud.CountSectors() == 0) CompleteScoop();
}

void AHoneyCollectingGame::CompleteScoop()
{
  Hive& rHive = m_aHives[m_iCurrentHive];
  if (rHive.m_oHoney.m_iHoney > 0)
  {
    m_iHoneyCollected++;
    if (rHive.m_pGuard) rHive.m_pGuard->SetAlert(TTRUE);
    ASoundService::Get().PlayCue(CUE_SCOOP_DONE);
    // Checked before the subtraction below, so an amount of 1 means that this scoop takes the last
    // honey.
    if (rHive.m_oHoney.m_bRoyal && rHive.m_oHoney.m_iHoney == 1)
    {
      m_bRoyalJellyTaken = TTRUE;
      m_oCountHud.SetRoyalJelly(TTRUE);
    }
  }
  // Subtracted even when the hive had nothing left, which turns 0 into -1; UpdateHives brings it
  // back to 0. The collected count above rises only for real honey.
  rHive.m_oHoney.m_iHoney--;
  TUtil::Log(TUtil::LogType_Info, "[minigame] honey: scoop %d taken, hive %d has %d\n", int(m_iHoneyCollected), int(m_iCurrentHive),
             int(rHive.m_oHoney.m_iHoney));
  // Queued ahead of StopCollecting, whose own check for "honey_end" then avoids queuing it a
  // second time.
  Queue("honey_end");
  if (rHive.m_oHoney.m_iHoney <= 0) m_oCollectHud.Hide();
  // Follows the subtraction so that the display is set up from the reduced amount.
  ResetCollectHud(rHive);
  m_oCollectHud.SetCollectedCount(0);
  m_oCollectHud.Reset(TFALSE);
  m_oCollectHud.SetTargetSector(-1);
  StopCollecting(TFALSE);
}

void AHoneyCollectingGame::ResetCollectHud(Hive& a_rHive)
{
  m_oCollectHud.SetJarLevel(a_rHive.m_oHoney.GetCap(), a_rHive.m_oHoney.m_iHoney, a_rHive.m_pSegments);
}

void AHoneyCollectingGame::StartCollecting()
{
  if (m_iCurrentHive < 0 || m_iCurrentHive >= m_iNumHives) return;
  Hive& rHive = m_aHives[m_iCurrentHive];
  m_bCollecting = TTRUE;
  AAnimatableObject* pBees = rHive.m_pBees;
  const TPString8 strIdle("idle_lp");
  // The bees fly off only if they are visible and have been idling for more than 0.5.
  // UpdateHiveBees waits for this flight to end before it hides them.
  if (pBees && pBees->GetModelInstance().Get() && pBees->GetModelInstance()->IsVisible() && pBees->IsAnimationPlaying(strIdle, 0.0f) &&
      pBees->GetAnimationTime(strIdle) > 0.5f)
    pBees->QueueAnimation(TPString8("fly_away"));
  ReselectLauncher();
  m_oCollectHud.SetPicking(TFALSE);
  ResetCollectHud(rHive);
  if (rHive.m_oHoney.m_iHoney > 0)
  {
    m_oCollectHud.Show();
    // The scoop's animations are queued by hand from here on; StopCollecting hands control back.
    SetAnimationControl(TFALSE);
    SetAnimationSet("honey");
    Queue("honey_start");
  }
  else
    m_oCollectHud.Hide();
  // Taken after ResetCollectHud has set up the sectors. StopCollecting compares both values to see
  // whether anything was scooped: the sector count shows a started scoop, while the honey count
  // shows a finished one, after which the sectors are set up anew.
  m_iScoopStartSegments = m_oCollectHud.CountSectors();
  m_iScoopStartHoney = m_iHoneyCollected;
  if (m_pHoneyGlob) m_pHoneyGlob->SetEnabled(TTRUE);
  if (m_bWon) m_oJarFullText.Hide();
}

void AHoneyCollectingGame::StopCollecting(TBOOL a_bToIdle)
{
  // Lets UpdateStung call this every frame without harm.
  if (!m_bCollecting) return;
  if (AGUI2* pGUI = AGUI2::GetSingleton()) pGUI->SetCursorVisible(TFALSE);
  ResetCursor();
  m_oCollectHud.SetPicking(TFALSE);
  // The reach in and the pull out are not cut short. Until they end only the cursor and the
  // picking are released; m_bCollecting stays set, and the rest is left to a later call.
  if (IsPlaying("honey_start") || IsPlaying("honey_end")) return;
  if (a_bToIdle)
    Queue("idle_lp");
  else
  {
    // Nothing scooped: the scoop comes out without its glob of honey.
    if (m_pHoneyGlob && m_iHoneyCollected == m_iScoopStartHoney && m_oCollectHud.CountSectors() == m_iScoopStartSegments)
      m_pHoneyGlob->SetEnabled(TFALSE);
    if (!IsQueuedOrPlaying("honey_end")) Queue("honey_end");
  }
  SetAnimationControl(TTRUE);
  SetSteerState(1);
  if (m_iCurrentHive >= 0 && m_iCurrentHive < m_iNumHives)
  {
    const Hive& rHive = m_aHives[m_iCurrentHive];
    // The player steps back to a point SCOOP_DISTANCE along the hive's front. For a hive at (4, 0,
    // 2) with front (0, 0, 1) that is (4, 0, 2 + SCOOP_DISTANCE), with the height then taken from
    // the ground.
    m_vWalkTarget = rHive.m_vPosition + rHive.m_vFront * SCOOP_DISTANCE;
    m_vWalkTarget.y = GetGroundHeight(m_vWalkTarget);
    m_vWalkTarget.w = 1.0f;
  }
  m_bCollecting = TFALSE;
  GetHUDParams().SetFlags(HUD_MASK);
  m_oCollectHud.Hide();
  SetCameraUserTurn(TTRUE);
  m_bWalkingAway = TTRUE;
  ASoundService::Get().StopCue(m_iScoopCue);
  if (m_bWon) m_oJarFullText.Show();
}

// The walks

void AHoneyCollectingGame::UpdateWalkToHive(TFLOAT a_fDeltaTime)
{
  // Each frame covers a share of what is left, 10 percent at 0.02 s, so the walk slows down and
  // does not quite reach its end by itself. That is why it finishes within ARRIVED_SQ and is then
  // set exactly on the target.
  const TVector4 vPosition = HoneyLerp(GetPlayerPosition(), m_vWalkTarget, 5.0f * a_fDeltaTime);
  TVector4 vFacing = HoneyLerp(GetPlayerFacing(), m_vWalkDirection, 5.0f * a_fDeltaTime);
  vFacing.w = 0.0f;
  // Blending two opposite directions can pass through zero, which has no direction to normalise.
  if (vFacing.MagnitudeSq() > 0.0f) vFacing.Normalise();
  PlacePlayer(vPosition, vFacing);
  if (m_pPlayer) m_pPlayer->SetControlFlags(TFALSE);
  const TFLOAT fAgree = vFacing.x * m_vWalkDirection.x + vFacing.y * m_vWalkDirection.y + vFacing.z * m_vWalkDirection.z;
  // Position and facing must both be right: 0.99 lets the facing be about 8 degrees off.
  if (HoneyFlatDistanceSqTo(vPosition, m_vWalkTarget) > ARRIVED_SQ || fAgree < 0.99f) return;
  PlacePlayer(m_vWalkTarget, m_vWalkDirection);
  m_bWalkingToHive = TFALSE;
  StartCollecting();
}

void AHoneyCollectingGame::UpdateWalkAway(TFLOAT a_fDeltaTime)
{
  const TVector4 vPosition = HoneyLerp(GetPlayerPosition(), m_vWalkTarget, 5.0f * a_fDeltaTime);
  PlacePlayer(vPosition, GetPlayerFacing());
  // The controls come back only when the player has arrived and "honey_end" is over, whichever
  // takes longer.
  if (HoneyFlatDistanceSqTo(vPosition, m_vWalkTarget) > ARRIVED_SQ || IsQueuedOrPlaying("honey_end")) return;
  m_bWalkingAway = TFALSE;
  if (m_pPlayer) m_pPlayer->SetControlFlags(TTRUE);
  ShowRightHandObject(TTRUE);
}

void AHoneyCollectingGame::UpdateLeaveHide(TFLOAT a_fDeltaTime)
{
  m_iContext = 0;
  AAnimatableObject* pObject = GetPlayerObject();
  // Both states are checked so that the time between queuing "hide_end" and its start does not
  // count as finished. Without a player object both are false and the exit completes at once.
  const TBOOL bRunning = pObject && pObject->IsAnimationQueued(TPString8("hide_end"));
  const TBOOL bPlaying = pObject && pObject->IsAnimationPlaying(TPString8("hide_end"), 0.0f);
  if (bRunning || bPlaying)
  {
    // The camera's look-at point glides out with the player.
    ACameraManager* pCameras = ACameraManager::GetSingleton();
    ACameraHelper* pHelper = pCameras ? pCameras->GetCurrentCameraHelper() : TNULL;
    TVector4 vLook;
    if (pHelper && pHelper->GetLookAt(vLook))
    {
      TVector4 vTo = m_vHideExitPosition;
      vTo.y = GetGroundHeight(vTo);
      pHelper->SetLookAt(HoneyLerp(vLook, vTo, 5.0f * a_fDeltaTime));
    }
    return;
  }
  m_bLeavingHide = TFALSE;
  SetPlayerEnabled(TTRUE);
  PlacePlayer(m_vHideExitPosition, m_vHideExitDirection);
  SetCameraLookAt(TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  ShowRightHandObject(TTRUE);
  TUtil::Log(TUtil::LogType_Info, "[minigame] honey: out of hiding\n");
}

// The honey arrow over the nearest hive with honey, or over the nearer exit
// once the jar is full.
void AHoneyCollectingGame::UpdateHoneyArrow()
{
  if (!m_pHoneyArrow) return;
  TVector4 avHives[hcrules::MAX_HIVES];
  for (TINT32 i = 0; i < m_iNumHives; i++) avHives[i] = m_aHives[i].m_vPosition;
  const TVector4 vPlayer = GetPlayerPosition();
  // The choice goes by position alone and the honey is checked afterwards: when the nearest hive
  // is empty, the arrow is hidden.
  const TINT32 iNearest = hcrules::NearestHive(avHives, m_iNumHives, vPlayer);
  // Moves between -1.75 and -1.25, once per unit of the clock. Over an exit another 1.0 is taken
  // off, which gives -2.75 to -2.25.
  const TFLOAT fBob = 0.25f * sinf(TMath::TWO_PI * m_fPulseClock) - 1.5f;
  TVector4 vArrow;
  TBOOL bShown = TFALSE;
  if (m_bWon)
  {
    TVector4 avExits[2];
    TBOOL abFound[2] = {TFALSE, TFALSE};
    const char* const aszExits[2] = {"entrance", "entrance2"};
    // Takes the first area of each name that also has a node. Without a network, or with neither
    // name found, the arrow stays hidden.
    for (TINT32 e = 0; m_pNetwork && e < 2; e++)
      for (TINT32 a = 0; a < m_pNetwork->GetNumAreas() && !abFound[e]; a++)
        if (m_pNetwork->GetAreaName(a) == TPString8(aszExits[e]) && m_pNetwork->GetNode(a))
        {
          m_pNetwork->GetNode(a)->GetCentre(avExits[e]);
          abFound[e] = TTRUE;
        }
    if (abFound[0] || abFound[1])
    {
      const TINT32 iExit = abFound[0] && abFound[1] ? hcrules::NearerExit(avExits[0], avExits[1], vPlayer) : (abFound[0] ? 0 : 1);
      vArrow = avExits[iExit];
      vArrow.y = fBob + (avExits[iExit].y - 1.0f);
      bShown = TTRUE;
    }
  }
  else if (iNearest >= 0 && m_aHives[iNearest].m_oHoney.m_iHoney > 0 && !m_bLost)
  {
    vArrow = m_aHives[iNearest].m_vPosition;
    vArrow.y = m_aHives[iNearest].m_vPosition.y + fBob;
    bShown = TTRUE;
  }
  m_pHoneyArrow->SetVisible(bShown);
  if (!bShown) return;
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  // Half a turn per unit of the clock, a full one every 2. The translation is set last, directly
  // on the matrix, so the turns and the scale do not shift the arrow's position.
  oMatrix.RotateX(TMath::PI * m_fPulseClock);
  oMatrix.RotateZ(TMath::PI * 0.5f);
  oMatrix.Scale(0.5f);
  vArrow.w = 1.0f;
  oMatrix.SetTranslation(vArrow);
  m_pHoneyArrow->SetTransform(oMatrix);
}

// Hiding, stings and swatting

void AHoneyCollectingGame::UpdateHiding(TFLOAT a_fDeltaTime)
{
  if (m_bHidden)
  {
    m_fSwatMeter = 0.0f;
    if (m_pSwatMeter) m_pSwatMeter->SetPower(0.0f, TTRUE);
    m_bSwatMeterShown = TFALSE;
    if (m_pSwatMeter) m_pSwatMeter->SetActive(TFALSE);
    // Falls back to place 0 when none is recorded; the range check below covers a level with no
    // hiding places.
    const TINT32 iPlace = m_iNearestHidingPlace >= 0 ? m_iNearestHidingPlace : 0;
    if (iPlace < m_iNumHidingPlaces)
    {
      const HidingPlace& rPlace = m_aHidingPlaces[iPlace];
      TVector4 vTarget = rPlace.m_vPosition;
      vTarget.y -= 0.05f;
      const TVector4 vPlayer = GetPlayerPosition();
      // He keeps his own facing until "hide_start" is over and then takes the one of the place.
      TVector4 vFacing = IsQueuedOrPlaying("hide_start") ? GetPlayerFacing() : rPlace.m_vFacing;
      if (HoneyFlatDistanceSqTo(vPlayer, rPlace.m_vPosition) <= 0.1f)
        PlacePlayer(vTarget, vFacing);
      else
      {
        // The flat distance is known to be above zero here, since the squared value exceeds 0.1
        // (about 0.32 units), so the vector can be normalised.
        TVector4 vToward = rPlace.m_vPosition - vPlayer;
        vToward.w = 0.0f;
        vToward.Normalise();
        const TVector4 vStep(vPlayer.x + vToward.x * HIDE_SPEED * a_fDeltaTime, vTarget.y, vPlayer.z + vToward.z * HIDE_SPEED * a_fDeltaTime, 1.0f);
        PlacePlayer(vStep, vToward);
      }
    }
  }
  else if (m_iStinging > 0 && !IsPlaying("honey_start") && !IsPlaying("honey_end"))
    UpdateStung(a_fDeltaTime);
  else
    UpdateFree();
  // Runs in all three cases. A loss in here sets m_bLost, which UpdateGame checks straight after
  // this method.
  UpdateStings(a_fDeltaTime);
}

void AHoneyCollectingGame::UpdateStung(TFLOAT a_fDeltaTime)
{
  SetPlayerInput(TFALSE);
  const TINT32 iSteer = GetSteerState();
  // Switches once, because the set is "stinging" from then on, and only in steer states 1 and 2.
  if (!IsAnimationSet("stinging") && (iSteer == 1 || iSteer == 2))
  {
    SetAnimationControl(TFALSE);
    KillAnimations();
    SetAnimationSet("stinging");
    Queue("idle_lp");
  }
  AAnimatableObject* pObject = GetPlayerObject();
  // The fuller the meter, the faster the swatting: at 0.5 the animation's speed eases towards 1.5.
  const TFLOAT fTarget = m_fSwatMeter + 1.0f;
  const TFLOAT t = 5.0f * a_fDeltaTime > 1.0f ? 1.0f : 5.0f * a_fDeltaTime;
  for (const char* szSwat : {"swat_lp", "swat_run_lp"})
  {
    if (!pObject || !IsPlaying(szSwat)) continue;
    // Character 5 tells the two names apart: 'r' in "swat_run_lp", 'l' in "swat_lp". The standing
    // swat also ends when the player moves faster than STAND_SPEED; either one ends when the meter
    // is down to 0.05.
    const TBOOL bKeep = m_fSwatMeter > 0.05f && (szSwat[5] == 'r' || GetSteerSpeed() <= STAND_SPEED);
    if (!bKeep)
    {
      StopAnimation(szSwat);
      continue;
    }
    const TPString8 strName(szSwat);
    const TFLOAT fSpeed = pObject->GetAnimationSpeed(strName);
    pObject->SetAnimationSpeed(strName, fSpeed + (fTarget - fSpeed) * t);
  }
  StopCollecting(TTRUE);
  if (!m_bLost && !m_bSwatMeterShown)
  {
    m_bSwatMeterShown = TTRUE;
    if (m_pSwatMeter) m_pSwatMeter->SetActive(TTRUE);
  }
}

void AHoneyCollectingGame::UpdateFree()
{
  if (m_bSwatMeterShown && m_pSwatMeter) m_pSwatMeter->SetActive(TFALSE);
  m_bSwatMeterShown = TFALSE;
  // Leaves input and animations alone until UpdateLeaveHide has finished.
  if (m_bLeavingHide) return;
  if (IsAnimationSet("stinging"))
  {
    StopAnimation("idle_lp");
    StopAnimation("swat_lp");
    StopAnimation("swat_run_lp");
    SetAnimationControl(TTRUE);
    SetAnimationSet("default");
    Queue("idle_lp");
  }
  SetPlayerInput(TTRUE);
}

void AHoneyCollectingGame::UpdateStings(TFLOAT a_fDeltaTime)
{
  if (m_iStinging <= 0)
  {
    // Keeps the next attack from starting with time left over from the last one.
    m_fStingTimer = 0.0f;
    return;
  }
  if (hcrules::UpdateSwatMeter(m_fSwatMeter, a_fDeltaTime))
  {
    // Only swarms that are stinging scatter; those still attacking keep coming.
    for (TINT32 i = 0; i < hcrules::NUM_SWARMS; i++)
      if (SwarmState(i) == hcrules::SWARM_STING)
      {
        SetSwarmState(i, hcrules::SWARM_SCATTER);
        m_apSwarms[i]->SetAlert(TTRUE);
      }
    TUtil::Log(TUtil::LogType_Info, "[minigame] honey: the stingers scatter\n");
    // Cleared by hand because UpdateSwarms has already run this frame and will not count again
    // until the next.
    m_iStinging = 0;
    m_fSwatMeter = 0.0f;
    m_bSwatMeterShown = TFALSE;
    if (m_pSwatMeter)
    {
      m_pSwatMeter->SetPower(0.0f, TTRUE);
      m_pSwatMeter->SetActive(TFALSE);
    }
    return;
  }
  if (m_pSwatMeter) m_pSwatMeter->SetPower(m_fSwatMeter, TFALSE);
  if (hcrules::StingLands(m_fStingTimer, m_fStingInterval, IsAnimationSet("stinging"), m_bHidden, IsPlaying("stung"), GetSteerState()))
  {
    KillAnimations();
    Queue("stung");
    if (m_iLives > 0)
    {
      m_iLives--;
      m_oLivesHud.ChangeLives(-1);
    }
    TUtil::Log(TUtil::LogType_Info, "[minigame] honey: stung, %d lives left\n", int(m_iLives));
    m_fStingTimer = 0.0f;
    // A sting on the last life takes the count from 1 to 0 and loses the game in the same call,
    // before the timer moves on.
    if (m_iLives <= 0)
    {
      Lose();
      return;
    }
  }
  m_fStingTimer += a_fDeltaTime;
}

void AHoneyCollectingGame::Lose()
{
  m_bLost = TTRUE;
  // Also drops the "stung" that UpdateStings has just queued, leaving "defeat" as the animation
  // UpdateLost waits for.
  KillAnimations();
  Queue("defeat");
  m_oJarFullText.Hide();
  if (m_pHoneyArrow) m_pHoneyArrow->SetVisible(TFALSE);
  for (TINT32 i = 0; i < hcrules::NUM_SWARMS; i++)
  {
    const TINT32 iState = SwarmState(i);
    // Only swarms on the player are called back, and without their alert; FillJar does the
    // reverse, alerting the others and leaving these alone.
    if (iState != hcrules::SWARM_STING && iState != hcrules::SWARM_ATTACK) continue;
    SetSwarmState(i, hcrules::SWARM_RETURN);
    m_apSwarms[i]->SetAlert(TFALSE);
  }
  ASoundService::Get().StopCue(m_iScoopCue);
  if (m_pSwatMeter) m_pSwatMeter->SetActive(TFALSE);
  m_bSwatMeterShown = TFALSE;
  m_oCollectHud.Hide();
  m_oPromptText.Hide();
  m_oLivesHud.SetVisible(TFALSE);
  GetHUDParams().SetFlags(0);
  ReselectLauncher();
  TUtil::Log(TUtil::LogType_Info, "[minigame] honey: lost\n");
}
