#include "TGUITestSupport.h"

#include "Plugins/PPropertyParser/PPropertyWriter.h"
#include "TGUI/TGUIComponentClassInfo.h"
#include "TGUI/TGUILayoutClassInfo.h"
#include "TGUI/TGUIWidgetClassInfo.h"

using namespace Vorlen;

namespace tguitest {

TDEFINE_CLASS(TFakeGUIWidget, TGUIWidget, 0, 1)
TDEFINE_CLASS(TFakeGUILayout, TGUILayoutManager, 0, 1)

int TFakeGUIWidget::ms_iLive = 0;

void TGUITest::SetUp()
{
  TGUIMemory::SetUseArena(TTRUE);
  m_pManager = new TGUIManager;
  m_pManager->SetTextureFactory(&m_oTextures);
  m_pManager->SetFontFactory(&m_oFonts);
  m_pManager->SetSoundFactory(&m_oSounds);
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

}  // namespace tguitest
