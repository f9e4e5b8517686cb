/*
 * Keeps a table of texture entries whose positions serve as the GUI's texture IDs, and turns
 * Netpbm files into engine textures. Asking for a name creates an unbound entry; RefreshTextures
 * later binds it through the renderer, which the entries reach by way of the factory's display
 * context. Removed entries leave a null slot so that the other IDs stay put, and PlaceEntry fills
 * such slots again. LoadTextureFile is separate from the table: its result gets an ID only through
 * AddEngineTexture or ReplaceTexture.
 */
#include "Plugins/PGUI/PGUITRTextureFactory.h"

#include <cstring>

#include "Core/TMemory.h"
#include "File/TFile.h"
#include "GUI/T2GUIRenderer.h"
#include "Plugins/PGUI/PGUITRDisplayContext.h"
#include "Render/TRenderInterface.h"
#include "Render/TTextureFactory.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(PGUITRTextureFactory, TGUITextureFactory, 0, 1)

namespace {

TBOOL PnmIsSpace(TUINT8 a_uiChar)
{
  return a_uiChar == ' ' || a_uiChar == '\t' || a_uiChar == '\n' || a_uiChar == '\r' || a_uiChar == '\v' || a_uiChar == '\f';
}

// A decimal number of at most 10 characters ended by one whitespace
// character; false when the data ends first or something else stands there.
TBOOL PnmReadNumber(const TUINT8* a_pData, TUINT32 a_uiSize, TUINT32& a_rPos, TINT64& a_rValue)
{
  TINT64 iValue = 0;
  TUINT32 uiDigits = 0;
  while (a_rPos < a_uiSize && a_pData[a_rPos] >= '0' && a_pData[a_rPos] <= '9')
  {
    // Ten digits keep the value at 9999999999 or below, which a TINT64 holds without overflow.
    if (++uiDigits > 10) return TFALSE;
    iValue = iValue * 10 + (a_pData[a_rPos] - '0');
    a_rPos++;
  }
  if (uiDigits == 0 || a_rPos >= a_uiSize || !PnmIsSpace(a_pData[a_rPos])) return TFALSE;
  // Just one whitespace character is skipped, because after the last header number the pixels
  // begin, and a first pixel byte of 10 or 32 would otherwise be lost as a space.
  a_rPos++;
  a_rValue = iValue;
  return TTRUE;
}

TBOOL PnmIsPowerOfTwo(TINT64 a_iValue)
{
  // A power of two has a single bit set: 64 & 63 is 0, but 96 & 95 is 64. Zero would pass the bit
  // test, so it is excluded first.
  return a_iValue > 0 && (a_iValue & (a_iValue - 1)) == 0;
}

// Whether the name stays inside the data folder.
TBOOL PnmIsRelativeName(const char* a_szName)
{
  if (!a_szName || !a_szName[0] || a_szName[0] == '/' || a_szName[0] == '\\' || strchr(a_szName, ':')) return TFALSE;
  const char* p = a_szName;
  while (*p)
  {
    const size_t uiLength = strcspn(p, "/\\");
    // Only a whole path part of two dots is refused: "x/../y" fails, "a..b" passes.
    if (uiLength == 2 && p[0] == '.' && p[1] == '.') return TFALSE;
    p += uiLength;
    if (*p) p++;
  }
  return TTRUE;
}

}  // namespace

PGUITRTextureFactory::Image::~Image()
{
  if (pPixels) TFree(pPixels);
}

PGUITRTextureFactory::PGUITRTextureFactory() : m_aTextures(10, 0), m_pDisplayContext(TNULL) {}

// Deleting the entries destroys their materials through the display context, so that must still be
// alive here, or have been set to null before.
PGUITRTextureFactory::~PGUITRTextureFactory()
{
  for (TINT32 i = 0; i < m_aTextures.Size(); i++) delete m_aTextures[i];
  m_aTextures.Clear();
}

T2GUIRenderer* PGUITRTextureFactory::GetRenderer() const
{
  return m_pDisplayContext ? m_pDisplayContext->GetRenderer() : TNULL;
}

void PGUITRTextureFactory::SetDisplayContext(PGUITRDisplayContext* a_pContext)
{
  m_pDisplayContext = a_pContext;
  for (TINT32 i = 0; i < m_aTextures.Size(); i++) delete m_aTextures[i];
  // IDs handed out before this call mean nothing afterwards; the names have to be asked for again.
  m_aTextures.Clear();
  if (m_aTextures.GetNumAllocElements() < 200) m_aTextures.Resize(200);
}

