/*
 * Walks a unit through an interior network. The network plans a path into the agent's path record,
 * StartPathFollowing hands the next point to a pooled kinematics body, and the body's new position
 * goes back to the network, which tracks the agent's area. OnUpdate runs this loop at intervals,
 * and flags choose between following a path, chasing a unit and fleeing from one. Path requests
 * need a connected network, so SetNetwork or EnterNetwork comes first. Placement methods stop the
 * body and make the new place its rest spot.
 */
#include "UnitMovement/Steering/AInteriorSteer.h"

#include "ARandom.h"
#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "FSM/AMethodPointerNArgsRT.h"
#include "Math/TMath.h"
#include "Player/APlayerManager.h"
#include "Render/TRenderContext.h"
#include "Render/TViewport.h"
#include "Services/AGameMode.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/AKinematicsObstructionUnit.h"
#include "UnitMovement/Steering/AKinematicsPool.h"
#include "UnitMovement/Steering/ASteerKinematics2D.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/ACharacterUnit.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitHash.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AVisibleUnit.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"

using namespace Vorlen;

AFunctionTable AInteriorSteer::ms_oFunctionTable(&TGetClass(AInteriorSteer), &ASteer::ms_oFunctionTable);
// Scratch path for SideStep, which resets it before each search and looks only at whether a path
// was found.
AInteriorNetworkPath AInteriorSteer::ms_oSharedPath;

TDEFINE_CLASS_CREATE(AInteriorSteer)
TDEFINE_CLASS_RECORD(AInteriorSteer, ACommonSteer, 0, 3)

TFLOAT AInteriorSteer::ms_fStartStagger = 0.01f;

namespace {

constexpr TFLOAT SEEK_UNIT_STOP_SQ = 2.25f;
constexpr TFLOAT AVOID_UNIT_STOP_SQ = 6.25f;
constexpr TFLOAT REPLAN_INTERVAL = 1.0f;
constexpr TFLOAT SIDE_STEP_INTERVAL = 1.0f;
constexpr TFLOAT SIDE_STEP_DURATION = 3.0f;
constexpr TFLOAT SIDE_STEP_DISTANCE = 2.5f;
constexpr TFLOAT SIDE_STEP_QUERY_RADIUS = 4.0f;
constexpr TINT32 SIDE_STEP_MAX_UNITS = 20;
constexpr TFLOAT SIDE_STEP_BLOCK_SQ = 0.16f;


TFLOAT InteriorSteerGetTotalTime()
{
  TScheduler* pScheduler = g_oSystemManager.GetScheduler();
  return pScheduler ? pScheduler->GetTotalTime() : 0.0f;
}

// Turned about the vertical axis; w = 1.
TVector4 InteriorSteerRotateY(const TVector4& a_rVector, TFLOAT a_fAngle)
{
  // A quarter turn takes +Z to +X: with cosine 0 and sine 1, (0, 0, 1) becomes (1, 0, 0).
  const TFLOAT fCos = TMath::Cos(a_fAngle), fSin = TMath::Sin(a_fAngle);
  return TVector4(a_rVector.x * fCos + a_rVector.z * fSin, a_rVector.y, a_rVector.z * fCos - a_rVector.x * fSin, 1.0f);
}

// The unit vector from a to b (three-dimensional), +Z when they coincide.
TVector4 InteriorSteerDirectionTo(const TVector4& a_rFrom, const TVector4& a_rTo)
{
  TVector4 vDir(a_rTo.x - a_rFrom.x, a_rTo.y - a_rFrom.y, a_rTo.z - a_rFrom.z, 1.0f);
  const TFLOAT fLengthSq = vDir.x * vDir.x + vDir.y * vDir.y + vDir.z * vDir.z;
  // Avoids the division by zero and still gives callers a usable unit vector.
  if (fLengthSq <= 0.0f) return TVector4(0.0f, 0.0f, 1.0f, 1.0f);
  const TFLOAT fInv = 1.0f / TMath::Sqrt(fLengthSq);
  return TVector4(vDir.x * fInv, vDir.y * fInv, vDir.z * fInv, 1.0f);
}

TFLOAT InteriorSteerDistanceSq(const TVector4& a_rA, const TVector4& a_rB)
{
  const TFLOAT x = a_rA.x - a_rB.x, y = a_rA.y - a_rB.y, z = a_rA.z - a_rB.z;
  return x * x + y * y + z * z;
}

TBOOL IsCharacterUnit(AUnit* a_pUnit)
{
  return a_pUnit && a_pUnit->IsA(&TGetClass(ACharacterUnit));
}

}  // namespace

