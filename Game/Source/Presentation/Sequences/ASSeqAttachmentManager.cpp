/*
 * Turns sequence commands into a posed model that moves other actors with its bones. A
 * parentNode_Config command creates and places the model, attachToParentNode records an actor with
 * a bone ID of that model, and an animation command starts the motion that UpdateCommand then
 * times. Between commands, the renderer's animation-update event advances the skeleton and hands
 * each recorded actor its bone matrix. The model must be configured before actors are attached,
 * because bone names are resolved against the current model at that moment and stored as numbers.
 */
#include "Presentation/Sequences/ASSeqAttachmentManager.h"

#include "Animation/AAnimatableObject.h"
#include "Assets/AModel.h"
#include "Assets/AModelInstance.h"
#include "Assets/AModelRepos.h"
#include "FSM/ASSeqCommand.h"
#include "Presentation/Sequences/ASSeq.h"
#include "Presentation/Sequences/ASSeqController.h"
#include "Render/ARenderer.h"
#include "Render/TAnimation.h"
#include "Render/TSkeleton.h"
#include "Render/TSkeletonInstance.h"
#include "Services/AMiniGameService.h"
#include "Terrain/ATerrainInterface.h"
#include "Terrain/ATerrainLocatorList.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/ASSeqActorData.h"
#include "Units/Core/AUnitActor.h"
#include "Units/Core/AUnitManager.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TString8.h"
#include "Vorlen/TSystemManager.h"

using namespace Vorlen;

TDEFINE_CLASS(ASSeqAttachmentManager, TObject, 0, 1)

namespace {

// One path component, lower-cased, after "data\models\"; empty when the name is not one component.
TString8 SSeqModelPath(const char* a_szModel)
{
  // A name with a separator, or "..", yields the empty path, which makes Configure return before
  // it touches the current model or the table.
  if (!a_szModel || !*a_szModel || strchr(a_szModel, '/') || strchr(a_szModel, '\\') || strcmp(a_szModel, "..") == 0) return TString8();
  TString8 oPath("data\\models\\");
  oPath += a_szModel;
  oPath.MakeLower();
  return oPath;
}

}  // namespace

ASSeqAttachmentManager::ASSeqAttachmentManager() : m_pModelInstance(TNULL), m_iNumAttachments(0), m_pAnimation(TNULL), m_vOrigin(0.0f, 0.0f, 0.0f, 0.0f)
{
  ResetTable();
}

ASSeqAttachmentManager::~ASSeqAttachmentManager()
{
  // The listener was connected with this object as its caller pointer, so it has to be cut before
  // the object goes.
  m_oAnimationListener.Disconnect();
}

void ASSeqAttachmentManager::ResetTable()
{
  for (Attachment& rEntry : m_aAttachments) rEntry = {TNULL, -1};
  m_iNumAttachments = 0;
}

// The search for an existing entry comes before the capacity test, so an actor already in a full
// table can still change its bone. A new actor beyond the 25th is dropped without notice.
void ASSeqAttachmentManager::Attach(ASSeqActorInterface* a_pActor, TINT32 a_iBone)
{
  for (TINT32 i = 0; i < m_iNumAttachments; i++)
  {
    if (m_aAttachments[i].m_pActor != a_pActor) continue;
    m_aAttachments[i].m_iBone = a_iBone;
    return;
  }
  if (m_iNumAttachments >= MAX_ATTACHMENTS) return;
  m_aAttachments[m_iNumAttachments++] = {a_pActor, a_iBone};
}

void ASSeqAttachmentManager::Detach(const ASSeqActorInterface* a_pActor)
{
  for (TINT32 i = 0; i < m_iNumAttachments; i++)
  {
    if (m_aAttachments[i].m_pActor != a_pActor) continue;
    // Entries stay packed in slots 0 to m_iNumAttachments - 1, which the loops rely on. Detaching
    // A from A, B, C leaves B, C and clears slot 2.
    for (TINT32 j = i; j + 1 < m_iNumAttachments; j++) m_aAttachments[j] = m_aAttachments[j + 1];
    m_aAttachments[--m_iNumAttachments] = {TNULL, -1};
    return;
  }
}

