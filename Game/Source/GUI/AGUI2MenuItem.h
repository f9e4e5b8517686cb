// One entry of a list menu: an element linked into its menu's ring of items,
// enabled or not. A disabled or hidden item is skipped by navigation. The
// menu tells an item when it gains or loses the focus, asks it what a
// command's flags mean for it, and updates it every frame.
#pragma once

#include "GUI/T2GUIElement.h"

class AGUI2MenuItem : public Vorlen::T2GUIElement
{
public:
  // The menu's command flags, set by one command and cleared after it.
  enum MENUFLAGS : Vorlen::TUINT32
  {
    MENUFLAGS_UP = 0x01,
    MENUFLAGS_DOWN = 0x02,
    MENUFLAGS_LEFT = 0x04,
    MENUFLAGS_RIGHT = 0x08,
    MENUFLAGS_ACTIVATE = 0x10,
    MENUFLAGS_BACK = 0x20,
  };

  // What ProcessMenuFlags asks of the menu.
  enum MENURESULT : Vorlen::TINT32
  {
    MENURESULT_NAVIGATE = 0,
    MENURESULT_ACTIVATE = 1,
    MENURESULT_BACK = 2,
  };

  AGUI2MenuItem();
  // Leaves its ring.
  ~AGUI2MenuItem() override;

  // Every child, then the item.
  void SetAlpha(Vorlen::TFLOAT a_fAlpha) override;

  virtual void OnFocus() {}
  virtual void OnFocusLost() {}
  virtual void OnUpdate(Vorlen::TFLOAT a_fDeltaTime) {}
  // Back before activate; 0 for anything else.
  virtual Vorlen::TINT32 ProcessMenuFlags(Vorlen::TUINT32& a_ruiFlags);
  virtual void SetEnabled(Vorlen::TBOOL a_bEnabled) { m_bEnabled = a_bEnabled; }
  // Extra room before and after the item in a layout.
  virtual Vorlen::TFLOAT GetLeadingSpace() { return 0.0f; }
  virtual Vorlen::TFLOAT GetTrailingSpace() { return 0.0f; }

  // Into the other item's ring, just before it.
  void LinkBefore(AGUI2MenuItem& a_rOther);
  // Closes the ring around the item; it is alone again.
  void Unlink();
  AGUI2MenuItem* GetNextItem() const { return m_pNextItem; }
  AGUI2MenuItem* GetPrevItem() const { return m_pPrevItem; }
  Vorlen::TBOOL IsEnabled() const { return m_bEnabled; }
  // Enabled and shown.
  Vorlen::TBOOL IsFocusable() const { return m_bEnabled && IsVisible(); }
  // The owner's number for the item.
  Vorlen::TINT32 GetId() const { return m_iId; }
  void SetId(Vorlen::TINT32 a_iId) { m_iId = a_iId; }

private:
  AGUI2MenuItem* m_pPrevItem;
  AGUI2MenuItem* m_pNextItem;
  Vorlen::TBOOL m_bEnabled;
  Vorlen::TINT32 m_iId;
};
