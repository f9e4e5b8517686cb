#include "GameInterface/Play/ASSeqState.h"

#include "Assets/AKeyFrameLibraryManager.h"
#include "Assets/AMaterialLibraryManager.h"
#include "Assets/AModelInstance.h"
#include "Assets/AModelRepos.h"
#include "Cameras/ACameraManager.h"
#include "Cameras/ASSeqCameraHelper.h"
#include "Presentation/Sequences/ASSeq.h"
#include "Presentation/Sequences/ASSeqController.h"
#include "Presentation/Sequences/ASSeqFade.h"
#include "Presentation/Sequences/ASSeqUI.h"
#include "FX/AGameTimeFXManager.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "HUD/AHudManager.h"
#include "HUD/AMenuNavHudElement.h"
#include "Input/TInputDeviceController.h"
#include "Input/TInputDeviceKeyboard.h"
#include "Player/APlayerProfileManager.h"
#include "Quests/AQuestManager.h"
#include "Services/AGameMode.h"
#include "Services/AMiniGameService.h"
#include "Sound/AMusicManager.h"
#include "Sound/ASoundManager.h"
#include "Terrain/ATerrainInterface.h"
#include "Units/Core/ASSeqActorData.h"
#include "Units/Core/AUnitActor.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AVisibleUnit.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ASSeqState, AGameState, 0, 1)

TINT32 ASSeqState::ms_iNumActive = 0;
TBOOL ASSeqState::ms_bSkipLatch = TFALSE;

namespace {

const char* const kSSeqStateBarnModels[ASSeqState::NUM_BARN_MODELS] = {"data\\models\\bn_saloon_bar_add", "data\\models\\bn_mirror_add",
                                                                       "data\\models\\bn_cows_milk", "data\\models\\bn_bar_cabinet"};
const char kSSeqStateBarnLibrary[] = "barn_objs";

TBOOL SSeqStateContains(const TString8& a_rText, const char* a_szPart)
{
  return strstr(a_rText.GetString(), a_szPart) != TNULL;
}

}  // namespace

ASSeqState::ASSeqState(const char* a_szFileName, const char* a_szSequence, const char* a_szCamera, const TVector4& a_rOrigin, TINT32 a_iMode,
                       TINT32 a_iLeaveByItself, TINT32 a_iDestroyActors, TINT32 a_iMusic, TINT32 a_iLeaveMiniGame, TBOOL a_bClearEffects,
                       TUINT8 a_uiOverlayFade, TINT32 a_iOpaqueOverlay, TINT32 a_iStartAtOnce)
    : m_strFileName(a_szFileName ? a_szFileName : ""),
      m_strSequence(a_szSequence ? a_szSequence : ""),
      m_strCamera(a_szCamera ? a_szCamera : ""),
      m_vOrigin(a_rOrigin),
      m_bLeaveByItself(a_iLeaveByItself != 0),
      m_bDestroyActors(a_iDestroyActors != 0),
      m_bMusicAfterwards(a_iMusic != 0),
      m_bLeaveMiniGame(a_iLeaveMiniGame != 0),
      m_bClearEffects(a_bClearEffects),
      m_fStartDelay(a_uiOverlayFade ? START_DELAY_TITLE_CARD : START_DELAY),
      m_bOverlayFade(a_uiOverlayFade != 0),
      m_bOpaqueOverlay(a_iOpaqueOverlay != 0),
      m_bStartAtOnce(a_iStartAtOnce != 0),
      m_fStartTime(a_iMode == 1 ? 0.1f : -1.0f)
{
  ms_bSkipLatch = TFALSE;
}

ASSeqState::~ASSeqState()
{
  if (m_bCounted) Count(-1);
  ReleaseActors();
}

AUnit* ASSeqState::GetActor(TINT32 a_iIndex) const
{
  return a_iIndex >= 0 && a_iIndex < m_iNumActors && m_aActors[a_iIndex] ? m_aActors[a_iIndex]->GetUnit() : TNULL;
}

TBOOL ASSeqState::IsParentNodeKind(const char* a_szName)
{
  const size_t uiLength = strlen(a_szName);
  return T2String8::Compare(a_szName, "parentnodetrack") == 0 || (uiLength >= 7 && strcmp(a_szName + uiLength - 7, "_actorb") == 0) ||
         (uiLength >= 15 && strcmp(a_szName + uiLength - 15, "_actorb_victory") == 0) ||
         (uiLength >= 15 && strcmp(a_szName + uiLength - 15, "_actorb_defeat") == 0);
}

