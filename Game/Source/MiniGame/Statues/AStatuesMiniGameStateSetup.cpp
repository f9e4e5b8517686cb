// Statues' set-up and teardown: the variant, the models and their shadows,
// the listeners, the lighting, the camera, the panel and the rows.
#include "MiniGame/Statues/AStatuesMiniGameState.h"

#include <string.h>

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimationBreakpointCallback.h"
#include "Assets/AModelInstance.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Services/AGameLoaderService.h"
#include "Math/TMath.h"
#include "Math/TQuaternion.h"
#include "MiniGame/AMiniGameManager.h"
#include "MiniGame/AMiniGameSceneObjects.h"
#include "Player/APlayerProfileManager.h"
#include "Render/AShadowManager.h"
#include "Render/TRenderInterface.h"
#include "Services/AEffectService.h"
#include "Sound/ASoundManager.h"
#include "Terrain/ATerrainInterface.h"

using namespace Vorlen;

namespace {

const char* const s_apszStatuesOthers[] = {"statues_pig_anims", "statues_ulric_anims", "statues_marek_anims"};

// Every missing link (no object, no model instance, no bone of that name) ends in the caller's
// fallback, so the camera code can ask for a bone without checking first. A bone ID below zero
// means the bone was not found.
TVector4 StatuesBonePosition(AAnimatableObject* a_pObject, const char* a_szBone, const TVector4& a_rFallback)
{
  AModelInstance* pInstance = a_pObject ? a_pObject->GetModelInstance().Get() : TNULL;
  const TINT32 iBone = pInstance ? pInstance->GetBoneID(TPString8(a_szBone)) : -1;
  if (iBone < 0) return a_rFallback;
  TMatrix44 oBone;
  pInstance->GetBoneWorldMatrix(iBone, oBone);
  return oBone.GetTranslation();
}

ACamera* StatuesCamera()
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  return pCameras ? pCameras->GetCurrentCamera() : TNULL;
}

}  // namespace

// The effect types are looked up by name once here and kept by index.
AStatuesMiniGameState::AStatuesMiniGameState()
{
  SetInputMapIfKnown("AStatuesMiniGameState");
  AEffectService& rEffects = AEffectService::Get();
  m_aiEffectTypes[EFFECT_CHAR_PUFF] = rEffects.FindEffectType("statues_charpuff");
  m_aiEffectTypes[EFFECT_DUST_PUFF] = rEffects.FindEffectType("statues_dustpuff");
}

AStatuesMiniGameState::~AStatuesMiniGameState()
{
  m_oPoseListener.Disconnect();
  m_oNothingListener.Disconnect();
  m_oStopLookListener.Disconnect();
  m_oWinnerListener.Disconnect();
}

// The order matters. The variant flag comes first, because the target score, lighting, models,
// camera and sound bank all depend on it. The models come before SetupShadows, ConnectListeners
// and PlaceCamera, which work on the pointers CreateModels fills and skip those that are null.
void AStatuesMiniGameState::OnInsertion()
{
  SetPlayerFloatsShown(TFALSE);
  AMiniGameManager* pMiniGames = AMiniGameManager::GetSingleton();
  const AMiniGame* pInfo = pMiniGames ? pMiniGames->GetCurrentMiniGameInfo() : TNULL;
  m_oGame.m_bPellow = pInfo && strcmp(pInfo->GetName(), PELLOW_NAME) == 0;
  // Without a mini-game manager the variant is the mailman's and the target is that of level 0.
  m_oGame.m_iTargetScore = AStatuesRules::GetTargetScore(m_oGame.m_bPellow, pMiniGames ? pMiniGames->GetLevelIndex() : 0);
  m_oGame.m_bOthersFailed = TFALSE;
  SetUpLighting();
  m_oPanel.Create(&GetHudLayer());
  // The panel stays hidden until OnActivate finds the start HUD gone and the game still running.
  m_oPanel.HideAll();
  CreateModels();
  SetupShadows();
  ConnectListeners();
  if (ACameraManager* pCameras = ACameraManager::GetSingleton()) pCameras->DetachCameraHelpers();
  PlaceCamera();
  m_bPreStartDone = TFALSE;
  AStatuesRules::ResetGame(m_oGame);
  // The same limit goes to the state and to the panel, as total and as time left, so that both
  // start from one value.
  SetTimeLimit(AStatuesGame::TIME_LIMIT);
  m_oPanel.SetTotalTime(AStatuesGame::TIME_LIMIT);
  m_oPanel.SetTimeLeft(AStatuesGame::TIME_LIMIT);
  AStatuesRules::FillPoses(m_oGame);
  GetSession().LoadAmbientSounds(m_oGame.m_bPellow ? "Data/Sound/MrsP.kvz" : "Data/Sound/Statues.kvz");
  AMiniGameState::OnInsertion();
  // The time display of the base state is hidden only after the base insertion has run; this game
  // gives its time to its own panel.
  GetTimeLeftHud().SetHidden(TTRUE);
  AStatuesRules::ShuffleRows(m_oGame, *this);
  // This runs after ShuffleRows, so each row takes its first step through the shuffled order. The
  // cursor is set to -1, one before the first index, ahead of that step.
  for (TINT32 iRow = 0; iRow < AStatuesGame::NUM_ROWS; iRow++)
  {
    m_oGame.m_aiRowCursor[iRow] = -1;
    AStatuesRules::AdvancePoseRow(m_oGame, *this, iRow);
  }
}

