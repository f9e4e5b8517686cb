// The type of the falling-cow controller; it reads nothing.
#pragma once

#include "Animation/AAnimControllerType.h"

class AFallingCowAnimControllerType : public AAnimControllerType
{
  TDECLARE_CLASS(AFallingCowAnimControllerType, AAnimControllerType)

public:
  AFallingCowAnimControllerType() = default;

  Vorlen::TClass* GetControllerClass() const override;
};
