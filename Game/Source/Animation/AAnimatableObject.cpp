/*
 * Drives one animated model: it holds the model instance and its controllers, plays named
 * animations through an animation interface, and can follow a parent's bone or a terrain locator.
 * Create has to succeed first, since Update does nothing until the created flag is set. An update
 * retries waiting requests, advances the animations, runs the controllers and then fires the
 * breakpoints that were reached. QueueAnimation lets the controllers veto a request, and a vetoed
 * one waits in a short queue. The setters and queries by name look up the running entry and return
 * a fixed fallback when there is none.
 */
#include "Animation/AAnimatableObject.h"

#include "Animation/AAnimController.h"
#include "Animation/AAnimControllerType.h"
#include "Animation/AAnimatableObjectType.h"
#include "Animation/AAnimationBreakpoint.h"
#include "Animation/AAnimationBreakpointCallback.h"
#include "Assets/AModel.h"
#include "Assets/AModelRepos.h"
#include "FSM/AMethodPointerNArgsRT.h"
#include "FSM/ATaggedObjectRef.h"
#include "Math/TMatrix44.h"
#include "Render/TAnimation.h"
#include "Render/TMaterial.h"
#include "Render/TMesh.h"
#include "Render/TModel.h"
#include "Render/TSceneObject.h"
#include "Render/TSkeleton.h"
#include "Services/ADebugDrawService.h"
#include "Terrain/ATerrainInterface.h"
#include "Terrain/ATerrainLocator.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnit.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TMissingData.h"
#include "Vorlen/TString8.h"

using namespace Vorlen;

AFunctionTable AAnimatableObject::ms_oFunctionTable(&TGetClass(AAnimatableObject), TNULL);

TDEFINE_CLASS_CREATE(AAnimatableObject)
TDEFINE_CLASS_RECORD(AAnimatableObject, TObject, 0, 1)

void AAnimatableObject::InitialiseClass()
{
  AFunctionTable& rTable = ms_oFunctionTable;
  rTable.Initialise(&AAnimatableObject::GetScriptInstance);
  // The strings are the names scripts use, and two differ from the methods: a script's
  // PlayAnimation is QueueAnimation, so false means the animation has not started, and its
  // IsAnimationFinished is IsAnimationStopped.
  rTable.AddFunction(AMakeMethodPointer("PlayAnimation", &AAnimatableObject::QueueAnimation));
  rTable.AddFunction(AMakeMethodPointer("IsAnimationFinished", &AAnimatableObject::IsAnimationStopped));
  rTable.AddFunction(AMakeMethodPointer("FinishAnimation", &AAnimatableObject::FinishAnimation));
  rTable.AddFunction(AMakeMethodPointer("SwitchToNamedAnimationSet", &AAnimatableObject::SwitchToNamedAnimationSet));
  rTable.AddFunction(AMakeMethodPointer("IsInCameraFrustum", &AAnimatableObject::IsInCameraFrustum));
}

void AAnimatableObject::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

void* AAnimatableObject::GetScriptInstance(AFunctionTable*, void* a_pContext)
{
  // A script call carries a reference to a unit, not to this object, so the unit's animatable
  // object is looked up. An empty context, a reference to nothing or an object that is no
  // AAnimatedUnit gives null.
  const ATaggedObjectRef* pContext = static_cast<const ATaggedObjectRef*>(a_pContext);
  TObject* pObject = pContext ? pContext->GetObject() : TNULL;
  if (!pObject || !pObject->IsA(&TGetClass(AAnimatedUnit))) return TNULL;
  return static_cast<AAnimatedUnit*>(pObject)->GetAnimatableObject();
}

AAnimatableObject::AAnimatableObject() : m_pUnit(TNULL), m_pType(TNULL), m_eFlags(0) {}

AAnimatableObject::~AAnimatableObject()
{
  // Controllers go first, because they point back to this object and reach its animation interface
  // through it.
  DeleteAnimControllers();
  if (AModelInstance* pInstance = m_pModelInstance.Get())
  {
    // The local reference holds the instance while the member is cleared, so the repository is
    // still given a live object.
    TObjectRef<AModelInstance> oInstance(pInstance);
    m_pModelInstance = TNULL;
    if (AModelRepos* pRepos = AModelRepos::GetSingleton()) pRepos->DestroyModelInstance(pInstance);
  }
  m_llAttachedObjects.Clear();
  m_vecQueuedAnims.Clear();
}

