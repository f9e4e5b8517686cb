/*
 * Films a scripted sequence through the bones of an animated camera model. LoadCameraModel creates
 * the model and connects to the renderer's animation update, which advances the skeleton; the
 * sequence's commands then arrive through the actor, and UpdateActor copies the bone's place to
 * the camera while an animation plays. Update runs the field-of-view ramp separately. SetActive
 * works only while a model is loaded, so it has to be switched on after LoadCameraModel and off
 * before OnDetach destroys the model. The chosen terrain section is static and therefore shared by
 * all helpers.
 */
#include "Cameras/ASSeqCameraHelper.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "Assets/AModel.h"
#include "Assets/AModelInstance.h"
#include "Assets/AModelRepos.h"
#include "Cameras/ACamera.h"
#include "FSM/ASSeqCommand.h"
#include "Presentation/Sequences/ASSeq.h"
#include "Render/ARenderer.h"
#include "Render/TAnimation.h"
#include "Render/TSkeleton.h"
#include "Render/TSkeletonInstance.h"
#include "Render/TTransformObject.h"
#include "Terrain/ATerrainInterface.h"
#include "Terrain/ATerrainLocatorList.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ASSeqCameraHelper, ACameraHelper, 0, 1)

const char* ASSeqCameraHelper::ms_szTerrainSectionName = TNULL;
char ASSeqCameraHelper::ms_szTerrainSection[ASSeqCameraHelper::NAME_SIZE] = {};

namespace {

constexpr TFLOAT kSSeqCameraQuarterTurn = 1.5707964f;
constexpr TFLOAT kSSeqCameraHalfTurn = 3.1415927f;
constexpr double kSSeqCameraDegrees = 0.017453292;
constexpr TFLOAT kSSeqCameraRampDegrees = 0.01745329f;

// Without a scheduler the step is 0, so the skeleton is still updated but its time stands still.
TFLOAT SSeqCameraDelta()
{
  TScheduler* pScheduler = g_oSystemManager.GetScheduler();
  return pScheduler ? pScheduler->GetCurrentDeltaTime() : 0.0f;
}

// A bone's name in lower case, in a buffer of the caller's.
const char* SSeqCameraLower(const char* a_szName, char* a_szOut, size_t a_uiSize)
{
  // The bound i + 1 < a_uiSize keeps one byte for the terminator: a 64-byte buffer takes 63
  // characters and cuts the rest. A null name gives an empty string. Only A to Z are changed.
  size_t i = 0;
  for (; a_szName && a_szName[i] && i + 1 < a_uiSize; i++)
    a_szOut[i] = (a_szName[i] >= 'A' && a_szName[i] <= 'Z') ? char(a_szName[i] - 'A' + 'a') : a_szName[i];
  a_szOut[i] = 0;
  return a_szOut;
}

// False, with a warning, for a value of a camera command that is not a
// finite number: the command is refused.
TBOOL SSeqCameraFinite(const char* a_szCommand, std::initializer_list<TFLOAT> a_oValues)
{
  for (TFLOAT fValue : a_oValues)
    if (!std::isfinite(fValue))
    {
      TUtil::Log(TUtil::LogType_Warning, "Sequence camera: \"%s\" refused, a value is not a finite number\n", a_szCommand);
      return TFALSE;
    }
  return TTRUE;
}

}  // namespace

// The actor's constructor only stores the reference, so handing it *this before the other members
// are built reads none of them.
ASSeqCameraHelper::ASSeqCameraHelper()
    : m_oActor(*this),
      m_pCameraModel(TNULL),
      m_pCameraSkeleton(TNULL),
      m_pAnimation(TNULL),
      m_iCameraBone(-1),
      m_iTargetBone(-1),
      m_fSavedFOV(0.0f),
      m_fCurrentFOV(0.0f),
      m_fTargetFOV(NO_RAMP),
      m_fFOVRate(0.0f),
      m_fSavedNearPlane(0.0f),
      m_bLookAtMode(TFALSE)
{
}

