/*
 * Runs one scripted sequence as a game state layered on the sequence controller. Insertion
 * prepares the controller, loads the sequence library and fills the actor slots that the
 * sequence's tracks ask for. Updates then accumulate time until the start delay has passed, start
 * the sequence, and ask for removal once the controller reports nothing playing. Removal undoes
 * the setup: controller slots, camera, and optionally the units spawned here. A static count
 * shared by all instances tells the game mode whether any sequence state is inserted.
 */
#include "GameInterface/ASSeqState.h"

#include "Cameras/ACameraManager.h"
#include "Cameras/ASSeqCameraHelper.h"
#include "FSM/ASSeq.h"
#include "FSM/ASSeqController.h"
#include "FSM/ASSeqFade.h"
#include "Services/AGameMode.h"
#include "Units/ASSeqActorData.h"
#include "Units/AUnitActor.h"
#include "Units/AUnitManager.h"
#include "Vorlen/T2String8.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ASSeqState, AGameState, 0, 1)

TINT32 ASSeqState::ms_iNumActive = 0;

// Null names become empty strings. Construction touches neither the controller nor the active
// count; both wait for OnInsertion.
ASSeqState::ASSeqState(const char* a_szFileBase, const char* a_szSequence, const char* a_szCamera, const TVector4& a_rOrigin, TINT32 a_iOption,
                       TINT32, TINT32 a_iRemoveUnits, TINT32, TINT32 a_iMiniGame, TBOOL a_bClearOverride, TUINT8 a_uiTitleCard, TINT32 a_iSetBlack,
                       TINT32 a_iStartAtInsertion)
    : m_strLibrary(a_szFileBase ? a_szFileBase : ""),
      m_strSequence(a_szSequence ? a_szSequence : ""),
      m_strCamera(a_szCamera ? a_szCamera : ""),
      m_vOrigin(a_rOrigin),
      m_iOption(a_iOption),
      m_bRemoveUnits(a_iRemoveUnits != 0),
      m_iParameter(a_iMiniGame),
      m_bOverrideActive(a_bClearOverride),
      m_uiByte(a_uiTitleCard),
      m_bSetBlack(a_iSetBlack != 0),
      m_bStartAtInsertion(a_iStartAtInsertion != 0),
      m_bSkippable(TTRUE),
      m_bCounted(TFALSE),
      m_bStarted(TFALSE),
      m_bEnded(TFALSE),
      m_fTime(0.0f)
{
}

ASSeqState::~ASSeqState()
{
  // Still set only when the state dies without OnRemoval, which clears the flag, so the count
  // drops once for each insertion.
  if (m_bCounted) Count(-1);
}

TBOOL ASSeqState::IsParentNodeKind(const char* a_szName)
{
  // The length test comes first so that the suffix pointer cannot land before the start of a short
  // name. "x_actorb" has 8 characters, so the comparison begins at index 1.
  const size_t uiLength = strlen(a_szName);
  return T2String8::Compare(a_szName, "parentnodetrack") == 0 || (uiLength >= 7 && strcmp(a_szName + uiLength - 7, "_actorb") == 0);
}

void ASSeqState::BindUnitKind(ASSeqController& a_rController, TINT32 a_iKind)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  if (!pUnits) return;
  // A unit of this kind already in the world is preferred; spawning is the fallback.
  AUnit* pUnit = pUnits->FindActorByKind(a_iKind);
  if (!pUnit)
  {
    TString8 oType("actor_");
    oType += ASSeqActorData::GetActorKindName(a_iKind);
    pUnit = pUnits->SpawnUnitByNameAt(oType.GetString(), TVector4(m_vOrigin.x, m_vOrigin.y, m_vOrigin.z, 1.0f), TVector4(0.0f, 0.0f, 1.0f, 0.0f));
    // Only units spawned here are recorded, so OnRemoval cannot destroy one that was in the world
    // beforehand.
    if (pUnit) m_aCreatedUnits.Push(pUnit);
  }
  // The class check makes the downcast valid. A unit of another class leaves the slot empty, yet
  // stays recorded if it was spawned here.
  if (pUnit && pUnit->IsA(&TGetClass(AUnitActor))) a_rController.SetActor(a_iKind, static_cast<AUnitActor*>(pUnit));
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
  pCamera->LoadCameraModel(TPString8(oPath.GetString()), a_pSequence, a_rOrigin);
  if (!pCamera->GetCameraModel()) return;
  if (pCameras->GetCurrentCameraHelper() != pCamera) pCameras->SetCameraHelper(ACameraManager::CAMERAHELPER_SSEQ);
  a_rController.SetActor(a_iKind, &pCamera->GetActor());
}

}  // namespace

