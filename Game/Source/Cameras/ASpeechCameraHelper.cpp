/*
 * Stages a conversation with invisible helper models called rigs, whose named bones mark where
 * actors stand, where cameras sit and what they look at. Selecting, moving or turning a rig
 * recomputes the stand points and facings and hides the nearest bike. SetShot or SetShotForUnit
 * picks a pair of camera and target bones, and Update aims the camera along it every frame.
 * AddActor records each unit's pose and puts it in dialog mode; ReleaseActors gives the pose back,
 * so it has to run before the actor slots are cleared.
 */
#include "Cameras/ASpeechCameraHelper.h"

#include "Assets/AModel.h"
#include "Assets/AModelInstance.h"
#include "Assets/AModelRepos.h"
#include "Cameras/ACameraManager.h"
#include "GameInterface/Stack/AGameState.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "Helpers/ABikeManager.h"
#include "Render/TSkeletonInstance.h"
#include "Render/TTransformObject.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Components/AUnitFacialComponent.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AVisibleUnit.h"
#include "Vorlen/T2String8.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ASpeechCameraHelper, ACameraHelper, 0, 1)

namespace {

// The rigs by index: the lookup name and the model it loads (rig 1 uses
// the model of rig 0).
struct SpeechCameraRig
{
  const char* szName;
  const char* szModel;
};

// The position in this table is the rig index used by SelectRig and by the limit in SetRigYaw, so
// the order matters. Rigs 0 and 1 share a model but each gets an instance of its own.
const SpeechCameraRig s_aSpeechCameraRigs[ASpeechCameraHelper::NUM_RIGS] = {
    {"convpoint_01", "convpoint_01"},
    {"convpoint_npc", "convpoint_01"},
    {"convpoint_tamsinpost", "convpoint_tamsinpost"},
    {"convpoint_nightbarn_dunmor", "convpoint_nightbarn_dunmor"},
    {"convpoint_sim_dunmor", "convpoint_sim_dunmor"},
    {"convpoint_sim_ottilie", "convpoint_sim_ottilie"},
    {"sim_convpoint_tamsin", "sim_convpoint_tamsin"},
    {"convpoint_sim_gopher", "convpoint_sim_gopher"},
    {"convpoint_tamsin_group", "convpoint_tamsin_group"},
};

constexpr TFLOAT kSpeechCameraQuarterTurn = 1.5707964f;

TMatrix44 SpeechCameraUprightMatrix()
{
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  oMatrix.RotateX(kSpeechCameraQuarterTurn);
  return oMatrix;
}

AGameState* SpeechCameraCurrentState()
{
  AGameStateController* pStates = AGameStateController::GetSingleton();
  return pStates ? pStates->GetCurrentState() : TNULL;
}

void SpeechCameraSetInScene(AUnit* a_pUnit, TBOOL a_bInScene)
{
  if (ASteer* pSteer = a_pUnit ? a_pUnit->GetSteer() : TNULL) pSteer->SetSpeechDialogMode(a_bInScene);
}

}  // namespace

ASpeechCameraHelper::ASpeechCameraHelper()
    : m_iRigIndex(-1),
      m_apRigs{},
      m_pRig(TNULL),
      m_pRigSkeleton(TNULL),
      m_oRigMatrix(TMatrix44::IDENTITY),
      m_bUseRigMatrix(TFALSE),
      m_iCameraBone(-1),
      m_iTargetBone(-1),
      m_vRigPosition(0.0f, 0.0f, 0.0f, 1.0f),
      m_fRigYaw(0.0f),
      m_pShotKey(-1),
      m_iShotActor(0),
      m_uiStandPointMask(0),
      m_uiSavedHUDFlags(0)
{
  for (TINT32 i = 0; i < NUM_ACTORS; i++)
  {
    m_avStandPoints[i] = TVector4(0.0f, 0.0f, 0.0f, 1.0f);
    m_avFaceDirections[i] = TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  }
  ClearActors();
  // Registered last, when every member has its starting value.
  ASpeechCameraService::Set(this);
}

