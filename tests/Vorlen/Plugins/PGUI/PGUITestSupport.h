// The widget plug-in's tests: a GUI manager with the plug-in's texture and
// font factories (owned by a display context that draws through a recording
// GUI renderer), a fake sound factory, and a current 2D GUI context.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "GUI/T2GUI.h"
#include "GUI/T2GUIContext.h"
#include "Plugins/PGUI/PGUITRDisplayContext.h"
#include "Plugins/PGUI/PGUITRFontFactory.h"
#include "Plugins/PGUI/PGUITRTextureFactory.h"
#include "TGUI/TGUIManager.h"
#include "TGUI/TGUIMemory.h"
#include "support/TAssertCounter.h"
#include "support/TFakeGUIFactories.h"
#include "support/TLogRecord.h"
#include "support/TRecordingGUIRenderer.h"
#include "support/TTempFolder.h"

namespace pguitest {

using Kind = testsupport::TRecordingGUIRenderer::Kind;

class PGUITest : public testing::Test
{
protected:
  void SetUp() override
  {
    m_pGUIContext = Vorlen::T2GUI::CreateContext();
    m_pGUIContext->SetRenderer(&m_oRenderer);
    Vorlen::TGUIMemory::SetUseArena(TTRUE);
    m_pManager = new Vorlen::TGUIManager;
    m_pContext = new PGUITRDisplayContext;
    m_pContext->Create(TNULL);
    m_pManager->SetTextureFactory(m_pContext->GetTextureFactory());
    m_pManager->SetFontFactory(m_pContext->GetFontFactory());
    m_pManager->SetSoundFactory(&m_oSounds);
  }
  void TearDown() override
  {
    Vorlen::TGUIManager::SetFontFallbackCallback(nullptr);
    Vorlen::TGUIManager::DestroySingleton();
    delete m_pContext;
    Vorlen::T2GUI::DestroyContext();
    Vorlen::TGUIMemory::SetUseArena(TTRUE);
    EXPECT_EQ(m_oRenderer.LiveMaterials(), 0);
  }

  // Writes a definition file and loads it.
  bool Load(const std::string& a_rText)
  {
    testsupport::TTempFolder::WriteFile("test.gui", a_rText);
    return m_pManager->LoadDefinitionFile(Vorlen::TString8("test.gui"));
  }
  PGUITRTextureFactory& Textures() { return *m_pContext->GetTextureFactory(); }

  testsupport::TTempFolder m_oFolder;
  testsupport::TAssertCounter m_oAsserts;
  testsupport::TLogRecord m_oLog;
  testsupport::TRecordingGUIRenderer m_oRenderer;
  testsupport::TFakeSoundFactory m_oSounds;
  Vorlen::T2GUIContext* m_pGUIContext = nullptr;
  Vorlen::TGUIManager* m_pManager = nullptr;
  PGUITRDisplayContext* m_pContext = nullptr;
};

}  // namespace pguitest