void ASSeqState::BindActors(ASSeqController& a_rController)
{
  TString8 oFile(m_strLibrary);
  oFile += ".qmx";
  ASSeq* pSequence = a_rController.FindSequence(m_strSequence.GetString(), oFile.GetString());
  // A sequence that is not found makes the loop run zero times.
  for (TINT32 i = 0; pSequence && i < pSequence->GetNumTracks(); i++)
  {
    const TINT32 iKind = pSequence->GetTrackActorKind(i);
    const char* szName = ASSeqActorData::GetActorKindName(iKind);
    // A kind that already has an actor is skipped, so several tracks of one kind bind it once.
    if (iKind == ASSeq::KIND_MASTER || !szName || a_rController.GetActor(iKind)) continue;
    const size_t uiLength = strlen(szName);
    const TBOOL bCamera = T2String8::Compare(szName, "ss_camera") == 0 || (uiLength >= 8 && strcmp(szName + uiLength - 8, "_camerab") == 0) ||
                          (uiLength >= 7 && strcmp(szName + uiLength - 7, "_camerb") == 0);
    if (bCamera)
    {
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

void ASSeqState::OnInsertion()
{
  // The flag keeps a repeated insertion from being counted twice.
  if (!m_bCounted)
  {
    m_bCounted = TTRUE;
    Count(1);
  }
  AGameState::OnInsertion();
  ASSeqController* pController = ASSeqController::GetSingleton();
  if (!pController) return;
  pController->Activate(TTRUE);
  // The slots have to exist before BindActors reads and fills them.
  pController->CreateActorSlots(ASSeqActorData::NUM_ACTOR_KINDS);
  TString8 oFile(m_strLibrary);
  oFile += ".qmx";
  if (pController->LoadSequence(oFile.GetString(), m_vOrigin)) BindActors(*pController);
  if (m_bSetBlack) pController->GetFade()->SetBlack(TTRUE);
  if (m_uiByte)
  {
    pController->SetTitleCardText(m_strSequence.GetString());
    pController->ShowTitleCard(TTRUE);
  }
}

TBOOL ASSeqState::OnUpdate(TFLOAT a_fDeltaTime)
{
  m_fTime += a_fDeltaTime;
  ASSeqController* pController = ASSeqController::GetSingleton();
  if (!pController) return AGameState::OnUpdate(a_fDeltaTime);
  // Starting at insertion outranks the title card: the delay is 0 with that flag, otherwise 3
  // seconds with a card and 1 second without.
  const TFLOAT fDelay = m_bStartAtInsertion ? 0.0f : (m_uiByte ? START_DELAY_TITLE_CARD : START_DELAY);
  // The end test sits in the else branch, so it first runs on the update after the start. With 0.5
  // s steps and a 1 s delay, the second update starts the sequence and the third is the first that
  // can end it.
  if (!m_bStarted && m_fTime >= fDelay)
  {
    m_bStarted = TTRUE;
    pController->StartSequence(m_strSequence.GetString(), TNULL, 0.0f, m_iOption == 1 ? 0.1f : ASSeq::DEFAULT_SYNC_RATE);
  }
  else if (m_bStarted && !m_bEnded && !pController->IsSeqPlaying())
  {
    // Latched so that Remove is requested once, even if further updates arrive before the removal.
    m_bEnded = TTRUE;
    Remove();
  }
  return AGameState::OnUpdate(a_fDeltaTime);
}

void ASSeqState::OnRemoval()
{
  if (m_bCounted)
  {
    m_bCounted = TFALSE;
    Count(-1);
  }
  if (ASSeqController* pController = ASSeqController::GetSingleton())
  {
    pController->StopAll();
    // The slots are emptied before the units below are destroyed, so the controller holds no
    // pointer to a destroyed unit.
    pController->DestroyActorSlots();
    pController->GetAttachmentManager().Clear();
  }
  // The camera the scene took over films again.
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACameraHelper* pSSeqCamera = pCameras ? pCameras->GetCameraHelper(ACameraManager::CAMERAHELPER_SSEQ) : TNULL;
  // The view goes back only if the sequence camera is still current; a camera chosen by other code
  // meanwhile is kept.
  if (pSSeqCamera && pCameras->GetCurrentCameraHelper() == pSSeqCamera && pCameras->GetPreviousCameraHelper())
    pCameras->SetCameraHelper(pCameras->GetPreviousCameraHelper());
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  // Without m_bRemoveUnits the loop does nothing and the spawned units stay in the world; the list
  // is cleared either way.
  for (TINT32 i = 0; m_bRemoveUnits && pUnits && i < m_aCreatedUnits.Size(); i++) pUnits->DestroyUnit(m_aCreatedUnits[i]);
  m_aCreatedUnits.Clear();
  AGameState::OnRemoval();
}

void ASSeqState::Count(TINT32 a_iChange)
{
  // Counting lets sequence states overlap: going from 2 to 1 keeps the game mode's flag set, and
  // only reaching 0 clears it.
  ms_iNumActive += a_iChange;
  AGameMode::SetSequenceActive(ms_iNumActive > 0);
}