// Only the mailman's variant changes the renderer's light direction, and it saves the old one
// first. The Pellow variant returns early with m_bLightSaved untouched, so OnGameRemoval has no
// direction to put back for it.
void AStatuesMiniGameState::SetUpLighting()
{
  // The variant's garden: already there on the way in from the menus,
  // loaded anew when the game is played again.
  AGameLoaderService::Get().SetTerrain(m_oGame.m_bPellow ? PELLOW_TERRAIN : MAILMAN_TERRAIN, TFALSE, TTRUE);
  if (m_oGame.m_bPellow)
  {
    GetSession().OverrideLighting("pellowint");
    return;
  }
  if (TRenderInterface* pRenderer = TRenderInterface::GetSingleton())
  {
    m_oSavedLight = pRenderer->GetLightDirection();
    m_bLightSaved = TTRUE;
    // The new rotation is written into a copy, so that m_oSavedLight keeps the old direction for
    // OnGameRemoval.
    TMatrix44 oLight = m_oSavedLight;
    oLight.SetFromQuaternion(TQuaternion(0.160664f, -0.407868f, -0.836254f, 0.329409f));
    pRenderer->SetLightDirectionMatrix(oLight);
  }
  GetSession().OverrideLighting(0, 2);
}

// Returns null only when the object cannot be created. If the terrain or the locator is missing,
// the object is still returned and shown or hidden as asked, but it is not moved to a locator.
AAnimatableObject* AStatuesMiniGameState::CreateObject(const char* a_szType, const char* a_szLocator, TBOOL a_bShown)
{
  AAnimatableObject* pObject = AMiniGameSceneObjects::Create(GetScene(), a_szType, TTRUE);
  if (!pObject) return TNULL;
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (AModelInstance* pInstance = pObject->GetModelInstance().Get(); pInstance && pTerrain && pTerrain->FindLocator(a_szLocator))
  {
    TVector4 vPosition;
    TQuaternion oRotation;
    pTerrain->GetLocatorPosAndRot(a_szLocator, vPosition, oRotation);
    TMatrix44 oMatrix;
    oMatrix.SetFromQuaternion(oRotation);
    // The locator's rotation becomes a matrix only to read its basis vector 2, which serves as the
    // facing direction, the same axis UpdateAlways uses as the camera's forward.
    pInstance->SetPositionAndDirection(vPosition, oMatrix.AsBasisVector4(2));
  }
  pObject->SetVisible(a_bShown, TTRUE);
  return pObject;
}

// The statue and the all-fours model are two objects at one locator; only the statue is shown at
// first. Either of them may be null afterwards, so users of the pointers have to check.
void AStatuesMiniGameState::CreateModels()
{
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  // Gender 1 picks the female models. Without a profile manager the male models and costume 0 are
  // used.
  const TBOOL bFemale = pProfiles && pProfiles->GetMainGender() == 1;
  const TINT32 iCostume = pProfiles ? pProfiles->GetMainCostume() : 0;
  m_pStatue = CreateObject(bFemale ? "americanf_statue" : "americanm_statue", "Locator_AmericanM", TTRUE);
  m_pAllFours = CreateObject(bFemale ? "americanf_quad" : "americanm_quad", "Locator_AmericanM", TFALSE);
  for (AAnimatableObject* pPlayer : {m_pStatue, m_pAllFours})
    if (pPlayer) pPlayer->ApplyTextureSwap(iCostume, TTRUE);
  if (m_oGame.m_bPellow)
  {
    m_pWatcher = CreateObject("mrpellow_anims", "Locator_MrPellow", TTRUE);
    m_pMrsPellow = CreateObject("mrspellow_anims", "Locator_MrsPellow", TTRUE);
    return;
  }
  m_pWatcher = CreateObject("mailman_anims", "Locator_MailMan", TTRUE);
  m_pMrsPellow = TNULL;
  m_iNumOthers = 0;
  // The count rises only for objects that were really created, so m_apOthers has no gaps: if the
  // second of the three fails, the third takes index 1 and m_iNumOthers ends at 2.
  for (const char* szOther : s_apszStatuesOthers)
    if (AAnimatableObject* pOther = CreateObject(szOther, "Locator_OtherCharacters", TTRUE))
    {
      pOther->QueueAnimation(TPString8("idle"));
      m_apOthers[m_iNumOthers++] = pOther;
    }
}

