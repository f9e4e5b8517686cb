// Five milk bottles in a zig-zag row: the bottles still available are
// opaque, the used ones fade to the empty alpha (all of them while dimmed).
#pragma once

#include "GUI/T2GUIRectangle.h"

class AGUI2MilkAmmoBar : public Vorlen::T2GUIElement
{
public:
  static constexpr Vorlen::TINT32 NUM_BOTTLES = 5;
  // Alpha per second, both ways.
  static constexpr Vorlen::TFLOAT FADE_RATE = 2.0f;

  AGUI2MilkAmmoBar() = default;
  ~AGUI2MilkAmmoBar() override;

  // Bottles of "Joy_Ride_Bottle" at the height, every other one the offset
  // lower; the bar measures their row by height + offset.
  void Create(Vorlen::TFLOAT a_fHeight, Vorlen::TFLOAT a_fOffset, Vorlen::TFLOAT a_fEmptyAlpha);
  // With a maximum of 5 the count is the ammo, else floor(ammo / maximum x
  // 5); clipped to [0, 5]. A maximum of 0 or less shows no bottle.
  void SetAmmo(Vorlen::TFLOAT a_fAmmo, Vorlen::TINT32 a_iMaximum);
  // While set every bottle fades to the empty alpha.
  void SetDimmed(Vorlen::TBOOL a_bDimmed) { m_bDimmed = a_bDimmed; }
  Vorlen::TBOOL IsDimmed() const { return m_bDimmed; }
  Vorlen::TINT32 GetCount() const { return m_iCount; }
  Vorlen::TBOOL IsCreated() const { return m_bCreated; }
  Vorlen::T2GUIRectangle& GetBottle(Vorlen::TINT32 a_iIndex) { return m_aBottles[a_iIndex]; }

  // Each bottle's alpha moves towards its target; children are not ticked.
  void Tick(Vorlen::TFLOAT a_fDeltaTime) override;

private:
  Vorlen::T2GUIRectangle m_aBottles[NUM_BOTTLES];
  Vorlen::TINT32 m_iCount = 0;
  Vorlen::TFLOAT m_fEmptyAlpha = 1.0f;
  Vorlen::TBOOL m_bCreated = TFALSE;
  Vorlen::TBOOL m_bDimmed = TFALSE;
};