ASSeqCameraHelper::~ASSeqCameraHelper()
{
  // The listener was connected with this helper as its data, so it is cut before the members it
  // reads go away.
  m_oAnimationListener.Disconnect();
  DestroyCameraModel();
}

// Static because the terrain takes it as a plain function pointer in SetActive; that is also why
// the section name it reads is static.
TINT32 ASSeqCameraHelper::GetSequenceSection()
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (!ms_szTerrainSectionName || !pTerrain) return -1;
  return pTerrain->GetSectionIndex(ms_szTerrainSectionName);
}

TBOOL ASSeqCameraHelper::Update(TFLOAT a_fDeltaTime)
{
  // The exact comparison works because NO_RAMP is a marker that is assigned, not computed.
  if (!IsActive() || m_fTargetFOV == NO_RAMP) return TTRUE;
  m_fCurrentFOV += a_fDeltaTime * m_fFOVRate;
  // The sign of the rate tells which side of the target counts as passed. Going from 60 to 30
  // degrees in 2 seconds runs from 1.047 down to 0.524 at -0.262 per second, and the ramp is over
  // once the current value falls below 0.524. The overshoot of that last step is replaced by the
  // target itself.
  const TBOOL bPassed = m_fFOVRate <= 0.0f ? m_fTargetFOV > m_fCurrentFOV : m_fTargetFOV < m_fCurrentFOV;
  if (bPassed)
  {
    m_fCurrentFOV = m_fTargetFOV;
    m_fTargetFOV = NO_RAMP;
  }
  if (m_pCamera) m_pCamera->SetFOV(m_fCurrentFOV);
  return TTRUE;
}

// Returns at once without a model, so repeated calls do nothing. The unload goes by m_oModelName,
// which must still name the loaded model at this point. The bone indices are reset too, since they
// only have meaning for the skeleton that is destroyed.
void ASSeqCameraHelper::DestroyCameraModel()
{
  if (!m_pCameraModel) return;
  if (m_pCameraSkeleton) m_pCameraSkeleton->RemoveAllAnimations();
  if (AModelRepos* pRepos = AModelRepos::GetSingleton())
  {
    pRepos->DestroyModelInstance(m_pCameraModel);
    pRepos->UnloadModel(m_oModelName, TTRUE);
  }
  m_pCameraModel = TNULL;
  m_pCameraSkeleton = TNULL;
  m_pAnimation = TNULL;
  m_iCameraBone = -1;
  m_iTargetBone = -1;
}

void ASSeqCameraHelper::OnDetach()
{
  m_oAnimationListener.Disconnect();
  DestroyCameraModel();
  // From here on GetSequenceSection answers -1 until another "SetTerrain" names a section.
  ms_szTerrainSectionName = TNULL;
  m_fCurrentFOV = 0.0f;
  m_fFOVRate = 0.0f;
  m_fTargetFOV = NO_RAMP;
  m_bLookAtMode = TFALSE;
}

