// Honey collecting's world frame: the hives' bees, the loss, the jar, what
// is in reach, the swarms' bookkeeping, the music's layers, the hives'
// refills and models, and the exit prompt.
#include "MiniGame/HoneyCollecting/AHoneyCollectingGame.h"

#include <math.h>
#include <string.h>

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AModelInstance.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraHelper.h"
#include "Cameras/ACameraManager.h"
#include "Cameras/AGTAStyleCameraHelper.h"
#include "FX/AMilkParticleManager.h"
#include "GUI/AGUI2.h"
#include "Input/AInputHandler.h"
#include "Math/TMath.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSimProfile.h"
#include "Services/AEffectService.h"
#include "Services/AGameLoaderService.h"
#include "Services/AGameMode.h"
#include "Services/AHudService.h"
#include "Services/ASoundService.h"
#include "Sound/AMultiplexStreamPlayer.h"
#include "UnitMovement/PathfindingNetworks/AInteriorArea.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/Steering/APlayerSteer.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/Projectiles/ALaunchAmmo.h"
#include "Units/Projectiles/AProjectileLauncher.h"
#include "Units/MiniGameUnits/ABeeSwarm.h"

using namespace Vorlen;

namespace hcrules = AHoneyCollectingRules;

// Every frame

void AHoneyCollectingGame::UpdateAlways(TFLOAT)
{
  // The icons are refreshed first because the music check below often leaves the function early.
  UpdateMapIcons();
  AMultiplexStreamPlayer* pMusic = AMultiplexStreamPlayer::GetSingleton();
  // In state 3 the levels are left alone here, since UpdateGame drives channels 2 and 3 in that
  // state. In other states Play is tried on each call, and only when it succeeds are the starting
  // levels set: channels 0 and 1 full, 2 and 3 silent.
  if (!pMusic || pMusic->GetState() == 3 || !pMusic->Play(1.0f)) return;
  pMusic->SetChannelVolume(1.0f, 0, TTRUE);
  pMusic->SetChannelVolume(1.0f, 1, TTRUE);
  pMusic->SetChannelVolume(0.0f, 2, TTRUE);
  pMusic->SetChannelVolume(0.0f, 3, TTRUE);
}

TBOOL AHoneyCollectingGame::OnUpdate(TFLOAT a_fDeltaTime)
{
  UpdateExitPrompt();
  return AMiniGameState::OnUpdate(a_fDeltaTime);
}

// Compares the player's area with the one seen last and touches the prompt only when it changes,
// so Show and Clear are not called again on every frame spent in one area.
void AHoneyCollectingGame::UpdateExitPrompt()
{
  APlayerSteer* pSteer = GetPlayerSteer();
  const AInteriorArea* pArea = pSteer ? pSteer->GetCurrentArea() : TNULL;
  AInteriorNetwork* pNetwork = pArea ? pArea->GetNetwork() : TNULL;
  const char* szName = pNetwork ? pNetwork->GetAreaName(pArea->GetIndex()).GetCString() : TNULL;
  // No steer, area, network or name all end up here. Forgetting m_pLastArea matters: when the
  // player comes back to the same entrance it counts as a new area, and the prompt is shown again.
  if (!szName || !*szName)
  {
    if (m_bExitPromptShown) AHudService::Get().ClearInteractionPrompt(TFALSE);
    m_bExitPromptShown = TFALSE;
    m_pLastArea = TNULL;
    return;
  }
  if (pArea == m_pLastArea) return;
  m_pLastArea = pArea;
  // An exact, case-sensitive match. UpdateHoneyArrow looks up the same two area names for its
  // exits, so a renamed area has to be changed in both places.
  m_bExitPromptShown = strcmp(szName, "entrance") == 0 || strcmp(szName, "entrance2") == 0;
  if (m_bExitPromptShown)
    AHudService::Get().ShowInteractionPrompt(m_awszExitPrompt);
  else
    AHudService::Get().ClearInteractionPrompt(TFALSE);
}