// Takes ownership of the entry. The first null slot is used before the table grows: with IDs 0, 1
// and 2 in use and 1 removed, the next entry gets 1. On a full table the entry is deleted, so the
// caller must not touch it after the call.
TUINT16 PGUITRTextureFactory::PlaceEntry(PGUITRTexture* a_pEntry)
{
  for (TINT32 i = 0; i < m_aTextures.Size(); i++)
  {
    if (!m_aTextures[i])
    {
      m_aTextures[i] = a_pEntry;
      return TUINT16(i);
    }
  }
  // The last index is the "none" value.
  if (!TVERIFY(m_aTextures.Size() < TINT32(NO_TEXTURE)))
  {
    delete a_pEntry;
    return NO_TEXTURE;
  }
  m_aTextures.Push(a_pEntry);
  return TUINT16(m_aTextures.Size() - 1);
}

TUINT16 PGUITRTextureFactory::GetTextureID(const TPString8& a_rName)
{
  return AddTexture(a_rName);
}

TUINT16 PGUITRTextureFactory::AddTexture(const TPString8& a_rName)
{
  const TUINT16 uiFound = FindTextureID(a_rName);
  if (uiFound != NO_TEXTURE) return uiFound;
  // The new entry has no material and a size of -1 until RefreshTextures binds it.
  return PlaceEntry(new PGUITRTexture(this, a_rName));
}

TUINT16 PGUITRTextureFactory::FindTextureID(const TPString8& a_rName)
{
  for (TINT32 i = 0; i < m_aTextures.Size(); i++)
    if (m_aTextures[i] && m_aTextures[i]->GetName() == a_rName) return TUINT16(i);
  return NO_TEXTURE;
}

PGUITRTexture* PGUITRTextureFactory::GetEntry(TUINT16 a_uiID) const
{
  return IsValidTexture(a_uiID) ? m_aTextures[a_uiID] : TNULL;
}

const TPString8& PGUITRTextureFactory::GetTextureName(TUINT16 a_uiID)
{
  // The return type is a reference, so the answer for an invalid ID must outlive the call.
  static const TPString8 s_oNone;
  PGUITRTexture* pEntry = GetEntry(a_uiID);
  return pEntry ? pEntry->GetName() : s_oNone;
}

TUINT16 PGUITRTextureFactory::GetTextureWidth(TUINT16 a_uiID)
{
  PGUITRTexture* pEntry = GetEntry(a_uiID);
  return pEntry ? TUINT16(pEntry->GetWidth()) : 0;
}

TUINT16 PGUITRTextureFactory::GetTextureHeight(TUINT16 a_uiID)
{
  PGUITRTexture* pEntry = GetEntry(a_uiID);
  return pEntry ? TUINT16(pEntry->GetHeight()) : 0;
}

TBOOL PGUITRTextureFactory::TestTextureFlags(TUINT16 a_uiID, TUINT32 a_uiMask)
{
  PGUITRTexture* pEntry = GetEntry(a_uiID);
  return pEntry && (pEntry->GetFlags() & a_uiMask) != 0;
}

void PGUITRTextureFactory::SetTextureFlags(TUINT16 a_uiID, TUINT32 a_uiMask, TBOOL a_bOn)
{
  if (PGUITRTexture* pEntry = GetEntry(a_uiID)) pEntry->SetFlags(a_bOn ? (pEntry->GetFlags() | a_uiMask) : (pEntry->GetFlags() & ~a_uiMask));
}

TUINT16 PGUITRTextureFactory::GetNextTextureID(TUINT16 a_uiID)
{
  // With three slots, 0 gives 1, 1 gives 2, and 2 gives NO_TEXTURE. Null slots are returned too.
  // The comparison is signed so that an empty table gives -1 here and not a huge number.
  return TINT32(a_uiID) < m_aTextures.Size() - 1 ? TUINT16(a_uiID + 1) : NO_TEXTURE;
}

TBOOL PGUITRTextureFactory::IsValidTexture(TUINT16 a_uiID) const
{
  const TINT16 iID = TINT16(a_uiID);
  return iID >= 0 && iID < m_aTextures.Size() && m_aTextures[iID] != TNULL;
}

// Needed again after the loaded libraries change, since an entry looks its texture up only in
// Bind.
void PGUITRTextureFactory::RefreshTextures()
{
  for (TINT32 i = 0; i < m_aTextures.Size(); i++)
    if (m_aTextures[i]) m_aTextures[i]->Bind();
}

