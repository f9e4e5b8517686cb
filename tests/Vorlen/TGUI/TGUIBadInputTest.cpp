// Definition files cut short or broken anywhere: the load reports what is
// wrong and registers nothing half-read.
#include <map>
#include <string>
#include <tuple>

#include "Fixtures/GUIDefinitionWriter.h"
#include "TGUI/TGUIFont.h"
#include "TGUI/TGUIStyle.h"
#include "TGUI/TGUITextureAnimation.h"
#include "TGUITestSupport.h"

using namespace Vorlen;
using namespace tguitest;

namespace guibadinputtest {

// Builds a file that holds each kind of block the cuts are meant to land in: sections, an
// animation, a font and a dialog. A second section block at the end puts an entry after all the
// others.
std::string FullFile()
{
  fixtures::GUIDefinitionWriter oFile;
  oFile.Sections({{"one", "a.tga", 1, 2, 3, 4, 1}, {"two", "a.tga", 5, 6, 7, 8, 0, true}});
  oFile.Animations({{"walk", "a.tga", 0.5f, 0, 0, 8, 8, {{1, 1, 2, 2}, {3, 3, 4, 4}}}});
  oFile.Font({"Small", 20, 1, {"f.tga"}, {{"a", "a", "f.tga", 8, 16, 0, 0}, {"b", "b", "f.tga", 8, 16, 8, 0}}});
  oFile.Block("dialog", "type = TFakeGUIWidget;\nname = Pause;\n");
  oFile.Sections({{"three", "b.tga", 9, 9, 9, 9}});
  return oFile.Text();
}

// Name, x, y, width, height, flags and frame count in one tuple, so a single comparison covers the
// whole state of a section.
typedef std::tuple<std::string, int, int, int, int, unsigned, int> SectionState;

std::map<std::string, SectionState> Sections(TGUIManager& a_rManager)
{
  std::map<std::string, SectionState> oSections;
  TNodeList<TGUITextureSection>& rList = a_rManager.GetTextureSections();
  for (TGUITextureSection* pSection = rList.Begin(); pSection != rList.End(); pSection = pSection->Next())
  {
    // A plain section is given -1, a count no animation has, so an entry that came back as the
    // wrong class can't compare equal.
    const int iFrames = pSection->IsA(&TGetClass(TGUITextureAnimation)) ? static_cast<TGUITextureAnimation*>(pSection)->GetNumFrames() : -1;
    oSections[pSection->GetName().GetString()] =
        SectionState(pSection->GetName().GetString(), pSection->GetX(), pSection->GetY(), pSection->GetWidth(), pSection->GetHeight(),
                     pSection->GetFlags(), iFrames);
  }
  return oSections;
}

}  // namespace guibadinputtest

using namespace guibadinputtest;

TEST_F(TGUITest, AFileCutAnywhereRegistersOnlyWholeObjects)
{
  const std::string oFull = FullFile();
  ASSERT_TRUE(Load(oFull));
  // This is a copy by value, so it outlives the DeleteAll calls in the loop below.
  const std::map<std::string, SectionState> oWhole = Sections(Manager());
  // The three plain sections "one", "two" and "three", plus "walk": animations are registered in
  // the same list as sections.
  ASSERT_EQ(oWhole.size(), 4u);
  EXPECT_EQ(Manager().FindFont(TPString8("Small"))->GetGlyphs().Count(), 2);

  // Starts with an empty file and moves the cut three characters at a time, stopping short of the
  // full length.
  for (size_t uiLength = 0; uiLength < oFull.size(); uiLength += 3)
  {
    // Emptying the manager on each pass means that whatever is found below came from this cut
    // alone.
    Manager().DeleteAll();
    Errors().Clear();
    // The result is not checked, because a cut may fall between two blocks as well as inside one.
    // What matters is what got registered.
    Load(oFull.substr(0, uiLength), "cut.gui");
    for (const auto& rEntry : Sections(Manager()))
    {
      // Must stay a fatal check: at() on the next line throws for a name the map doesn't hold.
      ASSERT_TRUE(oWhole.count(rEntry.first)) << uiLength << ": " << rEntry.first;
      EXPECT_EQ(rEntry.second, oWhole.at(rEntry.first)) << uiLength << ": " << rEntry.first;
    }
    // The font may be missing after a cut, but one that is registered must have its height and
    // spacing. Its glyph count is not compared.
    if (TGUIFont* pFont = Manager().FindFont(TPString8("Small")))
    {
      EXPECT_EQ(pFont->GetHeight(), 20) << uiLength;
      EXPECT_EQ(pFont->GetSpacing(), 1) << uiLength;
    }
  }
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(TGUITest, WrongValueTypesAreReportedAndRefused)
{
  const struct
  {
    const char* szText;
    const char* szMessage;
  } aCases[] = {
      {"[font]\ntype = TGUIFont;\nname = 5;\nheight = 1;\nspacing = 1;\n", "Incorrect type of 'name' property"},
      {"[font]\ntype = TGUIFont;\nname = f;\nheight = tall;\nspacing = 1;\n", "Incorrect type of 'height' property"},
      {"[font]\ntype = 12;\nname = f;\n", "Deserialise: Incorrect type for 'type' property"},
      {"[font]\nname = f;\n", "Deserialise: Object has no 'type' property specified"},
      {"[style]\ntype = TGUIStyle;\nwidget = { 1 };\nname = s;\n", "Incorrect type of 'widget' property"},
      {"[dialog]\ntype = TFakeGUIWidget;\nname = { 1, 2 };\n", "TGUIWidget: Incorrect type of 'name' property"},
      {"[font]\ntype = TGUIFont;\nname = f;\nheight = 1;\nspacing = 1;\nglyph[a] = { \"a\", \"f.tga\", 1, 2, 3, 4, 5, 6, 7 ;\n",
       "Expected a comma or close brace inside a list"},
  };
  // The errors are cleared for each case but the manager is not, so the checks after the loop
  // cover the objects of all the cases together.
  for (const auto& rCase : aCases)
  {
    Errors().Clear();
    Load(rCase.szText, "types.gui");
    EXPECT_TRUE(Errors().Saw(rCase.szMessage)) << rCase.szText << Errors().Describe();
  }
  EXPECT_TRUE(Manager().GetFonts().IsEmpty());
  EXPECT_TRUE(Manager().GetStyles().IsEmpty());
  // The dialog block registers its widget whatever its reading gives.
  EXPECT_EQ(Manager().GetDialogs().Count(), 1);
}