// Each entry pairs a text name with a method, so the text is part of the interface: renaming a
// method alone leaves its published name as it was. Some entries point to methods of the base
// classes.
void AInteriorSteer::InitialiseClass()
{
  AFunctionTable& rTable = ms_oFunctionTable;
  rTable.Initialise(TNULL);
  rTable.AddFunction(AMakeMethodPointer("Command_SeekGoal", &AInteriorSteer::Command_SeekGoal));
  rTable.AddFunction(AMakeMethodPointer("Command_SeekGoalAndUseFacing", &AInteriorSteer::Command_SeekGoalAndUseFacing));
  rTable.AddFunction(AMakeMethodPointer("Command_SeekTypedArea", &AInteriorSteer::Command_SeekTypedArea));
  rTable.AddFunction(AMakeMethodPointer("Command_SnapToGoal", &ACommonSteer::Command_SnapToGoal));
  rTable.AddFunction(AMakeMethodPointer("Command_SeekUnit", &ASteer::Command_SeekUnit));
  rTable.AddFunction(AMakeMethodPointer("Command_SeekUnitPoint", &AInteriorSteer::Command_SeekUnitPoint));
  rTable.AddFunction(AMakeMethodPointer("Command_SeekPointXYZ", &AInteriorSteer::Command_SeekPointXYZ));
  rTable.AddFunction(AMakeMethodPointer("Command_AvoidUnit", &AInteriorSteer::Command_AvoidUnit));
  rTable.AddFunction(AMakeMethodPointer("IsNetworkValid", &AInteriorSteer::IsNetworkValid));
  rTable.AddFunction(AMakeMethodPointer("Command_FaceGoalFacing", &AInteriorSteer::Command_FaceGoalFacing));
  rTable.AddFunction(AMakeMethodPointer("Command_FaceGoal", &AInteriorSteer::Command_FaceGoal));
  rTable.AddFunction(AMakeMethodPointer("Command_RotateFacing", &AInteriorSteer::Command_RotateFacing));
  rTable.AddFunction(AMakeMethodPointer("Command_StateStill", &AInteriorSteer::Command_StateStill));
  rTable.AddFunction(AMakeMethodPointer("Command_EndStateStill", &AInteriorSteer::Command_EndStateStill));
  rTable.AddFunction(AMakeMethodPointer("Command_SeekPlayer", &AInteriorSteer::Command_SeekPlayer));
  rTable.AddFunction(AMakeMethodPointer("Command_SnapConnectNamedNetwork", &AInteriorSteer::Command_SnapConnectNamedNetwork));
  rTable.AddFunction(AMakeMethodPointer("Command_CancelCurrentCommand", &ASteer::Command_CancelCurrentCommand));
  rTable.AddFunction(AMakeMethodPointer("Command_CancelCurrentCommandNoStop", &AInteriorSteer::Command_CancelCurrentCommandNoStop));
  rTable.AddFunction(AMakeMethodPointer("Command_DisconnectFromNetwork", &AInteriorSteer::Command_DisconnectFromNetwork));
  rTable.AddFunction(AMakeMethodPointer("Command_IsConnectedToNetwork", &AInteriorSteer::Command_IsConnectedToNetwork));
  rTable.AddFunction(AMakeMethodPointer("IsCloseToGoal", &AInteriorSteer::IsCloseToGoal));
  rTable.AddFunction(AMakeMethodPointer("Command_PatrolUnitPoint", &AInteriorSteer::Command_PatrolUnitPoint));
  rTable.AddFunction(AMakeMethodPointer("Command_PatrolUnitPointKeepDist", &AInteriorSteer::Command_PatrolUnitPointKeepDist));
  rTable.AddFunction(AMakeMethodPointer("Command_SeekUnitPointOver", &AInteriorSteer::Command_SeekUnitPointOver));
  rTable.AddFunction(AMakeMethodPointer("Command_SeekFarGoalUnit", &AInteriorSteer::Command_SeekFarGoalUnit));
  rTable.AddFunction(AMakeMethodPointer("Command_SnapToNamedArea", &AInteriorSteer::Command_SnapToNamedArea));
  rTable.AddFunction(AMakeMethodPointer("EnableKinematicsObstructionStop", &AInteriorSteer::EnableKinematicsObstructionStop));
  rTable.AddFunction(AMakeMethodPointer("AttachToLocatorPS", &AInteriorSteer::AttachToLocatorPS));
  rTable.AddFunction(AMakeMethodPointer("RemoveFromLocator", &AInteriorSteer::RemoveFromLocator));
  rTable.AddFunction(AMakeMethodPointer("WillGoalBeInFrustum", &AInteriorSteer::WillGoalBeInFrustum));
  rTable.AddFunction(AMakeMethodPointer("WillLocatorBeInFrustum", &AInteriorSteer::WillLocatorBeInFrustum));
}

void AInteriorSteer::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

AInteriorSteer::AInteriorSteer()
    : m_pKinematics(TNULL),
      m_fTargetDistance(1.0f),
      m_uiFlags(0),
      m_fReplanTimer(0.0f),
      m_bAvoidFallback(TFALSE),
      m_fUpdateTimer(0.0f),
      m_eMode(MODE_MOVING),
      m_fSideStepTimer(0.0f)
{
  m_oAgent.m_fRadius = AGENT_RADIUS;
  // Steers made together start their full updates on different frames.
  m_fUpdateTimer = ms_fStartStagger + 0.1f;
  ms_fStartStagger += 0.01f;
  if (ms_fStartStagger > 0.5f) ms_fStartStagger = 0.01f;
}

// The agent must leave the network while the pointer is still set. The body is borrowed, so it
// goes back to the pool and is not deleted; the pool itself may already be gone.
AInteriorSteer::~AInteriorSteer()
{
  // A network unloaded before its units is not told.
  if (DropUnloadedNetwork()) m_pNetwork->DetachAgent(m_oAgent, GetUnit());
  SetNetworkPointer(TNULL);
  if (m_pKinematics)
  {
    if (AKinematicsPool* pPool = AKinematicsPool::GetSingleton()) pPool->Release(m_pKinematics);
    m_pKinematics = TNULL;
  }
  m_oTargetUnit.Set(TNULL);
}

ASteerKinematics* AInteriorSteer::GetKinematics()
{
  return m_pKinematics;
}

// The target is held through a proxy, so the result can be null even while a seek or avoid flag is
// set. The replanning methods then end the command.
AUnit* AInteriorSteer::GetTargetUnit() const
{
  AUnitProxy* pProxy = m_oTargetUnit.Get();
  return pProxy ? pProxy->GetUnit() : TNULL;
}

// Lifecycle

