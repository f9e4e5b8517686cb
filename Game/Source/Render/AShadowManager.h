// The shadows: a game-system manager object. Only what start-up, the frame
// loop and shutdown need of it exists so far.
#pragma once

#include "Vorlen/TObject.h"
#include "Vorlen/TSingleton.h"

class AShadowManager : public Vorlen::TObject, public Vorlen::TSingleton<AShadowManager>
{
  TDECLARE_CLASS(AShadowManager, Vorlen::TObject)

public:
  AShadowManager() = default;
  ~AShadowManager() override = default;

  void Reset() {}
};