TUINT16 PGUITRTextureFactory::AddEngineTexture(TTexture* a_pTexture)
{
  PGUITRTexture* pEntry = new PGUITRTexture(this, TPString8());
  T2GUIRenderer* pRenderer = GetRenderer();
  // The entry owns the material but not the texture, which stays with the caller even after
  // RemoveTexture. A null texture still takes an ID, with size -1.
  pEntry->SetMaterial(pRenderer && a_pTexture ? pRenderer->CreateMaterial(a_pTexture) : TNULL, a_pTexture ? TINT32(a_pTexture->GetWidth()) : -1,
                      a_pTexture ? TINT32(a_pTexture->GetHeight()) : -1);
  return PlaceEntry(pEntry);
}

void PGUITRTextureFactory::ReplaceTexture(TUINT16 a_uiID, TTexture* a_pTexture)
{
  // Ownership of the texture passes to the entry only when the ID is valid; otherwise it stays
  // with the caller.
  if (PGUITRTexture* pEntry = GetEntry(a_uiID)) pEntry->ReplaceTexture(a_pTexture);
}

void PGUITRTextureFactory::RemoveTexture(TUINT16 a_uiID)
{
  if (!IsValidTexture(a_uiID)) return;
  delete m_aTextures[a_uiID];
  m_aTextures[a_uiID] = TNULL;
}

PGUITRTexture* PGUITRTextureFactory::GetTexture(const TPString8& a_rName)
{
  return GetEntry(GetTextureID(a_rName));
}

TBOOL PGUITRTextureFactory::DecodeImage(const TUINT8* a_pData, TUINT32 a_uiSize, Image& a_rImage)
{
  if (!a_pData || a_uiSize <= 1 || a_pData[0] != 'P') return TFALSE;
  TUINT32 uiBytesPerPixel;
  switch (a_pData[1])
  {
    case '5': uiBytesPerPixel = 1; break;
    case '6': uiBytesPerPixel = 3; break;
    case '7': uiBytesPerPixel = 4; break;
    default: return TFALSE;
  }
  // The magic's line, then every comment line.
  TUINT32 uiPos = 2;
  while (uiPos < a_uiSize && a_pData[uiPos] != '\n') uiPos++;
  if (uiPos < a_uiSize) uiPos++;
  while (uiPos < a_uiSize && a_pData[uiPos] == '#')
  {
    while (uiPos < a_uiSize && a_pData[uiPos] != '\n') uiPos++;
    if (uiPos < a_uiSize) uiPos++;
  }
  TINT64 iWidth = 0, iHeight = 0, iMaximum = 0;
  if (!PnmReadNumber(a_pData, a_uiSize, uiPos, iWidth) || !PnmReadNumber(a_pData, a_uiSize, uiPos, iHeight) ||
      !PnmReadNumber(a_pData, a_uiSize, uiPos, iMaximum))
    return TFALSE;
  // With the power-of-two rule the largest side under the limit is 16384, so an image has at most
  // 268435456 pixels, or 1073741824 bytes at four bytes each.
  if (!PnmIsPowerOfTwo(iWidth) || !PnmIsPowerOfTwo(iHeight) || iWidth > MAX_IMAGE_SIZE || iHeight > MAX_IMAGE_SIZE) return TFALSE;
  const TUINT64 uiPixels = TUINT64(iWidth) * TUINT64(iHeight);
  // PnmReadNumber leaves uiPos at most at a_uiSize, so the subtraction cannot wrap. Bytes after
  // the last pixel are ignored.
  if (TUINT64(a_uiSize - uiPos) < uiPixels * uiBytesPerPixel) return TFALSE;
  const TUINT8* pSource = a_pData + uiPos;

  // P5 and P7 keep 16 bits while every pixel's last byte is 0 or 255.
  TBOOL bWide = TFALSE;
  // In P6 the last byte is blue, not alpha, so those images skip the test and stay at 16 bits. In
  // P5 the grey value itself is tested.
  if (uiBytesPerPixel != 3)
    for (TUINT64 i = 0; i < uiPixels && !bWide; i++)
    {
      const TUINT8 uiLast = pSource[i * uiBytesPerPixel + uiBytesPerPixel - 1];
      bWide = uiLast != 0 && uiLast != 255;
    }

  const TUINT64 uiOutSize = uiPixels * (bWide ? 4 : 2);
  if (uiOutSize > 0x7FFFFFFFull) return TFALSE;
  TUINT8* pOut = static_cast<TUINT8*>(TMalloc(TUINT32(uiOutSize)));
  if (!pOut) return TFALSE;
  for (TUINT64 i = 0; i < uiPixels; i++)
  {
    const TUINT8* p = pSource + i * uiBytesPerPixel;
    if (bWide)
    {
      // A grey P5 pixel becomes grey with its value as alpha.
      TUINT8* q = pOut + i * 4;
      if (uiBytesPerPixel == 1)
        q[0] = q[1] = q[2] = q[3] = p[0];
      else
        memcpy(q, p, 4);
      continue;
    }
    TUINT16 uiPixel;
    if (uiBytesPerPixel == 1)
      uiPixel = TUINT16((p[0] / 8) * 1057 | (p[0] != 0 ? 0x8000 : 0));
    else
    {
      // Red takes the low five bits, then green, then blue, with alpha in the top bit. An opaque
      // 255, 128, 0 gives 31 | (16 << 5) = 0x021F, then 0x821F.
      uiPixel = TUINT16((p[0] / 8) | ((p[1] / 8) << 5) | ((p[2] / 8) << 10));
      if (uiBytesPerPixel == 3 || p[3] >= 128) uiPixel |= 0x8000;
    }
    // Written byte by byte, low byte first, so the result does not depend on the host's byte
    // order.
    pOut[i * 2] = TUINT8(uiPixel);
    pOut[i * 2 + 1] = TUINT8(uiPixel >> 8);
  }
  // Nothing in a_rImage changes before this point, so a refused image leaves the old content
  // whole.
  if (a_rImage.pPixels) TFree(a_rImage.pPixels);
  a_rImage.iWidth = TINT32(iWidth);
  a_rImage.iHeight = TINT32(iHeight);
  a_rImage.eFormat = bWide ? TTEXTURERESOURCEFORMAT_R8G8B8A8 : TTEXTURERESOURCEFORMAT_R5G5B5A1;
  a_rImage.pPixels = pOut;
  a_rImage.uiSize = TUINT32(uiOutSize);
  return TTRUE;
}