// A model already loaded from the same path is kept, with its bound bones, and only loses its
// animations; another path destroys it first. When the new model cannot be created the method
// returns without a model, and SetActive will then refuse.
void ASSeqCameraHelper::LoadCameraModel(const TPString8& a_rPath, ASSeq* a_pSequence, const TVector4& a_rPosition)
{
  AModelRepos* pRepos = AModelRepos::GetSingleton();
  if (!pRepos) return;
  if (m_pCameraModel)
  {
    if (m_pCameraSkeleton) m_pCameraSkeleton->RemoveAllAnimations();
    // The animation was just removed from the skeleton, so the pointer must not be used again by
    // the listener or by StepAnimation.
    m_pAnimation = TNULL;
    if (m_pCameraModel->GetModelName() != a_rPath) DestroyCameraModel();
  }
  // Set only after the old model is gone, because DestroyCameraModel unloads by this name.
  m_oModelName = a_rPath;
  if (!m_pCameraModel)
  {
    pRepos->LoadModel(a_rPath, TNULL);
    AModel* pModel = pRepos->GetModel(a_rPath);
    m_pCameraModel = pModel ? pRepos->InstantiateModel(pModel) : TNULL;
    if (!m_pCameraModel) return;
    m_pCameraModel->SetPosition(a_rPosition);
  }
  m_pCameraSkeleton = m_pCameraModel->GetSkeletonInstance();
  if (a_pSequence && a_pSequence->HasTransform())
  {
    ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
    ATerrainLocatorList* pLocators = pTerrain ? pTerrain->GetLocatorList() : TNULL;
    // The sequence's transform alone is the placement when the terrain has no locator list;
    // otherwise it is combined with the list's local matrix.
    TMatrix44 oPlacement = a_pSequence->GetTransform();
    if (pLocators)
    {
      TMatrix44 oLocators;
      pLocators->GetTransform().GetLocalMatrixImp(oLocators);
      oPlacement.Multiply(a_pSequence->GetTransform(), oLocators);
    }
    m_pCameraModel->SetTransform(oPlacement);
  }
  else
    m_pCameraModel->GetTransform().SetEuler(TVector3(kSSeqCameraQuarterTurn, 0.0f, 0.0f));
  // Disconnecting first keeps a single connection when a second sequence is loaded on the same
  // helper.
  m_oAnimationListener.Disconnect();
  if (ARenderer* pRenderer = ARenderer::GetSingleton())
    m_oAnimationListener.Connect(pRenderer->GetAnimationUpdateStartEmitter(), this, OnAnimationUpdateStart, 0);
}

// Static, so the helper comes in as the listener's data pointer. Time advances here by the
// scheduler's step, while StepAnimation only reads how far the animation has come. Without a
// playing animation the skeleton is left alone.
TBOOL ASSeqCameraHelper::OnAnimationUpdateStart(void* a_pHelper, void*, void*)
{
  ASSeqCameraHelper* pThis = static_cast<ASSeqCameraHelper*>(a_pHelper);
  if (pThis->m_pCameraModel && pThis->m_pAnimation && pThis->m_pCameraSkeleton)
  {
    pThis->m_pCameraSkeleton->UpdateTime(SSeqCameraDelta());
    pThis->m_pCameraSkeleton->UpdateState(TFALSE);
  }
  return TTRUE;
}

// The actor

TBOOL ASSeqCameraHelper::SetActive(TBOOL a_bOn, ASSeq* a_pSequence)
{
  if (!m_pCameraModel) return TFALSE;
  ARenderer* pRenderer = ARenderer::GetSingleton();
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (a_bOn)
  {
    // Switching on twice is refused, since a second pass would save the sequence's own near plane
    // of 0.5 as the value to give back.
    if (IsActive()) return TFALSE;
    m_oActor.m_pSequence = a_pSequence;
    m_oActor.m_eState = ASSeqActorInterface::STATE_IDLE;
    m_oActor.m_bAttached = TTRUE;
    m_fSavedFOV = m_pCamera ? m_pCamera->GetFOV() : 0.0f;
    if (pRenderer)
    {
      m_fSavedNearPlane = pRenderer->GetNear();
      pRenderer->SetNear(NEAR_PLANE);
    }
    if (pTerrain) pTerrain->SetGetCurrentVISGroupCallback(&GetSequenceSection);
    return TTRUE;
  }
  if (!IsActive()) return TFALSE;
  m_oActor.m_eState = ASSeqActorInterface::STATE_IDLE;
  m_oActor.m_bAttached = TFALSE;
  if (m_pCamera) m_pCamera->SetFOV(m_fSavedFOV);
  if (pRenderer) pRenderer->SetNear(m_fSavedNearPlane);
  // Hands the choice of the current section back to the one the player is in.
  if (pTerrain) pTerrain->SetGetCurrentVISGroupCallback(&ATerrainInterface::GetSectionPlayerIsIn);
  return TTRUE;
}

