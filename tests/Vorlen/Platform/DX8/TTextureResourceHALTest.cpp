/*
 * Checks textures made by the DX8 factory from raw memory, image files and decoded images, by
 * comparing the device texture behind each one with expected formats, bytes, sizes and level
 * counts. A test creates a texture through the factory, casts it to its DX8 type and reads the
 * pixels back through a lock. Injected device failures and an assertion counter cover the error
 * paths, where the tests distinguish an invalid texture, which is tried again at the next
 * validation, from a valid one that has no device texture. Names such as "mtex:1" come from static
 * counters, so they depend on the order of creation within a test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Fixtures/ImageFiles.h"
#include "Platform/DX8/T2Texture.h"
#include "Platform/DX8/TTextureFactoryHAL.h"
#include "Platform/DX8/TTextureResourceHAL.h"
#include "TDisplayFixture.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

namespace {

// Fixture for the tests below: it supplies a fresh factory and helpers that look through a texture
// at its Direct3D object.
class TextureHAL : public dx8test::TDisplayTest
{
protected:
  void SetUp() override
  {
    // The base set-up comes first, because the factory is made on what it prepares.
    dx8test::TDisplayTest::SetUp();
    m_pFactory = MakeTextureFactory();
    // The counters are static and outlive a test. Without this reset, the lookups of "mtex:1" and
    // "t2tx:1" would depend on which tests ran earlier in the process.
    TTextureFactoryHAL::ms_uiNumFromMemory = 0;
    TTextureFactoryHAL::ms_uiNumEx = 0;
    TTextureFactoryHAL::ms_uiNumFromT2Texture = 0;
  }

  // An unchecked downcast: it holds only for textures whose real type is TTextureResourceHAL, as
  // the tests expect of those made by the factory.
  static TTextureResourceHAL* HAL(TTexture* a_pTexture) { return static_cast<TTextureResourceHAL*>(a_pTexture); }

  // Level 0 of the device texture, row by row, as stored.
  std::vector<std::vector<TUINT8>> Rows(TTexture* a_pTexture, TUINT32 a_uiRowBytes)
  {
    std::vector<std::vector<TUINT8>> aRows;
    IDirect3DTexture8* pTexture = HAL(a_pTexture)->GetD3DTexture();
    // The ASSERT macros need a function returning void, so the failure is only recorded here. The
    // return below then keeps the null pointer from being used, and the caller gets no rows.
    EXPECT_NE(pTexture, nullptr);
    if (!pTexture) return aRows;
    D3DSURFACE_DESC oDesc;
    pTexture->GetLevelDesc(0, &oDesc);
    D3DLOCKED_RECT oLocked;
    EXPECT_EQ(pTexture->LockRect(0, &oLocked, nullptr, D3DLOCK_READONLY), D3D_OK);
    for (UINT y = 0; y < oDesc.Height; y++)
    {
      // Rows are Pitch bytes apart, which can be more than the pixels fill. Only a_uiRowBytes are
      // copied, so padding with undefined content stays out of the comparisons; the count must not
      // exceed the pitch.
      const TUINT8* pRow = static_cast<const TUINT8*>(oLocked.pBits) + y * oLocked.Pitch;
      aRows.emplace_back(pRow, pRow + a_uiRowBytes);
    }
    pTexture->UnlockRect(0);
    return aRows;
  }

  // Needs a texture that has a device texture; there is no null check.
  static D3DFORMAT Format(TTexture* a_pTexture)
  {
    D3DSURFACE_DESC oDesc;
    HAL(a_pTexture)->GetD3DTexture()->GetLevelDesc(0, &oDesc);
    return oDesc.Format;
  }

  TTextureFactoryHAL* m_pFactory = nullptr;
};

}  // namespace

TEST_F(TextureHAL, RawMemoryInTheFiveLayouts)
{
  struct Case
  {
    TTEXTURERESOURCEFORMAT eFormat;
    std::vector<TUINT8> aSource;  // two pixels
    D3DFORMAT eD3DFormat;
    std::vector<TUINT8> aExpected;
  };
  // Pixels are 32-bit ARGB values stored low byte first: 0x80112233 becomes the bytes 33 22 11 80,
  // which is the order expected from the DDS case.
  const std::vector<TUINT32> aDDSPixels = {0x80112233u, 0xFF445566u};
  const std::vector<TUINT8> aDDS = dx8test::MakeDDS(2, 1, aDDSPixels);
  // Each source has R in the lowest bits or first byte, and the device formats have B there, so R
  // and B trade places. In 5551, the bytes 1F 80 are 0x801F, with A and full R; R moves to bits
  // 10-14, giving 0xFC00, stored as 00 FC. In 4444, 0x4321 has R 1, G 2, B 3, A 4 and becomes
  // 0x4123, stored as 23 41. The 888 layout has no alpha, so its fourth byte is filled with FF.
  const Case aCases[] = {
    {TTEXTURERESOURCEFORMAT_R8G8B8A8, {0x11, 0x22, 0x33, 0x44, 0xAA, 0xBB, 0xCC, 0xDD}, D3DFMT_A8R8G8B8,
     {0x33, 0x22, 0x11, 0x44, 0xCC, 0xBB, 0xAA, 0xDD}},
    {TTEXTURERESOURCEFORMAT_R8G8B8, {0x10, 0x20, 0x30, 0x01, 0x02, 0x03}, D3DFMT_X8R8G8B8, {0x30, 0x20, 0x10, 0xFF, 0x03, 0x02, 0x01, 0xFF}},
    {TTEXTURERESOURCEFORMAT_R5G5B5A1, {0x1F, 0x80, 0xE0, 0x03}, D3DFMT_A1R5G5B5, {0x00, 0xFC, 0xE0, 0x03}},
    {TTEXTURERESOURCEFORMAT_R4G4B4A4, {0x0F, 0xF0, 0x21, 0x43}, D3DFMT_A4R4G4B4, {0x00, 0xFF, 0x23, 0x41}},
    {TTEXTURERESOURCEFORMAT_DDS, aDDS, D3DFMT_A8R8G8B8, {0x33, 0x22, 0x11, 0x80, 0x66, 0x55, 0x44, 0xFF}},
  };
  for (const Case& c : aCases)
  {
    TTexture* pTexture = m_pFactory->CreateEx(c.aSource.data(), TUINT32(c.aSource.size()), 2, 1, 1, c.eFormat, 0);
    ASSERT_NE(pTexture, nullptr);
    EXPECT_TRUE(pTexture->IsValid()) << c.eFormat;
    // The flags are the same for every layout: the layout passed to CreateEx does not show in
    // them.
    EXPECT_EQ(pTexture->GetTextureFlags(), TTexture::FLAGS_RESOURCEFORMAT);
    EXPECT_EQ(Format(pTexture), c.eD3DFormat) << c.eFormat;
    // The expected size sets how many bytes of the single row are read, 4 for two 16-bit pixels
    // and 8 for two 32-bit ones.
    EXPECT_EQ(Rows(pTexture, TUINT32(c.aExpected.size()))[0], c.aExpected) << c.eFormat;
    EXPECT_EQ(pTexture->GetWidth(), 2u);
    EXPECT_EQ(pTexture->GetHeight(), 1u);
  }
}

TEST_F(TextureHAL, RowsFollowTheLockedPitch)
{
  // 3 x 2 pixels of 16 bits: rows of 6 bytes, padded to 8 in the texture.
  const TUINT16 aSource[6] = {0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006};
  TTexture* pTexture = m_pFactory->CreateEx(aSource, sizeof(aSource), 3, 2, 1, TTEXTURERESOURCEFORMAT_R5G5B5A1, 0);
  ASSERT_NE(HAL(pTexture)->GetD3DTexture(), nullptr);
  TTexture::LOCKSTATE oLock;
  ASSERT_TRUE(pTexture->Lock(oLock));
  EXPECT_EQ(oLock.iPitch, 8);
  const TUINT8* pBits = static_cast<const TUINT8*>(oLock.pBits);
  // The source is packed and the texture is not. Pixel (0, 1) is source element 3, at byte 6, but
  // lies at byte 8 of the texture: 0x0004 is expected there as 0x1000. Copying both rows as one
  // block would put it in the padding.
  for (int y = 0; y < 2; y++)
  {
    for (int x = 0; x < 3; x++)
    {
      TUINT16 uiPixel;
      // Copied out rather than read through a cast pointer, which avoids alignment and aliasing
      // trouble.
      memcpy(&uiPixel, pBits + y * oLock.iPitch + x * 2, 2);
      // R in bits 0-4 becomes R in bits 10-14.
      EXPECT_EQ(uiPixel, TUINT16(aSource[y * 3 + x] << 10)) << x << ", " << y;
    }
  }
  pTexture->Unlock();
  EXPECT_EQ(HAL(pTexture)->GetNumLocks(), 0);

  // The 888 layout reads 3 bytes a pixel and writes 4.
  const TUINT8 aRGB[3 * 3 * 3] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27};
  pTexture = m_pFactory->CreateEx(aRGB, sizeof(aRGB), 3, 3, 1, TTEXTURERESOURCEFORMAT_R8G8B8, 0);
  const auto aRows = Rows(pTexture, 12);
  // Row 2 starts at source byte 2 * 3 * 3 = 18, which holds 19, 20, 21; with R and B swapped and
  // alpha filled in, it begins 21, 20, 19, FF.
  EXPECT_EQ(aRows[2], (std::vector<TUINT8>{21, 20, 19, 0xFF, 24, 23, 22, 0xFF, 27, 26, 25, 0xFF}));
}

TEST_F(TextureHAL, MemoryTooSmallForItsSizeIsRefused)
{
  testsupport::TAssertCounter oCounter;
  // 2 x 2 pixels of 4 bytes need 16 bytes, so 12 are too few. The factory still returns an object,
  // but one that is invalid and has no device texture.
  const TUINT8 aSource[12] = {};
  TTexture* pTexture = m_pFactory->CreateEx(aSource, sizeof(aSource), 2, 2, 1, TTEXTURERESOURCEFORMAT_R8G8B8A8, 0);
  EXPECT_EQ(oCounter.Count(), 1);
  EXPECT_FALSE(pTexture->IsValid());
  EXPECT_EQ(HAL(pTexture)->GetD3DTexture(), nullptr);
}

TEST_F(TextureHAL, UnknownFormatsAreRefused)
{
  // 16 bytes are enough for 2 x 2 pixels at 4 bytes each, so the size cannot be the reason for the
  // refusal.
  const TUINT8 aSource[16] = {};
  for (TUINT32 uiFormat : {0u, 6u})
  {
    testsupport::TAssertCounter oCounter;
    TTexture* pTexture = m_pFactory->CreateEx(aSource, sizeof(aSource), 2, 2, 1, TTEXTURERESOURCEFORMAT(uiFormat), 0);
    ASSERT_NE(pTexture, nullptr);
    EXPECT_TRUE(oCounter.Saw("Unknown format!")) << uiFormat;
    // Created and valid are separate states: a refused format leaves the resource created, which
    // is what allows a later Validate to try again.
    EXPECT_TRUE(pTexture->IsCreated());
    EXPECT_FALSE(pTexture->IsValid());
    EXPECT_EQ(HAL(pTexture)->GetD3DTexture(), nullptr);
    // Tried again at the next validation.
    oCounter.Clear();
    EXPECT_FALSE(pTexture->Validate());
    EXPECT_TRUE(oCounter.Saw("Unknown format!"));
  }
}

TEST_F(TextureHAL, MipChains)
{
  std::vector<TUINT8> aSource(16 * 8 * 4, 0x7F);
  struct Case
  {
    TUINT32 uiMipLevels;
    TUINT32 uiCreateFlags;
    DWORD uiLevels;
  };
  // A 16 x 8 texture has a full chain of 16x8, 8x4, 4x2, 2x1 and 1x1, so 5 levels. Zero levels
  // asks for all of them, other counts are taken as given, and create flag 1 gives the full chain
  // even when one level is asked for.
  for (const Case& c : {Case{0, 0, 5}, Case{1, 0, 1}, Case{3, 0, 3}, Case{1, 1, 5}})
  {
    TTexture* pTexture = m_pFactory->CreateEx(aSource.data(), TUINT32(aSource.size()), 16, 8, c.uiMipLevels, TTEXTURERESOURCEFORMAT_R8G8B8A8,
                                              c.uiCreateFlags);
    ASSERT_NE(HAL(pTexture)->GetD3DTexture(), nullptr);
    EXPECT_EQ(HAL(pTexture)->GetD3DTexture()->GetLevelCount(), c.uiLevels) << c.uiMipLevels << " " << c.uiCreateFlags;
    EXPECT_EQ(pTexture->GetWidth(), 16u);
    EXPECT_EQ(pTexture->GetHeight(), 8u);
  }
}

TEST_F(TextureHAL, TheInvalidTextureIsOpaqueMagenta)
{
  TUINT16 aWords[64];
  // R and B are both 0xF, so swapping them leaves the word unchanged and the device texture holds
  // the same 0xFF0F.
  for (TUINT16& ruiWord : aWords) ruiWord = 0xFF0F;
  TTexture* pTexture = m_pFactory->CreateTextureFromMemory(aWords, sizeof(aWords), 0x11, 8, 8);
  ASSERT_NE(pTexture, nullptr);
  EXPECT_TRUE(pTexture->IsValid());
  EXPECT_EQ(Format(pTexture), D3DFMT_A4R4G4B4);
  EXPECT_EQ(HAL(pTexture)->GetD3DTexture()->GetLevelCount(), 4u);
  // A 0xF, R 0xF, G 0, B 0xF.
  const auto aRows = Rows(pTexture, 16);
  // Each pixel is put together from two bytes, low byte first.
  for (const auto& rRow : aRows)
    for (size_t i = 0; i < rRow.size(); i += 2) EXPECT_EQ(rRow[i] | (rRow[i + 1] << 8), 0xFF0F);
  // The lower levels are filtered from it.
  D3DLOCKED_RECT oLocked;
  // Level 3 of the chain 8, 4, 2, 1 is a single pixel, so one 16-bit word is all there is to read.
  ASSERT_EQ(HAL(pTexture)->GetD3DTexture()->LockRect(3, &oLocked, nullptr, D3DLOCK_READONLY), D3D_OK);
  TUINT16 uiPixel;
  memcpy(&uiPixel, oLocked.pBits, 2);
  EXPECT_EQ(uiPixel, 0xFF0F);
  HAL(pTexture)->GetD3DTexture()->UnlockRect(3);
  EXPECT_EQ(m_pFactory->FindTexture("mtex:1"), pTexture);
}

TEST_F(TextureHAL, TextureFlagsChooseTheLayout)
{
  const TUINT8 aRGBA[4] = {0x11, 0x22, 0x33, 0x44};
  TTexture* pTexture = m_pFactory->CreateTextureFromMemory(aRGBA, sizeof(aRGBA), 0x20, 1, 1);
  EXPECT_EQ(Format(pTexture), D3DFMT_A8R8G8B8);
  EXPECT_EQ(Rows(pTexture, 4)[0], (std::vector<TUINT8>{0x33, 0x22, 0x11, 0x44}));

  const TUINT16 uiWord = 0x801F;
  pTexture = m_pFactory->CreateTextureFromMemory(&uiWord, 2, 0x08, 1, 1);
  EXPECT_EQ(Format(pTexture), D3DFMT_A1R5G5B5);

  // Other layout bits: an image file in memory.
  const std::vector<TUINT8> aDDS = dx8test::MakeDDS(4, 2, std::vector<TUINT32>(8, 0xFF00FF00u));
  // Width and height are passed as 0 and come from the image itself: 4 x 2 gives the levels 4x2,
  // 2x1 and 1x1.
  pTexture = m_pFactory->CreateTextureFromMemory(aDDS.data(), TUINT32(aDDS.size()), 0, 0, 0);
  ASSERT_NE(HAL(pTexture)->GetD3DTexture(), nullptr);
  EXPECT_EQ(pTexture->GetWidth(), 4u);
  EXPECT_EQ(HAL(pTexture)->GetImageInfo().ImageFileFormat, D3DXIFF_DDS);
  EXPECT_EQ(HAL(pTexture)->GetD3DTexture()->GetLevelCount(), 3u);

  // A file that cannot be read: printed, valid without a device texture.
  testsupport::TAssertCounter oCounter;
  const TUINT8 aJunk[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  pTexture = m_pFactory->CreateTextureFromMemory(aJunk, sizeof(aJunk), 0, 0, 0);
  EXPECT_TRUE(oCounter.Saw("D3D Error"));
  EXPECT_TRUE(pTexture->IsValid());
  EXPECT_EQ(HAL(pTexture)->GetD3DTexture(), nullptr);
}

TEST_F(TextureHAL, GeneratedNames)
{
  const TUINT8 aPixel[4] = {};
  TTexture* pFromMemory = m_pFactory->CreateTextureFromMemory(aPixel, 4, 0x20, 1, 1);
  TTexture* pEx = m_pFactory->CreateEx(aPixel, 4, 1, 1, 1, TTEXTURERESOURCEFORMAT_R8G8B8A8, 0);
  // Both operations count from 1 on their own: the newest "mtex:1" is found.
  EXPECT_EQ(m_pFactory->FindTexture("mtex:1"), pEx);
  m_pRenderer->DestroyResource(pEx);
  m_pRenderer->FlushDyingResources();
  // The older texture kept its name while the newer one hid it, and is found again once the newer
  // one is gone.
  EXPECT_EQ(m_pFactory->FindTexture("mtex:1"), pFromMemory);

  // One texture from this operation exists already, so these eight bring the counter to 9. The
  // next one is number 10, written in hexadecimal as "a".
  for (int i = 0; i < 8; i++) m_pFactory->CreateTextureFromMemory(aPixel, 4, 0x20, 1, 1);
  TTexture* pTenth = m_pFactory->CreateTextureFromMemory(aPixel, 4, 0x20, 1, 1);
  EXPECT_EQ(m_pFactory->FindTexture("mtex:a"), pTenth);
  EXPECT_EQ(pTenth->Parent(), m_pFactory);

  // The counter is written in full: no name is cut.
  TTextureFactoryHAL::ms_uiNumEx = 0xFFFFFFFEu;
  // The counter is raised before it is used, so 0xFFFFFFFE yields the name with ffffffff, the
  // longest a 32-bit counter can give.
  TTexture* pLast = m_pFactory->CreateEx(aPixel, 4, 1, 1, 1, TTEXTURERESOURCEFORMAT_R8G8B8A8, 0);
  EXPECT_EQ(m_pFactory->FindTexture("mtex:ffffffff"), pLast);
}

TEST_F(TextureHAL, TexturesFromFiles)
{
  const std::vector<TUINT8> aDDS = dx8test::MakeDDS(4, 4, std::vector<TUINT32>(16, 0xFF102030u));
  // Written in lower case but requested as "Grass.DDS", so the lookup of the file has to ignore
  // case.
  FILE* pFile = fopen("grass.dds", "wb");
  ASSERT_NE(pFile, nullptr);
  fwrite(aDDS.data(), 1, aDDS.size(), pFile);
  fclose(pFile);

  TTexture* pTexture = m_pFactory->CreateTextureFromFile("Grass.DDS", 0x20);
  ASSERT_NE(pTexture, nullptr);
  EXPECT_TRUE(pTexture->IsValid());
  EXPECT_NE(HAL(pTexture)->GetD3DTexture(), nullptr);
  EXPECT_EQ(pTexture->GetWidth(), 4u);
  EXPECT_EQ(pTexture->GetTextureFlags(), 0x20u);
  // File textures get create flag 1, the flag that gives the full chain in MipChains.
  EXPECT_EQ(HAL(pTexture)->GetCreateFlags(), 1u);
  // Full chain from the file's own size.
  EXPECT_EQ(HAL(pTexture)->GetD3DTexture()->GetLevelCount(), 3u);

  // The same name again: the same texture, the flags ignored.
  EXPECT_EQ(m_pFactory->CreateTextureFromFile("Grass.DDS", 0x08), pTexture);
  EXPECT_EQ(pTexture->GetTextureFlags(), 0x20u);

  // PPM names and missing files make valid textures without a device texture.
  testsupport::TAssertCounter oCounter;
  for (const char* szName : {"sky.ppm", "SKY2.PpM"})
  {
    TTexture* pPPM = m_pFactory->CreateTextureFromFile(szName, 0);
    EXPECT_TRUE(pPPM->IsValid());
    EXPECT_EQ(HAL(pPPM)->GetD3DTexture(), nullptr);
    EXPECT_EQ(pPPM->GetWidth(), 0u);
    EXPECT_EQ(pPPM->GetHeight(), 0u);
  }
  // This test writes neither PPM file, yet nothing is reported, while the missing DDS below prints
  // an error. PPM names are therefore recognised before any load is tried.
  EXPECT_EQ(oCounter.Count(), 0);
  TTexture* pMissing = m_pFactory->CreateTextureFromFile("missing.dds", 0);
  EXPECT_TRUE(pMissing->IsValid());
  EXPECT_EQ(HAL(pMissing)->GetD3DTexture(), nullptr);
  EXPECT_TRUE(oCounter.Saw("D3D Error"));

  // The name must end in ".ppm", in either case and with the dot; a bare extension is enough.
  EXPECT_TRUE(TTextureResourceHAL::IsPPM(".PPM"));
  EXPECT_FALSE(TTextureResourceHAL::IsPPM("ppm"));
  EXPECT_FALSE(TTextureResourceHAL::IsPPM("a.ppmx"));
}

TEST_F(TextureHAL, DDSInMemoryThatFailsIsTriedAgain)
{
  testsupport::TAssertCounter oCounter;
  // 200 zero bytes are no image, but leave room for the real one copied in later: 128 bytes of DDS
  // header and 4 * 4 * 4 = 64 of pixels make 192.
  std::vector<TUINT8> aFile(200, 0);
  TTexture* pTexture = m_pFactory->CreateEx(aFile.data(), TUINT32(aFile.size()), 4, 4, 0, TTEXTURERESOURCEFORMAT_DDS, 0);
  EXPECT_TRUE(oCounter.Saw("D3D Error"));
  // Unlike a bad image given to CreateTextureFromMemory, which leaves a valid texture, a bad DDS
  // given to CreateEx leaves an invalid one that can recover.
  EXPECT_FALSE(pTexture->IsValid());

  // The memory now holds an image: the size asks again and finds it.
  const std::vector<TUINT8> aDDS = dx8test::MakeDDS(4, 4, std::vector<TUINT32>(16, 0xFFFFFFFFu));
  // The same buffer has to be overwritten, because the texture reads the caller's memory again
  // when it validates. That memory must stay alive and in place as long as the texture may need
  // it.
  memcpy(aFile.data(), aDDS.data(), aDDS.size());
  EXPECT_EQ(pTexture->GetWidth(), 4u);
  EXPECT_TRUE(pTexture->IsValid());
}

TEST_F(TextureHAL, LockAndUnlock)
{
  const TUINT8 aRGBA[16] = {};
  TTexture* pTexture = m_pFactory->CreateEx(aRGBA, sizeof(aRGBA), 2, 2, 1, TTEXTURERESOURCEFORMAT_R8G8B8A8, 0);
  TTexture::LOCKSTATE oLock;
  ASSERT_TRUE(pTexture->Lock(oLock));
  EXPECT_EQ(oLock.iPitch, 8);
  EXPECT_EQ(HAL(pTexture)->GetNumLocks(), 1);

  // A failing lock: reported, the count stays.
  testsupport::TAssertCounter oCounter;
  // Makes only the next LockRect call fail; later calls work again.
  D3D8Layer::FailNext("LockRect", D3DERR_INVALIDCALL);
  EXPECT_FALSE(pTexture->Lock(oLock));
  EXPECT_TRUE(oCounter.Saw("SUCCEEDED( hRes )"));
  EXPECT_TRUE(oCounter.Saw("Unable to lock texture!"));
  // Only successful locks are counted, so a caller whose Lock returned false must not call Unlock.
  // The one Unlock below pairs with the first lock.
  EXPECT_EQ(HAL(pTexture)->GetNumLocks(), 1);
  pTexture->Unlock();
  EXPECT_EQ(HAL(pTexture)->GetNumLocks(), 0);

  // No device texture: nothing to lock, and an unlock without a lock is reported.
  oCounter.Clear();
  TTexture* pPPM = m_pFactory->CreateTextureFromFile("x.ppm", 0);
  EXPECT_FALSE(pPPM->Lock(oLock));
  pPPM->Unlock();
  EXPECT_TRUE(oCounter.Saw("m_iNumLocks != 0"));
}

TEST_F(TextureHAL, DeviceFailuresLeaveValidTexturesWithoutPixels)
{
  testsupport::TAssertCounter oCounter;
  const TUINT8 aRGBA[4] = {};
  D3D8Layer::FailNext("IDirect3DDevice8::CreateTexture", D3DERR_OUTOFVIDEOMEMORY);
  TTexture* pTexture = m_pFactory->CreateEx(aRGBA, 4, 1, 1, 1, TTEXTURERESOURCEFORMAT_R8G8B8A8, 0);
  EXPECT_TRUE(oCounter.Saw("D3D Error"));
  // A failed CreateTexture counts as done, so the texture is valid and callers must still check
  // for a null device texture.
  EXPECT_TRUE(pTexture->IsValid());
  EXPECT_EQ(HAL(pTexture)->GetD3DTexture(), nullptr);

  // A level that cannot be locked gets no pixels; the texture is made again later.
  oCounter.Clear();
  D3D8Layer::FailNext("LockRect", D3DERR_INVALIDCALL);
  pTexture = m_pFactory->CreateEx(aRGBA, 4, 1, 1, 1, TTEXTURERESOURCEFORMAT_R8G8B8A8, 0);
  EXPECT_FALSE(pTexture->IsValid());
  EXPECT_EQ(HAL(pTexture)->GetD3DTexture(), nullptr);
  // The injected failure has been used up, so this attempt can lock the level and fill it from the
  // same source memory.
  EXPECT_TRUE(pTexture->Validate());
  EXPECT_NE(HAL(pTexture)->GetD3DTexture(), nullptr);
}

TEST_F(TextureHAL, DestroyingReleasesTheDeviceTextureAndTheName)
{
  // Counts are compared with this baseline, since the device may already hold resources of its
  // own.
  const UINT uiBefore = D3D8Layer::GetLiveResourceCount(Device());
  const TUINT8 aRGBA[4] = {};
  TTexture* pTexture = m_pFactory->CreateEx(aRGBA, 4, 1, 1, 1, TTEXTURERESOURCEFORMAT_R8G8B8A8, 0);
  EXPECT_EQ(D3D8Layer::GetLiveResourceCount(Device()), uiBefore + 1);
  Destroy(pTexture);
  EXPECT_EQ(D3D8Layer::GetLiveResourceCount(Device()), uiBefore);
  EXPECT_EQ(m_pFactory->FindTexture("mtex:1"), nullptr);

  // Invalidated and validated again: made anew from the same memory.
  pTexture = m_pFactory->CreateEx(aRGBA, 4, 1, 1, 1, TTEXTURERESOURCEFORMAT_R8G8B8A8, 0);
  pTexture->Invalidate();
  EXPECT_EQ(HAL(pTexture)->GetD3DTexture(), nullptr);
  EXPECT_TRUE(pTexture->Validate());
  EXPECT_NE(HAL(pTexture)->GetD3DTexture(), nullptr);

  // A lost device leaves textures alone.
  IDirect3DTexture8* pD3DTexture = HAL(pTexture)->GetD3DTexture();
  // Both calls return true without doing anything to the device texture, unlike Invalidate above,
  // which releases it. Comparing the pointers shows that it was not made again.
  EXPECT_TRUE(pTexture->TryInvalidate());
  EXPECT_TRUE(pTexture->TryValidate());
  EXPECT_EQ(HAL(pTexture)->GetD3DTexture(), pD3DTexture);
  EXPECT_TRUE(pTexture->IsValid());
}

TEST_F(TextureHAL, DecodedImages)
{
  const std::vector<TUINT8> aDDS = dx8test::MakeDDS(8, 4, std::vector<TUINT32>(32, 0xFF808080u));
  T2Texture oImage;
  TUINT8* pData = new TUINT8[aDDS.size()];
  memcpy(pData, aDDS.data(), aDDS.size());
  // The image takes over the array, so it is not deleted here.
  oImage.SetData(pData, TUINT32(aDDS.size()));
  ASSERT_EQ(oImage.Load(), S_OK);
  ASSERT_NE(oImage.GetD3DTexture(), nullptr);
  EXPECT_EQ(oImage.GetWidth(), 8u);
  EXPECT_EQ(oImage.GetHeight(), 4u);
  EXPECT_EQ(oImage.GetMipLevels(), 1u);
  // Taken after Load, so it includes the image's own device texture.
  const UINT uiLive = D3D8Layer::GetLiveResourceCount(Device());

  TTexture* pTexture = m_pFactory->CreateFromT2Texture(&oImage);
  ASSERT_NE(pTexture, nullptr);
  EXPECT_EQ(m_pFactory->FindTexture("t2tx:1"), pTexture);
  EXPECT_TRUE(pTexture->IsValid());
  // The device texture is shared, not copied.
  EXPECT_EQ(HAL(pTexture)->GetD3DTexture(), oImage.GetD3DTexture());
  EXPECT_EQ(pTexture->GetWidth(), 8u);
  EXPECT_EQ(HAL(pTexture)->GetCreateFlags(), 0u);

  // The wrapping texture goes without the image's texture.
  Destroy(pTexture);
  EXPECT_EQ(D3D8Layer::GetLiveResourceCount(Device()), uiLive);
  ASSERT_NE(oImage.GetD3DTexture(), nullptr);

  oImage.Unload();
  EXPECT_EQ(D3D8Layer::GetLiveResourceCount(Device()), uiLive - 1);
  void* pLeft = nullptr;
  TUINT32 uiSize = 0;
  oImage.GetData(pLeft, uiSize);
  EXPECT_EQ(pLeft, nullptr);
  // Unload drops the data pointer but keeps the size, so a nonzero size does not mean that data is
  // present.
  EXPECT_EQ(uiSize, TUINT32(aDDS.size()));
  // A second Unload, with nothing left to free, has to be harmless.
  oImage.Unload();

  // A cube map or a volume is handed out as its own kind only: a texture
  // made from one has no 2D device texture (a valid texture without pixels).
  using namespace d3dxfiles;
  Bytes aCubeData;
  // Six faces of one 32-bit pixel each, told apart by the face number in the lowest byte.
  for (int i = 0; i < 6; i++) Append(aCubeData, Words({DWORD(0xFF000000 | i)}));
  const Bytes aCube = DDS(1, 1, 1, 1, kCaps2Cube, kDDSX8R8G8B8, aCubeData);
  // 2 x 1 x 2 pixels of 16 bits take 8 bytes.
  const Bytes aVolume = DDS(2, 1, 2, 1, kCaps2Volume, kDDSR5G6B5, Bytes(8, 0x5A));
  for (const Bytes* pFile : {&aCube, &aVolume})
  {
    T2Texture oOther;
    TUINT8* pOtherData = new TUINT8[pFile->size()];
    memcpy(pOtherData, pFile->data(), pFile->size());
    oOther.SetData(pOtherData, TUINT32(pFile->size()));
    ASSERT_EQ(oOther.Load(), S_OK);
    const bool bCube = pFile == &aCube;
    EXPECT_EQ(oOther.GetD3DTexture(), nullptr);
    EXPECT_EQ(oOther.GetD3DCubeTexture() != nullptr, bCube);
    EXPECT_EQ(oOther.GetD3DVolumeTexture() != nullptr, !bCube);
    TTexture* pOtherTexture = m_pFactory->CreateFromT2Texture(&oOther);
    ASSERT_NE(pOtherTexture, nullptr);
    EXPECT_EQ(HAL(pOtherTexture)->GetD3DTexture(), nullptr);
    // Destroyed before oOther leaves scope, so the wrapping texture never outlives the image it
    // was made from.
    Destroy(pOtherTexture);
  }

  // Loading without data is reported and fails.
  testsupport::TAssertCounter oCounter;
  T2Texture oEmpty;
  // Failure codes of type HRESULT are negative.
  EXPECT_LT(oEmpty.Load(), 0);
  EXPECT_TRUE(oCounter.Saw("m_pData != TNULL && m_uiDataSize != 0"));
}
