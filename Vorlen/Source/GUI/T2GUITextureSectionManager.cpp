/*
 * Keeps one texture-section table open and ties its records to materials of the GUI renderer. Open
 * picks the file and the symbol, ReadTable checks the table against the file before publishing it
 * in the static pointers, and CreateMaterials then fills in the records. The table lives in the
 * file's memory, so the materials must go before the file does, which is the order Close keeps.
 * UpdateMaterials repeats the matching later, when the renderer's textures have changed.
 */
#include "GUI/T2GUITextureSectionManager.h"

#include <cstring>

#include "File/TKVZ.h"
#include "File/TKVZRange.h"
#include "GUI/T2GUI.h"
#include "GUI/T2GUIMaterial.h"
#include "GUI/T2GUIRenderer.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TDebug.h"
#include "Vorlen/TMissingData.h"
#include "Vorlen/TUtil.h"

namespace Vorlen {

constinit TKVZ* T2GUITextureSectionManager::ms_pFile = TNULL;
constinit TBOOL T2GUITextureSectionManager::ms_bOwnsFile = TFALSE;
constinit T2GUITextureSectionManager::DefBlock* T2GUITextureSectionManager::g_defblock = TNULL;
constinit T2GUITextureSection* T2GUITextureSectionManager::g_sections = TNULL;

TBOOL T2GUITextureSectionManager::Open(const char* a_szFileName, TKVZ* a_pLoadedFile)
{
  if (!TVERIFY(a_szFileName != TNULL)) return TFALSE;
  // The old table goes before the new file is tried, so a failure further down leaves no table
  // open.
  Close();

  char szSymbol[132];
  if (a_pLoadedFile)
  {
    // The stem starts after the last slash of either kind and loses four characters:
    // "data/gui/TexSec.kvz" gives "TexSec", which the loop below lowers to "texsec".
    const char* szStem = a_szFileName;
    for (const char* p = a_szFileName; *p; p++)
      if (*p == '/' || *p == '\\') szStem = p + 1;
    const TUINT32 uiLength = T2String8::Length(szStem);
    // A name of four characters or fewer gives an empty stem; the unsigned subtraction would
    // otherwise wrap.
    const TUINT32 uiStem = uiLength > 4 ? uiLength - 4 : 0;
    if (uiStem > MAX_SYMBOL_STEM)
    {
      TUtil::Log(TUtil::LogType_Error, "T2GUITextureSectionManager: the name %s is too long for a symbol\n", a_szFileName);
      return TFALSE;
    }
    for (TUINT32 i = 0; i < uiStem; i++)
    {
      const char c = szStem[i];
      szSymbol[i] = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    }
    // The suffix takes 16 characters and its terminator one, so the longest stem fills the buffer
    // exactly: 115 + 16 + 1 = 132.
    T2String8::Copy(szSymbol + uiStem, "_texturesections");
    ms_pFile = a_pLoadedFile;
    ms_bOwnsFile = TFALSE;
  }
  else
  {
    // The file stays in a local until it has loaded; only then do the statics take it over, with
    // the duty to delete it.
    TKVZ* pFile = new (std::nothrow) TKVZ;
    if (!pFile) return TFALSE;
    if (pFile->Load(TString8(a_szFileName), 0) != TKVZ::LOAD_OK)
    {
      TUtil::Log(TUtil::LogType_Error, "T2GUITextureSectionManager: %s cannot be loaded\n", a_szFileName);
      delete pFile;
      return TFALSE;
    }
    T2String8::Copy(szSymbol, "texturesections");
    ms_pFile = pFile;
    ms_bOwnsFile = TTRUE;
  }

  if (!ReadTable(szSymbol, a_szFileName))
  {
    // Close would do nothing here, since g_defblock is still null. Forget drops the file pointer
    // and deletes the file if it was loaded above.
    Forget();
    return TFALSE;
  }
  CreateMaterials();
  return TTRUE;
}

TBOOL T2GUITextureSectionManager::ReadTable(const char* a_szSymbol, const char* a_szFileName)
{
  DefBlock* pBlock = static_cast<DefBlock*>(ms_pFile->GetSymbolAddress(a_szSymbol));
  if (!pBlock)
  {
    TUtil::Log(TUtil::LogType_Error, "T2GUITextureSectionManager: %s has no symbol %s\n", a_szFileName, a_szSymbol);
    return TFALSE;
  }
  const TKVZRange oRange(*ms_pFile);
  // The checks run in order of need: the header must lie in the file before its count is read, and
  // the count must be positive before it is widened to unsigned.
  const char* szProblem = TNULL;
  if (!oRange.ContainsRecords(pBlock, 1))
    szProblem = "the table header lies outside the file";
  else if (pBlock->m_iNumSections <= 0)
    szProblem = "the table holds no sections";
  else if (!oRange.ContainsRecords(pBlock->m_pSections.Get(), TUINT64(pBlock->m_iNumSections)))
    szProblem = "the sections lie outside the file";
  // The records' material and coordinate fields are written in place: the
  // header and the names must lie apart from them.
  const TINT32 iNumSections = szProblem ? 0 : pBlock->m_iNumSections;
  // After a problem both pointers are null and the count is 0, so the loop below reads no records.
  const TUINT8* pRecords = reinterpret_cast<const TUINT8*>(szProblem ? TNULL : pBlock->m_pSections.Get());
  const TUINT8* pRecordsEnd = pRecords + TUINT64(iNumSections) * sizeof(T2GUITextureSection);
  // The ranges are half-open: a name that ends exactly at pRecords, or starts at pRecordsEnd, does
  // not overlap.
  const auto Overlaps = [&](const void* a_pStart, TUINT64 a_uiBytes) {
    const TUINT8* pStart = static_cast<const TUINT8*>(a_pStart);
    return pStart < pRecordsEnd && pStart + a_uiBytes > pRecords;
  };
  if (!szProblem && Overlaps(pBlock, sizeof(DefBlock))) szProblem = "the table header lies inside its sections";
  for (TINT32 i = 0; !szProblem && i < iNumSections; i++)
  {
    const T2GUITextureSection& rSection = pBlock->m_pSections.Get()[i];
    // The names must be known to end inside the file before strlen walks them below; the + 1 there
    // counts the terminator.
    if (!oRange.ContainsString(rSection.m_szName) || !oRange.ContainsString(rSection.m_szTextureName))
      szProblem = "a section's name lies outside the file";
    else if (Overlaps(rSection.m_szName.Get(), strlen(rSection.m_szName.Get()) + 1) ||
             Overlaps(rSection.m_szTextureName.Get(), strlen(rSection.m_szTextureName.Get()) + 1))
      szProblem = "a section's name lies inside the sections";
  }
  if (szProblem)
  {
    TUtil::Log(TUtil::LogType_Error, "T2GUITextureSectionManager: %s of %s: %s\n", a_szSymbol, a_szFileName, szProblem);
    return TFALSE;
  }

  // Set only after the checks have passed, so a refused table leaves IsOpen false.
  g_defblock = pBlock;
  g_sections = pBlock->m_pSections.Get();
  // The file's material fields mean nothing: materials are made here.
  for (TINT32 i = 0; i < pBlock->m_iNumSections; i++) g_sections[i].m_pMaterial = TNULL;
  return TTRUE;
}

void T2GUITextureSectionManager::Forget()
{
  if (ms_bOwnsFile) delete ms_pFile;
  ms_pFile = TNULL;
  ms_bOwnsFile = TFALSE;
  g_defblock = TNULL;
  g_sections = TNULL;
}

void T2GUITextureSectionManager::Close()
{
  if (!g_defblock) return;
  // The material pointers are stored in the file's memory, so they are dealt with before Forget
  // can delete it.
  DestroyMaterials();
  Forget();
}

T2GUITextureSection* T2GUITextureSectionManager::GetSection(TINT32 a_iIndex)
{
  if (!g_sections || a_iIndex < 0 || a_iIndex >= g_defblock->m_iNumSections) return TNULL;
  return &g_sections[a_iIndex];
}

T2GUITextureSection* T2GUITextureSectionManager::GetTextureSection(const char* a_szName)
{
  if (!TVERIFY_TEXT(g_defblock && g_sections, "g_defblock && g_sections", "TASSERT")) return TNULL;
  if (!a_szName) return TNULL;
  for (TINT32 i = 0; i < g_defblock->m_iNumSections; i++)
    if (T2String8::Compare(g_sections[i].GetName(), a_szName) == 0) return &g_sections[i];
  TMissingData::Report(TMissingData::TEXTURE_SECTION, a_szName);
  return TNULL;
}

namespace T2GUITextureSectionMaterials {

// A material for the section when the renderer has its texture.
void Create(T2GUIRenderer* a_pRenderer, T2GUITextureSection& a_rSection)
{
  TTexture* pTexture = a_pRenderer->GetTexture(a_rSection.GetTextureName());
  if (!pTexture) return;
  T2GUIMaterial* pMaterial = a_pRenderer->CreateMaterial(pTexture);
  if (!pMaterial) return;
  a_rSection.SetMaterial(pMaterial);
  const TUINT32 uiWidth = a_pRenderer->GetWidth(pMaterial);
  const TUINT32 uiHeight = a_pRenderer->GetHeight(pMaterial);
  // UpdateUVs divides by the size, so a texture with a zero side leaves the record's UVs as they
  // were.
  if (uiWidth && uiHeight) a_rSection.UpdateUVs(TFLOAT(uiWidth), TFLOAT(uiHeight));
}

void Destroy(T2GUIRenderer* a_pRenderer, T2GUITextureSection& a_rSection)
{
  if (a_pRenderer) a_pRenderer->DestroyMaterial(a_rSection.GetMaterial());
  a_rSection.SetMaterial(TNULL);
}

}  // namespace T2GUITextureSectionMaterials

void T2GUITextureSectionManager::CreateMaterials()
{
  if (!TVERIFY_TEXT(g_sections != TNULL, "g_sections != TNULL", "TASSERT")) return;
  T2GUIRenderer* pRenderer = T2GUI::GetRenderer();
  if (!pRenderer) return;
  for (TINT32 i = 0; i < g_defblock->m_iNumSections; i++)
    if (!g_sections[i].GetMaterial()) T2GUITextureSectionMaterials::Create(pRenderer, g_sections[i]);
}

void T2GUITextureSectionManager::DestroyMaterials()
{
  if (!TVERIFY_TEXT(g_sections != TNULL, "g_sections != TNULL", "TASSERT")) return;
  T2GUIRenderer* pRenderer = T2GUI::GetRenderer();
  for (TINT32 i = 0; i < g_defblock->m_iNumSections; i++)
    if (g_sections[i].GetMaterial()) T2GUITextureSectionMaterials::Destroy(pRenderer, g_sections[i]);
}

void T2GUITextureSectionManager::UpdateMaterials()
{
  if (!g_defblock) return;
  T2GUIRenderer* pRenderer = T2GUI::GetRenderer();
  if (!pRenderer) return;
  for (TINT32 i = 0; i < g_defblock->m_iNumSections; i++)
  {
    T2GUITextureSection& rSection = g_sections[i];
    TTexture* pTexture = pRenderer->GetTexture(rSection.GetTextureName());
    T2GUIMaterial* pMaterial = rSection.GetMaterial();
    // Destroy clears the record's material, so the next line sees none and makes one for the new
    // texture in the same pass. If the texture is gone, the record stays without a material.
    if (pMaterial && pMaterial->GetTexture() != pTexture) T2GUITextureSectionMaterials::Destroy(pRenderer, rSection);
    if (!rSection.GetMaterial() && pTexture) T2GUITextureSectionMaterials::Create(pRenderer, rSection);
  }
}

}  // namespace Vorlen
