/*
 * Exercises the manager as the owner and index of everything a GUI definition can contain. Some
 * tests load definition text and then look up the results or the reported errors, while others add
 * objects directly and check lookup, removal and deletion. Class records, the font fallback
 * callback and error reporting are reached through static calls, and the last test uses that to
 * report an error with no manager present. Live widget counts show which calls delete and which
 * only detach.
 */
#include <string>

#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "TGUI/TGUIFont.h"
#include "TGUI/TGUISineFunction.h"
#include "TGUI/TGUIStyle.h"
#include "TGUI/TGUITextureSection.h"
#include "TGUI/TGUIWidgetClassInfo.h"
#include "TGUITestSupport.h"
#include "support/TTestGUIWidgets.h"

using namespace Vorlen;
using namespace tguitest;

namespace guimanagertest {

int s_iFallbackCalls = 0;

// A fallback has to add the font to the manager itself as well as return it. That is what lets the
// next GetFont find it without calling here again, and s_iFallbackCalls counts the calls to prove
// it.
TGUIFont* BuildFont(TGUIManager* a_pManager, const TPString8& a_rName)
{
  s_iFallbackCalls++;
  TGUIFont* pFont = new TGUIFont;
  pFont->Initialise(a_rName, 18, 1);
  a_pManager->AddFont(pFont);
  return pFont;
}

TFakeGUIWidget* Widget(const char* a_szName)
{
  TFakeGUIWidget* pWidget = new TFakeGUIWidget;
  pWidget->SetName(TPString8(a_szName));
  return pWidget;
}

}  // namespace guimanagertest

using namespace guimanagertest;

// One failure gives two reports in a fixed order, the reader's first and then the manager's. The
// manager's message also goes to the log under a "Runtime error" heading.
TEST_F(TGUITest, AMissingFileFailsWithTheReadersErrorAndTheManagers)
{
  EXPECT_FALSE(Manager().LoadDefinitionFile(TString8("nowhere.gui")));
  ASSERT_EQ(Errors().Messages().size(), 2u) << Errors().Describe();
  EXPECT_EQ(Errors().Contexts()[0], "PPropertyReader");
  EXPECT_EQ(Errors().Messages()[0], "Can't open file");
  EXPECT_EQ(Errors().Messages()[1], "TGUIManager::LoadDefinitionFile(\"nowhere.gui\") Failed to open file!");
  EXPECT_TRUE(m_oLog.Saw("Runtime error in TGUIManager:\n\tTGUIManager::LoadDefinitionFile(\"nowhere.gui\") Failed to open file!"));
  EXPECT_TRUE(Manager().GetTextureSections().IsEmpty());
}

