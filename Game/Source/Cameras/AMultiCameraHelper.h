// The camera that keeps a set of points of interest in view.
// Least version: only what its callers need so far.
#pragma once

#include "Cameras/ACameraHelper.h"

class AMultiCameraHelper : public ACameraHelper
{
  TDECLARE_CLASS(AMultiCameraHelper, ACameraHelper)

public:
  AMultiCameraHelper() = default;
  ~AMultiCameraHelper() override = default;

  // Leaves the camera where it is.
  Vorlen::TBOOL Update(Vorlen::TFLOAT) override { return TTRUE; }
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent*) override { return TFALSE; }
  Vorlen::TBOOL ProcessCommand(AInputCommand, const Vorlen::TInputInterface::InputEvent*) override { return TFALSE; }
  void OnAttach() override {}
  void OnRelease() override {}
  void OnStart() override {}
};