// String 3 selects the named command and strings 4 and 5 are its arguments; an animation command
// has its animation name in string 4. Named commands do all their work here and return TTRUE,
// while an animation returns TFALSE and is timed by UpdateCommand. With no model it also returns
// TFALSE, and UpdateCommand then answers TTRUE at once.
TBOOL ASSeqAttachmentManager::StartCommand(TINT32 a_eType, const ASSeqCommand* a_pCommand)
{
  if (!a_pCommand) return TTRUE;
  if (a_eType == SSEQCMD_ANIMATION)
  {
    if (!m_pModelInstance) return TFALSE;
    PlayAnimation(a_pCommand->GetString(4));
    return TFALSE;
  }
  if (a_eType != SSEQCMD_NAMED) return TTRUE;
  const char* szName = a_pCommand->GetString(3);
  if (T2String8::Compare(szName, "parentNode_Config") == 0)
    Configure(a_pCommand->GetString(4));
  else if (T2String8::Compare(szName, "attachToParentNode") == 0)
    AttachToParentNode(a_pCommand->GetString(4), a_pCommand->GetString(5));
  return TTRUE;
}

void ASSeqAttachmentManager::PlayAnimation(const char* a_szName)
{
  TSkeletonInstance* pSkeleton = m_pModelInstance->GetSkeletonInstance();
  if (!pSkeleton) return;
  if (m_pAnimation && m_pAnimation->IsActive()) pSkeleton->RemoveAnimation(m_pAnimation, 0.0f);
  m_pAnimation = TNULL;
  // A missing name or skeleton, or a name the skeleton does not know, leaves m_pAnimation null.
  // The state still becomes STATE_ANIMATING, and the next UpdateAnimation reports the end because
  // there is no sequence to time.
  const TINT32 iSequence = a_szName && pSkeleton->GetSkeleton() ? pSkeleton->GetSkeleton()->GetSequenceID(a_szName, 0) : -1;
  if (iSequence >= 0)
  {
    m_pAnimation = pSkeleton->AddAnimation(TUINT16(iSequence), 1.0f, 0.0f);
    if (m_pAnimation) m_pAnimation->SetSpeed(1.0f);
  }
  m_eState = STATE_ANIMATING;
}

void ASSeqAttachmentManager::Configure(const char* a_szModel)
{
  const TString8 oPath = SSeqModelPath(a_szModel);
  AModelRepos* pModels = AModelRepos::GetSingleton();
  if (oPath.Length() == 0 || !pModels) return;
  const TPString8 oName(oPath.GetString());
  AModel* pLoaded = pModels->GetModel(oName);
  if (m_pModelInstance)
  {
    // Stored bone IDs belong to the model they were looked up on, so the table is emptied even
    // when the same model is configured again. Actors must then be attached anew.
    ResetTable();
    AModel* pCurrent = m_pModelInstance->GetModel();
    // The current instance is replaced only when the repository returns a different model; if it
    // returns none, the old one stays and is merely placed again.
    if (pLoaded && pLoaded != pCurrent)
    {
      DestroyModel();
      m_pModelInstance = pModels->InstantiateNewModel(oName, TNULL);
    }
  }
  else
    m_pModelInstance = pModels->InstantiateNewModel(oName, TNULL);
  PlaceModel();
}

// Configure is the one caller, so a changed m_vOrigin or sequence transform takes effect at the
// next parentNode_Config.
void ASSeqAttachmentManager::PlaceModel()
{
  if (!m_pModelInstance) return;
  if (m_pSequence && m_pSequence->HasTransform())
  {
    TMatrix44 oMatrix = TMatrix44::IDENTITY;
    ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
    ATerrainLocatorList* pLocators = pTerrain ? pTerrain->GetLocatorList() : TNULL;
    // The sequence transform is combined with the terrain locator transform, or with identity when
    // there is no terrain or locator list. The origin is then added on top as a plain offset.
    oMatrix.Multiply(pLocators ? pLocators->GetTransform().GetMatrix() : TMatrix44::IDENTITY, m_pSequence->GetTransform());
    TVector4& rTranslation = oMatrix.GetTranslation();
    rTranslation.x += m_vOrigin.x;
    rTranslation.y += m_vOrigin.y;
    rTranslation.z += m_vOrigin.z;
    m_pModelInstance->SetTransform(oMatrix);
    return;
  }
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  // Without a sequence transform the model gets a quarter turn about X (pi/2) and stands at the
  // origin. The translation is built with w = 1 because m_vOrigin starts with w = 0.
  oMatrix.RotateX(1.5707964f);
  oMatrix.SetTranslation(TVector4(m_vOrigin.x, m_vOrigin.y, m_vOrigin.z, 1.0f));
  m_pModelInstance->SetTransform(oMatrix);
}

