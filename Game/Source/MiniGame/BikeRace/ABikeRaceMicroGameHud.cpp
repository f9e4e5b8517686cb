// The bike race's HUD (the player's panel and portrait, place, lap counter,
// mini-map, wrong way), its pickups (coins
// and chilli berries), the player's falls and the sunk bikes.
#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "Cameras/ACameraHelper.h"
#include "Cameras/ACameraManager.h"
#include "FX/AAniEffectManager.h"
#include "FX/AFadeAniEffect.h"
#include "FX/ASwirlTrackHudAniEffect.h"
#include "GUI/AFade.h"
#include "GUI/AFadeManager.h"
#include "GUI/AGUI2AnythingPopup.h"
#include "GUI/T2GUIFontManager.h"
#include "GUI/T2GUITextureSection.h"
#include "GUI/T2GUITextureSectionManager.h"
#include "HUD/AHudManager.h"
#include "Helpers/ABikeManager.h"
#include "Locale/ALocale.h"
#include "Locale/ALocaleManager.h"
#include "MiniGame/BikeRace/ABikeRaceMicroGame.h"
#include "Physics/APhysicsVehicle.h"
#include "Physics/AVehicleSkidManager.h"
#include "Render/AShadowManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSimProfile.h"
#include "Services/ASoundService.h"
#include "Sound/AMultiplexStreamPlayer.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/Steering/ABikeSteer.h"
#include "UnitMovement/Steering/AFallingCowSteer.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitProxy.h"

using namespace Vorlen;

namespace {

constexpr TFLOAT BIKE_RACE_COIN_SPIN = 0.5235988f;  // pi / 6 per coin
constexpr TUINT32 BIKE_RACE_FADE_CLEAR = 0x00000000u;
constexpr TUINT32 BIKE_RACE_FADE_BLACK = 0xFF000000u;
constexpr TUINT32 BIKE_RACE_WRONG_WAY_COLOUR = 0xFFFF0000u;

void BikeRaceSpin(AAnimatableObject* a_pObject, const TVector4& a_rPosition, TFLOAT a_fTurn, TFLOAT a_fScale)
{
  AModelInstance* pInstance = a_pObject ? a_pObject->GetModelInstance().Get() : TNULL;
  if (!pInstance) return;
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  oMatrix.RotateY(a_fTurn);
  oMatrix.RotateX(1.5707964f);
  oMatrix.SetTranslation(a_rPosition);
  pInstance->SetTransform(oMatrix);
  pInstance->SetScale(TVector4(a_fScale, a_fScale, a_fScale, 1.0f));
}

}  // namespace

// Set-up and teardown

void ABikeRaceMicroGame::SetUpHud()
{
  AHudManager* pHud = AHudManager::GetSingleton();
  if (pHud && !m_bHudUp)
  {
    m_oMainHud.SetDisplayMask(MAIN_HUD_MASK);
    pHud->AddElement(&m_oMainHud, TFALSE, TTRUE, TFALSE);
    // The portrait of the player's hide hangs in the panel's board.
    APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
    const char* szHide = pProfiles && pProfiles->GetMainProfile() ? pProfiles->GetMainProfile()->GetHideTextureName(-1, 2) : TNULL;
    if (T2GUITextureSection* pSection = szHide ? T2GUITextureSectionManager::GetTextureSection(szHide) : TNULL)
      m_oPortrait.SetTextureSectionAndSize(pSection);
    m_oPortrait.SetAttachment(T2GUIATTACHMENT(0), T2GUIATTACHMENT(0));
    m_oPortrait.SetTransform(-10.0f, 0.0f, 0.0f);
    m_oMainHud.GetPanel().AddChildTail(m_oPortrait);
    pHud->AddElement(&m_oPlacing, TFALSE, TTRUE, TFALSE);
    m_oPlacing.SetPlacing(1);
    m_oMiniMap.AttachToHud();
    FollowOnMiniMap();
    for (TINT32 i = 0; i < m_iNumRivals; i++)
    {
      if (!m_apRivalUnits[i]) continue;
      TRef<AUnitProxy> oRival;
      m_apRivalUnits[i]->GetProxyRef(oRival);
      m_oMiniMap.AddIcon(oRival, ASimMiniMap::ICON_ENEMY, 0.5f, TFALSE);
    }
  }
  // The place sits under the pickup counter, the lap counter under the
  // place, both at the top right.
  T2GUIRectangle& rBar = m_oPlacing.GetBar();
  const TFLOAT fPlaceY = GetPickUpHud().GetPanel().GetHeight() + rBar.GetTransform().GetTranslation().y;
  rBar.SetTransform(0.0f, fPlaceY, 0.0f);
  T2GUIFont* pFont = T2GUIFontManager::FindFont("Rekord26");
  // The bar stands at the screen's edge: it grows to the left until the
  // widest place ("2nd", "4th": the doubled number, its suffix and a margin
  // each side as the number's) fits on it.
  for (TINT32 i = 0; pFont && i < 4; i++)
  {
    const TWCHAR awszNumber[2] = {TWCHAR(u'1' + i), 0};
    const TFLOAT fText = 2.0f * pFont->GetTextWidth(awszNumber, 1.0f) + 12.0f +
                         pFont->GetTextWidth(ALocaleManager::FindStringOrEmpty(ARacePlacingHudElement::STRING_FIRST + i), 1.0f) + 10.0f;
    if (fText > rBar.GetWidth()) rBar.SetWidth(fText);
  }
  m_oLapText.Create(pFont, 0.0f);
  m_oLapText.SetAttachment(T2GUIATTACHMENT(2), T2GUIATTACHMENT(2));
  ShowLap(1);
  m_oLapText.SetTransform(-10.0f, rBar.GetHeight() + fPlaceY + 10.0f, 0.0f);
  GetHudLayer().AddChildTail(m_oLapText);
  m_bHudUp = pHud != TNULL;
}

