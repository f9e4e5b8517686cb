// The commands and queries of the interior steer that scripts and game code
// send: walking to goals, areas, points and units, circling and fleeing,
// turning, standing still, warping and joining networks.
#include "Animation/AAnimatableObject.h"
#include "Math/TMath.h"
#include "Player/APlayerManager.h"
#include "Services/ACameraService.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "UnitMovement/Steering/ASteerKinematics2D.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;

namespace {

// Reach of the fallback in SeekPointOrNearby, measured from the centre of the nearest area. A
// point 5.0 or more away from that centre gets no fallback and the answer is false.
constexpr TFLOAT NEARBY_MAX_DISTANCE = 5.0f;
constexpr TINT32 NEARBY_STEPS = 6;
// A fifth of pi, 36 degrees: the turn around the circle for a step of 1. A negative step circles
// the other way.
constexpr TFLOAT PATROL_STEP_ANGLE = 3.1415927f * 0.2f;
constexpr TFLOAT PATROL_STRIDE = 2.0f;
constexpr TFLOAT PATROL_MIN_RADIUS = 1.5f;
constexpr TFLOAT DEGREES_TO_RADIANS = 0.017453292f;

// Turns a vector about the Y axis and keeps its height. A positive angle leads from +Z towards +X:
// (0, 0, 1) turned by 90 degrees gives (1, 0, 0).
TVector4 InteriorSteerCommandsRotateY(const TVector4& a_rVector, TFLOAT a_fAngle)
{
  const TFLOAT fCos = TMath::Cos(a_fAngle), fSin = TMath::Sin(a_fAngle);
  return TVector4(a_rVector.x * fCos + a_rVector.z * fSin, a_rVector.y, a_rVector.z * fCos - a_rVector.x * fSin, 1.0f);
}

// The unit vector from a to b, +Z when they coincide.
TVector4 InteriorSteerCommandsDirectionTo(const TVector4& a_rFrom, const TVector4& a_rTo)
{
  const TVector4 vDir(a_rTo.x - a_rFrom.x, a_rTo.y - a_rFrom.y, a_rTo.z - a_rFrom.z, 1.0f);
  const TFLOAT fLengthSq = vDir.MagnitudeSq();
  if (fLengthSq <= 0.0f) return TVector4(0.0f, 0.0f, 1.0f, 1.0f);
  const TFLOAT fInv = 1.0f / TMath::Sqrt(fLengthSq);
  return TVector4(vDir.x * fInv, vDir.y * fInv, vDir.z * fInv, 1.0f);
}

// Points at the position held by the unit's steer, so the value can change as that unit moves.
// Null for a null unit or one without a steer; the callers test for it before they touch their own
// command.
const TVector4* SteerPosition(AUnit* a_pUnit)
{
  ASteer* pSteer = a_pUnit ? a_pUnit->GetSteer() : TNULL;
  return pSteer ? &pSteer->GetPositionRef() : TNULL;
}

// True unless a sphere of radius 1 at the point lies wholly outside one of
// the main view's world planes; true without a main view.
TBOOL IsInMainView(const TVector4& a_rPoint)
{
  return ACameraService::Get().IsInMainView(a_rPoint, 1.0f);
}

}  // namespace

// Walking to goals and areas

TBOOL AInteriorSteer::BeginGoalCommand()
{
  // A command still running gets the full cancel, which also sets the desired speed to zero. If it
  // has already finished, only the clearing below runs and the desired speed is left alone. All
  // this happens before the network test, so a goal command that returns false for want of a
  // network has still ended the previous one.
  if (!IsCommandFinished()) Command_CancelCurrentCommand();
  ClearCommand();
  if (m_pKinematics) m_pKinematics->StopSeeking();
  if (!m_pNetwork) return TFALSE;
  ResetAgentPath();
  return TTRUE;
}

// Closes what BeginGoalCommand or a similar opening has prepared. A failed search empties the
// path, so nothing the search left in it is followed later.
TBOOL AInteriorSteer::EndGoalCommand(TBOOL a_bFound)
{
  if (a_bFound)
  {
    StartPathFollowing();
    return TTRUE;
  }
  ResetAgentPath();
  return TFALSE;
}

