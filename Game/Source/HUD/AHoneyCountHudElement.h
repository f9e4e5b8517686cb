// The honey jar in the top-right corner (HUD mask 0x40000): a jar picture
// with a glint, a depth-only mask and the honey (a child of the mask) that
// rises as honey is collected, up to 85 percent of the jar's height. The
// element is itself the GUI element that is shown.
#pragma once

#include "GUI/T2GUIRectangle.h"
#include "HUD/AHudElement.h"

class AHoneyCountHudElement : public AHudElement, public Vorlen::T2GUIElement
{
  TDECLARE_CLASS(AHoneyCountHudElement, AHudElement)

public:
  static constexpr Vorlen::TFLOAT FULL_SHARE = 0.85f;

  AHoneyCountHudElement() : AHudElement(0x40000) {}
  ~AHoneyCountHudElement() override;

  // The jar under the GUI root at its top right, hidden, empty; true.
  Vorlen::TBOOL Initialise() override;
  void Deinitialise() override;
  void Show() override;
  void Hide() override;
  // Shade, then jar back, mask with the honey, glint (and the royal jelly)
  // in the holder, then the own children.
  void Render() override;

  void SetRoyalJelly(Vorlen::TBOOL a_bOn) { m_bRoyalJelly = a_bOn; }
  void SetHoney(Vorlen::TFLOAT a_fHeight) { m_oHoney.SetHeight(a_fHeight); }
  // Clamped to [0, 0.85 x the jar's height].
  void AddHoney(Vorlen::TFLOAT a_fAmount);
  Vorlen::TBOOL IsFull() const;

  Vorlen::T2GUIRectangle& GetHoney() { return m_oHoney; }
  Vorlen::T2GUIRectangle& GetJarBack() { return m_oJarBack; }
  Vorlen::T2GUIRectangle& GetJarMask() { return m_oJarMask; }
  Vorlen::T2GUIRectangle& GetRoyalJelly() { return m_oRoyalJelly; }

private:
  Vorlen::T2GUIElement m_oHolder;
  Vorlen::T2GUIRectangle m_oShade;
  Vorlen::T2GUIRectangle m_oJarBack;
  Vorlen::T2GUIRectangle m_oJarMask;
  Vorlen::T2GUIRectangle m_oHoney;
  Vorlen::T2GUIRectangle m_oJarGlint;
  Vorlen::T2GUIRectangle m_oRoyalJelly;
  Vorlen::TBOOL m_bRoyalJelly = TFALSE;
};
