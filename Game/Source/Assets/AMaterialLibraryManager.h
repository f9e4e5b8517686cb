// The material libraries.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"
#include "Vorlen/TSingleton.h"

class PBPropertyValue;
namespace Vorlen {
class TKVZ;
class TTexture;
}  // namespace Vorlen

class AMaterialLibraryManager : public Vorlen::TObject, public Vorlen::TSingleton<AMaterialLibraryManager>
{
  TDECLARE_CLASS(AMaterialLibraryManager, Vorlen::TObject)

public:
  AMaterialLibraryManager() = default;
  ~AMaterialLibraryManager() override = default;

  // Loads the libraries the property names, from the resource file; a_bGUI
  // marks the GUI's own libraries.
  static Vorlen::TBOOL LoadLibrariesFromProperties(const PBPropertyValue* a_pValue, Vorlen::TKVZ* a_pKVZ, Vorlen::TBOOL a_bGUI);

  // The texture registered under the name (letter case ignored), or null;
  // no texture is registered yet.
  Vorlen::TTexture* FindTexture(const char* a_szName) const { return TNULL; }
};