TBOOL AInteriorSteer::Command_SeekGoal(TPString8 a_strName)
{
  if (!BeginGoalCommand()) return TFALSE;
  return EndGoalCommand(m_pNetwork->SeekGoalNamed(m_oAgent, a_strName, TFALSE));
}

TBOOL AInteriorSteer::Command_SeekGoalAndUseFacing(TPString8 a_strName)
{
  if (!BeginGoalCommand()) return TFALSE;
  return EndGoalCommand(m_pNetwork->SeekGoalNamed(m_oAgent, a_strName, TTRUE));
}

TBOOL AInteriorSteer::Command_SeekFarGoalUnit(TPString8 a_strName, AUnit* a_pUnit)
{
  const TVector4* pFrom = SteerPosition(a_pUnit);
  if (!pFrom) return TFALSE;
  // Copied before BeginGoalCommand changes this steer's state, so the search measures from the
  // position read at the start.
  const TVector4 vFrom = *pFrom;
  if (!BeginGoalCommand()) return TFALSE;
  return EndGoalCommand(m_pNetwork->SeekFarthestGoal(m_oAgent, a_strName, vFrom));
}

TBOOL AInteriorSteer::Command_SeekTypedArea(TPString8 a_strName)
{
  // Runs before the tests, so a refused call has dropped the old command too. Unlike the goal
  // commands, this one does not replace an active path but answers false.
  ClearCommand();
  if (!m_pNetwork || IsPathActive()) return TFALSE;
  return EndGoalCommand(m_pNetwork->SeekAreaNamed(m_oAgent, a_strName));
}

TBOOL AInteriorSteer::Command_WanderPathfindingSpecific()
{
  ClearCommand();
  if (!m_pNetwork || IsPathActive()) return TFALSE;
  ResetAgentPath();
  // An area index means something only on the network it was looked up on, so the restriction is
  // ignored on another one. If no area results, the unit wanders over the whole network.
  const AInteriorArea* pArea = m_pNetwork == m_pRestrictedNetwork ? m_pNetwork->GetNode(m_iRestrictedArea) : TNULL;
  if (pArea)
  {
    TVector2 vTarget;
    pArea->GetRandomPoint(vTarget);
    // A failed search inside the restricted area returns false; it does not fall back to free
    // wandering.
    return EndGoalCommand(m_pNetwork->FindPathToPoint2D(m_oAgent, vTarget, m_iRestrictedArea, TNULL));
  }
  return EndGoalCommand(m_pNetwork->Wander(m_oAgent));
}

// Walking to points

TBOOL AInteriorSteer::TrySeekPoint(const TVector4& a_rPoint)
{
  // An active path is refused, not replaced, so callers that want a new target must cancel first.
  // SeekPointOrNearby calls this several times in a row, which works only as long as a failed
  // search leaves the path inactive.
  if (!m_pNetwork || IsPathActive() || !m_pNetwork->SeekPoint(m_oAgent, a_rPoint)) return TFALSE;
  StartPathFollowing();
  return TTRUE;
}

TBOOL AInteriorSteer::Command_SeekPointXYZ(TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fZ)
{
  return TrySeekPoint(TVector4(a_fX, a_fY, a_fZ, 1.0f));
}

