// The type of the bike-crash controller; it reads nothing.
#pragma once

#include "Animation/AAnimControllerType.h"

class ABikeCrashAnimControllerType : public AAnimControllerType
{
  TDECLARE_CLASS(ABikeCrashAnimControllerType, AAnimControllerType)

public:
  ABikeCrashAnimControllerType() = default;

  Vorlen::TClass* GetControllerClass() const override;
};
