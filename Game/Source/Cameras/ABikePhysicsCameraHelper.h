// The sprung chase camera behind a ridden bike or racing car.
// Least version: only what its callers need so far.
#pragma once

#include "Cameras/ACameraHelper.h"

class ABikePhysicsCameraHelper : public ACameraHelper
{
  TDECLARE_CLASS(ABikePhysicsCameraHelper, ACameraHelper)

public:
  ABikePhysicsCameraHelper() = default;
  ~ABikePhysicsCameraHelper() override = default;

  // Leaves the camera where it is.
  Vorlen::TBOOL Update(Vorlen::TFLOAT) override { return TTRUE; }
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent*) override { return TFALSE; }
  Vorlen::TBOOL ProcessCommand(AInputCommand, const Vorlen::TInputInterface::InputEvent*) override { return TFALSE; }
  void OnAttach() override {}
  void OnRelease() override {}
  void OnStart() override {}
  // Blends toward the chase camera's distance over the time; the last
  // request is kept.
  void BlendToChase(Vorlen::TFLOAT a_fTime) { m_fChaseBlendTime = a_fTime; }
  Vorlen::TFLOAT GetChaseBlendTime() const { return m_fChaseBlendTime; }

private:
  Vorlen::TFLOAT m_fChaseBlendTime = 0.0f;
};