// The game's frame

void AHoneyCollectingGame::UpdateGame(TFLOAT a_fDeltaTime)
{
  UpdateLauncher(a_fDeltaTime);
  m_bArrowsEnabled = TTRUE;
  m_oPowerUps.Update(a_fDeltaTime, TTRUE);
  // The bees go by m_iCurrentHive and m_bCollecting as they stand before this frame's UpdateModes
  // and UpdateContext, which run further down.
  UpdateHiveBees();
  // Advanced before the loss check, so it keeps running after a loss. The royal text and the honey
  // arrow's bob swing once for each 1.0 added here, and the swarm rules receive it too.
  m_fPulseClock += a_fDeltaTime;
  // The launcher runs twice a frame here.
  if (AProjectileLauncher* pLauncher = m_pPlayer ? m_pPlayer->GetActiveLauncher() : TNULL) pLauncher->Update(a_fDeltaTime);
  if (AMilkParticleManager* pMilk = AMilkParticleManager::GetSingleton()) pMilk->Update(a_fDeltaTime);
  // After a loss the jar, modes, swarms, hives and hiding are no longer updated; only the steps
  // above and UpdateLost still run.
  if (m_bLost)
  {
    UpdateLost();
    return;
  }
  // Taken before FillJar so the frame in which the jar fills can be told apart: there bWasWon is
  // false and m_bWon true, and UpdateModes is skipped for that one frame. Before and after it the
  // modes run as usual.
  const TBOOL bWasWon = m_bWon;
  FillJar();
  if (bWasWon || !m_bWon) UpdateModes(a_fDeltaTime);
  // Has to follow UpdateModes: it clears m_iCurrentHive as soon as the player is neither scooping
  // nor walking to a hive, while StopCollecting, called from the modes, still needs that index for
  // its walk target.
  UpdateContext();
  // Refreshes m_iStinging, m_iAngry and m_iAttacking, which the music layer and UpdateHiding below
  // read in the same frame.
  UpdateSwarms(a_fDeltaTime);
  if (AMultiplexStreamPlayer* pMusic = AMultiplexStreamPlayer::GetSingleton(); pMusic && pMusic->GetState() == 3)
  {
    // The previous level is fed back in, so the rules can move it step by step. One angry,
    // attacking or stinging swarm is enough to pass true.
    m_fMusicLayer = hcrules::UpdateMusicLayer(m_fMusicLayer, m_iAngry + m_iAttacking + m_iStinging > 0, m_bLost, a_fDeltaTime);
    pMusic->SetChannelVolume(m_fMusicLayer, 2, TTRUE);
    pMusic->SetChannelVolume(m_fMusicLayer, 3, TTRUE);
  }
  UpdateHives();
  UpdateHiding(a_fDeltaTime);
  // UpdateHiding can end in Lose, which hides the prompt text. Leaving here keeps UpdatePrompt
  // from running after that in the same frame.
  if (m_bLost) return;
  UpdatePrompt();
  if (AInputHandler* pInput = AInputHandler::GetSingleton(); pInput && pInput->GetMainController() && m_pPlayer)
    pInput->SetRumblePosition(pInput->GetMainController(), GetPlayerPosition());
  UpdateHiveCamera(a_fDeltaTime);
}

// The launcher's update and the ammo bar showing its milk.
void AHoneyCollectingGame::UpdateLauncher(TFLOAT a_fDeltaTime)
{
  AProjectileLauncher* pLauncher = m_pPlayer ? m_pPlayer->GetActiveLauncher() : TNULL;
  if (!pLauncher) return;
  pLauncher->Update(a_fDeltaTime);
  // The cast to TINT32 drops any fraction, so an amount of 7.9 would reach the bar as 7; the
  // maximum is passed as it is.
  if (ALaunchAmmo* pAmmo = pLauncher->GetAmmo()) m_oAmmoBar.SetAmmo(TFLOAT(TINT32(pAmmo->GetAmount())), pAmmo->GetMaxAmount());
}

