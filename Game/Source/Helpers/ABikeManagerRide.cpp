// The ride of ABikeManager: from the walk to the bike to the player back on
// foot.
#include "Helpers/ABikeManager.h"

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Animation/AFallingCowAnimController.h"
#include "Assets/AModelInstance.h"
#include "Helpers/ABikeRiderHelpers.h"
#include "Helpers/AInstanceLightingHelper.h"
#include "Input/TInputInterface.h"
#include "Physics/ACollisionObject.h"
#include "Physics/APhysicsBike.h"
#include "Physics/APhysicsVehicle.h"
#include "Physics/ARigidBody.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSet.h"
#include "Player/APlayerSimProfile.h"
#include "Render/TRenderInterface.h"
#include "Services/ACameraService.h"
#include "Services/AEffectService.h"
#include "Services/AHudService.h"
#include "Services/ASoundService.h"
#include "Services/AStateStackService.h"
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/AAlienSteer.h"
#include "UnitMovement/Steering/ABikeSteer.h"
#include "UnitMovement/Steering/ACommonSteer.h"
#include "UnitMovement/Steering/AFallingCowSteer.h"
#include "UnitMovement/Steering/APlayerSteer.h"
#include "UnitMovement/Steering/AStationarySteer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AVisibleUnit.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Player/APlayerControlComponent.h"

#include <math.h>

using namespace Vorlen;

namespace {

// Null for a missing unit and for a unit that is not an AAnimatedUnit, so callers can pass
// UnitOf() results straight in and test only the result.
AAnimatableObject* RideObject(AUnit* a_pUnit)
{
  return a_pUnit && a_pUnit->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(a_pUnit)->GetAnimatableObject() : TNULL;
}

// Null unless the unit is steered as a bike right now. The answer changes during a ride: MountBike
// gives the parked bike a stationary steer, and EndRide gives it a bike steer again after a crash,
// so ask anew after a SetSteerType.
ABikeSteer* RideBikeSteer(AUnit* a_pUnit)
{
  ASteer* pSteer = a_pUnit ? a_pUnit->GetSteer() : TNULL;
  return pSteer && pSteer->IsA(&TGetClass(ABikeSteer)) ? static_cast<ABikeSteer*>(pSteer) : TNULL;
}

// A non-null result implies that RideBikeSteer on the same unit is non-null too; UpdateRiding
// relies on this.
APhysicsBike* RideVehicle(AUnit* a_pUnit)
{
  ABikeSteer* pSteer = RideBikeSteer(a_pUnit);
  return pSteer ? pSteer->GetPhysicsBike() : TNULL;
}

// True as soon as one of the names is playing. A unit without an animatable object counts as not
// playing, so the steps that wait for a mount or dismount animation move on when the rider is gone
// instead of waiting forever.
TBOOL RidePlays(AUnit* a_pUnit, std::initializer_list<const char*> a_aNames)
{
  AAnimatableObject* pObject = RideObject(a_pUnit);
  if (!pObject) return TFALSE;
  for (const char* szName : a_aNames)
    if (pObject->IsAnimationPlaying(TPString8(szName), 0.0f)) return TTRUE;
  return TFALSE;
}

// With a_bUpdate the object is also updated once, by zero seconds, so the queue is processed in
// this frame without advancing time.
void RideQueue(AUnit* a_pUnit, const TPString8& a_rName, TBOOL a_bUpdate)
{
  AAnimatableObject* pObject = RideObject(a_pUnit);
  if (!pObject) return;
  pObject->QueueAnimation(a_rName);
  if (a_bUpdate) pObject->Update(0.0f);
}

void RideSetControlEnabled(AUnit* a_pUnit, TBOOL a_bEnabled)
{
  if (APlayerControlComponent* pControl = a_pUnit ? a_pUnit->GetComponent<APlayerControlComponent>() : TNULL) pControl->SetEnabled(a_bEnabled);
}

AFallingCowAnimController* RideFallController(AUnit* a_pUnit)
{
  AAnimatableObject* pObject = RideObject(a_pUnit);
  return pObject ? static_cast<AFallingCowAnimController*>(pObject->FindAnimController(&TGetClass(AFallingCowAnimController))) : TNULL;
}

APlayerSet* RidePlayerSet()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  return pPlayers ? pPlayers->GetCurrentPlayerSet() : TNULL;
}

AInteriorNetwork* RideNetwork()
{
  AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
  return pNetworks ? pNetworks->GetNetwork() : TNULL;
}

TBOOL RideInBikeRace()
{
  return AGameMode::IsCurrent(AGameMode::MODE_BIKE_RACE);
}

// The horizontal direction of a vector: y is dropped and the rest scaled to length 1, so (3, 5, 4)
// becomes (0.6, 0, 0.8). The length test keeps a vector without x and z from a division by zero,
// and w is set back to 1 afterwards.
TVector4 RideFlat(const TVector4& a_rVector)
{
  TVector4 vFlat(a_rVector.x, 0.0f, a_rVector.z, 1.0f);
  if (vFlat.MagnitudeSq() > 0.0f) vFlat.Normalise();
  vFlat.w = 1.0f;
  return vFlat;
}

void RideRefreshLighting()
{
  if (AInstanceLightingHelper* pLighting = AInstanceLightingHelper::GetSingleton()) pLighting->Update();
}

}  // namespace

// Drops the references and destroys nothing. The steps that end a ride call it last, because
// EndRide, ReturnPlayerToFoot and the camera calls still find their units through these members.
void ABikeManager::ClearUnitRefs()
{
  m_oRider = TNULL;
  m_oBike = TNULL;
  m_oPlayer = TNULL;
}

// Accepted from STATE_RIDING on; the comparison relies on the numeric order of State. A request
// made during the walk or a mount is ignored, and MountBike clears the flag, so no old request
// gets the player off a new ride. UpdateRiding acts on it.
void ABikeManager::RequestDismount(TBOOL a_bDismount)
{
  if (m_bActive && m_eState > STATE_GROUND_MOUNT) m_bDismountRequested = a_bDismount;
}

