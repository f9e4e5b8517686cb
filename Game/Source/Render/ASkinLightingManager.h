// The lighting textures of skinned models. A resource file lists lights,
// each with four lighting textures of a texture library and the names of
// the materials it lights; every skin material of a model gets the four
// textures of the light that names it (the first light when none does).
#pragma once

#include <cstddef>

#include "Core/TPtr32.h"
#include "Core/Types.h"
#include "File/TKVZ.h"
#include "Vorlen/TSingleton.h"

class AMaterialLibrary;

namespace Vorlen {
class TManagedModel;
class TTexture;
}  // namespace Vorlen

class ASkinLightingManager : public Vorlen::TSingleton<ASkinLightingManager>
{
public:
  // One light record of the file (in place).
  struct Light
  {
    Vorlen::TPtr32<const char> m_aszTextureNames[4];
    // Stored as zero; the textures made for a light are kept in the
    // manager's own table.
    Vorlen::TUINT32 m_apTextures[4];
    Vorlen::TINT32 m_iNumMaterials;
    Vorlen::TPtr32<const Vorlen::TPtr32<const char>> m_ppMaterialNames;
  };

  struct Header
  {
    Vorlen::TINT32 iNumLights;
    Vorlen::TPtr32<const Light> m_pLights;
  };

  // Loads the texture library and the lights.
  ASkinLightingManager();
  ~ASkinLightingManager();
  ASkinLightingManager(const ASkinLightingManager&) = delete;
  ASkinLightingManager& operator=(const ASkinLightingManager&) = delete;

  // Gives the skin materials of the model's first level their lighting
  // textures: of a_pLight for the material a_szMaterialName, else of the
  // light that names each material. Nothing without lighting data.
  void ApplyToModel(Vorlen::TManagedModel* a_pModel, const char* a_szMaterialName, const Light* a_pLight);
  // The first light naming the material (case ignored), else the first
  // light; null without lighting data.
  const Light* FindLight(const char* a_szMaterialName) const;

  Vorlen::TINT32 GetNumLights() const { return m_pSkinLightHeader ? m_pSkinLightHeader->iNumLights : 0; }
  // Texture a_iSlot (0..3) made for a light; null when its name was not in
  // the library.
  Vorlen::TTexture* GetLightTexture(const Light* a_pLight, Vorlen::TINT32 a_iSlot) const;

private:
  // The lights, their names and material lists lie in the file.
  Vorlen::TBOOL CheckLights(const Header* a_pHeader) const;

  AMaterialLibrary* m_pTextureLibrary;
  Vorlen::TKVZ m_oKVZ;
  const Header* m_pSkinLightHeader;
  // Four textures per light.
  Vorlen::TTexture** m_ppTextures;
};

static_assert(sizeof(ASkinLightingManager::Light) == 40 && offsetof(ASkinLightingManager::Light, m_iNumMaterials) == 32 &&
              offsetof(ASkinLightingManager::Light, m_ppMaterialNames) == 36);
static_assert(sizeof(ASkinLightingManager::Header) == 8);
