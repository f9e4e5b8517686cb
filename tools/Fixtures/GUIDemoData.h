// The GUI's demo data: the fonts "Rekord18" and "Rekord26" (printable ASCII,
// rasterised from the GDI stand-in's own bitmap font at cell heights 18 and
// 26, one page each) and the texture sections "Loader_Cow_01",
// "Loader_Cow_02", "Pointer_Up", "Pointer_Down", the frame pieces
// "Border_Top_Left", "Border_Horizontal", "Border_Top_Right",
// "Border_Vertical", "Border_Middle", "Border_Bottom_Left" and
// "Border_Bottom_Right" (16 x 16 each) and "Panel_01" (128 x 32) on one
// generated texture. The textures belong in the start-up material library,
// the sections in the start-up pack (as "texsec_texturesections"), the
// strings in the default language's table; the same bytes every time.
//
//   fixtures::WriteDemoGUIFiles("demo");            // demo/data/gui/fonts.kvz and texsec.kvz
//   fixtures::AddDemoTextureSections(oStartupPack); // "texsec_texturesections"
//   for (auto& rTexture : fixtures::DemoGUITextures()) ...   // into the start-up library
//   for (auto& rString : fixtures::DemoGUIStrings()) ...     // (id, text) into the locale table
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Fixtures/AssetWriter.h"
#include "Fixtures/GUIWriter.h"

struct HDC__;
struct HFONT__;
struct HBITMAP__;

namespace fixtures {

// The fonts' and the sections' texture names.
extern const char* const kDemoSectionTexture;
extern const char* const kDemoFontTextures[2];

std::vector<FontDefinition> DemoFonts();
// The sections; a_rMiniGameIcons (the demo world's icons of the games) go
// after the mini-game HUD's.
TextureSectionTable DemoTextureSections(const std::vector<TextureSectionRecord>& a_rMiniGameIcons = {});
// A8R8G8B8 DDS images, named as the fonts and sections name them.
std::vector<LibraryTexture> DemoGUITextures();
// The texts the menus and the cheat messages show, by locale string id.
std::vector<std::pair<int, std::u16string>> DemoGUIStrings();
// The same texts by the list that gives them, each named after it, so that a
// table built from several lists can tell who gave an id.
struct DemoStringList
{
  const char* szName;
  std::vector<std::pair<int, std::u16string>> aStrings;
};
std::vector<DemoStringList> DemoGUIStringLists();

// The HUD widgets' and score widgets' sections (drums, clocks, planks,
// glasses, feathers, arrows, stars, grades, portraits, "Place_Holder") on
// four textures of their own (256 x 256, the number strip 32 x 256, the
// clock face 64 x 64 and the tickers' windows 128 x 96), included in the
// tables above.
extern const char* const kDemoWidgetTextures[4];
// The timer's face ("clockwhite") and stopwatch ("backing"), 64 x 64 each.
extern const char* const kDemoTimerTextures[2];
// The phone's screen ("Phone_Screen") and the books' page ("Recipie_Page").
extern const char* const kDemoPhoneTexture;
extern const char* const kDemoPageTexture;
std::vector<TextureSectionRecord> DemoWidgetSections();
std::vector<LibraryTexture> DemoWidgetTextures();

// The free-roam HUD's sections (the player panel's segments and bottles,
// the coin, the clock, the countdown's words, the lives counter's turning
// heart, the mini-map's bezel, mask, icons and arrows, and its map
// "Map_EnvMain") on three textures of their
// own, included in the tables above. The map covers the world from the
// mini-map's texture coordinates (0, 0) to (1, 1); by default plain grass,
// or painted by a function of the world's x and z.
extern const char* const kDemoHudTextures[3];
constexpr uint32_t kDemoMapSize = 512;
constexpr float kDemoMapUScale = 0x1.39db22p-10f, kDemoMapUOffset = 0x1.fdb332p-2f;
constexpr float kDemoMapVScale = 0x1.39db22p-9f, kDemoMapVOffset = 0x1.185c28p-1f;
std::vector<TextureSectionRecord> DemoHudSections();
std::vector<LibraryTexture> DemoHudTextures();
std::vector<uint8_t> DemoMapTexture(const std::function<uint32_t(float, float)>& a_rColourAt);
// The mini-game HUD's sections (power meters, pool balls, dials, darts,
// honeycomb and jars, the milk glass) on a texture of their own, included in
// the tables above.
extern const char* const kDemoMiniGameHudTexture;
// Darts' and golf's sections, on a picture of their own (128 x 64).
extern const char* const kDemoSportsHudTexture;
// Chicken launch's dial, needle and feathers, on a picture of their own
// (512 x 128).
extern const char* const kDemoChickenHudTexture;
// Statues' star planks ("1_Star_Panel" to "5_Star_Panel"), on a picture of
// their own (256 x 128).
extern const char* const kDemoStatuesHudTexture;
std::vector<TextureSectionRecord> DemoMiniGameHudSections();
std::vector<LibraryTexture> DemoMiniGameHudTextures();
// Their texts (place suffixes, the round and turn lines), in DemoGUIStrings.
std::vector<std::pair<int, std::u16string>> DemoMiniGameHudStrings();

// A white-on-black cell of the demo's font "Rekord" at a glyph height,
// drawn through the GDI layer and read back pixel by pixel; a width of 0
// takes the width of "M".
class GlyphCell
{
public:
  GlyphCell(int a_iGlyphHeight, int a_iWidth, int a_iHeight);
  ~GlyphCell();
  GlyphCell(const GlyphCell&) = delete;
  GlyphCell& operator=(const GlyphCell&) = delete;

  int Width() const { return m_iWidth; }
  int Height() const { return m_iHeight; }
  int TextWidth(char a_cChar) const;
  // The cell cleared and the character drawn at x; its pixels, a row of
  // Width() after another, lit where the low 24 bits are not 0.
  const uint32_t* Draw(char a_cChar, int a_iX);

private:
  HDC__* m_hDC = nullptr;
  HFONT__* m_hFont = nullptr;
  HBITMAP__* m_hBitmap = nullptr;
  uint32_t* m_pBits = nullptr;
  int m_iWidth = 0;
  int m_iHeight = 0;
};

// In a picture of a_uiImageWidth pixels a row (0xAARRGGBB), a_uiOutline on
// every clear pixel of the box that touches a coloured one: the outline of
// the box's drawing.
void OutlinePicture(std::vector<uint32_t>& a_rPixels, uint32_t a_uiImageWidth, int a_iX, int a_iY, int a_iWidth, int a_iHeight, uint32_t a_uiOutline);

// The sections as "texsec_texturesections" in a resource file being written,
// with the mini-games' icons after the mini-game HUD's (the demo world's).
void AddDemoTextureSections(KVZWriter& a_rWriter, const std::vector<TextureSectionRecord>& a_rMiniGameIcons = {});
// <folder>/data/gui/fonts.kvz, and <folder>/data/gui/texsec.kvz with the
// sections under "texturesections" (read when the start-up pack is not
// loaded). The folders are made.
void WriteDemoGUIFiles(const std::string& a_rFolder);

}  // namespace fixtures