// Checks whether a ride can begin and sets up the walk; the mounting itself is left to MountBike.
// m_bActive goes up first, so each refusal below has to take it down again.
void ABikeManager::StartupPlayerBike()
{
  if (m_bActive) return;
  m_bActive = TTRUE;
  APlayerSet* pSet = RidePlayerSet();
  AUnit* pPlayer = pSet ? pSet->GetPlayerUnit(0) : TNULL;
  ASteer* pPlayerSteer = pPlayer ? pPlayer->GetSteer() : TNULL;
  // FindNearestBike leaves its outputs alone when no bike is in range, so the null set here is
  // what marks "no bike".
  AUnit* pBike = TNULL;
  TINT32 iVariant = 0;
  if (pPlayerSteer) FindNearestBike(pPlayerSteer->GetPositionRef(), pBike, iVariant);
  ASteer* pBikeSteer = pBike ? pBike->GetSteer() : TNULL;
  if (!pPlayerSteer || !pBikeSteer)
  {
    m_bActive = TFALSE;
    return;
  }
  // Refused in water, silently.
  const ABikeSteer* pRidden = RideBikeSteer(pBike);
  // An on-foot unit with some other steer counts as dry, since IsInWater is asked of a player
  // steer alone.
  const TBOOL bPlayerInWater = pPlayerSteer->IsA(&TGetClass(APlayerSteer)) && static_cast<APlayerSteer*>(pPlayerSteer)->IsInWater();
  if ((pRidden && pRidden->IsInWater()) || bPlayerInWater)
  {
    m_bActive = TFALSE;
    return;
  }
  // A blocked way refuses the ride with a cue. In the bike race the check is skipped, so an
  // obstacle cannot keep the player off his bike there.
  if (!RideInBikeRace() && !IsPathClear(pBike, pPlayer))
  {
    ASoundService::Get().PlayCue(CUE_BLOCKED);
    m_eState = STATE_IDLE;
    m_bActive = TFALSE;
    return;
  }
  TVector4 vFacing;
  pBikeSteer->GetFacing(vFacing);
  const TVector4& rBike = pBikeSteer->GetPositionRef();
  const TVector4& rPlayer = pPlayerSteer->GetPositionRef();
  TVector4 vSide;
  vSide.CrossProduct(vFacing, TVector4::VEC_NEGY);
  // This vector runs from the player to the bike, which is why the sign below is turned round.
  // With the bike at x 0 facing +z, the side vector is (1, 0, 0); a player at x 2 gives (-1, 0,
  // 0), a negative product and sign +1, so the target lies at x 0.75, on his own side.
  TVector4 vToPlayer(rBike.x - rPlayer.x, rBike.y - rPlayer.y, rBike.z - rPlayer.z, 1.0f);
  if (vToPlayer.MagnitudeSq() > 0.0f) vToPlayer.Normalise();
  const TFLOAT fSign = TVector4::DotProduct3(vSide, vToPlayer) >= 0.0f ? -1.0f : 1.0f;
  m_vWalkTarget.Set(rBike.x + vSide.x * 0.75f * fSign, rBike.y + vSide.y * 0.75f * fSign, rBike.z + vSide.z * 0.75f * fSign, 1.0f);
  m_oPlayer = TNULL;
  // From here on OnUpdate finds the on-foot unit through this reference and takes his control away
  // each frame.
  pPlayer->GetProxyRef(m_oPlayer);
  m_vLastPlayerPosition = rPlayer;
  // The longest the walk may take, in seconds. UpdateWalk counts it down and also reads from it
  // how long the walk has lasted.
  m_fWalkTimer = 3.0f;
  // No earlier position to measure from yet, so the first frame of UpdateWalk uses its default
  // speed.
  m_bHaveLastPosition = TFALSE;
  m_eState = STATE_WALK;
  // Both switches are global to the vehicles, not part of one bike. ReturnPlayerToFoot turns them
  // off again.
  APhysicsVehicle::SetUsePlaneNormals(TTRUE);
  APhysicsVehicle::SetObjectCollisionEnabled(TTRUE);
}

// Runs the checks of StartupPlayerBike and then calls MountBike in the same call, so UpdateWalk
// never runs. It matters after a fall in the bike race, where UpdateFalling leaves the body with
// its falling steer.
void ABikeManager::MountNearestBike()
{
  if (m_bActive) return;
  APlayerSet* pSet = RidePlayerSet();
  AUnit* pPlayer = pSet ? pSet->GetPlayerUnit(0) : TNULL;
  ASteer* pSteer = pPlayer ? pPlayer->GetSteer() : TNULL;
  if (pSteer && pSteer->IsA(&TGetClass(AFallingCowSteer)))
  {
    // SetSteerType replaces the steer, so position and facing are copied out first and written to
    // the new one. Only the horizontal facing is kept: a tumbling body may point up or down.
    TVector4 vPosition = pSteer->GetPositionRef();
    vPosition.w = 1.0f;
    TVector4 vFacing;
    pSteer->GetFacing(vFacing);
    pPlayer->SetSteerType(&TGetClass(AAlienSteer));
    if ((pSteer = pPlayer->GetSteer()) != TNULL)
    {
      pSteer->SetPosition(vPosition);
      pSteer->SetDirection(RideFlat(vFacing));
    }
  }
  StartupPlayerBike();
  // StartupPlayerBike may have refused, and then there is nothing to mount.
  if (m_bActive && m_eState == STATE_WALK) MountBike();
}

TBOOL ABikeManager::OnUpdate(TFLOAT a_fDeltaTime)
{
  ASoundService& rSound = ASoundService::Get();
  // Music silenced by a crash comes back once the stream state reads 7. This stands before the
  // m_bActive test because the ride is usually over by then; the flag stays set until the state is
  // reached.
  if (m_bRestoreMusic && rSound.GetMusicStreamState() == 7)
  {
    rSound.SetMusicEnabled(TTRUE, TTRUE);
    m_bRestoreMusic = TFALSE;
  }
  if (!m_bActive)
  {
    ClearUnitRefs();
    return TFALSE;
  }
  // The headlight is off while a sequence is anywhere on the mode stack, but the ride itself
  // pauses only while the sequence is the current mode. The pause returns true, so the children
  // still get their update.
  if (m_pHeadlight) m_pHeadlight->SetEnabled(!AGameMode::IsOnStack(AGameMode::MODE_SEQUENCE));
  if (AGameMode::IsCurrent(AGameMode::MODE_SEQUENCE)) return TTRUE;
  // Repeated each frame, so control given back from elsewhere during a ride does not last. The
  // steps that end the ride enable it again.
  RideSetControlEnabled(UnitOf(m_oPlayer), TFALSE);

  // One step runs per frame. A state set inside a step takes effect in the next update: when
  // UpdateWalk mounts the bike, the mount animation is first checked a frame later.
  switch (m_eState)
  {
    case STATE_WALK: UpdateWalk(a_fDeltaTime); break;
    case STATE_RACK_MOUNT: UpdateRackMount(); break;
    case STATE_GROUND_MOUNT: UpdateGroundMount(); break;
    case STATE_RIDING: UpdateRiding(a_fDeltaTime); break;
    case STATE_DISMOUNT: UpdateDismount(); break;
    case STATE_CRASH: UpdateCrash(); break;
    case STATE_FALLING: UpdateFalling(); break;
    case STATE_BIKE_IN_WATER: UpdateWaterFade(TTRUE); break;
    case STATE_PLAYER_IN_WATER: UpdateWaterFade(TFALSE); break;
    default: UpdateIdle(); break;
  }
  return TTRUE;
}

// Steers the player towards m_vWalkTarget and mounts when he is there, is stuck, or has taken too
// long. If he falls into water or loses his steer the walk is given up, and UpdateIdle returns
// control.
void ABikeManager::UpdateWalk(TFLOAT a_fDeltaTime)
{
  AUnit* pPlayer = UnitOf(m_oPlayer);
  ASteer* pSteer = pPlayer ? pPlayer->GetSteer() : TNULL;
  if (!pSteer || (pSteer->IsA(&TGetClass(APlayerSteer)) && static_cast<APlayerSteer*>(pSteer)->IsInWater()))
  {
    m_eState = STATE_IDLE;
    return;
  }
  const TVector4 vPosition = pSteer->GetPositionRef();
  TVector4 vVelocity = RideFlat(m_vWalkTarget - vPosition);
  vVelocity.Multiply(3.5f);
  vVelocity.w = 1.0f;
  if (pSteer->IsA(&TGetClass(ACommonSteer))) static_cast<ACommonSteer*>(pSteer)->SetDesiredVelocity(vVelocity);
  const TFLOAT fX = m_vWalkTarget.x - vPosition.x, fZ = m_vWalkTarget.z - vPosition.z;
  const TFLOAT fDistance = sqrtf(fX * fX + fZ * fZ);
  // Above the 2.0 limit used below, so a frame without a measured speed (the first one, or one
  // with zero delta time) does not count as stuck.
  TFLOAT fSpeed = 3.0f;
  if (m_bHaveLastPosition && a_fDeltaTime > 0.0f)
  {
    // The speed comes from the distance really covered, not from the desired velocity, which stays
    // at 3.5 even when the player pushes against an obstacle.
    const TFLOAT fMovedX = vPosition.x - m_vLastPlayerPosition.x, fMovedZ = vPosition.z - m_vLastPlayerPosition.z;
    fSpeed = sqrtf(fMovedX * fMovedX + fMovedZ * fMovedZ) / a_fDeltaTime;
  }
  m_vLastPlayerPosition = vPosition;
  m_bHaveLastPosition = TTRUE;
  // The walk goes on while the target is at least 0.5 away, time is left, and the player either is
  // in the first 0.7 s (timer from 3.0 down to 2.3) or moves at 2.0 or more. A player held up at
  // speed 0.5 is thus mounted after about 0.7 s, a steadily moving one after about 3 s at the
  // latest.
  if (fDistance >= 0.5f && m_fWalkTimer >= 0.0f && (m_fWalkTimer >= 2.3f || fSpeed >= 2.0f))
  {
    m_fWalkTimer -= a_fDeltaTime;
    return;
  }
  MountBike();
  // Otherwise the on-foot unit would keep the last walking velocity while it is hidden.
  if (pSteer->IsA(&TGetClass(ACommonSteer))) static_cast<ACommonSteer*>(pSteer)->SetDesiredVelocity(TVector4(0.0f, 0.0f, 0.0f, 1.0f));
}

