// The car of the car-chase mini-game: the body around its racing car steer.
// It places its wheels and passengers, switches its lights and sirens, runs
// its engine sound as a small state machine whose pitch follows the engine,
// plays gear changes, landings, impacts, squeal and gravel (rumbling the
// player's pad) and throws sparks at hard, square contacts.
#pragma once

#include "Math/TMatrix44.h"
#include "Render/AGlowViewport.h"
#include "Math/TVector4.h"
#include "Units/Core/AAnimatedUnit.h"

class AAnimatableObject;
class AParticleEffect;
class ARacingCarSteer;
class APhysicsVehicle;
class APhysicsWheel;

class AUnitCarChaseCar : public AAnimatedUnit
{
  TDECLARE_CLASS(AUnitCarChaseCar, AAnimatedUnit)

public:
  enum CarKind : Vorlen::TINT32
  {
    KIND_PLAYER = 0,
    KIND_POLICE = 1,
    KIND_CHASED = 2,
  };
  enum EngineState : Vorlen::TINT32
  {
    ENGINE_OFF = 0,
    ENGINE_STARTING = 1,
    ENGINE_IDLING = 2,
    ENGINE_REVVING = 3,
    ENGINE_DRIVING = 4,
  };
  enum RaceState : Vorlen::TINT32
  {
    RACE_NONE = 0,
    RACE_FINISHED = 1,
    RACE_RACING = 3,
    RACE_OUT = 4,
  };
  enum DriveMode : Vorlen::TINT32
  {
    DRIVE_NONE = 0,
    DRIVE_ACCELERATE = 1,
    DRIVE_BRAKE = 2,
    DRIVE_OTHER = 7,
  };

  static constexpr Vorlen::TINT32 NUM_WHEELS = 4;
  static constexpr Vorlen::TINT32 NUM_PASSENGERS = 3;
  static constexpr Vorlen::TINT32 CUE_SIREN = 404;
  static constexpr Vorlen::TINT32 CUE_SQUEAL = 385;
  static constexpr Vorlen::TINT32 CUE_LAND = 390;
  static constexpr Vorlen::TINT32 CUE_WORLD_IMPACT = 393;
  static constexpr Vorlen::TINT32 CUE_UNIT_IMPACT = 407;
  static constexpr Vorlen::TINT32 CUE_GRAVEL = 442;
  static constexpr Vorlen::TINT32 GRAVEL_SURFACE = 1;
  // Radians per second to revolutions per minute.
  static constexpr Vorlen::TFLOAT RPM_PER_RADIAN = 9.549296f;
  static constexpr Vorlen::TFLOAT IDLE_RPM = 2000.0f;
  // Sparks: relative speed above 9.7222 along a normal within 30 degrees.
  static constexpr Vorlen::TFLOAT SPARK_SPEED_SQ = 94.52161f;
  static constexpr Vorlen::TFLOAT SPARK_COS = 0.8660254f;
  static constexpr Vorlen::TFLOAT WORLD_IMPACT = 500.0f;
  static constexpr Vorlen::TFLOAT UNIT_IMPACT = 75.0f;
  static constexpr Vorlen::TFLOAT LANDING_SPEED = 10.0f;
  static constexpr Vorlen::TFLOAT SKID_WIDTH = 0.3f;
  // Marks are laid once a wheel is 0.6 from its last point.
  static constexpr Vorlen::TFLOAT SKID_SPACING_SQ = 0.36f;
  // Wheel effects need the car above this speed.
  static constexpr Vorlen::TFLOAT WHEEL_EFFECT_SPEED = 0.5555556f;
  // A wheel slides past 5 degrees of slip.
  static constexpr Vorlen::TFLOAT SLIDE_SLIP = 0.08726647f;
  // The pad rumble of the player's car's landings and impacts, field for
  // field the input handler's rumble record (played through the effects'
  // face, which builds the same record from its strength and duration).
  struct RumbleRecord
  {
    Vorlen::TFLOAT m_fStrength;
    Vorlen::TFLOAT m_fMinimum;
    Vorlen::TFLOAT m_fCurrent;
    Vorlen::TFLOAT m_fDuration;
    Vorlen::TFLOAT m_fElapsed;
    Vorlen::TFLOAT m_fInnerRadius;
    Vorlen::TFLOAT m_fOuterRadius;
    Vorlen::TINT32 m_eFadeMode;
  };
  static const RumbleRecord ms_oRumble;

  AUnitCarChaseCar();
  // The glow object leaves the glow viewport.
  ~AUnitCarChaseCar() override;

