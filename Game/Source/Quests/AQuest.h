// One quest of the story: its name and the units it involves.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"

class AQuest : public Vorlen::TObject
{
  TDECLARE_CLASS(AQuest, Vorlen::TObject)

public:
  AQuest() = default;
  ~AQuest() override = default;

  // Whether the name is one of the quest's listed unit names; none are
  // listed yet.
  Vorlen::TBOOL IsUnitInvolved(const Vorlen::TPString8& a_rUnitName) const { return TFALSE; }
};