TBOOL AAnimatableObject::Create(AAnimatableObjectType* a_pType, AUnit* a_pUnit, TUINT8 a_uiCreateFlags)
{
  m_pUnit = a_pUnit;
  m_pType = a_pType;
  AModelRepos* pRepos = AModelRepos::GetSingleton();
  // On failure the unit and type stay stored, but the created flag is not set, so Update remains
  // idle.
  if (!a_pType || !a_pType->GetModel() || !pRepos) return TFALSE;
  m_pModelInstance = pRepos->InstantiateModel(a_pType->GetModel());
  AModelInstance* pInstance = m_pModelInstance.Get();
  if (!pInstance) return TFALSE;

  // Sunglasses are not lit by glow lights.
  if (T2String8::CompareNoCase(a_pType->GetName().GetString(), "sunglasses", 10) == 0) pInstance->SetUseLights(TFALSE);
  TSceneObject* pSceneObject = pInstance->GetSceneObject();
  if (pSceneObject)
  {
    pSceneObject->GetFadeParams().y = 1.0f;
    pSceneObject->EnableOpacity();
  }
  m_eFlags |= FLAG_CREATED;

  // Without a scene object the interface gets no skeleton instance; SwitchToNamedAnimationSet
  // tests for that case before it stops animations.
  m_oAnimationInterface.SetSkeletonInstance(pSceneObject ? pSceneObject->GetSkeletonInstance() : TNULL);
  m_oAnimationInterface.SetAnimationSet(a_pType->GetNumAnimationSets() > 0 ? a_pType->GetFirstAnimationSet().Get() : TNULL);

  // With the flag the controller list stays empty, so nothing can veto a request.
  if (!(a_uiCreateFlags & CREATEFLAG_NO_CONTROLLERS))
  {
    T2DList<AAnimControllerType>& rTypes = a_pType->GetAnimControllerTypes();
    for (auto it = rTypes.Begin(); it != rTypes.End(); ++it)
    {
      TClass* pControllerClass = it->GetControllerClass();
      if (!TVERIFY(TDebug_IsValidAddress( pControllerClass ))) continue;
      TObject* pCreated = pControllerClass->CreateObject();
      // The class comes from the type's data class, so the result is checked before the cast. A
      // wrong object is deleted and the null then skips this type, while the others are still
      // made.
      if (pCreated && !pCreated->IsA(&TGetClass(AAnimController)))
      {
        pCreated->Delete();
        pCreated = TNULL;
      }
      AAnimController* pAnimController = static_cast<AAnimController*>(pCreated);
      if (!TVERIFY(TDebug_IsValidAddress( pAnimController ))) continue;
      const TBOOL bCreated = pAnimController->Create(m_pUnit, this, &*it);
      TASSERT(TTRUE == bCreated);
      m_llAnimControllers.PushBack(pAnimController);
    }
  }

  // Comes last, so the type is told of an object whose instance, animation set and controllers are
  // in place.
  a_pType->OnObjectCreated(this);
  return TTRUE;
}

TBOOL AAnimatableObject::Update(TFLOAT a_fDeltaTime)
{
  if (!(m_eFlags & FLAG_CREATED)) return TTRUE;
  AVorlenAnimationInterface::AnimEventList oEvents;
  // Retried before the interface advances, so a request accepted now already moves in this update.
  // The controllers run after it and see the new animation times.
  UpdateQueuedAnimations();
  m_oAnimationInterface.Update(a_fDeltaTime, oEvents);
  UpdateAnimControllers(a_fDeltaTime);
  // The events were collected during the interface's update and are fired only now, so a
  // breakpoint that starts or stops animations does not do so in the middle of that pass.
  for (TINT32 i = 0; i < oEvents.GetNumEvents(); i++)
  {
    const AVorlenAnimationInterface::AnimEvent& rEvent = oEvents.GetEvent(i);
    if (rEvent.m_eType == AVorlenAnimationInterface::ANIMEVENT_BREAKPOINT && rEvent.m_pBreakpoint)
      rEvent.m_pBreakpoint->Fire(this, rEvent.m_fLateness);
  }
  return TTRUE;
}

void AAnimatableObject::UpdateAnimControllers(TFLOAT a_fDeltaTime)
{
  for (auto it = m_llAnimControllers.Begin(); it != m_llAnimControllers.End(); ++it)
    if (!it->IsDisabled()) it->OnUpdate(a_fDeltaTime);
}

// Requests

