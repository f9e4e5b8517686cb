/*
 * Builds a picture's six tiles from a material library: each takes a library texture, a GUI
 * material made for it and its rectangle from the base class's tile table. SetName picks the
 * picture and Load does the work. The quad count stays 0 until all tiles are there, so it doubles
 * as the loaded state. FreeTiles tears down both a full picture and a load that stopped halfway.
 */
#include "GUI/AGUIMatlibPicture.h"

#include "Assets/AAssetLoader.h"
#include "Assets/AMaterialLibrary.h"
#include "Assets/AMaterialLibraryManager.h"
#include "GUI/AGUI2.h"
#include "GUI/T2GUIMaterial.h"
#include "GUI/T2GUIRenderer.h"
#include "Render/TRenderInterface.h"
#include "Render/TTextureFactory.h"
#include "Vorlen/TUtil.h"
#include "Vorlen/T2String8.h"

using namespace Vorlen;

TDEFINE_CLASS(AGUIMatlibPicture, AGUIPicture, 0, 1)

AGUIMatlibPicture::~AGUIMatlibPicture()
{
  // The base destructor frees only the arrays, so the textures, materials and library have to go
  // while this class's Unload can still run.
  Unload();
}

void AGUIMatlibPicture::SetName(const TPString8& a_rName)
{
  if (a_rName == m_oName) return;
  // Has to come before the assignment, since unloading a loaded picture clears the name.
  Unload();
  m_oName = a_rName;
}

// Copes with a partly filled table: entries start null, so tiles that Load didn't reach are
// skipped. Everything is nulled afterwards, so a second call does nothing.
void AGUIMatlibPicture::FreeTiles()
{
  T2GUIRenderer* pRenderer = AGUI2::GetRenderer();
  for (TINT32 i = 0; m_pTextures && i < NUM_TILES; i++)
  {
    if (m_pTextures[i].pTexture) m_pTextures[i].pTexture->DestroyResource();
    if (m_pTextures[i].pMaterial && pRenderer) pRenderer->DestroyMaterial(m_pTextures[i].pMaterial);
  }
  delete[] m_pQuads;
  delete[] m_pTextures;
  m_pQuads = TNULL;
  m_pTextures = TNULL;
  m_iNumQuads = 0;
  m_iNumTextures = 0;
  if (m_pMaterialLibrary)
  {
    if (AMaterialLibraryManager::List* pList = AMaterialLibraryManager::List::GetSingleton()) pList->DestroyLibrary(m_pMaterialLibrary);
    m_pMaterialLibrary = TNULL;
  }
}

void AGUIMatlibPicture::Unload()
{
  // Without tiles this returns before the name is cleared, so a name that is set but not yet
  // loaded survives.
  if (m_iNumQuads <= 0) return;
  FreeTiles();
  m_oName = TPString8();
}

void AGUIMatlibPicture::Load()
{
  if (m_iNumQuads > 0 || m_oName.IsEmpty()) return;
  m_pQuads = new Quad[NUM_TILES];
  m_pTextures = new TextureEntry[NUM_TILES];

  char szPath[256];
  T2String8::Format(szPath, TINT32(sizeof(szPath)), "data/matlibs/%s.mlq", m_oName.GetString());
  szPath[sizeof(szPath) - 1] = '\0';
  AMaterialLibraryManager::List* pList = AMaterialLibraryManager::List::GetSingleton();
  m_pMaterialLibrary = pList ? pList->CreateLibrary(szPath, AAssetLoader::GetAssetKVZ(AAssetType(0))) : TNULL;
  TRenderInterface* pRender = TRenderInterface::GetSingleton();
  TTextureFactory* pFactory =
      pRender ? static_cast<TTextureFactory*>(pRender->GetSystemResource(TRenderInterface::SYSRESOURCE_TEXTUREFACTORY)) : TNULL;
  T2GUIRenderer* pRenderer = AGUI2::GetRenderer();

  TBOOL bComplete = m_pMaterialLibrary && pFactory && pRenderer;
  for (TINT32 i = 0; i < NUM_TILES && bComplete; i++)
  {
    char szTexture[256];
    T2String8::Format(szTexture, TINT32(sizeof(szTexture)), "%s_%d.tga", m_oName.GetString(), i + 1);
    szTexture[sizeof(szTexture) - 1] = '\0';
    const TINT32 iIndex = m_pMaterialLibrary->FindTextureIndex(szTexture);
    AMaterialLibrary::TextureEntry* pEntry = iIndex >= 0 ? m_pMaterialLibrary->GetTexture(TUINT32(iIndex)) : TNULL;
    TTexture* pTexture = pEntry && pEntry->m_pTexture ? pFactory->CreateFromT2Texture(pEntry->m_pTexture) : TNULL;
    if (!pTexture)
    {
      bComplete = TFALSE;
      break;
    }
    TextureEntry& rTexture = m_pTextures[i];
    rTexture.pTexture = pTexture;
    rTexture.pMaterial = pRenderer->CreateMaterial(pTexture);
    // A tile without a material still counts as loaded; Render then sets a null material for it.
    if (rTexture.pMaterial)
    {
      rTexture.pMaterial->SetBlendMode(0);
      rTexture.pMaterial->SetAddressMode(1);
    }
    m_pQuads[i] = GetTile(i);
    // Points into m_pTextures, so that array must live as long as the quads.
    m_pQuads[i].pEntry = &rTexture;
  }
  if (!bComplete)
  {
    // A picture without its library or a tile stays unloaded.
    if (m_oReportedName != m_oName)
    {
      TUtil::Log(TUtil::LogType_Warning, "AGUIMatlibPicture: the picture '%s' is missing its library or a tile\n", m_oName.GetString());
      m_oReportedName = m_oName;
    }
    FreeTiles();
    return;
  }
  // Set last: until here IsLoaded is false and Render draws nothing.
  m_iNumQuads = NUM_TILES;
  m_iNumTextures = NUM_TILES;
}
