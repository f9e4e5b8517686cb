// The steer of a unit riding a bicycle: the player on the farm, the player
// and the rival riders of the bike race. It owns a physics bike from the
// vehicle pool and turns the rider's control vector, or a rival's seek
// target, into the bike's inputs; position, facing, velocity and speed are
// the bike's rigid body's. It keeps a boost meter, notices the bike sinking
// in water, puts back a bike that has flown too long, moves a rival that
// has left the terrain by hand, probes the dismount sides and knocks the
// bike over when a crashed rider leaves it. Every frame it also plays the
// bike's sounds, throws its wheel effects, lays its skid marks, shows its
// lights at night and reacts to what the bike touches.
#pragma once

#include "Physics/APhysicsBike.h"
#include "UnitMovement/Steering/ACommonSteer.h"

class AParticleEffect;
class APhysicsVehicle;

class ABikeSteer : public ACommonSteer
{
  TDECLARE_CLASS(ABikeSteer, ACommonSteer)

public:
  static constexpr Vorlen::TINT32 SURFACE_WATER = 17;
  static constexpr Vorlen::TFLOAT MAX_AIR_TIME = 5.0f;
  static constexpr Vorlen::TFLOAT BELL_COOLDOWN = 1.5f;
  // A full meter in 15 s.
  static constexpr Vorlen::TFLOAT BOOST_REFILL = 0.06666667f;
  static constexpr Vorlen::TFLOAT RIVAL_PROBE = 30.0f;
  static constexpr Vorlen::TUINT32 RIVAL_TERRAIN_MASK = 0x80000;

  // The sound cues.
  enum Cue : Vorlen::TINT32
  {
    CUE_CONTACT = 245,
    CUE_IMPACT = 246,
    CUE_ROLL = 247,
    CUE_SKID = 267,
    CUE_BUSH = 272,
    CUE_TRICK_FEMALE = 641,
    CUE_TRICK = 607,
    CUE_SPLASH_FEMALE = 678,
    CUE_SPLASH = 637,
  };

  // The particle effect types, in the order of their names.
  enum Effect : Vorlen::TINT32
  {
    EFFECT_WATERSPLASH_A,
    EFFECT_WATERSPLASH_B,
    EFFECT_WATERRIPPLE,
    EFFECT_MUDSPLASH,
    EFFECT_MUDRIPPLES,
    EFFECT_DUSTPUFF,
    EFFECT_GRASSWALK,
    EFFECT_TAILLIGHT,
    EFFECT_HEADLIGHT,
    EFFECT_BUSHHIT,
    NUM_EFFECTS
  };
  static const char* const sm_aszEffectNames[NUM_EFFECTS];

  // The per-wheel effect cooldowns: mud, dust and grass, front then rear.
  enum Cooldown : Vorlen::TINT32
  {
    COOLDOWN_MUD = 0,
    COOLDOWN_DUST = 2,
    COOLDOWN_GRASS = 4,
    NUM_COOLDOWNS = 6
  };

  ABikeSteer();
  // Gives the bike back to the pool, its lights and cues released.
  ~ABikeSteer() override;

  // ASteer
  // False when the bike pool is empty.
  Vorlen::TBOOL TakeOver(ASteer* a_pPrevious, Vorlen::TINT32 a_iLevel) override;
  Vorlen::TBOOL Initialise(AUnit* a_pUnit, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection,
                           Vorlen::TINT32 a_iLevel) override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TBOOL SetPosition(const Vorlen::TVector4& a_rPosition) override;
  Vorlen::TBOOL SetPositionVector3(const Vorlen::TVector3& a_rPosition) override;
  void SetDirection(const Vorlen::TVector4& a_rDirection) override;
  // The rigid body's position; the origin without a bike.
  void GetPosition(Vorlen::TVector4& a_rOut) override { a_rOut = GetPositionRef(); }
  void GetPositionVector3(Vorlen::TVector3& a_rOut) override;
  const Vorlen::TVector4& GetPositionRef() override;
  // The third axis of the body's matrix (GetFacing sets w to 1).
  void GetFacing(Vorlen::TVector4& a_rOut) override;
  void GetFacingVector3(Vorlen::TVector3& a_rOut) override;
  const Vorlen::TVector4& GetFacingRef() override;
  Vorlen::TVector4& GetVelocity(Vorlen::TVector4& a_rOut) override;
  // The signed speed along the bike's forward axis; SetSpeed only stores it
  // until the next frame.
  Vorlen::TFLOAT GetSpeed() override { return m_fForwardSpeed; }
  Vorlen::TFLOAT GetDesiredSpeed() override { return 0.0f; }
  void SetSpeed(Vorlen::TFLOAT a_fSpeed) override { m_fForwardSpeed = a_fSpeed; }
  Vorlen::TBOOL Stop() override { return TTRUE; }
  Vorlen::TBOOL StopAt(const Vorlen::TVector3&) override { return TTRUE; }
  Vorlen::TBOOL StopFacing(const Vorlen::TVector3&) override { return TTRUE; }
  Vorlen::TBOOL SeekPoint(const Vorlen::TVector4&, Vorlen::TFLOAT) override { return TTRUE; }
  Vorlen::TBOOL SeekPointFacing(const Vorlen::TVector4&, const Vorlen::TVector4&) override { return TTRUE; }
  Vorlen::TBOOL TurnTo(const Vorlen::TVector3&) override { return TTRUE; }
  Vorlen::TBOOL IsFacingDesiredClosely() override { return TTRUE; }
  Vorlen::TBOOL IsSeeking() override { return TFALSE; }