void AAnimatableObject::ReportMissing(const char* a_szKind, const TPString8& a_rName) const
{
  // "<type>/<name>": each object type has sets and animations of its own.
  TString8 oName;
  // A type "cow" without "milk_run_n" is reported as "cow/milk_run_n"; a null string becomes
  // empty.
  oName.Format("%s/%s", m_pType && m_pType->GetName().GetString() ? m_pType->GetName().GetString() : "", a_rName.GetString() ? a_rName.GetString() : "");
  TMissingData::Report(a_szKind, oName.GetString());
}

// Returns false only when a controller vetoes, which is what makes callers keep the request for
// later.
TBOOL AAnimatableObject::TryPlayAnimation(const TPString8& a_rName)
{
  ANamedAnimationSet* pSet = m_oAnimationInterface.GetCurrentAnimationSet();
  ANamedAnimation* pNamedAnimation = pSet ? pSet->GetNamedAnimation(a_rName) : TNULL;
  if (!pNamedAnimation)
  {
    // A type's unnamed set is the one made for a model without animations.
    if (pSet && !pSet->GetName().IsEmpty() && !a_rName.IsEmpty()) ReportMissing(TMissingData::ANIMATION, a_rName);
    // An unknown name counts as dealt with, so it is not queued: waiting would have it reported
    // again on each retry.
    return TTRUE;
  }
  TBOOL bAllowed = TTRUE;
  // The call stands left of the &&, so each enabled controller is asked even after another has
  // refused. One veto is enough.
  for (auto it = m_llAnimControllers.Begin(); it != m_llAnimControllers.End(); ++it)
    if (!it->IsDisabled()) bAllowed = it->OnAnimationRequested(pNamedAnimation) && bAllowed;
  if (bAllowed) m_oAnimationInterface.PlayAnimation(a_rName, -1.0f, TFALSE);
  return bAllowed;
}

TBOOL AAnimatableObject::QueueAnimation(const TPString8& a_rName)
{
  if (TryPlayAnimation(a_rName)) return TTRUE;
  // A third waiting request is refused.
  if (TVERIFY_TEXT(m_vecQueuedAnims.Size() != m_vecQueuedAnims.Capacity(), "m_vecQueuedAnims.Size() != m_vecQueuedAnims.CAPACITY", "TASSERT"))
    m_vecQueuedAnims.PushBack(a_rName);
  // False covers both a request that now waits and one that was dropped because the queue was
  // full.
  return TFALSE;
}

void AAnimatableObject::UpdateQueuedAnimations()
{
  TINT32 i = 0;
  // The index moves on only when an entry stays. With A and B waiting and A accepted, B moves into
  // slot 0 and is tried in the same pass.
  while (i < m_vecQueuedAnims.Size())
  {
    // A copy: the slot may be overwritten below.
    const TPString8 strName = m_vecQueuedAnims[i];
    if (TryPlayAnimation(strName))
      m_vecQueuedAnims.EraseFast(t_QueuedAnims::Iterator(&m_vecQueuedAnims, i));
    else
      i++;
  }
}

void AAnimatableObject::KillAllAnimations()
{
  // The waiting requests must go too, or the next update could start one of them right after
  // everything was stopped.
  m_vecQueuedAnims.Clear();
  m_oAnimationInterface.StopAllAnimations();
}

// Queries

AVorlenAnimationRef* AAnimatableObject::FindRunning(const TPString8& a_rName) const
{
  // Base animations come first, so a name that runs in both lists means the base entry to all
  // setters and queries that use this.
  if (AVorlenAnimationRef* pEntry = m_oAnimationInterface.FindAnimationInList(m_oAnimationInterface.GetBaseAnimations(), a_rName)) return pEntry;
  return m_oAnimationInterface.FindAnimationInList(m_oAnimationInterface.GetOverlayAnimations(), a_rName);
}

TBOOL AAnimatableObject::IsAnimationQueued(const TPString8& a_rName) const
{
  const AVorlenAnimationRef* pFirst = m_oAnimationInterface.GetBaseAnimations().Head();
  if (pFirst && pFirst->GetNamedAnimation())
  {
    // The head of the base list also counts for what it leads to: its own pending transition or,
    // without one, the automatic transition of its animation. If a roll leads on to "idle_lp",
    // then "idle_lp" is queued for as long as the roll is at the head.
    const ANamedAnimation::Transition* pTransition = pFirst->GetTransition();
    if (!pTransition) pTransition = pFirst->GetNamedAnimation()->GetAutoTransition();
    if (pTransition && pTransition->m_strTarget == a_rName) return TTRUE;
  }
  for (TINT32 i = 0; i < m_vecQueuedAnims.Size(); i++)
    if (m_vecQueuedAnims[i] == a_rName) return TTRUE;
  return TFALSE;
}