ASpeechCameraHelper::~ASpeechCameraHelper()
{
  // Only its own registration is removed; a helper that registered later stays in place.
  if (ASpeechCameraService::GetSet() == this) ASpeechCameraService::Set(TNULL);
  ReleaseActors(TFALSE);
  DestroyRigs();
  m_oHiddenBike = TNULL;
}

void ASpeechCameraHelper::Init()
{
  ACameraHelper::Init();
  // The rigs have to be loaded first, because SelectRig takes its pointer from the table they
  // fill.
  LoadRigs();
  SelectRig(0);
}

// Interact is the one command answered with TFALSE, so it is not taken here.
TBOOL ASpeechCameraHelper::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent*)
{
  return a_eCommand != AInputCommand_Interact;
}

// Resets only the stored values. The rig model itself stays where it is until SetRigPosition or
// SetRigYaw places it again.
void ASpeechCameraHelper::OnStart()
{
  m_fRigYaw = 0.0f;
  m_vRigPosition = TVector4(0.0f, 0.0f, 0.0f, 1.0f);
}

// Drops the actors without putting them back: positions and dialog mode stay as they are, and a
// later ReleaseActors finds nobody to restore.
void ASpeechCameraHelper::ResetTarget()
{
  for (TRef<AUnitProxy>& rActor : m_aoActors) rActor = TNULL;
  ACameraHelper::ResetTarget();
}

TBOOL ASpeechCameraHelper::IsCurrent() const
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  return pCameras && pCameras->GetCurrentCameraHelper() == this;
}

void ASpeechCameraHelper::MakeCurrent()
{
  if (ACameraManager* pCameras = ACameraManager::GetSingleton()) pCameras->SetCameraHelper(ACameraManager::CAMERAHELPER_SPEECH);
}

// Rigs