  // The rider's control vector: x steering, y lean, z pedal (above 1 asks
  // for boost, below 0 brakes), w buttons (1 jump, 2 slide, 3 both).
  Vorlen::TBOOL SetDesiredVelocity(const Vorlen::TVector4& a_rControl) override;
  // The bike control component's input of the frame: x steering, y lean, z
  // throttle (above 0 accelerates, below 0 brakes, 2 boosts), w the frame's
  // jump presses; ridden as the control vector with a jump when w > 0.
  virtual void SetBikeInput(const Vorlen::TVector4& a_rInput);
  const Vorlen::TVector4& GetBikeInput() const { return m_vBikeInput; }
  // Tricks start only in the air.
  Vorlen::TBOOL CanStartTrick() const { return IsAirborne(); }

  // The physics bike ridden (null when the pool had none).
  APhysicsBike* GetPhysicsBike() const { return m_pBike; }
  // The vehicle the rider's readers see: its own bike, unless another was
  // given (not owned; null goes back to its own).
  APhysicsVehicle* GetPhysicsVehicle() const;
  void SetPhysicsVehicle(APhysicsVehicle* a_pVehicle) { m_pVehicle = a_pVehicle; }

  // Race and bike manager
  // A rival's bike gets the race's tuning.
  void SetRival(Vorlen::TBOOL a_bRival);
  Vorlen::TBOOL IsRival() const { return m_bRival; }
  void SetBoost(Vorlen::TFLOAT a_fBoost);
  Vorlen::TFLOAT GetBoost() const { return m_fBoost; }
  Vorlen::TBOOL IsBoostExhausted() const { return m_bBoostExhausted; }
  // In water for more than a second.
  Vorlen::TBOOL IsSunk() const { return m_fSunkTime > 1.0f; }
  Vorlen::TBOOL SetSeekTarget(const Vorlen::TVector4& a_rPoint);
  Vorlen::TBOOL HasSeekTarget() const { return m_bHasSeekTarget; }
  void SetSpeedDemand(Vorlen::TFLOAT a_fDemand) { m_fSpeedDemand = a_fDemand; }
  Vorlen::TFLOAT GetSpeedDemand() const { return m_fSpeedDemand; }
  Vorlen::TBOOL IsOffTerrain() const { return m_bOffTerrain; }
  Vorlen::TBOOL FacePoint(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY, Vorlen::TFLOAT a_fZ, Vorlen::TFLOAT a_fW);
  void RequestJump();
  // Holds the bike still; a hard freeze also stops its simulation.
  void Freeze(Vorlen::TBOOL a_bHard);
  void Unfreeze();
  Vorlen::TBOOL IsFrozen() const { return m_bFrozen; }
  // No wheel on the ground (false without a bike).
  Vorlen::TBOOL IsAirborne() const;
  // The rider stands the bike still; a player's bike handles assisted only
  // while not holding.
  void SetHolding(Vorlen::TBOOL a_bHolding);
  // The bike ride's requests and readings.
  // The rider lets go of the bike held while getting on.
  void Release() { SetHolding(TFALSE); }
  // The bike brakes to a stop until the request is released.
  void SetStopRequested(Vorlen::TBOOL a_bStop) { m_bStopRequested = a_bStop; }
  Vorlen::TBOOL IsStopRequested() const { return m_bStopRequested; }
  void SetPedalInput(Vorlen::TFLOAT a_fPedal) { m_vBikeInput.z = a_fPedal; }
  // The bike is in water (sinking); IsSunk once that has lasted a second.
  Vorlen::TBOOL IsInWater() const { return m_bSunk; }
  // The rider's energy is the boost meter, 0 to 1.
  Vorlen::TFLOAT GetEnergy() const { return m_fBoost; }
  void SetEnergy(Vorlen::TFLOAT a_fEnergy) { SetBoost(a_fEnergy); }
  // Where the bike was last on the ground: a rider put back goes there.
  const Vorlen::TVector4& GetSafePosition() const { return m_vLastGroundedPosition; }
  void SetSafePosition(const Vorlen::TVector4& a_rPosition) { m_vLastGroundedPosition = a_rPosition; }
  // The rider plays the crash-off animation.
  void SetCanCrashOff(Vorlen::TBOOL a_bCan) { m_bCanCrashOff = a_bCan; }
  Vorlen::TBOOL CanCrashOff() const { return m_bCanCrashOff; }
  // A bike left by a crashed rider tumbles on loose.
  void StartTumbling() { FallOver(); }
  // The gear state of the bike: 1 stopped (-1 without a bike).
  Vorlen::TINT32 GetRideState() const;
  // The bike cannot be brought to a stop: no wheel on the ground, or it is
  // crashing.
  Vorlen::TBOOL IsStopBlocked() const;
  Vorlen::TBOOL IsHolding() const { return m_bHolding; }
  // True when the rider can get off on that side (true the right).
  Vorlen::TBOOL IsDismountSideClear(Vorlen::TBOOL a_bSide);
  // 1 to 4; any other the default kind.
  void SetBikeKind(Vorlen::TINT32 a_iKind);
  Vorlen::TINT32 GetBikeKind() const { return m_iBikeKind; }
  void RingBell();
  Vorlen::TFLOAT GetBellCooldown() const { return m_fBellCooldown; }
  // The crashed rider leaves the bike: it falls as a loose box.
  void FallOver();
  void Respawn(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection);
  const Vorlen::TVector4& GetPreviousPosition() const { return m_vPreviousPosition; }
  Vorlen::TFLOAT GetAirTime() const { return m_fAirTime; }