// Only an idle actor takes a command. TTRUE means the command was taken, not that it had an
// effect: unknown types, a missing model and refused values also answer TTRUE, so the sequence
// goes on.
TBOOL ASSeqCameraHelper::StartCommand(TINT32 a_eType, const ASSeqCommand* a_pCommand)
{
  if (!IsIdle() || !a_pCommand) return TFALSE;
  switch (a_eType)
  {
    case SSEQCMD_POSITION:
      if (m_pCameraModel && m_oActor.m_pSequence)
      {
        const ASSeq& rSequence = *m_oActor.m_pSequence;
        // The offset in values 3 to 5 is added to the sequence's origin, then the translation of
        // its transform; the transform's rotation does not turn the offset. Origin (10, 0, 0),
        // offset (1, -2, 3) and translation (100, 0, 0) give (111, -2, 3).
        TVector4 vPosition = rSequence.GetOrigin();
        vPosition.x += a_pCommand->GetFloat(3);
        vPosition.y += a_pCommand->GetFloat(4);
        vPosition.z += a_pCommand->GetFloat(5);
        if (!SSeqCameraFinite("position", {vPosition.x, vPosition.y, vPosition.z})) return TTRUE;
        if (rSequence.HasTransform())
        {
          const TVector4& rTranslation = rSequence.GetTransform().GetTranslation();
          vPosition.x += rTranslation.x;
          vPosition.y += rTranslation.y;
          vPosition.z += rTranslation.z;
        }
        vPosition.w = 1.0f;
        m_pCameraModel->SetPosition(vPosition);
      }
      return TTRUE;
    case SSEQCMD_ANIMATION:
    {
      // Value 6 is the length factor that StepAnimation reads. An infinite one would make the
      // length infinite, and the time test there could not end the animation.
      if (!m_pCameraModel || !m_pCameraSkeleton || !SSeqCameraFinite("animation", {a_pCommand->GetFloat(6)})) return TTRUE;
      const char* szAnimation = a_pCommand->GetString(4);
      const TINT32 iSequence = szAnimation ? m_pCameraSkeleton->GetSkeleton()->GetSequenceID(szAnimation, 0) : -1;
      // The old animation goes before the name is judged, so an unknown name also stops what was
      // playing and leaves the actor idle.
      m_pCameraSkeleton->RemoveAllAnimations();
      m_pAnimation = TNULL;
      // An unknown sequence plays nothing.
      if (iSequence < 0) return TTRUE;
      m_pAnimation = m_pCameraSkeleton->AddAnimationFull(TUINT16(iSequence), 1.0f, 0.0f, 0.0f, 0);
      // The skeleton is posed right away so that PlaceOnBone finds the new animation's pose and
      // the camera does not spend a frame at the old place.
      m_pCameraSkeleton->UpdateTime(SSeqCameraDelta());
      m_pCameraSkeleton->UpdateState(TTRUE);
      PlaceOnBone();
      if (m_pAnimation) m_pAnimation->SetSpeed(1.0f);
      // Set even when no animation came back; StepAnimation then finds none and returns to idle on
      // its next call.
      m_oActor.m_eState = ASSeqActorInterface::STATE_ANIMATING;
      return TTRUE;
    }
    case SSEQCMD_NAMED: HandleNamedCommand(*a_pCommand); return TTRUE;
    default: return TTRUE;
  }
}