TBOOL AInteriorSteer::Initialise(AUnit* a_pUnit, const TVector4& a_rPosition, const TVector4& a_rDirection, TINT32 a_iLevel)
{
  if (!ASteer::Initialise(a_pUnit, a_rPosition, a_rDirection, a_iLevel)) return TFALSE;
  AKinematicsPool* pPool = AKinematicsPool::GetSingleton();
  if (!TVERIFY(pPool != TNULL)) return TFALSE;
  // The pool may have no body to give. Initialise then fails with a null pointer, which is why so
  // many methods here test m_pKinematics.
  m_pKinematics = static_cast<ASteerKinematics2D*>(pPool->Allocate(&TGetClass(ASteerKinematics2D)));
  if (!m_pKinematics) return TFALSE;
  m_pKinematics->Initialise(a_rPosition, a_rDirection, m_pTraits, 0.0f);
  m_pKinematics->SetOwnerSteer(this);
  InitialiseKinematics();
  return TTRUE;
}

// Like Initialise, but the body takes its starting state from the previous steer instead of a
// given position and direction.
TBOOL AInteriorSteer::TakeOver(ASteer* a_pPrevious, TINT32 a_iLevel)
{
  if (!ASteer::TakeOver(a_pPrevious, a_iLevel)) return TFALSE;
  AKinematicsPool* pPool = AKinematicsPool::GetSingleton();
  if (!TVERIFY(pPool != TNULL)) return TFALSE;
  m_pKinematics = static_cast<ASteerKinematics2D*>(pPool->Allocate(&TGetClass(ASteerKinematics2D)));
  if (!m_pKinematics) return TFALSE;
  m_pKinematics->InitialiseFromSteer(a_pPrevious);
  m_pKinematics->SetOwnerSteer(this);
  InitialiseKinematics();
  return TTRUE;
}

void AInteriorSteer::InitialiseKinematics()
{
  m_pKinematics->SetPosition(m_pKinematics->GetPosition());
  SyncUnitTransform(TFALSE);
  m_pKinematics->SetFrozen(TFALSE);
  m_pKinematics->SetUserFlag(TTRUE);
  m_pKinematics->SetSlowOnApproach(TTRUE);
  // This flag also switches on the detours: FollowPath calls SideStep, and StartPathFollowing
  // heeds an override point, only when it is set.
  if (AGameMode::IsMainGameLoaded() || AGameMode::IsChangingTerrain())
    m_pKinematics->SetFlags(m_pKinematics->GetFlags() | KINEMATICS_WAIT_FOR_BLOCKING);
  m_fSideStepTimer = 0.0f;
}

// Writes the body's position straight into the model's transform, so that a placed unit is drawn
// at its new place. The rotation is not touched, and units without a model are passed over.
void AInteriorSteer::SyncUnitTransform(TBOOL a_bClearFlagBits)
{
  AUnit* pUnit = GetUnit();
  if (!m_pKinematics || !pUnit || !pUnit->IsA(&TGetClass(AVisibleUnit))) return;
  AModelInstance* pModel = static_cast<AVisibleUnit*>(pUnit)->GetModelInstance();
  if (!pModel) return;
  if (a_bClearFlagBits) pModel->SetFlagBits(0);
  const TVector4& rPosition = m_pKinematics->GetPosition();
  pModel->GetTransform().SetTranslate(TVector3(rPosition.x, rPosition.y, rPosition.z));
}

// The network name, empty when not connected, goes before the agent. LoadState reads in the same
// order, so the two must change together.
void AInteriorSteer::SaveState(AHackedQuickSave::Buffer* a_pBuffer)
{
  ASteer::SaveState(a_pBuffer);
  a_pBuffer->WritePString(m_pNetwork ? m_pNetwork->GetName() : TPString8());
  m_oAgent.Save(a_pBuffer);
}

void AInteriorSteer::LoadState(AHackedQuickSave::Buffer* a_pBuffer)
{
  ASteer::LoadState(a_pBuffer);
  if (m_pKinematics)
  {
    m_pKinematics->StopSeeking();
    m_pKinematics->SetSpeed(0.0f);
  }
  ResetAgentPath();
  TPString8 strNetwork;
  a_pBuffer->ReadPString(strNetwork);
  if (!strNetwork.IsEmpty())
  {
    AInteriorNetworkManager* pManager = AInteriorNetworkManager::GetSingleton();
    // This has to come before the agent is loaded: EnterNetwork puts the unit at a random position
    // and attaches it there, and the saved agent then replaces that.
    if (AInteriorNetwork* pNetwork = pManager ? pManager->FindNetwork(strNetwork) : TNULL) EnterNetwork(pNetwork, TTRUE);
  }
  // Read even when no network was found, since the data is in the buffer either way.
  m_oAgent.Load(a_pBuffer);
  if (m_pKinematics)
  {
    // The saved agent position is the one that counts; the body follows it and rests there.
    m_pKinematics->SetPosition(m_oAgent.m_vPosition);
    m_pKinematics->RememberRestSpot();
  }
  SyncUnitTransform(TFALSE);
}

// The update