  // Tricks: held and which (1 left, 2 centre, anything else right), and the
  // rider's trick state (0 riding, 1 starting, 2 in progress, 3 ending).
  void SetTrick(Vorlen::TBOOL a_bHeld, Vorlen::TINT32 a_iKind);
  Vorlen::TBOOL IsTrickHeld() const { return m_bTrickHeld; }
  Vorlen::TINT32 GetTrickKind() const { return m_iTrickKind; }
  Vorlen::TINT32 GetRiderState() const { return m_iRiderState; }
  void SetRiderState(Vorlen::TINT32 a_iState) { m_iRiderState = a_iState; }
  // A jump was requested or started this frame.
  Vorlen::TBOOL HasJumped() const { return m_bJumped; }
  // The rear wheel slides.
  Vorlen::TBOOL IsSkidding() const { return m_bSkidding; }
  Vorlen::TBOOL IsAirborneFlag() const { return m_bAirborne; }
  Vorlen::TBOOL IsSunkFlag() const { return m_bSunk; }
  // Sets the jumped and skidding flags until the next riding step.
  void SetRidingState(Vorlen::TBOOL a_bJumped, Vorlen::TBOOL a_bSkidding)
  {
    m_bJumped = a_bJumped;
    m_bSkidding = a_bSkidding;
  }

  // Feedback
  // Each starts its cue unless it still plays; the rumble follows for the
  // first player's bike.
  void PlayContactCue();
  void PlayImpactCue();
  // The impact cue, asked by the rider's animation when the rider falls;
  // the calls are counted.
  void PlayCrashFeedback();
  Vorlen::TINT32 GetNumCrashFeedbacks() const { return m_iNumCrashFeedbacks; }
  Vorlen::TINT32 GetRollCue() const { return m_iRollCue; }
  Vorlen::TINT32 GetSkidCue() const { return m_iSkidCue; }
  Vorlen::TINT32 GetImpactCue() const { return m_iImpactCue; }
  Vorlen::TINT32 GetContactCue() const { return m_iContactCue; }
  Vorlen::TINT32 GetTrickVoiceCue() const { return m_iTrickVoiceCue; }
  Vorlen::TINT32 GetBushCue() const { return m_iBushCue; }
  AParticleEffect* GetTailLight() const { return m_pTailLight; }
  AParticleEffect* GetHeadLight() const { return m_pHeadLight; }
  Vorlen::TFLOAT GetSkidCoord(Vorlen::TINT32 a_iWheel) const { return m_afSkidCoord[a_iWheel]; }
  Vorlen::TFLOAT GetSkidWidth(Vorlen::TINT32 a_iWheel) const { return m_afSkidWidth[a_iWheel]; }
  const Vorlen::TVector4& GetSkidLast(Vorlen::TINT32 a_iWheel) const { return m_avSkidLast[a_iWheel]; }
  Vorlen::TINT32 GetLastSurface(Vorlen::TINT32 a_iWheel) const { return m_aiLastSurface[a_iWheel]; }
  Vorlen::TFLOAT GetEffectCooldown(Vorlen::TINT32 a_iIndex) const { return m_afEffectCooldown[a_iIndex]; }
  Vorlen::TINT32 GetEffectType(Vorlen::TINT32 a_iEffect) const { return m_aiEffectType[a_iEffect]; }

