/*
 * Turns a table of texture records into named, decoded textures. Both load functions find the
 * table by its symbol and pass it to LoadTextures, which checks the whole table against the file
 * before it touches the present entries, then builds one entry per record. The image comes from an
 * override file when one can be read, else from the table. Names and images are copied, so the
 * file can be closed as soon as LoadTextures returns.
 */
#include "Assets/AMaterialLibrary.h"

#include <cstring>
#include <new>

#include "File/TFile.h"
#include "File/TFileManager.h"
#include "File/TKVZRange.h"
#include "Platform/DX8/T2Texture.h"
#include "Render/TRenderInterface.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TDebug.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

constinit TINT32 AMaterialLibrary::ms_iTextureOverrides = 1;

namespace {

TBOOL MaterialLibraryFail(const char* a_szLibrary, const char* a_szProblem)
{
  TUtil::Log(TUtil::LogType_Error, "AMaterialLibrary: '%s' %s\n", a_szLibrary, a_szProblem);
  return TFALSE;
}

// What is wrong with a table of a_rFile; null when nothing is.
const char* CheckTable(const AMaterialLibrary::MLQ* a_pMLQ, const TKVZ& a_rFile)
{
  // The order matters: the table is checked before its count is read, the count before it sizes
  // the record range, and the records before their names and data are followed.
  const TKVZRange oRange(a_rFile);
  if (!oRange.ContainsRecords(a_pMLQ, 1)) return "has its table outside the file";
  const TINT32 iNumTextures = a_pMLQ->iNumTextures;
  if (iNumTextures < 0 || iNumTextures > AMaterialLibrary::MAX_NUM_TEXTURES) return "has a texture count out of range";
  if (iNumTextures == 0) return TNULL;
  const AMaterialLibrary::TexInfo* pInfos = a_pMLQ->pTexInfos.Get();
  // Widened to 64 bits, so the size of the range is not worked out in 32.
  if (!oRange.ContainsRecords(pInfos, TUINT64(iNumTextures))) return "has texture records outside the file";
  for (TINT32 i = 0; i < iNumTextures; i++)
  {
    const AMaterialLibrary::TexInfo& rInfo = pInfos[i];
    if (!oRange.ContainsString(rInfo.szFileName.Get())) return "has a texture name outside the file";
    // The data of other formats goes unchecked because LoadTextures skips those records before it
    // reads any.
    if (rInfo.eFormat != AMaterialLibrary::TTEX_FMT_WIN_DDS) continue;
    if (rInfo.uiDataSize == 0 || !oRange.Contains(rInfo.pData.Get(), rInfo.uiDataSize)) return "has texture data outside the file";
  }
  return TNULL;
}

}  // namespace

AMaterialLibrary::TextureEntry::~TextureEntry()
{
  delete m_pTexture;
}

AMaterialLibrary::AMaterialLibrary() : m_pTextures(TNULL), m_iNumTextures(0) {}

AMaterialLibrary::~AMaterialLibrary()
{
  DestroyTextures();
}

TBOOL AMaterialLibrary::LoadFromFile(const char* a_szPath)
{
  if (!a_szPath || m_oKVZ.Load(a_szPath, 0) != TKVZ::LOAD_OK) return MaterialLibraryFail(a_szPath ? a_szPath : "", "cannot be read");
  const MLQ* pMLQ = m_oKVZ.CastSymbol<const MLQ>("MLQ");
  const TBOOL bLoaded = pMLQ ? LoadTextures(pMLQ, m_oKVZ) : MaterialLibraryFail(a_szPath, "has no table \"MLQ\"");
  // Closed after LoadTextures, not before: the table and the records it points to lie in this
  // file's data.
  m_oKVZ.Close();
  return bLoaded;
}

