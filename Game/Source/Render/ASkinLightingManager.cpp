/*
 * Loads a table of lights, each with four texture names and a list of material names, and puts
 * those textures on the skin materials of models. The constructor reads and checks the table and
 * creates the textures; ApplyToModel later matches each skin material to a light by name and fills
 * its lighting slots. The header, lights and names are pointers into the data held by m_oKVZ, so
 * it must stay loaded as long as they are used. A null header is the state for missing or rejected
 * data, and the lookups then return null.
 */
#include "Render/ASkinLightingManager.h"

#include "Assets/AAssetLoader.h"
#include "Assets/AMaterialLibrary.h"
#include "Assets/AMaterialLibraryManager.h"
#include "File/TKVZRange.h"
#include "Render/ASkinMaterial.h"
#include "Render/TManagedModel.h"
#include "Render/TMesh.h"
#include "Render/TModel.h"
#include "Render/TRenderInterface.h"
#include "Render/TTexture.h"
#include "Render/TTextureFactory.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TDebug.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

ASkinLightingManager::ASkinLightingManager() : m_pTextureLibrary(TNULL), m_pSkinLightHeader(TNULL), m_ppTextures(TNULL)
{
  if (AMaterialLibraryManager::List* pList = AMaterialLibraryManager::List::GetSingleton())
    m_pTextureLibrary = pList->CreateLibrary("Data\\MiscTextures\\SkinLighttex.mlq", AAssetLoader::GetAssetKVZ(AAssetType(1)));
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  TTextureFactory* pFactory =
      pRenderer ? static_cast<TTextureFactory*>(pRenderer->GetSystemResource(TRenderInterface::SYSRESOURCE_TEXTUREFACTORY)) : TNULL;
  const TUINT8 eError = m_oKVZ.Load("Data\\MiscTextures\\SkinLighting.kvz", 0);
  TASSERT_TEXT(eError == TKVZ::LOAD_OK, "eError == TKVZ::ERROR_OK", "TASSERT");
  const Header* pHeader = eError == TKVZ::LOAD_OK ? m_oKVZ.CastSymbol<const Header>("skinlight") : TNULL;
  TASSERT_TEXT(pHeader != TNULL, "m_pSkinLightHeader != TNULL", "TASSERT");
  // Missing or damaged lighting data lights nothing.
  if (pHeader && !CheckLights(pHeader))
  {
    TUtil::Log(TUtil::LogType_Error, "ASkinLightingManager: the lights of SkinLighting.kvz are damaged and not used\n");
    pHeader = TNULL;
  }
  // Set only after CheckLights has passed, because the other methods follow the counts and
  // pointers in this data without testing their bounds.
  m_pSkinLightHeader = pHeader;
  const TINT32 iNumLights = GetNumLights();
  // Four slots per light in one flat array: slot t of light l is at 4 * l + t, so slot 3 of light
  // 2 is at 11. The trailing parentheses zero the array, and null means no texture.
  m_ppTextures = iNumLights > 0 ? new TTexture*[4 * size_t(iNumLights)]() : TNULL;
  for (TINT32 l = 0; l < iNumLights; l++)
  {
    const Light& rLight = m_pSkinLightHeader->m_pLights.Get()[l];
    TINT32 aiIndices[4];
    for (TINT32 t = 0; t < 4; t++)
      aiIndices[t] = (m_pTextureLibrary && rLight.m_aszTextureNames[t]) ? m_pTextureLibrary->FindTextureIndex(rLight.m_aszTextureNames[t].Get()) : -1;
    // A light without a usable fourth texture takes its second. Doing this before the loop below
    // lets both slots share one texture.
    if (aiIndices[3] < 0) aiIndices[3] = aiIndices[1];
    for (TINT32 t = 0; t < 4 && pFactory; t++)
    {
      AMaterialLibrary::TextureEntry* pEntry = aiIndices[t] >= 0 ? m_pTextureLibrary->GetTexture(TUINT32(aiIndices[t])) : TNULL;
      if (!pEntry || !pEntry->m_pTexture) continue;
      // One texture for one library entry.
      for (TINT32 u = 0; u < t && !m_ppTextures[4 * l + t]; u++)
        if (aiIndices[u] == aiIndices[t]) m_ppTextures[4 * l + t] = m_ppTextures[4 * l + u];
      // Reached with null only if no earlier slot of this light has the same library entry.
      // Sharing stops at the light: two lights naming the same entry get a texture each, and the
      // destructor counts on that.
      if (!m_ppTextures[4 * l + t]) m_ppTextures[4 * l + t] = pFactory->CreateFromT2Texture(pEntry->m_pTexture);
    }
  }
  // The symbol names were needed only to find "skinlight"; the data behind the header stays
  // loaded.
  m_oKVZ.DeleteSymbolTable();
}

ASkinLightingManager::~ASkinLightingManager()
{
  if (m_pTextureLibrary)
    if (AMaterialLibraryManager::List* pList = AMaterialLibraryManager::List::GetSingleton()) pList->DestroyLibrary(m_pTextureLibrary);
  m_pTextureLibrary = TNULL;
  for (TINT32 i = 0; i < 4 * GetNumLights(); i++)
  {
    TBOOL bShared = TFALSE;
    // Looks back over the earlier slots of the same light, for i = 7 the slots 4, 5 and 6, so that
    // a shared texture is destroyed once.
    for (TINT32 u = i - i % 4; u < i; u++) bShared = bShared || m_ppTextures[u] == m_ppTextures[i];
    if (m_ppTextures[i] && !bShared) m_ppTextures[i]->DestroyResource();
  }
  delete[] m_ppTextures;
  m_ppTextures = TNULL;
  // Cleared after the loop that still needs the number of lights, and before Close ends the data
  // it points into.
  m_pSkinLightHeader = TNULL;
  m_oKVZ.Close();
}