// The swarms' icons and their view cones' ahead of them, the hiding places'
// and the map's centre on the player.
void AHoneyCollectingGame::UpdateMapIcons()
{
  for (ABeeSwarm* pSwarm : m_apSwarms)
  {
    ASteer* pSteer = pSwarm ? pSwarm->GetSteer() : TNULL;
    if (!pSteer) continue;
    const TVector4& rPosition = pSteer->GetPositionRef();
    const TVector4& rFacing = pSteer->GetFacingRef();
    m_oMiniMap.SetIconTransform(pSwarm->GetMapIcon(), rPosition, rFacing);
    // The cone's icon sits CONE_ICON_AHEAD along the facing: a swarm at (2, 0, 3) facing (0, 0, 1)
    // gets its cone at (2, 0, 3 + CONE_ICON_AHEAD). The icon is then given the opposite facing,
    // back towards the swarm.
    const TVector4 vAhead(rPosition.x + CONE_ICON_AHEAD * rFacing.x, rPosition.y + CONE_ICON_AHEAD * rFacing.y, rPosition.z + CONE_ICON_AHEAD * rFacing.z,
                          1.0f);
    m_oMiniMap.SetIconTransform(pSwarm->GetRangeIcon(), vAhead, TVector4(-rFacing.x, -rFacing.y, -rFacing.z, 0.0f));
  }
  // Hiding places get a fixed facing along +z, so their icons do not turn with the place's own
  // m_vFacing.
  for (TINT32 i = 0; i < m_iNumHidingPlaces; i++)
    m_oMiniMap.SetIconTransform(m_aHidingPlaces[i].m_iMapIcon, m_aHidingPlaces[i].m_vPosition, TVector4(0.0f, 0.0f, 1.0f, 0.0f));
  if (m_pPlayer && m_pPlayer->GetSteer()) m_oMiniMap.SetCentre(GetPlayerPosition(), GetPlayerFacing());
}

// While the player walks to a hive or scoops, the camera glides to the
// hive's own place.
void AHoneyCollectingGame::UpdateHiveCamera(TFLOAT a_fDeltaTime)
{
  // Outside the walk and the scoop the glide only pauses: m_bCameraMoving is left as it was.
  if (!m_bCameraMoving || !(m_bWalkingToHive || m_bCollecting)) return;
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACameraHelper* pHelper = pCameras ? pCameras->GetCurrentCameraHelper() : TNULL;
  ACamera* pCamera = pHelper ? pHelper->GetCamera() : TNULL;
  if (!pCamera) return;
  TVector4 vPosition = pCamera->GetPosition();
  // The rules move vPosition in place and return whether there is further to go. Once that is
  // false, later calls stop at the check above, but this last position is still written to the
  // camera.
  m_bCameraMoving = hcrules::MoveHiveCamera(vPosition, m_iCurrentHive, a_fDeltaTime);
  pCamera->SetPosition(vPosition);
}

// Puts the cursor at its home point and confines it to a circle of CURSOR_RADIUS around that
// point. The limit lasts until ResetCursor lifts it, which StopCollecting does even when the rest
// of its work has to wait.
void AHoneyCollectingGame::PlaceCursor() const
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  if (!pGUI) return;
  pGUI->GetMouseCursor().SetPosition(m_vCursorHome);
  pGUI->GetMouseCursor().SetRadialLimit(m_vCursorHome.x, m_vCursorHome.y, CURSOR_RADIUS);
}

void AHoneyCollectingGame::ResetCursor()
{
  if (AGUI2* pGUI = AGUI2::GetSingleton()) pGUI->GetMouseCursor().ClearRadialLimit();
}

