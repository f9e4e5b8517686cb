// The player steer: life cycle, the per-frame update, move states, jumps,
// movement input, animation sets, goal warps and throwing.
#include "UnitMovement/Steering/APlayerSteer.h"

#include "ARandom.h"
#include "Animation/AAlienAnimController.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectType.h"
#include "Animation/ACharacterAnimController.h"
#include "Animation/AVorlenAnimationInterface.h"
#include "Assets/AModelInstance.h"
#include "Player/APlayerManager.h"
#include "Services/ACameraService.h"
#include "Services/ADebugDrawService.h"
#include "Services/AEffectService.h"
#include "Services/AGameMode.h"
#include "Services/ASoundService.h"
#include "Services/AStateStackService.h"
#include "Terrain/ATerrainInterface.h"
#include "Terrain/ATerrainSection.h"
#include "Terrain/ATerrainVIS.h"
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/AKinematicsObstructionManager.h"
#include "UnitMovement/Steering/AKinematicsObstructionUnit.h"
#include "UnitMovement/Steering/AKinematicsPool.h"
#include "UnitMovement/Steering/ASteerKinematics3D.h"
#include "UnitMovement/Steering/ASteerTraits.h"
#include "UnitMovement/Steering/AThrowItemSteer.h"
#include "Units/Components/AInventoryComponent.h"
#include "Units/Components/AInventoryGroupComponent.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AObjectTraits.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitType.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"

using namespace Vorlen;

TDEFINE_CLASS(APlayerSteer, ACommonSteer, 0, 1)

const char* const APlayerSteer::ms_apszStateNames[STATE_NUMOF] = {"",          "STATE_WALKING",  "STATE_STILL", "STATE_JUMPING",
                                                                   "STATE_FALLING", "STATE_CLIMBING", "STATE_THROW"};
// The order matters, because the jump code compares states by size: a jump may begin below
// JUMPSTATE_START, and the fall may begin up to JUMPSTATE_UP. JUMPSTATE_END and JUMPSTATE_FALL
// stand before JUMPSTATE_START so that a landing or falling unit can still jump.
const char* const APlayerSteer::ms_apszJumpStateNames[JUMPSTATE_NUMOF] = {"JUMPSTATE_NONE", "JUMPSTATE_END",  "JUMPSTATE_FALL", "JUMPSTATE_START",
                                                                           "JUMPSTATE_UP",   "JUMPSTATE_APEX", "JUMPSTATE_DOWN", "JUMPSTATE_DOWN_END"};
const char* const APlayerSteer::ms_apszClimbStateNames[CLIMBSTATE_NUMOF] = {
    "CLIMBSTATE_NONE", "CLIMBSTATE_SEEK",        "CLIMBSTATE_ATTACH",        "CLIMBSTATE_MOVE", "CLIMBSTATE_UP",
    "CLIMBSTATE_DOWN", "CLIMBSTATE_OFFLOAD_UP", "CLIMBSTATE_OFFLOAD_DOWN", "CLIMBSTATE_FALL"};

// At zero the test in OnUpdate never holds a step back, so the steer moves on each update; a
// larger value gathers frame times into fewer, longer steps.
TFLOAT APlayerSteer::ms_fMinStepInterval = 0.0f;

namespace {

// The debug ground time of player 0's steer.
TFLOAT s_fGroundTime = 0.0f;

// Five degrees.
constexpr TFLOAT kJumpTilt = 0.08726646f;

// Gives zero without a scheduler. The elapsed time of a throw is then zero as well, and the throw
// keeps the facing as its direction.
TFLOAT PlayerSteerGetTotalTime()
{
  TScheduler* pScheduler = g_oSystemManager.GetScheduler();
  return pScheduler ? pScheduler->GetTotalTime() : 0.0f;
}

}  // namespace

// Construction

APlayerSteer::APlayerSteer()
    : m_pKinematics(TNULL),
      m_fLastClimbSpeed(0.0f),
      m_fGetOffStartDistance(0.0f),
      m_fStepTime(0.1f),
      m_eState(STATE_WALKING),
      m_eJumpState(JUMPSTATE_NONE),
      m_eClimbState(CLIMBSTATE_NONE),
      m_vLadderBase(TVector4::VEC_ZERO),
      m_vLadderTop(TVector4::VEC_ZERO),
      m_vLadderExit(TVector4::VEC_ZERO),
      m_vLastSteerDirection(TVector4::VEC_POSX),
      m_bAtRung(TFALSE),
      m_bGrounded(TTRUE),
      m_vThrowHandPosition(TVector4::VEC_ZERO),
      m_fThrowHandTime(0.0f),
      m_bSteppedUp(TFALSE),
      m_bSpeechDialogMode(TFALSE),
      m_bWaitForFacing(TFALSE),
      m_eMode(MODE_NORMAL),
      m_bUseDefaultAnimationSet(TTRUE),
      m_pPendingGoal(TNULL),
      m_vLastPosition(TVector4::VEC_ZERO),
      m_bInWater(TFALSE),
      m_fWaterTime(0.0f),
      m_uiCollisionMask(0),
      m_pFade(TNULL),
      m_iWaterSplashAEffect(-1),
      m_iWaterSplashBEffect(-1),
      m_iWaterRippleEffect(-1),
      m_iMilkDripEffect(-1),
      m_iBushHitEffect(-1),
      m_iBushHitCue(-1),
      m_bHoldsObstruction(TFALSE)
{
  m_oAgent.m_fRadius = 0.25f;
  LookUpEffects();
}

// In the barn mini game, or with a scene on the stack, the ids keep the -1 of the constructor, so
// code that plays an effect has to expect -1.
void APlayerSteer::LookUpEffects()
{
  if (AGameMode::IsBarnExploreMiniGame()) return;
  if (AGameMode::IsSceneOnStack()) return;
  AEffectService* pEffects = &AEffectService::Get();
  m_iWaterSplashAEffect = pEffects->FindEffectType("watersplash2a");
  m_iWaterSplashBEffect = pEffects->FindEffectType("watersplash2b");
  m_iWaterRippleEffect = pEffects->FindEffectType("waterripple");
  m_iMilkDripEffect = pEffects->FindEffectType("milkdrip");
  m_iBushHitEffect = pEffects->FindEffectType("bushhit");
}