TBOOL AInteriorSteer::SeekPointOrNearby(const TVector4& a_rPoint)
{
  // TrySeekPoint would refuse while a path is active. The variant without a stop keeps the speed,
  // so a walking unit can change its target without halting.
  if (IsPathActive()) Command_CancelCurrentCommandNoStop();
  if (TrySeekPoint(a_rPoint)) return TTRUE;
  if (!m_pNetwork) return TFALSE;
  const AInteriorArea* pArea = m_pNetwork->GetNode(m_pNetwork->GetNearestAreaByCentre(a_rPoint));
  if (!pArea) return TFALSE;
  TVector4 vCentre;
  pArea->GetCentre(vCentre);
  TVector4 vDir(a_rPoint.x - vCentre.x, a_rPoint.y - vCentre.y, a_rPoint.z - vCentre.z, 1.0f);
  TFLOAT fLength = vDir.Magnitude();
  if (fLength > 0.0f)
    vDir = TVector4(vDir.x / fLength, vDir.y / fLength, vDir.z / fLength, 1.0f);
  else
  {
    vDir = TVector4(0.0f, 0.0f, 1.0f, 1.0f);
    fLength = 0.0f;
  }
  if (fLength >= NEARBY_MAX_DISTANCE) return TFALSE;
  // Walks back from the point towards the centre in sixths of the distance. It starts at 5/6
  // because the full distance was tried above. With a length of 3.0 the tries lie 2.5, 2.0, 1.5,
  // 1.0, 0.5 and 0 from the centre, and the first one that gives a path wins.
  for (TINT32 k = NEARBY_STEPS - 1; k >= 0; k--)
  {
    const TFLOAT fScale = fLength * TFLOAT(k) / TFLOAT(NEARBY_STEPS);
    if (TrySeekPoint(TVector4(vCentre.x + vDir.x * fScale, vCentre.y + vDir.y * fScale, vCentre.z + vDir.z * fScale, 1.0f))) return TTRUE;
  }
  // Even the centre failed: the answer stays true.
  return TTRUE;
}

TBOOL AInteriorSteer::Command_SeekUnitPoint(AUnit* a_pUnit)
{
  const TVector4* pTarget = SteerPosition(a_pUnit);
  if (!pTarget) return TFALSE;
  // The position is used once and no target is stored here, in contrast to Command_SeekUnit, so
  // this path does not follow the unit when it moves on.
  return SeekPointOrNearby(*pTarget);
}

TBOOL AInteriorSteer::Command_SeekUnitPointOver(AUnit* a_pUnit)
{
  const TVector4* pTarget = SteerPosition(a_pUnit);
  if (!pTarget) return TFALSE;
  const TVector4 vU = *pTarget;
  const TVector4 vD = InteriorSteerCommandsDirectionTo(GetPositionRef(), vU);
  // Aims 0.5 past the unit, on the line from here through it: from x = 0 with the unit at x = 4,
  // the target is x = 4.5.
  return SeekPointOrNearby(TVector4(vU.x + vD.x * 0.5f, vU.y + vD.y * 0.5f, vU.z + vD.z * 0.5f, 1.0f));
}

// Circling a unit

TBOOL AInteriorSteer::SeekAroundPoint(const TVector4& a_rCentre, TFLOAT a_fRadius, TFLOAT a_fStep)
{
  const TVector4 vM = GetPositionRef();
  // Takes the direction from the centre to this unit and turns it by the step, which gives the
  // next place on the circle. With the centre at the origin, the unit at (0, 0, 3), radius 3 and
  // step 1, vR is about (1.76, 0, 2.43).
  const TVector4 vV = InteriorSteerCommandsRotateY(InteriorSteerCommandsDirectionTo(a_rCentre, vM), a_fStep * PATROL_STEP_ANGLE);
  const TVector4 vR(a_rCentre.x + vV.x * a_fRadius, a_rCentre.y + vV.y * a_fRadius, a_rCentre.z + vV.z * a_fRadius, 1.0f);
  const TVector4 vD = InteriorSteerCommandsDirectionTo(vM, vR);
  // The stride is fixed, whatever the distance to vR. In the example above vR is about 1.85 away,
  // so the target lies slightly beyond it; on a wide circle the unit covers only part of the way
  // per call.
  const TVector4 vW(vM.x + vD.x * PATROL_STRIDE, vM.y + vD.y * PATROL_STRIDE, vM.z + vD.z * PATROL_STRIDE, 1.0f);
  if (IsPathActive()) Command_CancelCurrentCommandNoStop();
  if (TrySeekPoint(vW)) return TTRUE;
  // When the stride leads nowhere walkable, the unit heads for the centre or a place near it.
  return SeekPointOrNearby(a_rCentre);
}

TBOOL AInteriorSteer::Command_PatrolUnitPoint(AUnit* a_pUnit, TFLOAT a_fRadius, TFLOAT a_fStep)
{
  const TVector4* pCentre = SteerPosition(a_pUnit);
  if (!pCentre) return TFALSE;
  return SeekAroundPoint(*pCentre, a_fRadius, a_fStep);
}

