// The definition-file blocks: entries read into sections and animations,
// fonts, dialogs and styles read from property lists, what each refuses, and
// what saving writes back.
#include <string>

#include "Fixtures/GUIDefinitionWriter.h"
#include "TGUI/TGUIFont.h"
#include "TGUI/TGUIStyle.h"
#include "TGUI/TGUITextureAnimation.h"
#include "TGUITestSupport.h"

using namespace Vorlen;
using namespace tguitest;
using fixtures::GUIDefinitionWriter;

namespace guiblockstest {

// Members are in the order the definition entries use, so expected values can be written as they
// stand in the file text.
struct Rect
{
  int x, y, w, h;
};

// The fatal check returns from this helper alone. It protects the reads below it, while the
// calling test carries on.
void ExpectRect(const TGUITextureSection* a_pSection, Rect a_oRect)
{
  ASSERT_NE(a_pSection, nullptr);
  EXPECT_EQ(a_pSection->GetX(), a_oRect.x);
  EXPECT_EQ(a_pSection->GetY(), a_oRect.y);
  EXPECT_EQ(a_pSection->GetWidth(), a_oRect.w);
  EXPECT_EQ(a_pSection->GetHeight(), a_oRect.h);
}

std::string Sections(const std::string& a_rEntries)
{
  return "[texturesections]\n" + a_rEntries;
}

// The "style" block of a saved file, up to the next block.
std::string StyleBlockOf(const std::string& a_rText)
{
  // Finds the first style block; a text without one gives an empty string, which a caller has to
  // tell apart from a real block before comparing.
  const size_t uiStart = a_rText.find("[style]");
  if (uiStart == std::string::npos) return std::string();
  // A "[" counts as the next header just when it starts a line, so a bracket inside a property
  // such as glyph[a] doesn't end the block.
  const size_t uiEnd = a_rText.find("\n[", uiStart);
  std::string oBlock = a_rText.substr(uiStart, uiEnd == std::string::npos ? std::string::npos : uiEnd - uiStart);
  while (!oBlock.empty() && oBlock.back() == '\n') oBlock.pop_back();
  return oBlock;
}

}  // namespace guiblockstest

using namespace guiblockstest;

// The entry's fields are name, texture, x, y, width, height, rotation, then the reserved, flip x
// and flip y flags.
TEST_F(TGUITest, ASectionEntryRegistersItsRectangleAndALaterEntryUpdatesIt)
{
  ASSERT_TRUE(Load(Sections("name tex 0 0 64 32 0 false false false;\n")));
  TGUITextureSection* pSection = Section("name");
  ExpectRect(pSection, {0, 0, 64, 32});
  EXPECT_EQ(pSection->GetTextureID(), m_oTextures.FindTextureID(TPString8("tex")));
  EXPECT_TRUE(pSection->IsExactly(&TGetClass(TGUITextureSection)));

  // Another file redefines the same object in place.
  ASSERT_TRUE(Load(Sections("\"name\" \"other.tga\" 70000 5 16 8 5 true true false;\n"), "second.gui"));
  // The pointer is compared, not just the name: a redefinition must keep the object's address,
  // since the first load's pointer is still used in the checks below.
  EXPECT_EQ(Section("name"), pSection);
  EXPECT_EQ(Manager().GetTextureSections().Count(), 1);
  // Coordinates are kept in 16 bits, so 70000 wraps to 4464.
  ExpectRect(pSection, {70000 % 65536, 5, 16, 8});
  // The file gives rotation 5 and it reads back as 1, which is 5 modulo 4.
  EXPECT_EQ(pSection->GetRotation(), 1u);
  EXPECT_TRUE(pSection->IsReserved());
  EXPECT_TRUE(pSection->IsFlipX());
  EXPECT_FALSE(pSection->IsFlipY());
  EXPECT_EQ(pSection->GetTextureID(), m_oTextures.FindTextureID(TPString8("other.tga")));
  EXPECT_TRUE(Errors().Messages().empty()) << Errors().Describe();
}