TBOOL ASSeqState::IsCameraKind(const char* a_szName)
{
  const size_t uiLength = strlen(a_szName);
  return T2String8::Compare(a_szName, "ss_camera") == 0 || (uiLength >= 8 && strcmp(a_szName + uiLength - 8, "_camerab") == 0) ||
         (uiLength >= 7 && strcmp(a_szName + uiLength - 7, "_camerb") == 0) ||
         (uiLength >= 16 && strcmp(a_szName + uiLength - 16, "_camerab_victory") == 0) ||
         (uiLength >= 15 && strcmp(a_szName + uiLength - 15, "_camerab_defeat") == 0);
}

TINT32 ASSeqState::ChooseVariant(const TString8& a_rTypeName)
{
  TString8 oLower(a_rTypeName);
  oLower.MakeLower();
  if (SSeqStateContains(oLower, "player") || SSeqStateContains(oLower, "american"))
  {
    APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
    return pProfiles && pProfiles->GetMainGender() != 0 ? 1 : 0;
  }
  if (SSeqStateContains(oLower, "ssccdef_genrac"))
  {
    AMiniGameService* pMiniGames = AMiniGameService::GetLive();
    return pMiniGames ? pMiniGames->GetLevelIndex() : -1;
  }
  static const char* const s_aszActed[] = {"actor_halvard_anims", "actor_sim_marek", "actor_nightbarn_bull_anims", "actor_sim_alwyn", "actor_bull_anims"};
  if (!AGameLoader::IsMainGameLoaded()) return -1;
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  for (const char* szActed : s_aszActed)
    if (oLower == szActed && pQuests && pQuests->GetAct() > 1) return pQuests->GetAct() - 1;
  return -1;
}

AUnit* ASSeqState::SpawnActor(const char* a_szKindName)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  TString8 oType("actor_");
  oType += a_szKindName;
  if (!pUnits || !pUnits->FindUnitType(oType.GetString())) return TNULL;
  if (m_iNumActors >= MAX_ACTORS)
  {
    TUtil::Log(TUtil::LogType_Warning, "ASSeqState: more than %d actors in %s, %s stays unbound\n", MAX_ACTORS, m_strSequence.GetString(), oType.GetString());
    return TNULL;
  }
  AUnitSpawnParams oParams(TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(1.0f, 0.0f, 0.0f, 0.0f), 0, ChooseVariant(oType), -1, TTRUE);
  AUnit* pUnit = pUnits->SpawnUnitByName(TPString8(oType.GetString()), oParams);
  if (!pUnit) return TNULL;
  AModelInstance* pInstance = pUnit->IsA(&TGetClass(AVisibleUnit)) ? static_cast<AVisibleUnit*>(pUnit)->GetModelInstance() : TNULL;
  if (pInstance)
  {
    pInstance->SetFlagBits(64);
    if (oType == "actor_ss_truck" || oType == "actor_ss_truck_ntrailer") pInstance->SetSkinMaterialsHDLighting(TFALSE);
  }
  if (SSeqStateContains(oType, "player") && pUnit->IsA(&TGetClass(AAnimatedUnit)))
  {
    APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
    if (pProfiles) static_cast<AAnimatedUnit*>(pUnit)->ApplyTextureSwap(pProfiles->GetMainCostume(), TTRUE);
  }
  pUnit->GetProxyRef(m_aActors[m_iNumActors++]);
  return pUnit;
}

void ASSeqState::BindUnitKind(ASSeqController& a_rController, TINT32 a_iKind)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  AUnit* pUnit = pUnits ? pUnits->FindActorByKind(a_iKind) : TNULL;
  if (!pUnit) pUnit = SpawnActor(ASSeqActorData::GetActorKindName(a_iKind));
  a_rController.SetActor(a_iKind, pUnit && pUnit->IsA(&TGetClass(AUnitActor)) ? static_cast<AUnitActor*>(pUnit) : TNULL);
}

void ASSeqState::BindCamera()
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  if (!pCameras || m_bCameraBound) return;
  m_bCameraBound = TTRUE;
  m_pSavedCameraHelper = pCameras->GetCurrentCameraHelper();
  if (ACameraHelper* pHelper = pCameras->GetCameraHelper(ACameraManager::CAMERAHELPER_SSEQ)) pCameras->SetCameraHelper(pHelper);
}

