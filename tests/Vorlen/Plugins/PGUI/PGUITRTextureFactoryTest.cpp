// The texture factory: indices by name, binding to the renderer's
// textures, and the Netpbm reader with its refusals.
#include <string>

#include "PGUITestSupport.h"

using namespace Vorlen;

namespace pguitest {

namespace {

// A Netpbm image: header, then the pixel bytes given by a function.
std::string PnmImage(char a_cKind, int a_iWidth, int a_iHeight, int a_iBytesPerPixel, unsigned char (*a_fByte)(int))
{
  // The kind is only a digit in the header, so a_iBytesPerPixel has to match it: 1 for '5', 3 for
  // '6', 4 for '7'. The comment line makes the reader skip one in each image built here.
  std::string oData = std::string("P") + a_cKind + "\n# a comment\n" + std::to_string(a_iWidth) + " " + std::to_string(a_iHeight) + "\n255\n";
  // The index counts bytes, not pixels: with n bytes per pixel, i % n is the channel and i / n the
  // pixel.
  for (int i = 0; i < a_iWidth * a_iHeight * a_iBytesPerPixel; i++) oData += char(a_fByte(i));
  return oData;
}

bool Decode(const std::string& a_rData, PGUITRTextureFactory::Image& a_rImage)
{
  return PGUITRTextureFactory::DecodeImage(reinterpret_cast<const TUINT8*>(a_rData.data()), TUINT32(a_rData.size()), a_rImage);
}

}  // namespace

TEST_F(PGUITest, ANameTwiceGivesOneIndexAndAFreedSlotIsReused)
{
  // Index 0 is returned even while the factory is empty, so it has to be checked with
  // IsValidTexture.
  EXPECT_EQ(Textures().GetFirstTextureID(), 0);
  EXPECT_FALSE(Textures().IsValidTexture(0));
  const TUINT16 uiA = Textures().GetTextureID(TPString8("a.tga"));
  const TUINT16 uiB = Textures().GetTextureID(TPString8("b.tga"));
  EXPECT_EQ(Textures().GetTextureID(TPString8("a.tga")), uiA);
  EXPECT_EQ(Textures().FindTextureID(TPString8("c.tga")), TGUITextureFactory::NO_TEXTURE);
  EXPECT_EQ(Textures().GetNextTextureID(uiA), uiB);
  EXPECT_EQ(Textures().GetNextTextureID(uiB), TGUITextureFactory::NO_TEXTURE);
  Textures().RemoveTexture(uiA);
  EXPECT_FALSE(Textures().IsValidTexture(uiA));
  // A new name takes the freed index, so an index kept after RemoveTexture can come to mean
  // another texture.
  EXPECT_EQ(Textures().GetTextureID(TPString8("c.tga")), uiA);
  // 6 sets bits 2 and 4 together; clearing 2 below must leave 4 set.
  Textures().SetTextureFlags(uiB, 6, TTRUE);
  EXPECT_TRUE(Textures().TestTextureFlags(uiB, 2));
  Textures().SetTextureFlags(uiB, 2, TFALSE);
  EXPECT_FALSE(Textures().TestTextureFlags(uiB, 2));
  EXPECT_TRUE(Textures().TestTextureFlags(uiB, 4));
}

TEST_F(PGUITest, EntriesBindToTheRenderersTexturesAndReleaseTheirMaterials)
{
  PGUITRTexture* pEntry = Textures().GetTexture(TPString8("Panel.tga"));
  ASSERT_NE(pEntry, nullptr);
  // The renderer has no such texture yet: the entry stays unbound and its width reads -1.
  Textures().RefreshTextures();
  EXPECT_FALSE(pEntry->IsBound());
  EXPECT_EQ(pEntry->GetWidth(), -1);
  // The name differs in case from the entry's "Panel.tga", and the two must still be matched.
  m_oRenderer.AddTexture("panel.tga", 64, 32);
  Textures().RefreshTextures();
  EXPECT_TRUE(pEntry->IsBound());
  EXPECT_EQ(Textures().GetTextureWidth(Textures().FindTextureID(TPString8("Panel.tga"))), 64);
  EXPECT_EQ(m_oRenderer.LiveMaterials(), 1);
  // Refreshing a bound entry must not create a second material.
  Textures().RefreshTextures();
  EXPECT_EQ(m_oRenderer.LiveMaterials(), 1);
  // Release gives up the binding but keeps the size already read, so the height is still 32.
  pEntry->Release();
  EXPECT_FALSE(pEntry->IsBound());
  EXPECT_EQ(pEntry->GetHeight(), 32);
  m_oRenderer.RemoveTexture("panel.tga");
  Textures().RefreshTextures();
  EXPECT_FALSE(pEntry->IsBound());
  EXPECT_EQ(m_oRenderer.LiveMaterials(), 0);
}

TEST(PGUITRTextureFactoryImage, PixelMapsBecomeSixteenBitTextures)
{
  PGUITRTextureFactory::Image oImage;
  // Each pixel is 255, 16, 8. Dropping the low three bits gives 31, 2 and 1; with the opaque bit
  // on top the 16-bit value is 0x845F.
  ASSERT_TRUE(Decode(PnmImage('6', 64, 32, 3, [](int i) { return (unsigned char)(i % 3 == 0 ? 255 : i % 3 == 1 ? 16 : 8); }), oImage));
  EXPECT_EQ(oImage.iWidth, 64);
  EXPECT_EQ(oImage.iHeight, 32);
  EXPECT_EQ(oImage.eFormat, TTEXTURERESOURCEFORMAT_R5G5B5A1);
  ASSERT_EQ(oImage.uiSize, 64u * 32u * 2u);
  // The first byte in the lowest five bits, the third in bits 10 to 14.
  EXPECT_EQ(oImage.pPixels[0] | (oImage.pPixels[1] << 8), 0x8000 | 31 | (2 << 5) | (1 << 10));
  // The pixel data is complete, so it is the width that is refused: 48 is not a power of two.
  EXPECT_FALSE(Decode(PnmImage('6', 48, 32, 3, [](int) { return (unsigned char)0; }), oImage));
}

TEST(PGUITRTextureFactoryImage, AlphaOtherThanNoneOrFullTakesThirtyTwoBits)
{
  PGUITRTextureFactory::Image oImage;
  // Every fourth byte is alpha: 0 for even pixels, 255 for odd ones. One bit holds that, the top
  // bit of each pixel's second byte.
  ASSERT_TRUE(Decode(PnmImage('7', 4, 4, 4, [](int i) { return (unsigned char)(i % 4 != 3 ? 200 : (i / 4) % 2 ? 255 : 0); }), oImage));
  EXPECT_EQ(oImage.eFormat, TTEXTURERESOURCEFORMAT_R5G5B5A1);
  EXPECT_EQ(oImage.pPixels[1] & 0x80, 0);
  EXPECT_EQ(oImage.pPixels[3] & 0x80, 0x80);
  // Byte 7 is the alpha of pixel 1; this single 128 moves the whole image to four bytes per pixel.
  ASSERT_TRUE(Decode(PnmImage('7', 4, 4, 4, [](int i) { return (unsigned char)(i == 7 ? 128 : 255); }), oImage));
  EXPECT_EQ(oImage.eFormat, TTEXTURERESOURCEFORMAT_R8G8B8A8);
  EXPECT_EQ(oImage.pPixels[7], 128);
  // Greys other than black and white become grey of four bytes.
  ASSERT_TRUE(Decode(PnmImage('5', 2, 2, 1, [](int i) { return (unsigned char)(i * 60); }), oImage));
  EXPECT_EQ(oImage.eFormat, TTEXTURERESOURCEFORMAT_R8G8B8A8);
  ASSERT_EQ(oImage.uiSize, 16u);
  // Pixel 3 has grey 3 * 60 = 180, which is written to the alpha byte as well as the colour.
  EXPECT_EQ(oImage.pPixels[4 * 3 + 0], 180);
  EXPECT_EQ(oImage.pPixels[4 * 3 + 3], 180);
  ASSERT_TRUE(Decode(PnmImage('5', 2, 2, 1, [](int i) { return (unsigned char)(i % 2 ? 255 : 0); }), oImage));
  EXPECT_EQ(oImage.eFormat, TTEXTURERESOURCEFORMAT_R5G5B5A1);
  EXPECT_EQ(oImage.pPixels[2] | (oImage.pPixels[3] << 8), 0xFFFF);
}

TEST(PGUITRTextureFactoryImage, DamagedFilesAreRefused)
{
  const std::string oGood = PnmImage('6', 2, 2, 3, [](int) { return (unsigned char)1; });
  const char* const aBad[] = {"", "P", "P6", "Q6\n2 2\n255\n", "P4\n2 2\n255\n", "P6\n2 2\n255", "P6\n0 2\n255\n", "P6\n-2 2\n255\n",
                              "P6\n3 2\n255\n", "P6\n32768 2\n255\n", "P6\n12345678901 2\n255\n", "P6\n2x 2\n255\n", "P6\n#\n"};
  PGUITRTextureFactory::Image oImage;
  for (const char* szBad : aBad) EXPECT_FALSE(Decode(szBad, oImage)) << szBad;
  // Cuts the good file at every length, from empty to one pixel byte short, so the end falls in
  // each part of the header too.
  for (size_t uiLength = 0; uiLength < oGood.size(); uiLength++) EXPECT_FALSE(Decode(oGood.substr(0, uiLength), oImage)) << uiLength;
  EXPECT_TRUE(Decode(oGood, oImage));
}

TEST_F(PGUITest, ImageFilesAreOpenedOnlyInsideTheData)
{
  // The twelve bytes are the full 2 x 2 x 3 pixels, so the content gives no reason for a refusal.
  testsupport::TTempFolder::WriteFile("image.ppm", "P6\n2 2\n255\n" + std::string(12, '\x40'));
  TINT32 iWidth = 0, iHeight = 0;
  // Rooted paths with either slash, climbs out of the folder, also by way of a subfolder, a drive
  // letter and an empty name.
  for (const char* szName : {"/image.ppm", "\\image.ppm", "../image.ppm", "a/../../image.ppm", "C:image.ppm", ""})
    EXPECT_EQ(Textures().LoadTextureFile(szName, &iWidth, &iHeight), nullptr) << szName;
  EXPECT_EQ(Textures().LoadTextureFile("missing.ppm", &iWidth, &iHeight), nullptr);
  EXPECT_EQ(iWidth, 0);
}

}  // namespace pguitest
