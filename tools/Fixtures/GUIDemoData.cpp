#include "Fixtures/GUIDemoData.h"

#include <cstring>
#include <utility>
#include <filesystem>

#include "GDI/GDI.h"

namespace fixtures {

const char* const kDemoSectionTexture = "gui_sections.tga";
const char* const kDemoFontTextures[2] = {"gui_rekord18.tga", "gui_rekord26.tga"};

GlyphCell::GlyphCell(int a_iGlyphHeight, int a_iWidth, int a_iHeight) : m_iHeight(a_iHeight)
{
  m_hDC = CreateCompatibleDC(nullptr);
  m_hFont = CreateFontA(a_iGlyphHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                        NONANTIALIASED_QUALITY, DEFAULT_PITCH, "Rekord");
  SelectObject(m_hDC, m_hFont);
  m_iWidth = a_iWidth > 0 ? a_iWidth : TextWidth('M');
  BITMAPINFO oInfo = {};
  oInfo.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  oInfo.bmiHeader.biWidth = m_iWidth;
  oInfo.bmiHeader.biHeight = -m_iHeight;
  oInfo.bmiHeader.biPlanes = 1;
  oInfo.bmiHeader.biBitCount = 32;
  oInfo.bmiHeader.biCompression = BI_RGB;
  m_hBitmap = CreateDIBSection(m_hDC, &oInfo, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_pBits), nullptr, 0);
  SelectObject(m_hDC, m_hBitmap);
  SetTextColor(m_hDC, RGB(255, 255, 255));
  SetBkMode(m_hDC, TRANSPARENT);
  SetTextAlign(m_hDC, TA_TOP);
}

GlyphCell::~GlyphCell()
{
  DeleteObject(m_hBitmap);
  DeleteObject(m_hFont);
  DeleteDC(m_hDC);
}

void OutlinePicture(std::vector<uint32_t>& a_rPixels, uint32_t a_uiImageWidth, int a_iX, int a_iY, int a_iWidth, int a_iHeight, uint32_t a_uiOutline)
{
  std::vector<bool> aLit(size_t(a_iWidth) * size_t(a_iHeight));
  for (int y = 0; y < a_iHeight; y++)
    for (int x = 0; x < a_iWidth; x++) aLit[size_t(y) * a_iWidth + x] = (a_rPixels[size_t(a_iY + y) * a_uiImageWidth + size_t(a_iX + x)] >> 24) != 0;
  for (int y = 0; y < a_iHeight; y++)
    for (int x = 0; x < a_iWidth; x++)
    {
      if (aLit[size_t(y) * a_iWidth + x]) continue;
      bool bNear = false;
      for (int dy = -1; dy <= 1 && !bNear; dy++)
        for (int dx = -1; dx <= 1 && !bNear; dx++)
        {
          const int nx = x + dx, ny = y + dy;
          bNear = nx >= 0 && ny >= 0 && nx < a_iWidth && ny < a_iHeight && aLit[size_t(ny) * a_iWidth + nx];
        }
      if (bNear) a_rPixels[size_t(a_iY + y) * a_uiImageWidth + size_t(a_iX + x)] = a_uiOutline;
    }
}

int GlyphCell::TextWidth(char a_cChar) const
{
  SIZE oSize = {};
  GetTextExtentPoint32A(m_hDC, &a_cChar, 1, &oSize);
  return int(oSize.cx);
}

const uint32_t* GlyphCell::Draw(char a_cChar, int a_iX)
{
  memset(m_pBits, 0, size_t(m_iWidth) * m_iHeight * 4);
  TextOutA(m_hDC, a_iX, 0, &a_cChar, 1);
  GdiFlush();
  return m_pBits;
}

