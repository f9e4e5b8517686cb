// The type of the controller of attached objects; its controllers ignore "UserRender".
#pragma once

#include "Animation/ACharacterAnimControllerType.h"

class AAttachedAnimControllerType : public ACharacterAnimControllerType
{
  TDECLARE_CLASS(AAttachedAnimControllerType, AAnimControllerType)

public:
  AAttachedAnimControllerType() = default;

  Vorlen::TClass* GetControllerClass() const override;
};