void ASSeqAttachmentManager::AttachToParentNode(const char* a_szKind, const char* a_szBone)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  AUnit* pUnit = pUnits ? pUnits->FindActorByKind(ASSeqActorData::GetActorKind(a_szKind)) : TNULL;
  // The class check is what makes the downcast below valid; a unit of another class is not
  // attached.
  if (!pUnit || !pUnit->IsA(&TGetClass(AUnitActor))) return;
  AUnitActor* pActor = static_cast<AUnitActor*>(pUnit);
  if (AAnimatableObject* pObject = pActor->GetAnimatableObject()) pObject->DeleteAnimControllers();

  TString8 oBone(a_szBone ? a_szBone : "");
  ASSeqController* pController = ASSeqController::GetSingleton();
  const char* szPlaying = pController ? pController->GetPlayingSequenceName() : TNULL;
  AMiniGameService* pMiniGames = AMiniGameService::GetLive();
  // In this one sequence and level the raccoon bone names are exchanged for coyote ones. The
  // comparison is case-sensitive, so it has to run before MakeLower: "CH_Actor_GenRac02" becomes
  // "CH_Actor_GenCoy02" and is looked up as "ch_actor_gencoy02".
  if (szPlaying && T2String8::Compare(szPlaying, "SSCCDef_ChickCoopDefender") == 0 && pMiniGames && pMiniGames->GetLevelIndex() == 1)
  {
    static const char* const s_aSwaps[3][2] = {
        {"CH_Actor_GenRac01", "CH_Actor_GenCoy01"}, {"CH_Actor_GenRac02", "CH_Actor_GenCoy02"}, {"CH_Actor_GenRac03", "CH_Actor_GenCoy03"}};
    for (const auto& rSwap : s_aSwaps)
      if (T2String8::Compare(oBone.GetString(), rSwap[0]) == 0) oBone = rSwap[1];
  }
  oBone.MakeLower();
  // With no model the bone is -1. The actor is still recorded, but PlaceAttachments skips it.
  const TINT32 iBone = m_pModelInstance ? m_pModelInstance->GetBoneID(TPString8(oBone.GetString())) : -1;
  Attach(pActor, iBone);
}

TBOOL ASSeqAttachmentManager::UpdateCommand(TINT32, const ASSeqCommand* a_pCommand, TFLOAT a_fDeltaTime)
{
  if (!m_pModelInstance || m_eState != STATE_ANIMATING) return TTRUE;
  if (!UpdateAnimation(a_pCommand, a_fDeltaTime)) return TFALSE;
  m_eState = STATE_IDLE;
  return TTRUE;
}

TBOOL ASSeqAttachmentManager::UpdateAnimation(const ASSeqCommand* a_pCommand, TFLOAT a_fDeltaTime)
{
  TAnimation* pAnimation = m_pAnimation;
  const TSkeletonSequence* pSequence = pAnimation ? pAnimation->GetSequence() : TNULL;
  // An animation that never started has nothing to time.
  if (!pSequence) return TTRUE;
  // A blend-out counts as finished when this step would use up the remaining weight: weight 0.1,
  // step 0.05 and blend-out 0.25 give 0.1 - 0.2, below zero. A blend-out time of 0 is tested first
  // to avoid the division.
  if (pAnimation->GetState() == TAnimation::STATE_BlendingOut)
  {
    const TFLOAT fBlendOut = pAnimation->GetBlendOutTime();
    if (fBlendOut == 0.0f || pAnimation->GetWeight() - a_fDeltaTime / fBlendOut <= 0.0f) return TTRUE;
  }
  // Integer 5 is the repeat count, with anything below 1 played once. A count of 2 and a duration
  // of 0.25 end the command when the sequence time reaches 0.5; the small tolerance lets a time of
  // exactly 0.5 count.
  TINT32 iRepeats = a_pCommand ? a_pCommand->GetInt(5) : 1;
  if (iRepeats < 1) iRepeats = 1;
  if (pAnimation->GetSeqTime() <= TFLOAT(iRepeats) * pSequence->GetDuration() - 0.00000011920929f) return TFALSE;
  if (TSkeletonInstance* pSkeleton = m_pModelInstance->GetSkeletonInstance()) pSkeleton->RemoveAnimation(pAnimation, 0.0f);
  // With the pointer cleared, OnAnimationUpdate returns early, so attached actors keep their last
  // placement until another animation starts.
  m_pAnimation = TNULL;
  return TTRUE;
}

