// The material libraries.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"

class PBPropertyValue;
namespace Vorlen {
class TKVZ;
}

class AMaterialLibraryManager : public Vorlen::TObject
{
  TDECLARE_CLASS(AMaterialLibraryManager, Vorlen::TObject)

public:
  AMaterialLibraryManager() = default;
  ~AMaterialLibraryManager() override = default;

  // Loads the libraries the property names, from the resource file; a_bGUI
  // marks the GUI's own libraries.
  static Vorlen::TBOOL LoadLibrariesFromProperties(const PBPropertyValue* a_pValue, Vorlen::TKVZ* a_pKVZ, Vorlen::TBOOL a_bGUI);
};
