// Four button slots (a holder, an icon and a label each) under one root
// holder (HUD mask 1). Showing it attaches the empty root holder to the GUI
// root; nothing fills the slots, so it draws nothing.
#pragma once

#include "GUI/T2GUIRectangle.h"
#include "GUI/T2GUIString.h"
#include "HUD/AHudElement.h"

class AContextButtonHudElement : public AHudElement
{
  TDECLARE_CLASS(AContextButtonHudElement, AHudElement)

public:
  static constexpr Vorlen::TINT32 NUM_SLOTS = 4;

  struct ButtonSlot
  {
    Vorlen::T2GUIElement oHolder;
    Vorlen::T2GUIRectangle oIcon;
    Vorlen::T2GUIString oLabel;
  };

  AContextButtonHudElement() : AHudElement(0x1) {}

  // Four more slots counted; true.
  Vorlen::TBOOL Initialise() override;
  void Deinitialise() override;
  // The root holder at the bottom left of the GUI root.
  void Show() override;
  void Hide() override;

  Vorlen::TINT32 GetSlotCount() const { return m_iSlotCount; }
  ButtonSlot& GetSlot(Vorlen::TINT32 a_iIndex) { return m_aSlots[a_iIndex]; }
  Vorlen::T2GUIElement& GetRootHolder() { return m_oRootHolder; }

private:
  Vorlen::TINT32 m_iSlotCount = 0;
  ButtonSlot m_aSlots[NUM_SLOTS];
  Vorlen::T2GUIElement m_oRootHolder;
};
