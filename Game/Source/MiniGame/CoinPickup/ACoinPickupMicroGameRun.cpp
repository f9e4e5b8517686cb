// The coin rush's run: waiting for the terrain, the start at the nearest
// spawner, the coins along the trail, the clock, the collecting and the
// result.
#include <math.h>

#include "ARandom.h"
#include "Assets/AModelInstance.h"
#include "Cameras/ACameraHelper.h"
#include "Cameras/ACameraManager.h"
#include "GameInterface/Menus/AMessagePopupState.h"
#include "HUD/AHudManager.h"
#include "HUD/ASimPlayerMainHudElement.h"
#include "Helpers/ABikeManager.h"
#include "Helpers/AGameTimeManager.h"
#include "Locale/ALocale.h"
#include "Locale/ALocaleManager.h"
#include "Math/TMath.h"
#include "MiniGame/AMiniGamePlayerUnit.h"
#include "MiniGame/AMiniGameSplineFile.h"
#include "MiniGame/AReplayManager.h"
#include "MiniGame/CoinPickup/ACoinPickupMicroGame.h"
#include "Player/APlayerProfileManager.h"
#include "Services/ALoadScreenService.h"
#include "Services/AStateStackService.h"
#include "Sound/AMusicManager.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/Steering/AThrowItemSteer.h"
#include "Units/Components/AInventoryComponentInterface.h"
#include "Units/Components/AInventoryGroupComponent.h"
#include "Units/Core/ACoinPickupCoinItem.h"
#include "Units/Core/AUnitManager.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

// The work depends on m_eLoadState: 0 waits behind the load screen, 3 closes that screen and goes
// on into the start, 2 starts without closing it, and 1 is the running game. No phase advances
// before StartGame has set one.
TBOOL ACoinPickupMicroGame::OnUpdate(TFLOAT a_fDeltaTime)
{
  if (m_eLoadState == 0)
  {
    m_fLoadTime += a_fDeltaTime;
    ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
    // Both conditions must hold. A missing terrain counts as loaded, but the wait still lasts
    // until more than one second of frame time has added up: terrain ready at 0.4 s changes the
    // state on the first update past 1.0 s.
    if ((!pTerrain || pTerrain->IsLoaded()) && m_fLoadTime > 1.0f)
      m_eLoadState = 3;
    else
      ALoadScreenService::Get().UpdateLoadScreen();
    return TTRUE;
  }
  if (m_eLoadState == 3)
  {
    AStateStackService::Get().SetFlags(4);
    ALoadScreenService::Get().EndLoadScreen();
    if (AMusicManager* pMusic = AMusicManager::GetSingleton()) pMusic->SetEnabled(TTRUE, TTRUE);
  }
  if (m_eLoadState == 2 || m_eLoadState == 3)
  {
    m_eLoadState = 1;
    StartGame();
    return TTRUE;
  }
  // The play world beneath goes on: its objects, HUD and inventory screen.
  if (AGameState* pPlay = FindSimState())
  {
    AScreenRequest oUpdate(AScreenRequest::KIND_PLAY_WORLD_UPDATE);
    oUpdate.pState = pPlay;
    oUpdate.fValue = a_fDeltaTime;
    AStateStackService::Get().Request(oUpdate);
  }
  ABikeManager* pBikes = ABikeManager::GetSingleton();
  if (pBikes) pBikes->UpdatePlayerBike(a_fDeltaTime, TFALSE);
  m_oMessage.Update(a_fDeltaTime);
  m_fMessageTime += a_fDeltaTime;
  if ((!pBikes || !pBikes->IsActive()) && APlayerProfileManager::GetSingleton())
  {
    AHudManager* pHud = AHudManager::GetSingleton();
    AHudElement* pMain = pHud ? pHud->FindElement(&TGetClass(ASimPlayerMainHudElement)) : TNULL;
    if (pMain) static_cast<ASimPlayerMainHudElement*>(pMain)->SetStamina(APlayerProfileManager::GetSingleton()->GetMainProfile()->GetStamina() / 5.0f);
  }
  // Counted down before UpdatePhase, so the update that enters PHASE_COLLECTING sets the full
  // limit without losing a frame of it.
  if (m_ePhase == PHASE_COLLECTING) m_fTimeLeft -= a_fDeltaTime;
  for (TINT32 i = 0; i < m_iNumCoins; i++)
  {
    // A slot turns null once UpdateCollecting has handed its coin over, hence the null test. Coins
    // that have not arrived get the current player unit again on each update.
    if (m_apCoins[i] && !m_apCoins[i]->IsArrived()) m_apCoins[i]->SetCollector(AMiniGamePlayerUnit::Get());
  }
  UpdatePhase(a_fDeltaTime);
  // On the update that reaches PHASE_FINISHED nothing has been removed yet; the next one calls
  // Remove() in UpdatePhase. The base update is skipped on both.
  if (m_ePhase == PHASE_FINISHED) return TTRUE;
  return AGameState::OnUpdate(a_fDeltaTime);
}

