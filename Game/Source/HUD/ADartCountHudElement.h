// A column of ten dart icons showing how many darts a player has left
// (HUD mask 16): used darts are invisible, the others show the full
// picture. Show and Hide only record the flag, so the icons stay whatever
// the HUD mask is; the owner fades them between turns.
#pragma once

#include "GUI/T2GUIRectangle.h"
#include "HUD/AHudElement.h"

namespace Vorlen {
class T2GUITextureSection;
}

class ADartCountHudElement : public AHudElement
{
  TDECLARE_CLASS(ADartCountHudElement, AHudElement)

public:
  static constexpr Vorlen::TINT32 NUM_DARTS = 10;

  ADartCountHudElement() : AHudElement(0x10) {}

  // Before Initialise.
  void SetParent(Vorlen::T2GUIElement* a_pParent) { m_pParent = a_pParent; }
  void SetFullSection(const char* a_szName);
  void SetEmptySection(const char* a_szName);

  // The column at the tail of the parent's children, all ten full; true.
  Vorlen::TBOOL Initialise() override;
  // The fade.
  void Update(Vorlen::TFLOAT a_fDeltaTime) override;

  void SetPlacement(Vorlen::T2GUIATTACHMENT a_eAnchor, Vorlen::T2GUIATTACHMENT a_ePivot, Vorlen::TFLOAT a_fY);
  void SetColour(Vorlen::TFLOAT a_fRed, Vorlen::TFLOAT a_fGreen, Vorlen::TFLOAT a_fBlue);
  void SetMirrored();
  // Percent of the parent's height.
  void SetScale(Vorlen::TFLOAT a_fPercent);
  // The last count icons full; the others empty and invisible.
  void SetDartCount(Vorlen::TINT32 a_iCount);
  // Empty icons stay invisible.
  void SetAlpha(Vorlen::TFLOAT a_fAlpha);
  void FadeTo(Vorlen::TFLOAT a_fAlpha, Vorlen::TFLOAT a_fDuration);

  Vorlen::T2GUIRectangle& GetFrame() { return m_oFrame; }
  Vorlen::T2GUIRectangle& GetIcon(Vorlen::TINT32 a_iIndex) { return m_aIcons[a_iIndex]; }
  Vorlen::TBOOL IsFading() const { return m_bFading; }
  Vorlen::TFLOAT GetCurrentAlpha() const { return m_fAlpha; }

private:
  Vorlen::T2GUIRectangle m_oFrame;
  Vorlen::T2GUIRectangle m_aIcons[NUM_DARTS];
  Vorlen::T2GUIElement* m_pParent = TNULL;
  Vorlen::T2GUITextureSection* m_pFullSection = TNULL;
  Vorlen::T2GUITextureSection* m_pEmptySection = TNULL;
  Vorlen::TBOOL m_bMirrored = TFALSE;
  Vorlen::TBOOL m_bFading = TFALSE;
  Vorlen::TFLOAT m_fAlpha = 1.0f;
  Vorlen::TFLOAT m_fFadeStart = 1.0f;
  Vorlen::TFLOAT m_fFadeEnd = 1.0f;
  Vorlen::TFLOAT m_fFadeElapsed = 1.0f;
  Vorlen::TFLOAT m_fFadeDuration = 1.0f;
};