// Tests each pointer and count before anything is read through it, from the header down to the
// single names. Null names pass, since the constructor and FindLight both skip them.
TBOOL ASkinLightingManager::CheckLights(const Header* a_pHeader) const
{
  const TKVZRange oRange(m_oKVZ);
  if (!oRange.ContainsRecords(a_pHeader, 1) || a_pHeader->iNumLights < 0) return TFALSE;
  const Light* pLights = a_pHeader->m_pLights.Get();
  if (a_pHeader->iNumLights > 0 && !oRange.ContainsRecords(pLights, TUINT64(a_pHeader->iNumLights))) return TFALSE;
  for (TINT32 l = 0; l < a_pHeader->iNumLights; l++)
  {
    const Light& rLight = pLights[l];
    for (const TPtr32<const char>& rName : rLight.m_aszTextureNames)
      if (rName && !oRange.ContainsString(rName.Get())) return TFALSE;
    // A negative count would become a huge one in the cast to TUINT64 below.
    if (rLight.m_iNumMaterials < 0) return TFALSE;
    if (rLight.m_iNumMaterials > 0 && !oRange.ContainsRecords(rLight.m_ppMaterialNames.Get(), TUINT64(rLight.m_iNumMaterials))) return TFALSE;
    for (TINT32 m = 0; m < rLight.m_iNumMaterials; m++)
    {
      const char* szName = rLight.m_ppMaterialNames.Get()[m].Get();
      if (szName && !oRange.ContainsString(szName)) return TFALSE;
    }
  }
  return TTRUE;
}

// The first match in table order wins, ignoring case. A null or unknown name gets the first light
// as a default, so null comes back only when there is no header or no light.
const ASkinLightingManager::Light* ASkinLightingManager::FindLight(const char* a_szMaterialName) const
{
  if (!m_pSkinLightHeader) return TNULL;
  const TINT32 iNumLights = m_pSkinLightHeader->iNumLights;
  const Light* pLights = m_pSkinLightHeader->m_pLights.Get();
  for (TINT32 l = 0; l < iNumLights && a_szMaterialName; l++)
    for (TINT32 m = 0; m < pLights[l].m_iNumMaterials; m++)
    {
      const char* szName = pLights[l].m_ppMaterialNames.Get()[m].Get();
      if (szName && T2String8::CompareNoCase(szName, a_szMaterialName) == 0) return &pLights[l];
    }
  TASSERT_TEXT(iNumLights != 0, "m_pSkinLightHeader->iNumLights != 0", "TASSERT");
  return iNumLights > 0 ? &pLights[0] : TNULL;
}

TTexture* ASkinLightingManager::GetLightTexture(const Light* a_pLight, TINT32 a_iSlot) const
{
  if (!m_pSkinLightHeader || !a_pLight || a_iSlot < 0 || a_iSlot > 3) return TNULL;
  // The light's place in the table is its index, so the pointer must come from this table, as
  // FindLight's results do. Slot 1 of light 2 is read from 4 * 2 + 1 = 9.
  const TINT64 iLight = a_pLight - m_pSkinLightHeader->m_pLights.Get();
  if (iLight < 0 || iLight >= GetNumLights()) return TNULL;
  return m_ppTextures[4 * iLight + a_iSlot];
}

// The given light goes only to materials named a_szMaterialName; other skin materials look up
// their own. Only the meshes of LOD 0 are visited.
void ASkinLightingManager::ApplyToModel(TManagedModel* a_pModel, const char* a_szMaterialName, const Light* a_pLight)
{
  TModel* pModel = a_pModel ? a_pModel->GetModel() : TNULL;
  if (!pModel || pModel->GetNumLODs() <= 0 || !m_pSkinLightHeader) return;
  const TModelLOD& rLOD = pModel->GetLOD(0);
  for (TINT32 i = 0; i < rLOD.m_iNumMeshes; i++)
  {
    TMaterial* pMaterial = rLOD.m_ppMeshes[i] ? rLOD.m_ppMeshes[i]->GetMaterial() : TNULL;
    // This test is what makes the static_cast to ASkinMaterial below valid.
    if (!pMaterial || !pMaterial->IsA(&TGetClass(ASkinMaterial))) continue;
    const TBOOL bGiven = a_szMaterialName && a_pLight && pMaterial->GetName() && T2String8::CompareNoCase(pMaterial->GetName(), a_szMaterialName) == 0;
    const Light* pLight = bGiven ? a_pLight : FindLight(pMaterial->GetName());
    if (!TVERIFY_TEXT(pLight != TNULL, "TDebug_IsValidAddress( pLight )", "TASSERT")) continue;
    ASkinMaterial* pSkin = static_cast<ASkinMaterial*>(pMaterial);
    // Swaps the textures within each pair: slots 0 to 3 get textures 1, 0, 3 and 2. When the
    // fourth texture fell back to the second, slots 0 and 2 therefore show the same one.
    static const TINT32 s_aiSlots[4] = {1, 0, 3, 2};
    for (TUINT32 s = 0; s < 4; s++) pSkin->SetLightingTexture(s, GetLightTexture(pLight, s_aiSlots[s]));
    pMaterial->SetTextureNum(5);
  }
}
