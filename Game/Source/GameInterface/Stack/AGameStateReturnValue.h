// An empty object class of the game-state machine; nothing creates one.
#pragma once

#include "Vorlen/TObject.h"

class AGameStateReturnValue : public Vorlen::TObject
{
  TDECLARE_CLASS(AGameStateReturnValue, Vorlen::TObject)

public:
  AGameStateReturnValue() = default;
  ~AGameStateReturnValue() override = default;
};