// Moves the run on by at most one phase per call, so a new phase is acted on in the following
// update. The usual path is placing, start, collecting, result, finished; a run without a token
// goes from PHASE_NO_TOKEN straight to finished.
void ACoinPickupMicroGame::UpdatePhase(TFLOAT)
{
  switch (m_ePhase)
  {
    case PHASE_PLACING:
      // Holds the phase while the lever animation queued by UseNearestCoinSpawner plays, so
      // neither the clock nor the coins start before the pull is over.
      if (AMiniGamePlayerUnit::IsPlaying(m_pPlayer, "coinspawner")) return;
      if (m_pPlayer)
      {
        TVector4 vPosition, vDirection(0.0f, 0.0f, 1.0f, 0.0f);
        if (AMiniGamePlayerUnit::PositionOf(m_pPlayer, vPosition))
        {
          if (ASteer* pSteer = m_pPlayer->GetSteer()) pSteer->GetFacing(vDirection);
          // The animation may leave the player above uneven ground, so the height is lowered to
          // the lowest of four probes 0.4 around the position. The default direction serves a unit
          // without a steer.
          DropToGround(vPosition, vDirection, 0.4f);
          m_pPlayer->SetPosition(vPosition);
        }
      }
      m_ePhase = PHASE_START;
      return;
    case PHASE_START:
      m_ePhase = PHASE_COLLECTING;
      m_fTimeLeft = ms_fTimeLimit;
      GetHUDParams().SetFlags(HUD_MASK);
      if (AHudManager* pHud = AHudManager::GetSingleton()) m_bClockShown = pHud->AddElement(&m_oTimeLeftHud, TFALSE, TFALSE, TFALSE);
      // The clock stays hidden until the first UpdateCollecting shows it, together with a time
      // that is then up to date.
      m_oTimeLeftHud.SetHidden(TTRUE);
      m_oTimeLeftHud.SetTotalTime(ms_fTimeLimit);
      m_oTimeLeftHud.SetTimeLeft(m_fTimeLeft);
      m_oTimeLeftHud.SetScale(0.855f, 0.727f);
      SpawnCoins();
      ShowMessage(ALocaleManager::FindStringOrEmpty(TEXT_START));
      return;
    case PHASE_COLLECTING: UpdateCollecting(); return;
    case PHASE_RESULT:
      // ShowMessage set m_fMessageTime to zero, so this waits for the two-second hold plus the
      // time a full fade takes at FADE_RATE.
      if (m_fMessageTime > MESSAGE_HOLD + 1.0f / AGUI2FadingText::FADE_RATE) m_ePhase = PHASE_FINISHED;
      return;
    case PHASE_FINISHED: Remove(); return;
    case PHASE_NO_TOKEN:
      // The phase changes before the pop-up is pushed, so a later update removes the state instead
      // of pushing a second pop-up.
      m_ePhase = PHASE_FINISHED;
      ShowPopup(ALocaleManager::FindStringOrEmpty(TEXT_NO_TOKEN));
      return;
    default: return;
  }
}