APlayerSteer::~APlayerSteer()
{
  AUnit* pUnit = GetUnit();
  // The agent must leave the network while m_pNetwork still points to it, so this comes before the
  // pointer is cleared. A true result means the network is still there to detach from.
  if (DropUnloadedNetwork()) m_pNetwork->DetachAgent(m_oAgent, pUnit);
  SetNetworkPointer(TNULL);
  // The object lives in a pool slot, so it goes back through Release and not through delete. If
  // the pool is already gone, the pointer is simply dropped.
  if (m_pKinematics)
  {
    if (AKinematicsPool* pPool = AKinematicsPool::GetSingleton()) pPool->Release(m_pKinematics);
    m_pKinematics = TNULL;
  }
  // Gives back the hold taken in SetUpAfterInitialise; the flag makes sure it is released only if
  // this steer really holds it.
  if (pUnit && m_bHoldsObstruction) pUnit->ReleaseKinematicsObstruction();
  m_bHoldsObstruction = TFALSE;
  // The shared record forgets a recovery run of this steer.
  if (GetGroundRecord().m_pRecoveringSteer == this) GetGroundRecord().m_pRecoveringSteer = TNULL;
  if (m_eState == STATE_CLIMBING) m_oClimbListener.Disconnect();
  m_pFade = TNULL;
  m_oFadeListener.Disconnect();
  m_oClimbListener.Disconnect();
  // The node carries this steer as its callback argument, so it must be unlinked before the
  // steer's memory goes.
  m_oActionNode.Unlink();
}

// Life cycle

TBOOL APlayerSteer::Initialise(AUnit* a_pUnit, const TVector4& a_rPosition, const TVector4& a_rDirection, TINT32 a_iLevel)
{
  if (!ASteer::Initialise(a_pUnit, a_rPosition, a_rDirection, a_iLevel)) return TFALSE;
  AKinematicsPool* pPool = AKinematicsPool::GetSingleton();
  if (!TVERIFY(pPool != TNULL)) return TFALSE;
  // The cast holds because exactly this class is asked for. Null comes back when the slots are
  // used up, and the steer then fails to start.
  m_pKinematics = static_cast<ASteerKinematics3D*>(pPool->Allocate(&TGetClass(ASteerKinematics3D)));
  if (!m_pKinematics) return TFALSE;
  // The result is kept and returned at the end; the owner, the ground snap and the network are set
  // up even when it is false.
  const TBOOL bResult = m_pKinematics->Initialise(a_rPosition, a_rDirection, m_pTraits, 0.0f);
  m_pKinematics->SetOwnerSteer(this);
  SetUpAfterInitialise();
  if (AInteriorNetwork* pNetwork = GetNetwork())
  {
    SetNetworkPointer(pNetwork);
    pNetwork->AttachAgent(m_oAgent, a_pUnit, m_pKinematics->GetPosition());
  }
  return bResult;
}

// Takes the place of a running steer: the new kinematics object starts from the old steer's state
// and not from a given position, so the old steer must still be alive during this call.
TBOOL APlayerSteer::TakeOver(ASteer* a_pPrevious, TINT32 a_iLevel)
{
  if (!ASteer::TakeOver(a_pPrevious, a_iLevel)) return TFALSE;
  AKinematicsPool* pPool = AKinematicsPool::GetSingleton();
  if (!TVERIFY(pPool != TNULL)) return TFALSE;
  m_pKinematics = static_cast<ASteerKinematics3D*>(pPool->Allocate(&TGetClass(ASteerKinematics3D)));
  if (!m_pKinematics) return TFALSE;
  const TBOOL bResult = m_pKinematics->InitialiseFromSteer(a_pPrevious);
  m_pKinematics->SetOwnerSteer(this);
  SetUpAfterInitialise();
  return bResult;
}

// The part shared by Initialise and TakeOver. It needs m_pKinematics to be set and holding a
// position, since it begins by snapping that position to the ground.
void APlayerSteer::SetUpAfterInitialise()
{
  SnapToGround();
  m_bSteppedUp = TFALSE;
  m_bSpeechDialogMode = TFALSE;
  m_pKinematics->SetFrozen(TFALSE);
  m_pKinematics->SetUserFlag(TFALSE);
  m_pKinematics->SetSlowOnApproach(TFALSE);
  AUnit* pUnit = GetUnit();
  // The hold is taken once, however often this runs, so that the single release in the destructor
  // balances it.
  if (pUnit && !m_bHoldsObstruction) m_bHoldsObstruction = pUnit->HoldKinematicsObstruction();
  m_uiCollisionMask = COLLISION_MASK;
  m_pFade = TNULL;
  // Read after the ground snap, so that the snap itself does not count as movement.
  m_vLastPosition = m_pKinematics->GetPosition();
  m_iBushHitCue = -1;
}

ASteerKinematics* APlayerSteer::GetKinematics()
{
  return m_pKinematics;
}

// The frame

