// The type of the basic controller; it reads "UserRender" as the character type does.
#pragma once

#include "Animation/ACharacterAnimControllerType.h"

class ABasicAnimControllerType : public ACharacterAnimControllerType
{
  TDECLARE_CLASS(ABasicAnimControllerType, AAnimControllerType)

public:
  ABasicAnimControllerType() = default;

  Vorlen::TClass* GetControllerClass() const override;
};