// String 3 is the command's name, matched with exact case, and strings 4 to 6 are its arguments.
// Other names are ignored.
void ASSeqCameraHelper::HandleNamedCommand(const ASSeqCommand& a_rCommand)
{
  const char* szName = a_rCommand.GetString(3);
  const char* szFirst = a_rCommand.GetString(4);
  const char* szSecond = a_rCommand.GetString(5);
  const char* szThird = a_rCommand.GetString(6);
  if (!szName) return;
  if (strcmp(szName, "bindCamera") == 0)
  {
    // One buffer serves both names because each lookup is done before the next name is written. A
    // name that is not given unbinds its bone with -1.
    char szBone[64];
    m_iCameraBone = m_pCameraSkeleton && szFirst ? m_pCameraSkeleton->GetBoneID(SSeqCameraLower(szFirst, szBone, sizeof(szBone))) : -1;
    m_iTargetBone = m_pCameraSkeleton && szSecond ? m_pCameraSkeleton->GetBoneID(SSeqCameraLower(szSecond, szBone, sizeof(szBone))) : -1;
  }
  else if (strcmp(szName, "Set_FOV") == 0)
  {
    // The text is in degrees and the camera takes radians: "60" becomes about 1.047.
    const TFLOAT fFOV = szFirst ? TFLOAT(atof(szFirst) * kSSeqCameraDegrees) : 0.0f;
    if (m_pCamera && szFirst && SSeqCameraFinite(szName, {fFOV})) m_pCamera->SetFOV(fFOV);
  }
  else if (strcmp(szName, "anim_FOV") == 0)
  {
    if (!szFirst || !szSecond || !szThird) return;
    const TFLOAT fStart = TFLOAT(atof(szFirst));
    const TFLOAT fEnd = TFLOAT(atof(szSecond));
    const TFLOAT fSeconds = TFLOAT(atof(szThird));
    // Radians per second: 60 to 30 degrees in 2 seconds gives -15 degrees, or about -0.262. A time
    // of zero or less gets rate 0 here, which avoids the division, and is handled below.
    const TFLOAT fRate = fSeconds > 0.0f ? (fEnd - fStart) / fSeconds * kSSeqCameraRampDegrees : 0.0f;
    // Everything is checked before the first write, so a refused command leaves a running ramp as
    // it was.
    if (!SSeqCameraFinite(szName, {fStart * kSSeqCameraRampDegrees, fEnd * kSSeqCameraRampDegrees, fSeconds, fRate})) return;
    m_fCurrentFOV = fStart * kSSeqCameraRampDegrees;
    if (m_pCamera) m_pCamera->SetFOV(m_fCurrentFOV);
    if (fSeconds <= 0.0f)
    {
      // No time to ramp in: the end at once.
      m_fCurrentFOV = fEnd * kSSeqCameraRampDegrees;
      m_fTargetFOV = NO_RAMP;
      m_fFOVRate = 0.0f;
      if (m_pCamera) m_pCamera->SetFOV(m_fCurrentFOV);
      return;
    }
    m_fTargetFOV = fEnd * kSSeqCameraRampDegrees;
    m_fFOVRate = fRate;
  }
  else if (strcmp(szName, "SetTerrain") == 0)
  {
    // Without an argument the command just clears the choice.
    ms_szTerrainSectionName = TNULL;
    if (!szFirst) return;
    T2String8::CopySafe(ms_szTerrainSection, szFirst, NAME_SIZE);
    ms_szTerrainSectionName = ms_szTerrainSection;
  }
  else if (strcmp(szName, "SetNearClip") == 0)
  {
    ARenderer* pRenderer = ARenderer::GetSingleton();
    const TFLOAT fNear = szFirst ? TFLOAT(atof(szFirst)) : 0.0f;
    // A value of "0.001" is raised to 0.01. The near plane saved by SetActive is not touched, so
    // switching off still restores the earlier one.
    if (pRenderer && szFirst && SSeqCameraFinite(szName, {fNear})) pRenderer->SetNear(fNear > MIN_NEAR_PLANE ? fNear : MIN_NEAR_PLANE);
  }
}