void AHoneyCollectingGame::SetCameraUserTurn(TBOOL a_bAllowed)
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACameraHelper* pHelper = pCameras ? pCameras->GetCurrentCameraHelper() : TNULL;
  // The type test guards the static_cast; with another kind of camera helper the request is
  // dropped.
  if (pHelper && pHelper->IsA(&TGetClass(AGTAStyleCameraHelper))) static_cast<AGTAStyleCameraHelper*>(pHelper)->SetUserTurn(a_bAllowed);
}

void AHoneyCollectingGame::SetCameraLookAt(const TVector4& a_rPoint)
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  if (ACameraHelper* pHelper = pCameras ? pCameras->GetCurrentCameraHelper() : TNULL) pHelper->SetLookAt(a_rPoint);
}

void AHoneyCollectingGame::UpdateHiveBees()
{
  for (TINT32 i = 0; i < m_iNumHives; i++)
  {
    Hive& rHive = m_aHives[i];
    AAnimatableObject* pBees = rHive.m_pBees;
    if (!pBees) continue;
    // True only once "fly_away" is no longer playing at the hive being scooped. While it plays,
    // this is false and m_iCurrentHive is not negative, so neither branch below touches the bees
    // and the flight can be seen to its end. A hive without honey hides its bees at once.
    const TBOOL bHere = m_bCollecting && m_iCurrentHive == i && !pBees->IsAnimationPlaying(TPString8("fly_away"), 0.0f);
    if (rHive.m_oHoney.m_iHoney <= 0 || bHere)
      pBees->SetVisible(TFALSE, TTRUE);
    else if (m_iCurrentHive < 0 && !pBees->IsAnimationPlaying(TPString8("idle_lp"), 0.0f))
    {
      pBees->SetVisible(TTRUE, TTRUE);
      pBees->QueueAnimation(TPString8("idle_lp"));
    }
  }
}

// The loss: once "defeat" has run, the honey is saved and the results go up.
TBOOL AHoneyCollectingGame::UpdateLost()
{
  SetPlayerEnabled(TFALSE);
  // Called every frame after the loss. Lose queues "defeat", and nothing happens here until it has
  // run; m_bResultsShown then keeps Finish from being called twice.
  if (m_bResultsShown || IsQueuedOrPlaying("defeat")) return TFALSE;
  if (AGameMode::IsStoryMode()) SaveHoneyReplay();
  S1* pResults = GetResults();
  pResults->m_iWinner = -1;
  pResults->m_bWon = TFALSE;
  pResults->m_bShowTrophyScreen = TTRUE;
  ASoundService::Get().SetMusicEnabled(TTRUE, TFALSE);
  m_bResultsShown = TTRUE;
  Finish(pResults);
  return TTRUE;
}

void AHoneyCollectingGame::SaveHoneyReplay()
{
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  APlayerSimProfile* pProfile = pProfiles ? pProfiles->GetMainProfile() : TNULL;
  // Writes all MAX_HIVES slots, not just those in use. With 4 hives, slots 0 to 3 get their honey
  // and the rest get 0, so no amount from an earlier save is left in them.
  for (TINT32 i = 0; pProfile && i < hcrules::MAX_HIVES; i++) pProfile->SetHoneyReplay(i, i < m_iNumHives ? m_aHives[i].m_oHoney.m_iHoney : 0);
  AGameLoaderService::Get().SetHoneyReplaysChanged(TTRUE);
}

