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
#include "TGUI/TGUIWindow.h"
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
  TFakeGUIWidget(const TFakeGUIWidget& a_rOther) : Vorlen::TGUIWidget(a_rOther) { ms_iLive++; }
  ~TFakeGUIWidget() override { ms_iLive--; }
  Vorlen::TGUIWidget* Clone() const override { return new TFakeGUIWidget(*this); }
  void UpdateSize(Vorlen::TINT32 a_iMaxWidth, Vorlen::TINT32 a_iMaxHeight) override { ComputeSize(a_iMaxWidth, a_iMaxHeight); }

  static int ms_iLive;
};

// A concrete widget whose class has the component slots "background" and
// "border" and the base class's state variables and descriptors.
class TFakeStyledWidget : public Vorlen::TGUIWidget
{
  TDECLARE_CLASS(TFakeStyledWidget, Vorlen::TGUIWidget)

public:
  Vorlen::TGUIWidgetClassInfo* GetWidgetClassInfo() const override { return ms_pStyledInfo; }
  TFakeStyledWidget() = default;
  TFakeStyledWidget(const TFakeStyledWidget& a_rOther) = default;
  Vorlen::TGUIWidget* Clone() const override { return new TFakeStyledWidget(*this); }
  void UpdateSize(Vorlen::TINT32 a_iMaxWidth, Vorlen::TINT32 a_iMaxHeight) override { ComputeSize(a_iMaxWidth, a_iMaxHeight); }

  static Vorlen::TGUIWidgetClassInfo* ms_pStyledInfo;
};

// A concrete window that definition files can name.
class TFakeGUIWindow : public Vorlen::TGUIWindow
{
  TDECLARE_CLASS(TFakeGUIWindow, Vorlen::TGUIWindow)

public:
  TFakeGUIWindow() = default;
  TFakeGUIWindow(const TFakeGUIWindow& a_rOther) = default;
  Vorlen::TGUIWidget* Clone() const override { return new TFakeGUIWindow(*this); }
  void UpdateSize(Vorlen::TINT32 a_iMaxWidth, Vorlen::TINT32 a_iMaxHeight) override { ComputeSize(a_iMaxWidth, a_iMaxHeight); }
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
  // The properties of a text in the definition-file syntax (owned by the
  // caller); null when it does not parse.
  PProperties* Parse(const std::string& a_rText);
  // A section of the size registered under the name, and a font whose
  // glyphs 'a' to 'z' are 10 x 20 (height 20, no spacing).
  Vorlen::TGUITextureSection* AddSection(const char* a_szName, int a_iWidth, int a_iHeight, int a_iRotation = 0);
  Vorlen::TGUIFont* AddFont(const char* a_szName);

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
