// The walking, running and riding characters' controller. With a type that
// asks for it ("UserRender"), its instance draws one mesh of its level of
// detail each frame, in turn.
// Least version: only what its callers need so far.
#pragma once

#include "Animation/AAnimController.h"

namespace Vorlen {
class TModelInstance;
}

class ACharacterAnimController : public AAnimController
{
  TDECLARE_CLASS(ACharacterAnimController, AAnimController)

public:
  ACharacterAnimController() = default;

  Vorlen::TBOOL OnCreate() override;

  // The pre-render callback of "UserRender": the skeleton's state, then one
  // mesh of the instance's level of detail.
  static void UserRenderCallback(Vorlen::TModelInstance* a_pInstance);
  // Installs the callback on the controller's object when its type has
  // "UserRender" set (types of the character family only).
  static void InstallUserRender(AAnimController* a_pController);
};