  // The kind from the spawn record's model index (0 to 2; kept otherwise),
  // the animated unit's spawn, flags 0x04 and 0x08, the wheels and bones,
  // the top speed and the lights.
  Vorlen::TBOOL OnSpawn(const AUnitSpawnParams& a_rParams) override;
  // Lights released, wheels and passengers destroyed, then the base.
  void OnDespawn() override;
  // Sounds while racing, gravel, wheels, passengers and lights.
  void UpdateComponents(Vorlen::TFLOAT a_fDeltaTime) override;
  // Passengers, wheels, lights and the vehicle follow.
  void SetVisible(Vorlen::TBOOL a_bVisible) override;

  // The driver and passengers of the kind for the game variant.
  void SetupPassengers(Vorlen::TINT32 a_iVariant);
  // Once, while off: start cue, idle loop, starting.
  void StartEngine();
  void SetSiren(Vorlen::TBOOL a_bOn);
  void StopSounds();
  void PauseSounds(Vorlen::TBOOL a_bPause);
  void ResetForRace();
  // The steer (asserts when it is not a racing car steer).
  ARacingCarSteer* GetRacingSteer() const;

  // The steer reads the kind when it sets its car up.
  Vorlen::TINT32 GetCarVariant() const { return m_eCarKind; }
  void SetCarVariant(Vorlen::TINT32 a_iKind) { m_eCarKind = a_iKind; }
  Vorlen::TINT32 GetCarKind() const { return m_eCarKind; }
  Vorlen::TINT32 GetEngineState() const { return m_eEngineState; }
  Vorlen::TBOOL IsDriveReady() const { return m_bDriveReady; }
  void SetEngineCue(Vorlen::TINT32 a_iCue) { m_iEngineCue = a_iCue; }
  void SetRaceState(Vorlen::TINT32 a_iState) { m_eRaceState = a_iState; }
  Vorlen::TINT32 GetRaceState() const { return m_eRaceState; }
  void SetDriveMode(Vorlen::TINT32 a_iMode) { m_eDriveMode = a_iMode; }
  Vorlen::TINT32 GetDriveMode() const { return m_eDriveMode; }
  void SetFinishPosition(Vorlen::TINT32 a_iPosition) { m_iFinishPosition = a_iPosition; }
  Vorlen::TINT32 GetFinishPosition() const { return m_iFinishPosition; }
  void SetWinner(Vorlen::TBOOL a_bWinner) { m_bWinner = a_bWinner; }
  Vorlen::TBOOL IsWinner() const { return m_bWinner; }
  void SetMapIcon(Vorlen::TINT32 a_iIcon) { m_iMapIcon = a_iIcon; }
  Vorlen::TINT32 GetMapIcon() const { return m_iMapIcon; }
  Vorlen::TINT32 GetRaceCounterA() const { return m_iRaceCounterA; }
  Vorlen::TINT32 GetRaceCounterB() const { return m_iRaceCounterB; }
  Vorlen::TBOOL HasWheelEffects() const { return m_bWheelEffects; }
  Vorlen::TFLOAT GetTopSpeed() const { return m_fTopSpeed; }
  AAnimatableObject* GetWheel(Vorlen::TINT32 a_iWheel) const { return m_apWheel[a_iWheel]; }
  AAnimatableObject* GetPassenger(Vorlen::TINT32 a_iSeat) const { return m_apPassenger[a_iSeat]; }
  Vorlen::TBOOL HasSirens() const { return m_apSiren[0] != TNULL || m_apSiren[1] != TNULL; }
  Vorlen::TINT32 GetSirenHandle() const { return m_iSirenHandle; }
  Vorlen::TINT32 GetGearHandle() const { return m_iGearHandle; }
  Vorlen::TINT32 GetIdleHandle() const { return m_iIdleHandle; }
  Vorlen::TINT32 GetEngineHandle() const { return m_iEngineHandle; }

