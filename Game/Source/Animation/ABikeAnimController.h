// The controller of a unit riding a bike: it places the rider on the bike's
// rigid body, chooses the riding animation (pedalling, coasting, foot down,
// wheelies, stoppies, jumps, tricks, slides, crashes, reversing), blends the
// arm-flapping by lean, and animates the bike model attached at the rider's
// "body_loc" bone (wheels, steering, pedals in step with the rider).
#pragma once

#include "Animation/AAnimController.h"
#include "Math/TMatrix44.h"

class AAnimatableObject;
class ABikeSteer;
class APhysicsVehicle;

class ABikeAnimController : public AAnimController
{
  TDECLARE_CLASS(ABikeAnimController, AAnimController)

public:
  // Steering weight = angle^2 / this.
  static constexpr Vorlen::TFLOAT STEER_WEIGHT_DIVISOR = 0.6981317f;
  // The fast pedalling's speed at the top of the speed range.
  static constexpr Vorlen::TFLOAT FAST_PEDAL_SPEED = 1.4000001f;
  static constexpr Vorlen::TFLOAT FOOT_DOWN_DELAY = 0.25f;

  ABikeAnimController();

  Vorlen::TBOOL OnCreate() override;
  void OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TBOOL IsOverridden(Vorlen::TUINT32 a_uiUnused) const override { return m_bOverridden != 0; }
  // Takes the override and allows the request.
  Vorlen::TBOOL OnAnimationRequested(ANamedAnimation* a_pNamedAnimation) override;

  void PlaceBikeRider();
  void UpdateRiderAnimation(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateRiderFlapping();
  void UpdateBikeModel();

  Vorlen::TFLOAT GetSteerAngle() const { return m_fSteerAngle; }
  Vorlen::TFLOAT GetFootDownTime() const { return m_fFootDownTime; }

  // The steer of the unit when it is a bike steer with a vehicle.
  static ABikeSteer* GetBikeSteer(AUnit* a_pUnit);
  // The body's rotation at the steer's position, the rider's offset added,
  // turned into the model's axes; a_fUpright blends the Y axis towards the
  // world's up by that much first.
  static void BuildBikeMatrix(ABikeSteer* a_pSteer, Vorlen::TFLOAT a_fUpright, Vorlen::TMatrix44& a_rOut);
  // On a bike's own interface: the wheels' spin; the steering, with
  // a_rfSteerAngle smoothed towards the vehicle's angle; the flapping by
  // speed (false when the set has no "bk_flapping").
  static void UpdateWheels(AAnimatableObject* a_pBike, APhysicsVehicle* a_pVehicle);
  static void UpdateSteering(AAnimatableObject* a_pBike, APhysicsVehicle* a_pVehicle, Vorlen::TFLOAT& a_rfSteerAngle);
  static Vorlen::TBOOL UpdateBikeFlapping(AAnimatableObject* a_pBike, ABikeSteer* a_pSteer, APhysicsVehicle* a_pVehicle);
  // Plays the animation unless it runs; the running or new entry's speed
  // (or weight) is set.
  static void PlayWithSpeed(AAnimatableObject* a_pObject, const Vorlen::TPString8& a_rName, Vorlen::TFLOAT a_fSpeed);
  static void PlayWithWeight(AAnimatableObject* a_pObject, const Vorlen::TPString8& a_rName, Vorlen::TFLOAT a_fWeight);

private:
  // The trick animations; true when they took the frame.
  Vorlen::TBOOL UpdateTrick(ABikeSteer* a_pSteer, APhysicsVehicle* a_pVehicle, Vorlen::TFLOAT a_fDeltaTime);

  Vorlen::TFLOAT m_fFootDownTime;
  Vorlen::TUINT8 m_bOverridden;
  Vorlen::TUINT8 m_bRestoreProgress;
  Vorlen::TFLOAT m_fSavedProgress;
  Vorlen::TFLOAT m_fSteerAngle;
};