TEST_F(TGUITest, ABrokenSectionEntryFailsTheLoadAndRegistersNothingOfIt)
{
  // The ";" is missing: the next header's "[" is taken in its place.
  EXPECT_FALSE(Load(Sections("a tex 0 0 8 8 0 false false false;\nb tex 0 0 8 8 0 false false false\n[textures]\n")));
  // A failed load does not undo the entries before the broken one: "a" was complete and stays.
  EXPECT_NE(Section("a"), nullptr);
  EXPECT_EQ(Section("b"), nullptr);
  EXPECT_TRUE(Errors().Saw("Block header not found (expected '[')")) << Errors().Describe();
  EXPECT_TRUE(Errors().Saw("TGUIManager::LoadDefinitionFile(\"test.gui\") Failed to load correctly!"));
  EXPECT_TRUE(m_oLog.Saw("test.gui(4) : error : Block header not found (expected '[')"));

  // A texture the factory refuses stops the block at that entry; the
  // entries after it are left unread.
  Errors().Clear();
  // Has to be set before the load, since the texture is looked up while the entry is read. The
  // names c, d and e are new because the manager still holds "a" from the first load.
  m_oTextures.Refuse("gone.tga");
  EXPECT_FALSE(Load(Sections("c tex 0 0 8 8 0 false false false;\nd \"gone.tga\" 0 0 8 8 0 false false false;\n"
                             "e tex 0 0 8 8 0 false false false;\n"),
                    "refused.gui"));
  EXPECT_NE(Section("c"), nullptr);
  EXPECT_EQ(Section("d"), nullptr);
  EXPECT_EQ(Section("e"), nullptr);
  EXPECT_TRUE(Errors().Saw("Couldn't find texture named 'gone.tga'")) << Errors().Describe();
}

TEST_F(TGUITest, BlocksWithoutEntriesReadAsNothing)
{
  // The textures block is given a property with a list and a nested block to show that its content
  // is passed over without an error, even though neither means anything there.
  ASSERT_TRUE(Load("[texturesections]\n[textures]\nanything = { 1, 2 };\nmore { deep = true; }\n[textureanimations]\n"));
  EXPECT_TRUE(Manager().GetTextureSections().IsEmpty());
  EXPECT_TRUE(Errors().Messages().empty()) << Errors().Describe();
  // Nothing is written for textures, and a header for each list block.
  const std::string oSaved = Save();
  EXPECT_EQ(oSaved.find("[textures]"), std::string::npos);
  EXPECT_NE(oSaved.find("[texturesections]"), std::string::npos);
  EXPECT_NE(oSaved.find("[textureanimations]"), std::string::npos);
}

// One good animation is loaded first and stays registered while the bad entries are tried, so the
// last case can collide with its name and the final checks can show that it was left alone.
TEST_F(TGUITest, AnimationEntriesTakeTheirFramesAndRefuseBadLists)
{
  GUIDefinitionWriter oFile;
  oFile.Animations({{"walk", "cow.tga", 0.25f, 1, 2, 30, 20, {{0, 0, 32, 24}, {32, 0, 30, 20}}}});
  ASSERT_TRUE(Load(oFile.Text()));
  TGUITextureSection* pSection = Section("walk");
  ASSERT_NE(pSection, nullptr);
  ASSERT_TRUE(pSection->IsExactly(&TGetClass(TGUITextureAnimation)));
  TGUITextureAnimation* pWalk = static_cast<TGUITextureAnimation*>(pSection);
  EXPECT_EQ(pWalk->GetNumFrames(), 2);
  EXPECT_FLOAT_EQ(pWalk->GetDuration(), 0.25f);
  ExpectRect(pWalk, {1, 2, 30, 20});
  TUINT16 x, y, w, h;
  // Asking for frame 2 gives the second rectangle listed, {32, 0, 30, 20}, so the listed frames
  // are numbered from 1 here.
  pWalk->GetFrameRect(x, y, w, h, 2);
  EXPECT_EQ(x, 32);
  EXPECT_EQ(w, 30);

  // In turn: a frame with three numbers instead of four, a number in place of the frame list, a
  // number among the frames, a word among the coordinates, and a name that is already taken.
  // Unlike a section entry, an animation entry does not update an existing object.
  const struct
  {
    const char* szEntry;
    const char* szMessage;
  } aCases[] = {
      {"b \"cow.tga\" 1.0 0 0 8 8 0 false false false { {0, 0, 8} };", "Expected a set of texture coordinates!"},
      {"c \"cow.tga\" 1.0 0 0 8 8 0 false false false 7;", "Expected list of texture coordinates!"},
      {"d \"cow.tga\" 1.0 0 0 8 8 0 false false false { {0, 0, 8, 8}, 3 };", "Expected list of texture coordinates!"},
      {"e \"cow.tga\" 1.0 0 0 8 8 0 false false false { {0, 0, name, 8} };", "Expected a set of texture coordinates!"},
      {"walk \"cow.tga\" 1.0 0 0 8 8 0 false false false { };", "Texture section 'walk' already declared!"},
  };
  for (const auto& rCase : aCases)
  {
    Errors().Clear();
    Load(std::string("[textureanimations]\n") + rCase.szEntry + "\n", "bad.gui");
    EXPECT_TRUE(Errors().Saw(rCase.szMessage)) << rCase.szEntry << "\n" << Errors().Describe();
  }
  // The count is still 1, so none of the bad entries left anything behind, not even "d", whose
  // first frame was well formed.
  EXPECT_EQ(Manager().GetTextureSections().Count(), 1);
  EXPECT_EQ(Section("walk"), pWalk);
}