TBOOL AAnimatableObject::IsAnimationPlaying(const TPString8& a_rName, TFLOAT a_fMinWeight) const
{
  // With a minimum weight a base entry must have reached it and must not be blending out: at a
  // minimum of 0.5 a weight of 0.3 fails and 0.5 passes. A name without a base entry falls through
  // to the plain test, which looks at no weight.
  if (a_fMinWeight > 0.0f)
  {
    if (const AVorlenAnimationRef* pEntry = m_oAnimationInterface.FindAnimationInList(m_oAnimationInterface.GetBaseAnimations(), a_rName))
    {
      const TAnimation* pAnimation = m_oAnimationInterface.GetEngineAnimation(pEntry);
      return pAnimation && pAnimation->GetState() != TAnimation::STATE_BlendingOut &&
             m_oAnimationInterface.GetAnimationWeight(pEntry) >= a_fMinWeight;
    }
  }
  return m_oAnimationInterface.IsAnimationPlaying(a_rName, TFALSE);
}

TBOOL AAnimatableObject::IsAnimationStopped(const TPString8& a_rName) const
{
  // A vetoed request still waiting in the queue is not stopped, so a script that waits for the end
  // does not go on before the animation has even begun.
  return !IsAnimationQueued(a_rName) && !IsAnimationPlaying(a_rName, 0.0f);
}

TBOOL AAnimatableObject::FinishAnimation(const TPString8& a_rName)
{
  AVorlenAnimationRef* pEntry = FindRunning(a_rName);
  return pEntry ? m_oAnimationInterface.FinishAnimation(pEntry) : TFALSE;
}

TBOOL AAnimatableObject::WillAnimationContinue(const TPString8& a_rName, TFLOAT a_fSeconds) const
{
  const AVorlenAnimationRef* pEntry = FindRunning(a_rName);
  if (!pEntry) return TFALSE;
  // A looping animation has no end of its own, so the question becomes whether its present cycle
  // outlasts the given seconds.
  if (m_oAnimationInterface.IsAnimationLooping(pEntry)) return !m_oAnimationInterface.WillCycleEnd(pEntry, a_fSeconds);
  return !m_oAnimationInterface.WillAnimationEnd(pEntry, a_fSeconds);
}

TFLOAT AAnimatableObject::GetAnimationTime(const TPString8& a_rName) const
{
  const AVorlenAnimationRef* pEntry = FindRunning(a_rName);
  // 0 also stands for an animation that is not running, so callers that must tell this from the
  // first frame have to ask IsAnimationPlaying.
  return pEntry ? m_oAnimationInterface.GetAnimationTime(pEntry) : 0.0f;
}

TBOOL AAnimatableObject::SetAnimationTime(const TPString8& a_rName, TFLOAT a_fTime)
{
  AVorlenAnimationRef* pEntry = FindRunning(a_rName);
  return pEntry ? m_oAnimationInterface.SetAnimationTime(pEntry, a_fTime) : TFALSE;
}

TFLOAT AAnimatableObject::GetAnimationDuration(const TPString8& a_rName) const
{
  const AVorlenAnimationRef* pEntry = FindRunning(a_rName);
  return pEntry ? m_oAnimationInterface.GetAnimationDuration(pEntry) : 0.0f;
}

TFLOAT AAnimatableObject::GetAnimationProgress(const TPString8& a_rName) const
{
  const AVorlenAnimationRef* pEntry = FindRunning(a_rName);
  return pEntry ? m_oAnimationInterface.GetAnimationProgress(pEntry) : 0.0f;
}

TFLOAT AAnimatableObject::GetAnimationSpeed(const TPString8& a_rName) const
{
  const AVorlenAnimationRef* pEntry = FindRunning(a_rName);
  // Here -1 marks an animation that is not running, which keeps it apart from one paused at speed
  // 0.
  return pEntry ? m_oAnimationInterface.GetAnimationSpeed(pEntry) : -1.0f;
}

TBOOL AAnimatableObject::SetAnimationSpeed(const TPString8& a_rName, TFLOAT a_fSpeed)
{
  AVorlenAnimationRef* pEntry = FindRunning(a_rName);
  return pEntry ? m_oAnimationInterface.SetAnimationSpeed(pEntry, a_fSpeed) : TFALSE;
}

