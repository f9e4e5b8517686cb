/*
 * Defines the fake classes that the GUI tests create and the fixture they run in. SetUp builds a
 * manager around the fixture's own fake factories, and TearDown destroys it and then checks that
 * the registries, the arena and the count of live fake widgets are back to empty, so a leak fails
 * the case that caused it. Load, Save and Parse pass text through files, since the manager and the
 * property reader take file names. AddSection and AddFont register resources that a definition
 * text can then name.
 */
#include "TGUITestSupport.h"

#include "Plugins/PPropertyParser/PPropertyReader.h"
#include "Plugins/PPropertyParser/PPropertyWriter.h"
#include "TGUI/TGUIFont.h"
#include "TGUI/TGUITextureSection.h"
#include "TGUI/TGUIComponentClassInfo.h"
#include "TGUI/TGUILayoutClassInfo.h"
#include "TGUI/TGUIWidgetClassInfo.h"

using namespace Vorlen;

namespace tguitest {

TDEFINE_CLASS(TFakeGUIWidget, TGUIWidget, 0, 1)
TDEFINE_CLASS(TFakeGUILayout, TGUILayoutManager, 0, 1)
TDEFINE_CLASS(TFakeGUIWindow, TGUIWindow, 0, 1)

int TFakeGUIWidget::ms_iLive = 0;

TDEFINE_CLASS_CREATE(TFakeStyledWidget)
TDEFINE_CLASS_RECORD(TFakeStyledWidget, TGUIWidget, 0, 1)
TGUIWidgetClassInfo* TFakeStyledWidget::ms_pStyledInfo = nullptr;

void TFakeStyledWidget::InitialiseClass()
{
  // The base class comes first, because its state variables and property specs are copied into the
  // new record below.
  TClass::TryInitialize(&TGetClass(TGUIWidget));
  const TGUIWidgetClassInfo* pBase = TGUIWidget::GetClassInfo();
  ms_pStyledInfo = new TGUIWidgetClassInfo;
  ms_pStyledInfo->SetTypeName(TPString8("TFakeStyledWidget"));
  ms_pStyledInfo->SetDisplayName(TPString8("Styled"));
  ms_pStyledInfo->AddComponentSlot(TPString8("background"));
  ms_pStyledInfo->AddComponentSlot(TPString8("border"));
  if (pBase)
  {
    ms_pStyledInfo->AddStateVars(pBase->GetStateVars());
    ms_pStyledInfo->SetPropertySpecs(pBase->GetPropertySpecs(), pBase->GetSortedPropertySpecs());
  }
  ms_pStyledInfo->SetConcrete(TTRUE);
  TGUIManager::RegisterWidgetClass(ms_pStyledInfo);
}

void TFakeStyledWidget::DeinitialiseClass()
{
  // Leaves at once when no record exists. As the pointer is nulled at the end, a second call does
  // nothing.
  if (!ms_pStyledInfo) return;
  ms_pStyledInfo->Clear();
  delete ms_pStyledInfo;
  ms_pStyledInfo = nullptr;
}

void TGUITest::SetUp()
{
  TGUIMemory::SetUseArena(TTRUE);
  m_pManager = new TGUIManager;
  m_pManager->SetTextureFactory(&m_oTextures);
  m_pManager->SetFontFactory(&m_oFonts);
  m_pManager->SetSoundFactory(&m_oSounds);
  // The record is built on the manager, so it is made after it and deleted before it in TearDown.
  m_pErrors = new testsupport::TGUIErrorRecord(*m_pManager);
}

void TGUITest::TearDown()
{
  delete m_pErrors;
  TGUIManager::SetFontFallbackCallback(nullptr);
  TGUIManager::DestroySingleton();
  // The registries are empty and the arena released with the classes.
  EXPECT_FALSE(TGUIManager::AreClassesInitialised());
  EXPECT_TRUE(TGUIManager::GetWidgetClasses().IsEmpty());
  EXPECT_TRUE(TGUIManager::GetComponentClasses().IsEmpty());
  EXPECT_TRUE(TGUIManager::GetLayoutClasses().IsEmpty());
  EXPECT_EQ(TGUIMemory::GetArena().GetNumBlocks(), 0u);
  // Counted after the manager has gone, so widgets that it still owned are not taken for leaks.
  EXPECT_EQ(TFakeGUIWidget::ms_iLive, 0);
  TGUIMemory::SetUseArena(TTRUE);
}

bool TGUITest::Load(const std::string& a_rText, const char* a_szFile)
{
  testsupport::TTempFolder::WriteFile(a_szFile, a_rText);
  return m_pManager->LoadDefinitionFile(TString8(a_szFile));
}

std::string TGUITest::Save()
{
  m_pManager->SetPropertyWriter(new PPropertyWriter);
  EXPECT_TRUE(m_pManager->SaveDefinitionFile(TString8("saved.gui")));
  return testsupport::TTempFolder::ReadFile("saved.gui");
}

PProperties* TGUITest::Parse(const std::string& a_rText)
{
  testsupport::TTempFolder::WriteFile("parsed.txt", a_rText);
  PProperties* pProperties = new PProperties;
  PPropertyReader oReader;
  if (!oReader.Parse(TString8("parsed.txt"), pProperties, TFALSE))
  {
    // A failed parse frees the properties here; the caller gets null and has nothing to delete.
    delete pProperties;
    return nullptr;
  }
  return pProperties;
}

TGUITextureSection* TGUITest::AddSection(const char* a_szName, int a_iWidth, int a_iHeight, int a_iRotation)
{
  TGUITextureSection* pSection = new TGUITextureSection(1, TPString8(a_szName), 0, 0, TUINT16(a_iWidth), TUINT16(a_iHeight),
                                                        TUINT32(a_iRotation), TFALSE, TFALSE, TFALSE);
  m_pManager->AddTextureSection(pSection);
  return pSection;
}

TGUIFont* TGUITest::AddFont(const char* a_szName)
{
  TGUIFont* pFont = new TGUIFont;
  pFont->Initialise(TPString8(a_szName), 20, 0);
  // Gives 26 glyphs of the same size, so a text of n lower-case letters has glyphs 10 * n wide
  // together.
  for (TUINT16 uiCode = 'a'; uiCode <= 'z'; uiCode++)
  {
    TGUIFontGlyph* pGlyph = new TGUIFontGlyph(uiCode);
    pGlyph->SetRect(0, 0, 10, 20);
    pFont->AddGlyph(pGlyph);
  }
  m_pManager->AddFont(pFont);
  return pFont;
}

}  // namespace tguitest