// The two fonts share a name but differ in height and spacing, so the height shows which of them
// was kept.
TEST_F(TGUITest, ADuplicateFontIsReportedAndDeletedAndTheFirstStays)
{
  GUIDefinitionWriter oFile;
  oFile.Font({"Small", 20, 1, {"font.tga"}, {{"a", "a", "font.tga", 8, 16, 0, 0}}});
  oFile.Font({"Small", 30, 2, {}, {}});
  // A duplicate is reported as an error, yet the file still counts as loaded.
  ASSERT_TRUE(Load(oFile.Text()));
  ASSERT_EQ(Manager().GetFonts().Count(), 1);
  TGUIFont* pFont = Manager().FindFont(TPString8("Small"));
  EXPECT_EQ(pFont->GetHeight(), 20);
  // The surviving font holds the first ID, so the refused one has not shifted the numbering.
  EXPECT_EQ(pFont->GetFontID(), 0);
  EXPECT_TRUE(Errors().Saw("TGUIFontBlock::Load(): ignoring duplicate font 'Small'")) << Errors().Describe();
}

// Each case is a block whose object can't serve in that block. In the last one no type is given,
// so there is no object at all, and it is refused with the same message as a wrong class.
TEST_F(TGUITest, ObjectsOfTheWrongClassAreRefusedAndDeleted)
{
  const struct
  {
    const char* szText;
    const char* szMessage;
  } aCases[] = {
      {"[font]\ntype = TFakeGUIWidget;\nname = f;\n", "Font is not a TGUIFont!"},
      {"[style]\ntype = TFakeGUIWidget;\nname = s;\n", "Top-level style is not a TGUIStyle!"},
      {"[dialog]\ntype = TGUIStyle;\nname = d;\n", "Top-level dialog is not a TGUIWidget!"},
      {"[dialog]\nname = d;\n", "Top-level dialog is not a TGUIWidget!"},
  };
  for (const auto& rCase : aCases)
  {
    Errors().Clear();
    // Each block is read whole, so the file still loads.
    EXPECT_TRUE(Load(rCase.szText)) << rCase.szText;
    EXPECT_TRUE(Errors().Saw(rCase.szMessage)) << rCase.szText << Errors().Describe();
    // The live count must be back at 0 after each load: a refused widget that was created but not
    // deleted would show up here.
    EXPECT_EQ(TFakeGUIWidget::ms_iLive, 0) << rCase.szText;
  }
  EXPECT_TRUE(Manager().GetFonts().IsEmpty());
  EXPECT_TRUE(Manager().GetStyles().IsEmpty());
  EXPECT_TRUE(Manager().GetDialogs().IsEmpty());
}