// While the rack animation plays, the bike's place is sampled every frame; when it ends, the
// rider's steer is put at the last sample. The animation lifts the bike out of the rack while the
// steer stays put, so without this the rider would start back at the rack.
void ABikeManager::UpdateRackMount()
{
  AUnit* pRider = UnitOf(m_oRider);
  if (RidePlays(pRider, {"bk_gton_rack_right", "bk_gton_rack_left"}))
  {
    // The bike model at "body_loc": a carried object or a hat may have been
    // attached to the rider before it.
    AAnimatableObject* pRiderObject = RideObject(pRider);
    AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
    AAnimatableObject* pBikeModel = pObjects && pRiderObject ? pObjects->FindAttachedObjectAtBone(pRiderObject, TPString8("body_loc"), 0) : TNULL;
    AModelInstance* pInstance = pBikeModel ? pBikeModel->GetModelInstance().Get() : TNULL;
    const TINT32 iBone = pInstance ? pInstance->GetBoneID(TPString8("bike_origin")) : -1;
    // If the bone is not found, the place and direction stay as they were: the last sample, or the
    // start position MountBike stored.
    if (iBone >= 0)
    {
      TMatrix44 oBone;
      pInstance->GetBoneWorldMatrix(iBone, oBone);
      m_vMountPosition = oBone.GetTranslation();
      m_vMountPosition.w = 1.0f;
      m_vMountDirection.Set(-oBone.m_f21, -oBone.m_f22, -oBone.m_f23, 1.0f);
    }
    return;
  }
  if (AAnimatableObject* pObject = RideObject(pRider)) pObject->KillAllAnimations();
  if (pRider && pRider->GetSteer())
  {
    pRider->GetSteer()->SetPosition(m_vMountPosition);
    pRider->GetSteer()->SetDirection(m_vMountDirection);
  }
  m_eState = STATE_RIDING;
  // MountBike set this steer to holding. It is let go and the vehicle gets its control flag only
  // now, after the rider has been moved to his final place.
  if (ABikeSteer* pSteer = RideBikeSteer(pRider)) pSteer->Release();
  if (APhysicsBike* pVehicle = RideVehicle(pRider)) pVehicle->SetControlFlag(TTRUE);
  RideQueue(pRider, TPString8("bk_ftdn"), TTRUE);
  // A rack mount starts the ride camera here, a ground mount already in MountBike. It must start
  // once per ride, because BeginRideCamera saves the near plane it finds.
  BeginRideCamera(0.5f);
  // Until EndRide moves them back, the positions of these two units say nothing about where the
  // ride is; use the rider for that.
  for (AUnit* pUnit : {UnitOf(m_oBike), UnitOf(m_oPlayer)})
    if (pUnit && pUnit->GetSteer()) pUnit->GetSteer()->SetPosition(TVector4(0.0f, 0.0f, 0.0f, 1.0f));
}

// Waits for the mount animation, then hands the bike to the player. In the bike race MountBike
// queues "bk_ftdn", which is not among these names, so riding begins at the first update. The
// camera is already running here.
void ABikeManager::UpdateGroundMount()
{
  AUnit* pRider = UnitOf(m_oRider);
  if (RidePlays(pRider, {"bk_gton_right", "bk_gton_left", "bk_gton_rack_left", "bk_gton_rack_right"})) return;
  m_eState = STATE_RIDING;
  if (ABikeSteer* pSteer = RideBikeSteer(pRider)) pSteer->Release();
  if (APhysicsBike* pVehicle = RideVehicle(pRider)) pVehicle->SetControlFlag(TTRUE);
  RideQueue(pRider, TPString8("bk_ftdn"), TFALSE);
  for (AUnit* pUnit : {UnitOf(m_oBike), UnitOf(m_oPlayer)})
    if (pUnit && pUnit->GetSteer()) pUnit->GetSteer()->SetPosition(TVector4(0.0f, 0.0f, 0.0f, 1.0f));
}

// Starts a one second fade from clear to opaque black. The old connection goes first, so an
// earlier fade cannot set m_bFadeOver for this one.
void ABikeManager::StartWaterFade()
{
  m_oFadeListener.Disconnect();
  m_bFadeOver = TFALSE;
  AEffectService& rEffects = AEffectService::Get();
  m_pFade = rEffects.StartScreenFade(0x00000000, 0xFF000000, 1.0f);
  if (m_pFade) m_oFadeListener.Connect(rEffects.GetFadeOverEmitter(m_pFade), this, OnFadeOver, 0);
}

// Only notes that the fade has ended; UpdateWaterFade acts on it in the next update. The manager
// arrives as the pointer passed to Connect.
TBOOL ABikeManager::OnFadeOver(void* a_pManager, void*, void*)
{
  ABikeManager* pManager = static_cast<ABikeManager*>(a_pManager);
  pManager->m_bFadeOver = TTRUE;
  return TTRUE;
}

// Watches for what ends the riding. A crash out of water is handled before water, and a wish to
// get off comes last, so a crash or a fall into water drops the request.
void ABikeManager::UpdateRiding(TFLOAT a_fDeltaTime)
{
  AUnit* pRider = UnitOf(m_oRider);
  ABikeSteer* pSteer = RideBikeSteer(pRider);
  APhysicsBike* pVehicle = RideVehicle(pRider);
  AHudService& rHud = AHudService::Get();
  if (pSteer && rHud.HasBikeEnergyDisplay())
  {
    rHud.SetBikeEnergy(pSteer->GetEnergy());
    // Stamina is five times the energy; MountBike divides by the same 5. A stamina of 50 starts
    // the ride with energy 10, and an energy of 8 is written back as 40. Change both together.
    if (APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton()) pProfiles->GetMainProfile()->SetStamina(pSteer->GetEnergy() * 5.0f);
  }
  // There is no return here, so the checks below still run in this frame and the water check can
  // replace the state.
  if (RidePlays(pRider, {"bk_collision"}))
  {
    m_eState = STATE_CRASH;
    if (TInputInterface* pInput = TInputInterface::GetSingleton()) pInput->StopAllRepeats();
  }
  const TBOOL bInWater = pSteer && pSteer->IsInWater();
  // In water the crash is ignored in favour of the branch below. pVehicle was reached through
  // pSteer, so pSteer is not null here.
  if (pVehicle && pVehicle->IsCrashed() && !bInWater)
  {
    // MountBike allows this only when the on-foot unit has the crash-off animation. Without it the
    // rider stays on the bike, and for as long as the vehicle reports a crash any dismount request
    // is dropped.
    if (pSteer->CanCrashOff())
    {
      m_eState = STATE_CRASH;
      if (AFallingCowAnimController* pFall = RideFallController(UnitOf(m_oPlayer))) pFall->SetFallVariant(pVehicle->GetCrashKind() == 1 ? 0 : 1);
    }
    m_bDismountRequested = TFALSE;
    m_fDismountWait = 0.0f;
    return;
  }
  if (bInWater && !RideInBikeRace())
  {
    m_bDismountRequested = TFALSE;
    m_fDismountWait = 0.0f;
    // The rider is hidden but still exists: UpdateWaterFade watches its steer, and
    // FindWaterRespawn may need its last safe position.
    if (pRider && pRider->IsA(&TGetClass(AAnimatedUnit))) static_cast<AAnimatedUnit*>(pRider)->SetVisible(TFALSE);
    ACameraService::Get().DetachCameraHelpers();
    StartWaterFade();
    m_eState = STATE_BIKE_IN_WATER;
    return;
  }
  if (m_bDismountRequested) UpdateDismountRequest(a_fDeltaTime);
}

