// The controller of units that move under a steer: it places the model
// where the steer is and blends idle, walk, run and sprint by the unit's
// speed and gait. An animation requested from outside suspends that choice
// until one of the controller's own animations plays again. With a type
// that asks for it ("UserRender"), its instance draws one mesh of its level
// of detail each frame, in turn.
#pragma once

#include "Animation/AAnimController.h"
#include "Animation/ANamedAnimationSet.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TRefCounted.h"

class ASteer;
namespace Vorlen {
class TModelInstance;
}

class ACharacterAnimController : public AAnimController
{
  TDECLARE_CLASS(ACharacterAnimController, AAnimController)

public:
  ACharacterAnimController() : m_bOverridden(0) {}

  Vorlen::TBOOL OnCreate() override;
  void OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TBOOL IsOverridden(Vorlen::TUINT32 a_uiUnused) const override { return m_bOverridden != 0; }
  // Takes the override and allows the request.
  Vorlen::TBOOL OnAnimationRequested(ANamedAnimation* a_pNamedAnimation) override;

  // Whether one of the controller's own animations plays.
  virtual Vorlen::TBOOL IsPlayingOwnAnimation();
  // The model at the steer's position, facing its direction (and tilted
  // when the steer tilts it); nothing without a unit or while attached.
  virtual void PlaceModel(Vorlen::TFLOAT a_fDeltaTime);

  // The type's set of that name (none when it lacks it); with an empty
  // name the set "default", or the type's first set.
  void SetAnimationSet(const Vorlen::TPString8& a_rName);
  ANamedAnimationSet* GetAnimationSet() const { return m_pAnimationSet.Get(); }

  // The locomotion choice: idle, walk, run or sprint by gait, at the speed
  // factor.
  void UpdateLocomotion();

  // The unit's steer, or null.
  ASteer* GetSteer() const;
  // The controller's object at its unit's steer, as PlaceModel places it.
  static void PlaceAtSteer(AAnimController* a_pController);
  // The steer's speed, negative while it moves backwards, and the speed over
  // the traits' reference speed of the gait.
  static void GetSpeedAndFactor(AUnit* a_pUnit, ASteer* a_pSteer, Vorlen::TINT32 a_iGait, Vorlen::TFLOAT& a_rfSpeed, Vorlen::TFLOAT& a_rfFactor);
  // The traits' cap of the run animation's speed factor (0: none).
  static Vorlen::TFLOAT GetMaxRunAnimSpeed(AUnit* a_pUnit);

  // The pre-render callback of "UserRender": the skeleton's state, then one
  // mesh of the instance's level of detail.
  static void UserRenderCallback(Vorlen::TModelInstance* a_pInstance);
  // Installs the callback on the controller's object when its type has
  // "UserRender" set (types of the character family only).
  static void InstallUserRender(AAnimController* a_pController);
  // Whether a character controller's own animations play; "squirt" counts
  // while the steer's gait is not 0.
  static Vorlen::TBOOL IsPlayingCharacterAnimation(AAnimController* a_pController);

protected:
  Vorlen::TUINT8 m_bOverridden;
  Vorlen::TObjectRef<ANamedAnimationSet> m_pAnimationSet;
};