TEST_F(TGUITest, DialogsAndStylesAreRegisteredFromTheirBlocks)
{
  // The number 5 in the parameter list is deliberate: it is reported and left out, while the names
  // on both sides of it are kept. The second style repeats the name "plain", and the third names a
  // widget class that doesn't exist.
  const std::string oText = "[style]\ntype = TGUIStyle;\nwidget = TGUIWidget;\nname = plain;\nmarginleft = 3;\nparam = { text, 5, picture };\n"
                            "[style]\ntype = TGUIStyle;\nwidget = TGUIWidget;\nname = plain;\n"
                            "[style]\ntype = TGUIStyle;\nwidget = TNoWidget;\nname = other;\n"
                            "[dialog]\ntype = TFakeGUIWidget;\nname = Pause;\nstyle = plain;\nEnabled = false;\n"
                            "[dialog]\ntype = TFakeGUIWidget;\nname = Pause;\n";
  // Three errors are reported on the way, but each block is read to its end, so the load itself
  // succeeds.
  ASSERT_TRUE(Load(oText));
  ASSERT_EQ(Manager().GetStyles().Count(), 1);
  TGUIStyle* pStyle = Manager().FindStyle(TPString8("plain"));
  // The margin of 3 comes from the first "plain" style; the duplicate sets no margin, so it can't
  // have replaced it.
  EXPECT_EQ(pStyle->GetMarginLeft(), 3);
  EXPECT_EQ(pStyle->GetNumParameters(), 2);
  EXPECT_TRUE(Errors().Saw("Style 'plain' has item in param list of wrong type")) << Errors().Describe();
  EXPECT_TRUE(Errors().Saw("Duplicate style 'plain' defined; ignoring"));
  EXPECT_TRUE(Errors().Saw("Unknown widget class TNoWidget"));

  // Both dialogs are kept although they share a name, unlike fonts and styles, where the second is
  // refused.
  ASSERT_EQ(Manager().GetDialogs().Count(), 2);
  TGUIWidget* pPause = Manager().FindDialog(TPString8("Pause"), -1);
  // With two dialogs of the same name, the lookup gives the one registered first, at the head of
  // the list.
  EXPECT_EQ(pPause, Manager().GetDialogs().Head()->GetWidget());
  EXPECT_EQ(pPause->GetStyle(), pStyle);
  // The widget takes its parameter count from the style: "text" and "picture".
  EXPECT_EQ(pPause->GetNumStyleParameters(), 2);
  // Compared as a whole, not bit by bit: with Enabled = false, the visible state must be the one
  // flag left.
  EXPECT_EQ(pPause->GetFlags(), TGUIWidget::STATE_VISIBLE);
}