TTexture* PGUITRTextureFactory::LoadTextureFile(const char* a_szName, TINT32* a_piWidth, TINT32* a_piHeight)
{
  if (!PnmIsRelativeName(a_szName)) return TNULL;
  TString8 oPath = m_strFolder;
  if (oPath.Length() > 0) oPath += "/";
  oPath += a_szName;
  TFile* pFile = TFile::Create(oPath, 1);
  if (!pFile) return TNULL;
  const TUINT32 uiSize = pFile->GetSize();
  TUINT8* pData = uiSize > 0 ? static_cast<TUINT8*>(TTryMemalign(uiSize, 16)) : TNULL;
  if (uiSize > 0 && !pData) TUtil::Log(TUtil::LogType_Error, "%s: %u bytes are more than the memory can hold, not read\n", oPath.GetString(), uiSize);
  // The count really read goes to DecodeImage, so a short read is measured against the bytes that
  // arrived. An empty file leaves pData null and is refused.
  const TUINT32 uiRead = pData ? pFile->Read(pData, uiSize) : 0;
  pFile->Destroy();
  // Its destructor frees the pixels on each return below, with or without a texture.
  Image oImage;
  const TBOOL bDecoded = pData && DecodeImage(pData, uiRead, oImage);
  if (pData) TFree(pData);
  if (!bDecoded) return TNULL;

  TRenderInterface* pRender = TRenderInterface::GetSingleton();
  TTextureFactory* pFactory =
      pRender ? static_cast<TTextureFactory*>(pRender->GetSystemResource(TRenderInterface::SYSRESOURCE_TEXTUREFACTORY)) : TNULL;
  if (!pFactory) return TNULL;
  TTexture* pTexture = pFactory->CreateEx(oImage.pPixels, oImage.uiSize, TUINT32(oImage.iWidth), TUINT32(oImage.iHeight), 1, oImage.eFormat, 0);
  if (!pTexture) return TNULL;
  pTexture->SetAddressing(ADDRESSINGMODE_CLAMP);
  // The sizes are written only on success; on null the caller's values stay as they were.
  if (a_piWidth) *a_piWidth = oImage.iWidth;
  if (a_piHeight) *a_piHeight = oImage.iHeight;
  return pTexture;
}
