// The type of the bike and rider controller; it reads nothing.
#pragma once

#include "Animation/AAnimControllerType.h"

class ABikeAnimControllerType : public AAnimControllerType
{
  TDECLARE_CLASS(ABikeAnimControllerType, AAnimControllerType)

public:
  ABikeAnimControllerType() = default;

  Vorlen::TClass* GetControllerClass() const override;
};