// Each listener is disconnected before it is connected, so a repeated call does not leave it
// linked to an earlier model. If the object or its breakpoint is missing, the listener simply
// stays disconnected.
void AStatuesMiniGameState::ConnectListeners()
{
  struct Link
  {
    AAnimatableObject* m_pObject;
    const char* m_szBreakpoint;
    TGenericListener* m_pListener;
    TGenericListener::t_Callback m_fnCallback;
  };
  const Link aLinks[] = {{m_pWatcher, "nothing", &m_oNothingListener, &AStatuesMiniGameState::OnNothingBreakpoint},
                         {m_pWatcher, "stoplook", &m_oStopLookListener, &AStatuesMiniGameState::OnStopLookBreakpoint},
                         {m_pStatue, "winner_start", &m_oWinnerListener, &AStatuesMiniGameState::OnWinnerStartBreakpoint}};
  for (const Link& rLink : aLinks)
  {
    rLink.m_pListener->Disconnect();
    if (AAnimationBreakpointCallback* pBreakpoint = rLink.m_pObject ? rLink.m_pObject->FindBreakpoint(TPString8(rLink.m_szBreakpoint)) : TNULL)
      rLink.m_pListener->Connect(pBreakpoint->GetEmitter(), this, rLink.m_fnCallback, 0);
  }
}

// The Pellow camera is fixed by two terrain locators and is left alone unless both exist. The
// mailman's camera starts directly at the statue's camera bones, and UpdateAlways then follows
// them. A missing eye bone keeps the present position, and a missing target bone aims at the
// origin.
void AStatuesMiniGameState::PlaceCamera()
{
  ACamera* pCamera = StatuesCamera();
  if (!pCamera) return;
  if (m_oGame.m_bPellow)
  {
    ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
    if (!pTerrain || !pTerrain->FindLocator("Locator_cam") || !pTerrain->FindLocator("Locator_camTarget")) return;
    pCamera->SetPosition(pTerrain->GetLocatorPos("Locator_cam"));
    pCamera->LookAtPoint(pTerrain->GetLocatorPos("Locator_camTarget"));
    return;
  }
  pCamera->SetPosition(StatuesBonePosition(m_pStatue, "locator_cam", pCamera->GetPosition()));
  pCamera->LookAtPoint(StatuesBonePosition(m_pStatue, "locator_camtarget", TVector4(0.0f, 0.0f, 0.0f, 1.0f)));
  GetSession().SetFieldOfView(CAMERA_FOV);
}

// The mailman's camera eases toward the statue's camera bones.
void AStatuesMiniGameState::UpdateAlways(TFLOAT a_fDeltaTime)
{
  ACamera* pCamera = StatuesCamera();
  if (m_oGame.m_bPellow || !pCamera || !m_pStatue) return;
  // The fallbacks make a missing bone harmless: without the eye bone the wanted position is the
  // present one, and without the target bone the target is the eye itself.
  const TVector4 vEye = StatuesBonePosition(m_pStatue, "locator_cam", pCamera->GetPosition());
  const TVector4 vTarget = StatuesBonePosition(m_pStatue, "locator_camtarget", vEye);
  GetSession().SetFieldOfView(CAMERA_FOV);
  TVector4 vPosition = pCamera->GetPosition();
  const TVector4 vMove = vEye - vPosition;
  const TFLOAT fDistance = vMove.Magnitude();
  // The camera moves at most 5 units per second and never past the eye. With 2 units to go and a
  // step of 0.1 s, the factor is 0.5 / 2 = 0.25, a move of 0.5; with 0.3 to go it is 1 and the
  // camera arrives. The test for a positive distance keeps the division from dividing by zero.
  if (fDistance > 0.0f) vPosition += vMove * (TMath::Min(fDistance, 5.0f * a_fDeltaTime) / fDistance);
  pCamera->SetPosition(vPosition);
  TVector4 vForward = pCamera->GetMatrix().AsBasisVector4(2);
  // The direction is measured from the position just set, not from the eye, so the aim is right
  // while the camera is still on its way.
  TVector4 vWanted = vTarget - vPosition;
  // At the target already, or looking along it: the direction stays.
  if (vWanted.MagnitudeSq() == 0.0f) return;
  vWanted.Normalise();
  TFLOAT fCos = TVector4::DotProduct3(vForward, vWanted);
  // Rounding can push the dot product of two unit vectors slightly beyond 1 or -1, where the arc
  // cosine is undefined.
  TMath::Clip(fCos, -1.0f, 1.0f);
  // The turn is the whole remaining angle or this frame's share of the turn rate, whichever is
  // smaller, so it cannot overshoot.
  const TFLOAT fAngle = TMath::Min(TMath::ACos(fCos), CAMERA_TURN_RATE * a_fDeltaTime);
  TVector4 vAxis;
  vAxis.CrossProduct(vForward, vWanted);
  // Parallel directions give a zero cross product, which offers no axis to turn about and cannot
  // be normalised.
  if (vAxis.MagnitudeSq() == 0.0f || fAngle <= 0.0f) return;
  vAxis.Normalise();
  TVector4 vAcross;
  vAcross.CrossProduct(vAxis, vForward);
  const TFLOAT fCosA = TMath::Cos(fAngle), fSinA = TMath::Sin(fAngle);
  // This rotates the forward vector about the axis by fAngle (Rodrigues' formula). With forward
  // (0,0,1) and wanted (1,0,0), vAcross is (1,0,0), so a full 90 degree turn gives exactly the
  // wanted direction. The last term is close to zero, as the axis is perpendicular to forward.
  const TVector4 vTurned = vForward * fCosA + vAcross * fSinA + vAxis * (TVector4::DotProduct3(vAxis, vForward) * (1.0f - fCosA));
  pCamera->LookAtDirection(vTurned);
}