TBOOL AAnimatableObject::SetAnimationWeight(const TPString8& a_rName, TFLOAT a_fWeight)
{
  AVorlenAnimationRef* pEntry = FindRunning(a_rName);
  return pEntry ? m_oAnimationInterface.SetAnimationWeight(pEntry, a_fWeight) : TFALSE;
}

TBOOL AAnimatableObject::HasNamedAnimation(const TPString8& a_rName) const
{
  // Unlike a play request, this reports nothing when the name is missing, so it suits optional
  // animations.
  const ANamedAnimationSet* pSet = m_oAnimationInterface.GetCurrentAnimationSet();
  return pSet && pSet->GetNamedAnimation(a_rName);
}

TBOOL AAnimatableObject::SwitchToNamedAnimationSet(const TPString8& a_rSetName)
{
  // Each path returns true, so scripts cannot tell from the result whether the set has changed.
  if (!m_pType || m_pType->GetNumAnimationSets() == 0) return TTRUE;
  // A type without named sets has only the unnamed one, which serves any name.
  const ANamedAnimationSet* pFirst = m_pType->GetAnimationSetAt(0).Get();
  if (pFirst && !pFirst->GetName().IsEmpty() && !m_pType->FindAnimationSet(a_rSetName)) ReportMissing(TMissingData::ANIMATION_SET, a_rSetName);
  TObjectRef<ANamedAnimationSet> oSet = m_pType->GetAnimationSet(a_rSetName);
  // Asking for the set already in use leaves the running animations alone. A real change stops
  // them, since they were started from the old set.
  if (oSet.Get() != m_oAnimationInterface.GetCurrentAnimationSet())
  {
    m_oAnimationInterface.SetAnimationSet(oSet.Get());
    // An object whose model gave no instance has nothing playing.
    if (m_oAnimationInterface.GetSkeletonInstance()) m_oAnimationInterface.StopAllAnimations();
  }
  return TTRUE;
}

AAnimationBreakpointCallback* AAnimatableObject::FindBreakpoint(const TPString8& a_rName) const
{
  if (!m_pType) return TNULL;
  // Searches all sets of the type, not just the current one, and the first callback with the name
  // wins. The breakpoint belongs to the type's animations, so changing it affects other objects of
  // the same type.
  for (TINT32 s = 0; s < m_pType->GetNumAnimationSets(); s++)
  {
    const ANamedAnimationSet* pSet = m_pType->GetAnimationSetAt(s).Get();
    if (!pSet) continue;
    const ANamedAnimationSet::t_Animations& rAnimations = pSet->GetAnimations();
    for (auto it = rAnimations.Begin(); it != rAnimations.End(); ++it)
    {
      const ANamedAnimation* pNamedAnimation = it->second;
      if (!pNamedAnimation) continue;
      const T2DynamicVector<AAnimationBreakpoint*>& rBreakpoints = pNamedAnimation->GetBreakpoints();
      for (TINT32 b = 0; b < rBreakpoints.Size(); b++)
      {
        AAnimationBreakpoint* pBreakpoint = rBreakpoints[b];
        if (!pBreakpoint->IsA(&TGetClass(AAnimationBreakpointCallback))) continue;
        AAnimationBreakpointCallback* pCallback = static_cast<AAnimationBreakpointCallback*>(pBreakpoint);
        if (pCallback->GetName() == a_rName) return pCallback;
      }
    }
  }
  return TNULL;
}

void AAnimatableObject::DebugPrintAnimations() const
{
  ADebugDrawService& rLines = ADebugDrawService::Get();
  // Leaves before the lists are walked, so the call costs little while the statistics are off.
  if (!rLines.IsStatsActive()) return;
  const AVorlenAnimationInterface& rInterface = m_oAnimationInterface;
  for (const AVorlenAnimationInterface::t_AnimationList* pList : {&rInterface.GetBaseAnimations(), &rInterface.GetOverlayAnimations()})
  {
    const char* szList = pList == &rInterface.GetBaseAnimations() ? "Base" : "Overlay";
    for (auto it = pList->Begin(); it != pList->End(); ++it)
    {
      const AVorlenAnimationRef* pEntry = &*it;
      const ANamedAnimation* pNamedAnimation = pEntry->GetNamedAnimation();
      if (!pNamedAnimation) continue;
      rLines.PrintStat(DEBUG_TEXT_CATEGORY, DEBUG_TEXT_COLOUR, "[%s] %s (%s) [Time = %.3f / %.3f] [Weight = %.3f] [Speed = %g] (%s) [Next Break = %d]",
                    szList, pNamedAnimation->GetName().GetString(), pNamedAnimation->GetExportedName().GetString(),
                    double(rInterface.GetAnimationTime(pEntry)), double(rInterface.GetAnimationDuration(pEntry)),
                    double(rInterface.GetAnimationWeight(pEntry)), double(rInterface.GetAnimationSpeed(pEntry)),
                    rInterface.IsAnimationLooping(pEntry) ? "Loop" : "Once", pEntry->GetNextBreakpoint());
    }
  }
}