void AHoneyCollectingGame::FillJar()
{
  // m_bWon makes everything below happen once. Besides the scoop count, the rules get the count
  // display's state as one of two values: JAR_FULL when it reports full, otherwise 0.
  if (m_bWon || !hcrules::IsJarFull(m_iHoneyCollected, m_oCountHud.IsFull() ? hcrules::JAR_FULL : 0.0f)) return;
  m_bWon = TTRUE;
  TUtil::Log(TUtil::LogType_Info, "[minigame] honey: the jar is full\n");
  m_oPromptText.Hide();
  m_oRoyalText.Hide();
  // The last scoop has already stopped collecting when the jar fills, so the
  // player is told to leave now; a scoop under way shows it when it stops.
  if (m_bCollecting)
    m_oJarFullText.Hide();
  else
    m_oJarFullText.Show();
  // The full jar in the player's right hand, shown when he has one free.
  AAnimatableObject* pJar = CreateObject("worldhoney");
  if (pJar && GetPlayerObject())
  {
    AAnimatableObjectManager::GetSingleton()->AttachObjectToBone(pJar, GetPlayerObject(), TPString8(""), TPString8("cb_rlocator"),
                                                                 TVector4(0.0f, 0.0f, 0.0f, 1.0f), TQuaternion::IDENTITY, 0.5f);
    pJar->SetVisible(TFALSE, TTRUE);
  }
  for (TINT32 i = 0; i < hcrules::NUM_SWARMS; i++)
  {
    const TINT32 iState = SwarmState(i);
    // A negative state skips the slot before m_apSwarms[i] is used. Swarms already stinging or
    // attacking carry on; the others are alerted and sent back.
    if (iState < 0 || iState == hcrules::SWARM_STING || iState == hcrules::SWARM_ATTACK) continue;
    m_apSwarms[i]->SetAlert(TTRUE);
    SetSwarmState(i, hcrules::SWARM_RETURN);
  }
}

// What is in reach: a hive the player faces at its front, else a hiding
// place (which wins).
void AHoneyCollectingGame::UpdateContext()
{
  const TVector4 vPlayer = GetPlayerPosition();
  const TVector4 vFacing = GetPlayerFacing();
  // Recomputed from nothing each frame: 0 for nothing in reach, 1 for a hive, 2 for a hiding
  // place.
  m_iContext = 0;
  // During the walk and the scoop the index must stay put, because both keep using
  // m_aHives[m_iCurrentHive].
  if (!m_bCollecting && !m_bWalkingToHive)
  {
    m_iCurrentHive = -1;
    // The lowest-numbered hive that passes wins, not the nearest one.
    for (TINT32 i = 0; i < m_iNumHives && m_iCurrentHive < 0; i++)
    {
      const Hive& rHive = m_aHives[i];
      const TVector4 vFront = rHive.m_vPosition + rHive.m_vFront;
      const TFLOAT dx = vFront.x - vPlayer.x, dz = vFront.z - vPlayer.z;
      // With both directions of unit length, -1 means the player looks straight at the hive's
      // front. For a front of (0, 0, 1), facing (0, 0, -1) gives -1 and passes, while (1, 0, 0)
      // gives 0 and is refused. The limit of -0.6 allows about 53 degrees to either side.
      const TFLOAT fFacing = vFacing.x * rHive.m_vFront.x + vFacing.z * rHive.m_vFront.z;
      // The collect display must have finished refilling from the last scoop.
      if (dx * dx + dz * dz > hcrules::REACH_SQ || fFacing > -0.6f || !m_oCollectHud.IsRefillDone() || m_iStinging > 0 || rHive.m_oHoney.m_iHoney <= 0)
        continue;
      m_iCurrentHive = i;
      m_iContext = 1;
    }
  }
  // While the player hides or climbs out, m_iNearestHidingPlace must not change: UpdateHiding uses
  // it as the place he is in.
  if (m_bHidden || m_bLeavingHide) return;
  TVector4 avPlaces[hcrules::MAX_HIDING_PLACES];
  for (TINT32 i = 0; i < m_iNumHidingPlaces; i++) avPlaces[i] = m_aHidingPlaces[i].m_vPosition;
  m_iNearestHidingPlace = hcrules::NearestInReach(avPlaces, m_iNumHidingPlaces, vPlayer);
  if (m_iNearestHidingPlace >= 0) m_iContext = 2;
}