// Runs every frame while a request is pending. It first asks the steer to stop, and starts the
// dismount once the ride state is 1, the idle animation plays and the vehicle sleeps. The request
// is dropped if stopping is blocked or the bike does not settle in time.
void ABikeManager::UpdateDismountRequest(TFLOAT a_fDeltaTime)
{
  AUnit* pRider = UnitOf(m_oRider);
  ABikeSteer* pSteer = RideBikeSteer(pRider);
  APhysicsBike* pVehicle = RideVehicle(pRider);
  if (!pSteer || !pVehicle) return;
  if (pSteer->GetRideState() == 1 && RidePlays(pRider, {"bk_ftdn"}) && pVehicle->IsAsleep())
  {
    // The right side is tried first (1), then the left (2); 0 means both are blocked, and the
    // player hears the cue and stays on.
    TINT32 iSide = pSteer->IsDismountSideClear(TTRUE) ? 1 : 0;
    if (iSide == 0 && pSteer->IsDismountSideClear(TFALSE)) iSide = 2;
    if (iSide != 0)
    {
      pSteer->SetHolding(TTRUE);
      pSteer->SetPedalInput(0.0f);
      RideQueue(pRider, TPString8(iSide == 1 ? "bk_gtoff_right" : "bk_gtoff_left"), TTRUE);
      m_eState = STATE_DISMOUNT;
      // The camera starts moving to the player during the animation; EndRideCamera completes the
      // change in UpdateDismount.
      BlendCameraToPlayer(1.0f);
    }
    else
      ASoundService::Get().PlayCue(CUE_BLOCKED);
    // Cleared whether the dismount began or was blocked, so a blocked one has to be requested
    // again.
    m_bDismountRequested = TFALSE;
    m_fDismountWait = 0.0f;
    pSteer->SetStopRequested(TFALSE);
    return;
  }
  // The wait counts only time spent in ride state 1, so a long braking distance does not use it
  // up. After more than 2 s in that state without the conditions above, for example with a vehicle
  // that never falls asleep, the request is given up.
  if (pSteer->GetRideState() == 1) m_fDismountWait += a_fDeltaTime;
  if (!pSteer->IsStopBlocked() && (pSteer->GetRideState() != 1 || m_fDismountWait <= 2.0f))
  {
    pSteer->SetStopRequested(TTRUE);
    return;
  }
  m_bDismountRequested = TFALSE;
  m_fDismountWait = 0.0f;
  pSteer->SetStopRequested(TFALSE);
}

// The order matters. EndRide puts the on-foot unit where the rider was, ReturnPlayerToFoot
// corrects that place and needs the bike to tell the sides apart, the camera needs the player, and
// only then may the references go.
void ABikeManager::UpdateDismount()
{
  if (RidePlays(UnitOf(m_oRider), {"bk_gtoff_right", "bk_gtoff_left"})) return;
  EndRide(TFALSE);
  ReturnPlayerToFoot(TPString8("idle_lp"), 0, TTRUE);
  EndRideCamera(0.5f, TFALSE);
  ClearUnitRefs();
  m_eState = STATE_IDLE;
}

// Goes through the same end as UpdateDismount without waiting for an animation and without
// touching the camera. It also works before the mount: EndRide does nothing without a rider, and
// the player is simply put on foot where he stands.
void ABikeManager::ParkBikeAndDismount()
{
  if (!m_bActive) return;
  EndRide(TFALSE);
  ReturnPlayerToFoot(TPString8("idle_lp"), 0, TTRUE);
  if (AUnit* pPlayer = UnitOf(m_oPlayer)) RideSetControlEnabled(pPlayer, TTRUE);
  ClearUnitRefs();
  m_eState = STATE_IDLE;
  m_bActive = TFALSE;
}

// Done in a single frame. The crash velocity, direction and position are copied first because
// EndRide destroys the rider and its vehicle with it.
void ABikeManager::UpdateCrash()
{
  AUnit* pRider = UnitOf(m_oRider);
  AUnit* pPlayer = UnitOf(m_oPlayer);
  APhysicsBike* pVehicle = RideVehicle(pRider);
  const TVector4 vVelocity = pVehicle ? pVehicle->GetCrashVelocity() : TVector4::VEC_ZERO;
  TVector4 vFacing = pVehicle ? pVehicle->GetCrashDirection() : TVector4(0.0f, 0.0f, 1.0f, 1.0f);
  vFacing.w = 1.0f;
  const TVector4 vPrevious = pVehicle ? pVehicle->GetRigidBody().GetMatrix().GetTranslation() : TVector4::VEC_ZERO;
  if (pPlayer)
  {
    // The on-foot unit becomes a falling body before EndRide shows up with its place; the throw
    // follows after EndRide, which would otherwise move the body again.
    pPlayer->SetSteerType(&TGetClass(AFallingCowSteer));
    pPlayer->SetStateBit3(TTRUE);
    if (AAnimatableObject* pObject = RideObject(pPlayer)) pObject->SetAnimControllersDisabled(TFALSE);
    if (AFallingCowAnimController* pFall = RideFallController(pPlayer)) pFall->SetFlag(TFALSE);
  }
  EndRide(TTRUE);
  EndRideCamera(0.0f, TFALSE);
  ThrowRiderOff(pPlayer, vVelocity, vFacing, vPrevious);
  ASoundService& rSound = ASoundService::Get();
  // Only the "Bike" stream is silenced. m_bMusicMuted remembers that it was done here, so that the
  // end of the fall does not switch on music it never switched off.
  m_bMusicMuted = rSound.IsMusicStream("Bike");
  if (m_bMusicMuted)
  {
    rSound.PlayCue(CUE_CRASH);
    rSound.SetMusicEnabled(TFALSE, TFALSE);
  }
  m_eState = STATE_FALLING;
}

// Waits until the fall animation has finished or the body lands in water. The music is not
// restored here directly: m_bRestoreMusic leaves it to OnUpdate, which waits for the stream.
void ABikeManager::UpdateFalling()
{
  AUnit* pPlayer = UnitOf(m_oPlayer);
  AFallingCowAnimController* pFall = RideFallController(pPlayer);
  if (!pPlayer || (pFall && pFall->GetState() == AFallingCowAnimController::STATE_FINISHED))
  {
    if (m_bMusicMuted) m_bRestoreMusic = TTRUE;
    m_bMusicMuted = TFALSE;
    const ABikeSteer* pBikeSteer = RideBikeSteer(UnitOf(m_oBike));
    // Read before the references are cleared below. A sunken bike is sent back to the racks, but
    // only after ReturnPlayerToFoot has ended the ride.
    const TBOOL bSubmerged = pBikeSteer && pBikeSteer->IsSunk();
    // In the bike race the body is left lying with its falling steer. UpdateIdle then closes the
    // ride in the next frame, and MountNearestBike can pick the player up from there.
    if (!RideInBikeRace())
    {
      ReturnPlayerToFoot(TPString8("idle_lp"), 0, TFALSE);
      EndRideCamera(0.5f, TFALSE);
      if (bSubmerged && !m_bActive) RedistributeBikes();
    }
    ClearUnitRefs();
    m_eState = STATE_IDLE;
    return;
  }
  ASteer* pSteer = pPlayer->GetSteer();
  if (pSteer && pSteer->IsA(&TGetClass(AFallingCowSteer)) && static_cast<AFallingCowSteer*>(pSteer)->IsInWater() && !RideInBikeRace())
  {
    if (m_bMusicMuted) m_bRestoreMusic = TTRUE;
    m_bMusicMuted = TFALSE;
    ACameraService::Get().DetachCameraHelpers();
    StartWaterFade();
    m_eState = STATE_PLAYER_IN_WATER;
  }
}