// Model instance, visibility and looks

void AAnimatableObject::SetVisible(TBOOL a_bVisible, TBOOL a_bRecursive)
{
  // A missing instance trips the check here, while SetOpacity passes over it silently. The
  // attached objects are still handled in both.
  if (TVERIFY(TDebug_IsValidAddress( m_pModelInstance ))) m_pModelInstance->SetVisible(a_bVisible);
  if (!a_bRecursive) return;
  // Passing true on reaches objects attached to attached objects as well. Without recursion they
  // keep their own visibility.
  for (auto it = m_llAttachedObjects.Begin(); it != m_llAttachedObjects.End(); ++it) it->SetVisible(a_bVisible, TTRUE);
}

void AAnimatableObject::SetOpacity(TFLOAT a_fOpacity, TBOOL a_bRecursive)
{
  if (AModelInstance* pInstance = m_pModelInstance.Get()) pInstance->SetOpacity(a_fOpacity);
  if (!a_bRecursive) return;
  for (auto it = m_llAttachedObjects.Begin(); it != m_llAttachedObjects.End(); ++it) it->SetOpacity(a_fOpacity, TTRUE);
}

void AAnimatableObject::SetModelInstanceFlag1(TBOOL a_bOn)
{
  if (TVERIFY(TDebug_IsValidAddress( m_pModelInstance ))) m_pModelInstance->SetInView(a_bOn);
}

TBOOL AAnimatableObject::IsInCameraFrustum()
{
  const AModelInstance* pInstance = m_pModelInstance.Get();
  // Reads a stored flag and does no camera test, so the answer is as recent as the last time the
  // flag was set.
  return pInstance && (pInstance->GetFlags() & AModelInstance::FLAG_IN_VIEW) != 0;
}

void AAnimatableObject::SetModelMaterialsFlag(TBOOL a_bOn)
{
  AModelInstance* pInstance = m_pModelInstance.Get();
  if (!pInstance) return;
  if (TModel* pModel = pInstance->GetLoadedModel())
  {
    // Goes through all levels of detail, so the flag holds whichever level is drawn. A level
    // without a mesh array is passed over by the loop condition.
    for (TINT32 l = 0; l < pModel->GetNumLODs(); l++)
    {
      const TModelLOD& rLOD = pModel->GetLOD(TUINT32(l));
      for (TINT32 m = 0; rLOD.m_ppMeshes && m < rLOD.m_iNumMeshes; m++)
      {
        TMaterial* pMaterial = rLOD.m_ppMeshes[m] ? rLOD.m_ppMeshes[m]->GetMaterial() : TNULL;
        if (pMaterial) pMaterial->SetFlags(8, a_bOn);
      }
    }
  }
  // Set on the instance even when no model is loaded and the materials could not be reached.
  pInstance->SetSecondPass(a_bOn);
}

TBOOL AAnimatableObject::ApplyTextureSwap(TINT32 a_iIndex, TBOOL a_bWithLight)
{
  if (!m_pType) return TFALSE;
  const char* szMaterial = m_pType->GetTextureSwapMaterial();
  const char* szTexture = m_pType->GetTextureSwapTexture(a_iIndex);
  const char* szLight = a_bWithLight ? m_pType->GetTextureSwapLight(a_iIndex) : TNULL;
  AModelInstance* pInstance = m_pModelInstance.Get();
  // Material, texture and instance are required; the light texture may be null, and the swap then
  // goes ahead without one.
  if (!szMaterial || !szTexture || !pInstance) return TFALSE;
  pInstance->ChangeTexture(szTexture, szMaterial, szLight);
  return TTRUE;
}

// Attachments

