/*
 * Builds GUI definition text by appending blocks to one string, then hands it out or saves it to
 * disk. The block methods return the writer so that calls chain, and the order of the calls is the
 * order in the file. Entry formatting is kept apart from the block framing, and a font goes
 * through the general labelled block. The demo at the end uses all of this to describe a small
 * texture, a font and a window style that refer to each other by name.
 */
#include "Fixtures/GUIDefinitionWriter.h"

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <fstream>

#include "Fixtures/GUIDemoData.h"

namespace fixtures {

namespace guidefinition {

// Nothing is escaped: a quote within the text comes out as it stands.
std::string Quoted(const std::string& a_rText)
{
  return "\"" + a_rText + "\"";
}

// Starts with a space, so callers append it straight after the last number: rotation 3 without
// flips gives " 3 false false false". The longest int and three "false" still fit the 32 bytes.
std::string Flags(int a_iRotation, bool a_bReserved, bool a_bFlipX, bool a_bFlipY)
{
  char szText[32];
  std::snprintf(szText, sizeof(szText), " %d %s %s %s", a_iRotation, a_bReserved ? "true" : "false", a_bFlipX ? "true" : "false",
                a_bFlipY ? "true" : "false");
  return szText;
}

std::string Float(float a_fValue)
{
  char szText[32];
  std::snprintf(szText, sizeof(szText), "%.6g", double(a_fValue));
  std::string oText = szText;
  // Keeps a whole number recognisable as a float: 1 becomes "1.0", while "0.25" and "1e+06" stay
  // as they are.
  if (oText.find_first_of(".e") == std::string::npos) oText += ".0";
  return oText;
}

}  // namespace guidefinition

std::string GUIDefinitionWriter::SectionFields(const GUISectionEntry& a_rEntry)
{
  std::string oText = guidefinition::Quoted(a_rEntry.oName) + " " + guidefinition::Quoted(a_rEntry.oTexture);
  for (int iField : {a_rEntry.iX, a_rEntry.iY, a_rEntry.iWidth, a_rEntry.iHeight})
  {
    oText += ' ';
    oText += std::to_string(iField);
  }
  return oText + guidefinition::Flags(a_rEntry.iRotation, a_rEntry.bReserved, a_rEntry.bFlipX, a_rEntry.bFlipY);
}

std::string GUIDefinitionWriter::AnimationFields(const GUIAnimationEntry& a_rEntry)
{
  std::string oText = guidefinition::Quoted(a_rEntry.oName) + " " + guidefinition::Quoted(a_rEntry.oTexture) + " " +
                      guidefinition::Float(a_rEntry.fDuration);
  for (int iField : {a_rEntry.iX, a_rEntry.iY, a_rEntry.iWidth, a_rEntry.iHeight})
  {
    oText += ' ';
    oText += std::to_string(iField);
  }
  // The flags come before the frame list here, although the struct holds the frames first; the
  // fields have no names in the text, so their order matters.
  oText += guidefinition::Flags(a_rEntry.iRotation, a_rEntry.bReserved, a_rEntry.bFlipX, a_rEntry.bFlipY);
  oText += " {";
  for (size_t i = 0; i < a_rEntry.aFrames.size(); i++)
  {
    const auto& rFrame = a_rEntry.aFrames[i];
    // Only later frames get a comma: two frames give "{{0, 0, 32, 24}, {32, 0, 30, 20}}", none
    // gives "{}".
    oText += i ? ", {" : "{";
    oText += std::to_string(rFrame[0]) + ", " + std::to_string(rFrame[1]) + ", " + std::to_string(rFrame[2]) + ", " + std::to_string(rFrame[3]);
    oText += "}";
  }
  return oText + "}";
}

GUIDefinitionWriter& GUIDefinitionWriter::Sections(const std::vector<GUISectionEntry>& a_rEntries)
{
  m_oText += "[texturesections]\n";
  for (const GUISectionEntry& rEntry : a_rEntries) {
    m_oText += '\t';
    m_oText += SectionFields(rEntry);
    m_oText += ";\n";
  }
  return *this;
}

GUIDefinitionWriter& GUIDefinitionWriter::Animations(const std::vector<GUIAnimationEntry>& a_rEntries)
{
  m_oText += "[textureanimations]\n";
  for (const GUIAnimationEntry& rEntry : a_rEntries) {
    m_oText += '\t';
    m_oText += AnimationFields(rEntry);
    m_oText += ";\n";
  }
  return *this;
}

GUIDefinitionWriter& GUIDefinitionWriter::Font(const GUIFontEntry& a_rFont)
{
  std::string oBody = "\ttype = " + a_rFont.oType + ";\n\tname = " + guidefinition::Quoted(a_rFont.oName) + ";\n\theight = " + std::to_string(a_rFont.iHeight) +
                      ";\n\tspacing = " + std::to_string(a_rFont.iSpacing) + ";\n";
  // Texture indices count from 1 in the text, from 0 in the vector.
  for (size_t i = 0; i < a_rFont.aTextures.size(); i++) oBody += "\ttexture[" + std::to_string(i + 1) + "] = " + guidefinition::Quoted(a_rFont.aTextures[i]) + ";\n";
  for (const GUIGlyphEntry& rGlyph : a_rFont.aGlyphs)
  {
    // A glyph's size comes before its position, the other way round from sections and animations.
    oBody += "\tglyph[" + guidefinition::Quoted(rGlyph.oKey) + "] = {" + guidefinition::Quoted(rGlyph.oName) + ", " + guidefinition::Quoted(rGlyph.oTexture) + ", " +
             std::to_string(rGlyph.iWidth) + ", " + std::to_string(rGlyph.iHeight) + ", " + std::to_string(rGlyph.iX) + ", " +
             std::to_string(rGlyph.iY);
    // Without metrics the list ends after six values, with them it has nine.
    if (rGlyph.bMetrics)
      oBody += ", " + std::to_string(rGlyph.iVerticalOffset) + ", " + std::to_string(rGlyph.iKernLeft) + ", " + std::to_string(rGlyph.iKernRight);
    oBody += "};\n";
  }
  return Block("font", oBody);
}

GUIDefinitionWriter& GUIDefinitionWriter::Block(const std::string& a_rLabel, const std::string& a_rBody)
{
  m_oText += "[" + a_rLabel + "]\n" + a_rBody;
  // Ends the body's last line so that the next label starts a line of its own; an empty body needs
  // nothing, and back() must not be called on it.
  if (!a_rBody.empty() && a_rBody.back() != '\n') m_oText += "\n";
  return *this;
}

// Adds no line end, so the caller's text must bring its own if a block follows.
GUIDefinitionWriter& GUIDefinitionWriter::Raw(const std::string& a_rText)
{
  m_oText += a_rText;
  return *this;
}

void GUIDefinitionWriter::Write(const std::string& a_rPath) const
{
  const std::filesystem::path oPath(a_rPath);
  // A bare file name has no parent folder to make, and is written to the current one.
  if (oPath.has_parent_path()) std::filesystem::create_directories(oPath.parent_path());
  // Binary mode keeps each "\n" a single byte on Windows too. An existing file is replaced.
  std::ofstream oFile(oPath, std::ios::binary);
  oFile << m_oText;
}

std::string DemoGUIDefinitionText()
{
  GUIDefinitionWriter oFile;
  oFile.Raw("// The demo's GUI definitions: sections of the GUI texture and a walking cow.\n");
  // The left and right arrows reuse the up arrow's region at (64, 0) and differ from it only by
  // their rotation, 3 and 1.
  oFile.Sections({{"Cow_Still", kDemoSectionTexture, 0, 0, 32, 24},
                  {"Arrow_Up", kDemoSectionTexture, 64, 0, 16, 16},
                  {"Arrow_Down", kDemoSectionTexture, 80, 0, 16, 16},
                  {"Arrow_Left", kDemoSectionTexture, 64, 0, 16, 16, 3},
                  {"Arrow_Right", kDemoSectionTexture, 64, 0, 16, 16, 1}});
  oFile.Animations({{"Cow_Walk", kDemoSectionTexture, 0.25f, 0, 0, 32, 24, {{0, 0, 32, 24}, {32, 0, 30, 20}}}});
  // The window style: a 3x3 frame of the frame tiles, the title and an icon.
  const char* aFrame[][2] = {{"topleft", "Frame_TL"}, {"top", "Frame_T"},       {"topright", "Frame_TR"},
                             {"left", "Frame_L"},     {"middle", "Frame_M"},    {"right", "Frame_R"},
                             {"bottomleft", "Frame_BL"}, {"bottom", "Frame_B"}, {"bottomright", "Frame_BR"}};
  std::vector<GUISectionEntry> aTiles;
  std::string oFrame = "component[background] {\n  state {\n    component {\n      type = TGUIFrameComponent;\n";
  // Cuts the 24 x 24 window frame, drawn at (100, 100) by SectionImage, into 8 x 8 tiles row by
  // row: i = 5, the right edge, is column 2 of row 1, at (116, 108). Each pass also names its tile
  // in the style, so both lists stay in step.
  for (int i = 0; i < 9; i++)
  {
    aTiles.push_back({aFrame[i][1], kDemoSectionTexture, 100 + (i % 3) * 8, 100 + (i / 3) * 8, 8, 8});
    oFrame += std::string("      element[") + aFrame[i][0] + "] { texture { name = " + aFrame[i][1] + "; } }\n";
  }
  // Closes the inner component, the state and the background component opened before the loop.
  oFrame += "    }\n  }\n}\n";
  oFile.Sections(aTiles);
  // The one glyph shows the frame's middle tile, at (108, 108).
  oFile.Font({"Demo", 8, 1, {kDemoSectionTexture}, {{"U+2400", "Demo_Box", kDemoSectionTexture, 8, 8, 108, 108}}});
  // The names used here must match entries written above: the font "Demo", the section "Cow_Still"
  // and the frame tiles.
  oFile.Block("style", "type = TGUIStyle;\nwidget = TGUIWindow;\nname = DemoWindow;\nmargintop = 12;\nparam = { title, icon };\n" + oFrame +
                           "component[border] {\n  margintop = 2;\n  state {\n"
                           "    component { type = TGUITextComponent; marginleft = 4; element[text] { aligny = top; param = title; label { font = Demo; } } }\n"
                           "    component { type = TGUIIconComponent; element[icon] { fillx = none; filly = none; alignx = right; aligny = top; "
                           "param = icon; texture { name = Cow_Still; } } }\n  }\n}\n");
  return oFile.Text();
}

void WriteDemoGUIDefinitionFiles(const std::string& a_rFolder)
{
  GUIDefinitionWriter oFile;
  // The text already holds its labels and line ends, so it goes in unchanged.
  oFile.Raw(DemoGUIDefinitionText());
  oFile.Write((std::filesystem::path(a_rFolder) / "Data" / "GUI" / "main.gui").string());
}

}  // namespace fixtures