  // The cue of a gear change for the kind, or -1 (no change, gear 1, up
  // to 2).
  static Vorlen::TINT32 GearChangeCue(Vorlen::TINT32 a_iKind, Vorlen::TINT32 a_iFromGear, Vorlen::TINT32 a_iToGear);
  // The engine pitch for the kind, gear and rpm (R the highest rpm).
  static Vorlen::TFLOAT EnginePitch(Vorlen::TINT32 a_iKind, Vorlen::TINT32 a_iGear, Vorlen::TFLOAT a_fRpm, Vorlen::TFLOAT a_fMaxRpm);
  // Idling hands over to the engine loop on throttle in a forward gear or
  // on the brake in gear 0.
  static Vorlen::TBOOL ShouldLeaveIdle(Vorlen::TFLOAT a_fThrottle, Vorlen::TFLOAT a_fBrake, Vorlen::TINT32 a_iGear);
  // A hard contact whose normal lies within 30 degrees of its relative
  // velocity.
  static Vorlen::TBOOL MakesSparks(const Vorlen::TVector4& a_rRelativeVelocity, const Vorlen::TVector4& a_rNormal);
  // How a wheel marks the surface under it: always on types 1 and 6, while
  // sliding on 3 and 7 (both in the dirt colour), else black while sliding.
  struct SkidStyle
  {
    Vorlen::TBOOL bMarks;
    Vorlen::TFLOAT fR, fG, fB, fAlpha;
  };
  static SkidStyle SkidStyleFor(Vorlen::TINT32 a_iSurface, Vorlen::TBOOL a_bSliding);
  // One wheel's mark this frame: beyond 0.6 from a set last point a
  // segment toward it (its colour's alpha from the wheel speed, the
  // texture offset it starts at); the contact becomes the last point. A
  // wheel that does not mark forgets its last point and offset.
  struct SkidStep
  {
    Vorlen::TBOOL bSegment;
    Vorlen::TVector4 vForward;
    Vorlen::TFLOAT fLength;
    Vorlen::TUINT32 uiColour;
    Vorlen::TFLOAT fTexOffset;
  };
  static SkidStep StepSkid(const SkidStyle& a_rStyle, const Vorlen::TVector4& a_rContact, Vorlen::TFLOAT a_fWheelSpeed, Vorlen::TFLOAT a_fWidth,
                           Vorlen::TVector4& a_rLast, Vorlen::TFLOAT& a_rTexOffset);
  // A landing: back on some wheel after a frame with none, falling faster
  // than 10.
  static Vorlen::TBOOL IsHardLanding(Vorlen::TINT32 a_iWheelsBefore, Vorlen::TINT32 a_iWheelsNow, Vorlen::TFLOAT a_fFallSpeed);
  // The seats' model types for the kind, game variant and gender; null for
  // an empty seat.
  static const char* PassengerType(Vorlen::TINT32 a_iKind, Vorlen::TINT32 a_iVariant, Vorlen::TINT32 a_iGender, Vorlen::TINT32 a_iSeat);
  // The gravel volume: speed over top speed times the wheels on gravel,
  // clipped to [0, 1].
  static Vorlen::TFLOAT GravelVolume(Vorlen::TFLOAT a_fSpeed, Vorlen::TFLOAT a_fTopSpeed, Vorlen::TINT32 a_iWheelsOnGravel);

private:
  struct LightPair
  {
    AParticleEffect** ppEffects;
    const Vorlen::TINT32* piBones;
  };