void AAnimatableObject::SetAttachmentOffset(const TVector4& a_rOffset, const TQuaternion& a_rRotation)
{
  m_oAttachmentInfo.oOffset = a_rOffset;
  m_oAttachmentInfo.oRotation = a_rRotation;
}

// Builds parent * bone * offset, then multiplies by the inverse of the child bone if one is set.
// Without rotations, a parent at (10, 0, 0), a bone at (0, 2, 0) and an offset of (0, 0, 1) put
// the object at (10, 2, 1).
void AAnimatableObject::UpdateAttachmentTransform()
{
  AAnimatableObject* pParent = m_oAttachmentInfo.pParentObject;
  AModelInstance* pInstance = m_pModelInstance.Get();
  AModelInstance* pParentInstance = pParent ? pParent->m_pModelInstance.Get() : TNULL;
  if (!pInstance || !pParentInstance) return;

  // Without a parent bone the parent's origin holds the object.
  TMatrix44 oBone = TMatrix44::IDENTITY;
  if (m_oAttachmentInfo.iParentBone >= 0) pParentInstance->GetBoneLocalMatrix(m_oAttachmentInfo.iParentBone, oBone);
  TMatrix44 oParent;
  pParentInstance->GetLocalMatrix(oParent);
  TMatrix44 oWorld;
  oWorld.Multiply(oParent, oBone);

  TMatrix44 oOffset;
  oOffset.SetFromQuaternion(m_oAttachmentInfo.oRotation);
  oOffset.SetTranslation(TVector4(m_oAttachmentInfo.oOffset.x, m_oAttachmentInfo.oOffset.y, m_oAttachmentInfo.oOffset.z, 1.0f));
  TMatrix44 oResult;
  oResult.Multiply(oWorld, oOffset);

  // The child's own bone, not its origin, is to sit on the attachment point. With a child bone at
  // (0, 0.5, 0) the object moves to (10, 1.5, 1), and the bone lands on (10, 2, 1).
  if (m_oAttachmentInfo.iChildBone != -1)
  {
    TMatrix44 oChildBone;
    pInstance->GetBoneLocalMatrix(m_oAttachmentInfo.iChildBone, oChildBone);
    // This kind of inverse holds only for rotation and translation, so the bone matrix must carry
    // no scale.
    oChildBone.InvertOrthogonal();
    // Copied because oResult is about to be overwritten by the product it takes part in.
    oWorld = oResult;
    oResult.Multiply(oWorld, oChildBone);
  }
  pInstance->SetTransform(oResult);
}

void AAnimatableObject::UpdateAttachments()
{
  // Moves direct children only, from this object's present transform. The object must therefore be
  // placed first, and a child with attachments of its own needs its own call afterwards.
  for (auto it = m_llAttachedObjects.Begin(); it != m_llAttachedObjects.End(); ++it) it->UpdateAttachmentTransform();
}

TBOOL AAnimatableObject::IsAttachedAtBone(AAnimatableObject* a_pChild, const TPString8& a_rBoneName)
{
  const TINT32 iBone = a_pChild->m_oAttachmentInfo.iParentBone;
  AModelInstance* pInstance = m_pModelInstance.Get();
  TSkeleton* pSkeleton = pInstance ? pInstance->GetSkeleton() : TNULL;
  // An object held at the parent's origin has a negative bone index and so matches no bone name.
  if (!pSkeleton || iBone < 0 || iBone >= pSkeleton->GetBoneCount()) return TFALSE;
  const TSkeletonBone* pBone = pSkeleton->GetBone(iBone);
  const TUINT32 uiLength = a_rBoneName.GetString8().Length();
  // Comparing lengths first keeps "hand" from matching "hand_l"; upper and lower case are treated
  // alike.
  return pBone->GetNameLength() == uiLength && T2String8::CompareNoCase(pBone->GetName(), a_rBoneName.GetString(), uiLength) == 0;
}

TBOOL AAnimatableObject::HasTypeName(const AAnimatableObject* a_pObject, const TPString8& a_rTypeName)
{
  return a_pObject->m_pType && a_pObject->m_pType->GetName() == a_rTypeName;
}

AAnimatableObject* AAnimatableObject::FindAttachedObjectByBoneName(const TPString8& a_rBoneName)
{
  // Several objects may share a bone; the first in the list is returned.
  for (auto it = m_llAttachedObjects.Begin(); it != m_llAttachedObjects.End(); ++it)
    if (IsAttachedAtBone(&*it, a_rBoneName)) return &*it;
  return TNULL;
}