TBOOL APlayerSteer::OnUpdate(TFLOAT a_fDeltaTime)
{
  DropUnloadedNetwork();
  if (!m_pKinematics) return TTRUE;
  AUnit* pUnit = GetUnit();

  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  ADebugDrawService& rText = ADebugDrawService::Get();
  if (rText.IsStatsActive() && pPlayers && pUnit && pPlayers->GetPlayerUnit(0) == pUnit)
  {
    // Air times below 0.2 seconds still count as ground, so small bumps do not restart the count.
    s_fGroundTime = m_pKinematics->GetAirTime() >= 0.2f ? 0.0f : s_fGroundTime + a_fDeltaTime;
    rText.PrintStat(1, 0xFFFFFFFF, "GroundTime = [%f]", s_fGroundTime);
    if (AAnimatableObject* pObject = GetAnimatableObject()) pObject->DebugPrintAnimations();
    const TVector4& rFacing = m_pKinematics->GetDesiredFacing();
    const TFLOAT fSpeed = m_pKinematics->GetDesiredSpeed();
    rText.PrintStat(3, 0xFF00FFFF, "ManualSteer(%f,%f,%f)", rFacing.x * fSpeed, rFacing.y * fSpeed, rFacing.z * fSpeed);
  }

  // Stands before the step time is added, so the wait for terrain does not build up into one huge
  // step afterwards.
  if (UpdatePendingGoal()) return TTRUE;

  // Starts at 0.1 from the constructor, so the first step is longer than its frame: a frame of
  // 0.02 seconds steps by 0.12.
  m_fStepTime += a_fDeltaTime;
  if (ms_fMinStepInterval > m_fStepTime) return TTRUE;
  const TFLOAT t = m_fStepTime;
  m_fStepTime = 0.0f;

  m_pKinematics->SetGravityScale(3.0f);
  m_bSteppedUp = TFALSE;
  // While a busy animation plays, the speed is cleared on each step, but the rest of the step
  // still runs, so gravity goes on acting.
  if (!CanBeInterrupted()) m_pKinematics->SetSpeed(0.0f);

  // A copy and not a reference, because the start of the step is still needed after the kinematics
  // has moved.
  const TVector4 p0 = GetPositionRef();
  AvoidObstaclesWithDetector();
  // False ends the frame here: no collision pass, no gravity, no agent sync and no water check.
  if (!StepMoveState(t)) return TTRUE;

  const TVector4 p1 = m_pKinematics->GetPosition();
  // Without a desired speed both ends are the same point, so the step is passed on with no
  // displacement.
  m_pKinematics->ApplyExternalMove(t, m_pKinematics->GetDesiredSpeed() != 0.0f ? p0 : p1, p1);
  ResolveMove(t, p0, TFALSE, TFALSE, TTRUE);

  // Gravity gets its own pass, which starts from where the first pass ended and not from p0, so a
  // wall met sideways and the floor met from above are resolved apart.
  const TVector4 p2 = GetPositionRef();
  m_pKinematics->ApplyGravity(t);
  ResolveMove(t, p2, TTRUE, TTRUE, TFALSE);

  AvoidObstaclesWithDetector();
  SyncNetworkAgent(t);
  UpdateWaterEntry(t);
  UpdateWaterRespawn();
  return TTRUE;
}

TFLOAT APlayerSteer::GetDebugGroundTime()
{
  return s_fGroundTime;
}

// Makes the movement of the current state. True asks OnUpdate to resolve the move and apply
// gravity; false leaves the unit where it is for this frame.
TBOOL APlayerSteer::StepMoveState(TFLOAT a_fDeltaTime)
{
  switch (m_eState)
  {
    case STATE_WALKING:
      DampVerticalSpeed();
      MoveKinematics(a_fDeltaTime);
      return TTRUE;
    case STATE_STILL:
    {
      DampVerticalSpeed();
      const TVector4 vPosition = m_pKinematics->GetPosition();
      // Start and end are the same point, so the kinematics is told of a step without
      // displacement.
      m_pKinematics->ApplyExternalMove(a_fDeltaTime, vPosition, vPosition);
      return TFALSE;
    }
    case STATE_JUMPING:
      StepJumping(a_fDeltaTime);
      return TTRUE;
    case STATE_FALLING:
      // A short drop ends in walking without a fall animation. After 0.5 seconds in the air
      // StartJumpFall moves on to JUMPSTATE_APEX, and from then on the grounded test below no
      // longer ends the fall; UpdateLanding does, once JUMPSTATE_END is reached.
      if (m_pKinematics->GetAirTime() > 0.5f)
        StartJumpFall();
      else if (m_bGrounded && m_eJumpState < JUMPSTATE_APEX)
      {
        m_eJumpState = JUMPSTATE_NONE;
        SetMoveState(STATE_WALKING);
      }
      MoveKinematics(a_fDeltaTime);
      UpdateLanding();
      return TTRUE;
    case STATE_THROW:
      return StepThrow(a_fDeltaTime);
    default:
      // The restart of a jump and climbing (which moves after the animation
      // update) make no movement step.
      return TFALSE;
  }
}

// Halves the vertical speed on the ground instead of clearing it, so it fades over several steps:
// 4, 2, 1, 0.5. A jump is left out, or its take-off speed would be cut while the unit still counts
// as grounded.
void APlayerSteer::DampVerticalSpeed()
{
  if (m_eState != STATE_JUMPING && m_bGrounded) m_pKinematics->SetVerticalSpeed(m_pKinematics->GetVerticalSpeed() * 0.5f);
}

void APlayerSteer::MoveKinematics(TFLOAT a_fDeltaTime)
{
  // Speech dialog mode adds bit 1 to the update flags.
  const TINT32 iFlags = m_bSpeechDialogMode ? 3 : 1;
  AObjectTraits* pTraits = GetCarriedObjectTraits();
  m_pKinematics->SetHeavyCarry(pTraits && pTraits->IsHeavy());
  AInteriorNetwork* pNetwork = GetNetwork();
  // The lists are static to the class and not owned by this steer, so they are filled just before
  // the update and cleared right after it.
  AKinematicsObstructionListSet* pLists = ASteerKinematics::FillObstructionLists(pNetwork ? &pNetwork->GetOccupants() : TNULL);
  AUnit* pUnit = GetUnit();
  // The unit's own obstruction is a circle that follows this steer; unless it is ignored, the unit
  // would have to avoid itself.
  AKinematicsObstruction* apIgnore[1] = {pUnit ? pUnit->GetKinematicsObstruction() : TNULL};
  m_pKinematics->Update(a_fDeltaTime, pLists, apIgnore, 1, iFlags);
  ASteerKinematics::ClearObstructionLists();
}

// The carried object

AAnimatableObject* APlayerSteer::GetAnimatableObject() const
{
  AUnit* pUnit = GetUnit();
  return pUnit && pUnit->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(pUnit)->GetAnimatableObject() : TNULL;
}

AUnit* APlayerSteer::GetCarriedUnit()
{
  AUnit* pUnit = GetUnit();
  if (!pUnit || !pUnit->IsA(&TGetClass(AAnimatedUnit))) return TNULL;
  AAnimatedUnit* pAnimated = static_cast<AAnimatedUnit*>(pUnit);
  AModelInstance* pInstance = pAnimated->GetModelInstance();
  const TPString8 oLocator("cb_rlocator");
  // A model without the hand locator cannot carry anything, so the bone is checked before the
  // attachment is asked for.
  if (!pInstance || pInstance->GetBoneID(oLocator) < 0) return TNULL;
  return pAnimated->GetAttachedUnit(oLocator, -1);
}

// Null when nothing is carried or when the carried type has no such traits. Callers treat null as
// an ordinary, light load.
AObjectTraits* APlayerSteer::GetCarriedObjectTraits()
{
  AUnit* pCarried = GetCarriedUnit();
  AUnitType* pType = pCarried ? pCarried->GetUnitType() : TNULL;
  return pType ? static_cast<AObjectTraits*>(pType->GetStaticData(&TGetClass(AObjectTraits))) : TNULL;
}

