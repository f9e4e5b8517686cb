/*
 * Turns button-down and button-up events into a held state and a call of OnActivate, which derived
 * classes supply. A press sets STATE_PRESSED, then takes the capture and the modal lock; the
 * release gives them back before it decides whether to activate. The base widget sees both events
 * first and can consume them.
 */
#include "Plugins/PGUI/PGUIButton.h"

#include "Plugins/PGUI/PGUICore.h"
#include "TGUI/TGUIScreen.h"

using namespace Vorlen;

TDEFINE_CLASS_NOCREATE(PGUIButton)
TDEFINE_CLASS_RECORD(PGUIButton, TGUIWidget, 0, 1)

PGUIClassRecord PGUIButton::ms_oRecord;

void PGUIButton::InitialiseClass()
{
  // The parent goes first, because BeginWidget copies from its class info.
  TClass::TryInitialize(&TGetClass(TGUIWidget));
  ms_oRecord.BeginWidget(&ms_oClass, "Abstract Button", TGUIWidget::GetClassInfo());
  ms_oRecord.AddStateVar("Pressed", STATE_PRESSED);
  ms_oRecord.RegisterWidget(TFALSE);
}

void PGUIButton::DeinitialiseClass()
{
  ms_oRecord.Destroy();
}

void PGUIButton::PlaySound(const char* a_szSound)
{
  PGUIPlayWidgetSound(GetScreen(), "PGUIButton", a_szSound);
}

void PGUIButton::ThrowActivate()
{
  // The record lives on the stack, so a listener must not keep its address after Throw returns.
  PGUIActivateEvent oEvent{0, TFALSE};
  m_oActivateEmitter.Throw(&oEvent);
}

TBOOL PGUIButton::OnButtonDown(const InputEvent* a_pEvent, TUINT32 a_uiActions)
{
  if (TGUIWidget::OnButtonDown(a_pEvent, a_uiActions)) return TTRUE;
  if (!(a_uiActions & (TGUIScreen::ACTION_ACCEPT | TGUIScreen::ACTION_POINTER_PRIMARY))) return TFALSE;
  if (!(a_uiActions & TGUIScreen::ACTION_ACCEPT) && !(GetFlags() & STATE_ROLLOVER))
  {
    // A pointer press that reaches the button away from it.
    OnActivate();
    return TTRUE;
  }
  PlaySound("down");
  const TBOOL bWasPressed = IsPressed();
  SetFlags(STATE_PRESSED, STATE_PRESSED);
  if (TGUIScreen* pScreen = GetScreen())
  {
    pScreen->SetCapture(this);
    // A second press while held takes no second lock, so one release frees it.
    if (!bWasPressed) pScreen->PushModal(this);
  }
  return TTRUE;
}

TBOOL PGUIButton::OnButtonUp(const InputEvent* a_pEvent, TUINT32 a_uiActions)
{
  if (TGUIWidget::OnButtonUp(a_pEvent, a_uiActions)) return TTRUE;
  if (!(a_uiActions & (TGUIScreen::ACTION_ACCEPT | TGUIScreen::ACTION_POINTER_PRIMARY))) return TFALSE;
  // A release without a press held here is consumed, but plays no sound and activates nothing.
  if (!IsPressed()) return TTRUE;
  PlaySound("up");
  SetFlags(STATE_PRESSED, 0);
  if (TGUIScreen* pScreen = GetScreen())
  {
    pScreen->RemoveModal(this);
    pScreen->ReleaseCapture(this);
  }
  // A pointer release away from the button cancels the press; the accept command needs no
  // rollover.
  if ((a_uiActions & TGUIScreen::ACTION_ACCEPT) || (GetFlags() & STATE_ROLLOVER)) OnActivate();
  return TTRUE;
}
