// The controller of simple animated props and animals: it only places the
// model at its unit's steer. It honours "UserRender".
#pragma once

#include "Animation/AAnimController.h"

class ABasicAnimController : public AAnimController
{
  TDECLARE_CLASS(ABasicAnimController, AAnimController)

public:
  ABasicAnimController() = default;

  Vorlen::TBOOL OnCreate() override;
  // A new direction re-orients the model (keeping its side axis for
  // directions almost along the up axis); otherwise only the position moves.
  void OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
};