// Move states

TBOOL APlayerSteer::SetMoveState(TINT32 a_eState)
{
  if (!m_pKinematics) return TFALSE;
  if (a_eState == m_eState)
  {
    // A new jump during the landing animation. The state is moved to STATE_RESTART first, because
    // the inner call would otherwise stop at this same equality test.
    if (a_eState == STATE_JUMPING && m_eJumpState == JUMPSTATE_END && m_pKinematics->GetAirTime() < 0.01f)
    {
      m_eState = STATE_RESTART;
      m_pKinematics->SetAirTime(0.0f);
      return SetMoveState(STATE_JUMPING);
    }
    return TFALSE;
  }
  if (a_eState == STATE_JUMPING || a_eState == STATE_CLIMBING)
  {
    AObjectTraits* pTraits = GetCarriedObjectTraits();
    if (pTraits && pTraits->IsHeavy()) return TFALSE;
  }
  // The jump and the fall set tilts of their own, so the lean is taken back when either is left.
  if (m_eState == STATE_JUMPING || m_eState == STATE_FALLING) m_pKinematics->SetModelTiltTarget(0.0f, 0.0f, TFALSE);

  switch (a_eState)
  {
    case STATE_WALKING:
      // Set before the damping, because DampVerticalSpeed does nothing while the state still says
      // jumping.
      m_eState = a_eState;
      DampVerticalSpeed();
      return TTRUE;
    case STATE_STILL:
      m_eState = a_eState;
      DampVerticalSpeed();
      m_pKinematics->SetSpeed(0.0f);
      return TTRUE;
    case STATE_JUMPING:
    {
      // A jump may still begin shortly after leaving the ground: an air time of 0.15 passes, 0.2
      // does not. JUMPSTATE_START and later stages mean a jump is already under way.
      if (!(m_pKinematics->GetAirTime() < 0.2f) || m_bInWater || m_eJumpState >= JUMPSTATE_START || GetState() == STATE_CLIMBING) return TTRUE;
      AUnit* pUnit = GetUnit();
      if (pUnit && pUnit->IsA(&TGetClass(AAnimatedUnit)))
      {
        AAnimatableObject* pObject = static_cast<AAnimatedUnit*>(pUnit)->GetAnimatableObject();
        TASSERT_TEXT(pObject != TNULL, "TDebug_IsValidAddress( poPlayerAnimObj )", "TASSERT");
        if (!pObject) return TTRUE;
        // Old animations are cleared before the jump is queued, because StepJumping watches for
        // the up animation by name to know when the rise is over.
        pObject->KillAllAnimations();
        const TINT32 iSpeedClass = UpdateSpeedClass();
        const TBOOL bRunning = iSpeedClass == SPEED_RUN || iSpeedClass == SPEED_SPRINT;
        if (pObject->QueueAnimation(TPString8(bRunning ? "jump_run_up" : "jump_stat_up")))
        {
          m_eState = STATE_JUMPING;
          // Only marks the start. The upward speed is given by the next StepJumping, so the state
          // can be set from outside the frame step.
          m_eJumpState = JUMPSTATE_START;
        }
      }
      else
        m_eState = STATE_JUMPING;
      return TTRUE;
    }
    case STATE_FALLING:
      m_eState = a_eState;
      // A jump already at its apex or later keeps its stage, so its fall animation is not started
      // again. An earlier stage becomes JUMPSTATE_FALL, from which a new jump is still allowed
      // within the air time limit.
      if (m_eJumpState < JUMPSTATE_APEX) m_eJumpState = JUMPSTATE_FALL;
      return TTRUE;
    case STATE_CLIMBING:
      return SetClimbState();
    case STATE_THROW:
    {
      if (m_eState != STATE_WALKING) return TTRUE;
      m_eState = a_eState;
      if (AAnimatableObject* pObject = GetAnimatableObject()) pObject->QueueAnimation(TPString8("throw"));
      // The node brings the action events to this steer. Without it ACTION_RELEASE would not
      // arrive and the object would stay in the hand.
      LinkActionNode();
      ASoundService::Get().PlayCue(CUE_THROW);
      return TTRUE;
    }
    default:
      m_eState = a_eState;
      return TTRUE;
  }
}

// Ends a state only if it is the current one, so a late call for an old state changes nothing. The
// listeners go first; then the state falls back to walking.
TBOOL APlayerSteer::EndMoveState(TINT32 a_eState)
{
  if (a_eState != m_eState) return TFALSE;
  m_oActionNode.Unlink();
  m_oClimbListener.Disconnect();
  switch (a_eState)
  {
    case STATE_WALKING:
    // A jump is not cut off here: UpdateLanding leads it back to walking after the landing
    // animation.
    case STATE_JUMPING:
      break;
    case STATE_CLIMBING:
      m_eClimbState = CLIMBSTATE_NONE;
      SetMoveState(STATE_WALKING);
      break;
    default:
      SetMoveState(STATE_WALKING);
      break;
  }
  return TTRUE;
}

void APlayerSteer::LinkActionNode()
{
  m_oActionNode.Link(OnUnitActionCallback, this);
}

// Jumps

void APlayerSteer::StepJumping(TFLOAT a_fDeltaTime)
{
  MoveKinematics(a_fDeltaTime);
  switch (m_eJumpState)
  {
    case JUMPSTATE_START:
    {
      m_eJumpState = JUMPSTATE_UP;
      m_pKinematics->SetAirTime(0.0f);
      // Up is negative: a jump power of 6 gives a vertical speed of -6. Without traits the speed
      // is zero and the unit stays down.
      m_pKinematics->SetVerticalSpeed(-(m_pTraits ? m_pTraits->m_fJumpPower : 0.0f));
      ARandom* pRandom = ARandom::GetSingleton();
      // A random sideways lean of up to five degrees either way, so that jumps do not look alike.
      const TFLOAT fRoll = pRandom ? pRandom->m_oRandom.GetFloatMinMax(-kJumpTilt, kJumpTilt) : 0.0f;
      m_pKinematics->SetModelTiltTarget(0.0f, fRoll, TFALSE);
      break;
    }
    case JUMPSTATE_UP:
    {
      AAnimatableObject* pObject = GetAnimatableObject();
      const TPString8 oStatUp("jump_stat_up"), oRunUp("jump_run_up");
      TFLOAT fTime;
      // The rise lasts as long as one of the two up animations plays; when neither does, the fall
      // begins, even if the unit is still moving upwards.
      if (pObject && pObject->IsAnimationPlaying(oStatUp, 0.0f))
        fTime = pObject->GetAnimationTime(oStatUp);
      else if (pObject && pObject->IsAnimationPlaying(oRunUp, 0.0f))
        fTime = pObject->GetAnimationTime(oRunUp);
      else
      {
        StartJumpFall();
        break;
      }
      if (fTime > 0.1f)
      {
        // The current tilt leans with the speed.
        m_pKinematics->SetCurrentModelTiltA(m_pKinematics->GetSpeedFraction() * kJumpTilt);
      }
      break;
    }
    default:
      UpdateLanding();
      break;
  }
}