TBOOL AInteriorSteer::OnUpdate(TFLOAT a_fDeltaTime)
{
  DropUnloadedNetwork();
  m_fUpdateTimer += a_fDeltaTime;
  // Short frames only add to the timer. The full update then gets the whole time gathered, so none
  // is lost when the timer goes back to zero.
  if (m_fUpdateTimer < UPDATE_INTERVAL) return TTRUE;
  const TFLOAT fTime = m_fUpdateTimer;
  m_fUpdateTimer = 0.0f;
  if (!m_pKinematics) return TTRUE;

  const TVector4 vP0 = m_pKinematics->GetPosition();
  // A held unit stands as one in the still mode, its commands waiting.
  const TINT32 eMode = IsHeld() ? TINT32(MODE_STILL) : m_eMode;
  if (!(m_uiFlags & FLAG_DIRECT_CONTROL) && eMode != MODE_STILL)
  {
    if (!m_pNetwork)
    {
      // Without a network there is nothing to plan on, so the body is told to stop and a path left
      // from before is dropped.
      m_pKinematics->SetDesiredSpeed(0.0f);
      if (IsPathActive()) ResetAgentPath();
    }
    else if (m_uiFlags & FLAG_SEEKING_UNIT)
    {
      m_fReplanTimer += fTime;
      if (m_fReplanTimer > REPLAN_INTERVAL)
      {
        m_fReplanTimer = 0.0f;
        ReplanSeekUnit();
      }
      // Within 1.5 units of the path's end is near enough. The stop leaves the seek flag set, so a
      // later replan sets out again towards the target's new place.
      if (InteriorSteerDistanceSq(m_oAgent.m_oPath.m_vDestination, m_pKinematics->GetPosition()) < SEEK_UNIT_STOP_SQ) StopPathFollowing();
    }
    else if (m_uiFlags & FLAG_AVOIDING_UNIT)
    {
      m_fReplanTimer += fTime;
      if (m_fReplanTimer > REPLAN_INTERVAL)
      {
        m_fReplanTimer = 0.0f;
        ReplanAvoidUnit();
      }
      // The same for fleeing, with 2.5 units: the avoid flag stays set, and the next replan
      // decides whether the distance is now large enough.
      if (InteriorSteerDistanceSq(m_oAgent.m_oPath.m_vDestination, m_pKinematics->GetPosition()) < AVOID_UNIT_STOP_SQ) StopPathFollowing();
    }
    else if (IsPathActive())
    {
      // True means that the path needs new data from the network before the body gets its next
      // point. A unit still entering skips the agent update and only seeks again.
      if (FollowPath(fTime))
      {
        if (!(m_uiFlags & FLAG_ENTERING_NETWORK)) m_pNetwork->UpdateAgent(m_oAgent);
        // A failed update cancels the unit's command.
        if (m_oAgent.m_oPath.HasSearchFailed())
          Command_CancelCurrentCommand();
        else
          StartPathFollowing();
      }
    }
  }

  if (eMode == MODE_STILL)
  {
    // A still unit is not stepped; it reports a move from its place to the same place.
    const TVector4 vHere = m_pKinematics->GetPosition();
    m_pKinematics->ApplyExternalMove(fTime, vHere, vHere);
  }
  else
    StepKinematics(fTime);

  TVector4 vP1 = m_pKinematics->GetPosition();
  // May correct vP1 in place, so it must run before the step's start and end are handed to the
  // body below.
  if (m_pNetwork) TrackNetworkPosition(vP1);
  if (eMode == MODE_MOVING) m_pKinematics->ApplyExternalMove(fTime, vP0, vP1);
  if (eMode == MODE_STILL)
  {
    // A still unit is put back on the floor of its area or, without a network, on the terrain.
    // With no terrain either, it stands at height 0.
    TVector4 vP2 = m_pKinematics->GetPosition();
    if (m_pNetwork)
      m_pNetwork->GetFloorHeight(m_oAgent.m_iArea, vP2, 0);
    else
    {
      ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
      vP2.y = pTerrain ? pTerrain->GetGroundHeightBottom(vP2.x, vP2.z, 0) : 0.0f;
    }
    m_oAgent.m_vPosition = vP2;
    m_pKinematics->SetPosition(vP2);
  }
  return TTRUE;
}

void AInteriorSteer::StartPathFollowing()
{
  if (!m_pKinematics) return;
  AInteriorNetworkPath& rPath = m_oAgent.m_oPath;
  TBOOL bAccepted;
  if ((m_pKinematics->GetFlags() & KINEMATICS_WAIT_FOR_BLOCKING) && (rPath.m_uiFlags & AInteriorNetworkPath::FLAG_OVERRIDE_POINT))
    bAccepted = m_pKinematics->SeekPoint(rPath.m_vOverridePoint);
  else if (rPath.IsWaypointDestination() && rPath.m_vFacing.MagnitudeSq() > 0.0f)
  {
    m_pKinematics->SetArrivalToleranceSq(0.25f);
    bAccepted = m_pKinematics->SeekPointFacing(rPath.m_vDestination, rPath.m_vFacing, 1.0f);
  }
  else
  {
    m_pKinematics->SetArrivalToleranceSq(AGameMode::IsMainGameLoaded() ? 0.9f : 0.5f);
    bAccepted = m_pKinematics->SeekPoint(rPath.m_vWaypoint);
  }
  if (!bAccepted)
    m_pKinematics->SetDesiredSpeed(0.0f);
  else if (GetDesiredSpeed() == 0.0f)
    SetToCurrentFullDesiredSpeed();
}

// Returns whether the caller should update the agent's path and seek again. Requires a network and
// a body, both tested by OnUpdate.
TBOOL AInteriorSteer::FollowPath(TFLOAT a_fTime)
{
  TBOOL bUpdate = TFALSE;
  // Once the agent fits at its position, the walk into the network is over and normal tracking can
  // begin.
  if ((m_uiFlags & FLAG_ENTERING_NETWORK) && m_pNetwork->FitsAt(m_oAgent, m_oAgent.m_vPosition, TFALSE, 2.0f))
  {
    m_uiFlags &= ~FLAG_ENTERING_NETWORK;
    StopPathFollowing();
  }
  else if (m_pKinematics->IsSeeking())
    bUpdate = m_pNetwork->FindAuxiliaryAreaAhead(m_oAgent.m_oPath, 10);
  else if (m_oAgent.m_oPath.m_uiFlags & AInteriorNetworkPath::FLAG_OVERRIDE_POINT)
  {
    // The detour's point is reached, not the destination: the side-step
    // below ends the detour and the walk goes on.
  }
  else if (!m_oAgent.m_oPath.IsWaypointDestination())
    bUpdate = TTRUE;
  else
    StopPathFollowing();
  if (m_pKinematics->GetFlags() & KINEMATICS_WAIT_FOR_BLOCKING) SideStep(a_fTime);
  return bUpdate;
}

