// The data-driven GUI's tests: a manager with fake factories and an error
// record, made for each case in a temporary folder (its class registries
// initialised with it and deinitialised when it goes), and small classes
// of the GUI's bases that only the tests create.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "TGUI/TGUILayoutManager.h"
#include "TGUI/TGUIManager.h"
#include "TGUI/TGUIWidget.h"
#include "support/TAssertCounter.h"
#include "support/TFakeGUIFactories.h"
#include "support/TGUIErrorRecord.h"
#include "support/TLogRecord.h"
#include "support/TTempFolder.h"

namespace tguitest {

// A concrete widget; counts the live ones.
class TFakeGUIWidget : public Vorlen::TGUIWidget
{
  TDECLARE_CLASS(TFakeGUIWidget, Vorlen::TGUIWidget)

public:
  TFakeGUIWidget() { ms_iLive++; }
  ~TFakeGUIWidget() override { ms_iLive--; }
  Vorlen::TGUIWidget* Clone() const override { return new TFakeGUIWidget; }

  static int ms_iLive;
};

// A layout that declares nothing of its own.
class TFakeGUILayout : public Vorlen::TGUILayoutManager
{
  TDECLARE_CLASS(TFakeGUILayout, Vorlen::TGUILayoutManager)

public:
  Vorlen::TGUILayoutManager* Clone() const override { return new TFakeGUILayout; }
  void ArrangeChildren(Vorlen::TGUIWidget*) override {}
  void MeasureChildren(Vorlen::TGUIWidget*, Vorlen::TINT32&, Vorlen::TINT32&) override {}
};

class TGUITest : public testing::Test
{
protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the text to the file and loads it.
  bool Load(const std::string& a_rText, const char* a_szFile = "test.gui");
  // The text of the file the manager saves.
  std::string Save();

  Vorlen::TGUIManager& Manager() { return *m_pManager; }
  testsupport::TGUIErrorRecord& Errors() { return *m_pErrors; }
  Vorlen::TGUITextureSection* Section(const char* a_szName) { return m_pManager->FindTextureSection(Vorlen::TPString8(a_szName)); }

  testsupport::TTempFolder m_oFolder;
  testsupport::TLogRecord m_oLog;
  testsupport::TAssertCounter m_oAsserts;
  testsupport::TFakeTextureFactory m_oTextures;
  testsupport::TFakeFontFactory m_oFonts;
  testsupport::TFakeSoundFactory m_oSounds;
  Vorlen::TGUIManager* m_pManager = nullptr;
  testsupport::TGUIErrorRecord* m_pErrors = nullptr;
};

}  // namespace tguitest