// Queues the fall animation and moves on to JUMPSTATE_APEX. The stage is set last, so when no
// animation can be queued the old stage stays and the next step tries again. Once past
// JUMPSTATE_UP, repeated calls do nothing.
TBOOL APlayerSteer::StartJumpFall()
{
  if (m_eJumpState > JUMPSTATE_UP) return TFALSE;
  AAnimatableObject* pObject = GetAnimatableObject();
  if (!pObject) return TFALSE;
  const TPString8 oStatFall("jump_stat_fall"), oRunFall("jump_run_fall");
  if (!pObject->IsAnimationPlaying(oStatFall, 0.0f) && !pObject->IsAnimationPlaying(oRunFall, 0.0f))
  {
    const TINT32 iSpeedClass = UpdateSpeedClass();
    const TBOOL bRunning = iSpeedClass == SPEED_RUN || iSpeedClass == SPEED_SPRINT;
    if (!pObject->QueueAnimation(bRunning ? oRunFall : oStatFall)) return TFALSE;
  }
  m_pKinematics->SetModelTiltTarget(-kJumpTilt, 0.0f, TFALSE);
  m_eJumpState = JUMPSTATE_APEX;
  return TTRUE;
}

// Works only in JUMPSTATE_END and returns to walking once neither landing animation plays. The
// jump stage is left at JUMPSTATE_END, which lies below JUMPSTATE_START and so does not block the
// next jump.
void APlayerSteer::UpdateLanding()
{
  if (m_eJumpState != JUMPSTATE_END) return;
  // Removes the last slow slide, so the unit lands standing.
  if (m_pKinematics->GetAestheticSpeed() < 0.1f) m_pKinematics->SetSpeed(0.0f);
  AAnimatableObject* pObject = GetAnimatableObject();
  if (!pObject || (!pObject->IsAnimationPlaying(TPString8("jump_stat_land"), 0.0f) && !pObject->IsAnimationPlaying(TPString8("jump_run_land"), 0.0f)))
    SetMoveState(STATE_WALKING);
}

// Queries and small commands

void APlayerSteer::SetDesiredDirection(const TVector4& a_rDirection)
{
  if (m_pKinematics) m_pKinematics->SetDesiredFacing(a_rDirection);
}

void APlayerSteer::SetDesiredDirectionXYZ(const TFLOAT a_afXYZ[3])
{
  if (m_pKinematics) m_pKinematics->SetDesiredFacing(TVector4(a_afXYZ[0], a_afXYZ[1], a_afXYZ[2], 1.0f));
}

void APlayerSteer::SetDirectControl(TBOOL a_bOn)
{
  // The old value must be read before the base class stores the new one; the tilt is reset only on
  // the change from off to on.
  if (a_bOn != IsDirectControl() && a_bOn && m_pKinematics) m_pKinematics->SetModelTiltTarget(0.0f, 0.0f, TFALSE);
  ACommonSteer::SetDirectControl(a_bOn);
}

// False while one of the listed animations plays; OnUpdate then keeps the speed at zero. Without
// an animatable object there is nothing to interrupt, hence true.
TBOOL APlayerSteer::CanBeInterrupted()
{
  AAnimatableObject* pObject = GetAnimatableObject();
  if (!pObject) return TTRUE;
  static const char* const s_apszBusy[] = {"eat", "wave", "yuk", "putaway", "getiteminv", "pickup", "putdown", "defeat", "yawn", "fixpipe", "coinspawner"};
  for (const char* szName : s_apszBusy)
    if (pObject->IsAnimationPlaying(TPString8(szName), 0.0f)) return TFALSE;
  return TTRUE;
}

TBOOL APlayerSteer::GetModelTilt(TFLOAT& a_rfTiltA, TFLOAT& a_rfTiltB)
{
  return m_pKinematics ? m_pKinematics->GetModelTilt(a_rfTiltA, a_rfTiltB) : TFALSE;
}

// Walking takes the tilt as given and climbing forces it upright. In other states the request is
// ignored, so that it does not overwrite the lean of a jump.
void APlayerSteer::SetModelTilt(TFLOAT a_fTiltA, TFLOAT a_fTiltB, TBOOL a_bSnap)
{
  if (!m_pKinematics) return;
  if (m_eState == STATE_WALKING)
    m_pKinematics->SetModelTiltTarget(a_fTiltA, a_fTiltB, a_bSnap);
  else if (m_eState == STATE_CLIMBING)
    m_pKinematics->SetModelTiltTarget(0.0f, 0.0f, a_bSnap);
}

void APlayerSteer::SetSlideAlongWalls(TBOOL a_bOn)
{
  if (m_pKinematics) m_pKinematics->SetSlideAlongWalls(a_bOn);
}

// The steer's own network comes first, as long as it is still loaded; otherwise the manager's
// current one is returned, without being stored here.
AInteriorNetwork* APlayerSteer::GetNetwork()
{
  if (DropUnloadedNetwork()) return m_pNetwork;
  AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
  return pNetworks ? pNetworks->GetNetwork() : TNULL;
}

AInteriorArea* APlayerSteer::FindArea(AInteriorNetwork* a_pNetwork)
{
  if (!a_pNetwork || !m_pKinematics) return TNULL;
  const TINT32 iArea = a_pNetwork->FindNearestFloorArea(m_pKinematics->GetPosition());
  return iArea == -1 ? TNULL : a_pNetwork->GetNode(iArea);
}

// Movement input

