// How fast a character moves: the chosen speed class (idle, walk, run,
// sprint) becomes a speed fraction of the unit's steer, from the logical
// speeds of its steering data; a timed run falls back to walking.
#pragma once

#include "Units/Components/AUnitComponent.h"

class ACharacterMovementComponent : public AUnitComponent
{
  TDECLARE_CLASS(ACharacterMovementComponent, AUnitComponent)

public:
  enum Mode : Vorlen::TINT32
  {
    // The fraction is only stored in the steer.
    MODE_STORE = 0,
    // Stored, and the desired speed of a moving steer follows it.
    MODE_APPLY = 1,
    // Stored, and the steer's desired and current speed take it at once.
    MODE_IMMEDIATE = 2,
  };

  static constexpr Vorlen::TFLOAT RUN_WITHOUT_LIMIT = 3.4028235e38f;
  static constexpr Vorlen::TFLOAT STANDING_SPEED = 1.1920929e-7f;

  ACharacterMovementComponent() : m_fRunTime(-1.0f), m_fSpeedFactor(1.0f) {}
  ~ACharacterMovementComponent() override = default;

  // The general component manager.
  AUnitComponentManager* GetManager() override;

  virtual void SetSpeedFactor(Vorlen::TFLOAT a_fFactor) { m_fSpeedFactor = a_fFactor; }
  virtual Vorlen::TFLOAT GetSpeedFactor() { return m_fSpeedFactor; }
  virtual Vorlen::TFLOAT GetRunSpeedFactor() { return 1.0f; }

  // A speed class other than run ends any run. The fraction is the class's
  // logical speed times the factor over the logical run speed; a negative
  // fraction (or a run speed that is not positive) is not stored, and the
  // mode then applies the steer's previous one.
  void SetSpeed(Vorlen::TINT32 a_iMode, Vorlen::TFLOAT a_fFactor, Vorlen::TINT32 a_iSpeedClass);
  void SetWalkingSpeed(Vorlen::TINT32 a_iMode, Vorlen::TFLOAT a_fFactor) { SetSpeed(a_iMode, a_fFactor, 1); }
  void SetRunningSpeed(Vorlen::TINT32 a_iMode, Vorlen::TFLOAT a_fFactor) { SetSpeed(a_iMode, a_fFactor, 2); }
  void ApplySpeed(Vorlen::TINT32 a_iMode) { SetSpeed(a_iMode, GetSpeedFactor(), 1); }
  void SetWalkRequest() { SetSpeed(MODE_APPLY, GetSpeedFactor(), 1); }
  void SetRunRequest(Vorlen::TFLOAT a_fSeconds);
  void SetRunRequestNoLimit() { SetRunRequest(RUN_WITHOUT_LIMIT); }
  // The time left of a timed run; 0 or less: none.
  Vorlen::TFLOAT GetRunTimer() const { return m_fRunTime; }
  void SetRunTimer(Vorlen::TFLOAT a_fTime) { m_fRunTime = a_fTime; }
  // The owner's per-frame count-down: at 0 or below, a walk request.
  void UpdateRunTimer(Vorlen::TFLOAT a_fDeltaTime);

private:
  Vorlen::TFLOAT m_fRunTime;
  Vorlen::TFLOAT m_fSpeedFactor;
};