namespace guidemo {

constexpr uint32_t kSectionTextureSize = 128;
constexpr uint16_t kFirstCode = 32;
constexpr uint16_t kLastCode = 126;
constexpr int kColumns = 16;

// An image of w x h pixels, 0xAARRGGBB.
struct Image
{
  uint32_t uiWidth, uiHeight;
  std::vector<uint32_t> oPixels;
};

std::vector<uint8_t> ToDDS(const Image& a_rImage)
{
  std::vector<uint8_t> oFile = MakeDDS(a_rImage.uiWidth, a_rImage.uiHeight, DDSFormat::A8R8G8B8, 0);
  memcpy(oFile.data() + 128, a_rImage.oPixels.data(), a_rImage.oPixels.size() * 4);
  return oFile;
}

uint32_t PowerOfTwo(uint32_t a_uiValue)
{
  uint32_t uiPower = 1;
  while (uiPower < a_uiValue) uiPower *= 2;
  return uiPower;
}

// One font: the glyphs of the stand-in's font at a cell height, white with
// the ink in the alpha, in cells of one advance by one cell height.
struct RasterFont
{
  FontDefinition oDefinition;
  Image oPage;
};

RasterFont Rasterise(const char* a_szName, const char* a_szTexture, int a_iCellHeight)
{
  GlyphCell oCell(a_iCellHeight, 0, a_iCellHeight);
  const int iCellWidth = oCell.Width();
  const int iRows = (kLastCode - kFirstCode + kColumns) / kColumns;
  // Cells stand a clear texel apart, so that a glyph drawn scaled, its
  // edges filtered, takes nothing of its neighbours' ink.
  const int iPitchX = iCellWidth + 1, iPitchY = a_iCellHeight + 1;

  RasterFont oFont;
  oFont.oPage.uiWidth = PowerOfTwo(uint32_t(kColumns * iPitchX));
  oFont.oPage.uiHeight = PowerOfTwo(uint32_t(iRows * iPitchY));
  oFont.oPage.oPixels.assign(size_t(oFont.oPage.uiWidth) * oFont.oPage.uiHeight, 0x00FFFFFF);
  FontDefinition& rDef = oFont.oDefinition;
  rDef.oName = a_szName;
  rDef.oTextures = {a_szTexture};
  rDef.uiLineHeight = uint8_t(a_iCellHeight);
  rDef.iLinesMargin = int8_t(a_iCellHeight / 6);
  rDef.uiFirst = kFirstCode;
  rDef.uiLast = kLastCode;

  for (uint16_t uiCode = kFirstCode; uiCode <= kLastCode; uiCode++)
  {
    const uint32_t* pBits = oCell.Draw(char(uiCode), 0);
    const int iCellX = ((uiCode - kFirstCode) % kColumns) * iPitchX;
    const int iCellY = ((uiCode - kFirstCode) / kColumns) * iPitchY;
    int iFirstInked = iCellWidth, iLastInked = -1;
    for (int y = 0; y < a_iCellHeight; y++)
    {
      for (int x = 0; x < iCellWidth; x++)
      {
        if ((pBits[y * iCellWidth + x] & 0xFFFFFF) == 0) continue;
        oFont.oPage.oPixels[size_t(iCellY + y) * oFont.oPage.uiWidth + size_t(iCellX + x)] = 0xFFFFFFFF;
        if (x < iFirstInked) iFirstInked = x;
        if (x > iLastInked) iLastInked = x;
      }
    }
    // A quad covers width + 1 by height + 1 texels; the pen moves one
    // advance in all.
    FontGlyph oGlyph;
    oGlyph.uiCode = uiCode;
    oGlyph.uiY = uint16_t(iCellY);
    oGlyph.uiHeight = uint8_t(a_iCellHeight - 1);
    oGlyph.iVerticalOffset = -1;
    if (iLastInked >= 0)
    {
      oGlyph.uiX = uint16_t(iCellX + iFirstInked);
      oGlyph.uiWidth = uint8_t(iLastInked - iFirstInked);
      oGlyph.iLeftBearing = int8_t(iFirstInked);
    }
    else
    {
      oGlyph.uiX = uint16_t(iCellX);
    }
    oGlyph.iRightBearing = int8_t(iCellWidth - oGlyph.iLeftBearing - oGlyph.uiWidth);
    rDef.oGlyphs.push_back(oGlyph);
  }

  return oFont;
}

// The sections' picture, 128 x 128: two cows (a body with spots on legs) and
// two arrows in the first row; the frame pieces, 16 x 16 each (a brown edge
// round a cream middle), in the second; the panel (128 x 32) below them; a
// window frame (24 x 24) under the panel's right end.
Image SectionImage()
{
  Image oImage{kSectionTextureSize, kSectionTextureSize, std::vector<uint32_t>(size_t(kSectionTextureSize) * kSectionTextureSize, 0)};
  auto Set = [&](int x, int y, uint32_t c) { oImage.oPixels[size_t(y) * kSectionTextureSize + size_t(x)] = c; };
  auto Cow = [&](int x0, int y0, int w, int h) {
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++)
      {
        const bool bBody = y < h * 2 / 3 && x > w / 6;
        const bool bHead = y >= h / 6 && y < h / 2 && x <= w / 6;
        const bool bLeg = y >= h * 2 / 3 && (x % (w / 4) == w / 8 || x % (w / 4) == w / 8 + 1);
        if (!bBody && !bHead && !bLeg) continue;
        const bool bSpot = bBody && ((x / 5 + y / 4) % 3 == 0);
        Set(x0 + x, y0 + y, bSpot ? 0xFF202020 : 0xFFF0F0F0);
      }
  };
  auto Arrow = [&](int x0, int y0, bool a_bUp) {
    for (int y = 0; y < 16; y++)
      for (int x = 0; x < 16; x++)
      {
        const int iRow = a_bUp ? y : 15 - y;
        if (2 * (x > 7 ? x - 8 : 7 - x) <= iRow) Set(x0 + x, y0 + y, 0xFFFFD040);
      }
  };
  // A frame piece: brown on the sides it borders (l, t, r, b), cream inside.
  auto Piece = [&](int x0, int y0, bool l, bool t, bool r, bool b) {
    for (int y = 0; y < 16; y++)
      for (int x = 0; x < 16; x++)
      {
        const bool bEdge = (l && x < 6) || (r && x >= 10) || (t && y < 6) || (b && y >= 10);
        Set(x0 + x, y0 + y, bEdge ? 0xFF74482B : 0xF0F8E8C8);
      }
  };
  // A window frame of 8 x 8 tiles: a dark rim round a light fill, apart
  // from the other pictures so that filtering does not mix them.
  auto Frame = [&](int x0, int y0) {
    for (int y = 0; y < 24; y++)
      for (int x = 0; x < 24; x++)
      {
        const bool bRim = x < 2 || y < 2 || x >= 22 || y >= 22;
        Set(x0 + x, y0 + y, bRim ? 0xFF604020 : 0xE0D0B080);
      }
  };
  Cow(0, 0, 32, 24);
  Cow(32, 0, 30, 20);
  Frame(100, 100);
  Arrow(64, 0, true);
  Arrow(80, 0, false);
  Piece(0, 32, true, true, false, false);     // top left
  Piece(16, 32, false, true, false, false);   // horizontal
  Piece(32, 32, false, true, true, false);    // top right
  Piece(48, 32, true, false, false, false);   // vertical
  Piece(64, 32, false, false, false, false);  // middle
  Piece(80, 32, true, false, false, true);    // bottom left
  Piece(96, 32, false, false, true, true);    // bottom right
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 128; x++)
    {
      const bool bRim = x < 3 || x >= 125 || y < 3 || y >= 29;
      Set(x, 64 + y, bRim ? 0xFF5A3418 : 0xFF9C6A3C);
    }
  return oImage;
}

}  // namespace guidemo

