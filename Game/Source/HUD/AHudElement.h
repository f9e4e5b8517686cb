// One element of the HUD, held by the HUD manager.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"

class AHudElement : public Vorlen::TObject
{
  TDECLARE_CLASS(AHudElement, Vorlen::TObject)

public:
  AHudElement() = default;
  ~AHudElement() override = default;

  void SetHidden(Vorlen::TBOOL a_bHidden) { m_bHidden = a_bHidden; }
  Vorlen::TBOOL IsHidden() const { return m_bHidden; }

private:
  Vorlen::TBOOL m_bHidden = TFALSE;
};
