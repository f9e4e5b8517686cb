// The HUD's menu-navigation prompts: three prompt texts by locale string
// number, -1 for one that stays as it is.
// Least version: only what its callers need so far.
#pragma once

#include "HUD/AHudElement.h"

class AMenuNavHudElement : public AHudElement
{
  TDECLARE_CLASS(AMenuNavHudElement, AHudElement)

public:
  static constexpr Vorlen::TINT32 NUM_PROMPTS = 3;

  AMenuNavHudElement() { SetDefaultPrompts(); }
  ~AMenuNavHudElement() override = default;

  // A prompt of -1 keeps the one shown.
  void SetPrompts(Vorlen::TINT32 a_iFirst, Vorlen::TINT32 a_iSecond, Vorlen::TINT32 a_iThird);
  // Back to showing none of its own.
  void SetDefaultPrompts();
  Vorlen::TINT32 GetPrompt(Vorlen::TINT32 a_iIndex) const { return a_iIndex >= 0 && a_iIndex < NUM_PROMPTS ? m_aiPrompts[a_iIndex] : -1; }

private:
  Vorlen::TINT32 m_aiPrompts[NUM_PROMPTS];
};