using namespace guidemo;

std::vector<FontDefinition> DemoFonts()
{
  return {Rasterise("Rekord18", kDemoFontTextures[0], 18).oDefinition, Rasterise("Rekord26", kDemoFontTextures[1], 26).oDefinition};
}

TextureSectionTable DemoTextureSections(const std::vector<TextureSectionRecord>& a_rMiniGameIcons)
{
  TextureSectionTable oTable;
  oTable.oSections = {{"Loader_Cow_01", kDemoSectionTexture, 0, 0, 32, 24},
                      {"Loader_Cow_02", kDemoSectionTexture, 32, 0, 62, 20},
                      {"Pointer_Up", kDemoSectionTexture, 64, 0, 80, 16},
                      {"Pointer_Down", kDemoSectionTexture, 80, 0, 96, 16},
                      {"Border_Top_Left", kDemoSectionTexture, 0, 32, 16, 48},
                      {"Border_Horizontal", kDemoSectionTexture, 16, 32, 32, 48},
                      {"Border_Top_Right", kDemoSectionTexture, 32, 32, 48, 48},
                      {"Border_Vertical", kDemoSectionTexture, 48, 32, 64, 48},
                      {"Border_Middle", kDemoSectionTexture, 64, 32, 80, 48},
                      {"Border_Bottom_Left", kDemoSectionTexture, 80, 32, 96, 48},
                      {"Border_Bottom_Right", kDemoSectionTexture, 96, 32, 112, 48},
                      {"Panel_01", kDemoSectionTexture, 0, 64, 128, 96}};
  // The widgets' sections (the speech dialog's scroll arrows and the
  // message flares among them).
  for (TextureSectionRecord& rRecord : DemoWidgetSections()) oTable.oSections.push_back(rRecord);
  for (TextureSectionRecord& rRecord : DemoHudSections()) oTable.oSections.push_back(rRecord);
  for (TextureSectionRecord& rRecord : DemoMiniGameHudSections()) oTable.oSections.push_back(rRecord);
  oTable.oSections.insert(oTable.oSections.end(), a_rMiniGameIcons.begin(), a_rMiniGameIcons.end());
  // The front end: the title logo by language letter, the debug lists'
  // highlight, and the gallery's pictures and clips (all on the panel's
  // region, 128 x 32).
  for (const char* szSection : {"PZ_TITLED", "PZ_TITLEI", "PZ_TITLEE", "PZ_TITLEF", "PZ_TITLEN", "PZ_TITLEJ", "grad2", "Bonus_Gallery_Cows",
                                "Bonus_Gallery_Horses", "Bonus_Pigs", "Bonus_World", "Bonus_Story", "Bonus_Minigame", "Bonus_Original",
                                "Bonus_Pastrel", "Bonus_Clothes", "TV_Brodie", "TV_Rennick", "TV_Evil_Rac", "TV_Alwyn", "TV_Goat", "TV_Golf",
                                "TV_Human", "TV_Brodie_Talking", "TV_Marek"})
    oTable.oSections.push_back({szSection, kDemoSectionTexture, 0, 64, 128, 96});
  // The world map's icons; its picture, "Map_EnvMain", the pan arrow and
  // the player's, challenge, item and mission icons are the HUD's and the
  // widgets' sections.
  for (const char* szIcon : {"Player_Bike", "Ping_Ring"}) oTable.oSections.push_back({szIcon, kDemoSectionTexture, 64, 0, 80, 16});
  for (const char* szIcon : {"Bike", "Gate", "Cabbage", "Gopher", "Save", "Map_Honey", "Sleep", "Apples", "Lemon", "Cherry", "Walnut"})
    oTable.oSections.push_back({szIcon, kDemoSectionTexture, 32, 0, 48, 16});
  return oTable;
}