TBOOL APlayerSteer::SetDesiredVelocity(const TVector4& a_rVelocity)
{
  if (!m_pKinematics) return TFALSE;
  TVector4 v = a_rVelocity;
  const TFLOAT m = v.MagnitudeSq();
  if (m_pTraits && m >= m_pTraits->m_fLogicalRunSpeed)
  {
    if (AObjectTraits* pTraits = GetCarriedObjectTraits())
    {
      const TFLOAT fLength = TMath::Sqrt(m);
      if (pTraits->IsDetector())
        v = v * (m_pTraits->m_fLogicalWalkSpeed / fLength);
      else if (pTraits->IsHeavy() && m >= m_pTraits->m_fLogicalSprintSpeed)
        v = v * (m_pTraits->m_fLogicalRunSpeed / fLength);
    }
  }
  // After FaceDirectionFirst, input is refused until the unit has turned far enough. The call that
  // finds the turn done clears the flag and goes on to use its input.
  if (m_bWaitForFacing)
  {
    if (IsFacingDesired(0.95f)) m_bWaitForFacing = TFALSE;
    if (m_bWaitForFacing) return TFALSE;
  }
  // Direct input replaces a target the kinematics may still be seeking.
  m_pKinematics->StopSeeking();
  const TFLOAT s = v.Magnitude();
  // In stopped mode the speed stays at zero, but the facing below is still updated, so the unit
  // can turn on the spot.
  m_pKinematics->SetDesiredSpeed(m_eMode == MODE_MOVEMENT_STOPPED ? 0.0f : s);
  // A velocity of (3, 0, 4) gives a speed of 5 and the direction (0.6, 0, 0.8). Below the limit
  // the old direction stays, which also avoids a division by zero.
  if (s > 0.05f)
  {
    TVector4 d = v / s;
    d.w = 1.0f;
    m_pKinematics->SetDesiredFacing(d);
    m_vLastSteerDirection = d;
  }
  return TTRUE;
}

void APlayerSteer::SetMode(TINT32 a_iMode)
{
  // Other modes are ignored and leave the current one in place.
  if (a_iMode != MODE_NORMAL && a_iMode != MODE_MOVEMENT_STOPPED) return;
  m_eMode = a_iMode;
  if (a_iMode == MODE_MOVEMENT_STOPPED && m_pKinematics)
  {
    m_pKinematics->StopSeeking();
    // Desired and current speed are both cleared: the first alone would leave the unit its present
    // speed, the second alone would let it speed up again.
    m_pKinematics->SetDesiredSpeed(0.0f);
    m_pKinematics->SetSpeed(0.0f);
  }
}

// Turns on the spot: the desired speed is zero and only the facing is new. Like
// SetDesiredVelocity, it is refused while a turn from FaceDirectionFirst is unfinished.
TBOOL APlayerSteer::TurnToDirection(const TVector4& a_rDirection)
{
  if (!m_pKinematics) return TFALSE;
  if (m_bWaitForFacing)
  {
    if (IsFacingDesired(0.95f)) m_bWaitForFacing = TFALSE;
    if (m_bWaitForFacing) return TFALSE;
  }
  m_pKinematics->StopSeeking();
  m_pKinematics->SetDesiredSpeed(0.0f);
  m_pKinematics->SetDesiredFacing(a_rDirection);
  SetModelTilt(0.0f, 0.0f, TFALSE);
  m_vLastSteerDirection = a_rDirection;
  return TTRUE;
}

TBOOL APlayerSteer::FaceDirectionFirst(const TVector4& a_rDirection)
{
  if (!m_pKinematics) return TFALSE;
  const TVector4& rFacing = GetFacingRef();
  // An exact comparison: a facing that is only nearly equal takes the path below, where the next
  // movement or turn request finds the turn done and clears the wait.
  if (rFacing.x == a_rDirection.x && rFacing.y == a_rDirection.y && rFacing.z == a_rDirection.z && rFacing.w == a_rDirection.w)
  {
    m_bWaitForFacing = TFALSE;
    return TTRUE;
  }
  m_pKinematics->StopSeeking();
  m_pKinematics->SetDesiredSpeed(0.0f);
  m_pKinematics->SetDesiredFacing(a_rDirection);
  SetModelTilt(0.0f, 0.0f, TFALSE);
  m_vLastSteerDirection = a_rDirection;
  // From here SetDesiredVelocity and TurnToDirection return false until one of them finds the
  // facing reached.
  m_bWaitForFacing = TTRUE;
  return TTRUE;
}

// Speed class and movement animation

TINT32 APlayerSteer::UpdateSpeedClass()
{
  if (GetAestheticSpeed() < 0.05f) return SPEED_IDLE;
  AObjectTraits* pTraits = GetCarriedObjectTraits();
  if (pTraits && pTraits->IsDetector()) return SPEED_WALK;
  if (pTraits && pTraits->IsHeavy())
  {
    const TINT32 iClass = ACommonSteer::UpdateSpeedClass();
    return iClass == SPEED_SPRINT ? SPEED_RUN : iClass;
  }
  return ACommonSteer::UpdateSpeedClass();
}