void ASSeqCameraHelper::PlaceOnBone()
{
  // Without a bound camera bone the camera keeps its last place.
  if (m_iCameraBone < 0 || !m_pCamera || !m_pCameraModel) return;
  TMatrix44 oBone;
  m_pCameraModel->GetBoneWorldMatrix(m_iCameraBone, oBone);
  // The look-at mode needs a target bone too; without one the camera falls through to the bone's
  // own matrix.
  if (m_bLookAtMode && m_iTargetBone >= 0)
  {
    TMatrix44 oTarget;
    m_pCameraModel->GetBoneWorldMatrix(m_iTargetBone, oTarget);
    TVector4 vEye = oBone.GetTranslation();
    TVector4 vTarget = oTarget.GetTranslation();
    vEye.w = vTarget.w = 1.0f;
    LookAt(vEye, vTarget);
    return;
  }
  // The bone looks along its -Z: a half turn about X.
  TMatrix44 oTurn = TMatrix44::IDENTITY;
  oTurn.RotateX(kSSeqCameraHalfTurn);
  TMatrix44 oCamera;
  oCamera.Multiply(oBone, oTurn);
  m_pCamera->SetMatrix(oCamera);
}

TBOOL ASSeqCameraHelper::StepAnimation(const ASSeqCommand* a_pCommand, TFLOAT a_fDeltaTime)
{
  if (!m_pCameraModel) return TFALSE;
  // Placed before the end is tested, so the camera also follows the bone on the animation's last
  // step.
  PlaceOnBone();
  TAnimation* pAnimation = m_pAnimation;
  if (pAnimation && m_pCameraSkeleton)
  {
    const TFLOAT fBlendOut = pAnimation->GetBlendOutTime();
    // True when a play-once animation would fade out completely within this step. Weight 0.1 with
    // a step of 0.05 and a blend-out of 0.4 gives 0.1 - 0.125, below zero, so it is ending. A
    // blend-out time of 0 is tested first because it is the divisor.
    const TBOOL bEnding = (pAnimation->GetFlags() & TAnimation::FLAG_PlayOnce) != 0 && pAnimation->GetState() == TAnimation::STATE_BlendingOut &&
                          (fBlendOut == 0.0f || pAnimation->GetWeight() - a_fDeltaTime / fBlendOut <= 0.0f);
    if (!bEnding)
    {
      TSkeletonSequence* pSequence = pAnimation->GetSequence();
      TFLOAT fLength = pSequence ? pSequence->GetDuration() : 0.0f;
      const TFLOAT fFactor = a_pCommand ? a_pCommand->GetFloat(6) : 0.0f;
      if (fFactor > 0.0f) fLength *= fFactor;
      // The animation counts as done 0.1 before its scaled end. A length of 4 with factor 0.5
      // becomes 2, so it plays until its time exceeds 1.9. A factor of 0 or less leaves the length
      // alone.
      if (pAnimation->GetSequenceTime() <= fLength - 0.1f) return TFALSE;
      m_pCameraSkeleton->RemoveAnimation(pAnimation, 0.0f);
      m_pAnimation = TNULL;
    }
  }
  m_oActor.m_eState = ASSeqActorInterface::STATE_IDLE;
  return TTRUE;
}

// Commands other than an animation do their work in StartCommand, so they are reported as finished
// on the first update.
TBOOL ASSeqCameraHelper::UpdateActor(const ASSeqCommand* a_pCommand, TFLOAT a_fDeltaTime)
{
  if (!m_pCameraModel) return TFALSE;
  if (m_oActor.m_eState == ASSeqActorInterface::STATE_ANIMATING) return StepAnimation(a_pCommand, a_fDeltaTime);
  return TTRUE;
}

// The camera stays where the last step put it, and a field-of-view ramp keeps running.
void ASSeqCameraHelper::StopAnimation()
{
  if (m_oActor.m_eState != ASSeqActorInterface::STATE_ANIMATING) return;
  if (m_pCameraSkeleton) m_pCameraSkeleton->RemoveAllAnimations();
  m_oActor.m_eState = ASSeqActorInterface::STATE_IDLE;
  m_pAnimation = TNULL;
}