std::vector<DemoStringList> DemoGUIStringLists()
{
  DemoStringList oMenus = {"fixtures::DemoGUIStrings", {
      // The main menu's six buttons.
      {292, u"New Game"},
      {293, u"Load Game"},
      {294, u"Options"},
      {296, u"Bonus"},
      {298, u"Party Games"},
      {333, u"Quit"},
      // The pause menu: its header and its other entries.
      {288, u"Paused"},
      {334, u"Restart"},
      {335, u"Resume"},
      {295, u"Requirement"},
      // The cheat messages' box: its title, and its one item, which is also
      // the party result screens' prompt.
      {167, u"%c_DialogInputMap[OK]  Continue"},
      {1675, u"Cheat unlocked!"},
      {1684, u"Rich!"},
      {1685, u"Stocked!"},
      // The name of the key the unlock message asks for.
      {1314, u"Return"},
      // The score widgets: the chart's label, a mini-game's titles (the
      // second shares the first's icon), a heading, two characters' names,
      // the speedometer's unit.
      {277, u"Best Scores"},
      // A result row's total.
      {707, u"Total"},
      {619, u"Darts"},
      {785, u"Darts Duel"},
      {600, u"Today"},
      {130, u"Ormond"},
      {132, u"Halvard of the Hollow Barn"},
      {69, u"mph"},
      // The menu navigation prompts: the menus' and the option screens'.
      {1047, u"%c_DialogInputMap[OK]  Select"},
      {1048, u"%c_DialogInputMap[Cancel]  Back"},
      {1050, u"%c_DialogInputMap[OK]  Keep"},
      {1051, u"%c_DialogInputMap[Cancel]  Undo"},
      // The options hub, the audio and the control options.
      {284, u"Options"},
      {282, u"Audio"},
      {281, u"Controls"},
      {302, u"Audio"},
      {299, u"Effects"},
      {300, u"Music"},
      {301, u"Voice"},
      {285, u"Controls"},
      {305, u"Invert Look"},
      {286, u"Camera Speed"},
      {1096, u"Off"},
      {1097, u"On"},
      // The questions' title (quitting, overwriting a saved game, sleeping)
      // and the pause menu's other quit captions.
      {1064, u"Are you sure?"},
      {320, u"Leave this game?"},
      {321, u"Back to the main menu?"},
      {322, u"Give up?"},
      {332, u"Give Up"},
      {336, u"Leave the Barn"},
      {337, u"Leave"},
      // The farm's sections by their localised names.
      {256, u"Hilltop Yard"},
      {260, u"Pond Meadow"},
      // The pop-ups' buttons: the names of the commands OK, Yes and No.
      {1209, u"OK"},
      {1218, u"Yes"},
      {1219, u"No"},
      // The name of the key the prompts give for "Cancel".
      {1287, u"Esc"},
      // The front end: the slot menus, the attract prompt, the quit question.
      {11, u"New Game"},
      {243, u"No saved games  %c_DialogInputMap[Cancel]  Back"},
      {289, u"Overwrite this game?"},
      {1175, u" pm"},
      {1176, u" am"},
      {1283, u"Empty Slot"},
      {290, u"Press Start"},
      {1065, u"Quit the game?"},
      // The bonus menu, the trailers, the gallery, and the ending's closing
      // message (its button, then its texts).
      {236, u"Bonus"},
      {72, u"Art Gallery"},
      {73, u"TV Clips"},
      {280, u"Credits"},
      {74, u"Trailers"},
      {1062, u"Trailer One"},
      {1063, u"Trailer Two"},
      {238, u"Locked"},
      {240, u"Play on to unlock"},
      {104, u"Cows"},
      {112, u"The herd"},
      {105, u"Horses"},
      {113, u"The stable"},
      {86, u"Brodie"},
      {75, u"Brodie squirts"},
      {1066, u"Farewell"},
      {3397, u"The barn shines"},
      {3398, u"Champion of the farm"},
      {3399, u"Thanks for playing"},
      {3400, u"Champion with a shining barn"},
      // The party mode's screens: the mini-game selection, the players,
      // the variants, the score card, its grades and headlines, the trophy
      // screen and the instructions' prompt.
      {237, u"Choose a Game"},
      {239, u"Play on to open this game"},
      {250, u"Two"},
      {251, u"Three"},
      {252, u"Four"},
      {350, u"Choose a Level"},
      {249, u"Results"},
      {241, u"Star"},
      {244, u"A"},
      {245, u"B"},
      {246, u"C"},
      {247, u"D"},
      {276, u"Oh dear"},
      {324, u"A Tie!"},
      {325, u"You Won!"},
      {327, u"You Lost"},
      {326, u"Well done!"},
      {587, u"Defeated"},
      {274, u"Pickups"},
      {275, u"Quit"},
      {338, u"Play Again"},
      {524, u"Press Start"},
      // The days' names, the star rating's verdicts, the distance marker's
      // text and unit word.
      {1168, u"Sunday"},
      {1169, u"Monday"},
      {1170, u"Tuesday"},
      {1171, u"Wednesday"},
      {1172, u"Thursday"},
      {1173, u"Friday"},
      {1174, u"Saturday"},
      {700, u"Try again"},
      {701, u"Not bad"},
      {702, u"Good"},
      {703, u"Great"},
      {254, u"%1 m"},
      {1181, u" m"},
  }};
  // The scripted sequences' entry panel: its letters (the last two items
  // delete and done), heading, page titles, genders, costumes (3 and 4 are
  // never offered) and default names.
  DemoStringList oEntryPanel = {"fixtures::DemoGUIStrings (entry panel)", {}};
  for (int i = 0; i < 26; i++) oEntryPanel.aStrings.push_back({205 + i, std::u16string(1, char16_t(u'A' + i))});
  for (auto& rString : std::vector<std::pair<int, std::u16string>>{{231, u"Del"},       {232, u"End"},      {323, u"Who are you?"}, {1052, u"Boy or girl?"},
                                                                   {1053, u"Your hide"}, {1054, u"Your name"}, {1055, u"Boy"},        {1056, u"Girl"},
                                                                   {1057, u"Plain"},     {1058, u"Black"},    {1059, u"Red"},          {1060, u"Grey"},
                                                                   {1061, u"Patched"},   {1079, u"Bram"},     {1080, u"Bess"}})
    oEntryPanel.aStrings.push_back(std::move(rString));
  return {std::move(oMenus), {"fixtures::DemoMiniGameHudStrings", DemoMiniGameHudStrings()}, std::move(oEntryPanel)};
}

