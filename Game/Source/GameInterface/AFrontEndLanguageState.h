// The language choice of the front end. Only its class exists so far.
#pragma once

#include "GameInterface/APstlMenuState.h"

class AFrontEndLanguageState : public APstlMenuState
{
  TDECLARE_CLASS(AFrontEndLanguageState, APstlMenuState)

public:
  AFrontEndLanguageState() = default;
  ~AFrontEndLanguageState() override = default;
};
