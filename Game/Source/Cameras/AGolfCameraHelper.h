// A fixed chase position behind and above the target, reached with a simple
// exponential follow.
#pragma once

#include "Cameras/ACameraHelper.h"

class AGolfCameraHelper : public ACameraHelper
{
  TDECLARE_CLASS(AGolfCameraHelper, ACameraHelper)

public:
  AGolfCameraHelper();
  ~AGolfCameraHelper() override = default;

  // False without a target unit.
  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent*) override { return TFALSE; }
  Vorlen::TBOOL ProcessCommand(AInputCommand, const Vorlen::TInputInterface::InputEvent*) override { return TFALSE; }
  void OnAttach() override { m_fFollowRate = 1.0f; }
  void OnRelease() override {}
  void OnStart() override;

  // The manager's current camera closes a share dt x rate of the way to the
  // place (all of it once that reaches 1); the helper's camera turns towards
  // the look point.
  static void FollowStep(ACameraHelper& a_rHelper, Vorlen::TFLOAT a_fRate, const Vorlen::TVector4& a_rPlace, const Vorlen::TVector4& a_rLook,
                         Vorlen::TFLOAT a_fDeltaTime);
  // The target's position and facing; false without a target unit.
  static Vorlen::TBOOL GetTargetPlacement(const ACameraHelper& a_rHelper, Vorlen::TVector4& a_rPosition, Vorlen::TVector4& a_rFacing);

  const Vorlen::TVector4& GetDesiredEye() const { return m_vDesiredEye; }

private:
  Vorlen::TVector4 m_vDesiredEye;
  Vorlen::TVector4 m_vLastLookPoint;
  Vorlen::TFLOAT m_fFollowRate;
  Vorlen::TFLOAT m_fLookHeight;
  Vorlen::TFLOAT m_fDistance;
  Vorlen::TFLOAT m_fHeight;
};