// Picks the animation set for the load in the hand. True is returned only while climbing, where
// the animation speed has been set here.
TBOOL APlayerSteer::UpdateMovementAnimation(AAnimatableObject* a_pObject, TFLOAT a_fSpeed)
{
  if (!m_bAnimationControl) return TFALSE;
  AAnimatableObject* pObject = GetAnimatableObject();
  if (!pObject) pObject = a_pObject;
  if (!pObject) return TFALSE;
  AVorlenAnimationInterface& rInterface = pObject->GetAnimationInterface();
  AUnit* pCarried = GetCarriedUnit();
  if (pCarried)
  {
    AUnitType* pType = pCarried->GetUnitType();
    AObjectTraits* pTraits = pType ? static_cast<AObjectTraits*>(pType->GetStaticData(&TGetClass(AObjectTraits))) : TNULL;
    AAnimatableObjectType* pObjectType = pObject->GetType();
    if (pObjectType)
    {
      if (pTraits && pTraits->IsDetector())
      {
        TObjectRef<ANamedAnimationSet> pSet = pObjectType->GetAnimationSet(TPString8("detector"));
        // Compared first, so that the idle restart below happens once on the change and not on
        // each call.
        if (rInterface.GetCurrentAnimationSet() != pSet.Get())
        {
          rInterface.SetAnimationSet(pSet.Get());
          const TPString8 oIdle("idle_lp");
          // An idle that is already playing still comes from the old set, so it is stopped and
          // started again from the new one.
          if (rInterface.IsAnimationPlaying(oIdle, TFALSE)) rInterface.StopAnimation(oIdle);
          rInterface.PlayAnimation(oIdle, -1.0f, TFALSE);
        }
      }
      else
      {
        TObjectRef<ANamedAnimationSet> pSet = pObjectType->GetAnimationSet(TPString8(pTraits && pTraits->IsHeavy() ? "carrylarge" : "carrysmall"));
        if (rInterface.GetCurrentAnimationSet() != pSet.Get()) rInterface.SetAnimationSet(pSet.Get());
      }
    }
  }
  else if (m_bUseDefaultAnimationSet)
  {
    AAnimController* pController = pObject->FindAnimController(&TGetClass(ACharacterAnimController));
    if (!pController) pController = pObject->FindAnimController(&TGetClass(AAlienAnimController));
    ANamedAnimationSet* pSet = pController ? static_cast<ACharacterAnimController*>(pController)->GetAnimationSet() : TNULL;
    if (pSet) rInterface.SetAnimationSet(pSet);
  }
  // A range test on the order of the climb states: it leaves out the seek and attach stages before
  // CLIMBSTATE_MOVE and the fall after CLIMBSTATE_OFFLOAD_DOWN.
  if (m_eState == STATE_CLIMBING && m_eClimbState >= CLIMBSTATE_MOVE && m_eClimbState <= CLIMBSTATE_OFFLOAD_DOWN)
  {
    UpdateClimbAnimationSpeed(rInterface, a_fSpeed);
    return TTRUE;
  }
  return TFALSE;
}

// Goal warps

TBOOL APlayerSteer::PlaceAtGoal(AInteriorGoal* a_pGoal)
{
  if (a_pGoal == m_pPendingGoal) return TTRUE;
  m_pPendingGoal = a_pGoal;
  if (a_pGoal && m_pKinematics)
  {
    TVector4 p = GetGoalPosition(a_pGoal, m_pKinematics->GetPosition().y);
    // Up is negative y, so this lifts the unit slightly off the floor.
    p.y -= 0.01f;
    m_pKinematics->SetPosition(p);
  }
  UpdatePendingGoal();
  return TTRUE;
}

TVector4 APlayerSteer::GetGoalPosition(AInteriorGoal* a_pGoal, TFLOAT a_fUnknownHeight)
{
  TVector4 p;
  // A goal that does not know its floor height gives its place at the
  // height given.
  if (!a_pGoal->GetPosition(p)) p = TVector4(a_pGoal->m_fX, a_fUnknownHeight, a_pGoal->m_fZ, 1.0f);
  return p;
}

// Waits for the terrain through PlaceAtGoal, or moves at once. The result tells whether the facing
// was set: without a_bFace it is false even though the unit has moved.
TBOOL APlayerSteer::WarpToGoal(AInteriorGoal* a_pGoal, TBOOL a_bFace, TBOOL a_bWait)
{
  if (!a_pGoal || !m_pKinematics) return TFALSE;
  if (a_bWait)
    PlaceAtGoal(a_pGoal);
  else
  {
    TVector4 p = GetGoalPosition(a_pGoal, m_pKinematics->GetPosition().y);
    p.y -= 0.01f;
    m_pKinematics->SetPosition(p);
    m_vLastPosition = m_pKinematics->GetPosition();
  }
  if (!a_bFace) return TFALSE;
  TVector4 d = a_pGoal->GetFacing();
  // A goal without a facing gives a vector near zero; a real direction has a squared length of
  // about 1 and passes the test.
  if (d.MagnitudeSq() < 0.5f) d = TVector4::VEC_NEGZ;
  m_pKinematics->SetFacing(d);
  return TTRUE;
}

TBOOL APlayerSteer::WarpToGoalNamed(TPString8 a_strName, TBOOL a_bFace, TBOOL a_bWait)
{
  AInteriorNetwork* pNetwork = GetNetwork();
  return pNetwork ? WarpToGoal(pNetwork->GetGoal(a_strName), a_bFace, a_bWait) : TFALSE;
}

// True only while the warp is pending; once FinishGoalWarp has run, the goal is forgotten.
TBOOL APlayerSteer::IsWarpingToGoalNamed(const TPString8& a_rName) const
{
  if (!m_pPendingGoal) return TFALSE;
  AInteriorNetwork* pNetwork = m_pPendingGoal->GetNetwork();
  return pNetwork && pNetwork->GetGoalName(pNetwork->GetGoalIndex(m_pPendingGoal)) == a_rName;
}

void APlayerSteer::PointCameraAtUnit()
{
  ACameraService::Get().FollowWithSplitscreenHelper(1, GetUnit());
}

// True while the warp still waits, which makes OnUpdate skip the frame. It is polled: one call
// starts the loading, and a later one finds the section loaded and finishes.
TBOOL APlayerSteer::UpdatePendingGoal()
{
  if (!m_pPendingGoal) return TFALSE;
  const TINT32 iGroup = m_pPendingGoal->GetGroupId();
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  ATerrainVIS* pVIS = pTerrain ? pTerrain->GetVIS() : TNULL;
  // Without a terrain that knows the section, the warp does not wait.
  if (iGroup == -1 || !pVIS || iGroup < 0 || iGroup >= pVIS->GetNumSections())
  {
    FinishGoalWarp();
    return TFALSE;
  }
  ATerrainSection* pSection = pVIS->GetSection(iGroup);
  if (pSection->IsLODLoaded(ATerrainLODType_High) && pTerrain->IsLoaded())
  {
    FinishGoalWarp();
    PointCameraAtUnit();
    // Undoes the standing still set below when the loading began.
    if (m_eState == STATE_STILL) SetMoveState(STATE_WALKING);
    return TFALSE;
  }
  // Runs once per warp, since later calls find the section loading. The result is still true after
  // the wait, so the warp ends on the next update.
  if (!pSection->IsLODLoading(ATerrainLODType_High))
  {
    SetMoveState(STATE_STILL);
    PointCameraAtUnit();
    pSection->ForceIfNotLoaded(ATerrainLODType_High);
    pTerrain->WaitUntilLoaded();
  }
  return TTRUE;
}