AModelInstance* ASpeechCameraHelper::LoadRig(const char* a_szModel)
{
  AModelRepos* pRepos = AModelRepos::GetSingleton();
  if (!pRepos) return TNULL;
  char szPath[NAME_SIZE];
  T2String8::Format(szPath, NAME_SIZE, "data/models/%s", a_szModel);
  const TPString8 strPath(szPath);
  pRepos->LoadModel(strPath, TNULL);
  AModel* pModel = pRepos->GetModel(strPath);
  AModelInstance* pInstance = pModel ? pRepos->InstantiateModel(pModel) : TNULL;
  if (!pInstance) return TNULL;
  // A rig is its skeleton: a model that did not load is none.
  if (!pInstance->GetSkeletonInstance())
  {
    // The instance was already created, so it is destroyed here and not left behind. One that is
    // returned belongs to the rig table until DestroyRigs.
    pRepos->DestroyModelInstance(pInstance);
    return TNULL;
  }
  pInstance->SetPosition(TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  pInstance->GetTransform().SetEuler(TVector3(kSpeechCameraQuarterTurn, 0.0f, 0.0f));
  return pInstance;
}

// Fills only empty slots, so a second call keeps the loaded rigs and retries those that failed.
void ASpeechCameraHelper::LoadRigs()
{
  for (TINT32 i = 0; i < NUM_RIGS; i++)
    if (!m_apRigs[i]) m_apRigs[i] = LoadRig(s_aSpeechCameraRigs[i].szModel);
}

void ASpeechCameraHelper::DestroyRigs()
{
  AModelRepos* pRepos = AModelRepos::GetSingleton();
  for (AModelInstance*& rpRig : m_apRigs)
  {
    if (!rpRig) continue;
    if (TSkeletonInstance* pSkeleton = rpRig->GetSkeletonInstance()) pSkeleton->RemoveAllAnimations();
    if (pRepos) pRepos->DestroyModelInstance(rpRig);
    rpRig = TNULL;
  }
  // The selected rig and its skeleton belong to an instance from the table, so they are cleared
  // with it.
  m_pRig = TNULL;
  m_pRigSkeleton = TNULL;
}

TINT32 ASpeechCameraHelper::FindRig(const char* a_szName)
{
  // A null name ends the loop before the first comparison and gives -1.
  for (TINT32 i = 0; a_szName && i < NUM_RIGS; i++)
    if (T2String8::CompareNoCase(a_szName, s_aSpeechCameraRigs[i].szName) == 0) return i;
  return -1;
}

void ASpeechCameraHelper::SelectRig(TINT32 a_iIndex)
{
  m_iRigIndex = a_iIndex;
  // As an unsigned number -1 becomes the largest value, so one comparison rejects negative and too
  // large indices. The selection is then empty and no stand point is valid.
  m_pRig = TUINT32(a_iIndex) < TUINT32(NUM_RIGS) ? m_apRigs[a_iIndex] : TNULL;
  m_pRigSkeleton = TNULL;
  if (m_pRig)
  {
    m_pRigSkeleton = m_pRig->GetSkeletonInstance();
    m_pRig->SetTransform(SpeechCameraUprightMatrix());
  }
  // The shot's bone indices belong to the previous rig's skeleton and would point at other bones
  // in this one.
  ClearShot();
  UpdateStandPoints();
}

void ASpeechCameraHelper::SetRigPosition(const TVector4& a_rPosition)
{
  m_vRigPosition = a_rPosition;
  PlaceRig();
}

void ASpeechCameraHelper::SetRigYaw(TFLOAT a_fYaw)
{
  // Rigs from NUM_TURNING_RIGS on keep their orientation; the yaw is not even stored for them.
  if (m_iRigIndex >= NUM_TURNING_RIGS) return;
  m_fRigYaw = a_fYaw;
  PlaceRig();
}

// The matrix is applied on top of every bone read from the rig, and its translation replaces the
// rig position as the origin. It stays in force until ReleaseActors resets it.
void ASpeechCameraHelper::SetRigMatrix(const TMatrix44& a_rMatrix)
{
  m_oRigMatrix = a_rMatrix;
  m_bUseRigMatrix = TTRUE;
  UpdateStandPoints();
}

void ASpeechCameraHelper::PlaceRig()
{
  if (!m_pRig) return;
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  oMatrix.SetTranslation(m_vRigPosition);
  // The rig's zero yaw lies a quarter turn off: a yaw of 1.5707964 leaves no turn about Y, just
  // the upright turn about X that SelectRig uses.
  oMatrix.RotateY(m_fRigYaw - kSpeechCameraQuarterTurn);
  oMatrix.RotateX(kSpeechCameraQuarterTurn);
  m_pRig->SetTransform(oMatrix);
  UpdateStandPoints();
}

// The name is built in a static buffer that the next call overwrites, so it is used for the lookup
// at once and not handed out. Without a rig skeleton the result is -1.
TINT32 ASpeechCameraHelper::FindRigBone(const char* a_szFormat, TINT32 a_iFirst, TINT32 a_iSecond) const
{
  if (!m_pRigSkeleton) return -1;
  static char s_szName[NAME_SIZE];
  T2String8::Format(s_szName, NAME_SIZE, a_szFormat, a_iFirst, a_iSecond);
  return m_pRigSkeleton->GetBoneID(s_szName);
}

// Needs a selected rig; both callers test m_pRig beforehand.
void ASpeechCameraHelper::GetRigBoneMatrix(TINT32 a_iBone, TMatrix44& a_rOut) const
{
  m_pRig->GetBoneWorldMatrix(a_iBone, a_rOut);
  if (!m_bUseRigMatrix) return;
  // A copy, so that the matrix being written is not also an operand of the product.
  const TMatrix44 oBone = a_rOut;
  a_rOut.Multiply(m_oRigMatrix, oBone);
}

const TVector4& ASpeechCameraHelper::GetRigOrigin() const
{
  return m_bUseRigMatrix ? m_oRigMatrix.GetTranslation() : m_vRigPosition;
}

// Actor slot j stands on bone "char_" plus j + 1 in two digits, and a slot without such a bone
// keeps its mask bit clear. With bones char_01 and char_03 the mask is 5, so GetStandPoint refuses
// slot 1.
void ASpeechCameraHelper::UpdateStandPoints()
{
  m_uiStandPointMask = 0;
  if (!m_pRig) return;
  TVector4 vSum(0.0f, 0.0f, 0.0f, 0.0f);
  TINT32 iFound = 0;
  for (TINT32 j = 0; j < NUM_ACTORS; j++)
  {
    const TINT32 iBone = FindRigBone("char_%02d", j + 1, 0);
    if (iBone < 0) continue;
    TMatrix44 oBone;
    GetRigBoneMatrix(iBone, oBone);
    m_avStandPoints[j] = oBone.GetTranslation();
    vSum.x += m_avStandPoints[j].x;
    vSum.y += m_avStandPoints[j].y;
    vSum.z += m_avStandPoints[j].z;
    m_uiStandPointMask |= 1u << j;
    iFound++;
  }
  TVector4 vCentre(0.0f, 0.0f, 0.0f, 1.0f);
  // Several actors face the average of their stand points, a single one faces the rig's origin.
  // Stand points (0, 0, 0) and (4, 0, 0) have their centre at (2, 0, 0), so the first looks along
  // +X and the second along -X.
  if (iFound > 1)
    vCentre = TVector4(vSum.x / TFLOAT(iFound), vSum.y / TFLOAT(iFound), vSum.z / TFLOAT(iFound), 1.0f);
  else if (iFound == 1)
    vCentre = GetRigOrigin();
  for (TINT32 k = 0; k < NUM_ACTORS; k++)
  {
    // The height difference is left out so that actors look level. Slots without a bone get a
    // direction from an old stand point, which the mask keeps GetFaceDirection from returning.
    TVector4 vFace(vCentre.x - m_avStandPoints[k].x, 0.0f, vCentre.z - m_avStandPoints[k].z, vCentre.w);
    // An actor right on the centre has no direction to normalise and faces +Z.
    if (vFace.x == 0.0f && vFace.z == 0.0f)
      vFace.z = 1.0f;
    else
      vFace.Normalise();
    m_avFaceDirections[k] = vFace;
  }
  // Searched anew on every recomputation, because the rig's origin may have moved to another bike.
  HideNearestBike();
}

// Bikes

void ASpeechCameraHelper::HideNearestBike()
{
  // The previous bike is shown again first, so no more than one is hidden at a time.
  if (m_oHiddenBike.Get()) RestoreHiddenBike();
  ABikeManager* pBikes = ABikeManager::GetSingleton();
  if (!pBikes) return;
  AUnit* pBike = TNULL;
  TINT32 iVariant = 0;
  pBikes->FindNearestBike(GetRigOrigin(), pBike, iVariant);
  // Bikes with their entry flag set stay visible.
  if (!pBike || pBikes->GetBikeEntryFlag(pBike)) return;
  if (pBike->IsA(&TGetClass(AVisibleUnit))) static_cast<AVisibleUnit*>(pBike)->SetVisible(TFALSE);
  pBike->GetProxyRef(m_oHiddenBike);
}

void ASpeechCameraHelper::RestoreHiddenBike()
{
  AUnit* pBike = GetHiddenBike();
  if (pBike && pBike->IsA(&TGetClass(AVisibleUnit))) static_cast<AVisibleUnit*>(pBike)->SetVisible(TTRUE);
  m_oHiddenBike = TNULL;
}

// Shots

void ASpeechCameraHelper::LookUpShotBones(TINT32 a_iCamera, TINT32 a_iActor)
{
  // Actor slots count from 0 and bone names from 1: camera 2 with slot 0 looks up "cam_c02_a01"
  // and "targ_c02_a01".
  m_iCameraBone = FindRigBone("cam_c%02d_a%02d", a_iCamera, a_iActor + 1);
  m_iTargetBone = FindRigBone("targ_c%02d_a%02d", a_iCamera, a_iActor + 1);
}

// In alternating mode the given actor is ignored and the shot changes sides only when the key
// does. After ClearShot, key 7 goes to actor 1, key 7 again changes nothing, not even the camera
// number, and key 8 goes back to actor 0.
void ASpeechCameraHelper::SetShot(TINT32 a_iActor, TINT32 a_iCamera, TINT32 a_iKey, TBOOL a_bAlternate)
{
  if (a_bAlternate)
  {
    if (a_iKey == m_pShotKey) return;
    a_iActor = m_iShotActor == 0 ? 1 : 0;
  }
  LookUpShotBones(a_iCamera, a_iActor);
  m_iShotActor = a_iActor;
  m_pShotKey = a_iKey;
}

// A unit that is not in the cast leaves the slot at -1, which looks up names ending in "_a00". The
// unit's id becomes the shot key.
void ASpeechCameraHelper::SetShotForUnit(TINT32 a_iCamera, TINT32 a_iUnitId)
{
  TINT32 iActor = -1;
  for (TINT32 i = 0; iActor < 0 && i < NUM_ACTORS; i++)
    if (AUnit* pUnit = GetActor(i))
      if (pUnit->GetId() == a_iUnitId) iActor = i;
  LookUpShotBones(a_iCamera, iActor);
  m_iShotActor = iActor;
  m_pShotKey = a_iUnitId;
}

void ASpeechCameraHelper::ClearShot()
{
  m_iCameraBone = -1;
  m_iTargetBone = -1;
  m_pShotKey = -1;
  m_iShotActor = 0;
}

TBOOL ASpeechCameraHelper::Update(TFLOAT)
{
  // Without a complete pair of bones the camera holds its last view.
  if (!m_pRig || m_iCameraBone < 0 || m_iTargetBone < 0) return TTRUE;
  TMatrix44 oCamera;
  TMatrix44 oTarget;
  GetRigBoneMatrix(m_iCameraBone, oCamera);
  GetRigBoneMatrix(m_iTargetBone, oTarget);
  TVector4 vCamera = oCamera.GetTranslation();
  TVector4 vTarget = oTarget.GetTranslation();
  vCamera.w = 1.0f;
  vTarget.w = 1.0f;
  LookAt(vCamera, vTarget);
  return TTRUE;
}

// The cast

AUnit* ASpeechCameraHelper::GetActor(TINT32 a_iSlot) const
{
  // The unsigned comparison also rejects negative slots, such as the -1 that SetShotForUnit may
  // store.
  if (TUINT32(a_iSlot) >= TUINT32(NUM_ACTORS)) return TNULL;
  AUnitProxy* pProxy = m_aoActors[a_iSlot].Get();
  return pProxy ? pProxy->GetUnit() : TNULL;
}

// Forgets the cast without restoring it; saved poses go back to the defaults.
void ASpeechCameraHelper::ClearActors()
{
  for (TINT32 i = 0; i < NUM_ACTORS; i++)
  {
    m_aoActors[i] = TNULL;
    m_avActorPositions[i] = TVector4(0.0f, 0.0f, 0.0f, 1.0f);
    m_avActorDirections[i] = TVector4(0.0f, 0.0f, 1.0f, 1.0f);
  }
  m_uiStandPointMask = 0;
}

// Takes the first free slot, which also decides the stand point and the bone names the actor gets.
// TFALSE for a null unit or a full cast.
TBOOL ASpeechCameraHelper::AddActor(AUnit* a_pUnit)
{
  if (!a_pUnit) return TFALSE;
  for (TINT32 i = 0; i < NUM_ACTORS; i++)
  {
    if (m_aoActors[i].Get()) continue;
    a_pUnit->GetProxyRef(m_aoActors[i]);
    // The pose is saved before dialog mode starts, since ReleaseActors returns the unit to it.
    if (ASteer* pSteer = a_pUnit->GetSteer())
    {
      m_avActorPositions[i] = pSteer->GetPositionRef();
      m_avActorDirections[i] = pSteer->GetFacingRef();
    }
    SpeechCameraSetInScene(a_pUnit, TTRUE);
    return TTRUE;
  }
  return TFALSE;
}

// a_rOut is written only on success.
TBOOL ASpeechCameraHelper::GetStandPoint(TINT32 a_iActor, TVector4& a_rOut) const
{
  if (TUINT32(a_iActor) >= TUINT32(NUM_ACTORS) || !(m_uiStandPointMask & (1u << a_iActor))) return TFALSE;
  a_rOut = m_avStandPoints[a_iActor];
  return TTRUE;
}

TBOOL ASpeechCameraHelper::GetFaceDirection(TINT32 a_iActor, TVector4& a_rOut) const
{
  if (TUINT32(a_iActor) >= TUINT32(NUM_ACTORS) || !(m_uiStandPointMask & (1u << a_iActor))) return TFALSE;
  a_rOut = m_avFaceDirections[a_iActor];
  return TTRUE;
}

// Pair each call with RestoreHUD: hiding twice in a row would save the zeroed flags as the ones to
// restore.
void ASpeechCameraHelper::HideHUD()
{
  AGameState* pState = SpeechCameraCurrentState();
  if (!pState) return;
  m_uiSavedHUDFlags = pState->GetHUDParams().GetFlags();
  pState->GetHUDParams().SetFlags(0);
}

void ASpeechCameraHelper::RestoreHUD()
{
  if (AGameState* pState = SpeechCameraCurrentState()) pState->GetHUDParams().SetFlags(m_uiSavedHUDFlags);
}

// Runs in two passes, because the centre is known only once every actor's saved position has been
// added. It is the centre of the restored positions, not of the rig's stand points.
void ASpeechCameraHelper::ReleaseActors(TBOOL a_bFaceCentre)
{
  TVector4 vCentre(0.0f, 0.0f, 0.0f, 1.0f);
  TINT32 iCount = 0;
  for (TINT32 i = 0; i < NUM_ACTORS; i++)
  {
    AUnit* pUnit = GetActor(i);
    if (!pUnit) continue;
    if (ASteer* pSteer = pUnit->GetSteer())
    {
      pSteer->SetPosition(m_avActorPositions[i]);
      pSteer->SetDirection(m_avActorDirections[i]);
    }
    if (AUnitFacialComponent* pFace = static_cast<AUnitFacialComponent*>(pUnit->GetComponentExact(&TGetClass(AUnitFacialComponent))))
      pFace->StopLook();
    SpeechCameraSetInScene(pUnit, TFALSE);
    vCentre.x += m_avActorPositions[i].x;
    vCentre.y += m_avActorPositions[i].y;
    vCentre.z += m_avActorPositions[i].z;
    iCount++;
  }
  for (TINT32 i = 0; a_bFaceCentre && iCount > 0 && i < NUM_ACTORS; i++)
  {
    AUnit* pUnit = GetActor(i);
    if (!pUnit) continue;
    // Saved positions (0, 0, 0) and (2, 0, 0) give the centre (1, 0, 0), so the two actors turn
    // towards each other.
    TVector4 vDirection(vCentre.x / TFLOAT(iCount) - m_avActorPositions[i].x, vCentre.y / TFLOAT(iCount) - m_avActorPositions[i].y,
                        vCentre.z / TFLOAT(iCount) - m_avActorPositions[i].z, 1.0f);
    // An actor standing on the centre keeps its facing.
    if (vDirection.MagnitudeSq() <= 0.0f) continue;
    vDirection.Normalise();
    pUnit->SetDirection(vDirection);
  }
  // The slots are emptied only now, since the second pass still reads the units from them.
  for (TRef<AUnitProxy>& rActor : m_aoActors) rActor = TNULL;
  RestoreHiddenBike();
  m_bUseRigMatrix = TFALSE;
  m_oRigMatrix = TMatrix44::IDENTITY;
}

// The short form of ReleaseActors: dialog mode ends and the bike returns, but the units stay where
// they stand and a rig matrix stays in force.
void ASpeechCameraHelper::ReleaseAll()
{
  for (TINT32 i = 0; i < NUM_ACTORS; i++)
  {
    SpeechCameraSetInScene(GetActor(i), TFALSE);
    m_aoActors[i] = TNULL;
  }
  RestoreHiddenBike();
}