// Plans a path to a place near the target's back. Without a network, a target with a steer or a
// path, the seek command ends and the result is false.
TBOOL AInteriorSteer::ReplanSeekUnit()
{
  if (m_pKinematics) m_pKinematics->StopSeeking();
  if (m_pNetwork)
  {
    ResetAgentPath();
    AUnit* pTarget = GetTargetUnit();
    ASteer* pTargetSteer = pTarget ? pTarget->GetSteer() : TNULL;
    if (pTargetSteer)
    {
      const TVector4& rU = pTargetSteer->GetPositionRef();
      const TVector4& rF = pTargetSteer->GetFacingRef();
      const TFLOAT fBehind = pTargetSteer->GetRadius() + GetRadius();
      const TVector4 vC(rU.x - rF.x * fBehind, rU.y - rF.y * fBehind, rU.z - rF.z * fBehind, 1.0f);
      const TVector4 vD = InteriorSteerDirectionTo(GetPositionRef(), vC);
      // Worked through: a target at the origin faces +Z and both radii are 0.5, so vC is (0, 0,
      // -1). A seeker at (0, 0, -11) with a target distance of 1 heads along +Z and aims for (0,
      // 0, -2), stopping short on its own side.
      const TVector4 vPoint(vC.x - vD.x * m_fTargetDistance, vC.y - vD.y * m_fTargetDistance, vC.z - vD.z * m_fTargetDistance, 1.0f);
      if (m_pNetwork->SeekPoint(m_oAgent, vPoint))
      {
        StartPathFollowing();
        return TTRUE;
      }
      ResetAgentPath();
    }
  }
  EndTargetCommand(FLAG_SEEKING_UNIT);
  return TFALSE;
}

// Tries three goals in turn: a point straight away from the target, a visible area in that
// direction, and the centre of the area nearest to the flee point. If all fail, or the target is
// already far enough away, the avoid command ends.
TBOOL AInteriorSteer::ReplanAvoidUnit()
{
  if (m_pKinematics) m_pKinematics->StopSeeking();
  if (m_pNetwork)
  {
    ResetAgentPath();
    AUnit* pTarget = GetTargetUnit();
    ASteer* pTargetSteer = pTarget ? pTarget->GetSteer() : TNULL;
    if (pTargetSteer)
    {
      const TVector4& rM = GetPositionRef();
      const TVector4& rT = pTargetSteer->GetPositionRef();
      TVector4 vA(rM.x - rT.x, 0.0f, rM.z - rT.z, 1.0f);
      const TFLOAT fLengthSq = vA.x * vA.x + vA.z * vA.z;
      if (fLengthSq < m_fTargetDistance * m_fTargetDistance)
      {
        // Both units stand on the same spot, so there is no direction away from the target. A
        // random one is drawn, which also spares the division by zero below.
        if (fLengthSq < 1.1920929e-07f)
        {
          ARandom* pRandom = ARandom::GetSingleton();
          const TFLOAT fAngle = pRandom ? pRandom->m_oRandom.GetFloatMinMax(0.0f, 6.2831855f) : 0.0f;
          vA = InteriorSteerRotateY(TVector4(0.0f, 0.0f, 1.0f, 1.0f), fAngle);
        }
        else
        {
          const TFLOAT fInv = 1.0f / TMath::Sqrt(fLengthSq);
          vA = TVector4(vA.x * fInv, 0.0f, vA.z * fInv, 1.0f);
        }
        // The flee point is laid off from this unit's position.
        const TVector4 vFlee(rM.x + vA.x * m_fTargetDistance, rM.y, rM.z + vA.z * m_fTargetDistance, 1.0f);
        TVector4 vVisible;
        if (m_pNetwork->SeekPoint(m_oAgent, vFlee))
        {
          StartPathFollowing();
          return TTRUE;
        }
        if (m_pNetwork->FindVisibleArea(rM, m_fTargetDistance, vA, 0.0f, vVisible, m_bAvoidFallback, 5) && SeekAfterReset(vVisible))
        {
          StartPathFollowing();
          return TTRUE;
        }
        const AInteriorArea* pNearest = m_pNetwork->GetNode(m_pNetwork->GetNearestAreaByCentre(vFlee));
        if (pNearest)
        {
          TVector4 vCentre;
          pNearest->GetCentre(vCentre);
          if (SeekAfterReset(vCentre))
          {
            StartPathFollowing();
            return TTRUE;
          }
        }
        ResetAgentPath();
      }
    }
  }
  EndTargetCommand(FLAG_AVOIDING_UNIT);
  return TFALSE;
}

// Clears what the failed attempt left in the path before searching again. The caller must have
// checked the network.
TBOOL AInteriorSteer::SeekAfterReset(const TVector4& a_rPoint)
{
  ResetAgentPath();
  return m_pNetwork->SeekPoint(m_oAgent, a_rPoint);
}

// Lets go of the target and one flag only; the path is the caller's to reset.
void AInteriorSteer::EndTargetCommand(TUINT32 a_uiFlag)
{
  m_oTargetUnit.Set(TNULL);
  m_uiFlags &= ~a_uiFlag;
}