  // y = 0, x and z made a unit; (0, y, 1) when both are 0.
  static Vorlen::TVector4 FlattenDirection(const Vorlen::TVector4& a_rVector);
  static Vorlen::TVector4 MakePlane(const Vorlen::TVector4& a_rNormal, const Vorlen::TVector4& a_rPoint);
  // Up (0, 1, 0), the sides from the matrix's third axis, its translation.
  static void BuildUprightMatrix(Vorlen::TMatrix44& a_rOut, const Vorlen::TMatrix44& a_rMatrix);
  // The boost drained per second, the bell and the skid widths of a kind.
  static Vorlen::TFLOAT GetBoostDrain(Vorlen::TINT32 a_iKind);
  static Vorlen::TINT32 GetBellCue(Vorlen::TINT32 a_iKind);

private:
  void InitialiseRide(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection);
  Vorlen::TBOOL CreatePhysicsBike(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection);
  void DestroyPhysicsBike();
  void UpdateRiding(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateBoost(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateWaterEntry(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateSkidState();
  void UpdateRivalSeek(Vorlen::TFLOAT a_fDeltaTime);
  // Feedback, after the riding step.
  void UpdateSounds();
  void UpdateEffects(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateSkidMarks();
  void UpdateLights();
  void UpdateContacts();
  void PlayWaterSplash(const Vorlen::TVector4& a_rPoint);
  void ReleaseLights();
  void ReleaseLight(AParticleEffect*& a_rpLight);
  AParticleEffect* MakeLight(Vorlen::TINT32 a_iEffect, const char* a_szBone);
  // The rumble, for the first player's bike.
  void Rumble();
  Vorlen::TBOOL IsFirstPlayersBike();
  Vorlen::TBOOL IsCuePlaying(Vorlen::TINT32 a_iHandle) const;
  // The body matrix as a quaternion facing the direction, up (0, -1, 0).
  static Vorlen::TQuaternion FacingOrientation(const Vorlen::TVector4& a_rDirection);

  Vorlen::TVector4 m_vSeekTarget;
  Vorlen::TFLOAT m_fForwardSpeed;
  Vorlen::TFLOAT m_fAirTime;
  Vorlen::TVector4 m_vLastGroundedPosition;
  Vorlen::TVector4 m_vPreviousPosition;
  Vorlen::TFLOAT m_fSpeedDemand;
  Vorlen::TFLOAT m_fBellCooldown;
  Vorlen::TVector4 m_vBikeInput = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 0.0f);
  Vorlen::TFLOAT m_fBoost;
  Vorlen::TBOOL m_bBoostExhausted;
  Vorlen::TBOOL m_bTrickHeld;
  Vorlen::TINT32 m_iTrickKind;
  Vorlen::TINT32 m_iRiderState;
  Vorlen::TBOOL m_bAirborne;
  Vorlen::TBOOL m_bHasSeekTarget;
  Vorlen::TBOOL m_bFrozen;
  Vorlen::TBOOL m_bSunk;
  Vorlen::TFLOAT m_fSunkTime;
  Vorlen::TBOOL m_bHolding;
  Vorlen::TBOOL m_bJumped;
  Vorlen::TBOOL m_bSkidding;
  Vorlen::TBOOL m_bRival;
  Vorlen::TBOOL m_bOffTerrain;
  // This steer holds the unit among the kinematics obstructions.
  Vorlen::TBOOL m_bHoldsObstruction;
  Vorlen::TBOOL m_bStopRequested = TFALSE;
  Vorlen::TBOOL m_bCanCrashOff = TTRUE;
  Vorlen::TINT32 m_iRollCue;
  Vorlen::TINT32 m_iImpactCue;
  Vorlen::TINT32 m_iContactCue;
  Vorlen::TINT32 m_iSkidCue;
  Vorlen::TINT32 m_iTrickVoiceCue;
  Vorlen::TINT32 m_iBushCue;
  Vorlen::TFLOAT m_afEffectCooldown[NUM_COOLDOWNS];
  APhysicsBike* m_pBike;
  Vorlen::TINT32 m_aiEffectType[NUM_EFFECTS];
  AParticleEffect* m_pTailLight;
  AParticleEffect* m_pHeadLight;
  Vorlen::TINT32 m_iBikeKind;
  Vorlen::TVector4 m_avSkidLast[2];
  Vorlen::TFLOAT m_afSkidCoord[2];
  Vorlen::TFLOAT m_afSkidWidth[2];
  Vorlen::TINT32 m_aiLastSurface[2];
  // A vehicle ridden in place of the own bike; not owned.
  APhysicsVehicle* m_pVehicle;
  Vorlen::TINT32 m_iNumCrashFeedbacks;
  // What GetFacingRef answers.
  Vorlen::TVector4 m_vFacing;
};