// Only a running animation command is stopped. The model and the attachment table survive, so a
// later command can go on using them.
void ASSeqAttachmentManager::StopCommand()
{
  if (m_eState != STATE_ANIMATING) return;
  TSkeletonInstance* pSkeleton = m_pModelInstance ? m_pModelInstance->GetSkeletonInstance() : TNULL;
  if (pSkeleton) pSkeleton->RemoveAllAnimations();
  m_eState = STATE_IDLE;
  m_pAnimation = TNULL;
}

TBOOL ASSeqAttachmentManager::SetSequence(TBOOL a_bAttach, ASSeq* a_pSequence, TINT32)
{
  m_pSequence = a_pSequence;
  m_eState = STATE_IDLE;
  if (a_bAttach)
  {
    ARenderer* pRenderer = ARenderer::GetSingleton();
    if (pRenderer) m_oAnimationListener.Connect(pRenderer->GetAnimationUpdateStartEmitter(), this, &OnAnimationUpdate, 0);
    m_bAttached = TTRUE;
    return TTRUE;
  }
  // Detaching from a sequence drops the actors and the event but keeps the model; Clear is what
  // releases it.
  ResetTable();
  m_oAnimationListener.Disconnect();
  m_bAttached = TFALSE;
  return TTRUE;
}

TBOOL ASSeqAttachmentManager::OnAnimationUpdate(void* a_pCaller, void*, void*)
{
  ASSeqAttachmentManager* pThis = static_cast<ASSeqAttachmentManager*>(a_pCaller);
  if (!pThis->m_pModelInstance || !pThis->m_pAnimation) return TTRUE;
  if (TSkeletonInstance* pSkeleton = pThis->m_pModelInstance->GetSkeletonInstance())
  {
    // The skeleton is advanced before the actors are placed, so they follow the pose of this
    // update and not the previous one. Without a scheduler the time stands still, yet the pose is
    // refreshed and the actors are placed.
    if (TScheduler* pScheduler = g_oSystemManager.GetScheduler()) pSkeleton->UpdateTime(pScheduler->GetCurrentDeltaTime());
    pSkeleton->UpdateState(TFALSE);
  }
  pThis->PlaceAttachments();
  return TTRUE;
}

void ASSeqAttachmentManager::PlaceAttachments()
{
  if (!m_pModelInstance) return;
  for (TINT32 i = 0; i < m_iNumAttachments; i++)
  {
    // An attachment at a bone the model lacks stays where it is.
    if (m_aAttachments[i].m_iBone < 0 || !m_aAttachments[i].m_pActor) continue;
    TMatrix44 oMatrix;
    m_pModelInstance->GetBoneWorldMatrix(m_aAttachments[i].m_iBone, oMatrix);
    m_aAttachments[i].m_pActor->SetParentTransform(oMatrix);
  }
}

// The attachment table is left alone here, so callers must empty it themselves, as Configure and
// Clear do.
void ASSeqAttachmentManager::DestroyModel()
{
  if (!m_pModelInstance) return;
  if (TSkeletonInstance* pSkeleton = m_pModelInstance->GetSkeletonInstance()) pSkeleton->RemoveAllAnimations();
  m_pAnimation = TNULL;
  AModelRepos* pModels = AModelRepos::GetSingleton();
  // The name is read through the instance, so it must be copied before the instance is destroyed.
  // The model is unloaded only after its instance is gone.
  const TPString8 oName = m_pModelInstance->GetModel() ? m_pModelInstance->GetModel()->GetName() : TPString8();
  if (pModels)
  {
    pModels->DestroyModelInstance(m_pModelInstance);
    if (!oName.IsEmpty()) pModels->UnloadModel(oName, TFALSE);
  }
  m_pModelInstance = TNULL;
}

void ASSeqAttachmentManager::Clear()
{
  DestroyModel();
  ResetTable();
}
