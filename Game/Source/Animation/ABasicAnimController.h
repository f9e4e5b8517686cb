// The controller of simple animated props and animals: it only places the
// model at its unit's steer, unless its owner places the model itself. It
// honours "UserRender".
#pragma once

#include "Animation/AAnimController.h"

class ABasicAnimController : public AAnimController
{
  TDECLARE_CLASS(ABasicAnimController, AAnimController)

public:
  // The owner places the model (a planted vegetable stands in its plot).
  static constexpr Vorlen::TUINT32 FLAG_OWNER_PLACES_MODEL = 0x1;

  ABasicAnimController() = default;

  Vorlen::TBOOL OnCreate() override;
  // A new direction re-orients the model (keeping its side axis for
  // directions almost along the up axis); otherwise only the position moves.
  void OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;

  void SetFlags(Vorlen::TUINT32 a_uiFlags) { m_uiFlags = a_uiFlags; }
  Vorlen::TUINT32 GetFlags() const { return m_uiFlags; }

private:
  Vorlen::TUINT32 m_uiFlags = 0;
};