void AHoneyCollectingGame::UpdateSwarms(TFLOAT a_fDeltaTime)
{
  // The swarms are copied into plain views, the rules work on those, and the results are copied
  // back. The views are packed without gaps: with slots 0 and 2 filled and slot 1 null, aiIndex
  // holds 0 and 2, and view 1 belongs to swarm 2.
  hcrules::SwarmView aViews[hcrules::NUM_SWARMS];
  TINT32 aiIndex[hcrules::NUM_SWARMS];
  TINT32 iCount = 0;
  for (TINT32 i = 0; i < hcrules::NUM_SWARMS; i++)
  {
    ABeeSwarm* pSwarm = m_apSwarms[i];
    if (!pSwarm) continue;
    hcrules::SwarmView& rView = aViews[iCount];
    rView = {};
    rView.eState = TINT32(pSwarm->GetState());
    // A swarm without a steer is treated as standing at the origin.
    rView.vPosition = pSwarm->GetSteer() ? pSwarm->GetSteer()->GetPositionRef() : TVector4(0.0f, 0.0f, 0.0f, 1.0f);
    rView.bAngry = pSwarm->IsAlert();
    rView.fIdleTime = pSwarm->GetIdleTime();
    rView.fIconScale = 1.0f;
    aiIndex[iCount++] = i;
  }
  const hcrules::PlayerView oPlayer = {GetPlayerPosition(), m_bHidden, m_bLeavingHide, m_bLost};
  const hcrules::SwarmCounts oCounts =
      hcrules::UpdateSwarms(aViews, iCount, oPlayer, m_fPulseClock, a_fDeltaTime, m_fStingInterval, m_fStingTimer);
  for (TINT32 k = 0; k < iCount; k++)
  {
    ABeeSwarm* pSwarm = m_apSwarms[aiIndex[k]];
    const hcrules::SwarmView& rView = aViews[k];
    // State and alert are set only when the rules changed them, so an unchanged state is not set
    // afresh every frame. The idle time is written back each time.
    if (rView.eState != TINT32(pSwarm->GetState())) pSwarm->SetState(ABeeSwarm::STATE(rView.eState));
    if (rView.bAngry != pSwarm->IsAlert()) pSwarm->SetAlert(rView.bAngry);
    pSwarm->SetIdleTime(rView.fIdleTime);
    m_oMiniMap.SetIconAlpha(pSwarm->GetRangeIcon(), rView.bConeShown ? 1.0f : 0.0f);
    m_oMiniMap.SetIconScale(pSwarm->GetMapIcon(), rView.fIconScale);
  }
  // Has to come before m_iStinging is overwritten: the old 0 against the new count is what limits
  // the log to the start of an attack.
  if (oCounts.iStinging > 0 && m_iStinging == 0) TUtil::Log(TUtil::LogType_Info, "[minigame] honey: %d swarm(s) stinging\n", int(oCounts.iStinging));
  m_iStinging = oCounts.iStinging;
  m_iAngry = oCounts.iAngry;
  m_iAttacking = oCounts.iAttacking;
}