// Gets a unit stuck behind others moving by a short detour to one side. m_fSideStepTimer has two
// meanings: during a detour it counts down the seconds left, otherwise it holds the total time of
// the last attempt.
void AInteriorSteer::SideStep(TFLOAT a_fTime)
{
  if (!m_pNetwork || !m_pKinematics) return;
  AInteriorNetworkPath& rPath = m_oAgent.m_oPath;
  if (rPath.m_uiFlags & AInteriorNetworkPath::FLAG_OVERRIDE_POINT)
  {
    // Counts down only while the body moves, so a detour that is itself held up doesn't run out of
    // time.
    if (m_pKinematics->GetSpeed() > 0.0f) m_fSideStepTimer -= a_fTime;
    const TVector4& rHere = m_pKinematics->GetPosition();
    const TFLOAT fX = rPath.m_vOverridePoint.x - rHere.x, fY = rPath.m_vOverridePoint.y - rHere.y, fZ = rPath.m_vOverridePoint.z - rHere.z;
    // The detour ends when its time is up or within one unit of its point. The body then heads for
    // the path's own target again.
    if (m_fSideStepTimer <= 0.0f || fX * fX + fY * fY + fZ * fZ < 1.0f)
    {
      rPath.m_uiFlags &= TUINT8(~AInteriorNetworkPath::FLAG_OVERRIDE_POINT);
      m_fSideStepTimer = 0.0f;
      m_pKinematics->CancelObstructionWait();
      StartPathFollowing();
    }
    return;
  }
  const TFLOAT fNow = InteriorSteerGetTotalTime();
  if (!m_pKinematics->IsWaitingForObstruction() || fNow - m_fSideStepTimer < SIDE_STEP_INTERVAL) return;
  // Stamped before the search, so a search that finds no free side is not repeated for a second.
  m_fSideStepTimer = fNow;

  const TVector4 vM = GetPositionRef();
  AUnit* pSelf = GetUnit();
  TUINT32 uiCount = 0;
  AUnitHashResult* pUnits = TNULL;
  if (AUnitManager* pManager = AUnitManager::GetSingleton())
    pUnits = pManager->FindUnitsInRange(vM, SIDE_STEP_QUERY_RADIUS, uiCount, TFALSE, SIDE_STEP_MAX_UNITS, TFALSE, TNULL);
  // Keeps the loop below from indexing a null list.
  if (!pUnits) uiCount = 0;

  const TVector4& rFacing = m_pKinematics->GetDesiredFacing();
  // Desired facing x (0, -1, 0), scaled: a step to one side.
  TVector4 vStep(rFacing.z * SIDE_STEP_DISTANCE, 0.0f, -rFacing.x * SIDE_STEP_DISTANCE, 1.0f);
  for (TINT32 iSide = 0; iSide < 2; iSide++, vStep = TVector4(-vStep.x, 0.0f, -vStep.z, 1.0f))
  {
    const TVector4 vQ(vM.x + vStep.x, vM.y, vM.z + vStep.z, 1.0f);
    // The side point must lie in an area with room for this unit's radius. If that is another
    // area, a path to it must exist as well.
    const TINT32 iArea = m_pNetwork->GetAreaIndexFitting(vQ, GetRadius(), m_oAgent.m_iArea);
    if (iArea < 0) continue;
    if (iArea != m_oAgent.m_iArea)
    {
      ms_oSharedPath.Reset();
      if (!m_pNetwork->FindPath(m_oAgent.m_iArea, iArea, ms_oSharedPath)) continue;
    }
    TBOOL bBlocked = TFALSE;
    for (TUINT32 i = 0; i < uiCount && !bBlocked; i++)
    {
      AUnit* pOther = pUnits[i].m_pUnit;
      // Only other characters with a steer can block the way; the query also returns units of
      // other kinds.
      if (pOther == pSelf || !IsCharacterUnit(pOther) || !pOther->GetSteer()) continue;
      TFLOAT fT;
      // Blocked when someone stands within 0.4 units of the straight line to the side point.
      bBlocked = TMath::PointSegmentDistanceSq(pOther->GetSteer()->GetPositionRef(), vM, vQ, fT) < SIDE_STEP_BLOCK_SQ;
    }
    if (bBlocked) continue;
    rPath.SetOverridePoint(vQ);
    StartPathFollowing();
    // Replaces the time stamp from above: from here the timer counts down the detour.
    m_fSideStepTimer = SIDE_STEP_DURATION;
    return;
  }
}

// Ends seeking, avoiding, a detour's timing and the current path, but stays connected to the
// network. It doesn't stop the body itself, which is why the placement methods do that separately.
void AInteriorSteer::ClearCommand()
{
  m_uiFlags &= ~(FLAG_SEEKING_UNIT | FLAG_AVOIDING_UNIT);
  if (m_pKinematics) m_pKinematics->CancelObstructionWait();
  m_fSideStepTimer = 0.0f;
  m_fReplanTimer = 0.0f;
  if (m_pNetwork) ResetAgentPath();
}

// Ends the walk where the unit stands. The seek and avoid flags are left alone, so those commands
// can plan again. The rest spot is taken last, after the body has been told to stop.
void AInteriorSteer::StopPathFollowing()
{
  m_uiFlags &= ~FLAG_ENTERING_NETWORK;
  ResetAgentPath();
  if (!m_pKinematics) return;
  m_pKinematics->StopSeeking();
  m_pKinematics->SetDesiredSpeed(0.0f);
  m_pKinematics->RememberRestSpot();
}

void AInteriorSteer::StepKinematics(TFLOAT a_fTime)
{
  // The lists are filled from the network's occupants for this one update and cleared right after
  // it. Without a network the unit moves with empty lists.
  AKinematicsObstructionListSet* pLists = ASteerKinematics::FillObstructionLists(m_pNetwork ? &m_pNetwork->GetOccupants() : TNULL);
  if (!m_pNetwork) pLists->Clear();
  TINT32 iFlags = 0;
  if (m_uiFlags & FLAG_SPEECH_DIALOG)
    iFlags = 0x7;
  else
  {
    if (m_uiFlags & FLAG_KINEMATICS_0x1) iFlags |= 0x1;
    if (m_uiFlags & FLAG_KINEMATICS_0x2) iFlags |= 0x2;
    if (m_uiFlags & FLAG_NO_OBSTRUCTION_STOP) iFlags |= 0x4;
  }
  AUnit* pUnit = GetUnit();
  // The unit's own obstruction is ignored, or it would stand in its own way.
  AKinematicsObstruction* apIgnore[1] = {pUnit ? pUnit->GetKinematicsObstruction() : TNULL};
  m_pKinematics->Update(a_fTime, pLists, apIgnore, 1, iFlags);
  ASteerKinematics::ClearObstructionLists();
}