// Ends the run in one of two ways: the clock passes its overrun, or no coin is left and none is
// still busy. Between 0 and -1 the display stands at 0, but coins can still be picked up.
void ACoinPickupMicroGame::UpdateCollecting()
{
  if (m_fTimeLeft <= -CLOCK_OVERRUN)
  {
    // The clock is over: coins still lying are hidden and not counted.
    HideCoins();
    m_fTimeLeft = 0.0f;
    EndRun();
    return;
  }
  m_oTimeLeftHud.SetHidden(TFALSE);
  m_oTimeLeftHud.SetTimeLeft(TMath::Max(0.0f, m_fTimeLeft));
  TVector4 vPlayer(0.0f, 0.0f, 0.0f, 1.0f);
  const TBOOL bPlayer = AMiniGamePlayerUnit::PositionOf(m_pPlayer, vPlayer);
  ABikeManager* pBikes = ABikeManager::GetSingleton();
  const TBOOL bOnBike = pBikes && pBikes->IsActive();
  AGameState* pSim = FindSimState();
  TBOOL bBusy = TFALSE;
  for (TINT32 i = 0; i < m_iNumCoins; i++)
  {
    ACoinPickupCoinItem* pCoin = m_apCoins[i];
    if (!pCoin) continue;
    // The distance is taken to the coin's home position, not to where its flight has brought it.
    // At a distance of 3 the square is 9: inside the bike's 16 but outside the 6.25 on foot.
    if (bPlayer && !pCoin->IsCollected() && IsWithinPickup(TVector4::DistanceSq(pCoin->GetHomePosition(), vPlayer), bOnBike))
    {
      pCoin->Collect(TTRUE);
      pCoin->SetPulse(TFALSE);
      // Falls at the touch, while the score rises only on arrival. A count of zero can therefore
      // still leave coins in flight, which bBusy covers.
      m_iCoinsLeft--;
    }
    // m_abCounted keeps a coin that stays in its slot after landing from scoring again on later
    // updates.
    if (!m_abCounted[i] && pCoin->IsCollected() && pCoin->IsArrived())
    {
      m_iScore += pCoin->GetValue();
      m_abCounted[i] = TTRUE;
      // The pickup's flight takes the coin and removes it when it lands: it
      // is no longer the run's.
      if (AInventoryGroupComponent::PresentPickup(pCoin, pSim))
      {
        m_apCoins[i] = TNULL;
        continue;
      }
    }
    // Busy means touched but not yet scored, or scored but still visible because the pickup's
    // flight did not take it.
    if ((pCoin->IsCollected() && !m_abCounted[i]) || (pCoin->IsCollected() && pCoin->IsVisible())) bBusy = TTRUE;
  }
  // If no coin could be spawned, the count is zero from the start and the first collecting update
  // ends the run with score 0.
  if (m_iCoinsLeft > 0 || bBusy) return;
  HideCoins();
  m_fTimeLeft = 0.0f;
  m_oTimeLeftHud.SetTimeLeft(0.0f);
  EndRun();
}

void ACoinPickupMicroGame::EndRun()
{
  m_ePhase = PHASE_RESULT;
  ALocale::FormatTags(m_wszResultText, 255, ALocaleManager::FindStringOrEmpty(TEXT_RESULT), PPropertyValue(int(m_iScore)));
  ShowMessage(m_wszResultText);
  TUtil::Log(TUtil::LogType_Info, "[coinpickup] result: score %d\n", int(m_iScore));
}

void ACoinPickupMicroGame::HideCoins()
{
  for (TINT32 i = 0; i < m_iNumCoins; i++)
  {
    if (m_apCoins[i]) m_apCoins[i]->SetVisible(TFALSE);
  }
}

void ACoinPickupMicroGame::ShowMessage(const TWCHAR* a_wszText)
{
  m_oMessage.m_fHoldTime = MESSAGE_HOLD;
  m_oMessage.ShowText(a_wszText, 0x7755FF55u);
  m_fMessageTime = 0.0f;
}