// Both models get their shadow here, the crawling one with a longer shape of 1.5 by 4. Its shadow
// is hidden at once because that model starts hidden, so whatever swaps the two models has to swap
// the shadows too.
void AStatuesMiniGameState::SetupShadows()
{
  AShadowManager* pShadows = AShadowManager::GetSingleton();
  if (!pShadows) return;
  if (AModelInstance* pStatue = m_pStatue ? m_pStatue->GetModelInstance().Get() : TNULL)
    pShadows->AddModelShadow(pStatue, 1.5f, TINT8(pStatue->GetBoneID(TPString8("c_pelvis"))), -0.1f, 32, 0);
  if (AModelInstance* pQuad = m_pAllFours ? m_pAllFours->GetModelInstance().Get() : TNULL)
  {
    pShadows->AddModelShadow(pQuad, TVector2(1.5f, 4.0f), TINT8(pQuad->GetBoneID(TPString8("c_spine1"))), -0.1f, 64, 0);
    pShadows->SetShadowVisible(pQuad, TFALSE);
  }
}

// The shadows are found by model instance, so this has to run while the model pointers are still
// set; OnGameRemoval calls it before it destroys the level and clears them.
void AStatuesMiniGameState::RemoveShadows()
{
  AShadowManager* pShadows = AShadowManager::GetSingleton();
  for (AAnimatableObject* pObject : {m_pStatue, m_pAllFours})
    if (pShadows && pObject && pObject->GetModelInstance().Get()) pShadows->RemoveShadow(pObject->GetModelInstance().Get());
}

// The panel appears only during play: coming back while the start HUD is up, or after the game is
// over, leaves it hidden.
void AStatuesMiniGameState::OnActivate()
{
  if (GetStartHud().IsHidden() && !IsGameOver()) m_oPanel.ShowAll();
  AMiniGameState::OnActivate();
}

void AStatuesMiniGameState::OnDeactivate()
{
  m_oPanel.HideAll();
  AMiniGameState::OnDeactivate();
}

void AStatuesMiniGameState::OnGameRemoval()
{
  // The variant's sound bank goes before the sounds are reset.
  GetSession().Undo();
  m_oPanel.Destroy();
  RemoveShadows();
  m_oPoseListener.Disconnect();
  m_oNothingListener.Disconnect();
  m_oStopLookListener.Disconnect();
  m_oWinnerListener.Disconnect();
  // The direction is restored only if SetUpLighting saved one. Clearing the flag afterwards keeps
  // a later removal from putting back an outdated direction.
  if (TRenderInterface* pRenderer = TRenderInterface::GetSingleton(); pRenderer && m_bLightSaved) pRenderer->SetLightDirectionMatrix(m_oSavedLight);
  m_bLightSaved = TFALSE;
  // The statue's level goes with the game, and the sounds with it.
  AGameLoaderService::Get().DestroyLevel();
  // The flush follows DestroyLevel, so that resources released with the level are included.
  if (TRenderInterface* pRenderer = TRenderInterface::GetSingleton()) pRenderer->FlushDyingResources();
  if (ASoundManager* pSound = ASoundManager::GetSingleton()) pSound->Reset();
  AMiniGameState::OnGameRemoval();
  // The pointers are cleared last, since RemoveShadows still needed them. From here on the null
  // checks in UpdateAlways and RemoveShadows take effect until CreateModels fills them again.
  m_pStatue = m_pAllFours = m_pWatcher = m_pMrsPellow = TNULL;
  m_iNumOthers = 0;
}