void AInteriorSteer::TrackNetworkPosition(TVector4& a_rPosition)
{
  // In these three cases the position is accepted as it is: only the floor height is looked up,
  // and the agent's area stays the same. Otherwise the network moves the agent and may correct the
  // position.
  if (!(m_uiFlags & (FLAG_IGNORE_INVALID_POSITION | FLAG_ENTERING_NETWORK | FLAG_SPEECH_DIALOG)))
  {
    m_pNetwork->MoveAgent(m_oAgent, a_rPosition, TNULL, TTRUE);
    return;
  }
  m_pNetwork->GetFloorHeight(m_oAgent.m_iArea, a_rPosition, 0);
  m_oAgent.m_vPosition = a_rPosition;
}

// Virtual operations

TBOOL AInteriorSteer::HasArrived()
{
  // Also true when no path was ever asked for, since an empty path that did not fail counts as
  // arrived.
  return m_oAgent.m_oPath.IsEmpty() && !m_oAgent.m_oPath.HasSearchFailed();
}

TBOOL AInteriorSteer::IsPathActive()
{
  // True for a failed search too. SeekPoint and SeekPointInArea therefore refuse new goals after a
  // failure until the path is reset.
  return !HasArrived();
}

TBOOL AInteriorSteer::IsPathFailed()
{
  return m_oAgent.m_oPath.HasSearchFailed();
}

void AInteriorSteer::ResetPath()
{
  ResetAgentPath();
}

void AInteriorSteer::SetSpeechDialogMode(TBOOL a_bOn)
{
  SetFlag(FLAG_SPEECH_DIALOG, a_bOn);
  // While the dialog lasts, the body is not drawn back to its rest spot.
  if (m_pKinematics) m_pKinematics->SetReturnToRestSpot(!a_bOn);
}

AInteriorArea* AInteriorSteer::GetCurrentArea()
{
  return m_pNetwork ? m_pNetwork->GetNode(m_oAgent.m_iArea) : TNULL;
}

TBOOL AInteriorSteer::HasGoal(const TPString8& a_rName)
{
  return m_pNetwork && m_pNetwork->HasGoal(a_rName);
}

TBOOL AInteriorSteer::SetArea(const TPString8& a_rName)
{
  // The index means something only in this network, so the two are stored as a pair. An unknown
  // name clears both and returns false.
  m_iRestrictedArea = m_pNetwork ? m_pNetwork->GetAreaIndex(a_rName) : -1;
  m_pRestrictedNetwork = m_iRestrictedArea >= 0 ? m_pNetwork : TNULL;
  return m_iRestrictedArea >= 0;
}

// Any value is stored and takes effect at the next full update. A held unit is treated as still
// there without this value being changed.
TBOOL AInteriorSteer::SetSteerMode(TINT32 a_iMode)
{
  m_eMode = a_iMode;
  return TTRUE;
}

// Does nothing when the state is unchanged. Handing control back turns position tracking on again
// before the unit takes up its own path.
void AInteriorSteer::SetDirectControl(TBOOL a_bOn)
{
  if (a_bOn == IsDirectControl()) return;
  SetFlag(FLAG_DIRECT_CONTROL, a_bOn);
  if (a_bOn) return;
  SetIgnoreInvalidPosition(TFALSE);
  if (m_pKinematics) m_pKinematics->SetSlowOnApproach(TFALSE);
  ResumeOwnMovement();
}

void AInteriorSteer::ResumeOwnMovement()
{
  if (!m_pNetwork || !IsPathActive())
  {
    if (m_pKinematics) m_pKinematics->SetDesiredSpeed(0.0f);
    return;
  }
  // The unit may have been moved while under direct control, so the path is brought up to date
  // before the body follows it.
  if (!(m_uiFlags & FLAG_ENTERING_NETWORK)) m_pNetwork->UpdateAgent(m_oAgent);
  StartPathFollowing();
  if (m_oAgent.m_oPath.HasSearchFailed()) Command_CancelCurrentCommand();
}

// Without a network every point is valid; with one but no current area, none is.
TBOOL AInteriorSteer::IsValidPosition(const TVector4& a_rPoint)
{
  if (!m_pNetwork) return TTRUE;
  if (m_oAgent.m_iArea < 0) return TFALSE;
  return m_pNetwork->FitsAt(m_oAgent, a_rPoint, TTRUE, 1.0f);
}

TBOOL AInteriorSteer::SetDesiredVelocity(const TVector4& a_rVelocity)
{
  if (m_uiFlags & FLAG_ENTERING_NETWORK) return TFALSE;
  Command_CancelCurrentCommand();
  if (!m_pKinematics) return TTRUE;
  const TFLOAT fSpeed = a_rVelocity.Magnitude();
  m_pKinematics->SetDesiredSpeed(fSpeed);
  // Below this speed the old facing is kept, since the direction of a near-zero velocity says
  // little and zero would divide by zero. A velocity of (0, 0, 3) gives speed 3 and facing (0, 0,
  // 1).
  if (fSpeed > 0.1f)
  {
    const TFLOAT fInv = 1.0f / fSpeed;
    m_pKinematics->SetDesiredFacing(TVector4(a_rVelocity.x * fInv, a_rVelocity.y * fInv, a_rVelocity.z * fInv, 1.0f));
  }
  return TTRUE;
}

