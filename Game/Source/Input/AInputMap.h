// One named input map: the commands of the game and the doodads (keys and
// buttons) bound to them.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"

class AInputMap : public Vorlen::TObject
{
  TDECLARE_CLASS(AInputMap, Vorlen::TObject)

public:
  AInputMap() = default;
  ~AInputMap() override = default;

  // The a_iIndex-th doodad bound to the command, or -1.
  virtual Vorlen::TINT32 GetDoodadForCommand(Vorlen::TINT32 a_iCommand, Vorlen::TINT32 a_iIndex) const { return -1; }
};
