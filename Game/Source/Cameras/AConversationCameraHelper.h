// The side-on two-shot of the player and the unit spoken to.
// Least version: only what its callers need so far.
#pragma once

#include "Cameras/ACameraHelper.h"

class AConversationCameraHelper : public ACameraHelper
{
  TDECLARE_CLASS(AConversationCameraHelper, ACameraHelper)

public:
  AConversationCameraHelper() = default;
  ~AConversationCameraHelper() override = default;

  // Leaves the camera where it is.
  Vorlen::TBOOL Update(Vorlen::TFLOAT) override { return TTRUE; }
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent*) override { return TFALSE; }
  Vorlen::TBOOL ProcessCommand(AInputCommand, const Vorlen::TInputInterface::InputEvent*) override { return TFALSE; }
  void OnAttach() override {}
  void OnRelease() override {}
  void OnStart() override {}
};
