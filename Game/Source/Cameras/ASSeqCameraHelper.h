// The camera actor of a scripted sequence.
// Least version: only what its callers need so far.
#pragma once

#include "Cameras/ACameraHelper.h"

class ASSeqCameraHelper : public ACameraHelper
{
  TDECLARE_CLASS(ASSeqCameraHelper, ACameraHelper)

public:
  ASSeqCameraHelper() = default;
  ~ASSeqCameraHelper() override = default;

  // Leaves the camera where it is.
  Vorlen::TBOOL Update(Vorlen::TFLOAT) override { return TTRUE; }
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent*) override { return TTRUE; }
  Vorlen::TBOOL ProcessCommand(AInputCommand, const Vorlen::TInputInterface::InputEvent*) override { return TFALSE; }
  void OnAttach() override {}
  void OnRelease() override {}
  void OnStart() override {}
};
