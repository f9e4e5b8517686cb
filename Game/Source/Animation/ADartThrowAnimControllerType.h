// The type of the dart-throw controller; it reads nothing.
#pragma once

#include "Animation/AAnimControllerType.h"

class ADartThrowAnimControllerType : public AAnimControllerType
{
  TDECLARE_CLASS(ADartThrowAnimControllerType, AAnimControllerType)

public:
  ADartThrowAnimControllerType() = default;

  Vorlen::TClass* GetControllerClass() const override;
};
