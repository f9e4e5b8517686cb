// A row of up to five lives as glasses on a wooden plank: a lost life
// shatters its glass in a short frame animation and leaves broken glass.
#pragma once

#include "GUI/T2GUIRectangle.h"

class AGUI2RowLifeHud
{
public:
  static constexpr Vorlen::TINT32 MAX_SLOTS = 5;
  static constexpr Vorlen::TINT32 NUM_BREAK_FRAMES = 4;

  AGUI2RowLifeHud();
  // Frees the frame table.
  virtual ~AGUI2RowLifeHud();
  AGUI2RowLifeHud(const AGUI2RowLifeHud&) = delete;
  AGUI2RowLifeHud& operator=(const AGUI2RowLifeHud&) = delete;

  // The plank under the parent with a slot per life (at most five); every
  // slot starts as broken glass.
  void Create(Vorlen::T2GUIElement* a_pParent, Vorlen::T2GUIATTACHMENT a_eAnchor, Vorlen::T2GUIATTACHMENT a_ePivot, Vorlen::TINT32 a_iMaxLives,
              const char* a_szIcon, Vorlen::TFLOAT a_fScale, Vorlen::TFLOAT a_fOffsetY, Vorlen::TBOOL a_bUnscaledGlass);
  void SetVisible(Vorlen::TBOOL a_bVisible) { m_oPlank.SetVisible(a_bVisible); }
  // Slots below n show their glass (n taken into 0..5), the others broken
  // glass unless they are hidden.
  void SetLives(Vorlen::TINT32 a_iLives, Vorlen::TBOOL a_bHideEmpty);
  // Gains one at a time; each loss shatters its slot.
  void ChangeLives(Vorlen::TINT32 a_iDelta);
  virtual void Update(Vorlen::TFLOAT a_fDeltaTime);

  Vorlen::TINT32 GetLives() const { return m_iLives; }
  Vorlen::T2GUIRectangle& GetPlank() { return m_oPlank; }
  Vorlen::T2GUIRectangle& GetIcon(Vorlen::TINT32 a_iSlot) { return m_aIcons[a_iSlot]; }
  Vorlen::T2GUIRectangle& GetBroken(Vorlen::TINT32 a_iSlot) { return m_aBroken[a_iSlot]; }
  Vorlen::T2GUIRectangle& GetBreaking(Vorlen::TINT32 a_iSlot) { return m_aBreaking[a_iSlot]; }
  Vorlen::TBOOL IsBreaking(Vorlen::TINT32 a_iSlot) const { return (m_uBreakingMask >> a_iSlot) & 1; }

private:
  Vorlen::TBOOL m_bCreated;
  Vorlen::TINT32 m_iLives;
  Vorlen::T2GUIRectangle m_oPlank;
  Vorlen::T2GUIRectangle m_aIcons[MAX_SLOTS];
  Vorlen::T2GUIRectangle m_aBroken[MAX_SLOTS];
  Vorlen::T2GUIRectangle m_aBreaking[MAX_SLOTS];
  Vorlen::TUINT8 m_uBreakingMask;
  Vorlen::TFLOAT m_afBreakTimers[MAX_SLOTS];
  Vorlen::T2GUITextureSection** m_apBreakFrames;
  Vorlen::TFLOAT m_fScale;
  Vorlen::TINT32 m_iMaxLives;
};