std::vector<std::pair<int, std::u16string>> DemoGUIStrings()
{
  std::vector<std::pair<int, std::u16string>> aStrings;
  for (DemoStringList& rList : DemoGUIStringLists())
    for (auto& rString : rList.aStrings) aStrings.push_back(std::move(rString));
  return aStrings;
}

std::vector<LibraryTexture> DemoGUITextures()
{
  std::vector<LibraryTexture> aTextures = {{kDemoSectionTexture, ToDDS(SectionImage())},
                                           {kDemoFontTextures[0], ToDDS(Rasterise("Rekord18", kDemoFontTextures[0], 18).oPage)},
                                           {kDemoFontTextures[1], ToDDS(Rasterise("Rekord26", kDemoFontTextures[1], 26).oPage)}};
  for (LibraryTexture& rTexture : DemoWidgetTextures()) aTextures.push_back(std::move(rTexture));
  for (LibraryTexture& rTexture : DemoHudTextures()) aTextures.push_back(std::move(rTexture));
  for (LibraryTexture& rTexture : DemoMiniGameHudTextures()) aTextures.push_back(std::move(rTexture));
  return aTextures;
}

void AddDemoTextureSections(KVZWriter& a_rWriter, const std::vector<TextureSectionRecord>& a_rMiniGameIcons)
{
  auto& rTable = a_rWriter.AddSection();
  auto& rNames = a_rWriter.AddSection();
  a_rWriter.AddSymbol("texsec_texturesections", rTable, AddTextureSections(rTable, rNames, DemoTextureSections(a_rMiniGameIcons)));
}

void WriteDemoGUIFiles(const std::string& a_rFolder)
{
  const std::filesystem::path oGUI = std::filesystem::path(a_rFolder) / "data" / "gui";
  std::filesystem::create_directories(oGUI);
  WriteFontFile((oGUI / "fonts.kvz").string(), DemoFonts());
  WriteTextureSectionFile((oGUI / "texsec.kvz").string(), DemoTextureSections());
}

}  // namespace fixtures