TBOOL AInteriorSteer::Command_PatrolUnitPointKeepDist(AUnit* a_pUnit, TFLOAT a_fStep)
{
  const TVector4* pCentre = SteerPosition(a_pUnit);
  if (!pCentre) return TFALSE;
  // The present distance becomes the radius, but at least 1.5: a unit 0.4 from the centre is led
  // outwards instead of turning on the spot.
  const TFLOAT fRadius = TMath::Max(TVector4::Distance(GetPositionRef(), *pCentre), PATROL_MIN_RADIUS);
  return SeekAroundPoint(*pCentre, fRadius, a_fStep);
}

// Following and fleeing units

TBOOL AInteriorSteer::Command_SeekUnit(AUnit* a_pUnit, TFLOAT a_fDistance)
{
  if (!a_pUnit) return TFALSE;
  // The flag, target and distance are set after this call so that it cannot undo them. Seeking and
  // avoiding share the target and distance fields, so the earlier command has to be gone first.
  ClearCommand();
  m_uiFlags |= FLAG_SEEKING_UNIT;
  a_pUnit->GetProxyRef(m_oTargetUnit);
  m_fTargetDistance = a_fDistance;
  // Plans at once, so the caller gets the result of the first plan.
  return ReplanSeekUnit();
}

TBOOL AInteriorSteer::Command_SeekPlayer()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  // Without a player manager the null unit makes Command_SeekUnit return false and leave the
  // current command as it is.
  return Command_SeekUnit(pPlayers ? pPlayers->GetPlayer(0) : TNULL, 2.0f);
}

TBOOL AInteriorSteer::Command_AvoidUnit(AUnit* a_pUnit, TFLOAT a_fDistance, TBOOL a_bFallback)
{
  if (!a_pUnit) return TFALSE;
  ClearCommand();
  m_uiFlags |= FLAG_AVOIDING_UNIT;
  a_pUnit->GetProxyRef(m_oTargetUnit);
  m_fTargetDistance = a_fDistance;
  m_bAvoidFallback = a_bFallback;
  return ReplanAvoidUnit();
}

// Turning

TBOOL AInteriorSteer::Command_FaceGoalFacing(TPString8 a_strName)
{
  ClearCommand();
  if (!m_pNetwork) return TFALSE;
  AInteriorGoal* pGoal = m_pNetwork->GetGoal(a_strName);
  if (!pGoal) return TFALSE;
  const TVector4& rFacing = pGoal->GetFacing();
  FaceDirection(TVector4(rFacing.x, rFacing.y, rFacing.z, 1.0f));
  return TTRUE;
}

TBOOL AInteriorSteer::Command_FaceGoal(TPString8 a_strName)
{
  ClearCommand();
  if (!m_pNetwork) return TFALSE;
  AInteriorGoal* pGoal = m_pNetwork->GetGoal(a_strName);
  if (!pGoal || !m_pKinematics) return TFALSE;
  TVector4 vGoal;
  pGoal->GetPosition(vGoal);
  const TVector4& rHere = m_pKinematics->GetPosition();
  // The height is dropped so that the unit turns on the ground plane only. A goal straight above
  // or below leaves a zero vector, which DirectionTo turns into +Z.
  TVector4 vDir(vGoal.x - rHere.x, 0.0f, vGoal.z - rHere.z, 1.0f);
  FaceDirection(InteriorSteerCommandsDirectionTo(TVector4(0.0f, 0.0f, 0.0f, 1.0f), vDir));
  return TTRUE;
}

TBOOL AInteriorSteer::Command_RotateFacing(TFLOAT a_fDegrees)
{
  ClearCommand();
  // Relative to the current facing, so repeated calls add up. By the rotation above, 90 degrees
  // takes a unit facing +Z to +X.
  FaceDirection(InteriorSteerCommandsRotateY(GetFacingRef(), a_fDegrees * DEGREES_TO_RADIANS));
  return TTRUE;
}

// Modes and stopping

TBOOL AInteriorSteer::Command_StateStill()
{
  SetSteerMode(MODE_STILL);
  return TTRUE;
}

TBOOL AInteriorSteer::Command_EndStateStill()
{
  if (m_eMode != MODE_STILL) return TFALSE;
  SetSteerMode(MODE_MOVING);
  return TTRUE;
}

