// The GUI's data: the bitmap fonts, the texture sections in the start-up
// asset file and their textures as a start-up material library there, the
// data-driven GUI's definition file with the network editor's two dialogs
// and their controls, their library "gui_dialogs", and the full-screen pictures (six-tile
// libraries) of the start-up slideshows and the farm's loading screen.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoPaths.h"
#include "DemoWorld/DemoTextures.h"
#include "DemoWorld/MiniGames/DemoMiniGameIcons.h"
#include "Fixtures/MapDataWriter.h"
#include "Fixtures/GUIDemoData.h"
#include "Fixtures/AssetWriter.h"
#include "Fixtures/GUIDefinitionWriter.h"
#include "Fixtures/GUIWriter.h"

namespace demoworld {

namespace {

// The network editor's dialogs: framed panels of "gui_dialogs.tga" holding
// the editor's controls (buttons, a toggle, a slider, a text box and labels)
// in stack, grid and overlay layouts.
constexpr const char* kDialogTexture = "gui_dialogs.tga";
constexpr const char* kDialogFont = "Rekord18";

// A nine-piece frame of the pieces "<prefix>_TL" to "<prefix>_BR".
std::string GUIFrameComponent(const char* a_szPrefix)
{
  const char* aPieces[] = {"TL", "T", "TR", "L", "M", "R", "BL", "B", "BR"};
  const char* aElements[] = {"topleft", "top", "topright", "left", "middle", "right", "bottomleft", "bottom", "bottomright"};
  std::string oText = "component {\n  type = TGUIFrameComponent;\n";
  for (int i = 0; i < 9; i++)
    oText += std::string("  element[") + aElements[i] + "] { texture { name = " + a_szPrefix + "_" + aPieces[i] + "; } }\n";
  return oText + "}\n";
}

std::string GUIIconComponent(const char* a_szSection, const char* a_szAlign = "")
{
  return std::string("component { type = TGUIIconComponent; element[icon] { fillx = none; filly = none; ") + a_szAlign + "texture { name = " +
         a_szSection + "; } } }\n";
}

// The widget's "LABEL" text in the dialogs' font.
std::string GUITextComponent(const char* a_szColour, const char* a_szAlign)
{
  return std::string("component { type = TGUITextComponent; element[text] { param = LABEL; alignx = ") + a_szAlign + "; colour = " + a_szColour +
         "; label { font = " + kDialogFont + "; } } }\n";
}

std::string GUIStyle(const char* a_szWidget, const char* a_szName, const std::string& a_rBody)
{
  return std::string("type = TGUIStyle;\nwidget = ") + a_szWidget + ";\nname = " + a_szName + ";\n" + a_rBody;
}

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
  // The controls' pieces along the texture's bottom row.
  aSections.push_back({"Check_Off", kDialogTexture, 0, 24, 8, 8});
  aSections.push_back({"Check_On", kDialogTexture, 8, 24, 8, 8});
  aSections.push_back({"Slider_Knob", kDialogTexture, 16, 24, 8, 8});
  aSections.push_back({"Slider_Less", kDialogTexture, 24, 24, 8, 8});
  aSections.push_back({"Slider_More", kDialogTexture, 32, 24, 8, 8});
  aSections.push_back({"Caret", kDialogTexture, 40, 24, 2, 8});
  aSections.push_back({"Focus", kDialogTexture, 48, 24, 8, 8});
  // Thin frames: 2-pixel borders of the dark inset edge (box) or of the wood
  // edge round a light middle (raised).
  for (const auto& rFrame : {std::pair<const char*, int>{"Box", 32}, {"Raised", 0}})
  {
    const int iX = rFrame.second;
    const int aPieces2[9][4] = {{iX, 0, 2, 2}, {iX + 8, 0, 8, 2}, {iX, 0, 2, 2},     {iX, 8, 2, 8}, {iX + 8, 8, 8, 8},
                                {iX, 8, 2, 8}, {iX, 0, 2, 2},     {iX + 8, 0, 8, 2}, {iX, 0, 2, 2}};
    for (int i = 0; i < 9; i++)
      aSections.push_back({std::string(rFrame.first) + "_" + aPieces[i], kDialogTexture, aPieces2[i][0], aPieces2[i][1], aPieces2[i][2], aPieces2[i][3]});
  }
  oFile.Sections(aSections);
  const char* const kMargins = "marginleft = 8;\nmarginright = 8;\nmargintop = 8;\nmarginbottom = 8;\n";
  for (const char* szStyle : {"Dlg", "Inset"})
    oFile.Block("style", GUIStyle("PGUIPanel", (std::string(szStyle) + "Panel").c_str(),
                                  kMargins + std::string("component[background] {\n  state {\n") + GUIFrameComponent(szStyle) + "  }\n}\n"));
  const std::string oInset = GUIFrameComponent("Box");
  const std::string oFocus = "  state { Focused = true; " + GUIIconComponent("Focus", "alignx = left; aligny = top; ") + " }\n";
  const char* const kPadded = "marginleft = 6;\nmarginright = 6;\nmargintop = 3;\nmarginbottom = 3;\n";
  // Buttons: raised when pressed, a marker in their corner while focused.
  oFile.Block("style", GUIStyle("PGUIPushButton", "DlgButton",
                                "component[background] {\n  state { Pressed = true; " + GUIFrameComponent("Raised") + " }\n  state { " + oInset +
                                    " }\n}\ncomponent[foreground] {\n" + kPadded + "  state { " + GUITextComponent("0xFF3C2814u", "center") +
                                    " }\n}\ncomponent[effect] {\n  marginleft = 2;\n  margintop = 2;\n" + oFocus + "}\n"));
  oFile.Block("style", GUIStyle("PGUIToggleButton", "DlgToggle",
                                "component[background] {\n  state { " + oInset + " }\n}\ncomponent[foreground] {\n" + kPadded + "  state { " +
                                    GUITextComponent("0xFF3C2814u", "left") + " }\n}\ncomponent[iconleft] {\n  marginleft = 6;\n  state { Toggled = true; " +
                                    GUIIconComponent("Check_On") + " }\n  state { " + GUIIconComponent("Check_Off") +
                                    " }\n}\ncomponent[iconright] {\n  marginright = 4;\n" + oFocus + "}\n"));
  oFile.Block("style", GUIStyle("PGUISliderBar", "DlgSlider",
                                "component[track] {\n  state { " + oInset + " }\n}\ncomponent[preicon] {\n  state { " + GUIIconComponent("Slider_Less") +
                                    " }\n}\ncomponent[posticon] {\n  state { " + GUIIconComponent("Slider_More") +
                                    " }\n}\ncomponent[knob] {\n  state { " + GUIIconComponent("Slider_Knob") + " }\n}\ncomponent[foreground] {\n" + oFocus +
                                    "}\n"));
  oFile.Block("style", GUIStyle("PGUITextBox", "DlgText",
                                "component[background] {\n  state { " + oInset + " }\n}\ncomponent[foreground] {\n" + kPadded + "  state { " +
                                    GUITextComponent("0xFF202020u", "left") + " }\n}\ncomponent[cursor] {\n  marginleft = 6;\n  state { Focused = true; " +
                                    GUIIconComponent("Caret") + " }\n}\n"));
  oFile.Block("style", GUIStyle("PGUILabel", "DlgLabel", "component[foreground] {\n  state { " + GUITextComponent("0xFFF8ECD0u", "left") + " }\n}\n"));
  return oFile.Text();
}

// A control of a dialog: its class, style, name and text, and further lines.
std::string GUIControl(const char* a_szType, const char* a_szStyle, const char* a_szName, const char* a_szLabel, const std::string& a_rMore = "")
{
  std::string oText = std::string("widget {\ntype = ") + a_szType + ";\nstyle = " + a_szStyle + ";\nname = " + a_szName + ";\n";
  if (a_szLabel) oText += std::string("LABEL = \"") + a_szLabel + "\";\n";
  return oText + a_rMore + "}\n";
}

// A dialog window of the given place and size whose framed panel holds the
// body.
std::string GUIDialog(const char* a_szName, int a_iX, int a_iY, int a_iWidth, int a_iHeight, const std::string& a_rBody)
{
  const std::string oSize = "width = " + std::to_string(a_iWidth) + ";\nheight = " + std::to_string(a_iHeight) +
                            ";\nsizemode_horiz = fixed;\nsizemode_vert = fixed;\n";
  return std::string("type = PGUIDialog;\nname = ") + a_szName + ";\nxpos = " + std::to_string(a_iX) + ";\nypos = " + std::to_string(a_iY) +
         ";\n" + oSize + "widget {\ntype = PGUIPanel;\nname = Frame;\nstyle = DlgPanel;\n" + oSize + a_rBody + "}\n";
}

// A row of controls side by side.
std::string GUIRow(const char* a_szName, const std::string& a_rControls)
{
  return std::string("widget {\ntype = PGUIPanel;\nname = ") + a_szName +
         ";\nsizemode_vert = preferred;\nlayout { type = PGUIStackLayout; flow = horizontal; padx = 6; justifyvert = center; }\n" + a_rControls +
         "}\n";
}

// A panel of the overlay: its controls one under another.
std::string GUIEditorPanel(const char* a_szName, bool a_bVisible, const std::string& a_rControls)
{
  return std::string("widget {\ntype = PGUIPanel;\nname = ") + a_szName + ";\n" + (a_bVisible ? "" : "Visible = false;\n") +
         "layout { type = PGUIStackLayout; flow = vertical; pady = 6; fillvertical = false; }\n" + a_rControls + "}\n";
}

std::string GUIEditorDialogs()
{
  std::string oText = GUIDialogSections();
  // The placement dialog: a grid of buttons, the panels' tabs, the four
  // panels laid over one another (only the first shown), and the help text.
  std::string oButtons = "widget {\ntype = PGUIPanel;\nname = Buttons;\nsizemode_vert = preferred;\n"
                         "layout { type = PGUIGridLayout; rows = 2; columns = 2; padx = 6; pady = 6; }\n";
  for (const char* szButton : {"Quit", "Save", "Undo", "Redo"}) oButtons += GUIControl("PGUIPushButton", "DlgButton", szButton, szButton);
  oButtons += "}\n";
  std::string oTabs;
  for (const char* szTab : {"Options", "Other", "Area", "Point"}) oTabs += GUIControl("PGUIPushButton", "DlgButton", szTab, szTab, "sizemode_horiz = preferred;\n");
  const char* const kPreferred = "sizemode_horiz = preferred;\n";
  const char* const kToggleHeight = "height = 24;\nsizemode_vert = fixed;\n";
  const std::string oUnitRow =
      GUIRow("UnitRow", GUIControl("PGUIPushButton", "DlgButton", "Unit", "Unit", kPreferred) + GUIControl("PGUITextBox", "DlgText", "UnitName", "barn"));
  const std::string oDrawRow = GUIRow("DrawRow", GUIControl("PGUIPushButton", "DlgButton", "HideUI", "Hide", kPreferred) +
                                                     GUIControl("PGUILabel", "DlgLabel", "DrawLabel", "Draw", kPreferred) +
                                                     GUIControl("PGUITextBox", "DlgText", "DrawDist", "1"));
  std::string oPanels = "widget {\ntype = PGUIPanel;\nname = Panels;\nstyle = InsetPanel;\nlayout { type = PGUIOverlayLayout; }\n";
  oPanels += GUIEditorPanel("OptionsPan", true,
                            GUIControl("PGUIToggleButton", "DlgToggle", "GridSnap", "Snap to grid", kToggleHeight) +
                                GUIControl("PGUISliderBar", "DlgSlider", "GridSlider", nullptr,
                                           "valuemin = 1;\nvaluemax = 16;\nvaluecurr = 4;\nsizemode_vert = preferred;\n") +
                                oUnitRow + oDrawRow);
  oPanels += GUIEditorPanel("OtherPan", false, "");
  oPanels += GUIEditorPanel(
      "AreaPan", false,
      GUIControl("PGUILabel", "DlgLabel", "AreaType", "", "sizemode_vert = preferred;\n") +
          GUIRow("CostRow", GUIControl("PGUIPushButton", "DlgButton", "CostDec", "<", kPreferred) +
                                GUIControl("PGUILabel", "DlgLabel", "CostFactor", "-", kPreferred) +
                                GUIControl("PGUIPushButton", "DlgButton", "CostInc", ">", kPreferred) + GUIControl("PGUITextBox", "DlgText", "CostStep", "1")) +
          GUIControl("PGUIToggleButton", "DlgToggle", "CostHighlight", "Cost colours", kToggleHeight));
  oPanels += GUIEditorPanel("PointPan", false,
                            GUIControl("PGUILabel", "DlgLabel", "Position", "-", "sizemode_vert = preferred;\n") +
                                GUIRow("PointRow", GUIControl("PGUIPushButton", "DlgButton", "DeletePoint", "Delete", kPreferred) +
                                                       GUIControl("PGUIPushButton", "DlgButton", "GoalFacing", "Facing: POSX", kPreferred)) +
                                GUIControl("PGUIToggleButton", "DlgToggle", "PointSnap", "Snap to corners", kToggleHeight) +
                                GUIControl("PGUIToggleButton", "DlgToggle", "BoneSnap", "Snap to locators", kToggleHeight));
  oPanels += "}\n";
  const std::string oHelp = GUIControl("PGUILabel", "DlgLabel", "HelpText",
                                       "Grid and snap options, Save and Quit. W/A/S/D and Q/E fly, the arrows turn, C frees the camera.",
                                       "sizemode_vert = preferred;\n");
  const std::string oPlacement = GUIDialog("AInteriorNetworkPlacementDialog", 20, 80, 340, 400,
                                           "layout { type = PGUIStackLayout; flow = vertical; pady = 8; }\n" + oButtons +
                                               GUIRow("Tabs", oTabs) + oPanels + oHelp);
  // The second, small dialog: the button that brings the main one back.
  const std::string oSmall = GUIDialog("AInteriorNetworkPlacementDialog2", 540, 80, 120, 60,
                                       "layout { type = PGUIStackLayout; flow = vertical; }\n" +
                                           GUIControl("PGUIPushButton", "DlgButton", "HideUI", "Show", "sizemode_vert = preferred;\n"));
  return oText + "[dialog]\n" + oPlacement + "[dialog]\n" + oSmall;
}

// The dialogs' texture: a wooden frame and a pale inset, 8 x 8 pieces, and
// along the bottom row the controls' pieces: check boxes, the slider's knob
// and arrows, the text cursor and the focus marker.
std::vector<uint8_t> GUIDialogTexture()
{
  return PatternTexture(64, 32, [](uint32_t x, uint32_t y) -> uint32_t {
    if (y >= 24)
    {
      const uint32_t uiX = x % 8, uiY = y - 24;
      const bool bBorder = uiX == 0 || uiX == 7 || uiY == 0 || uiY == 7;
      const int iDX = int(uiX) * 2 - 7, iDY = int(uiY) * 2 - 7;
      switch (x / 8)
      {
        case 0: return bBorder ? 0xFF3C2814u : 0xFFF4ECD8u;
        case 1: return bBorder || (uiX >= 2 && uiX <= 5 && uiY >= 2 && uiY <= 5) ? 0xFF3C2814u : 0xFFF4ECD8u;
        case 2: return iDX * iDX + iDY * iDY <= 49 ? 0xFF8A3A1Eu : 0x00000000u;
        case 3: return -iDX * 2 >= (iDY < 0 ? -iDY : iDY) * 2 - 6 ? 0xFF3C2814u : 0x00000000u;
        case 4: return iDX * 2 >= (iDY < 0 ? -iDY : iDY) * 2 - 6 ? 0xFF3C2814u : 0x00000000u;
        case 5: return uiX < 2 ? 0xFF202020u : 0x00000000u;
        case 6: return uiX < 4 && uiY < 4 ? 0xFFD04020u : 0x00000000u;
        default: return 0x00000000u;
      }
    }
    const bool bInset = x >= 32;
    const uint32_t uiX = x % 32, uiY = y % 24;
    const bool bEdge = uiX < 8 || uiX >= 16 || uiY < 8 || uiY >= 16;
    if (bInset) return bEdge ? 0xFF6E5A3Cu : 0xFFE8DCC0u;
    return bEdge ? (((x + y) / 2) % 2 ? 0xFF8A5A2Eu : 0xFF7A4E26u) : 0xFFB98A52u;
  });
}

// A picture of 640 x 480 units as six tiles: columns of 256, 256 and 128
// units, rows of 256 units; a_uiTexels texels to 256 units (32 by default:
// textures 32, 32 and 16 texels wide).
void AddPicture(DataSet& a_rData, const std::string& a_rName, const std::function<uint32_t(float, float)>& a_fnPixel, uint32_t a_uiTexels = 32)
{
  std::vector<fixtures::LibraryTexture> aTiles;
  const float aColumns[] = {0.0f, 256.0f, 512.0f};
  const float fTexel = 256.0f / float(a_uiTexels);
  for (int iTile = 0; iTile < 6; iTile++)
  {
    const int iColumn = iTile % 3, iRow = iTile / 3;
    const uint32_t uiWidth = iColumn == 2 ? a_uiTexels / 2 : a_uiTexels;
    // With an alpha channel: the tiles' colours are read as written.
    std::vector<uint8_t> oImage = fixtures::MakeDDS(uiWidth, a_uiTexels, fixtures::DDSFormat::A8R8G8B8);
    for (uint32_t y = 0; y < a_uiTexels; y++)
      for (uint32_t x = 0; x < uiWidth; x++)
      {
        const uint32_t uiPixel = a_fnPixel(aColumns[iColumn] + (float(x) + 0.5f) * fTexel, float(iRow) * 256.0f + (float(y) + 0.5f) * fTexel);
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

// The art gallery's picture sets: their names and sizes, and a colour each.
struct GallerySet
{
  const char* szName;
  int iPictures;
  uint32_t uiColour;
};

const GallerySet kGallerySets[] = {{"Cows", 6, 0xFF6A8C3Au},     {"Horses", 6, 0xFF8C6A3Au}, {"Pigs", 6, 0xFFC08080u},
                                   {"Pastrel", 7, 0xFF3A6A8Cu},  {"Story", 12, 0xFF7A3A8Cu}, {"Minigame", 6, 0xFF8C8C3Au},
                                   {"Original", 9, 0xFF3A8C7Au}, {"World", 7, 0xFF4C7AB0u},  {"Clothes", 6, 0xFFB04C6Au}};

// The gallery's pictures, coarse (a texel is 32 units): a dark frame round
// the set's colour, a pale canvas whose sun moves along with the page, and
// as many squares under it as the page's number.
void WriteGalleryPictures(DataSet& a_rData)
{
  for (const GallerySet& rSet : kGallerySets)
    for (int iPicture = 1; iPicture <= rSet.iPictures; iPicture++)
    {
      char szName[64];
      std::snprintf(szName, sizeof(szName), "bkg_Gallery_%s_%02d", rSet.szName, iPicture);
      const uint32_t uiColour = rSet.uiColour;
      AddPicture(
          a_rData, szName,
          [uiColour, iPicture](float x, float y) -> uint32_t {
            if (!Inside(x, y, 32, 32, 608, 448)) return 0xFF2A1A0Eu;
            // Rows of eight squares under the canvas.
            if (Inside(x, y, 64, 384, 576, 448) && int(x - 64) % 64 < 32)
              return (int(y - 384) / 32) * 8 + int(x - 64) / 64 < iPicture ? 0xFFF0F0F0u : uiColour;
            if (!Inside(x, y, 96, 64, 544, 384)) return uiColour;
            const float dx = x - (96.0f + 36.0f * float(iPicture)), dy = y - 160.0f;
            return dx * dx + dy * dy < 48.0f * 48.0f ? 0xFFF0C030u : 0xFFE8DCC0u;
          },
          8);
    }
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
  // The backdrop of the map and the party results: planks of dark wood, so
  // that the trophy screen's unfocused captions (orange-brown) read on it.
  AddPicture(a_rData, "bkg_End_wood", [](float x, float y) -> uint32_t {
    const int iPlank = int(y) / 48;
    return (int(x + float(iPlank) * 37.0f) / 96) % 2 ? 0xFF3C2616u : 0xFF46301Cu;
  });
  // The farm's loading picture: sky, a meadow and the barn.
  AddPicture(a_rData, "bkg_SIM_how_to_move", [](float x, float y) -> uint32_t {
    if (Inside(x, y, 380, 180, 560, 330)) return 0xFF9C2A1Eu;
    if (Inside(x, y, 440, 250, 500, 330)) return 0xFF4A2A16u;
    if (y < 300) return 0xFF78B4E6u;
    return 0xFF4C8C34u;
  });
  WriteGalleryPictures(a_rData);
}

}  // namespace

void AddDemoPicture(DataSet& a_rData, const std::string& a_rName, const std::function<uint32_t(float, float)>& a_fnPixel)
{
  AddPicture(a_rData, a_rName, a_fnPixel);
}

void WriteGUIFiles(DataSet& a_rData)
{
  a_rData.Add("Data/GUI/fonts.kvz", fixtures::FontFile(fixtures::DemoFonts()));
  const std::string oDefinitions = fixtures::DemoGUIDefinitionText() + GUIEditorDialogs();
  a_rData.Add("Data/GUI/main.gui", std::vector<uint8_t>(oDefinitions.begin(), oDefinitions.end()));

  fixtures::KVZWriter& rStartup = a_rData.SharedFile(kStartupAssetFile);
  fixtures::AddDemoTextureSections(rStartup, MiniGameIconSections());
  fixtures::KVZWriter::Section& rLibrary = rStartup.AddSection();
  std::vector<fixtures::LibraryTexture> aGUITextures = fixtures::DemoGUITextures();
  for (fixtures::LibraryTexture& rTexture : MiniGameIconTextures()) aGUITextures.push_back(std::move(rTexture));
  // The mini-map shows the farm itself.
  for (fixtures::LibraryTexture& rTexture : aGUITextures)
    if (rTexture.oName == fixtures::kDemoHudTextures[2]) rTexture.oData = MiniMapPicture();
  rStartup.AddSymbol(std::string(kStartupGUILibrary) + "_MLQ", rLibrary, fixtures::AddMaterialLibrary(rLibrary, aGUITextures).uiTable);

  fixtures::KVZWriter oDialogs;
  fixtures::KVZWriter::Section& rDialogs = oDialogs.AddSection();
  oDialogs.AddSymbol("MLQ", rDialogs, fixtures::AddMaterialLibrary(rDialogs, {{kDialogTexture, GUIDialogTexture()}}).uiTable);
  a_rData.Add("Data/matlibs/gui_dialogs.mlq", oDialogs);
  WritePictures(a_rData);
  // The world map's places: a few icons and labels, the player's name.
  a_rData.Add("Data/MinigameData/Map/mapdata.kvz",
              fixtures::WriteMapData({{256, 128, 8, 0}, {300, 150, 10, 0}, {260, 120, 6, 1}, {200, 100, 101, 0}, {320, 140, 116, 1}, {256, 110, 153, 2}}));
}

const FamilyRegistration kGuiFamily{"gui", 40, WriteGUIFiles};

}  // namespace demoworld