namespace {

// The sequence camera plays the camera kinds with the state's camera model
// and is the current camera while it does; without a model the kind stays
// unbound and its commands complete at once.
void SSeqStateBindCamera(ASSeqController& a_rController, TINT32 a_iKind, ASSeq* a_pSequence, const TString8& a_rModel, const TVector4& a_rOrigin)
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ASSeqCameraHelper* pCamera = pCameras ? static_cast<ASSeqCameraHelper*>(pCameras->GetCameraHelper(ACameraManager::CAMERAHELPER_SSEQ)) : TNULL;
  if (!pCamera || a_rModel.IsEmpty()) return;
  TString8 oPath("data\\models\\");
  oPath += a_rModel;
  oPath.MakeLower();
  pCamera->LoadCameraModel(TPString8(oPath.GetString()), a_pSequence, a_rOrigin);
  if (!pCamera->GetCameraModel()) return;
  if (pCameras->GetCurrentCameraHelper() != pCamera) pCameras->SetCameraHelper(ACameraManager::CAMERAHELPER_SSEQ);
  a_rController.SetActor(a_iKind, &pCamera->GetActor());
}

}  // namespace

void ASSeqState::BindActors(ASSeqController& a_rController)
{
  ASSeq* pSequence = FindSequence(a_rController);
  for (TINT32 i = 0; pSequence && i < pSequence->GetNumTracks(); i++)
  {
    const TINT32 iKind = pSequence->GetTrackActorKind(i);
    const char* szName = ASSeqActorData::GetActorKindName(iKind);
    if (iKind == ASSeq::KIND_MASTER || !szName || a_rController.GetActor(iKind)) continue;
    // The sequence camera films the camera kinds with the state's camera
    // model; without one their commands complete at once while the sequence
    // camera helper is current.
    if (IsCameraKind(szName))
    {
      BindCamera();
      SSeqStateBindCamera(a_rController, iKind, pSequence, m_strCamera, m_vOrigin);
      continue;
    }
    if (IsParentNodeKind(szName))
    {
      a_rController.GetAttachmentManager().SetOrigin(m_vOrigin);
      a_rController.SetActor(iKind, &a_rController.GetAttachmentManager());
    }
    else
      BindUnitKind(a_rController, iKind);
  }
}

ASSeq* ASSeqState::FindSequence(ASSeqController& a_rController) const
{
  TString8 oFile(m_strFileName);
  oFile += ".qmx";
  return a_rController.FindSequence(m_strSequence.GetString(), oFile.GetString());
}

void ASSeqState::Play(ASSeqController& a_rController)
{
  a_rController.StartSequence(m_strSequence.GetString(), TNULL, 0.0f, m_fStartTime > 0.0f ? m_fStartTime : ASSeq::DEFAULT_SYNC_RATE);
  m_bStarted = TTRUE;
}

void ASSeqState::LoadBarnModels()
{
  if (!SSeqStateContains(m_strFileName, "SS10")) return;
  const TPString8 oLibrary(kSSeqStateBarnLibrary);
  if (AKeyFrameLibraryManager* pKeyFrames = AKeyFrameLibraryManager::GetSingleton()) pKeyFrames->LoadLibrary(oLibrary, TNULL);
  if (AMaterialLibraryManager* pMaterials = AMaterialLibraryManager::GetSingleton()) pMaterials->LoadLibrary(oLibrary, TNULL, TFALSE);
  AModelRepos* pModels = AModelRepos::GetSingleton();
  // At the world's origin, facing -Z.
  TMatrix44 oFacing;
  oFacing.Identity();
  oFacing.AsBasisVector3(0) = TVector3(-1.0f, 0.0f, 0.0f);
  oFacing.AsBasisVector3(2) = TVector3(0.0f, 0.0f, -1.0f);
  for (TINT32 i = 0; pModels && i < NUM_BARN_MODELS; i++)
  {
    AModelInstance* pInstance = pModels->InstantiateNewModel(TPString8(kSSeqStateBarnModels[i]), TNULL);
    if (!pInstance) continue;
    pInstance->SetVisible(TTRUE);
    pInstance->SetSkinMaterialsHDLighting(TFALSE);
    pInstance->SetTransform(oFacing);
    m_apBarnModels[i] = pInstance;
  }
}

