// The controller of the chasing-chicks player: locomotion by gait on the
// unit and, in step with it, on the chick it holds (the attached object of
// type "cc_chick_held"). It honours "UserRender".
#pragma once

#include "Animation/AAnimController.h"
#include "Animation/ANamedAnimationSet.h"
#include "Vorlen/TRefCounted.h"

class AAnimatableObject;

class AChasingChicksAnimController : public AAnimController
{
  TDECLARE_CLASS(AChasingChicksAnimController, AAnimController)

public:
  AChasingChicksAnimController() : m_bOverridden(0) {}

  Vorlen::TBOOL OnCreate() override;
  void OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TBOOL IsOverridden(Vorlen::TUINT32 a_uiUnused) const override { return m_bOverridden != 0; }
  // Takes the override and allows the request.
  Vorlen::TBOOL OnAnimationRequested(ANamedAnimation* a_pNamedAnimation) override;

  void UpdateLocomotion();
  AAnimatableObject* GetHeldChick() const;

private:
  Vorlen::TUINT8 m_bOverridden;
  Vorlen::TObjectRef<ANamedAnimationSet> m_pAnimationSet;
};
