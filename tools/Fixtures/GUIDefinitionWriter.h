// Writes definition files of the data-driven GUI: block-structured property
// text with "texturesections", "textureanimations" and "font" blocks built
// from C++ descriptions, and blocks of any label with a body given as text.
//
//   fixtures::GUIDefinitionWriter oFile;
//   oFile.Sections({{"cow", "gui_sections.tga", 0, 0, 32, 24}});
//   oFile.Animations({{"walk", "gui_sections.tga", 0.25f, 0, 0, 32, 24, {{0, 0, 32, 24}, {32, 0, 30, 20}}}});
//   oFile.Font({"Small", 20, 1, {"font.tga"}, {{"a", "a", "font.tga", 8, 16, 0, 0}}});
//   oFile.Block("dialog", "type = TFakeGUIWidget; name = Pause;");
//   oFile.Write("Data/GUI/main.gui");
//
// Damaged data: Raw appends text as it stands (a cut entry, a broken list).
#pragma once

#include <array>
#include <string>
#include <vector>

namespace fixtures {

struct GUISectionEntry
{
  std::string oName;
  std::string oTexture;
  int iX = 0, iY = 0, iWidth = 0, iHeight = 0;
  int iRotation = 0;
  bool bReserved = false, bFlipX = false, bFlipY = false;
};

struct GUIAnimationEntry
{
  std::string oName;
  std::string oTexture;
  float fDuration = 1.0f;
  int iX = 0, iY = 0, iWidth = 0, iHeight = 0;
  std::vector<std::array<int, 4>> aFrames;
  int iRotation = 0;
  bool bReserved = false, bFlipX = false, bFlipY = false;
};

struct GUIGlyphEntry
{
  std::string oKey;  // the character, or "U+xxxx"
  std::string oName;
  std::string oTexture;
  int iWidth = 0, iHeight = 0, iX = 0, iY = 0;
  // Written as the list's last three values when bMetrics is set.
  int iVerticalOffset = 0, iKernLeft = 0, iKernRight = 0;
  bool bMetrics = true;
};

struct GUIFontEntry
{
  std::string oName;
  int iHeight = 0;
  int iSpacing = 1;
  std::vector<std::string> aTextures;
  std::vector<GUIGlyphEntry> aGlyphs;
  std::string oType = "TGUIFont";
};

class GUIDefinitionWriter
{
public:
  // One "texturesections" block of the entries.
  GUIDefinitionWriter& Sections(const std::vector<GUISectionEntry>& a_rEntries);
  // One "textureanimations" block of the entries.
  GUIDefinitionWriter& Animations(const std::vector<GUIAnimationEntry>& a_rEntries);
  GUIDefinitionWriter& Font(const GUIFontEntry& a_rFont);
  // "[label]" and the body.
  GUIDefinitionWriter& Block(const std::string& a_rLabel, const std::string& a_rBody);
  GUIDefinitionWriter& Raw(const std::string& a_rText);

  const std::string& Text() const { return m_oText; }
  // The folders are made.
  void Write(const std::string& a_rPath) const;

  // Entries as the blocks write them, without ";".
  static std::string SectionFields(const GUISectionEntry& a_rEntry);
  static std::string AnimationFields(const GUIAnimationEntry& a_rEntry);

private:
  std::string m_oText;
};

// The demo's "Data/GUI/main.gui": sections and a walking cow on the demo's
// GUI texture (kDemoSectionTexture).
std::string DemoGUIDefinitionText();
// <folder>/Data/GUI/main.gui; the folders are made.
void WriteDemoGUIDefinitionFiles(const std::string& a_rFolder);

}  // namespace fixtures