// The pop-up of a run without a token. The scene is gone by the time it is
// answered, so the answer is not listened to.
void ACoinPickupMicroGame::ShowPopup(const TWCHAR* a_wszText)
{
  AStateStackService& rStates = AStateStackService::Get();
  AGameState* pCurrent = rStates.GetCurrentState();
  const TINT32 iMask = pCurrent ? TINT32(pCurrent->GetHUDMask()) : 0;
  rStates.PushState(new AMessagePopupState(ALocaleManager::FindStringOrEmpty(TEXT_POPUP_TITLE), a_wszText, TPString8(), TTRUE, AInputCommand(1),
                                           AInputCommand(0), AInputCommand(0), AInputCommand(0), 0, 60.0f, iMask));
}

// The start

void ACoinPickupMicroGame::StartGame()
{
  m_pTrail = new AMiniGameSplineFile("ACoinPickupMicroGame", TRAIL_FILE, TRAIL_SYMBOLS[GetTrailIndex()]);
  if (m_pTrail->IsEmpty())
  {
    // Without its trail the run cannot start: it ends here.
    TUtil::Log(TUtil::LogType_Error, "[coinpickup] no trail \"%s\" in %s: the run ends\n", TRAIL_SYMBOLS[GetTrailIndex()], TRAIL_FILE);
    m_ePhase = PHASE_FINISHED;
    return;
  }
  if (AGameTimeManager* pTime = AGameTimeManager::GetSingleton()) pTime->PushUpdateState();
  if (AReplayManager* pReplays = AReplayManager::GetSingleton())
  {
    pReplays->SetMarkersSuppressed(TTRUE);
    pReplays->HideReplayMarkers();
  }
  m_bTimeSuspended = TTRUE;
  AUnit* pPlayer = AMiniGamePlayerUnit::Get();
  AInventoryComponentInterface* pInventory = pPlayer ? AInventoryComponentInterface::FindInventoryComponent(pPlayer) : TNULL;
  const TPString8 oToken("goldrush_token");
  // A player without an inventory component passes this test and plays without paying. With one, a
  // count of zero ends the run, and otherwise exactly one token is removed below.
  if (pInventory && pInventory->GetCountOfType(oToken) == 0)
  {
    m_ePhase = PHASE_NO_TOKEN;
    return;
  }
  m_ePhase = PHASE_PLACING;
  m_iScore = m_iCoinsLeft = 0;
  if (pInventory) pInventory->RemoveItems(oToken, 1, TTRUE);
  m_pPlayer = pPlayer;
  SetPlayerControl(TTRUE);
  UseNearestCoinSpawner(pPlayer);
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  // Comes after UseNearestCoinSpawner because that call may move the player to the lever.
  if (ACameraHelper* pHelper = pCameras ? pCameras->GetCurrentCameraHelper() : TNULL) pHelper->SnapToTarget(TTRUE);
}

void ACoinPickupMicroGame::UseNearestCoinSpawner(AUnit* a_pPlayer)
{
  TVector4 vPlayer;
  if (!AMiniGamePlayerUnit::PositionOf(a_pPlayer, vPlayer)) return;
  AUnit *pStump, *pLever;
  FindNearestCoinSpawner(vPlayer, pStump, pLever);
  if (!pLever) return;
  AMiniGamePlayerUnit::Queue(pLever, "activate");
  // The zero-time update lets the queued animation take hold without advancing it, before the
  // lever's bone is read below.
  if (AAnimatableObject* pObject = AMiniGamePlayerUnit::AnimationsOf(pLever)) pObject->Update(0.0f);
  AMiniGamePlayerUnit::Queue(a_pPlayer, "coinspawner");
  if (AAnimatableObject* pObject = AMiniGamePlayerUnit::AnimationsOf(a_pPlayer)) pObject->Update(0.0f);
  AModelInstance* pModel = AMiniGamePlayerUnit::ModelOf(pLever);
  if (!pModel || ms_iPlayerLocBone < 0) return;
  TMatrix44 oBone;
  pModel->GetBoneWorldMatrix(ms_iPlayerLocBone, oBone);
  TVector4 vTarget = oBone.GetTranslation();
  vTarget.w = 1.0f;
  if (ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton())
  {
    TVector4 vProbe = vTarget;
    vProbe.y -= 0.3f;
    const TFLOAT fHeight = pTerrain->GetGroundHeight(vProbe, 0xFFFFFFFFu);
    // A height of 0 is taken as no ground, and the target is only ever lowered. With the bone at
    // 10, ground at 9.6 gives 9.6, while ground at 10.2 leaves 10.
    if (fHeight != 0.0f && fHeight < vTarget.y) vTarget.y = fHeight;
  }
  a_pPlayer->SetPosition(vTarget);
  TVector4 vFacing;
  if (ASteer* pSteer = pStump ? pStump->GetSteer() : TNULL)
  {
    pSteer->GetFacing(vFacing);
    a_pPlayer->SetDirection(vFacing);
  }
}