// The guards' refills, the royal-jelly text and the hives' models.
void AHoneyCollectingGame::UpdateHives()
{
  for (TINT32 i = 0; i < m_iNumHives; i++)
  {
    Hive& rHive = m_aHives[i];
    if (ABeeSwarm* pGuard = rHive.m_pGuard)
    {
      const TINT32 iState = TINT32(pGuard->GetState());
      if (iState == hcrules::SWARM_DELIVERED)
      {
        pGuard->SetState(ABeeSwarm::STATE(hcrules::RefillHive(rHive.m_oHoney, pGuard->GetDeliveries())));
        // The deliveries have been counted into the hive's refill, so they are cleared to keep
        // them from counting again.
        pGuard->SetDeliveries(0);
      }
      else if (iState < hcrules::SWARM_FLY_OUT || iState > 6)
      {
        // Honey can stand at -1 because CompleteScoop subtracts without a floor. It is raised to 0
        // first, and only a pass that finds it at 0 or more lets the guard notice the player
        // again.
        if (rHive.m_oHoney.m_iHoney < 0)
          rHive.m_oHoney.m_iHoney = 0;
        else
          pGuard->SetIgnorePlayer(TFALSE);
      }
    }
    UpdateRoyalText(i);
    if (m_iCurrentHive >= 0 && m_iCurrentHive < m_iNumHives && m_aHives[m_iCurrentHive].m_oHoney.m_iHoney < 0)
      m_aHives[m_iCurrentHive].m_oHoney.m_iHoney = 0;
    // The models' visibility records what has been handled. Once the empty model shows, the dust,
    // the icon change and the count below are not repeated for that hive.
    const TBOOL bEmptyShown = rHive.m_pEmpty && rHive.m_pEmpty->GetModelInstance().Get() && rHive.m_pEmpty->GetModelInstance()->IsVisible();
    const TBOOL bFullShown = rHive.m_pFull && rHive.m_pFull->GetModelInstance().Get() && rHive.m_pFull->GetModelInstance()->IsVisible();
    // Only the two ends swap the model: 0 or less shows the empty one, exactly START_HONEY the
    // full one. Amounts between leave it alone, so a partly refilled hive still looks empty.
    if (rHive.m_oHoney.m_iHoney <= 0 && !bEmptyShown)
    {
      SetHiveModel(rHive, TFALSE);
      m_oMiniMap.SetIconVisible(rHive.m_iMapIcon, TFALSE);
      AEffectService& rEffects = AEffectService::Get();
      const TINT32 iDust = rEffects.FindEffectType("dustpuff");
      if (iDust >= 0)
        if (AParticleEffect* pEffect = rEffects.CreateEffect(iDust, rHive.m_vPosition, TVector4(0.0f, 1.0f, 0.0f, 0.0f)))
          rEffects.SetEffectEndCallback(pEffect, TNULL, TNULL);
      // Counts emptyings rather than different hives: one that is refilled to START_HONEY and
      // emptied again adds a second time.
      m_iHivesEmptied++;
    }
    else if (rHive.m_oHoney.m_iHoney == AHoneyHive::START_HONEY && !bFullShown)
      SetHiveModel(rHive, TTRUE);
  }
}

void AHoneyCollectingGame::UpdateRoyalText(TINT32)
{
  const Hive* pHive = m_iCurrentHive >= 0 && m_iCurrentHive < m_iNumHives ? &m_aHives[m_iCurrentHive] : TNULL;
  // The same condition under which CompleteScoop grants the royal jelly: the last honey of a royal
  // hive, while the scoop is under way.
  const TBOOL bRoyal = pHive && pHive->m_oHoney.m_iHoney == 1 && pHive->m_oHoney.m_bRoyal && m_bCollecting;
  if (!bRoyal)
  {
    if (m_oRoyalText.IsVisible()) m_oRoyalText.Hide();
    return;
  }
  if (!m_oRoyalText.IsVisible()) m_oRoyalText.Show();
  // Swings between 0.75 and 1.25 once per unit of the clock: 1.0 at 0, 1.25 at 0.25 and 0.75 at
  // 0.75.
  const TFLOAT fScale = 1.0f + 0.25f * sinf(TMath::TWO_PI * m_fPulseClock);
  m_oRoyalText.SetTransform(0.0f, 20.0f, 0.0f);
  m_oRoyalText.SetScale(fScale);
}

void AHoneyCollectingGame::SetHiveModel(Hive& a_rHive, TBOOL a_bFull)
{
  if (a_rHive.m_pFull) a_rHive.m_pFull->SetVisible(a_bFull, TTRUE);
  if (a_rHive.m_pEmpty) a_rHive.m_pEmpty->SetVisible(!a_bFull, TTRUE);
}
