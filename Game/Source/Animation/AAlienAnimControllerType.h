// The type of the alien controller; it reads "UserRender" as the character type does.
#pragma once

#include "Animation/ACharacterAnimControllerType.h"

class AAlienAnimControllerType : public ACharacterAnimControllerType
{
  TDECLARE_CLASS(AAlienAnimControllerType, ACharacterAnimControllerType)

public:
  AAlienAnimControllerType() = default;

  Vorlen::TClass* GetControllerClass() const override;
};
