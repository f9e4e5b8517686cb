// The effects task of the game system: it makes the splash manager when it
// is created and deletes it when it goes.
#pragma once

#include "Vorlen/TTask.h"

class AFXManager : public Vorlen::TTask
{
  TDECLARE_CLASS(AFXManager, Vorlen::TTask)

public:
  AFXManager() = default;
  ~AFXManager() override = default;

  Vorlen::TBOOL OnCreate() override;
  void OnDestroy() override;
};