// Puts the unit down at the goal and clears the pending goal. Without kinematics the goal stays
// pending.
void APlayerSteer::FinishGoalWarp()
{
  AInteriorGoal* pGoal = m_pPendingGoal;
  if (!pGoal || !m_pKinematics) return;
  m_oAgent.m_iArea = pGoal->GetAreaIndex();
  // A goal without a known floor height is entered at -8, which is high up because y points down;
  // SnapToGround then looks for the floor.
  TVector4 p = GetGoalPosition(pGoal, -8.0f);
  p.y -= 0.01f;
  m_pKinematics->SetPosition(p);
  m_pPendingGoal = TNULL;
  SnapToGround();
  m_vLastPosition = m_pKinematics->GetPosition();
}

// Throwing

TBOOL APlayerSteer::StepThrow(TFLOAT)
{
  AAnimatableObject* pObject = GetAnimatableObject();
  if (!pObject || !pObject->IsAnimationPlaying(TPString8("throw"), 0.0f))
  {
    EndMoveState(STATE_THROW);
    return TTRUE;
  }
  // The cast holds because GetAnimatableObject returns an object only for an animated unit.
  AModelInstance* pInstance = static_cast<AAnimatedUnit*>(GetUnit())->GetModelInstance();
  const TINT32 iBone = pInstance ? pInstance->GetBoneID(TPString8("cb_rlocator")) : -1;
  if (iBone >= 0)
  {
    TMatrix44 oMatrix;
    pInstance->GetBoneWorldMatrix(iBone, oMatrix);
    m_vThrowHandPosition = TVector4(oMatrix.GetTranslation());
    m_fThrowHandTime = PlayerSteerGetTotalTime();
  }
  return TFALSE;
}

// Lets go of the carried object: works out a direction, takes the item out of the hand inventory,
// and gives the object a throwing steer with the resulting velocity. Nothing happens if the object
// has no steer.
void APlayerSteer::ReleaseThrownObject()
{
  AUnit* pUnit = GetUnit();
  AUnit* pThrown = GetCarriedUnit();
  if (!pUnit || !pThrown || !pThrown->GetSteer()) return;

  TVector4 v = GetFacingRef();
  AInventoryGroupComponent* pInventory = static_cast<AInventoryGroupComponent*>(pUnit->GetComponentExact(&TGetClass(AInventoryGroupComponent)));
  AUnitType* pType = pThrown->GetUnitType();
  AObjectTraits* pTraits = pType ? static_cast<AObjectTraits*>(pType->GetStaticData(&TGetClass(AObjectTraits))) : TNULL;

  // Still in the hand: the hand's own velocity since the last sample; in
  // the frame of the sample itself the facing stays the direction.
  AModelInstance* pInstance = static_cast<AAnimatedUnit*>(pUnit)->GetModelInstance();
  const TINT32 iBone = pInstance ? pInstance->GetBoneID(TPString8("cb_rlocator")) : -1;
  const TFLOAT fElapsed = PlayerSteerGetTotalTime() - m_fThrowHandTime;
  // A hand that moved by (0.1, 0, 0.2) in 0.02 seconds gives (5, 0, 10). With no time elapsed, the
  // division is skipped and the facing stays.
  if (iBone >= 0 && fElapsed > 0.0f)
  {
    TMatrix44 oMatrix;
    pInstance->GetBoneWorldMatrix(iBone, oMatrix);
    const TVector4 vHand(oMatrix.GetTranslation());
    v = (vHand - m_vThrowHandPosition) / fElapsed;
    v.w = 1.0f;
  }

  AObjectTraits::ThrowTrigger* pThrow = pTraits ? pTraits->GetThrowTrigger() : TNULL;
  // Added before the strength is applied, so it is scaled too: 0.5 at a strength of 10 changes the
  // vertical speed by 5.
  if (pThrow) v.y += pThrow->m_fUpDirection;
  if (pInventory && pType)
    if (AInventoryComponent* pHand = pInventory->GetGroup(TPString8("Hand"))) pHand->RemoveItems(pType->GetName(), 1, TFALSE);
  pThrown->SetSteerType(&TGetClass(AThrowItemSteer));
  // The steer is fetched again, because changing the steer type replaces the one seen at the top.
  // Without a throw trigger the strength is 20.
  if (ASteer* pSteer = pThrown->GetSteer()) pSteer->SetVelocity(v * (pThrow ? pThrow->m_fStrength : 20.0f));
}

void APlayerSteer::OnUnitAction(TINT32 a_iAction)
{
  switch (a_iAction)
  {
    case ACTION_RELEASE:
      ReleaseThrownObject();
      break;
    case ACTION_RUNG:
      m_bAtRung = TTRUE;
      if (m_pKinematics) m_pKinematics->SetAestheticSpeed(0.0f);
      break;
    case ACTION_GETOFF_REVERSED:
    {
      AAnimatableObject* pObject = GetAnimatableObject();
      if (!pObject) break;
      AVorlenAnimationInterface& rInterface = pObject->GetAnimationInterface();
      AVorlenAnimationRef* pEntry = rInterface.FindAnimationInList(rInterface.GetBaseAnimations(), TPString8("ladder_getoff_start"));
      // The event also comes when the clip runs forwards. Only backward play, with a negative
      // speed, leads into the climb animation.
      if (pEntry && rInterface.GetAnimationSpeed(pEntry) < 0.0f)
      {
        pObject->QueueAnimation(TPString8("ladder_climb"));
        m_eClimbState = CLIMBSTATE_OFFLOAD_DOWN;
      }
      break;
    }
    case ACTION_GETOFF_END:
      m_eClimbState = CLIMBSTATE_OFFLOAD_DOWN;
      break;
    default:
      break;
  }
}

// Receives the events of the linked node. Those that belong to another unit are dropped, or one
// unit's animation would release another's object.
void APlayerSteer::OnUnitActionCallback(void* a_pSteer, AAnimationBreakpointUnitAction::Event* a_pEvent)
{
  APlayerSteer* pSteer = static_cast<APlayerSteer*>(a_pSteer);
  AUnit* pUnit = pSteer ? pSteer->GetUnit() : TNULL;
  if (!pUnit || AUnitActionReceiver::GetEventUnit(a_pEvent) != pUnit) return;
  pSteer->OnUnitAction(a_pEvent->GetAction());
}