void ASSeqState::ReleaseBarnModels()
{
  TBOOL bAny = TFALSE;
  AModelRepos* pModels = AModelRepos::GetSingleton();
  for (AModelInstance*& rpInstance : m_apBarnModels)
  {
    if (!rpInstance) continue;
    bAny = TTRUE;
    if (pModels) pModels->DestroyModelInstance(rpInstance);
    rpInstance = TNULL;
  }
  if (!bAny) return;
  if (pModels) pModels->UnloadUnusedModels();
  const TPString8 oLibrary(kSSeqStateBarnLibrary);
  if (AKeyFrameLibraryManager* pKeyFrames = AKeyFrameLibraryManager::GetSingleton()) pKeyFrames->UnrefLibrary(oLibrary);
  if (AMaterialLibraryManager* pMaterials = AMaterialLibraryManager::GetSingleton()) pMaterials->UnloadLibrary(oLibrary, TFALSE);
}

void ASSeqState::ReleaseActors()
{
  for (TRef<AUnitProxy>& rActor : m_aActors) rActor.Release();
  m_iNumActors = 0;
}

void ASSeqState::SetMenuNavHidden(TBOOL a_bHidden)
{
  AHudManager* pHud = AHudManager::GetSingleton();
  if (AHudElement* pNav = pHud ? pHud->FindElement(&TGetClass(AMenuNavHudElement)) : TNULL) pNav->SetHidden(a_bHidden);
}

void ASSeqState::OnInsertion()
{
  // The terrain streams the section the sequence camera films.
  if (ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton())
  {
    m_fnSavedSectionCallback = pTerrain->GetGetCurrentVISGroupCallback();
    pTerrain->SetGetCurrentVISGroupCallback(&ASSeqCameraHelper::GetSequenceSection);
    pTerrain->WaitUntilLoaded();
  }
  ASSeqController* pController = ASSeqController::GetSingleton();
  if (pController && !pController->IsActive()) pController->Activate(TTRUE);
  GetHUDParams().SetFlags(HUD_MASK);
  if (AHudManager* pHud = AHudManager::GetSingleton()) pHud->AddElement(&m_oLetterBox, TFALSE, TTRUE, TTRUE);
  if (pController)
  {
    pController->CreateActorSlots(NUM_BINDING_IDS);
    TString8 oFile(m_strFileName);
    oFile += ".qmx";
    if (pController->LoadSequence(oFile.GetString(), m_vOrigin)) BindActors(*pController);
    if (m_bOpaqueOverlay && pController->GetFade()) pController->GetFade()->SetBlack(TTRUE);
    pController->ShowTitleCard(m_bOverlayFade);
    if (m_bOverlayFade)
    {
      pController->SetTitleCardText(m_strSequence.GetString());
      m_fOverlayAlpha = 1.0f;
      pController->SetTitleCardAlpha(m_fOverlayAlpha);
    }
  }
  m_bStarted = TFALSE;
  m_fCountdown = 0.0f;
  LoadBarnModels();
  if (m_bStartAtOnce && pController)
  {
    Play(*pController);
    m_fCountdown = m_fStartDelay;
  }
  AGameState::OnInsertion();
  if (!m_bCounted)
  {
    m_bCounted = TTRUE;
    Count(1);
  }
}

void ASSeqState::Leave(TBOOL a_bNow)
{
  m_bEnded = TTRUE;
  if (!m_bLeaveByItself)
    AGameLoader::LeaveScriptedSequence(a_bNow);
  else if (!m_bLeaveMiniGame)
    Remove();
  else
  {
    if (ASSeqController* pController = ASSeqController::GetSingleton())
    {
      pController->StopAll();
      pController->DestroyActorSlots();
    }
    AGameLoader::LeaveMiniGame(a_bNow);
  }
}

TBOOL ASSeqState::OnUpdate(TFLOAT a_fDeltaTime)
{
  ASSeqController* pController = ASSeqController::GetSingleton();
  if (!pController || m_bEnded) return AGameState::OnUpdate(a_fDeltaTime);
  if (!m_bStarted)
  {
    m_fCountdown += a_fDeltaTime;
    if (m_fCountdown < m_fStartDelay) return AGameState::OnUpdate(a_fDeltaTime);
    Play(*pController);
  }
  // The title card fades while the scene plays, an open panel or not.
  if (m_bOverlayFade)
  {
    m_fOverlayAlpha = m_fOverlayAlpha - 1.5f * a_fDeltaTime;
    m_fOverlayAlpha = m_fOverlayAlpha < 0.0f ? 0.0f : (m_fOverlayAlpha > 1.0f ? 1.0f : m_fOverlayAlpha);
    pController->SetTitleCardAlpha(m_fOverlayAlpha);
  }
  m_fElapsed += a_fDeltaTime;
  if (ASSeqUI* pPanel = GetOpenPanel())
    pPanel->Update(a_fDeltaTime);
  else if (!pController->IsSeqPlaying())
  {
    Leave(TTRUE);
    return TTRUE;
  }
  return AGameState::OnUpdate(a_fDeltaTime);
}

