// The type of the chasing-chicks controller; it reads "UserRender" as the character type does.
#pragma once

#include "Animation/ACharacterAnimControllerType.h"

class AChasingChicksAnimControllerType : public ACharacterAnimControllerType
{
  TDECLARE_CLASS(AChasingChicksAnimControllerType, AAnimControllerType)

public:
  AChasingChicksAnimControllerType() = default;

  Vorlen::TClass* GetControllerClass() const override;
};