void ABikeRaceMicroGame::TearDownHud()
{
  if (m_bHudUp)
  {
    m_oPortrait.RemoveSelf();
    m_oMainHud.RemoveFromHud();
    m_oPlacing.RemoveFromHud();
    m_oMiniMap.DetachFromHud();
  }
  m_bHudUp = TFALSE;
  m_oLapText.Unlink();
  m_oWrongWay.Show(TNULL, AGUI2AnythingPopup::HIDDEN_COLOUR, TNULL);
}

// The HUD's frame

void ABikeRaceMicroGame::FollowOnMiniMap()
{
  TRef<AUnitProxy> oPlayer;
  if (AUnit* pPlayer = GetBikerUnit(0)) pPlayer->GetProxyRef(oPlayer);
  m_oMiniMap.SetCentreUnit(oPlayer);
}

// The text box keeps the text's pointer: the text lives in the race.
void ABikeRaceMicroGame::ShowLap(TINT32 a_iLap)
{
  ALocale::FormatTags(m_awszLapText, LAP_TEXT_SIZE, LOCALE_LAP, PPropertyValue(int(a_iLap)), PPropertyValue(int(m_oGame.m_iLaps)));
  m_oLapText.SetTextAndFitWidth(m_awszLapText);
}

void ABikeRaceMicroGame::UpdateHUD(TFLOAT a_fDeltaTime)
{
  if (m_bHudUp) FollowOnMiniMap();
  m_oWrongWay.Update(a_fDeltaTime);
  if (IsGameOver()) return;
  m_iShownPlace = ABikeRaceRules::GetPlace(m_oGame, *this);
  if (m_bHudUp) m_oPlacing.SetPlacing(TUINT32(m_iShownPlace));
  ShowLap(ABikeRaceRules::GetShownLap(m_oGame));
  // The message pops up once in red at the top of the GUI and fades; facing
  // along the track clears it.
  const TBOOL bWrongWay = HasBike(0) && ABikeRaceRules::UpdateWrongWay(m_oGame, *this, a_fDeltaTime);
  if (!bWrongWay)
  {
    if (m_oWrongWay.GetPopupText()) m_oWrongWay.Show(TNULL, AGUI2AnythingPopup::HIDDEN_COLOUR, TNULL);
    return;
  }
  if (m_oWrongWay.GetPopupText()) return;
  m_oWrongWay.SetAnimation(AGUI2AnythingPopup::MODE_FADE_OUT, 1.2f, 1.0f, 1.0f, 1.0f);
  m_oWrongWay.Show(ALocaleManager::FindStringOrEmpty(LOCALE_WRONG_WAY), BIKE_RACE_WRONG_WAY_COLOUR, TNULL);
}

