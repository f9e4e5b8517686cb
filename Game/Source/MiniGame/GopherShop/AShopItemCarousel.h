// One shelf of the gopher shop: its items' models three at a time in a GUI
// model renderer, the current one in the centre and its neighbours fading
// at the sides; a turn slides them one slot sideways.
#pragma once

#include "Core/Types.h"
#include "Vorlen/TPString8.h"

class AGUI2ModelRenderer;
class AGopherShopItem;
struct AGopherShopPurchase;

class AShopItemCarousel
{
public:
  static constexpr Vorlen::TINT32 MAX_ITEMS = 60;
  static constexpr Vorlen::TFLOAT SLOT_X = 6.0f;

  enum Mode : Vorlen::TINT32
  {
    MODE_REST = 0,
    MODE_NEXT = 1,
    MODE_PREVIOUS = 2,
  };

  AShopItemCarousel() = default;
  AShopItemCarousel(const AShopItemCarousel&) = delete;
  AShopItemCarousel& operator=(const AShopItemCarousel&) = delete;

  // False (the item is not taken) when the shelf already holds 60.
  Vorlen::TBOOL Add(AGopherShopItem* a_pItem);
  Vorlen::TBOOL Remove(AGopherShopItem* a_pItem);
  // Out of the carousel but still owned by it; the rest arranged again.
  void Park(AGopherShopItem* a_pItem);
  void Arrange();
  void Turn(Vorlen::TBOOL a_bNext);
  void Update(Vorlen::TFLOAT a_fDeltaTime);
  // Forgets the items (does not delete them).
  void Clear();
  void DeleteItems();

  AGopherShopItem* GetCurrent() const;
  AGopherShopItem* FindByModelName(const Vorlen::TPString8& a_rName) const;
  AGopherShopItem* FindByRecord(const AGopherShopPurchase& a_rRecord) const;
  void SetTitle(Vorlen::TINT32 a_iTextId);
  Vorlen::TINT32 GetTitleId() const { return m_iTitleId; }
  const Vorlen::TWCHAR* GetTitle() const { return m_wszTitle; }
  void SetModelRenderer(AGUI2ModelRenderer* a_pRenderer) { m_pRenderer = a_pRenderer; }

  Vorlen::TINT32 GetMode() const { return m_iMode; }
  Vorlen::TINT32 GetCount() const { return m_iCount; }
  AGopherShopItem* GetItem(Vorlen::TINT32 a_iIndex) const { return m_apItems[a_iIndex]; }
  Vorlen::TINT32 GetNumParked() const { return m_iNumParked; }
  Vorlen::TINT32 GetSelectedIndex() const { return m_iSelected; }
  Vorlen::TINT32 GetCurrentIndex() const { return m_iCurrent; }
  Vorlen::TINT32 GetLeftIndex() const { return m_iLeft; }
  Vorlen::TINT32 GetRightIndex() const { return m_iRight; }

private:
  AGopherShopItem* ItemAt(Vorlen::TINT32 a_iIndex) const { return a_iIndex >= 0 && a_iIndex < m_iCount ? m_apItems[a_iIndex] : TNULL; }
  void FollowIndices();
  // Renderer model a_iIndex (item order): enabled, opacity, placed at x.
  void Show(Vorlen::TINT32 a_iIndex, Vorlen::TFLOAT a_fOpacity, Vorlen::TFLOAT a_fX);
  void SetOpacity(Vorlen::TINT32 a_iIndex, Vorlen::TFLOAT a_fOpacity);
  // The renderer's model of item a_iIndex, or -1.
  Vorlen::TINT32 ModelIndex(Vorlen::TINT32 a_iIndex) const;
  void Place(AGopherShopItem* a_pItem, Vorlen::TFLOAT a_fX);
  // The step of a turn: indices and item pointers move; false when the
  // carousel does not move that way.
  Vorlen::TBOOL StepIndices(Vorlen::TBOOL a_bNext);
  void FinishTurn();

  Vorlen::TINT32 m_iMode = MODE_REST;
  Vorlen::TINT32 m_iCurrent = -1;
  Vorlen::TINT32 m_iLeft = -1;
  Vorlen::TINT32 m_iRight = -1;
  AGopherShopItem* m_pCurrent = TNULL;
  AGopherShopItem* m_pLeft = TNULL;
  AGopherShopItem* m_pRight = TNULL;
  Vorlen::TINT32 m_iCount = 0;
  AGopherShopItem* m_apItems[MAX_ITEMS] = {};
  Vorlen::TINT32 m_iNumParked = 0;
  AGopherShopItem* m_apParked[MAX_ITEMS] = {};
  const Vorlen::TWCHAR* m_wszTitle = TNULL;
  Vorlen::TINT32 m_iTitleId = -1;
  Vorlen::TINT32 m_iSelected = 0;
  AGUI2ModelRenderer* m_pRenderer = TNULL;
};