AAnimatableObject* AAnimatableObject::FindAttachedObjectByBoneIndex(TINT32 a_iBone)
{
  for (auto it = m_llAttachedObjects.Begin(); it != m_llAttachedObjects.End(); ++it)
    if (it->m_oAttachmentInfo.iParentBone == a_iBone) return &*it;
  return TNULL;
}

AAnimatableObject* AAnimatableObject::FindAttachedObjectByTypeName(const TPString8& a_rTypeName)
{
  for (auto it = m_llAttachedObjects.Begin(); it != m_llAttachedObjects.End(); ++it)
    if (HasTypeName(&*it, a_rTypeName)) return &*it;
  return TNULL;
}

void AAnimatableObject::SetAttachedVisibleByTypeName(const TPString8& a_rTypeName, TBOOL a_bVisible, TBOOL a_bRecursive)
{
  // Affects all attached objects of the type, where FindAttachedObjectByTypeName stops at the
  // first.
  for (auto it = m_llAttachedObjects.Begin(); it != m_llAttachedObjects.End(); ++it)
    if (HasTypeName(&*it, a_rTypeName)) it->SetVisible(a_bVisible, a_bRecursive);
}

void AAnimatableObject::SetAttachedVisibleByBoneName(const TPString8& a_rBoneName, TBOOL a_bVisible, TBOOL a_bRecursive)
{
  for (auto it = m_llAttachedObjects.Begin(); it != m_llAttachedObjects.End(); ++it)
    if (IsAttachedAtBone(&*it, a_rBoneName)) it->SetVisible(a_bVisible, a_bRecursive);
}

void AAnimatableObject::SetLocator(const char* a_szLocatorName)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  // A null name or a missing terrain clears the locator, and UpdateLocatorTransform then leaves
  // the model where it is.
  m_oAttachmentInfo.pLocator = pTerrain && a_szLocatorName ? pTerrain->FindLocator(a_szLocatorName) : TNULL;
}

void AAnimatableObject::UpdateLocatorTransform()
{
  if (m_pUnit)
  {
    // While an interior steer has its speech-dialog flag set, the locator does not move the model.
    ASteer* pSteer = m_pUnit->GetSteer();
    if (pSteer && pSteer->IsA(&TGetClass(AInteriorSteer)) && (static_cast<AInteriorSteer*>(pSteer)->GetFlags() & AInteriorSteer::FLAG_SPEECH_DIALOG))
      return;
  }
  const ATerrainLocator* pLocator = m_oAttachmentInfo.pLocator;
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  AModelInstance* pInstance = m_pModelInstance.Get();
  if (!pLocator || !pTerrain || !pInstance) return;
  TMatrix44 oLocator;
  pLocator->GetMatrix(oLocator);
  // The locator list's space; none without a loaded terrain.
  TMatrix44 oList = TMatrix44::IDENTITY;
  if (ATerrainLocatorList* pList = pTerrain->GetVIS() ? pTerrain->GetLocatorList() : TNULL) pList->GetTransform().GetLocalMatrixImp(oList);
  TMatrix44 oResult;
  // The locator's matrix is relative to its list, so the list's transform goes on the left.
  // Without rotations, a list at (100, 0, 0) and a locator at (5, 0, 2) give (105, 0, 2).
  oResult.Multiply(oList, oLocator);
  pInstance->SetTransform(oResult);
}

// Controllers

void AAnimatableObject::SetAnimControllersDisabled(TBOOL a_bDisabled)
{
  // A disabled controller gets no updates and is not asked about requests, so it cannot veto
  // either.
  for (auto it = m_llAnimControllers.Begin(); it != m_llAnimControllers.End(); ++it) it->SetDisabled(a_bDisabled);
}

AAnimController* AAnimatableObject::FindAnimController(const TClass* a_pClass) const
{
  // Compares the exact class: asking for ACharacterAnimController does not find an
  // AAlienAnimController, although it derives from it.
  for (auto it = m_llAnimControllers.Begin(); it != m_llAnimControllers.End(); ++it)
    if (it->GetClass() == a_pClass) return &*it;
  return TNULL;
}

void AAnimatableObject::DeleteAnimControllers()
{
  while (AAnimController* pController = m_llAnimControllers.Head())
  {
    // The list node is part of the controller, so it is unlinked before the controller is deleted.
    // That also brings up the next head, which is what ends the loop.
    pController->Remove();
    pController->Delete();
  }
}