void AInteriorSteer::Command_CancelCurrentCommand()
{
  ClearCommand();
  if (m_pKinematics)
  {
    m_pKinematics->StopSeeking();
    // This and the rest spot are what set the full cancel apart from
    // Command_CancelCurrentCommandNoStop, which leaves both untouched.
    m_pKinematics->SetDesiredSpeed(0.0f);
    m_pKinematics->RememberRestSpot();
  }
  if (m_pNetwork) ResetAgentPath();
}

TBOOL AInteriorSteer::Stop()
{
  if (!(m_uiFlags & FLAG_DIRECT_CONTROL)) Command_CancelCurrentCommand();
  return ASteer::Stop();
}

void AInteriorSteer::Command_CancelCurrentCommandNoStop()
{
  ClearCommand();
  if (m_pKinematics) m_pKinematics->StopSeeking();
  if (m_pNetwork) ResetAgentPath();
}

void AInteriorSteer::EnableKinematicsObstructionStop(TBOOL a_bEnable)
{
  // The flag has the opposite sense: enabling the stop clears it. SetCollisionFlag changes the
  // same bit, so the last call of either decides.
  SetFlag(FLAG_NO_OBSTRUCTION_STOP, !a_bEnable);
}

// Warping

TBOOL AInteriorSteer::Command_SnapToGoal(TPString8 a_strName)
{
  // Comes before the lookup, so an unknown goal name still ends the current command.
  ClearCommand();
  TVector4 vPosition, vFacing;
  if (!m_pNetwork || !m_pNetwork->WarpToGoalNamed(m_oAgent, a_strName, vPosition, vFacing)) return TFALSE;
  // The warp has put the agent on a goal of the network, so the way onto it is over.
  m_uiFlags &= ~FLAG_ENTERING_NETWORK;
  if (m_pKinematics)
  {
    m_pKinematics->SetPosition(vPosition);
    // A goal whose facing is close to zero length gives no usable direction; the kinematics then
    // keeps the facing it had.
    if (vFacing.MagnitudeSq() > 0.1f) m_pKinematics->SetFacing(vFacing);
    m_pKinematics->StopSeeking();
    m_pKinematics->SetSpeed(0.0f);
    // Has to follow SetPosition, or the spot remembered would be the one the unit has just left.
    m_pKinematics->RememberRestSpot();
  }
  SyncUnitTransform(TTRUE);
  return TTRUE;
}

TBOOL AInteriorSteer::Command_SnapToNamedArea(TPString8 a_strName)
{
  if (!m_pNetwork) return TFALSE;
  const TINT32 iArea = m_pNetwork->GetAreaIndex(a_strName);
  if (iArea < 0) return TFALSE;
  return WarpToArea(iArea);
}

void AInteriorSteer::AttachToLocator(const char* a_szName)
{
  AUnit* pUnit = GetUnit();
  AAnimatableObject* pObject =
      pUnit && pUnit->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(pUnit)->GetAnimatableObject() : TNULL;
  // Must happen before the rest: RemoveFromLocator switches to MODE_MOVING and ends direct
  // control, which would undo what is set further down.
  if (pObject && pObject->GetAttachmentInfo().pLocator) RemoveFromLocator();
  if (pObject) pObject->SetLocator(a_szName);

  // These defaults stand when there is no terrain interface: the unit is then placed at the
  // origin.
  TVector4 vPosition(0.0f, 0.0f, 0.0f, 1.0f);
  TQuaternion qRotation = TQuaternion::IDENTITY;
  if (ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton()) pTerrain->GetLocatorPosAndRot(a_szName, vPosition, qRotation);
  if (m_pNetwork)
  {
    // Moves the agent to the area by the locator before StopAt sets the exact position. With no
    // area found, the agent's area is left as it was.
    const TINT32 iArea = m_pNetwork->FindNearestFloorArea(vPosition);
    if (iArea >= 0) WarpToArea(iArea);
  }
  // Set before Stop, because under direct control Stop does not cancel the command and the path.
  SetDirectControl(TTRUE);
  Stop();
  StopAt(TVector3(vPosition.x, vPosition.y, vPosition.z));
  TVector3 vFacing(qRotation.x, 0.0f, qRotation.z);
  const TFLOAT fLengthSq = vFacing.x * vFacing.x + vFacing.z * vFacing.z;
  if (fLengthSq > 0.0f)
  {
    const TFLOAT fInv = 1.0f / TMath::Sqrt(fLengthSq);
    vFacing = TVector3(vFacing.x * fInv, 0.0f, vFacing.z * fInv);
  }
  else
    vFacing = TVector3(0.0f, 0.0f, 1.0f);
  StopFacing(vFacing);
  SetSteerMode(MODE_STILL);
  SyncUnitTransform(TTRUE);
}