// Watches the rider when the bike went in, or the thrown player when he did, and respawns him on
// foot once the steer reports that the sinking is over.
void ABikeManager::UpdateWaterFade(TBOOL a_bBike)
{
  AUnit* pWatched = a_bBike ? UnitOf(m_oRider) : UnitOf(m_oPlayer);
  ASteer* pSteer = pWatched ? pWatched->GetSteer() : TNULL;
  TVector4 vPosition = pSteer ? pSteer->GetPositionRef() : TVector4::VEC_ZERO;
  TBOOL bSunk = TFALSE;
  if (pSteer && pSteer->IsA(&TGetClass(ABikeSteer))) bSunk = static_cast<ABikeSteer*>(pSteer)->IsSunk();
  if (pSteer && pSteer->IsA(&TGetClass(AFallingCowSteer))) bSunk = static_cast<AFallingCowSteer*>(pSteer)->IsWaterDone();
  // When the screen is black, the fade back starts. m_pFade is cleared so that this happens once.
  if (m_pFade && m_bFadeOver)
  {
    m_oFadeListener.Disconnect();
    AEffectService::Get().StartScreenFade(0xFF000000, 0x00000000, 1.0f);
    m_pFade = TNULL;
    m_bFadeOver = TFALSE;
  }
  // A ride whose watched unit is gone ends as after the water.
  if (!bSunk && pSteer) return;
  // Must come before EndRide: without a respawn goal the place is taken from the rider's steer,
  // which EndRide destroys.
  TVector4 vRespawn, vFacing;
  FindWaterRespawn(vPosition, vRespawn, vFacing);
  // A thrown player has already been through EndRide in UpdateCrash, so only the bike case needs
  // it.
  if (a_bBike) EndRide(TFALSE);
  AUnit* pPlayer = UnitOf(m_oPlayer);
  if (pPlayer && pPlayer->GetSteer())
  {
    // After EndRide, since that puts the on-foot unit back where the rider was, in the water.
    pPlayer->GetSteer()->SetPosition(vRespawn);
    pPlayer->GetSteer()->SetDirection(vFacing);
  }
  ReturnPlayerToFoot(TPString8("yuk"), 1, TFALSE);
  EndRideCamera(0.0f, TTRUE);
  if (!m_bActive) RedistributeBikes();
  ClearUnitRefs();
  m_eState = STATE_IDLE;
}

// The last step of every ride still marked active. After a walk or mount that was given up,
// m_oPlayer is still set and gets his control back; where the references were already cleared,
// only m_bActive goes down.
void ABikeManager::UpdateIdle()
{
  if (AUnit* pPlayer = UnitOf(m_oPlayer)) RideSetControlEnabled(pPlayer, TTRUE);
  ClearUnitRefs();
  m_bActive = TFALSE;
}