TEST_F(TGUITest, AnUnknownLabelIsSkippedAndTheFileStillLoads)
{
  // The unknown block stands before the good one, so finding section "a" proves that reading
  // resumed after the skipped block.
  EXPECT_TRUE(Load("[farm]\ncows = 3;\n[texturesections]\n\"a\" \"t.tga\" 0 0 8 8 0 false false false;\n"));
  EXPECT_TRUE(Errors().Saw("Unknown block labelled 'farm' found -- skipping")) << Errors().Describe();
  EXPECT_NE(Section("a"), nullptr);
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(TGUITest, SymbolsAreDefinedForTheFilesConditions)
{
  const std::string oText = "[texturesections]\n#ifdef WIDE\n\"w\" \"t.tga\" 0 0 64 8 0 false false false;\n#else\n"
                            "\"w\" \"t.tga\" 0 0 32 8 0 false false false;\n#endif\n";
  TArray<TPString8> aSymbols(10, 0);
  // Both branches define the same section "w", so its width tells which was read: 64 with WIDE
  // defined, 32 without.
  aSymbols.Push(TPString8("WIDE"));
  testsupport::TTempFolder::WriteFile("wide.gui", oText);
  ASSERT_TRUE(Manager().LoadDefinitionFile(TString8("wide.gui"), aSymbols));
  EXPECT_EQ(Section("w")->GetWidth(), 64);
}

TEST_F(TGUITest, GetFontAsksTheFallbackOnceThenFindsTheFont)
{
  // The counter outlives a single test, so it is cleared before it is relied on.
  s_iFallbackCalls = 0;
  EXPECT_EQ(Manager().GetFont(TPString8("Rekord18")), nullptr);
  TGUIManager::SetFontFallbackCallback(&BuildFont);
  TGUIFont* pFont = Manager().GetFont(TPString8("Rekord18"));
  ASSERT_NE(pFont, nullptr);
  EXPECT_EQ(Manager().GetFont(TPString8("Rekord18")), pFont);
  EXPECT_EQ(s_iFallbackCalls, 1);
  EXPECT_EQ(pFont->GetManager(), &Manager());
  EXPECT_EQ(pFont->GetFontID(), m_oFonts.FindFontID(TPString8("Rekord18")));
}

TEST_F(TGUITest, DialogsAreFoundByNameForTheSkuStatesTheirConditionsAccept)
{
  TFakeGUIWidget* pAny = Widget("Pause");
  TFakeGUIWidget* pDemo = Widget("Shop");
  // An empty condition accepts every state, so "Pause" is found even for -1. "Shop" is tied to a
  // term that state 1 meets and state 2 does not.
  Manager().AddDialog(pAny, TGUISkuFunction(0));
  Manager().AddDialog(pDemo, TGUISkuFunction(TGUISkuTerm(1, 1)));
  EXPECT_EQ(Manager().FindDialog(TPString8("Pause"), -1), pAny);
  EXPECT_EQ(Manager().FindDialog(TPString8("Shop"), 1), pDemo);
  EXPECT_EQ(Manager().FindDialog(TPString8("Shop"), 2), nullptr);
  // Dialog names are compared with case.
  EXPECT_EQ(Manager().FindDialog(TPString8("pause"), -1), nullptr);
  // Removal needs the same conditions; it deletes the template.
  Manager().RemoveDialog(pDemo, TGUISkuFunction(TGUISkuTerm(1, 0)));
  // The conditions differ from those "Shop" was added with, so nothing is removed and both dialogs
  // are still listed.
  EXPECT_EQ(Manager().GetDialogs().Count(), 2);
  Manager().RemoveDialog(pDemo, TGUISkuFunction(TGUISkuTerm(1, 1)));
  EXPECT_EQ(Manager().GetDialogs().Count(), 1);
  // Only the "Pause" widget is still alive, so the removed template was really deleted.
  EXPECT_EQ(TFakeGUIWidget::ms_iLive, 1);
}

TEST_F(TGUITest, SkuNamesAreKeptOnceAndCloseUpWhenRemoved)
{
  // The second "demo" is ignored, leaving demo, full, press. Removing an absent name changes
  // nothing, and removing "demo" moves the other two down by one, so an index into this list is
  // not stable across removals.
  for (const char* szName : {"demo", "full", "demo", "press"}) Manager().AddSkuName(TPString8(szName));
  Manager().RemoveSkuName(TPString8("absent"));
  ASSERT_EQ(Manager().GetSkuNames().Size(), 3);
  Manager().RemoveSkuName(TPString8("demo"));
  ASSERT_EQ(Manager().GetSkuNames().Size(), 2);
  EXPECT_STREQ(Manager().GetSkuNames()[0].GetString(), "full");
  EXPECT_STREQ(Manager().GetSkuNames()[1].GetString(), "press");
}

TEST_F(TGUITest, StylesAreFoundFirstAddedFirstAndCreatedOnlyUnderFreeNames)
{
  TGUIStyle* pFirst = new TGUIStyle;
  TGUIStyle* pSecond = new TGUIStyle;
  pFirst->Initialise(TGUIWidget::GetClassInfo(), TPString8("plain"));
  pSecond->Initialise(TGUIWidget::GetClassInfo(), TPString8("plain"));
  // AddStyle does not check for a name already in use, so both styles go in and FindStyle returns
  // the earlier one. CreateStyle does check and returns null for a taken name.
  Manager().AddStyle(pFirst);
  Manager().AddStyle(pSecond);
  EXPECT_EQ(Manager().FindStyle(TPString8("plain")), pFirst);

  EXPECT_EQ(Manager().CreateStyle(TGUIWidget::GetClassInfo(), TPString8("plain"), &TGetClass(TGUIStyle)), nullptr);
  // An object that is not a style is made and deleted.
  EXPECT_EQ(Manager().CreateStyle(TGUIWidget::GetClassInfo(), TPString8("odd"), &TGetClass(TFakeGUIWidget)), nullptr);
  // No widget remains alive, so the object of the wrong class did not leak.
  EXPECT_EQ(TFakeGUIWidget::ms_iLive, 0);
  TGUIStyle* pMade = Manager().CreateStyle(TGUIWidget::GetClassInfo(), TPString8("made"), &TGetClass(TGUIStyle));
  ASSERT_NE(pMade, nullptr);
  EXPECT_EQ(pMade->GetWidgetClass(), TGUIWidget::GetClassInfo());
  EXPECT_EQ(Manager().FindStyle(TPString8("made")), pMade);
}

TEST_F(TGUITest, DependantsOfStylesAndSectionsAreListedFromTheDialogTrees)
{
  TGUIStyle* pStyle = Manager().CreateStyle(TGUIWidget::GetClassInfo(), TPString8("boxed"), &TGetClass(TGUIStyle));
  pStyle->AddParameter(TPString8("picture"), &TGetClass(TGUITextureSection));
  TGUITextureSection* pSection = new TGUITextureSection(0, TPString8("cow"), 0, 0, 8, 8, 0, TFALSE, TFALSE, TFALSE);
  Manager().AddTextureSection(pSection);

  TFakeGUIWidget* pDialog = Widget("Dialog");
  TFakeGUIWidget* pChild = Widget("Child");
  TFakeGUIWidget* pGrandChild = Widget("GrandChild");
  pDialog->AppendChild(pChild);
  pChild->AppendChild(pGrandChild);
  // The child between the two gets no style on purpose: the search has to pass through it to reach
  // the grandchild.
  pDialog->SetStyle(pStyle);
  pGrandChild->SetStyle(pStyle);
  // Only the grandchild is given the section. The dialog shares the style but not this value, so
  // it must not be counted as a user.
  pGrandChild->SetStyleParameter(0, PPropertyValue(static_cast<TObject*>(pSection)));
  Manager().AddDialog(pDialog, TGUISkuFunction(TGUISkuTerm(2, 2)));

  TNodeList<TGUIManager::DialogEntry>* pUsers = Manager().FindWidgetsWithStyle(pStyle);
  // A parent is listed before its descendants. Each entry carries the conditions of the dialog it
  // was found in, which is why the grandchild's entry accepts state 2 and refuses 0.
  ASSERT_EQ(pUsers->Count(), 2);
  EXPECT_EQ(pUsers->Head()->GetWidget(), pDialog);
  EXPECT_EQ(pUsers->Tail()->GetWidget(), pGrandChild);
  EXPECT_TRUE(pUsers->Tail()->GetConditions().Accepts(2));
  EXPECT_FALSE(pUsers->Tail()->GetConditions().Accepts(0));
  // The search builds a new list for each call and the caller has to delete it, even when it is
  // empty, as with the fonts below. The widgets it refers to are not deleted with it.
  delete pUsers;

  TNodeList<TGUIManager::ObjectReference>* pSectionUsers = Manager().FindUsersOfTextureSection(pSection);
  ASSERT_EQ(pSectionUsers->Count(), 1);
  EXPECT_EQ(pSectionUsers->Head()->GetObject(), pGrandChild);
  delete pSectionUsers;
  TNodeList<TGUIManager::ObjectReference>* pFontUsers = Manager().FindStylesUsingFont(nullptr);
  EXPECT_TRUE(pFontUsers->IsEmpty());
  delete pFontUsers;
}

TEST_F(TGUITest, ScreensAreShownWhenAddedAndDeletedWithTheManager)
{
  // A screen is in the manager's list and has children of its own.
  const TINT32 iLiveBefore = TGUIWidget::GetNumLiveWidgets();
  testsupport::TTestGUIScreen* pScreen = new testsupport::TTestGUIScreen;
  pScreen->AppendChild(Widget("Child"));
  // Visibility is switched off first, so that the flag seen after AddScreen can only come from
  // that call.
  pScreen->SetFlags(TGUIWidget::STATE_VISIBLE, 0);
  Manager().AddScreen(pScreen);
  EXPECT_EQ(pScreen->GetFlags() & TGUIWidget::STATE_VISIBLE, TGUIWidget::STATE_VISIBLE);
  EXPECT_EQ(pScreen->GetChildren().Count(), 1);
  // RemoveScreen takes the screen off the list but keeps it alive, so it can be added again.
  Manager().RemoveScreen(pScreen);
  EXPECT_TRUE(Manager().GetScreens().IsEmpty());
  Manager().AddScreen(pScreen);
  Manager().AddScreen(new testsupport::TTestGUIScreen);
  EXPECT_EQ(Manager().GetScreens().Count(), 2);
  // A screen detaches its children without deleting them.
  TGUIWidget* pChild = pScreen->GetChild(0);
  Manager().DeleteScreens();
  // Both screens are gone and the detached child is the one extra widget. It has no parent left to
  // delete it, so the test does.
  EXPECT_EQ(TGUIWidget::GetNumLiveWidgets(), iLiveBefore + 1);
  EXPECT_EQ(pChild->GetParent(), nullptr);
  pChild->Delete();
}

TEST_F(TGUITest, NamedStringsAreSetInPlace)
{
  Manager().SetString(TPString8("greeting"), TString16(u"Hello"));
  // The second call under the same name replaces the text that FindString returns.
  Manager().SetString(TPString8("greeting"), TString16(u"Howdy"));
  TGUIManager::StringEntry* pEntry = Manager().FindString(TPString8("greeting"));
  ASSERT_NE(pEntry, nullptr);
  EXPECT_EQ(pEntry->GetText().Compare(u"Howdy"), 0);
  EXPECT_EQ(Manager().FindString(TPString8("farewell")), nullptr);
}

TEST_F(TGUITest, TheDefaultActionMapCollectsTheBitsOfEachDoodad)
{
  const TGUIActionMap& rMap = Manager().GetActionMap();
  EXPECT_EQ(rMap.GetNumEntries(), 27);
  // An entry may combine several bits, here 0x400 and 0x40.
  EXPECT_EQ(rMap.GetActions(0x10002), 0x440u);
  EXPECT_EQ(rMap.GetActions(0x30001), 0x14000u);
  EXPECT_EQ(rMap.GetActions(0x1000B), 0x20001u);
  EXPECT_EQ(rMap.GetActions(0x1000A), 0u);
  // The new doodad falls between 0x10009 and 0x1000B and must be inserted there, not appended.
  // rMap refers to the same map, so it sees the change, and indexes of later entries taken before
  // the insertion are out of date.
  Manager().GetActionMap().AddActions(0x1000A, 2);
  EXPECT_EQ(rMap.FindEntry(0x1000A), rMap.FindEntry(0x10009) + 1);
  EXPECT_EQ(rMap.FindEntry(0x1000B), rMap.FindEntry(0x1000A) + 1);
}

TEST_F(TGUITest, ClassesAreInitialisedOnceAndTheirRecordsRegistered)
{
  EXPECT_TRUE(TGUIManager::AreClassesInitialised());
  TGUIWidgetClassInfo* pWidget = TGUIManager::FindWidgetClass(TPString8("TGUIWidget"));
  ASSERT_NE(pWidget, nullptr);
  EXPECT_EQ(pWidget->GetClass(), &TGetClass(TGUIWidget));
  EXPECT_EQ(pWidget->GetNumStateVars(), 5);
  // A second initialisation registers nothing again.
  const int iCount = TGUIManager::GetWidgetClasses().Count();
  TGUIManager::InitialiseClasses();
  EXPECT_EQ(TGUIManager::GetWidgetClasses().Count(), iCount);
  EXPECT_TRUE(TGetClass(TGUISineFunction).IsInitialized());
  EXPECT_TRUE(TGetClass(TFakeGUILayout).IsInitialized());
}

TEST_F(TGUITest, SoundsAreAskedOfTheFactoryTheHostSets)
{
  m_oSounds.Add("navigate", 166);
  ASSERT_EQ(Manager().GetSoundFactory(), &m_oSounds);
  // A sound is asked for by a pair of names, a class and a sound. A name the factory doesn't know
  // gives NO_SOUND, so an ID should go through IsSound before use.
  const TUINT16 uiNavigate = Manager().GetSoundFactory()->GetSoundID(PProperties::PPropertyName(TPString8("TGUIScreen"), TPString8("navigate")));
  const TUINT16 uiFail = Manager().GetSoundFactory()->GetSoundID(PProperties::PPropertyName(TPString8("TGUIScreen"), TPString8("navigate_fail")));
  EXPECT_EQ(uiNavigate, 166);
  EXPECT_EQ(uiFail, TGUISoundFactory::NO_SOUND);
  EXPECT_TRUE(TGUISoundFactory::IsSound(uiNavigate));
  EXPECT_FALSE(TGUISoundFactory::IsSound(uiFail));
  EXPECT_FALSE(TGUISoundFactory::IsSound(0x8001));
}

// This is a plain TEST without the fixture, because the fixture provides a manager and the case
// needs none. The singleton check guards that condition.
TEST(TGUIManagerReport, WithoutAManagerAnErrorIsOnlyLogged)
{
  testsupport::TLogRecord oLog;
  ASSERT_EQ(TGUIManager::GetSingleton(), nullptr);
  TGUIManager::ReportRuntimeError(TString8("TGUIWidget"), TString8("alone"));
  // The heading names TGUIManager although "TGUIWidget" was passed as the context; the log line
  // carries only the message.
  EXPECT_TRUE(oLog.Saw("Runtime error in TGUIManager:\n\talone"));
}
