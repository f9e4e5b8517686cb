// The four-wheeled vehicle of the driving mini-games: the engine and
// gearbox on the two rear wheels, a brake split between the axles, a
// handbrake turn (slide), anti-roll bars, a downforce growing with speed, a
// material that changes when upside down, turning itself back onto its
// wheels after 2.5 s upside down, and coming to rest. Wheels 0 and 1 are
// the front (steered), 2 and 3 the rear (driven).
#pragma once

#include "Physics/ABikePhysicsEventHandler.h"
#include "Physics/APhysicsVehicle.h"

struct APhysicsCarSetup
{
  Vorlen::TFLOAT m_fUnused1;
  Vorlen::TFLOAT m_fBrakeForce;
  // The rear share of the brake (kept within 0..1).
  Vorlen::TFLOAT m_fBrakeBias;
  // The downforce is full at this speed.
  Vorlen::TFLOAT m_fDownforceSpeed;
  Vorlen::TFLOAT m_fUnused2;
  // Not read.
  Vorlen::TVector4 m_avPoints[4];
  Vorlen::TINT32 m_iNumPoints;
  Vorlen::TFLOAT m_fFrontAntiRoll;
  Vorlen::TFLOAT m_fRearAntiRoll;
  Vorlen::TFLOAT m_fUprightFriction;
  Vorlen::TFLOAT m_fUprightRestitution;
  Vorlen::TFLOAT m_fUpsideDownFriction;
  Vorlen::TFLOAT m_fUpsideDownRestitution;
  Vorlen::TFLOAT m_fDownforceFactor;
  // The collision box: half extents and centre in body space.
  Vorlen::TVector4 m_vBoxExtents;
  Vorlen::TVector4 m_vBoxCentre;
};

class APhysicsCar : public APhysicsVehicle
{
public:
  static const Vorlen::TFLOAT COS_60;
  // Seconds upside down before the car turns itself over.
  static constexpr Vorlen::TFLOAT FLIP_TIME = 2.5f;

  APhysicsCar();
  // Unhooks the handler and leaves the manager's body list.
  ~APhysicsCar() override;

  // The set-ups copied; the body a solid box of the mass with the car's
  // box shape and material (registered with the manager); both engines on
  // the rear wheels.
  void Init(const APhysicsCarSetup& a_rCar, const APhysicsVehicleSetup& a_rVehicle, const APhysicsEngineSetup& a_rEngine,
            const APhysicsWheelSetup& a_rFrontLeft, const APhysicsWheelSetup& a_rFrontRight, const APhysicsWheelSetup& a_rRearLeft,
            const APhysicsWheelSetup& a_rRearRight);

  // APhysicsVehicle
  void Update(Vorlen::TFLOAT a_fDeltaTime) override;
  void PostUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TBOOL IsSliding() override { return m_bHandbrakeSlide; }
  // All suspension forces first, the bottom-out, the anti-roll, then the
  // forces applied.
  void ApplySuspension() override;
  void Recover() override;
  void CollideOwnShape(Vorlen::TFLOAT a_fDeltaTime) override;

  Vorlen::TFLOAT GetFlipTimer() const { return m_fFlipTimer; }
  const APhysicsCarSetup& GetCarSetup() const { return m_oCarSetup; }
  ABikePhysicsEventHandler& GetEventHandler() { return m_oEventHandler; }

  // The parts of the step.
  void ApplyBrakes();
  void ApplyAntiRoll();
  void ApplyDownforce();
  void UpdateSlide();
  void ApplySlideTorque();
  void UpdateMaterial();
  void UpdateRest();

private:
  // The anti-roll of one axle.
  void ApplyAntiRoll(APhysicsWheel& a_rA, APhysicsWheel& a_rB, Vorlen::TFLOAT a_fStiffness);
  // Asleep in neutral, remembering the gear.
  void Rest();

  Vorlen::TFLOAT m_fFlipTimer;
  Vorlen::TBOOL m_bHandbrakeSlide;
  ABikePhysicsEventHandler m_oEventHandler;
  APhysicsCarSetup m_oCarSetup;
};