// Network connection and placement

TBOOL AInteriorSteer::SetNetwork(AInteriorNetwork* a_pNetwork)
{
  ClearCommand();
  // A null network doesn't disconnect: the command is cleared and the result tells whether a
  // network is still set.
  if (!a_pNetwork) return m_pNetwork != TNULL;
  SetNetworkPointer(a_pNetwork);
  m_uiFlags &= ~FLAG_ENTERING_NETWORK;
  const TVector4 vPosition = m_pKinematics ? m_pKinematics->GetPosition() : m_oAgent.m_vPosition;
  const TINT32 iResult = m_pNetwork->AttachAgent(m_oAgent, GetUnit(), vPosition);
  // On 2 the agent is attached but has to walk in first, so the entering flag holds off normal
  // tracking until FollowPath sees that it fits. On 0 the attachment failed and the pointer is
  // dropped again.
  if (iResult == 2)
  {
    m_uiFlags |= FLAG_ENTERING_NETWORK;
    StartPathFollowing();
  }
  else if (iResult == 0)
    SetNetworkPointer(TNULL);
  return m_pNetwork != TNULL;
}

// Attaches to the same network again from the body's present position, provided that the network
// is still loaded.
void AInteriorSteer::Relocate()
{
  if (!DropUnloadedNetwork()) return;
  StopPathFollowing();
  SetNetwork(m_pNetwork);
}

TBOOL AInteriorSteer::EnterNetwork(AInteriorNetwork* a_pNetwork, TBOOL a_bOpenOnly)
{
  if (!a_pNetwork) return TFALSE;
  // The order matters: the agent leaves the old network first, and the body is moved before
  // SetNetwork, which attaches it at the body's position.
  if (m_pNetwork) m_pNetwork->DetachAgent(m_oAgent, GetUnit());
  TVector4 vPosition = m_pKinematics ? m_pKinematics->GetPosition() : m_oAgent.m_vPosition;
  a_pNetwork->GetRandomPosition(vPosition, a_bOpenOnly);
  if (m_pKinematics) m_pKinematics->SetPosition(vPosition);
  SyncUnitTransform(TTRUE);
  return SetNetwork(a_pNetwork);
}

// Moves the unit into the area at the position and facing the network chooses. The body is placed
// before the rest spot is remembered, so that it rests at the new place and not the old one.
TBOOL AInteriorSteer::WarpToArea(TINT32 a_iArea)
{
  ClearCommand();
  if (!m_pNetwork) return TFALSE;
  TVector4 vPosition, vFacing;
  m_pNetwork->WarpToArea(m_oAgent, a_iArea, vPosition, vFacing);
  m_uiFlags &= ~FLAG_ENTERING_NETWORK;
  if (m_pKinematics)
  {
    m_pKinematics->SetPosition(vPosition);
    m_pKinematics->SetFacing(vFacing);
    m_pKinematics->StopSeeking();
    m_pKinematics->SetSpeed(0.0f);
    m_pKinematics->RememberRestSpot();
  }
  ResetAgentPath();
  SyncUnitTransform(TFALSE);
  return TTRUE;
}

TBOOL AInteriorSteer::SetCurrentArea(TINT32 a_iArea)
{
  ClearCommand();
  if (!m_pNetwork) return TFALSE;
  TVector4 vPosition;
  // Unlike WarpToArea, this changes only the agent's area: the position handed back is not
  // applied, and the body stays where it is.
  m_pNetwork->SetAgentArea(m_oAgent, a_iArea, vPosition);
  m_uiFlags &= ~FLAG_ENTERING_NETWORK;
  if (m_pKinematics)
  {
    m_pKinematics->StopSeeking();
    m_pKinematics->SetSpeed(0.0f);
    m_pKinematics->RememberRestSpot();
  }
  ResetAgentPath();
  return TTRUE;
}

TBOOL AInteriorSteer::PlaceAtGoal(AInteriorGoal* a_pGoal)
{
  ClearCommand();
  if (!m_pNetwork) return TFALSE;
  TVector4 vPosition, vFacing;
  m_pNetwork->WarpToGoal(m_oAgent, a_pGoal, vPosition, vFacing);
  m_uiFlags &= ~FLAG_ENTERING_NETWORK;
  if (m_pKinematics)
  {
    m_pKinematics->SetPosition(vPosition);
    // A goal without a facing gives a near-zero vector, and the unit then keeps the way it was
    // looking.
    if (vFacing.MagnitudeSq() > 0.1f) m_pKinematics->SetFacing(vFacing);
    m_pKinematics->StopSeeking();
    m_pKinematics->SetSpeed(0.0f);
    m_pKinematics->RememberRestSpot();
  }
  SyncUnitTransform(TTRUE);
  return TTRUE;
}

// Starts a walk only when none is active; a caller that wants to change the goal must reset the
// path first. False also when the network finds no way.
TBOOL AInteriorSteer::SeekPoint(const TVector4& a_rPoint)
{
  if (!m_pNetwork || IsPathActive()) return TFALSE;
  if (!m_pNetwork->SeekPoint(m_oAgent, a_rPoint)) return TFALSE;
  StartPathFollowing();
  return TTRUE;
}

// The same conditions as SeekPoint, but the caller names the area the point lies in.
TBOOL AInteriorSteer::SeekPointInArea(const TVector4& a_rPoint, TINT32 a_iArea)
{
  if (!m_pNetwork || IsPathActive()) return TFALSE;
  if (!m_pNetwork->FindPathToPoint(m_oAgent, a_rPoint, a_iArea, TNULL)) return TFALSE;
  StartPathFollowing();
  return TTRUE;
}
