// The steer of the car-chase cars: a car steer whose motion comes from a
// physics car of the vehicle pool, set up in one of three variants. Pedal
// and steering commands become the car's inputs; the car steer's fields
// follow the body for their readers; a car that flies too long goes back
// to its last safe pose; bushes throw leaves and crops are knocked off.
#pragma once

#include "Math/TQuaternion.h"
#include "Helpers/ARegrowthManager.h"
#include "Physics/APhysicsCar.h"
#include "UnitMovement/Steering/ACarSteer.h"

class ACollisionObject;

class ARacingCarSteer : public ACarSteer
{
  TDECLARE_CLASS(ARacingCarSteer, ACarSteer)

public:
  static constexpr Vorlen::TFLOAT MAX_AIR_TIME = 5.0f;
  // Throttle and brake per second of a ramped command.
  static constexpr Vorlen::TFLOAT PEDAL_RAMP = 2.0f;
  static constexpr Vorlen::TINT32 CUE_CROP = 407;
  static constexpr Vorlen::TUINT32 BUSH_FLAG = 0x100;
  static constexpr Vorlen::TUINT32 NO_REGROWTH_FLAG = 0x10;

  ARacingCarSteer();
  // Gives the car back to the pool.
  ~ARacingCarSteer() override;

  // False when the car pool is empty.
  Vorlen::TBOOL TakeOver(ASteer* a_pPrevious, Vorlen::TINT32 a_iLevel) override;
  Vorlen::TBOOL Initialise(AUnit* a_pUnit, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection,
                           Vorlen::TINT32 a_iLevel) override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TBOOL SetPosition(const Vorlen::TVector4& a_rPosition) override;
  void SetDirection(const Vorlen::TVector4& a_rDirection) override;
  const Vorlen::TVector4& GetPositionRef() override;
  void GetFacing(Vorlen::TVector4& a_rOut) override;
  const Vorlen::TVector4& GetFacingRef() override;
  void GetVelocityPoint(Vorlen::TVector4& a_rOut) override;
  Vorlen::TVector4& GetVelocity(Vorlen::TVector4& a_rOut) override;
  // Never negative.
  Vorlen::TFLOAT GetSpeed() override;
  void SetVelocity(const Vorlen::TVector4& a_rVelocity) override;
  Vorlen::TFLOAT GetRadius() override { return 1.0f; }
  void GetBodyMatrix(Vorlen::TMatrix44& a_rOut) override;
  void PlaceAndFit(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rHeading) override;
  // Ramped when the player drives the car (the vehicle's player flag).
  void SetPedalCommand(Vorlen::TINT32 a_iCommand) override;
  // Steering = current - 1, + 1 or current, by the command.
  void SetSteerCommand(Vorlen::TINT32 a_iCommand, Vorlen::TFLOAT a_fCurrent) override;
  Vorlen::TFLOAT GetMaxSpeed() override;

  // Ramped commands move the inputs at PEDAL_RAMP per second of the
  // scheduler's frame; commands above 3 are ignored.
  void SetPedalCommand(Vorlen::TINT32 a_iCommand, Vorlen::TBOOL a_bRamp);

  APhysicsCar* GetPhysicsCar() const { return m_pCar; }
  Vorlen::TFLOAT GetAirTime() const { return m_fCarAirTime; }
  const Vorlen::TVector4& GetLastSafePosition() const { return m_vLastSafePosition; }
  Vorlen::TINT32 GetCropCue() const { return m_iCropCue; }

  // Knocks a grown regrowth object off, with its effects, sound and a
  // rumble; the bike manager uses it too.
  static void KnockRegrowthObject(ARegrowthManager::ACollisionObjectModelNode* a_pNode, Vorlen::TINT32 a_iType);

private:
  Vorlen::TBOOL CreatePhysicsCar(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection);
  void UpdateCarAirTime(Vorlen::TFLOAT a_fDeltaTime);
  void RecoverCarIfStuck();
  void UpdateCarContacts(Vorlen::TFLOAT a_fDeltaTime);
  // The frame time of the scheduler (0 without one).
  static Vorlen::TFLOAT FrameTime();

  APhysicsCar* m_pCar;
  Vorlen::TVector4 m_vCarModelOffset;
  Vorlen::TFLOAT m_fCarAirTime;
  Vorlen::TVector4 m_vLastSafePosition;
  Vorlen::TVector4 m_vCarPreviousPosition;
  Vorlen::TQuaternion m_qLastSafeOrientation;
  Vorlen::TINT32 m_iGrassEffectType;
  Vorlen::TINT32 m_iBushEffectType;
  Vorlen::TFLOAT m_fBushCooldown;
  Vorlen::TINT32 m_iCropCue;
  // What the facing queries answer.
  Vorlen::TVector4 m_vCarFacing;
};

// A crate knocked open: the regrowth manager takes it (of the type). Its
// dust puff and effects are not made yet.
void SmashCrate(ARegrowthManager::GrowthObject* a_pCrate, Vorlen::TINT32 a_iType);