// Pickups

void ABikeRaceMicroGame::UpdatePickups(TFLOAT a_fDeltaTime)
{
  m_fPickupClock += a_fDeltaTime;
  const TVector4 vPlayer = GetPosition(0);
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  for (TINT32 i = 0; i < m_iNumCoins; i++)
  {
    Coin& rCoin = m_aCoins[i];
    if (rCoin.m_iState == 3 || !rCoin.m_pObject) continue;
    const TBOOL bShown = ABikeRaceRules::IsCoinShown(rCoin.m_vPosition, vPlayer);
    rCoin.m_pObject->SetVisible(bShown, TTRUE);
    if (!bShown) continue;
    if (rCoin.m_iState == 0 && pTerrain)
    {
      pTerrain->SetToGroundHeightTop(rCoin.m_vPosition, 0);
      if (rCoin.m_vPosition.y != 0.0f) rCoin.m_iState = 1;
      rCoin.m_vPosition.y -= 0.5f;
    }
    BikeRaceSpin(rCoin.m_pObject, rCoin.m_vPosition, TFLOAT(i) * BIKE_RACE_COIN_SPIN + 2.0f * m_fPickupClock, 1.0f);
    // On his bike or thrown off it, the player takes the coins he passes.
    if (!ABikeRaceRules::IsInPickupRange(rCoin.m_vPosition, vPlayer)) continue;
    if (AShadowManager* pShadows = AShadowManager::GetSingleton()) pShadows->SetShadowVisible(rCoin.m_pObject->GetModelInstance().Get(), TFALSE);
    StartCollectEffect(rCoin.m_pObject, 1, 30.0f);
    rCoin.m_iState = 3;
  }
  for (TINT32 i = 0; i < m_iNumBerries; i++) UpdateBerry(m_aBerries[i], a_fDeltaTime, vPlayer);
}

void ABikeRaceMicroGame::UpdateBerry(Berry& a_rBerry, TFLOAT a_fDeltaTime, const TVector4& a_rPlayer)
{
  AModelInstance* pInstance = a_rBerry.m_pObject ? a_rBerry.m_pObject->GetModelInstance().Get() : TNULL;
  if (!pInstance) return;
  AShadowManager* pShadows = AShadowManager::GetSingleton();
  TFLOAT fScale = 1.0f;
  // A taken berry's fade has begun once its opacity drops.
  const ABikeRaceRules::BERRY_STEP eStep = ABikeRaceRules::UpdateBerry(a_rBerry.m_fTimer, a_fDeltaTime, pInstance->GetOpacity() < 1.0f, fScale);
  if (eStep == ABikeRaceRules::BERRY_BOOST)
  {
    if (!HasBike(0)) return;
    SetBoost(0, 1.0f);
    // The player's panel flashes its stamina icons.
    AHudManager* pHud = AHudManager::GetSingleton();
    if (AHudElement* pMain = pHud ? pHud->FindElement(&TGetClass(ASimPlayerMainHudElement)) : TNULL)
      static_cast<ASimPlayerMainHudElement*>(pMain)->StartStaminaFlash();
    return;
  }
  if (eStep == ABikeRaceRules::BERRY_BACK)
  {
    a_rBerry.m_pObject->SetOpacity(1.0f, TTRUE);
    a_rBerry.m_pObject->SetVisible(TTRUE, TTRUE);
    BikeRaceSpin(a_rBerry.m_pObject, a_rBerry.m_vHome, 2.0f * m_fPickupClock, 0.0f);
    if (pShadows) pShadows->SetShadowVisible(pInstance, TTRUE);
    return;
  }
  if (eStep != ABikeRaceRules::BERRY_ON_TRACK) return;
  TVector4 vPosition = a_rBerry.m_vHome;
  if (ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton()) pTerrain->SetToGroundHeightTop(vPosition, 0);
  vPosition.y -= 0.5f;
  BikeRaceSpin(a_rBerry.m_pObject, vPosition, 2.0f * m_fPickupClock, fScale);
  if (!HasBike(0) || !ABikeRaceRules::IsInPickupRange(vPosition, a_rPlayer)) return;
  // Taken when its swirl and fade fit (else tried again next frame): it
  // swirls to the HUD point, then fades; the boost comes as the fade begins.
  AAniEffectManager* pEffects = AAniEffectManager::GetSingleton();
  if (!pEffects || !pEffects->CanCreateEffects(2)) return;
  a_rBerry.m_pObject->SetOpacity(1.0f, TTRUE);
  TQuaternion oRoll;
  oRoll.SetFromEulerRollPitchYaw(1.5707964f, 0.0f, 0.0f);
  ASwirlTrackHudAniEffect* pSwirl = pEffects->CreateEffect<ASwirlTrackHudAniEffect>();
  pSwirl->Setup(a_rBerry.m_pObject, TVector2(ABikeRaceRules::BERRY_HUD_X, ABikeRaceRules::BERRY_HUD_Y), oRoll,
                ABikeRaceRules::BERRY_FLIGHT_ACCELERATION, ABikeRaceRules::BERRY_FLIGHT_TOP_SPEED, 0.0f, ABikeRaceRules::BERRY_FLIGHT_ARRIVAL);
  pSwirl->SetActive(TTRUE);
  AFadeAniEffect* pFade = pEffects->CreateEffect<AFadeAniEffect>();
  pFade->SetObject(a_rBerry.m_pObject);
  pFade->SetDuration(ABikeRaceRules::BERRY_FADE_TIME);
  pSwirl->SetNext(pFade);
  ASoundService::Get().PlayCue(BERRY_CUE);
  if (pShadows) pShadows->SetShadowVisible(pInstance, TFALSE);
  a_rBerry.m_fTimer = -2.0f;
}

