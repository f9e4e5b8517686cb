// Widgets, a window and a screen of the data-driven GUI that only tests
// make: a plain widget sized by its layout, a focusable one that records
// what it hears, a concrete window and a concrete screen. They register no
// class of their own (their class is their base's). Header only.
#pragma once

#include <string>
#include <vector>

#include "TGUI/TGUIScreen.h"
#include "TGUI/TGUIWindow.h"

namespace testsupport {

class TTestGUIWidget : public Vorlen::TGUIWidget
{
public:
  TTestGUIWidget() = default;
  explicit TTestGUIWidget(const char* a_szName) { SetName(Vorlen::TPString8(a_szName)); }
  TTestGUIWidget(const TTestGUIWidget& a_rOther) = default;
  Vorlen::TGUIWidget* Clone() const override { return new TTestGUIWidget(*this); }
  void UpdateSize(Vorlen::TINT32 a_iMaxWidth, Vorlen::TINT32 a_iMaxHeight) override { ComputeSize(a_iMaxWidth, a_iMaxHeight); }
};

// Focusable; keeps a log of the notifications and presses it hears, and
// takes the presses of one doodad when told to.
class TTestGUIButton : public TTestGUIWidget
{
public:
  TTestGUIButton() = default;
  explicit TTestGUIButton(const char* a_szName, std::vector<std::string>* a_pLog = nullptr) : TTestGUIWidget(a_szName), m_pLog(a_pLog) {}
  TTestGUIButton(const TTestGUIButton& a_rOther) = default;
  Vorlen::TGUIWidget* Clone() const override { return new TTestGUIButton(*this); }
  Vorlen::TBOOL CanFocus() const override { return TTRUE; }
  void OnFocusGained(Vorlen::TGUIWidget*, Vorlen::TGUIWidget*) override { Log("gain"); }
  void OnFocusLost(Vorlen::TGUIWidget* a_pNew, Vorlen::TGUIWidget* a_pOld) override
  {
    Log("lose");
    TTestGUIWidget::OnFocusLost(a_pNew, a_pOld);
  }
  Vorlen::TBOOL OnPointerEnter() override
  {
    Log("enter");
    return TTestGUIWidget::OnPointerEnter();
  }
  Vorlen::TBOOL OnPointerLeave() override
  {
    Log("leave");
    return TTestGUIWidget::OnPointerLeave();
  }
  void OnMasterStateChanged(Vorlen::TGUIWidget*, Vorlen::TUINT32 a_uiBits) override { Log("master " + std::to_string(a_uiBits)); }
  Vorlen::TBOOL OnButtonDown(const InputEvent* a_pEvent, Vorlen::TUINT32 a_uiActions) override
  {
    Log("down");
    if (a_pEvent && a_pEvent->GetDoodad() == m_iTakes) return TTRUE;
    return TTestGUIWidget::OnButtonDown(a_pEvent, a_uiActions);
  }
  Vorlen::TBOOL Render(Vorlen::TGUIDisplayContext* a_pContext) override
  {
    Log("render");
    TTestGUIWidget::Render(a_pContext);
    return m_bSuspend;
  }

  Vorlen::TINT32 m_iTakes = -1;
  bool m_bSuspend = false;

private:
  void Log(const std::string& a_rText)
  {
    if (m_pLog) m_pLog->push_back(std::string(GetName().GetString()) + " " + a_rText);
  }
  std::vector<std::string>* m_pLog = nullptr;
};

class TTestGUIWindow : public Vorlen::TGUIWindow
{
public:
  TTestGUIWindow() = default;
  explicit TTestGUIWindow(const char* a_szName) { SetName(Vorlen::TPString8(a_szName)); }
  TTestGUIWindow(const TTestGUIWindow& a_rOther) = default;
  Vorlen::TGUIWidget* Clone() const override { return new TTestGUIWindow(*this); }
  void UpdateSize(Vorlen::TINT32 a_iMaxWidth, Vorlen::TINT32 a_iMaxHeight) override { ComputeSize(a_iMaxWidth, a_iMaxHeight); }
};

class TTestGUIScreen : public Vorlen::TGUIScreen
{
public:
  TTestGUIScreen() = default;
};

}  // namespace testsupport
