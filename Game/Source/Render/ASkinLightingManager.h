// The skin-lighting table.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"
#include "Vorlen/TSingleton.h"

namespace Vorlen {
class TManagedModel;
}

// One light of the skin-lighting table.
struct ASkinLight;

class ASkinLightingManager : public Vorlen::TSingleton<ASkinLightingManager>
{
public:
  ASkinLightingManager() = default;
  ~ASkinLightingManager() = default;
  ASkinLightingManager(const ASkinLightingManager&) = delete;
  ASkinLightingManager& operator=(const ASkinLightingManager&) = delete;

  // The light whose material list holds the name; null while no table is
  // loaded.
  ASkinLight* FindLight(const char* a_szMaterialName) const { return TNULL; }
  // Lights the skin materials of the model's first level; nothing while no
  // table is loaded.
  void ApplyToModel(Vorlen::TManagedModel* a_pModel, const char* a_szMaterialName, ASkinLight* a_pLight) {}
};
