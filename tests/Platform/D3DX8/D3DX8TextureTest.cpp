/*
 * Runs the D3DX8 texture loaders and the mip filter on small image files built in memory, with
 * every expected pixel worked out by hand. The builder functions return whole DDS, TGA and BMP
 * files; the tests hand them to the loaders and read the texture back as A8R8G8B8 through the
 * fixture's Pixel helpers. Later tests cut, corrupt or inflate the same files and expect an error
 * code and a null texture. Textures must be released before a test ends, because the teardown
 * counts what is left on the device. Tests that lower the allocation limit must raise it again,
 * since it is not tied to a device.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "D3DX8DeviceFixture.h"
#include "D3D8/D3D8Format.h"
#include "D3D8/D3D8Layer.h"
#include "D3D8/D3D8Memory.h"
#include "D3DX8/D3DX8.h"
#include "Fixtures/ImageFiles.h"

using namespace d3dxfiles;

namespace {

// Reads pixels from the layer's own memory instead of locking, so the same helpers serve managed
// and default-pool textures. Tests own what they create and must release it themselves.
class D3DX8Texture : public D3DX8DeviceFixture
{
protected:
  void TearDown() override
  {
    // A device that was never created leaves nothing to count.
    if (m_pDevice)
    {
      // The count takes the device, so it comes before the base teardown. A texture, or a level
      // surface from GetSurfaceLevel, that a test forgot to release fails the test here.
      EXPECT_EQ(D3D8Layer::GetLiveResourceCount(m_pDevice), 0u);
    }
    D3DX8DeviceFixture::TearDown();
  }

  // Pixel x, y of a level as A8R8G8B8.
  static DWORD Pixel(IDirect3DSurface8* a_pSurface, UINT a_uiX, UINT a_uiY)
  {
    D3DSURFACE_DESC oDesc;
    a_pSurface->GetDesc(&oDesc);
    UINT uiPitch = 0;
    // The pitch comes back with the bits, because rows in memory may be longer than the pixels
    // they hold.
    const BYTE* pBits = D3D8Layer::GetSurfaceBits(a_pSurface, &uiPitch);
    // The whole level is decoded for a single pixel, since a block-compressed format has no
    // address for one pixel. The result is tightly packed, one DWORD per pixel, whatever the
    // source pitch.
    std::vector<DWORD> aPixels(oDesc.Width * oDesc.Height);
    EXPECT_TRUE(D3D8Format::DecodeImage(oDesc.Format, pBits, uiPitch, oDesc.Width, oDesc.Height, aPixels.data()));
    // Row by row without padding: in a level 4 wide, pixel 1, 1 is entry 1 * 4 + 1 = 5. The
    // coordinates are not checked against the size.
    return aPixels[a_uiY * oDesc.Width + a_uiX];
  }

  // Fetches the level's surface and passes it to the overload above.
  static DWORD Pixel(IDirect3DTexture8* a_pTexture, UINT a_uiLevel, UINT a_uiX, UINT a_uiY)
  {
    IDirect3DSurface8* pLevel = nullptr;
    EXPECT_EQ(a_pTexture->GetSurfaceLevel(a_uiLevel, &pLevel), D3D_OK);
    DWORD uiPixel = Pixel(pLevel, a_uiX, a_uiY);
    // GetSurfaceLevel added a reference; keeping it would show up in the teardown's count.
    pLevel->Release();
    return uiPixel;
  }

  // Asks level 0, which speaks for the whole texture because its levels share one format.
  static D3DFORMAT Format(IDirect3DTexture8* a_pTexture)
  {
    D3DSURFACE_DESC oDesc;
    a_pTexture->GetLevelDesc(0, &oDesc);
    return oDesc.Format;
  }

  // With the defaults, asks for the file's own size and format, a full mip chain and no colour key
  // (0 turns keying off). a_uiSize is used for both width and height. The box filter is named for
  // resizing and for mips, so expected values are plain averages.
  HRESULT Load(const Bytes& a_rFile, IDirect3DTexture8** a_ppTexture, D3DXIMAGE_INFO* a_pInfo = nullptr, UINT a_uiMips = D3DX_DEFAULT,
               D3DFORMAT a_eFormat = D3DFMT_UNKNOWN, D3DPOOL a_ePool = D3DPOOL_MANAGED, D3DCOLOR a_uiKey = 0, UINT a_uiSize = D3DX_DEFAULT)
  {
    return D3DXCreateTextureFromFileInMemoryEx(m_pDevice, a_rFile.data(), UINT(a_rFile.size()), a_uiSize, a_uiSize, a_uiMips, 0,
                                               a_eFormat, a_ePool, D3DX_FILTER_BOX, D3DX_FILTER_BOX, a_uiKey, a_pInfo, nullptr,
                                               a_ppTexture);
  }
};

// A 4x2 A8R8G8B8 image with its 2x1 level.
Bytes TwoLevelDDS()
{
  // The eight pixels of level 0, row by row. The lower row has alpha 0x80, so a mistaken row shows
  // at once.
  Bytes oData = Words({0xFF000000, 0xFF000010, 0xFF000020, 0xFF000030, 0x80100000, 0x80200000, 0x80300000, 0x80400000});
  // Blue and red are not the averages of level 0, so a test can tell a level copied from the file
  // from one that was filtered.
  Append(oData, Words({0xFF0000FF, 0xFFFF0000}));
  return DDS(4, 2, 1, 2, 0, kDDSA8R8G8B8, oData);
}

// A 3x3 R5G6B5 image: rows of 6 bytes in the file.
Bytes OddDDS()
{
  Bytes oData;
  // Shifts a five-bit field along by column: 0xF800 (pure red), 0x07C0, 0x003E. The three rows are
  // alike, so a wrong row pitch shows as a colour in the wrong column.
  for (int i = 0; i < 9; ++i) Put16(oData, DWORD(0xF800 >> (i % 3 * 5)));
  return DDS(3, 3, 1, 1, 0, kDDSR5G6B5, oData);
}

// An 8x8 DXT1 image: four blocks of red and blue.
Bytes DXT1DDS()
{
  Bytes oData;
  // The end colours are 0xF800 and 0x001F, low byte first. Index byte 0x44 is 01 00 01 00 in bits,
  // read from the low end: colour 0, 1, 0, 1.
  for (int i = 0; i < 4; ++i) Append(oData, Bytes{0x00, 0xF8, 0x1F, 0x00, 0x44, 0x44, 0x44, 0x44});  // columns red, blue, red, blue
  return DDS(8, 8, 1, 1, 0, kDDSDXT1, oData);
}

// Gives each face one solid blue, 0x20 apart: 0x00, 0x20, up to 0xA0. A solid colour survives
// averaging, so even the 1x1 level still tells which face it belongs to.
Bytes CubeDDS()
{
  Bytes oData;
  for (DWORD uiFace = 0; uiFace < 6; ++uiFace)
    for (int i = 0; i < 16; ++i) Put32(oData, 0xFF000000 | (uiFace * 0x20));
  return DDS(4, 4, 1, 1, kCaps2Cube, kDDSX8R8G8B8, oData);
}

// Two slices of sixteen L8 bytes, 0x10 and then 0x30, whose average of 0x20 occurs in neither
// slice.
Bytes VolumeDDS()
{
  Bytes oData(32, 0x10);
  for (size_t i = 16; i < oData.size(); ++i) oData[i] = 0x30;  // the second slice
  return DDS(4, 4, 2, 1, kCaps2Volume, kDDSL8, oData);
}

// 2x2, 32-bit with alpha, rows from the bottom: red, green / blue, white (transparent).
Bytes BottomUpTGA()
{
  // Pixels are stored blue, green, red, alpha. Descriptor 8 declares eight alpha bits and leaves
  // bit 0x20 clear, which puts the first stored row at the bottom.
  return TGA(2, 2, 2, 32, 8,
             Bytes{0x00, 0x00, 0xFF, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00});
}

// 3x1, 24-bit, one run of three pixels, rows from the top.
Bytes RunTGA() { return TGA(10, 3, 1, 24, 0x20, Bytes{0x82, 0x30, 0x20, 0x10}); }

// 2x1 colour-mapped: indices 1 and 0 into a two-entry 24-bit map.
Bytes MappedTGA() { return TGA(1, 2, 1, 8, 0x20, Bytes{1, 0}, Bytes{0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00}, 24); }

// 3x2 24-bit, rows of 9 bytes padded to 12, bottom row first.
Bytes RGBBMP()
{
  // The bottom row is red, green, blue in B, G, R order. The bytes of the top row all differ, so
  // swapped channels or a missed row pad would change the result.
  Bytes oRows = {0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0, 0, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0, 0, 0};
  return BMP(3, 2, 24, 0, Bytes(), oRows);
}

// 2x2 8-bit top-down, a palette of two.
Bytes PaletteBMP()
{
  Bytes oPalette = {0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00};  // blue, green
  // Two index bytes and two bytes of padding per row, as BMP rows fill multiples of four bytes.
  Bytes oRows = {0, 1, 0, 0, 1, 1, 0, 0};
  // The negative height marks the rows as stored from the top.
  return BMP(2, -2, 8, 0, oPalette, oRows, 2);
}

}  // namespace

// The reported format is the one stored in the file, not the one a texture would get: the 24-bit
// run reads R8G8B8 here, while loading it makes X8R8G8B8.
TEST_F(D3DX8Texture, ImageInformationDescribesEachKindOfFile)
{
  struct Case
  {
    const char* szName;
    Bytes oFile;
    UINT uiWidth, uiHeight, uiDepth, uiMips;
    D3DFORMAT eFormat;
    D3DRESOURCETYPE eType;
    D3DXIMAGE_FILEFORMAT eFile;
  };
  // Depth is 1 except for the volume, and the cube reports the size of one face. The numbers
  // follow the order width, height, depth, levels.
  const Case aCases[] = {
    {"dds", TwoLevelDDS(), 4, 2, 1, 2, D3DFMT_A8R8G8B8, D3DRTYPE_TEXTURE, D3DXIFF_DDS},
    {"dds 565", OddDDS(), 3, 3, 1, 1, D3DFMT_R5G6B5, D3DRTYPE_TEXTURE, D3DXIFF_DDS},
    {"dxt1", DXT1DDS(), 8, 8, 1, 1, D3DFMT_DXT1, D3DRTYPE_TEXTURE, D3DXIFF_DDS},
    {"dxt5", DDS(4, 4, 1, 1, 0, kDDSDXT5, Bytes(16, 0)), 4, 4, 1, 1, D3DFMT_DXT5, D3DRTYPE_TEXTURE, D3DXIFF_DDS},
    {"cube", CubeDDS(), 4, 4, 1, 1, D3DFMT_X8R8G8B8, D3DRTYPE_CUBETEXTURE, D3DXIFF_DDS},
    {"volume", VolumeDDS(), 4, 4, 2, 1, D3DFMT_L8, D3DRTYPE_VOLUMETEXTURE, D3DXIFF_DDS},
    {"tga", BottomUpTGA(), 2, 2, 1, 1, D3DFMT_A8R8G8B8, D3DRTYPE_TEXTURE, D3DXIFF_TGA},
    {"tga rle", RunTGA(), 3, 1, 1, 1, D3DFMT_R8G8B8, D3DRTYPE_TEXTURE, D3DXIFF_TGA},
    {"tga mapped", MappedTGA(), 2, 1, 1, 1, D3DFMT_P8, D3DRTYPE_TEXTURE, D3DXIFF_TGA},
    {"bmp", RGBBMP(), 3, 2, 1, 1, D3DFMT_R8G8B8, D3DRTYPE_TEXTURE, D3DXIFF_BMP},
    {"bmp palette", PaletteBMP(), 2, 2, 1, 1, D3DFMT_P8, D3DRTYPE_TEXTURE, D3DXIFF_BMP},
  };
  for (const Case& rCase : aCases)
  {
    // Names the case in any failure below, as the loop shares one set of checks.
    SCOPED_TRACE(rCase.szName);
    D3DXIMAGE_INFO oInfo = {};
    ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(rCase.oFile.data(), UINT(rCase.oFile.size()), &oInfo), D3D_OK);
    EXPECT_EQ(oInfo.Width, rCase.uiWidth);
    EXPECT_EQ(oInfo.Height, rCase.uiHeight);
    EXPECT_EQ(oInfo.Depth, rCase.uiDepth);
    EXPECT_EQ(oInfo.MipLevels, rCase.uiMips);
    EXPECT_EQ(oInfo.Format, rCase.eFormat);
    EXPECT_EQ(oInfo.ResourceType, rCase.eType);
    EXPECT_EQ(oInfo.ImageFileFormat, rCase.eFile);
  }
}

// Takes three layouts through the loader: 32-bit rows with a level of their own, 16-bit rows of
// odd width, and compressed blocks.
TEST_F(D3DX8Texture, DDSLevelsAreCopiedAndTheRestFiltered)
{
  IDirect3DTexture8* pTexture = nullptr;
  D3DXIMAGE_INFO oInfo = {};
  Bytes oFile = TwoLevelDDS();
  ASSERT_EQ(D3DXCreateTextureFromFileInMemory(m_pDevice, oFile.data(), UINT(oFile.size()), &pTexture), D3D_OK);
  // The file holds two levels, so the third has to be made by the loader.
  ASSERT_EQ(pTexture->GetLevelCount(), 3u);  // the full chain: 4x2, 2x1, 1x1
  EXPECT_EQ(Format(pTexture), D3DFMT_A8R8G8B8);
  EXPECT_EQ(Pixel(pTexture, 0, 3, 0), 0xFF000030u);
  EXPECT_EQ(Pixel(pTexture, 0, 1, 1), 0x80200000u);
  EXPECT_EQ(Pixel(pTexture, 1, 1, 0), 0xFFFF0000u);  // the file's own second level
  // Averages blue 0x0000FF and red 0xFF0000: 255 / 2 = 127.5, rounded up to 0x80. Filtering from
  // level 0 would give another colour, so this also shows that the chain continues from the file's
  // last level.
  EXPECT_EQ(Pixel(pTexture, 2, 0, 0), 0xFF800080u);  // the box of the second level
  pTexture->Release();

  // 16-bit rows are tight in the file and padded in the texture.
  oFile = OddDDS();
  // One level asked for, so nothing is filtered and the pixels come straight from the file.
  ASSERT_EQ(Load(oFile, &pTexture, &oInfo, 1), D3D_OK);
  EXPECT_EQ(pTexture->GetLevelCount(), 1u);
  EXPECT_EQ(Format(pTexture), D3DFMT_R5G6B5);
  EXPECT_EQ(Pixel(pTexture, 0, 0, 2), 0xFFFF0000u);
  // Column 2 has the same colour in each row. Were the 6-byte file rows read at a pitch of 8, row
  // 2 would start at byte 16 instead of 12 and the colours would slip.
  EXPECT_EQ(Pixel(pTexture, 0, 2, 2), 0xFF000000u | (Pixel(pTexture, 0, 2, 0) & 0xFFFFFF));
  EXPECT_EQ(oInfo.Format, D3DFMT_R5G6B5);
  pTexture->Release();

  // Block-compressed: the blocks as they are, then filtered levels below.
  oFile = DXT1DDS();
  ASSERT_EQ(Load(oFile, &pTexture), D3D_OK);
  // 8x8, 4x4, 2x2 and 1x1.
  ASSERT_EQ(pTexture->GetLevelCount(), 4u);
  EXPECT_EQ(Format(pTexture), D3DFMT_DXT1);
  IDirect3DSurface8* pLevel = nullptr;
  pTexture->GetSurfaceLevel(0, &pLevel);
  // The pixel data starts after the 4-byte magic and the 124-byte header, and four DXT1 blocks of
  // 8 bytes make 32. Comparing raw bytes proves the blocks were not decoded and compressed again.
  EXPECT_EQ(memcmp(D3D8Layer::GetSurfaceBits(pLevel, nullptr), oFile.data() + 128, 32), 0);
  pLevel->Release();
  EXPECT_EQ(Pixel(pTexture, 0, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(Pixel(pTexture, 0, 1, 0), 0xFF0000FFu);
  DWORD uiMixed = Pixel(pTexture, 1, 0, 0);  // red and blue averaged, through the block format
  // A five-bit channel cannot hold 128: the nearest steps expand to 123 and 132, so a tolerance of
  // 8 admits either.
  EXPECT_NEAR(double((uiMixed >> 16) & 0xFF), 128.0, 8.0);
  EXPECT_NEAR(double(uiMixed & 0xFF), 128.0, 8.0);
  pTexture->Release();
}

// Loads a cube and a volume through their own entry points, then checks that files of the wrong
// kind are turned away.
TEST_F(D3DX8Texture, CubeAndVolumeFilesMakeTheirTextures)
{
  Bytes oFile = CubeDDS();
  IDirect3DCubeTexture8* pCube = nullptr;
  ASSERT_EQ(D3DXCreateCubeTextureFromFileInMemory(m_pDevice, oFile.data(), UINT(oFile.size()), &pCube), D3D_OK);
  EXPECT_EQ(pCube->GetLevelCount(), 3u);
  for (UINT uiFace = 0; uiFace < 6; ++uiFace)
  {
    IDirect3DSurface8* pFace = nullptr;
    // Level 2 is the 1x1 level, which the file does not contain. Reading it tests the filtering
    // and the order of the faces together.
    ASSERT_EQ(pCube->GetCubeMapSurface(D3DCUBEMAP_FACES(uiFace), 2, &pFace), D3D_OK);
    EXPECT_EQ(Pixel(pFace, 0, 0), 0xFF000000u | (uiFace * 0x20)) << uiFace;
    pFace->Release();
  }
  pCube->Release();
  // A cube file lacking faces, or a plain image, makes no cube texture.
  Bytes oPartial = DDS(4, 4, 1, 1, 0x200 | 0x400, kDDSX8R8G8B8, Bytes(64, 0));
  // The flags 0x200 | 0x400 mean a cube map with just its +X face, and the 64 bytes are that one
  // 4x4 face.
  EXPECT_EQ(D3DXCreateCubeTextureFromFileInMemory(m_pDevice, oPartial.data(), UINT(oPartial.size()), &pCube), D3DXERR_INVALIDDATA);
  Bytes oPlain = TwoLevelDDS();
  EXPECT_EQ(D3DXCreateCubeTextureFromFileInMemory(m_pDevice, oPlain.data(), UINT(oPlain.size()), &pCube), D3DXERR_INVALIDDATA);
  // pCube still held the released cube before the two failing calls, so null here shows that a
  // failure clears the pointer.
  EXPECT_EQ(pCube, nullptr);

  oFile = VolumeDDS();
  IDirect3DVolumeTexture8* pVolume = nullptr;
  ASSERT_EQ(D3DXCreateVolumeTextureFromFileInMemory(m_pDevice, oFile.data(), UINT(oFile.size()), &pVolume), D3D_OK);
  ASSERT_EQ(pVolume->GetLevelCount(), 3u);  // 4x4x2, 2x2x1, 1x1x1
  D3DLOCKED_BOX oBox;
  ASSERT_EQ(pVolume->LockBox(0, &oBox, nullptr, D3DLOCK_READONLY), D3D_OK);
  // SlicePitch steps over the first slice; the second holds 0x30 throughout.
  EXPECT_EQ(static_cast<BYTE*>(oBox.pBits)[oBox.SlicePitch + 5], 0x30);
  pVolume->UnlockBox(0);
  ASSERT_EQ(pVolume->LockBox(1, &oBox, nullptr, D3DLOCK_READONLY), D3D_OK);
  // (0x10 + 0x30) / 2 = 0x20.
  EXPECT_EQ(static_cast<BYTE*>(oBox.pBits)[0], 0x20);  // the two slices averaged
  pVolume->UnlockBox(1);
  pVolume->Release();
}

// Walks through row order, run-length packets, palettes, grey images, bit fields and one-bit
// pixels, one level each, so that no filtering touches the pixels.
TEST_F(D3DX8Texture, TGAAndBMPDecodeToTheNearestSupportedFormat)
{
  IDirect3DTexture8* pTexture = nullptr;
  ASSERT_EQ(Load(BottomUpTGA(), &pTexture, nullptr, 1), D3D_OK);
  EXPECT_EQ(Format(pTexture), D3DFMT_A8R8G8B8);
  EXPECT_EQ(Pixel(pTexture, 0, 0, 0), 0xFF0000FFu);  // the file's last row is the top
  // Transparent white keeps its colour: zero alpha must not blacken a pixel when no colour key is
  // given.
  EXPECT_EQ(Pixel(pTexture, 0, 1, 0), 0x00FFFFFFu);
  EXPECT_EQ(Pixel(pTexture, 0, 0, 1), 0xFFFF0000u);
  EXPECT_EQ(Pixel(pTexture, 0, 1, 1), 0xFF00FF00u);
  pTexture->Release();

  D3DXIMAGE_INFO oInfo = {};
  ASSERT_EQ(Load(RunTGA(), &pTexture, &oInfo, 1), D3D_OK);
  EXPECT_EQ(oInfo.Format, D3DFMT_R8G8B8);
  EXPECT_EQ(Format(pTexture), D3DFMT_X8R8G8B8);  // 24-bit textures are not supported
  // The last pixel of the run, stored as 0x30, 0x20, 0x10 in blue, green, red order. Reading x = 2
  // shows that the packet was repeated to its end.
  EXPECT_EQ(Pixel(pTexture, 0, 2, 0), 0xFF102030u);
  pTexture->Release();

  ASSERT_EQ(Load(MappedTGA(), &pTexture, nullptr, 1), D3D_OK);
  // Index 1 selects the map's second entry, 00 FF 00, which is green; the next pixel's index 0
  // selects red.
  EXPECT_EQ(Pixel(pTexture, 0, 0, 0), 0xFF00FF00u);
  EXPECT_EQ(Pixel(pTexture, 0, 1, 0), 0xFFFF0000u);
  pTexture->Release();

  // Type 3 is uncompressed grey, which L8 can hold as it is; luminance decodes to three equal
  // channels.
  ASSERT_EQ(Load(TGA(3, 2, 1, 8, 0x20, Bytes{0x40, 0xC0}), &pTexture, nullptr, 1), D3D_OK);
  EXPECT_EQ(Format(pTexture), D3DFMT_L8);
  EXPECT_EQ(Pixel(pTexture, 0, 1, 0), 0xFFC0C0C0u);
  pTexture->Release();

  ASSERT_EQ(Load(RGBBMP(), &pTexture, nullptr, 1), D3D_OK);
  EXPECT_EQ(Pixel(pTexture, 0, 0, 1), 0xFFFF0000u);  // the file's first row is the bottom
  // The top row's third pixel, 77 88 99 in the file, reversed from blue, green, red.
  EXPECT_EQ(Pixel(pTexture, 0, 2, 0), 0xFF998877u);
  pTexture->Release();

  ASSERT_EQ(Load(PaletteBMP(), &pTexture, nullptr, 1), D3D_OK);
  EXPECT_EQ(Pixel(pTexture, 0, 1, 0), 0xFF00FF00u);  // top-down
  EXPECT_EQ(Pixel(pTexture, 0, 0, 0), 0xFF0000FFu);
  pTexture->Release();

  // Bit fields with alpha in a longer header; one-bit rows.
  Bytes oMasks = Words({0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000});
  // Compression 3 means bit fields, and the masks stand in the order red, green, blue, alpha. They
  // match A8R8G8B8, so the pixel must come through unchanged.
  Bytes oAlpha = BMP(1, 1, 32, 3, oMasks, Words({0x80102030}), 0, 56);
  ASSERT_EQ(Load(oAlpha, &pTexture, &oInfo, 1), D3D_OK);
  EXPECT_EQ(oInfo.Format, D3DFMT_A8R8G8B8);
  EXPECT_EQ(Pixel(pTexture, 0, 0, 0), 0x80102030u);
  pTexture->Release();
  // 0xA0 is 1010 0000 in bits, and the highest bit is the leftmost pixel: indices 1, 0, 1 into
  // black and white.
  Bytes oMono = BMP(3, 1, 1, 0, Bytes{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0}, Bytes{0xA0, 0, 0, 0}, 2);
  ASSERT_EQ(Load(oMono, &pTexture, nullptr, 1), D3D_OK);
  EXPECT_EQ(Pixel(pTexture, 0, 0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(pTexture, 0, 1, 0), 0xFF000000u);
  EXPECT_EQ(Pixel(pTexture, 0, 2, 0), 0xFFFFFFFFu);
  pTexture->Release();
}

// Varies one argument of Load at a time on small files, then repeats a plain load on a device with
// a size restriction.
TEST_F(D3DX8Texture, FormatSizeColourKeyAndPoolAreHonoured)
{
  IDirect3DTexture8* pTexture = nullptr;
  // A format asked for: pixels converted.
  ASSERT_EQ(Load(BottomUpTGA(), &pTexture, nullptr, 1, D3DFMT_A4R4G4B4), D3D_OK);
  EXPECT_EQ(Format(pTexture), D3DFMT_A4R4G4B4);
  // Full and zero channels survive the trip through four bits exactly, so no tolerance is needed.
  EXPECT_EQ(Pixel(pTexture, 0, 0, 1), 0xFFFF0000u);
  pTexture->Release();
  ASSERT_EQ(Load(BottomUpTGA(), &pTexture, nullptr, 1, D3DFMT_DXT5), D3D_OK);
  EXPECT_EQ(Format(pTexture), D3DFMT_DXT5);
  // Compares alpha alone. The block mixes four colours, which compression may alter, whereas alpha
  // 0 and 0xFF can both be stored exactly.
  EXPECT_EQ(Pixel(pTexture, 0, 1, 0) >> 24, 0u);
  EXPECT_EQ(Pixel(pTexture, 0, 0, 0) >> 24, 0xFFu);
  pTexture->Release();

  // Colour key: matching pixels become transparent black.
  ASSERT_EQ(Load(BottomUpTGA(), &pTexture, nullptr, 1, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, 0xFF00FF00), D3D_OK);
  // The key 0xFF00FF00 matches the opaque green pixel, and its alpha is cleared along with its
  // colour.
  EXPECT_EQ(Pixel(pTexture, 0, 1, 1), 0u);
  EXPECT_EQ(Pixel(pTexture, 0, 0, 1), 0xFFFF0000u);
  pTexture->Release();

  // Another size: resampled.
  ASSERT_EQ(Load(BottomUpTGA(), &pTexture, nullptr, 1, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, 0, 4), D3D_OK);
  D3DSURFACE_DESC oDesc;
  pTexture->GetLevelDesc(0, &oDesc);
  EXPECT_EQ(oDesc.Width, 4u);
  // Doubling 2x2 to 4x4 leaves the far corner inside the green source pixel.
  EXPECT_EQ(Pixel(pTexture, 0, 3, 3), 0xFF00FF00u);
  pTexture->Release();

  // A default-pool texture cannot be locked: its levels go in through a copy.
  ASSERT_EQ(Load(TwoLevelDDS(), &pTexture, nullptr, D3DX_DEFAULT, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT), D3D_OK);
  // Read through the layer's memory by Pixel, as a lock would be refused.
  EXPECT_EQ(Pixel(pTexture, 0, 3, 0), 0xFF000030u);
  EXPECT_EQ(Pixel(pTexture, 2, 0, 0), 0xFF800080u);
  pTexture->Release();

  // A device that wants powers of two.
  D3D8Layer::Script oScript = D3D8Layer::DefaultScript();
  // Set before the second device is created, so that this device is the one to report the
  // restriction.
  oScript.aAdapters[0].oHALCaps.TextureCaps |= D3DPTEXTURECAPS_POW2;
  D3D8Layer::SetScript(oScript);
  IDirect3DDevice8* pDevice = nullptr;
  D3DPRESENT_PARAMETERS oParameters = {};
  oParameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
  oParameters.Windowed = TRUE;
  ASSERT_EQ(m_pDirect3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &oParameters, &pDevice), D3D_OK);
  Bytes oFile = RGBBMP();
  ASSERT_EQ(D3DXCreateTextureFromFileInMemory(pDevice, oFile.data(), UINT(oFile.size()), &pTexture), D3D_OK);
  pTexture->GetLevelDesc(0, &oDesc);
  // The width of 3 is rounded up to 4, while the height of 2 is already a power of two.
  EXPECT_EQ(oDesc.Width, 4u);
  EXPECT_EQ(oDesc.Height, 2u);
  // The teardown counts resources of m_pDevice alone, so this texture and its device are released
  // by hand.
  pTexture->Release();
  pDevice->Release();
}

TEST_F(D3DX8Texture, FilterTextureFillsTheLevelsBelow)
{
  // The engine's fill: level 0 written by hand, the chain filtered.
  IDirect3DTexture8* pTexture = nullptr;
  // Zero levels asks for the full chain: 4x4, 2x2, 1x1.
  ASSERT_EQ(m_pDevice->CreateTexture(4, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture), D3D_OK);
  D3DLOCKED_RECT oLocked;
  ASSERT_EQ(pTexture->LockRect(0, &oLocked, nullptr, 0), D3D_OK);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
    {
      // Paints four 2x2 quadrants: black, red above; blue, magenta below. A box of level 1 then
      // covers a single colour and must reproduce it exactly.
      DWORD uiColour = (x < 2 ? 0xFF000000 : 0xFFFF0000) | (y < 2 ? 0 : 0x000000FF);
      // Rows are found by the pitch, which may be larger than the 16 bytes of pixels.
      memcpy(static_cast<BYTE*>(oLocked.pBits) + y * oLocked.Pitch + x * 4, &uiColour, 4);
    }
  pTexture->UnlockRect(0);
  ASSERT_EQ(D3DXFilterTexture(pTexture, nullptr, 0, D3DX_DEFAULT), D3D_OK);
  EXPECT_EQ(Pixel(pTexture, 1, 1, 0), 0xFFFF0000u);
  EXPECT_EQ(Pixel(pTexture, 1, 0, 1), 0xFF0000FFu);
  // Two of the four quadrants have red and two have blue: 2 * 255 / 4 = 127.5, rounded up to 0x80,
  // and no green.
  EXPECT_EQ(Pixel(pTexture, 2, 0, 0), 0xFF800080u);

  // The levels are 0 to 2, so a source level of 3 does not exist; the next calls try a null
  // texture and a number that names no filter.
  EXPECT_EQ(D3DXFilterTexture(pTexture, nullptr, 3, D3DX_FILTER_BOX), D3DERR_INVALIDCALL);
  EXPECT_EQ(D3DXFilterTexture(nullptr, nullptr, 0, D3DX_FILTER_BOX), D3DERR_INVALIDCALL);
  EXPECT_EQ(D3DXFilterTexture(pTexture, nullptr, 0, 99), D3DERR_INVALIDCALL);
  pTexture->Release();

  // The invalid texture of the engine: opaque magenta 4444 all the way down.
  ASSERT_EQ(m_pDevice->CreateTexture(8, 8, 0, 0, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED, &pTexture), D3D_OK);
  pTexture->LockRect(0, &oLocked, nullptr, D3DLOCK_NO_DIRTY_UPDATE | D3DLOCK_NOSYSLOCK);
  // Stored low byte first, the pair reads as 0xFF0F: alpha F, red F, green 0, blue F. The flat
  // index relies on rows of 8 * 2 = 16 bytes with no padding between them.
  for (int i = 0; i < 64; ++i) memcpy(static_cast<BYTE*>(oLocked.pBits) + i * 2, "\x0F\xFF", 2);
  pTexture->UnlockRect(0);
  ASSERT_EQ(D3DXFilterTexture(pTexture, nullptr, 0, D3DX_DEFAULT), D3D_OK);
  EXPECT_EQ(Pixel(pTexture, 3, 0, 0), 0xFFFF00FFu);
  pTexture->Release();
}

// Builds a real folder on disk, asks for a file under differently written names, then puts a pipe
// where a file is expected.
TEST_F(D3DX8Texture, FilesAreFoundWhateverTheirCaseAndSeparatorsAndOnlyRegularFilesAreRead)
{
  char szFolder[] = "/tmp/d3dx8testXXXXXX";
  // mkdtemp writes the chosen name over the X characters, which is why the path is a writable
  // array.
  ASSERT_NE(mkdtemp(szFolder), nullptr);
  std::string oFolder = szFolder;
  ASSERT_EQ(mkdir((oFolder + "/Data").c_str(), 0700), 0);
  std::string oPath = oFolder + "/Data/Grass.TGA";
  Bytes oFile = BottomUpTGA();
  FILE* pFile = fopen(oPath.c_str(), "wb");
  ASSERT_NE(pFile, nullptr);
  fwrite(oFile.data(), 1, oFile.size(), pFile);
  fclose(pFile);

  // Just the part below the temporary folder differs in case; the separators after it are
  // backslashes.
  std::string oAsked = oFolder + "\\DATA\\grass.tga";
  D3DXIMAGE_INFO oMissing = {};
  EXPECT_EQ(D3DXGetImageInfoFromFileA((oFolder + "/data/missing.tga").c_str(), &oMissing), D3DERR_NOTFOUND);
  D3DXIMAGE_INFO oInfo = {};
  ASSERT_EQ(D3DXGetImageInfoFromFileA(oAsked.c_str(), &oInfo), D3D_OK);
  EXPECT_EQ(oInfo.ImageFileFormat, D3DXIFF_TGA);
  IDirect3DTexture8* pTexture = nullptr;
  ASSERT_EQ(D3DXCreateTextureFromFileExA(m_pDevice, oAsked.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
                                         D3DPOOL_MANAGED, D3DX_FILTER_BOX, D3DX_FILTER_BOX, 0, &oInfo, nullptr, &pTexture),
            D3D_OK);
  // A 2x2 image has levels 2x2 and 1x1.
  EXPECT_EQ(pTexture->GetLevelCount(), 2u);
  pTexture->Release();
  EXPECT_EQ(D3DXCreateTextureFromFileA(m_pDevice, (oFolder + "/nothing.dds").c_str(), &pTexture), D3DERR_NOTFOUND);
  // The pointer still held the released texture, so the failed load must have cleared it.
  EXPECT_EQ(pTexture, nullptr);
  // A pipe in a texture's place is not there, and not waited on (a hang ends
  // the program).
  const std::string oPipe = oFolder + "/Data/Pipe.tga";
  // Opening a pipe for reading normally blocks until somebody writes to it, and nobody does here.
  ASSERT_EQ(mkfifo(oPipe.c_str(), 0600), 0);
  // SIGALRM ends the process by default, so a blocked open stops the run after 60 seconds.
  // alarm(0) below cancels it, or it would strike during a later test.
  alarm(60);
  EXPECT_EQ(D3DXGetImageInfoFromFileA((oFolder + "\\data\\pipe.TGA").c_str(), &oMissing), D3DERR_NOTFOUND);
  EXPECT_EQ(D3DXCreateTextureFromFileA(m_pDevice, oPipe.c_str(), &pTexture), D3DERR_NOTFOUND);
  alarm(0);
  EXPECT_EQ(pTexture, nullptr);

  // Files go before their folders, as rmdir removes empty directories only.
  unlink(oPipe.c_str());
  unlink(oPath.c_str());
  rmdir((oFolder + "/Data").c_str());
  rmdir(oFolder.c_str());
}

// Tries every proper prefix, so the builders must not append bytes the format does not need: a
// file that loads without its last byte fails here.
TEST_F(D3DX8Texture, TruncatedFilesFailWhereverTheyEnd)
{
  const Bytes aFiles[] = {TwoLevelDDS(), OddDDS(), DXT1DDS(), CubeDDS(), VolumeDDS(), BottomUpTGA(), RunTGA(), MappedTGA(),
                          RGBBMP(),      PaletteBMP()};
  for (const Bytes& rFile : aFiles)
  {
    // Starts at zero bytes and stops one short of the full file.
    for (size_t uiSize = 0; uiSize < rFile.size(); ++uiSize)
    {
      SCOPED_TRACE(uiSize);
      // A copy of exactly the prefix, so that reading past it is caught.
      std::vector<BYTE> oPrefix(rFile.begin(), rFile.begin() + ptrdiff_t(uiSize));
      D3DXIMAGE_INFO oInfo;
      // Even the information call fails when nothing but pixel data is cut off, so it has to
      // compare the size the header implies with the size given.
      EXPECT_TRUE(FAILED(D3DXGetImageInfoFromFileInMemory(oPrefix.data(), UINT(uiSize), &oInfo)));
      IDirect3DTexture8* pTexture = nullptr;
      EXPECT_TRUE(FAILED(D3DXCreateTextureFromFileInMemory(m_pDevice, oPrefix.data(), UINT(uiSize), &pTexture)));
      EXPECT_EQ(pTexture, nullptr);
    }
  }
}

// Damages one field in an otherwise good file, so that each refusal has a single cause.
TEST_F(D3DX8Texture, CorruptFilesAreRefused)
{
  Bytes oHugeRun = RunTGA();
  // Byte 18 is the first after the fixed TGA header. A packet byte with the top bit set is a run
  // of its low seven bits plus one: 3 + 1 = 4.
  oHugeRun[18] = 0x83;  // a run of four pixels into three
  Bytes oBadIndex = MappedTGA();
  oBadIndex.back() = 2;  // past the two-entry map
  Bytes oBadType = RunTGA();
  // Byte 2 of a TGA header is the image type.
  oBadType[2] = 7;
  Bytes oBadOffset = RGBBMP();
  // Byte 10 begins the offset of the pixels; 0xF0 is 240, beyond the end of this small file.
  oBadOffset[10] = 0xF0;
  Bytes oBadPaletteIndex = PaletteBMP();
  oBadPaletteIndex[oBadPaletteIndex.size() - 3] = 5;  // the last row's second pixel, past the two colours
  Bytes oBadHeader = TwoLevelDDS();
  // The size field follows the 4-byte magic and must be 124.
  oBadHeader[4] = 100;
  struct Case
  {
    const char* szName;
    Bytes oFile;
  };
  // The DDS cases carry ample pixel data, so shortage is not what refuses them: a 4x2 image has
  // three levels, for instance, and five are claimed.
  const Case aCases[] = {
    {"more levels than the chain", DDS(4, 2, 1, 5, 0, kDDSA8R8G8B8, Bytes(1024, 0))},
    {"no width", DDS(0, 2, 1, 1, 0, kDDSA8R8G8B8, Bytes(1024, 0))},
    {"huge width", DDS(100000, 1, 1, 1, 0, kDDSA8R8G8B8, Bytes(1024, 0))},
    {"unknown four-character code", DDS(4, 4, 1, 1, 0, DDSPixelFormat{0x4, 0x44434241, 0, 0, 0, 0, 0}, Bytes(64, 0))},
    {"unknown masks", DDS(4, 4, 1, 1, 0, DDSPixelFormat{0x40, 0, 32, 0xFF, 0xFF00, 0xFF0000, 0}, Bytes(64, 0))},
    {"dds header size", oBadHeader},
    {"tga run past the image", oHugeRun},
    {"tga index past the map", oBadIndex},
    {"tga type", oBadType},
    {"bmp pixels past the end", oBadOffset},
    {"bmp index past the palette", oBadPaletteIndex},
    {"bmp bit count", BMP(1, 1, 7, 0, Bytes(), Bytes(4, 0))},
    {"bmp run-length", BMP(1, 1, 8, 1, Bytes(8, 0), Bytes(4, 0), 2)},
    {"bmp header size", BMP(1, 1, 24, 0, Bytes(), Bytes(4, 0), 0, 44)},
    {"not an image", Bytes{'h', 'e', 'l', 'l', 'o'}},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szName);
    D3DXIMAGE_INFO oInfo;
    IDirect3DTexture8* pTexture = nullptr;
    // Information and creation must agree on the error, so a caller may rely on either.
    EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(rCase.oFile.data(), UINT(rCase.oFile.size()), &oInfo), D3DXERR_INVALIDDATA);
    EXPECT_EQ(D3DXCreateTextureFromFileInMemory(m_pDevice, rCase.oFile.data(), UINT(rCase.oFile.size()), &pTexture),
              D3DXERR_INVALIDDATA);
    EXPECT_EQ(pTexture, nullptr);
  }
}

TEST_F(D3DX8Texture, HeadersAskingForMorePixelsThanTheFileHoldsAreRefusedBeforeAllocating)
{
  // Raw pixels take their bytes each; a run-length packet at least one byte
  // more than a pixel for at most 128 pixels.
  const Bytes aFiles[] = {
    TGA(2, 65535, 65535, 32, 0, Bytes(10, 0)),  // 28 bytes asking for 16 GiB
    TGA(10, 65535, 65535, 32, 0, Bytes(10, 0)),
    TGA(11, 129, 1, 8, 0, Bytes{0xFF, 7}),  // one packet: 128 pixels at most
    TGA(3, 5, 1, 8, 0, Bytes(4, 9)),
  };
  // Nothing near those sizes may even be asked for.
  D3D8Memory::SetAllocationLimit(1 << 20);
  // Creation would answer E_OUTOFMEMORY if it tried a large allocation first. D3DXERR_INVALIDDATA
  // therefore shows that the file's size was checked before memory was requested.
  for (const Bytes& rFile : aFiles)
  {
    D3DXIMAGE_INFO oInfo;
    IDirect3DTexture8* pTexture = nullptr;
    EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(rFile.data(), UINT(rFile.size()), &oInfo), D3DXERR_INVALIDDATA);
    EXPECT_EQ(D3DXCreateTextureFromFileInMemory(m_pDevice, rFile.data(), UINT(rFile.size()), &pTexture), D3DXERR_INVALIDDATA);
    EXPECT_EQ(pTexture, nullptr);
  }
  // Lifts the limit again for the loads and tests that follow.
  D3D8Memory::SetAllocationLimit(SIZE_MAX);

  // At the bound: 128 pixels of one packet, and 5 raw grey pixels in 5 bytes.
  D3DXIMAGE_INFO oInfo;
  // 0xFF is a run of 127 + 1 = 128 pixels, so the width of 128 just fits where 129 was refused.
  Bytes oRun = TGA(11, 128, 1, 8, 0, Bytes{0xFF, 7});
  ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(oRun.data(), UINT(oRun.size()), &oInfo), D3D_OK);
  EXPECT_EQ(oInfo.Width, 128u);
  Bytes oRaw = TGA(3, 5, 1, 8, 0, Bytes(5, 9));
  EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(oRaw.data(), UINT(oRaw.size()), &oInfo), D3D_OK);
}

// Separates the two calls by their need for memory: information reads the header and checks the
// size, while creation needs room for the pixels.
TEST_F(D3DX8Texture, InformationTakesNoPixelMemoryAndExhaustedMemoryIsReported)
{
  // 64 x 64 pixels decode to 16 KiB, above the limit.
  const Bytes aFiles[] = {TGA(3, 64, 64, 8, 0, Bytes(64 * 64, 0x80)), BMP(64, 64, 24, 0, Bytes(), Bytes(64 * 64 * 3, 0x40))};
  // Set after the files are built. 64 * 64 * 4 = 16384 bytes of decoded pixels cannot fit into
  // 4096.
  D3D8Memory::SetAllocationLimit(4096);
  for (const Bytes& rFile : aFiles)
  {
    D3DXIMAGE_INFO oInfo;
    EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(rFile.data(), UINT(rFile.size()), &oInfo), D3D_OK);
    EXPECT_EQ(oInfo.Width, 64u);
    IDirect3DTexture8* pTexture = nullptr;
    // The file is good, so the error must name memory and not the data.
    EXPECT_EQ(D3DXCreateTextureFromFileInMemory(m_pDevice, rFile.data(), UINT(rFile.size()), &pTexture), E_OUTOFMEMORY);
    EXPECT_EQ(pTexture, nullptr);
  }
  D3D8Memory::SetAllocationLimit(SIZE_MAX);
  for (const Bytes& rFile : aFiles)
  {
    IDirect3DTexture8* pTexture = nullptr;
    // The same bytes load once the limit is gone, which proves that the limit caused the failure.
    ASSERT_EQ(D3DXCreateTextureFromFileInMemory(m_pDevice, rFile.data(), UINT(rFile.size()), &pTexture), D3D_OK);
    pTexture->Release();
  }
}