  APhysicsVehicle* GetVehicle() const;
  AAnimatableObject* CreateObject(const char* a_szType);
  void DestroyObject(AAnimatableObject*& a_rpObject);
  void LookUpBones();
  void SetUpLights();
  void ReleaseLights();
  void LightOn(AParticleEffect** a_ppEffects, const Vorlen::TINT32* a_piBones, Vorlen::TINT32 a_iType);
  void LightOff(AParticleEffect** a_ppEffects);
  void UpdateLights();
  void PlaceWheelsAndPassengers();
  Vorlen::TMatrix44 GetWheelMatrix(Vorlen::TINT32 a_iWheel, const Vorlen::TMatrix44& a_rBody) const;
  Vorlen::TMatrix44 GetBoneMatrix(Vorlen::TINT32 a_iBone, const Vorlen::TMatrix44& a_rBody) const;
  // The sounds (AUnitCarChaseCarSound.cpp).
  void UpdateEngineSound(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateRacingEngine(APhysicsVehicle& a_rVehicle);
  void UpdatePlainEngine(Vorlen::TFLOAT a_fDeltaTime);
  void SetEnginePitch(APhysicsVehicle& a_rVehicle, Vorlen::TFLOAT a_fFactor);
  void PlayGearSound(APhysicsVehicle& a_rVehicle);
  void UpdateSqueal(APhysicsVehicle& a_rVehicle);
  void UpdateImpacts(APhysicsVehicle& a_rVehicle);
  void PlayImpactCue(Vorlen::TINT32& a_riHandle, Vorlen::TINT32 a_iCue, Vorlen::TFLOAT a_fSpeed);
  void MakeSparks(APhysicsVehicle& a_rVehicle, const Vorlen::TVector4& a_rPoint, const Vorlen::TVector4& a_rNormal,
                  const Vorlen::TVector4& a_rRelativeVelocity);
  void UpdateGravel();
  // Dust, grass and skid marks (AUnitCarChaseCarWheels.cpp).
  void UpdateWheelEffects(APhysicsVehicle& a_rVehicle, Vorlen::TFLOAT a_fDeltaTime);
  void UpdateWheelPuffs(Vorlen::TINT32 a_iWheel, APhysicsWheel& a_rWheel, const Vorlen::TVector4& a_rVelocity, Vorlen::TFLOAT a_fDeltaTime);
  void UpdateSkidMark(Vorlen::TINT32 a_iWheel, APhysicsWheel& a_rWheel, Vorlen::TBOOL a_bSliding);
  void UpdateLanding(APhysicsVehicle& a_rVehicle);
  void FollowCues();
  Vorlen::TBOOL IsPlayerCar() const;
  void Rumble() const;
  Vorlen::TFLOAT GetSpeed() const;
  const Vorlen::TVector4& GetCarPosition() const;

  Vorlen::TINT32 m_iRaceCounterA;
  Vorlen::TINT32 m_iRaceCounterB;
  Vorlen::TINT32 m_iFinishPosition;
  Vorlen::TINT32 m_eRaceState;
  Vorlen::TINT32 m_iEngineLoopHandle;
  Vorlen::TINT32 m_iEngineHandle;
  Vorlen::TINT32 m_iIdleHandle;
  Vorlen::TINT32 m_iLandHandle;
  Vorlen::TINT32 m_iImpactHandle;
  Vorlen::TINT32 m_iSkidHandle;
  Vorlen::TINT32 m_iSirenHandle;
  Vorlen::TINT32 m_iSquealHandle;
  Vorlen::TFLOAT m_fEnginePitch;
  AAnimatableObject* m_apWheel[NUM_WHEELS];
  AAnimatableObject* m_apPassenger[NUM_PASSENGERS];
  Vorlen::TINT32 m_aiWheelBone[NUM_WHEELS];
  Vorlen::TINT32 m_iBaseBone;
  Vorlen::TINT32 m_eCarKind;
  Vorlen::TINT32 m_iHeadlightEffect;
  Vorlen::TINT32 m_iTaillightEffect;
  Vorlen::TINT32 m_iSirenEffect;
  Vorlen::TINT32 m_iSparksEffect;
  AParticleEffect* m_apHeadlight[2];
  AParticleEffect* m_apTaillight[2];
  AParticleEffect* m_apBrakeLight[2];
  AParticleEffect* m_apReverseLight[2];
  AParticleEffect* m_apSiren[2];
  Vorlen::TINT32 m_aiRaceWord[2];
  Vorlen::TINT32 m_iRaceWord;
  Vorlen::TINT32 m_eDriveMode;
  Vorlen::TINT32 m_aiRaceWordTail[3];
  Vorlen::TINT32 m_iMapIcon;
  Vorlen::TBOOL m_bWheelEffects;
  Vorlen::TINT32 m_iStartHandle;
  Vorlen::TINT32 m_iGearHandle;
  Vorlen::TINT32 m_eEngineState;
  Vorlen::TINT32 m_iLastGear;
  Vorlen::TINT32 m_iEngineCue;
  AGlowViewport::GlowObject* m_pGlowObject;
  Vorlen::TBOOL m_bWinner;
  Vorlen::TFLOAT m_fTopSpeed;
  Vorlen::TINT32 m_aiHeadlightBone[2];
  Vorlen::TINT32 m_aiTaillightBone[2];
  Vorlen::TINT32 m_aiBrakeBone[2];
  Vorlen::TINT32 m_aiReverseBone[2];
  Vorlen::TINT32 m_iDustEffect;
  Vorlen::TINT32 m_iGrassEffect;
  Vorlen::TVector4 m_avSkidPoint[NUM_WHEELS];
  Vorlen::TFLOAT m_afSkidU[NUM_WHEELS];
  Vorlen::TFLOAT m_afSkidWidth[NUM_WHEELS];
  Vorlen::TINT32 m_aiSkidObject[NUM_WHEELS];
  Vorlen::TFLOAT m_afDustTimer[NUM_WHEELS];
  Vorlen::TFLOAT m_afGrassTimer[NUM_WHEELS];
  Vorlen::TINT32 m_iGravelHandle;
  // The steer may drive: set once the engine has started (the steers keep
  // no drive flag of their own yet).
  Vorlen::TBOOL m_bDriveReady;
  // Wheels on the ground last frame (the vehicle reports no landings of
  // its own).
  Vorlen::TINT32 m_iWheelsOnGround;
};
