// What program code implements for an owner-draw panel: where its content
// goes, how big the panel is, and what a call of InvokeOwner does.
#pragma once

#include <cstdint>

class PGUIOwnerDraw;

class PGUIOwnerDrawHandler
{
public:
  virtual ~PGUIOwnerDrawHandler() = default;
  virtual void Layout(PGUIOwnerDraw* a_pPanel) = 0;
  virtual void CalculateSize(PGUIOwnerDraw* a_pPanel) = 0;
  virtual void Invoke(PGUIOwnerDraw* a_pPanel, uintptr_t a_uiValue) = 0;
};