ASSeqUI* ASSeqState::GetOpenPanel() const
{
  ASSeqController* pController = ASSeqController::GetSingleton();
  ASSeq* pSequence = pController && m_bStarted ? FindSequence(*pController) : TNULL;
  return pSequence && pSequence->GetUI().IsOpen() ? &pSequence->GetUI() : TNULL;
}

TBOOL ASSeqState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  if (ASSeqUI* pPanel = GetOpenPanel()) return pPanel->ProcessCommand(a_eCommand, a_pEvent);
  return AGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
}

TBOOL ASSeqState::ProcessInput(const TInputInterface::InputEvent* a_pEvent)
{
  // Input to an open panel spends the skip: no key skips the scene after it.
  if (ASSeqUI* pPanel = GetOpenPanel())
  {
    ms_bSkipLatch = TTRUE;
    return pPanel->ProcessInput(a_pEvent);
  }
  ASSeqController* pController = ASSeqController::GetSingleton();
  if (!pController || !pController->IsSeqPlaying() || !a_pEvent) return AGameState::ProcessInput(a_pEvent);
  const TINT32 iDoodad = a_pEvent->GetDoodad();
  const TBOOL bSkipKey = iDoodad == TInputDeviceKeyboard::KEY_ESCAPE || iDoodad == TInputDeviceController::BUTTON_START;
  if (a_pEvent->GetEventType() != TInputInterface::EVENT_TYPE_DOWN || m_fElapsed < SKIP_AFTER || !m_bSkippable || !bSkipKey)
    return AGameState::ProcessInput(a_pEvent);
  if (AGameLoader::GetScriptedSequence() == 0 && !ms_bSkipLatch)
  {
    ms_bSkipLatch = TTRUE;
    if (ASSeq* pSequence = FindSequence(*pController)) pSequence->JumpToFlag(SKIP_FLAG);
    pController->ShowTitleCard(TFALSE);
  }
  else
    Leave(TFALSE);
  return TTRUE;
}

void ASSeqState::OnActivate()
{
  AGameState::OnActivate();
  GetHUDParams().SetFlags(HUD_MASK);
  SetMenuNavHidden(TTRUE);
}

void ASSeqState::OnDeactivate()
{
  GetHUDParams().SetFlags(0);
  SetMenuNavHidden(TFALSE);
  AGameState::OnDeactivate();
}

void ASSeqState::OnRemoval()
{
  ReleaseBarnModels();
  if (ASSeqController* pController = ASSeqController::GetSingleton())
  {
    pController->StopAll();
    pController->DestroyActorSlots();
    pController->GetAttachmentManager().Clear();
  }
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  for (TINT32 i = 0; m_bDestroyActors && pUnits && i < m_iNumActors; i++)
    if (AUnit* pUnit = GetActor(i)) pUnits->DestroyUnit(pUnit);
  ReleaseActors();
  if (ACameraManager* pCameras = m_bCameraBound ? ACameraManager::GetSingleton() : TNULL)
  {
    if (m_pSavedCameraHelper)
      pCameras->SetCameraHelper(m_pSavedCameraHelper);
    else
      pCameras->DetachCameraHelpers();
  }
  m_pSavedCameraHelper = TNULL;
  m_bCameraBound = TFALSE;
  m_oLetterBox.RemoveFromHud();
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (pTerrain && m_fnSavedSectionCallback) pTerrain->SetGetCurrentVISGroupCallback(m_fnSavedSectionCallback);
  m_fnSavedSectionCallback = TNULL;
  if (AMusicManager* pMusic = AMusicManager::GetSingleton())
  {
    pMusic->SetEnabled(TFALSE, TTRUE);
    pMusic->Reset();
    if (ASoundManager* pSound = ASoundManager::GetSingleton()) pSound->Reset();
    if (m_bMusicAfterwards) pMusic->SetEnabled(TTRUE, TTRUE);
  }
  AGameState::OnRemoval();
  AGameTimeFXManager* pEffects = AGameTimeFXManager::GetSingleton();
  if (m_bClearEffects && pEffects) pEffects->ClearOverrideFX();
  if (m_bCounted)
  {
    m_bCounted = TFALSE;
    Count(-1);
  }
}

void ASSeqState::Count(TINT32 a_iChange)
{
  ms_iNumActive += a_iChange;
  AGameMode::SetSequenceActive(ms_iNumActive > 0);
}
