/*
 * Makes texture objects and registers them by name with the factory. A file texture is looked up
 * first and may be shared, while the memory, extended and decoded-image paths ask for a new object
 * on each call and name it from a prefix and a counter. All four paths get a blank object from
 * CreateTextureResource, fill it with the matching create method and then register it. The
 * counters are static, so they run on across all factories.
 */
#include "Platform/DX8/TTextureFactoryHAL.h"

#include <cstdio>
#include <cstring>

#include "Platform/DX8/TTextureResourceHAL.h"
#include "Render/TRenderInterface.h"

namespace Vorlen {

TDEFINE_CLASS_NOINIT(TTextureFactoryHAL)
TDEFINE_CLASS_RECORD(TTextureFactoryHAL, TTextureFactory, 0, 1)

TObject* TTextureFactoryHAL::CreateTObject()
{
  void* pMem = ::operator new(sizeof(TTextureFactoryHAL));
  memset(pMem, 0, sizeof(TTextureFactoryHAL));
  return new (pMem) TTextureFactoryHAL();
}

// The caller provides the storage, which must be aligned and hold at least
// sizeof(TTextureFactoryHAL) bytes; its old contents are wiped.
TObject* TTextureFactoryHAL::CreateTObjectInPlace(void* a_pMem)
{
  memset(a_pMem, 0, sizeof(TTextureFactoryHAL));
  return new (a_pMem) TTextureFactoryHAL();
}

TUINT32 TTextureFactoryHAL::ms_uiNumFromMemory = 0;
TUINT32 TTextureFactoryHAL::ms_uiNumEx = 0;
TUINT32 TTextureFactoryHAL::ms_uiNumFromT2Texture = 0;

namespace {

// "mtex:" or "t2tx:" and eight hexadecimal digits at most.
constexpr size_t kGeneratedNameSize = 16;

// Counts up before printing, so the first name ends in 1 and the 26th "mtex:" name of a counter is
// "mtex:1a". The longest takes 5 + 8 characters and a terminator, 14 of the 16 bytes.
void MakeName(char (&a_rName)[kGeneratedNameSize], const char* a_szPrefix, TUINT32& a_ruiCounter)
{
  a_ruiCounter++;
  snprintf(a_rName, sizeof(a_rName), "%s%x", a_szPrefix, a_ruiCounter);
}

}  // namespace

TTextureFactoryHAL::TTextureFactoryHAL() = default;

TTextureFactoryHAL::~TTextureFactoryHAL() = default;

TTexture* TTextureFactoryHAL::CreateTextureResource()
{
  // The factory's own renderer wins; the singleton only stands in when none is set.
  TRenderInterface* pRenderer = GetRenderer() ? GetRenderer() : TRenderInterface::GetSingleton();
  if (!pRenderer) return TNULL;
  TResource* pResource = pRenderer->CreateResource(TClass::Find("TTextureResourceHAL", TNULL), TNULL, this);
  return static_cast<TTexture*>(pResource);
}

TTexture* TTextureFactoryHAL::CreateTextureFromFile(const char* a_szFileName, TUINT32 a_uiTextureFlags)
{
  // On a hit the flags argument is ignored, and the texture keeps those it was created with.
  if (TTexture* pFound = FindTexture(a_szFileName)) return pFound;

  TTexture* pTexture = CreateTextureResource();
  if (!pTexture) return TNULL;
  pTexture->Create(a_szFileName, a_uiTextureFlags);
  // Validation reads the file name from the registry.
  RegisterTexture(a_szFileName, pTexture);
  pTexture->Validate();
  return pTexture;
}

TTexture* TTextureFactoryHAL::CreateTextureFromMemory(const void* a_pData, TUINT32 a_uiDataSize, TUINT32 a_uiTextureFlags,
                                                      TUINT32 a_uiWidth, TUINT32 a_uiHeight)
{
  char szName[kGeneratedNameSize];
  MakeName(szName, "mtex:", ms_uiNumFromMemory);

  TTexture* pTexture = CreateTextureResource();
  // The counter has already moved on, so a failure here leaves a gap in the numbering.
  if (!pTexture) return TNULL;
  pTexture->Create(a_pData, a_uiDataSize, a_uiTextureFlags, a_uiWidth, a_uiHeight);
  RegisterTexture(szName, pTexture);
  return pTexture;
}

TTexture* TTextureFactoryHAL::CreateEx(const void* a_pData, TUINT32 a_uiDataSize, TUINT32 a_uiWidth, TUINT32 a_uiHeight,
                                       TUINT32 a_uiMipLevels, TTEXTURERESOURCEFORMAT a_eFormat, TUINT32 a_uiCreateFlags)
{
  char szName[kGeneratedNameSize];
  MakeName(szName, "mtex:", ms_uiNumEx);

  TTexture* pTexture = CreateTextureResource();
  if (!pTexture) return TNULL;
  pTexture->CreateEx(a_pData, a_uiDataSize, a_uiWidth, a_uiHeight, a_uiMipLevels, a_eFormat, a_uiCreateFlags);
  RegisterTexture(szName, pTexture);
  return pTexture;
}

TTexture* TTextureFactoryHAL::CreateFromT2Texture(T2Texture* a_pTexture)
{
  char szName[kGeneratedNameSize];
  MakeName(szName, "t2tx:", ms_uiNumFromT2Texture);

  TTexture* pTexture = CreateTextureResource();
  if (!pTexture) return TNULL;
  pTexture->CreateFromT2Texture(a_pTexture);
  RegisterTexture(szName, pTexture);
  return pTexture;
}

}  // namespace Vorlen