// Swaps the on-foot player for a rider unit carrying the bike model. On failure it leaves
// STATE_IDLE, and UpdateIdle ends the ride. On success the state is a rack or a ground mount, with
// the rider held in place until the animation is over.
void ABikeManager::MountBike()
{
  m_bDismountRequested = TFALSE;
  m_fDismountWait = 0.0f;
  APlayerSet* pSet = RidePlayerSet();
  AUnit* pPlayer = pSet ? pSet->GetPlayerUnit(0) : TNULL;
  if (!pPlayer) pPlayer = UnitOf(m_oPlayer);
  AAnimatableObject* pPlayerObject = RideObject(pPlayer);
  if (!pPlayer || !pPlayer->GetSteer())
  {
    m_eState = STATE_IDLE;
    return;
  }
  pPlayer->SetStateBit3(TFALSE);
  pPlayer->SetStateBit2(TFALSE);
  if (pPlayerObject)
  {
    pPlayerObject->SetAnimControllersDisabled(TFALSE);
    if (AFallingCowAnimController* pFall = RideFallController(pPlayer)) pFall->SetFlag(TTRUE);
    pPlayerObject->SetVisible(TFALSE, TTRUE);
    pPlayerObject->KillAllAnimations();
  }
  // Taken again because slot 0 may hold another unit than the one that started the walk.
  m_oPlayer = TNULL;
  pPlayer->GetProxyRef(m_oPlayer);

  // 2. What the player carries at the left clavicle comes along.
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  const TPString8 strClavicle("c_l_clavicle");
  AAnimatableObject* pCarried = pObjects && pPlayerObject ? pObjects->FindAttachedObjectAtBone(pPlayerObject, strClavicle, 0) : TNULL;
  m_oCarriedObject = TNULL;
  if (pCarried)
  {
    // Kept as a reference so that EndRide can take the object off the rider and ReturnPlayerToFoot
    // can give it back to the player.
    if (pCarried->GetUnit()) pCarried->GetUnit()->GetProxyRef(m_oCarriedObject);
    pObjects->DetachObject(pCarried, pPlayerObject);
  }

  // 3. The slot is emptied; the bike nearest the player.
  if (pSet) pSet->SetPlayerUnit(TNULL, 0);
  AUnit* pBike = TNULL;
  TINT32 iVariant = 0;
  const TVector4 vPlayer = pPlayer->GetSteer()->GetPositionRef();
  TVector4 vPlayerFacing;
  pPlayer->GetSteer()->GetFacing(vPlayerFacing);
  // The bike is looked up afresh from where the player stands now; m_oBike is not set during the
  // walk.
  FindNearestBike(vPlayer, pBike, iVariant);

  // 4. The rider.
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  const char* szRider = pProfiles && pProfiles->GetMainGender() == 1 ? "american_f_bike" : "american_m_bike";
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  AUnit* pRider = pUnits ? pUnits->SpawnUnitByNameAt(szRider, vPlayer, vPlayerFacing) : TNULL;
  if (!pRider || !pBike || !pBike->GetSteer())
  {
    // Nothing to ride: the player comes back as he was.
    if (pRider && pUnits) pUnits->DestroyUnit(pRider);
    if (pSet) pSet->SetPlayerUnit(pPlayer, 0);
    if (pPlayerObject) pPlayerObject->SetVisible(TTRUE, TTRUE);
    m_eState = STATE_IDLE;
    return;
  }
  if (pSet) pSet->SetPlayerUnit(pRider, 0);
  if (ACollisionObject* pCollision = pRider->GetCollisionObject()) pCollision->SetFlags(0x80);
  AAnimatableObject* pRiderObject = RideObject(pRider);
  if (pCarried && pObjects && pRiderObject)
    pObjects->AttachObjectToBone(pCarried, pRiderObject, TPString8(), strClavicle, TVector4::VEC_ZERO, TQuaternion::IDENTITY, 1.0f);
  CopyHeadAttachments(pPlayer, pRider);
  AttachBikeModel(pRider, iVariant);
  ABikeSteer* pRiderSteer = RideBikeSteer(pRider);
  // Kinds count from 1 and variants from 0, so variant 0 is kind 1.
  if (pRiderSteer) pRiderSteer->SetBikeKind(iVariant + 1);
  if (m_pHeadlight) RemoveHeadlight(m_pHeadlight);
  m_pHeadlight = CreateHeadlight(pRider);
  m_oRider = TNULL;
  pRider->GetProxyRef(m_oRider);

  // 5. The parked bike is taken out.
  ABikeSteer* pParkedSteer = RideBikeSteer(pBike);
  TVector4 vFront = TVector4::VEC_ZERO, vRear = TVector4::VEC_ZERO, vBikeSafe = TVector4::VEC_ZERO;
  TQuaternion oBikeOrientation = TQuaternion::IDENTITY;
  TBOOL bFrontHit = TFALSE, bRearHit = TFALSE;
  // Changing the steer below takes the bike's physics away, so the wheel contacts, the orientation
  // and the last safe position have to be read first.
  if (pParkedSteer && pParkedSteer->GetPhysicsBike())
  {
    APhysicsBike* pParked = pParkedSteer->GetPhysicsBike();
    ARigidBody& rBody = pParked->GetRigidBody();
    TMatrix44 oRotation = rBody.GetMatrix();
    // Only the rotation is wanted, to turn an offset and not a point.
    oRotation.SetTranslation(TVector4(0.0f, 0.0f, 0.0f, 1.0f));
    TVector4 vCentre = rBody.GetCentreOfMassOffset();
    // The offset is lowered by the radius of wheel 0, which moves it from the hub to the tread: a
    // centre height of 0.5 with a radius of 0.35 leaves 0.15. Both wheels use the radius of wheel
    // 0.
    vCentre.y -= pParked->GetNumWheels() > 0 ? pParked->GetWheel(0).GetSetup().m_fRadius : 0.0f;
    TVector3 vRotated;
    TMatrix44::TransformVector(vRotated, oRotation, vCentre.AsVector3());
    const TVector4 vOffset(vRotated.x, vRotated.y, vRotated.z, 0.0f);
    // With fewer than two wheels both hits stay false, and the rider starts at the bike's steer
    // position.
    if (pParked->GetNumWheels() >= 2)
    {
      vFront = pParked->GetWheel(0).GetPosition() + vOffset;
      vRear = pParked->GetWheel(1).GetPosition() + vOffset;
      vFront.w = vRear.w = 1.0f;
      bFrontHit = ProbeGroundHeight(vFront);
      bRearHit = ProbeGroundHeight(vRear);
    }
    oBikeOrientation = rBody.GetOrientation();
    vBikeSafe = pParkedSteer->GetSafePosition();
  }
  // pParkedSteer must not be used once the steer type has changed; this flag keeps the answer for
  // the steps below.
  const TBOOL bWasBikeSteer = pParkedSteer != TNULL;
  pBike->SetSteerType(&TGetClass(AStationarySteer));
  m_oBike = TNULL;
  pBike->GetProxyRef(m_oBike);
  if (AAnimatableObject* pBikeObject = RideObject(pBike)) pBikeObject->SetVisible(TFALSE, TTRUE);
  if (ACollisionObject* pCollision = pBike->GetCollisionObject()) pCollision->SetFlags(0x80);

  // 6. Which side of the bike the player stands on.
  AModelInstance* pBikeInstance = pBike->IsA(&TGetClass(AVisibleUnit)) ? static_cast<AVisibleUnit*>(pBike)->GetModelInstance() : TNULL;
  TMatrix44 oBikeMatrix = TMatrix44::IDENTITY;
  if (pBikeInstance) pBikeInstance->GetLocalMatrix(oBikeMatrix);
  TVector4 vAxis(-oBikeMatrix.m_f21, -oBikeMatrix.m_f22, -oBikeMatrix.m_f23, 1.0f);
  // If this axis is nearly vertical, its cross product with the up vector becomes too short to
  // tell sides (about 0.31 at 0.95, zero at 1), so the third axis is used instead.
  if (fabsf(vAxis.y) >= 0.95f) vAxis.Set(-oBikeMatrix.m_f31, -oBikeMatrix.m_f32, -oBikeMatrix.m_f33, 1.0f);
  TVector4 vSideVector;
  vSideVector.CrossProduct(TVector4(0.0f, 1.0f, 0.0f, 1.0f), vAxis);
  TVector4 vPlayerModel = vPlayer;
  if (AModelInstance* pPlayerInstance = pPlayerObject ? pPlayerObject->GetModelInstance().Get() : TNULL) pPlayerInstance->GetPosition(vPlayerModel);
  const TVector4 vBikeModel = oBikeMatrix.GetTranslation();
  // With the axis along +z the side vector is (1, 0, 0), so a player one unit towards -x gives -1
  // and mounts from the left.
  const TBOOL bLeft = TVector4::DotProduct3(vSideVector, vPlayerModel - vBikeModel) < 0.0f;

  // 7. From a rack or from the ground.
  TBOOL bRack = TFALSE;
  // A bike that is not in the list counts as standing on the ground. The parked flag goes down
  // here because the bike is leaving its rack.
  for (TINT32 i = 0; i < m_iNumBikes; i++)
  {
    if (m_aBikes[i].GetBike() != pBike) continue;
    bRack = m_aBikes[i].m_bParked;
    m_aBikes[i].m_bParked = TFALSE;
    break;
  }
  if (bRack)
  {
    m_eState = STATE_RACK_MOUNT;
    RideQueue(pRider, TPString8(bLeft ? "bk_gton_rack_left" : "bk_gton_rack_right"), TFALSE);
  }
  else
  {
    m_eState = STATE_GROUND_MOUNT;
    BeginRideCamera(0.5f);
    RideQueue(pRider, TPString8(RideInBikeRace() ? "bk_ftdn" : (bLeft ? "bk_gton_left" : "bk_gton_right")), TFALSE);
  }

  // 8. Where the rider starts.
  TVector4 vStart = pBike->GetSteer()->GetPositionRef();
  vStart.w = 1.0f;
  TVector4 vLook;
  pBike->GetSteer()->GetFacing(vLook);
  // A bike that still had its own steer, such as one left after a crash, starts from its wheel
  // contacts. With wheels at z 0.5 and -0.5 the rider starts at 0 and looks along +z.
  if (bWasBikeSteer)
  {
    if (bFrontHit && bRearHit)
    {
      vStart.Set((vFront.x + vRear.x) * 0.5f, (vFront.y + vRear.y) * 0.5f, (vFront.z + vRear.z) * 0.5f, 1.0f);
      vLook = vFront - vRear;
      TVector4 vAligned(oBikeMatrix.m_f31, oBikeMatrix.m_f32, oBikeMatrix.m_f33, 1.0f);
      TVector4 vProbe = vStart;
      // Contacts less than 0.3 apart (0.09 squared) give no reliable direction, so the model's own
      // third axis is used when it can be aligned to the ground.
      if (TVector4::DistanceSq(vFront, vRear) < 0.09f && AlignDirectionToGround(vProbe, vAligned, 2.0f, 40.0f)) vLook = vAligned;
      vLook.w = 1.0f;
      if (vLook.MagnitudeSq() > 0.0f) vLook.Normalise();
    }
  }
  else if (bRack)
  {
    // The 0.12 matches the ground case below, where the middle between 0.7 ahead and 0.46 behind
    // is (0.7 - 0.46) / 2 = 0.12 ahead.
    TVector4 vAt(vStart.x + vLook.x * 0.12f, vStart.y + vLook.y * 0.12f, vStart.z + vLook.z * 0.12f, 1.0f);
    if (AlignDirectionToGround(vAt, vLook, 2.0f, 40.0f)) vStart = vAt;
  }
  else
  {
    // Two points stand in for the wheels, so the rider takes on the slope between them. If either
    // probe fails, the steer's position and facing are used unchanged.
    TVector4 vAhead(vStart.x + vLook.x * 0.7f, vStart.y + vLook.y * 0.7f, vStart.z + vLook.z * 0.7f, 1.0f);
    TVector4 vBehind(vStart.x - vLook.x * 0.46f, vStart.y - vLook.y * 0.46f, vStart.z - vLook.z * 0.46f, 1.0f);
    if (ProbeGroundHeight(vAhead) && ProbeGroundHeight(vBehind))
    {
      vStart.Set((vAhead.x + vBehind.x) * 0.5f, (vAhead.y + vBehind.y) * 0.5f, (vAhead.z + vBehind.z) * 0.5f, 1.0f);
      vLook = vAhead - vBehind;
      vLook.w = 1.0f;
      if (vLook.MagnitudeSq() > 0.0f) vLook.Normalise();
    }
  }
  // A bike without a bike steer has no safe position to hand on, so one is made from the start.
  // Otherwise the old one is copied further down.
  if (pRiderSteer && !bWasBikeSteer) pRiderSteer->SetSafePosition(TVector4(vStart.x, vStart.y - 0.75f, vStart.z, 1.0f));
  pRider->GetSteer()->SetPosition(vStart);
  pRider->GetSteer()->SetDirection(vLook);
  // Where the rack mount puts the rider when its animation gives no place.
  m_vMountPosition = vStart;
  m_vMountDirection = vLook;
  if (pRiderSteer)
  {
    pRiderSteer->SetHolding(TTRUE);
    if (bWasBikeSteer)
    {
      pRiderSteer->SetSafePosition(vBikeSafe);
      // The physics body gets the parked bike's own orientation, so a bike lying on its side is
      // taken over as it lay.
      if (APhysicsBike* pVehicle = pRiderSteer->GetPhysicsBike()) pVehicle->Place(vStart, oBikeOrientation);
    }
  }

  // 9. The crash-off animation, when the on-foot unit has it.
  const TBOOL bCanCrash = pPlayerObject && pPlayerObject->HasNamedAnimation(TPString8("bk_crashoffbike_loop"));
  if (pRiderSteer) pRiderSteer->SetCanCrashOff(bCanCrash);

  // 10. The HUD, the energy, the map and the lights.
  AHudService& rHud = AHudService::Get();
  if (pProfiles && pRiderSteer) pRiderSteer->SetEnergy(pProfiles->GetMainProfile()->GetStamina() / 5.0f);
  rHud.SetMiniMapCentreUnit(pRider);
  RideRefreshLighting();
}

