// The glass of milk that fills up in the barn-tender game: a back plate, a
// depth-only mask with the milk rising from the bottom as its child, and a
// glint on top. A plain GUI element the game creates and fills.
#pragma once

#include "GUI/T2GUIRectangle.h"
#include "Vorlen/TGenericListener.h"

class AMilkFillHudElement : public Vorlen::T2GUIElement
{
public:
  static constexpr Vorlen::TFLOAT FULL_SHARE = 0.9f;

  AMilkFillHudElement();
  ~AMilkFillHudElement() override = default;

  void Tick(Vorlen::TFLOAT a_fDeltaTime) override { T2GUIElement::Tick(a_fDeltaTime); }
  // Only while visible: shade, then back plate, mask with the milk and
  // glint in the holder, then the own children.
  void Render() override;
  virtual Vorlen::TBOOL Create();
  virtual void Destroy();

  // A maximum of 0 or less shows an empty glass.
  void SetFill(Vorlen::TFLOAT a_fAmount, Vorlen::TFLOAT a_fMaximum);

  Vorlen::T2GUIRectangle& GetBackPlate() { return m_oBackPlate; }
  Vorlen::T2GUIRectangle& GetGlassMask() { return m_oGlassMask; }
  Vorlen::T2GUIRectangle& GetMilk() { return m_oMilk; }
  Vorlen::T2GUIRectangle& GetGlint() { return m_oGlint; }

private:
  Vorlen::TGenericListener m_oListener;
  Vorlen::T2GUIElement m_oHolder;
  Vorlen::T2GUIRectangle m_oBackPlate;
  Vorlen::T2GUIRectangle m_oGlassMask;
  Vorlen::T2GUIRectangle m_oMilk;
  Vorlen::T2GUIRectangle m_oGlint;
  Vorlen::T2GUIRectangle m_oShade;
};
