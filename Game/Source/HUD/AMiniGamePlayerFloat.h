// The label over a mini-game player's unit: "P1" to "P4" in the player's
// colour for a human, "Com" in blue for a computer player. It follows its
// unit every frame and can shrink away.
#pragma once

#include "GUI/AGUI2TextBox.h"
#include "Math/TVector2.h"
#include "Math/TVector4.h"
#include "Units/Core/AUnitProxy.h"

class AUnit;

class AMiniGamePlayerFloat : public Vorlen::T2GUIElement
{
public:
  static constexpr Vorlen::TUINT32 COMPUTER_COLOUR = 0xFF0000FF;
  static constexpr Vorlen::TINT32 TEXT_SIZE = 8;

  static Vorlen::TUINT32 GetPlayerColour(Vorlen::TINT32 a_iIndex);

  AMiniGamePlayerFloat() = default;
  ~AMiniGamePlayerFloat() override;

  // The label under the GUI root over the unit, full size; true.
  Vorlen::TBOOL Setup(Vorlen::TINT32 a_iIndex, Vorlen::TBOOL a_bHuman, AUnit* a_pUnit);
  // Only while visible: shrinks and follows the unit; hidden at size 0.
  void Tick(Vorlen::TFLOAT a_fDeltaTime) override;
  // The label box, then the element.
  void SetAlpha(Vorlen::TFLOAT a_fAlpha) override;
  void SetShrinking(Vorlen::TBOOL a_bOn) { m_bShrinking = a_bOn; }
  // The unit it follows from now on (its player may have changed units).
  void SetUnit(AUnit* a_pUnit);
  // Null once the world has freed the unit.
  AUnit* GetUnit() const { return AUnitProxy::UnitOf(m_oUnit); }

  AGUI2TextBox& GetLabel() { return m_oLabel; }
  const Vorlen::TWCHAR* GetText() const { return m_wszText; }
  Vorlen::TFLOAT GetScale() const { return m_fScale; }

protected:
  // The unit's place on the screen, in GUI units; false when it has none.
  virtual Vorlen::TBOOL ProjectUnit(const Vorlen::TVector4& a_rPosition, Vorlen::TVector2& a_rOut) const;

private:
  void PlaceOverUnit();

  Vorlen::TWCHAR m_wszText[TEXT_SIZE] = {};
  AGUI2TextBox m_oLabel;
  // Held through its proxy: the world may free the unit first.
  Vorlen::TRef<AUnitProxy> m_oUnit;
  Vorlen::TFLOAT m_fHeightOffset = 0.0f;
  Vorlen::TFLOAT m_fScale = 1.0f;
  Vorlen::TBOOL m_bShrinking = TFALSE;
  Vorlen::T2GUIFont* m_pFont = TNULL;
};