// Takes the rider away and puts the on-foot unit and the real bike in its place. It does nothing
// without a rider, so it may be called at any stage. The ride stays active and the player and bike
// references stay set; ReturnPlayerToFoot or the fall carries on from them.
void ABikeManager::EndRide(TBOOL a_bCrashed)
{
  AUnit* pRider = UnitOf(m_oRider);
  if (!pRider) return;
  ABikeSteer* pRiderSteer = RideBikeSteer(pRider);
  APhysicsBike* pVehicle = pRiderSteer ? pRiderSteer->GetPhysicsBike() : TNULL;
  TVector4 vPosition = pRider->GetSteer() ? pRider->GetSteer()->GetPositionRef() : TVector4::VEC_ZERO;
  TQuaternion oOrientation = TQuaternion::IDENTITY;
  // Defaults for a rider without a vehicle: the steer position stands in for the earlier and the
  // safe position, and the bike gets no speed.
  TVector4 vPrevious = vPosition, vSafe = vPosition, vCrashVelocity = TVector4::VEC_ZERO, vAngular = TVector4::VEC_ZERO;
  if (pVehicle)
  {
    vPosition = pVehicle->GetRigidBody().GetPosition();
    oOrientation = pVehicle->GetRigidBody().GetOrientation();
    vPrevious = pVehicle->GetPreviousPosition();
    vCrashVelocity = pVehicle->GetCrashVelocity();
    vAngular = pVehicle->GetRigidBody().GetAngularVelocity();
  }
  if (pRiderSteer) vSafe = pRiderSteer->GetSafePosition();

  // 2. The carried object and the headlight.
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  AAnimatableObject* pCarried = RideObject(UnitOf(m_oCarriedObject));
  // Detached before the rider is destroyed, and only if it still hangs on the rider. The reference
  // is kept for ReturnPlayerToFoot.
  if (pObjects && pCarried && pCarried->GetAttachedParent() == RideObject(pRider)) pObjects->DetachObject(pCarried, RideObject(pRider));
  if (m_pHeadlight)
  {
    RemoveHeadlight(m_pHeadlight);
    m_pHeadlight = TNULL;
  }

  // 3. Hats back, the units where the rider was.
  AUnit* pPlayer = UnitOf(m_oPlayer);
  CopyHeadAttachments(pRider, pPlayer);
  PlaceUnitsFromRiderRefs(m_oRider, m_oPlayer, m_oBike, !a_bCrashed);

  // 4. The bike tumbles on after a crash, or stands.
  AUnit* pBike = UnitOf(m_oBike);
  if (pBike)
  {
    if (a_bCrashed)
    {
      // The new steer brings a vehicle that knows nothing of the ride, so place, velocity and spin
      // are handed over from the rider's vehicle.
      pBike->SetSteerType(&TGetClass(ABikeSteer));
      if (ABikeSteer* pBikeSteer = RideBikeSteer(pBike))
      {
        if (APhysicsBike* pBikeVehicle = pBikeSteer->GetPhysicsBike())
        {
          pBikeVehicle->Place(vPosition, oOrientation);
          pBikeVehicle->GetRigidBody().SetVelocity(vCrashVelocity);
          pBikeVehicle->SetControlVector(vAngular);
        }
        pBikeSteer->StartTumbling();
        if (APhysicsBike* pBikeVehicle = pBikeSteer->GetPhysicsBike())
        {
          const TVector4 vNow = pBikeVehicle->GetRigidBody().GetPosition();
          // The earlier position is written first and the current one last, so the bike stays
          // where it is. In the other order it would be left at the earlier position.
          pBikeVehicle->GetRigidBody().SetPosition(vPrevious, TTRUE);
          pBikeVehicle->GetRigidBody().SetPosition(vNow, TFALSE);
        }
        // Later uses read it from here: FindWaterRespawn once the rider is gone, and MountBike
        // when this bike is ridden again.
        pBikeSteer->SetSafePosition(vSafe);
      }
    }
    else
      pBike->SetSteerType(&TGetClass(AStationarySteer));
    if (AAnimatableObject* pBikeObject = RideObject(pBike)) pBikeObject->UpdateAttachments();
  }

  // 5. The rider goes; the on-foot unit is the player again.
  if (AUnitManager* pUnits = AUnitManager::GetSingleton())
  {
    // Everything needed from the rider has been copied by now; pRider and its steer and vehicle
    // must not be used after this.
    pUnits->DestroyUnit(pRider);
    pUnits->DeleteMarkedUnits();
  }
  if (TRenderInterface* pRenderer = TRenderInterface::GetSingleton()) pRenderer->FlushDyingResources();
  m_oRider = TNULL;
  if (APlayerSet* pSet = RidePlayerSet(); pSet && pPlayer) pSet->SetPlayerUnit(pPlayer, 0);
  AHudService::Get().SetMiniMapCentreUnit(pPlayer);
  RideRefreshLighting();
}