TBOOL AMaterialLibrary::LoadFromKVZ(TKVZ* a_pKVZ)
{
  const MLQ* pMLQ = a_pKVZ ? a_pKVZ->CastSymbol<const MLQ>("MLQ") : TNULL;
  TASSERT(TNULL != pMLQ);
  const TBOOL bLoaded = pMLQ ? LoadTextures(pMLQ, *a_pKVZ) : MaterialLibraryFail(m_oName.GetString(), "has no table \"MLQ\"");
  if (a_pKVZ) a_pKVZ->Close();
  return bLoaded;
}

TBOOL AMaterialLibrary::IsSafeOverrideName(const char* a_szName)
{
  if (!a_szName || !a_szName[0]) return TFALSE;
  if (a_szName[0] == '\\' || a_szName[0] == '/') return TFALSE;
  if (strchr(a_szName, ':')) return TFALSE;
  // Two dots are refused wherever they stand, so "..\wood.dds" fails and so does "wood..dds",
  // while "walls\wood.dds" passes.
  return strstr(a_szName, "..") == TNULL;
}

TUINT8* AMaterialLibrary::ReadOverride(const char* a_szName, TUINT32& a_ruiSize)
{
  if (ms_iTextureOverrides == 0 || !TFileManager::GetSingleton()) return TNULL;
  if (!IsSafeOverrideName(a_szName))
  {
    TUtil::Log(TUtil::LogType_Error, "AMaterialLibrary: the texture name '%s' cannot name an override\n", a_szName);
    return TNULL;
  }
  TString8 oPath(TEXTURE_OVERRIDES_FOLDER);
  oPath += a_szName;
  // A name may use either separator: "walls/wood.dds" becomes "Data\Textures\walls\wood.dds".
  for (TINT32 i = 0; i < oPath.Length(); i++)
    if (oPath[i] == '/') oPath[i] = '\\';

  TFile* pFile = TFile::Create(oPath, TFILEMODE_READ);
  if (!pFile) return TNULL;
  TUINT8* pData = TNULL;
  const TUINT32 uiSize = pFile->GetSize();
  // An override the heap cannot hold is refused, as a missing one.
  if (uiSize > 0 && !(pData = new (std::nothrow) TUINT8[uiSize]))
    TUtil::Log(TUtil::LogType_Error, "%s: %u bytes are more than the memory can hold, not read\n", oPath.GetString(), uiSize);
  // A short read counts as no override: the buffer is freed and the null result makes LoadTextures
  // take the image of the table.
  if (pData && pFile->Read(pData, uiSize) != uiSize)
  {
    delete[] pData;
    pData = TNULL;
  }
  pFile->Destroy();
  // The size is set even when the data is null, so the caller must test the pointer before it uses
  // the size.
  a_ruiSize = uiSize;
  return pData;
}

namespace {

// A texture decoded from a copy of the image, both in the current global
// block; null when the image cannot be decoded, or when the block cannot
// hold them (a_rbHeld false then).
T2Texture* CopyTexture(const TUINT8* a_pSource, TUINT32 a_uiSize, TBOOL& a_rbHeld)
{
  TUINT8* pData = new (std::nothrow) TUINT8[a_uiSize];
  T2Texture* pTexture = pData ? new (std::nothrow) T2Texture : TNULL;
  // Tells the two null results apart: false means there was no memory, true with a null result
  // means that the image could not be decoded.
  a_rbHeld = pTexture != TNULL;
  if (!pTexture)
  {
    delete[] pData;
    return TNULL;
  }
  memcpy(pData, a_pSource, a_uiSize);
  pTexture->SetData(pData, a_uiSize);
  if (SUCCEEDED(pTexture->Load())) return pTexture;
  delete pTexture;
  return TNULL;
}

}  // namespace

