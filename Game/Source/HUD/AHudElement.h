// One element of the HUD. The manager links it into its list and, every
// frame, shows it (Show, then Update) while the current state's HUD mask
// shares a bit with the element's display mask and the element is not held
// hidden, and hides it otherwise. Element classes build their GUI in
// Initialise and take it down in Deinitialise.
#pragma once

#include "Vorlen/T2DList.h"
#include "Vorlen/TObject.h"

class AHudElement : public Vorlen::TObject, public Vorlen::T2GenericDList::Node
{
  TDECLARE_CLASS(AHudElement, Vorlen::TObject)

public:
  // Made by its class record: every mask bit.
  AHudElement() : AHudElement(0xFFFFFFFF) {}
  explicit AHudElement(Vorlen::TUINT32 a_uiDisplayMask);
  // Leaves the list without any check.
  ~AHudElement() override = default;

  // No element class gives it a use.
  virtual void OnUnusedCall(void* a_pFirst, void* a_pSecond) {}
  // The size of the element's main GUI element in whole units; the base
  // leaves both unchanged.
  virtual void GetDimensions(Vorlen::TINT32& a_riWidth, Vorlen::TINT32& a_riHeight) {}
  virtual Vorlen::TBOOL Initialise() { return TTRUE; }
  virtual void Deinitialise() {}
  virtual void Show() { m_bShown = TTRUE; }
  virtual void Hide() { m_bShown = TFALSE; }
  virtual void Update(Vorlen::TFLOAT a_fDeltaTime) {}
  virtual void Reset() {}

  // Deinitialise and unlink when linked (true); an owned element is not
  // deleted. An unlinked element is left alone (false).
  Vorlen::TBOOL RemoveFromHud();

  void SetDisplayMask(Vorlen::TUINT32 a_uiMask) { m_uiDisplayMask = a_uiMask; }
  Vorlen::TUINT32 GetDisplayMask() const { return m_uiDisplayMask; }
  AHudElement* SetHidden(Vorlen::TBOOL a_bHidden)
  {
    m_bHidden = a_bHidden;
    return this;
  }
  Vorlen::TBOOL IsHidden() const { return m_bHidden; }
  Vorlen::TBOOL IsShown() const { return m_bShown; }
  Vorlen::TBOOL IsOwned() const { return m_bOwned; }
  // Whether its display mask shares a bit with the mask.
  Vorlen::TBOOL MatchesMask(Vorlen::TUINT32 a_uiMask) const { return (a_uiMask & m_uiDisplayMask) != 0; }

protected:
  friend class AHudManager;

  Vorlen::TUINT32 m_uiDisplayMask;
  Vorlen::TBOOL m_bHidden;
  Vorlen::TBOOL m_bShown;
  Vorlen::TBOOL m_bOwned;
};
