// One cell of a menu grid: an element in its grid's ring of items (layout
// order), with explicit left, right, up and down neighbours for navigation,
// enabled or not. Disabled items are skipped by navigation.
#pragma once

#include "GUI/T2GUIElement.h"

class AGUI2MenuGridItem : public Vorlen::T2GUIElement
{
public:
  AGUI2MenuGridItem();
  // Leaves its ring.
  ~AGUI2MenuGridItem() override;

  virtual void OnFocus() {}
  virtual void OnFocusLost() {}
  virtual void OnUpdate(Vorlen::TFLOAT a_fDeltaTime) {}
  // 2 for a back request, else 1 for an activation, else 0.
  virtual Vorlen::TINT32 ProcessMenuFlags(Vorlen::TUINT32& a_ruiFlags);
  virtual void SetEnabled(Vorlen::TBOOL a_bEnabled) { m_bEnabled = a_bEnabled; }
  virtual Vorlen::TFLOAT GetLeadingSpace() { return 0.0f; }
  virtual Vorlen::TFLOAT GetTrailingSpace() { return 0.0f; }

  // Into the other item's ring, just before it.
  void LinkBefore(AGUI2MenuGridItem& a_rOther);
  void SetNeighbours(AGUI2MenuGridItem* a_pLeft, AGUI2MenuGridItem* a_pRight, AGUI2MenuGridItem* a_pUp, AGUI2MenuGridItem* a_pDown)
  {
    m_pLeft = a_pLeft;
    m_pRight = a_pRight;
    m_pUp = a_pUp;
    m_pDown = a_pDown;
  }
  Vorlen::TBOOL IsEnabled() const { return m_bEnabled; }
  // The owner's number for the item.
  Vorlen::TINT32 GetId() const { return m_iId; }
  void SetId(Vorlen::TINT32 a_iId) { m_iId = a_iId; }
  AGUI2MenuGridItem* GetNextItem() const { return m_pNext; }
  AGUI2MenuGridItem* GetPrevItem() const { return m_pPrev; }
  AGUI2MenuGridItem* GetLeft() const { return m_pLeft; }
  AGUI2MenuGridItem* GetRight() const { return m_pRight; }
  AGUI2MenuGridItem* GetUp() const { return m_pUp; }
  AGUI2MenuGridItem* GetDown() const { return m_pDown; }

private:
  AGUI2MenuGridItem* m_pPrev;
  AGUI2MenuGridItem* m_pNext;
  AGUI2MenuGridItem* m_pLeft;
  AGUI2MenuGridItem* m_pRight;
  AGUI2MenuGridItem* m_pUp;
  AGUI2MenuGridItem* m_pDown;
  Vorlen::TBOOL m_bEnabled;
  Vorlen::TINT32 m_iId = 0;
};
