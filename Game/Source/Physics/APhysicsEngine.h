// The engine records of a physics vehicle. APhysicsEngine2 is the car's
// engine and gearbox: the engine speed, a piecewise-linear torque curve, an
// automatic gearbox with reverse, neutral and forward gears, a clutch that
// engages over a shift time, a rev limiter, and the drive force on the two
// driven wheels. APhysicsEngine keeps the same set-up and is not stepped.
//
// Gears (held by the vehicle): 0 reverse, 1 neutral, 2 and up forward.
// Engine speeds are radians per second; the set-up gives them in
// revolutions per minute.
#pragma once

#include "Core/Types.h"

class APhysicsVehicle;
class APhysicsWheel;

// Filled by the driving code.
struct APhysicsEngineSetup
{
  Vorlen::TFLOAT m_fPeakTorque;
  Vorlen::TFLOAT m_fPeakTorqueRpm;
  // At speed 0.
  Vorlen::TFLOAT m_fIdleTorque;
  // At the maximum rpm.
  Vorlen::TFLOAT m_fTopTorque;
  Vorlen::TFLOAT m_fMaxRpm;
  Vorlen::TFLOAT m_fIdleRpm;
  // Not read (the first is kept as its inverse).
  Vorlen::TFLOAT m_fUnusedInverse;
  Vorlen::TFLOAT m_fUnused;
  // Friction torque per unit engine speed in neutral.
  Vorlen::TFLOAT m_fEngineBraking;
  // Reverse (negative), neutral, first to fifth.
  Vorlen::TFLOAT m_afGearRatios[7];
  // Multiplies every gear ratio.
  Vorlen::TFLOAT m_fFinalDrive;
  Vorlen::TFLOAT m_fGearCount;
  // Seconds the brake must be held in neutral before reverse.
  Vorlen::TFLOAT m_fReverseDelay;
  // The clutch's re-engagement after a shift.
  Vorlen::TFLOAT m_fShiftTime;
  // The first-gear engagement from neutral.
  Vorlen::TFLOAT m_fEngageTime;
  // The torque factor while the vehicle is boosted.
  Vorlen::TFLOAT m_fBoostMultiplier;
};

static_assert(sizeof(APhysicsEngineSetup) == 88);

// The vehicle's gear and the gear before the last change.
struct APhysicsGear
{
  Vorlen::TINT32 m_iGear = 1;
  Vorlen::TINT32 m_iPrevious = 1;
};

class APhysicsEngine
{
public:
  APhysicsEngine();
  virtual ~APhysicsEngine() = default;

  // Copies the set-up; the engine idles.
  void Init(APhysicsVehicle* a_pVehicle, APhysicsGear* a_pGear, const APhysicsEngineSetup& a_rSetup);
  void SetDrivenWheels(APhysicsWheel* a_pFirst, APhysicsWheel* a_pSecond)
  {
    m_apDrivenWheels[0] = a_pFirst;
    m_apDrivenWheels[1] = a_pSecond;
  }
  Vorlen::TFLOAT GetEngineSpeed() const { return m_fEngineSpeed; }
  const APhysicsEngineSetup& GetSetup() const { return m_oSetup; }

private:
  Vorlen::TFLOAT m_fEngineSpeed;
  Vorlen::TFLOAT m_fPreviousEngineSpeed;
  APhysicsVehicle* m_pVehicle;
  APhysicsGear* m_pGear;
  APhysicsWheel* m_apDrivenWheels[2];
  APhysicsEngineSetup m_oSetup;
};

class APhysicsEngine2
{
public:
  // Entries of the ratio table.
  static constexpr Vorlen::TINT32 NUM_GEARS = 7;
  static constexpr Vorlen::TINT32 GEAR_REVERSE = 0;
  static constexpr Vorlen::TINT32 GEAR_NEUTRAL = 1;
  static constexpr Vorlen::TINT32 GEAR_FIRST = 2;

  APhysicsEngine2();
  virtual ~APhysicsEngine2() = default;

  // Copies the set-up (the ratios up to the gear count, which is kept
  // within the table), idles the engine and takes the ratio of the gear.
  void Init(APhysicsVehicle* a_pVehicle, APhysicsGear* a_pGear, const APhysicsEngineSetup& a_rSetup);
  // The two rear wheels of the car; the first gives the radius.
  void SetDrivenWheels(APhysicsWheel* a_pFirst, APhysicsWheel* a_pSecond)
  {
    m_apDrivenWheels[0] = a_pFirst;
    m_apDrivenWheels[1] = a_pSecond;
  }