void AInteriorSteer::RemoveFromLocator()
{
  // Takes back the mode and the direct control set by AttachToLocator, without moving the unit.
  // There is no test for an attachment, so a call on an unattached unit also forces MODE_MOVING
  // and ends direct control.
  SetSteerMode(MODE_MOVING);
  SetDirectControl(TFALSE);
  AUnit* pUnit = GetUnit();
  if (pUnit && pUnit->IsA(&TGetClass(AAnimatedUnit)))
    if (AAnimatableObject* pObject = static_cast<AAnimatedUnit*>(pUnit)->GetAnimatableObject()) pObject->SetLocator(TNULL);
}

// Networks

TBOOL AInteriorSteer::Command_SnapConnectNamedNetwork(TPString8 a_strName, TBOOL a_bOpenOnly)
{
  AInteriorNetworkManager* pManager = AInteriorNetworkManager::GetSingleton();
  AInteriorNetwork* pNetwork = pManager ? pManager->FindNetwork(a_strName) : TNULL;
  // An unknown name leaves the unit on its present network, since EnterNetwork is not reached.
  if (!pNetwork) return TFALSE;
  return EnterNetwork(pNetwork, a_bOpenOnly);
}

TBOOL AInteriorSteer::Command_DisconnectFromNetwork()
{
  // The network is used right after this test with no other check, so the detach depends on its
  // answer. It must also precede the clearing of the pointer, which happens in either case.
  if (DropUnloadedNetwork()) m_pNetwork->DetachAgent(m_oAgent, GetUnit());
  SetNetworkPointer(TNULL);
  return TTRUE;
}

TBOOL AInteriorSteer::Command_IsConnectedToNetwork(TPString8 a_strName)
{
  // Holding the pointer is not enough: the network must also list the unit among its own.
  return m_pNetwork && m_pNetwork->GetName() == a_strName && m_pNetwork->HasUnit(GetUnit());
}

TBOOL AInteriorSteer::IsNetworkValid()
{
  return m_pNetwork != TNULL;
}

// Queries

TBOOL AInteriorSteer::IsCloseToGoal(TPString8 a_strName, TFLOAT a_fDistance)
{
  AInteriorGoal* pGoal = m_pNetwork ? m_pNetwork->GetGoalInArea(a_strName, -1) : TNULL;
  if (!pGoal) return TFALSE;
  TVector4 vGoal;
  pGoal->GetPosition(vGoal);
  // Compares squares to save the root. The limit itself is outside: with a distance of 2, a goal
  // 1.5 away passes (2.25 < 4), one exactly 2 away does not.
  return TVector4::DistanceSq(GetPositionRef(), vGoal) < a_fDistance * a_fDistance;
}

TBOOL AInteriorSteer::WillGoalBeInFrustum(TPString8 a_strName)
{
  AInteriorGoal* pGoal = m_pNetwork ? m_pNetwork->GetGoal(a_strName) : TNULL;
  // A missing goal counts as not visible, while WillLocatorBeInFrustum answers true for a missing
  // locator or terrain. Scripts cannot treat the two answers alike.
  if (!pGoal) return TFALSE;
  TVector4 vGoal;
  pGoal->GetPosition(vGoal);
  return IsInMainView(vGoal);
}

TBOOL AInteriorSteer::WillLocatorBeInFrustum(TPString8 a_strName)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (!pTerrain || !pTerrain->FindLocator(a_strName.GetString())) return TTRUE;
  return IsInMainView(pTerrain->GetLocatorPos(a_strName.GetString()));
}