// Falls and sunk bikes

Vorlen::TBOOL ABikeRaceMicroGame::IsFadeRunning() const
{
  // A finished fade is freed by its manager: only a listed one is looked at.
  AFadeManager* pFades = AFadeManager::GetSingleton();
  if (!m_pFade || !pFades) return TFALSE;
  for (TINT32 i = 0; i < pFades->GetNumFades(); i++)
  {
    if (pFades->GetFade(i) == m_pFade) return m_pFade->IsRunning(TFALSE);
  }
  return TFALSE;
}

void ABikeRaceMicroGame::StartFade(TBOOL a_bToBlack)
{
  AFadeManager* pFades = AFadeManager::GetSingleton();
  if (!pFades) return;
  if (a_bToBlack)
  {
    if (!m_pFade) m_pFade = pFades->StartFade(BIKE_RACE_FADE_CLEAR, BIKE_RACE_FADE_BLACK, 1.0f);
    return;
  }
  pFades->StartFade(BIKE_RACE_FADE_BLACK, BIKE_RACE_FADE_CLEAR, 1.0f);
  m_pFade = TNULL;
}

void ABikeRaceMicroGame::UpdatePlayerFall(TFLOAT)
{
  ASteer* pSteer = m_pPlayerUnit ? m_pPlayerUnit->GetSteer() : TNULL;
  if (!pSteer || !pSteer->IsA(&TGetClass(AFallingCowSteer))) return;
  AFallingCowSteer* pFalling = static_cast<AFallingCowSteer*>(pSteer);
  // The fall's first frame: the spectators in view react.
  if (!m_bSpectatorsReacted)
  {
    m_bSpectatorsReacted = TTRUE;
    m_iFalls++;
    SpectatorsPlay("fall");
  }
  if (pFalling->IsAtRest())
  {
    if (IsGameOver() && m_oGame.m_fGameOverTimer > 0.0f && m_oGame.m_fGameOverTimer < 2.5f)
      m_oGame.m_fGameOverTimer = 2.5f;
    else
      StartFade(TTRUE);
  }
  else if (pFalling->IsInWater())
  {
    if (ACameraManager* pCameras = ACameraManager::GetSingleton()) pCameras->DetachCameraHelpers();
    ShowUnit(m_pPlayerUnit, TFALSE);
    StartFade(TTRUE);
  }
  if (m_pFade && !IsFadeRunning()) RespawnPlayer();
}

