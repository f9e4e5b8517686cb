// The widget plug-in's tests: a GUI manager with the plug-in's texture and
// font factories (owned by a display context that draws through a recording
// GUI renderer), a fake sound factory, and a current 2D GUI context.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GUI/T2GUI.h"
#include "Input/TInputDevice.h"
#include "GUI/T2GUIContext.h"
#include "Plugins/PGUI/PGUITRDisplayContext.h"
#include "Plugins/PGUI/PGUITRFontFactory.h"
#include "Plugins/PGUI/PGUITRTextureFactory.h"
#include "TGUI/TGUIManager.h"
#include "TGUI/TGUIMemory.h"
#include "TGUI/TGUIWidget.h"
#include "support/TAssertCounter.h"
#include "support/TFakeGUIFactories.h"
#include "support/TLogRecord.h"
#include "support/TRecordingGUIRenderer.h"
#include "support/TTempFolder.h"
#include "support/TTestGUIWidgets.h"

namespace pguitest {

// A widget of a given size whose measuring keeps it, or, once made unsized,
// stays unsized until it is given a bounded width (then takes that width).
// Counts its measurings and arrangements.
class PGUITestBox : public Vorlen::TGUIWidget
{
public:
  PGUITestBox(Vorlen::TINT32 a_iWidth, Vorlen::TINT32 a_iHeight, Vorlen::TUINT32 a_uiHorizontal = SIZE_PREFERRED,
              Vorlen::TUINT32 a_uiVertical = SIZE_PREFERRED)
  {
    SetSize(a_iWidth, a_iHeight);
    SetSizeModes(a_uiHorizontal, a_uiVertical);
    SetSizeValid(TTRUE);
  }
  PGUITestBox(const PGUITestBox& a_rOther) = default;
  Vorlen::TGUIWidget* Clone() const override { return new PGUITestBox(*this); }
  void UpdateSize(Vorlen::TINT32 a_iMaxWidth, Vorlen::TINT32 a_iMaxHeight) override
  {
    m_iMeasures++;
    m_iLastMaxWidth = a_iMaxWidth;
    m_iLastMaxHeight = a_iMaxHeight;
    const bool bBounded = !m_bNeedsRoom || Vorlen::TUINT16(a_iMaxWidth) != 0xFFFF;
    SetSizeValid(bBounded);
    if (m_bNeedsRoom && bBounded) SetWidthIfAuto(a_iMaxWidth);
  }
  void Layout() override
  {
    m_iLayouts++;
    SetLayoutValid(TTRUE);
  }
  void MakeUnsized()
  {
    m_bNeedsRoom = true;
    SetSizeValid(TFALSE);
  }

  int m_iMeasures = 0;
  int m_iLayouts = 0;
  Vorlen::TINT32 m_iLastMaxWidth = -1;
  Vorlen::TINT32 m_iLastMaxHeight = -1;
  bool m_bNeedsRoom = false;
};

// An input device that records the repeats it is asked to start and stop.
class PGUIRepeatDevice : public Vorlen::TInputDevice
{
public:
  Vorlen::TBOOL Acquire() override { return TTRUE; }
  Vorlen::TBOOL Unacquire() override { return TTRUE; }
  void Release() override {}
  void Update(Vorlen::TFLOAT) override {}
  Vorlen::TINT32 ProcessEvents(t_Emitter&, Vorlen::TFLOAT) override { return 0; }
  Vorlen::TINT32 GetButtonCount() const override { return 0; }
  Vorlen::TINT32 GetAxisCount() const override { return 0; }
  Vorlen::TBOOL GetDoodadProperties(Vorlen::TINT32, DoodadProperties&) const override { return TFALSE; }
  const char* GetButtonFromDoodad(Vorlen::TINT32) const override { return "UNKNOWN"; }
  Vorlen::TBOOL IsDown(Vorlen::TINT32) const override { return TTRUE; }
  Vorlen::TINT32 GetAxisInt(Vorlen::TINT32, Vorlen::TINT32) const override { return 0; }
  Vorlen::TFLOAT GetAxisFloat(Vorlen::TINT32, Vorlen::TINT32) const override { return 0.0f; }
  Vorlen::TBOOL IsEnabled() const override { return TTRUE; }
  Vorlen::TBOOL StartRepeat(Vorlen::TINT32 a_iDoodad, Vorlen::TFLOAT a_fFirst, Vorlen::TFLOAT a_fPeriod) override
  {
    m_aLog.push_back("start " + std::to_string(a_iDoodad) + " " + std::to_string(a_fFirst).substr(0, 3) + " " + std::to_string(a_fPeriod).substr(0, 3));
    return TTRUE;
  }
  void StopRepeat(Vorlen::TINT32 a_iDoodad) override { m_aLog.push_back("stop " + std::to_string(a_iDoodad)); }

  std::vector<std::string> m_aLog;
};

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

// A screen of 800 x 600 with an audio context, for widgets that take input.
class PGUIScreenTest : public PGUITest
{
protected:
  void SetUp() override
  {
    PGUITest::SetUp();
    m_pScreen.reset(new testsupport::TTestGUIScreen);
    m_pScreen->SetSize(800, 600);
    m_pScreen->SetAudioContext(&m_oAudio);
  }
  void TearDown() override
  {
    m_pScreen.reset();
    PGUITest::TearDown();
  }
  // How often the sound factory was asked for "class/sound".
  int Requests(const char* a_szName) const
  {
    int iCount = 0;
    for (const std::string& rRequest : m_oSounds.Requests()) iCount += rRequest == a_szName;
    return iCount;
  }

  std::unique_ptr<testsupport::TTestGUIScreen> m_pScreen;
  testsupport::TFakeAudioContext m_oAudio;
};

}  // namespace pguitest
