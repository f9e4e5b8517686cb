// The camera fixed to a bone of an animated camera model.
// Least version: only what its callers need so far.
#pragma once

#include "Cameras/ACameraHelper.h"

class ABoneAttachCameraHelper : public ACameraHelper
{
  TDECLARE_CLASS(ABoneAttachCameraHelper, ACameraHelper)

public:
  ABoneAttachCameraHelper() = default;
  ~ABoneAttachCameraHelper() override = default;

  // Leaves the camera where it is.
  Vorlen::TBOOL Update(Vorlen::TFLOAT) override { return TTRUE; }
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent*) override { return TTRUE; }
  Vorlen::TBOOL ProcessCommand(AInputCommand, const Vorlen::TInputInterface::InputEvent*) override { return TTRUE; }
  void OnAttach() override {}
  void OnRelease() override {}
  void OnStart() override {}

  // Stops the bone's animation; the model stays loaded until OnDetach.
  void Stop() {}
};