// Builds objects from a file and in code, saves them, then loads the saved text into an emptied
// manager and compares. A field that the writer and the reader treat differently shows up as a
// changed value.
TEST_F(TGUITest, SavingWritesWhatLoadingReadsBack)
{
  // A save that fails must leave no file behind, so both the result and the folder are checked.
  EXPECT_FALSE(Manager().SaveDefinitionFile(TString8("nowriter.gui")));
  EXPECT_FALSE(testsupport::TTempFolder::Exists("nowriter.gui"));

  GUIDefinitionWriter oFile;
  oFile.Sections({{"cow", "cow.tga", 1, 2, 30, 20, 3, true, false, true}, {"pen", "pen.tga", 0, 0, 8, 8}});
  oFile.Animations({{"walk", "cow.tga", 0.5f, 0, 0, 32, 24, {{0, 0, 32, 24}, {32, 0, 30, 20}}, 2, false, true, false}});
  oFile.Font({"Small", 20, 1, {"font.tga"}, {{"a", "glyph_a", "font.tga", 8, 16, 4, 2, 1, 1, 1}, {"U+2400", "box", "font.tga", 6, 6, 0, 0}}});
  oFile.Block("dialog", "type = TFakeGUIWidget;\nname = Pause;\n");
  ASSERT_TRUE(Load(oFile.Text()));
  // The order matters: "first" takes bit 0 and "second" bit 1 of the terms used below.
  for (const char* szName : {"first", "second"}) Manager().AddSkuName(TPString8(szName));
  // A term is a mask and the value wanted under it. Mask 3 with value 1 looks at both bits and
  // wants the first set and the second clear, which is written as "first and not second".
  Manager().AddDialog(new TFakeGUIWidget, TGUISkuFunction(TGUISkuTerm(3, 1)));
  TGUISkuFunction oEither(TGUISkuTerm(1, 1));
  // Terms added to a function are alternatives: {1, 1} or {2, 2} is written as "(first) or
  // (second)".
  oEither.AddTerm(TGUISkuTerm(2, 2));
  Manager().AddDialog(new TFakeGUIWidget, oEither);
  // A full mask with value 0 is written as the plain word "false", not as a list of negated names.
  Manager().AddDialog(new TFakeGUIWidget, TGUISkuFunction(TGUISkuTerm(0xFFFFFFFF, 0)));

  const std::string oSaved = Save();
  EXPECT_NE(oSaved.find("skufunction = \"first and not second\""), std::string::npos) << oSaved;
  EXPECT_NE(oSaved.find("skufunction = \"(first) or (second)\""), std::string::npos) << oSaved;
  EXPECT_NE(oSaved.find("skufunction = \"false\""), std::string::npos) << oSaved;

  // The saved file read by a new manager gives the same objects.
  Manager().DeleteAll();
  ASSERT_TRUE(Manager().LoadDefinitionFile(TString8("saved.gui"))) << Errors().Describe() << oSaved;
  TGUITextureSection* pCow = Section("cow");
  ExpectRect(pCow, {1, 2, 30, 20});
  EXPECT_EQ(pCow->GetRotation(), 3u);
  // Reserved and flip y were set and flip x was not, so two flags swapped between writing and
  // reading would be caught.
  EXPECT_TRUE(pCow->IsReserved() && pCow->IsFlipY() && !pCow->IsFlipX());
  ASSERT_NE(Section("walk"), nullptr);
  ASSERT_TRUE(Section("walk")->IsExactly(&TGetClass(TGUITextureAnimation)));
  const TGUITextureAnimation* pWalk = static_cast<const TGUITextureAnimation*>(Section("walk"));
  EXPECT_EQ(pWalk->GetNumFrames(), 2);
  EXPECT_FLOAT_EQ(pWalk->GetDuration(), 0.5f);
  EXPECT_EQ(pWalk->GetRotation(), 2u);
  EXPECT_TRUE(pWalk->IsFlipX());
  TGUIFont* pFont = Manager().FindFont(TPString8("Small"));
  ASSERT_NE(pFont, nullptr);
  ASSERT_NE(pFont->GetGlyph('a'), nullptr);
  EXPECT_EQ(pFont->GetGlyph('a')->GetKernRight(), 1);
  EXPECT_EQ(pFont->GetGlyph('a')->GetX(), 4);
  // The glyph declared under "U+2400" is found through the fallback code, so that notation
  // survives the round trip as a character code.
  EXPECT_NE(pFont->GetGlyph(TGUIFont::FALLBACK_CODE), nullptr);
  // Conditions are written but not read back: every dialog accepts every state.
  EXPECT_EQ(Manager().GetDialogs().Count(), 4);
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(TGUITest, TheDemoDefinitionFileLoadsCleanly)
{
  // The demo files have to be written to the test's folder before the load, which names the main
  // file by a relative path.
  fixtures::WriteDemoGUIDefinitionFiles(m_oFolder.Path());
  ASSERT_TRUE(Manager().LoadDefinitionFile(TString8("data/gui/MAIN.gui")));
  EXPECT_TRUE(Errors().Messages().empty()) << Errors().Describe();
  // The log is checked as well as the collected errors, so a runtime error that reached just one
  // of them still fails the test.
  EXPECT_FALSE(m_oLog.Saw("Runtime error"));
  EXPECT_NE(Section("Cow_Still"), nullptr);
  EXPECT_EQ(Section("Arrow_Left")->GetRotation(), 3u);
  ASSERT_NE(Section("Cow_Walk"), nullptr);
  EXPECT_TRUE(Section("Cow_Walk")->IsA(&TGetClass(TGUITextureAnimation)));
  // The demo's sections and animation share a single texture, so loading them must not register it
  // again under the same or another name.
  EXPECT_EQ(m_oTextures.Count(), 1u);

  // The window style is saved and read back unchanged.
  TGUIStyle* pWindow = Manager().FindStyle(TPString8("DemoWindow"));
  ASSERT_NE(pWindow, nullptr);
  EXPECT_TRUE(pWindow->IsForWidgetClass(TPString8("TGUIWindow")));
  EXPECT_EQ(pWindow->GetNumParameters(), 2);
  ASSERT_EQ(pWindow->GetSlotStyle(0)->GetEntries().Count(), 1);
  EXPECT_TRUE(pWindow->UsesTextureSection(Section("Frame_BR")));
  EXPECT_TRUE(pWindow->UsesFont(Manager().FindFont(TPString8("Demo"))));
  const std::string oSaved = StyleBlockOf(Save());
  // Without this check, two empty strings would compare equal below and the round trip would prove
  // nothing.
  ASSERT_FALSE(oSaved.empty());
  // Just the styles are deleted. The sections and fonts they refer to by name must still be
  // registered when the style block is loaded alone.
  Manager().DeleteStyles();
  ASSERT_TRUE(Load(oSaved, "style.gui"));
  // Comparing the text of a second save covers all the properties the style writes, without naming
  // them one by one.
  EXPECT_EQ(StyleBlockOf(Save()), oSaved);
  EXPECT_TRUE(Errors().Messages().empty()) << Errors().Describe();
}
