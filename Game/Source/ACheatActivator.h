// The cheat activator: catches cheat codes typed with Tab held.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"
#include "Vorlen/TSingleton.h"

class ACheatActivator : public Vorlen::TObject, public Vorlen::TSingleton<ACheatActivator>
{
  TDECLARE_CLASS(ACheatActivator, Vorlen::TObject)

public:
  ACheatActivator() = default;
  ~ACheatActivator() override = default;

  void Reset() {}
};