// Spreads the coins over the trail; four coins lie at 0, 0.25, 0.5 and 0.75 of it. Units that fail
// to spawn are skipped without leaving a gap, so m_iNumCoins counts real coins, not the number
// asked for.
void ACoinPickupMicroGame::SpawnCoins()
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  if (!pUnits || !m_pTrail) return;
  const ASpline& rTrail = m_pTrail->GetSpline();
  const TINT32 n = GetCoinCount();
  ARandom* pRandom = ARandom::GetSingleton();
  const TPString8 oCoin("precisioncoin");
  for (TINT32 i = 0; i < n; i++)
  {
    TVector4 vPoint;
    rTrail.GetPosition(GetCoinParameter(i, n), vPoint);
    vPoint.y -= 0.5f;
    vPoint.w = 1.0f;
    const TFLOAT fTurn = TMath::TWO_PI * (pRandom ? pRandom->m_oRandom.GetFloat() : 0.0f);
    const TVector4 vDirection(TMath::Sin(fTurn), 0.0f, TMath::Cos(fTurn), 0.0f);
    AUnit* pUnit = pUnits->SpawnUnitByName(oCoin, AUnitSpawnParams(vPoint, vDirection, 0, 3, -1, TTRUE));
    if (!pUnit || !pUnit->IsA(&TGetClass(ACoinPickupCoinItem))) continue;
    ACoinPickupCoinItem* pCoin = static_cast<ACoinPickupCoinItem*>(pUnit);
    pCoin->SetSteerType(&TGetClass(AThrowItemSteer));
    // With a value of 1 per coin, the score equals the number of coins that arrived.
    pCoin->SetValue(1);
    pCoin->SetStateBit3(TTRUE);
    pCoin->SetPulse(TFALSE);
    pCoin->SetCollector(AMiniGamePlayerUnit::Get());
    pCoin->SetHomePosition(vPoint);
    m_abCounted[m_iNumCoins] = TFALSE;
    m_apCoins[m_iNumCoins++] = pCoin;
    m_iCoinsLeft++;
  }
}

// The position's height becomes the lowest of its own and the ground under
// it, behind it and to both sides.
void ACoinPickupMicroGame::DropToGround(TVector4& a_rPosition, const TVector4& a_rDirection, TFLOAT a_fDistance)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (!pTerrain) return;
  TVector4 vSide;
  vSide.CrossProduct(TVector4(0.0f, -1.0f, 0.0f, 0.0f), a_rDirection);
  // A vertical direction gives a zero side vector, which must not be normalised; both side probes
  // then fall on the position itself.
  if (vSide.MagnitudeSq() > 0.0f) vSide.Normalise();
  const TVector4 avProbes[4] = {a_rPosition, a_rPosition - a_rDirection * a_fDistance, a_rPosition + vSide * a_fDistance, a_rPosition - vSide * a_fDistance};
  TFLOAT fLowest = a_rPosition.y;
  for (const TVector4& rProbe : avProbes)
  {
    const TFLOAT fHeight = pTerrain->GetGroundHeight(rProbe, 0xFFFFFFFFu);
    if (fHeight != 0.0f && fHeight < fLowest) fLowest = fHeight;
  }
  a_rPosition.y = fLowest;
}