// The player back on a bike at the respawn point, the screen fading in: the
// bike nearest the place waits there, the fallen ride is ended and a new one
// starts on that bike at once.
void ABikeRaceMicroGame::RespawnPlayer()
{
  ShowUnit(m_pPlayerUnit, TTRUE);
  TVector4 vPosition, vDirection;
  const TBOOL bPlace = ABikeRaceRules::GetRespawnPoint(m_oGame, *this, 0, -1, vPosition, vDirection);
  ABikeManager* pBikes = ABikeManager::GetSingleton();
  if (bPlace)
  {
    AUnit* pBike = TNULL;
    TINT32 iVariant = 0;
    if (pBikes) pBikes->FindNearestBike(vPosition, pBike, iVariant);
    if (ASteer* pBikeSteer = pBike ? pBike->GetSteer() : TNULL)
    {
      pBikeSteer->SetPosition(vPosition);
      pBikeSteer->SetDirection(vDirection);
    }
    if (m_pPlayerUnit)
    {
      m_pPlayerUnit->SetPosition(vPosition);
      m_pPlayerUnit->SetDirection(vDirection);
    }
  }
  if (pBikes)
  {
    pBikes->ReturnPlayerToFoot(TPString8("idle_lp"), 0, TFALSE);
    pBikes->MountNearestBike();
  }
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  GetSession().SetCameraHelper(0u);
  if (ABikeSteer* pSteer = GetBikerSteer(0))
  {
    if (bPlace) pSteer->Respawn(vPosition, vDirection);
    pSteer->Unfreeze();
    if (APhysicsVehicle* pVehicle = pSteer->GetPhysicsVehicle()) pVehicle->SetControlFlag(TTRUE);
  }
  StartFade(TFALSE);
  m_bSpectatorsReacted = TFALSE;
  if (ACameraHelper* pHelper = pCameras ? pCameras->GetCurrentCameraHelper() : TNULL) pHelper->SnapToTarget(TTRUE);
}

void ABikeRaceMicroGame::UpdateSunkBikes()
{
  for (TINT32 i = 0; i <= m_iNumRivals; i++) UpdateSunkBike(i);
}

void ABikeRaceMicroGame::UpdateSunkBike(TINT32 a_iBiker)
{
  ABikeSteer* pSteer = GetBikerSteer(a_iBiker);
  AUnit* pUnit = GetBikerUnit(a_iBiker);
  if (!pSteer || !pUnit) return;
  const TBOOL bPlayer = a_iBiker == 0;
  if (pSteer->IsInWater())
  {
    ShowUnit(pUnit, TFALSE);
    if (bPlayer)
    {
      if (ACameraManager* pCameras = ACameraManager::GetSingleton()) pCameras->DetachCameraHelpers();
      StartFade(TTRUE);
    }
  }
  // More than a second under: back on the track, a rival without a fade.
  if (!pSteer->IsSunk()) return;
  TVector4 vPosition, vDirection;
  if (ABikeRaceRules::GetRespawnPoint(m_oGame, *this, a_iBiker, -1, vPosition, vDirection)) pSteer->Respawn(vPosition, vDirection);
  ShowUnit(pUnit, TTRUE);
  if (!bPlayer) return;
  if (m_pFade && !IsFadeRunning()) StartFade(TFALSE);
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  if (!pCameras) return;
  GetSession().SetCameraHelper(0u);
  if (ACameraHelper* pHelper = pCameras->GetCurrentCameraHelper())
  {
    pHelper->SetTargetUnit(pUnit);
    pHelper->SnapToTarget(TTRUE);
  }
}

// The bikes' tyre tracks.
void ABikeRaceMicroGame::OnRender(TFLOAT)
{
  if (AVehicleSkidManager* pSkids = AVehicleSkidManager::GetSingleton()) pSkids->Render();
}

// The wrong-way message hides while another state is on top.
void ABikeRaceMicroGame::OnActivate()
{
  m_oWrongWay.ShowIfSet();
  if (AMultiplexStreamPlayer* pStream = m_bMusicSelected ? AMultiplexStreamPlayer::GetSingleton() : TNULL) pStream->SetPaused(TFALSE);
  AMiniGameState::OnActivate();
}

void ABikeRaceMicroGame::OnDeactivate()
{
  static_cast<T2GUIElement&>(m_oWrongWay).Hide();
  if (AMultiplexStreamPlayer* pStream = m_bMusicSelected ? AMultiplexStreamPlayer::GetSingleton() : TNULL) pStream->SetPaused(TTRUE);
  AMiniGameState::OnDeactivate();
}
