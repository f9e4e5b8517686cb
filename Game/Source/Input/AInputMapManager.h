// The input maps, read from the controls file.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TSingleton.h"

class AInputMap;

class AInputMapManager : public Vorlen::TObject, public Vorlen::TSingleton<AInputMapManager>
{
  TDECLARE_CLASS(AInputMapManager, Vorlen::TObject)

public:
  AInputMapManager() = default;
  ~AInputMapManager() override = default;

  // Reads "Data/Options/Controls_Win.kvz"; false when it is missing.
  Vorlen::TBOOL ReadControlsData();

  // The map of that name, or null.
  AInputMap* FindMap(const Vorlen::TPString8& a_rName) const { return TNULL; }
  // The code of the named command (-1 to 80), or -1.
  static Vorlen::TINT32 GetCommandCode(const Vorlen::TPString8& a_rName) { return -1; }
  // The name the player gave the doodad, or null.
  const Vorlen::TWCHAR* GetDoodadCustomName(Vorlen::TINT32 a_iDoodad) const { return TNULL; }
  // The doodad's localised name, or null.
  const Vorlen::TWCHAR* GetDoodadLocalisedName(Vorlen::TINT32 a_iDoodad) const { return TNULL; }
};