TBOOL AMaterialLibrary::LoadTextures(const MLQ* a_pMLQ, const TKVZ& a_rFile)
{
  // Checked before DestroyTextures, so a damaged table leaves the entries of an earlier load as
  // they were.
  if (const char* szProblem = CheckTable(a_pMLQ, a_rFile)) return MaterialLibraryFail(m_oName.GetString(), szProblem);
  DestroyTextures();

  // What the library keeps comes from the renderer's block; files are opened
  // outside it, since the file layer keeps caches of its own.
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  TMemory::MemBlock* pBlock = pRenderer ? pRenderer->GetMemBlock() : TNULL;
  // The two helpers work as a pair around each allocation that the library keeps. Without a
  // renderer block both do nothing, and memory comes from the block in force.
  auto UseBlock = [pBlock]() { return pBlock ? TMemory::GetMemory()->SetGlobalBlock(pBlock) : TNULL; };
  auto RestoreBlock = [pBlock](TMemory::MemBlock* a_pPrevious) {
    if (pBlock) TMemory::GetMemory()->SetGlobalBlock(a_pPrevious);
  };

  const TINT32 iNumTextures = a_pMLQ->iNumTextures;
  TMemory::MemBlock* pPrevious = UseBlock();
  m_pTextures = iNumTextures > 0 ? new TextureEntry[iNumTextures] : TNULL;
  m_iNumTextures = m_pTextures ? iNumTextures : 0;
  RestoreBlock(pPrevious);

  for (TINT32 i = 0; i < m_iNumTextures; i++)
  {
    const TexInfo* pTexInfo = &a_pMLQ->pTexInfos.Get()[i];
    TextureEntry& rEntry = m_pTextures[i];
    TASSERT_TEXT(pTexInfo->eFormat == TTEX_FMT_WIN_DDS, "pTexInfo->eFormat == TTEX_FMT_WIN_DDS", "No support of other texture types");
    pPrevious = UseBlock();
    rEntry.m_oName = pTexInfo->szFileName.Get();
    RestoreBlock(pPrevious);
    // The entry stays, with its name and a null texture, so entry indices still match the record
    // numbers of the table.
    if (pTexInfo->eFormat != TTEX_FMT_WIN_DDS) continue;

    TUINT32 uiOverrideSize = 0;
    // Called outside the renderer's block, because this buffer is temporary: CopyTexture makes its
    // own copy and the buffer is freed right after.
    TUINT8* pOverride = ReadOverride(rEntry.m_oName.GetString(), uiOverrideSize);
    const TUINT8* pSource = pOverride ? pOverride : pTexInfo->pData.Get();
    const TUINT32 uiSize = pOverride ? uiOverrideSize : pTexInfo->uiDataSize;

    pPrevious = UseBlock();
    TBOOL bHeld = TFALSE;
    rEntry.m_pTexture = CopyTexture(pSource, uiSize, bHeld);
    RestoreBlock(pPrevious);
    delete[] pOverride;
    // A texture the block cannot hold is left out, as one that cannot be decoded.
    if (!bHeld)
      TUtil::Log(TUtil::LogType_Error, "AMaterialLibrary: the texture '%s' of '%s' is more than the memory can hold, not loaded\n",
                 rEntry.m_oName.GetString(), m_oName.GetString());
    else if (!rEntry.m_pTexture)
      TUtil::Log(TUtil::LogType_Error, "AMaterialLibrary: the texture '%s' of '%s' cannot be decoded\n", rEntry.m_oName.GetString(),
                 m_oName.GetString());
  }
  // Textures that were left out do not make the load fail. Callers must expect entries whose
  // m_pTexture is null.
  return TTRUE;
}

void AMaterialLibrary::DestroyTextures()
{
  delete[] m_pTextures;
  m_pTextures = TNULL;
  m_iNumTextures = 0;
}

TINT32 AMaterialLibrary::FindTextureIndex(const char* a_szName) const
{
  if (!a_szName) return -1;
  for (TINT32 i = 0; i < m_iNumTextures; i++)
    if (T2String8::CompareNoCase(m_pTextures[i].m_oName.GetString(), a_szName) == 0) return i;
  return -1;
}

AMaterialLibrary::TextureEntry* AMaterialLibrary::GetTexture(TUINT32 a_uiIndex) const
{
  if (!TVERIFY_TEXT(a_uiIndex < TUINT32(m_iNumTextures), "a_uiIndex < m_iNumTextures", "TASSERT")) return TNULL;
  return &m_pTextures[a_uiIndex];
}