  // The car's update calls these three in this order.
  void UpdateGearbox(Vorlen::TFLOAT a_fDeltaTime);
  void ApplyTorque(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateSpeed(Vorlen::TFLOAT a_fDeltaTime);

  // The torque curve at the engine speed (boosted when the vehicle is).
  Vorlen::TFLOAT GetTorque() const;
  // Ratio, efficiency and drivetrain inertia of the present gear.
  void UpdateRatio();

  Vorlen::TINT32 GetGearCount() const { return m_iGearCount; }
  Vorlen::TFLOAT GetEngineSpeed() const { return m_fEngineSpeed; }
  void SetEngineSpeed(Vorlen::TFLOAT a_fSpeed) { m_fEngineSpeed = a_fSpeed; }
  Vorlen::TFLOAT GetPreviousEngineSpeed() const { return m_fPreviousEngineSpeed; }
  void SetPreviousEngineSpeed(Vorlen::TFLOAT a_fSpeed) { m_fPreviousEngineSpeed = a_fSpeed; }
  Vorlen::TFLOAT GetNetTorque() const { return m_fNetTorque; }
  Vorlen::TFLOAT GetClutch() const { return m_fClutch; }
  Vorlen::TFLOAT GetRatio() const { return m_fRatio; }
  Vorlen::TFLOAT GetDrivetrainInertia() const { return m_fDrivetrainInertia; }
  Vorlen::TFLOAT GetShiftTimer() const { return m_fShiftTimer; }
  Vorlen::TFLOAT GetReverseTimer() const { return m_fReverseTimer; }
  Vorlen::TFLOAT GetLimiterTimer() const { return m_fLimiterTimer; }
  Vorlen::TBOOL IsEngagingFirst() const { return m_bEngagingFirst; }
  // 0 stops the engine's torque.
  void SetEnabled(Vorlen::TINT32 a_iEnabled) { m_iEnabled = a_iEnabled; }

private:
  // The radius of the first driven wheel (0.4 without one).
  Vorlen::TFLOAT GetWheelRadius() const;
  Vorlen::TINT32 GetGear() const;
  // Changes gear, remembering the old one.
  void SetGear(Vorlen::TINT32 a_iGear);
  // The ratio of a gear of the table.
  Vorlen::TFLOAT GearRatio(Vorlen::TINT32 a_iGear) const;

  Vorlen::TFLOAT m_fEngineSpeed;
  Vorlen::TFLOAT m_fPreviousEngineSpeed;
  Vorlen::TINT32 m_iEnabled;
  // The throttle (the brake in reverse) seen last step.
  Vorlen::TFLOAT m_fPedal;
  Vorlen::TFLOAT m_fLimiterTimer;
  Vorlen::TFLOAT m_fNetTorque;
  // 0 open, 1 closed.
  Vorlen::TFLOAT m_fClutch;
  // Final drive x the present gear's ratio.
  Vorlen::TFLOAT m_fRatio;
  Vorlen::TFLOAT m_fEfficiency;
  Vorlen::TFLOAT m_fDrivetrainInertia;
  Vorlen::TFLOAT m_fShiftTimer;
  Vorlen::TFLOAT m_fReverseTimer;
  Vorlen::TBOOL m_bEngagingFirst;
  APhysicsVehicle* m_pVehicle;
  APhysicsGear* m_pGear;
  APhysicsWheel* m_apDrivenWheels[2];
  // Peak torque, peak-torque rpm, idle torque, top torque, maximum rpm,
  // idle rpm.
  Vorlen::TFLOAT m_afSetup[6];
  Vorlen::TFLOAT m_fEngineBraking;
  Vorlen::TFLOAT m_afGearRatios[NUM_GEARS];
  Vorlen::TFLOAT m_fFinalDrive;
  Vorlen::TINT32 m_iGearCount;
  Vorlen::TFLOAT m_fReverseDelay;
  Vorlen::TFLOAT m_fShiftTime;
  Vorlen::TFLOAT m_fEngageTime;
  Vorlen::TFLOAT m_fBoostMultiplier;
};