// The first call ends the ride by clearing m_bActive, and a second one does nothing. EndRide has
// to come before it, so that the on-foot unit already stands where the rider was.
void ABikeManager::ReturnPlayerToFoot(const TPString8& a_rAnimation, TINT32, TBOOL a_bUseBikeSide)
{
  if (!m_bActive) return;
  m_bActive = TFALSE;
  // EndRide normally has removed it, but it returns early when the rider is gone, and the light
  // would then be left over.
  if (m_pHeadlight)
  {
    RemoveHeadlight(m_pHeadlight);
    m_pHeadlight = TNULL;
  }
  AUnit* pPlayer = UnitOf(m_oPlayer);
  if (pPlayer && pPlayer->GetSteer())
  {
    // 2. Position and flat facing; a player steer again.
    ASteer* pSteer = pPlayer->GetSteer();
    TVector4 vPosition = pSteer->GetPositionRef();
    vPosition.w = 1.0f;
    TVector4 vFacing;
    pSteer->GetFacing(vFacing);
    vFacing = RideFlat(vFacing);
    // The old steer goes with this call, so position and facing were copied out above and the
    // pointer is fetched again below.
    if (!pSteer->IsA(&TGetClass(APlayerSteer))) pPlayer->SetSteerType(&TGetClass(AAlienSteer));
    pSteer = pPlayer->GetSteer();
    pPlayer->SetStateBit3(TTRUE);
    pPlayer->SetStateBit2(TTRUE);

    // 3. and 4. Out of walls, onto the highest ground near.
    PushOutOfWalls(vPosition, 0.55f);
    AUnit* pBike = UnitOf(m_oBike);
    if (a_bUseBikeSide && pBike && pBike->GetSteer())
    {
      TVector4 vSide;
      vSide.CrossProduct(TVector4::VEC_NEGY, vFacing);
      // Tells on which side of the player the bike stands, so the ground search treats that side
      // differently. Facing +z the side vector is (-1, 0, 0), and a bike one unit towards -x
      // counts as plus.
      const TBOOL bBikeOnPlus = TVector4::DotProduct3(vSide, pBike->GetSteer()->GetPositionRef() - vPosition) >= 0.0f;
      SnapToHighestGround(vPosition, 0.4f, vFacing, bBikeOnPlus ? 27 : 23);
    }
    else
      SnapToHighestGround(vPosition, 0.4f, TVector4(0.0f, 0.0f, 1.0f, 1.0f), 31);

    // 5. Placed, stopped, in control.
    if (pSteer)
    {
      pSteer->SetPosition(vPosition);
      pSteer->SetDirection(vFacing);
      pSteer->Stop();
      if (pSteer->IsA(&TGetClass(ACommonSteer))) static_cast<ACommonSteer*>(pSteer)->TurnToDirection(vFacing);
      // Set to the corrected place, so the player steer does not fall back on one from before the
      // ride.
      if (pSteer->IsA(&TGetClass(APlayerSteer))) static_cast<APlayerSteer*>(pSteer)->SetLastSafePosition(vPosition);
    }
    // Lasts because m_bActive is already false: OnUpdate no longer takes control away.
    RideSetControlEnabled(pPlayer, TTRUE);
    if (AAnimatableObject* pObject = RideObject(pPlayer))
    {
      pObject->SetAnimControllersDisabled(TTRUE);
      if (AFallingCowAnimController* pFall = RideFallController(pPlayer)) pFall->SetFlag(TTRUE);
      pObject->SetVisible(TTRUE, TTRUE);
      pObject->QueueAnimation(a_rAnimation);
      pObject->Update(0.0f);
    }
  }

  // 6. The carried object back; interactions end.
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  AAnimatableObject* pCarried = RideObject(UnitOf(m_oCarriedObject));
  // Back on the bone MountBike took it from. The reference is dropped afterwards, so nothing is
  // carried over to the next ride.
  if (pObjects && pCarried && RideObject(pPlayer))
    pObjects->AttachObjectToBone(pCarried, RideObject(pPlayer), TPString8(), TPString8("c_l_clavicle"), TVector4::VEC_ZERO, TQuaternion::IDENTITY, 1.0f);
  m_oCarriedObject = TNULL;
  for (AUnit* pUnit : {pPlayer, UnitOf(m_oBike)})
    if (AInteractionComponent* pInteraction = pUnit ? pUnit->GetComponent<AInteractionComponent>() : TNULL) pInteraction->StopInteraction(TFALSE);

  // The animation name decides this: "yuk" is what UpdateWaterFade passes after a respawn.
  if (a_rAnimation == TPString8("yuk")) StartMilkDrip();
  APhysicsVehicle::SetUsePlaneNormals(TFALSE);
  APhysicsVehicle::SetObjectCollisionEnabled(TFALSE);
}

void ABikeManager::StartMilkDrip()
{
  AUnit* pPlayer = UnitOf(m_oPlayer);
  AAnimatableObject* pObject = RideObject(pPlayer);
  AModelInstance* pInstance = pObject ? pObject->GetModelInstance().Get() : TNULL;
  if (!pInstance) return;
  AEffectService& rEffects = AEffectService::Get();
  const TINT32 iBone = pInstance->GetBoneID(TPString8("c_neck"));
  TMatrix44 oBone = TMatrix44::IDENTITY;
  if (iBone >= 0) pInstance->GetBoneWorldMatrix(iBone, oBone);
  m_pMilkDrip = rEffects.CreateEffect(rEffects.FindEffectType("milkdrip"), oBone.GetTranslation(), TVector4::VEC_NEGY);
  if (m_pMilkDrip) rEffects.AttachEffect(m_pMilkDrip, pInstance, iBone, 1, 1);
}

// Prefers the nearest respawn goal. Without one it falls back on the last safe position of the
// bike, and without a bike steer on the place passed in.
void ABikeManager::FindWaterRespawn(const TVector4& a_rFrom, TVector4& a_rPosition, TVector4& a_rFacing)
{
  AInteriorNetwork* pNetwork = RideNetwork();
  AInteriorGoal* pGoal = pNetwork ? pNetwork->FindNearestGoalNamed("water_respawn_goal", a_rFrom) : TNULL;
  if (pGoal)
  {
    pGoal->GetPosition(a_rPosition);
    a_rFacing = pGoal->GetFacing();
    a_rFacing.w = 1.0f;
  }
  else
  {
    // The rider while the ride lasts; after a fall the rider is gone and the tumbling bike holds
    // the safe position that EndRide gave it.
    AUnit* pUnit = UnitOf(m_oRider) ? UnitOf(m_oRider) : UnitOf(m_oBike);
    const ABikeSteer* pSteer = RideBikeSteer(pUnit);
    a_rPosition = pSteer ? pSteer->GetSafePosition() : a_rFrom;
    a_rFacing.Set(0.0f, 0.0f, 1.0f, 1.0f);
  }
  AlignDirectionToGround(a_rPosition, a_rFacing, 2.0f, 40.0f);
}

void ABikeManager::BeginRideCamera(TFLOAT a_fTransition)
{
  ACameraService& rCameras = ACameraService::Get();
  // Must be saved before it is changed, and once per ride: a second call would save 0.25 and
  // EndRideCamera would restore that.
  m_fSavedNearPlane = rCameras.GetNearPlane();
  rCameras.SetNearPlane(0.25f);
  if (AUnit* pRider = UnitOf(m_oRider)) rCameras.FollowRider(pRider, a_fTransition);
}

// The counterpart of BeginRideCamera. The near plane goes back even when there is no player left
// to follow.
void ABikeManager::EndRideCamera(TFLOAT a_fTransition, TBOOL a_bPlaceBehind)
{
  ACameraService& rCameras = ACameraService::Get();
  if (AUnit* pPlayer = UnitOf(m_oPlayer)) rCameras.FollowOnFoot(pPlayer, a_fTransition, a_bPlaceBehind);
  rCameras.SetNearPlane(m_fSavedNearPlane);
}

void ABikeManager::BlendCameraToPlayer(TFLOAT a_fTime)
{
  ACameraService::Get().BlendRiderCameraToChase(a_fTime);
}
