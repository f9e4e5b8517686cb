// The GUI's data: the bitmap fonts, the texture sections in the start-up
// asset file and their textures as a start-up material library there, the
// data-driven GUI's definition file with the network editor's two dialogs
// and their library "gui_dialogs", and the full-screen pictures (six-tile
// libraries) of the start-up slideshows and the farm's loading screen.
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoPaths.h"
#include "DemoWorld/DemoTextures.h"
#include "Fixtures/GUIDemoData.h"
#include "Fixtures/AssetWriter.h"
#include "Fixtures/GUIDefinitionWriter.h"
#include "Fixtures/GUIWriter.h"

namespace demoworld {

namespace {

// The network editor's dialogs: framed panels of "gui_dialogs.tga" holding
// inset panels (their controls come with the widget set).
constexpr const char* kDialogTexture = "gui_dialogs.tga";

std::string GUIDialogSections()
{
  fixtures::GUIDefinitionWriter oFile;
  const char* aPieces[] = {"TL", "T", "TR", "L", "M", "R", "BL", "B", "BR"};
  std::vector<fixtures::GUISectionEntry> aSections;
  for (int i = 0; i < 9; i++)
  {
    aSections.push_back({std::string("Dlg_") + aPieces[i], kDialogTexture, (i % 3) * 8, (i / 3) * 8, 8, 8});
    aSections.push_back({std::string("Inset_") + aPieces[i], kDialogTexture, 32 + (i % 3) * 8, (i / 3) * 8, 8, 8});
  }
  oFile.Sections(aSections);
  const char* aElements[] = {"topleft", "top", "topright", "left", "middle", "right", "bottomleft", "bottom", "bottomright"};
  for (const char* szStyle : {"Dlg", "Inset"})
  {
    std::string oBody = std::string("type = TGUIStyle;\nwidget = PGUIPanel;\nname = ") + szStyle +
                        "Panel;\ncomponent[background] {\n  state {\n    component {\n      type = TGUIFrameComponent;\n";
    for (int i = 0; i < 9; i++)
      oBody += std::string("      element[") + aElements[i] + "] { texture { name = " + szStyle + "_" + aPieces[i] + "; } }\n";
    oBody += "    }\n  }\n}\n";
    oFile.Block("style", oBody);
  }
  return oFile.Text();
}

std::string GUIPanel(const char* a_szStyle, const char* a_szName, int a_iX, int a_iY, int a_iWidth, int a_iHeight)
{
  return std::string("type = PGUIPanel;\nname = ") + a_szName + ";\nstyle = " + a_szStyle + ";\nxpos = " + std::to_string(a_iX) +
         ";\nypos = " + std::to_string(a_iY) + ";\nwidth = " + std::to_string(a_iWidth) + ";\nheight = " + std::to_string(a_iHeight) +
         ";\nsizemode_horiz = fixed;\nsizemode_vert = fixed;\n";
}

std::string GUIEditorDialogs()
{
  std::string oText = GUIDialogSections();
  // The placement dialog: a list of the network's rooms and three rows of
  // settings below it; the second one: the selected link.
  std::string oPlacement = GUIPanel("DlgPanel", "AInteriorNetworkPlacementDialog", 20, 80, 240, 320);
  oPlacement += "widget {\n" + GUIPanel("InsetPanel", "Rooms", 12, 12, 216, 160) + "}\n";
  for (int i = 0; i < 3; i++)
    oPlacement += "widget {\n" + GUIPanel("InsetPanel", ("Setting" + std::to_string(i)).c_str(), 12, 184 + i * 42, 216, 34) + "}\n";
  std::string oLink = GUIPanel("DlgPanel", "AInteriorNetworkPlacementDialog2", 540, 80, 240, 140);
  oLink += "widget {\n" + GUIPanel("InsetPanel", "Link", 12, 12, 216, 116) + "}\n";
  oText += "[dialog]\n" + oPlacement + "[dialog]\n" + oLink;
  return oText;
}

// The dialogs' texture: a wooden frame and a pale inset, 8 x 8 pieces.
std::vector<uint8_t> GUIDialogTexture()
{
  return PatternTexture(64, 32, [](uint32_t x, uint32_t y) -> uint32_t {
    const bool bInset = x >= 32;
    const uint32_t uiX = x % 32, uiY = y % 24;
    const bool bEdge = uiX < 8 || uiX >= 16 || uiY < 8 || uiY >= 16;
    if (bInset) return bEdge ? 0xFF6E5A3Cu : 0xFFE8DCC0u;
    return bEdge ? (((x + y) / 2) % 2 ? 0xFF8A5A2Eu : 0xFF7A4E26u) : 0xFFB98A52u;
  });
}

// A picture of 640 x 480 units as six tiles: columns of 256, 256 and 128
// units (textures 32, 32 and 16 texels wide), rows of 256 units (32 texels).
void AddPicture(DataSet& a_rData, const std::string& a_rName, const std::function<uint32_t(float, float)>& a_fnPixel)
{
  std::vector<fixtures::LibraryTexture> aTiles;
  const float aColumns[] = {0.0f, 256.0f, 512.0f};
  for (int iTile = 0; iTile < 6; iTile++)
  {
    const int iColumn = iTile % 3, iRow = iTile / 3;
    const uint32_t uiWidth = iColumn == 2 ? 16 : 32;
    // With an alpha channel: the tiles' colours are read as written.
    std::vector<uint8_t> oImage = fixtures::MakeDDS(uiWidth, 32, fixtures::DDSFormat::A8R8G8B8);
    for (uint32_t y = 0; y < 32; y++)
      for (uint32_t x = 0; x < uiWidth; x++)
      {
        const uint32_t uiPixel = a_fnPixel(aColumns[iColumn] + (float(x) + 0.5f) * 8.0f, float(iRow) * 256.0f + (float(y) + 0.5f) * 8.0f);
        memcpy(oImage.data() + 128 + (y * uiWidth + x) * 4, &uiPixel, 4);
      }
    aTiles.push_back({a_rName + "_" + std::to_string(iTile + 1) + ".tga", oImage});
  }
  fixtures::KVZWriter oWriter;
  fixtures::KVZWriter::Section& rSection = oWriter.AddSection();
  oWriter.AddSymbol("MLQ", rSection, fixtures::AddMaterialLibrary(rSection, aTiles).uiTable);
  a_rData.Add("Data/matlibs/" + a_rName + ".mlq", oWriter);
}

bool Inside(float a_fX, float a_fY, float a_fX0, float a_fY0, float a_fX1, float a_fY1)
{
  return a_fX >= a_fX0 && a_fX < a_fX1 && a_fY >= a_fY0 && a_fY < a_fY1;
}

void WritePictures(DataSet& a_rData)
{
  // The legal notice: lines of text on a dark board.
  AddPicture(a_rData, "bkg_pz_legal1", [](float x, float y) -> uint32_t {
    if (Inside(x, y, 200, 40, 440, 72)) return 0xFFE0C060u;
    for (int iLine = 0; iLine < 9; iLine++)
      if (Inside(x, y, 80, 120 + iLine * 32, iLine % 3 == 2 ? 380 : 560, 136 + iLine * 32)) return 0xFFD8D8D8u;
    return 0xFF182438u;
  });
  AddPicture(a_rData, "bkg_Bink_Big", [](float x, float y) -> uint32_t {
    const float dx = x - 320, dy = y - 240;
    return dx * dx + dy * dy < 120 * 120 ? 0xFFC83020u : 0xFF101010u;
  });
  AddPicture(a_rData, "bkg_fmod", [](float x, float y) -> uint32_t {
    return (int(x + y) / 64) % 2 ? 0xFF207040u : 0xFF103820u;
  });
  // The farm's loading picture: sky, a meadow and the barn.
  AddPicture(a_rData, "bkg_SIM_how_to_move", [](float x, float y) -> uint32_t {
    if (Inside(x, y, 380, 180, 560, 330)) return 0xFF9C2A1Eu;
    if (Inside(x, y, 440, 250, 500, 330)) return 0xFF4A2A16u;
    if (y < 300) return 0xFF78B4E6u;
    return 0xFF4C8C34u;
  });
}

}  // namespace

void WriteGUIFiles(DataSet& a_rData)
{
  a_rData.Add("Data/gui/fonts.kvz", fixtures::FontFile(fixtures::DemoFonts()));
  const std::string oDefinitions = fixtures::DemoGUIDefinitionText() + GUIEditorDialogs();
  a_rData.Add("Data/GUI/main.gui", std::vector<uint8_t>(oDefinitions.begin(), oDefinitions.end()));

  fixtures::KVZWriter& rStartup = a_rData.SharedFile(kStartupAssetFile);
  fixtures::AddDemoTextureSections(rStartup);
  fixtures::KVZWriter::Section& rLibrary = rStartup.AddSection();
  std::vector<fixtures::LibraryTexture> aGUITextures = fixtures::DemoGUITextures();
  // The mini-map shows the farm itself.
  for (fixtures::LibraryTexture& rTexture : aGUITextures)
    if (rTexture.oName == fixtures::kDemoHudTextures[2]) rTexture.oData = MiniMapPicture();
  rStartup.AddSymbol(std::string(kStartupGUILibrary) + "_MLQ", rLibrary, fixtures::AddMaterialLibrary(rLibrary, aGUITextures).uiTable);

  fixtures::KVZWriter oDialogs;
  fixtures::KVZWriter::Section& rDialogs = oDialogs.AddSection();
  oDialogs.AddSymbol("MLQ", rDialogs, fixtures::AddMaterialLibrary(rDialogs, {{kDialogTexture, GUIDialogTexture()}}).uiTable);
  a_rData.Add("Data/matlibs/gui_dialogs.mlq", oDialogs);
  WritePictures(a_rData);
}

}  // namespace demoworld
