// The abstract button of the data-driven GUI: pressed by the accept command
// or by the pointer's primary button over it, it shows its Pressed state
// while held (holding the pointer capture and the screen's focus lock) and
// activates on release, announcing it through its activation emitter. It
// draws only through its style's elements. Cannot be created by class.
#pragma once

#include "Plugins/PGUI/PGUIClassRecord.h"
#include "TGUI/TGUIWidget.h"

// The record thrown by the activation emitters of buttons and list boxes;
// listeners tell the source by the emitter's owner.
struct PGUIActivateEvent
{
  Vorlen::TINT32 iValue;
  Vorlen::TBOOL bFlag;
};

class PGUIButton : public Vorlen::TGUIWidget
{
  TDECLARE_CLASS(PGUIButton, Vorlen::TGUIWidget)

public:
  static constexpr Vorlen::TUINT32 STATE_PRESSED = 0x20;

  PGUIButton() : m_oActivateEmitter(this) {}
  // The copy has a fresh emitter without listeners.
  PGUIButton(const PGUIButton& a_rOther) : Vorlen::TGUIWidget(a_rOther), m_oActivateEmitter(this) {}

  t_SpecArray* GetPropertySpecs() const override { return ms_oRecord.GetSpecs(); }
  t_SpecArray* GetSortedPropertySpecs() const override { return ms_oRecord.GetSortedSpecs(); }
  Vorlen::TGUIWidgetClassInfo* GetWidgetClassInfo() const override { return ms_oRecord.GetWidgetInfo(); }
  Vorlen::TBOOL CanFocus() const override { return TTRUE; }
  Vorlen::TBOOL OnButtonDown(const InputEvent* a_pEvent, Vorlen::TUINT32 a_uiActions) override;
  Vorlen::TBOOL OnButtonUp(const InputEvent* a_pEvent, Vorlen::TUINT32 a_uiActions) override;
  // The button's action.
  virtual void OnActivate() = 0;

  Vorlen::TGenericEmitter& GetActivateEmitter() { return m_oActivateEmitter; }
  Vorlen::TBOOL IsPressed() const { return (GetFlags() & STATE_PRESSED) != 0; }

  static Vorlen::TGUIWidgetClassInfo* GetButtonClassInfo() { return ms_oRecord.GetWidgetInfo(); }

protected:
  void ThrowActivate();

private:
  void PlaySound(const char* a_szSound);

  static PGUIClassRecord ms_oRecord;

  Vorlen::TGenericEmitter m_oActivateEmitter;
};
