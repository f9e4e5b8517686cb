// The character-style controller type: it may ask that only one mesh of the
// model is drawn each frame, in turn ("UserRender").
#pragma once

#include "Animation/AAnimControllerType.h"

class ACharacterAnimControllerType : public AAnimControllerType
{
  TDECLARE_CLASS(ACharacterAnimControllerType, AAnimControllerType)

public:
  ACharacterAnimControllerType() : m_bUserRender(TFALSE) {}

  // "UserRender", when it is a Bool.
  Vorlen::TBOOL Create(const PBProperties* a_pProperties) override;
  Vorlen::TClass* GetControllerClass() const override;

  Vorlen::TBOOL IsUserRender() const { return m_bUserRender; }

private:
  Vorlen::TBOOL m_bUserRender;
};
