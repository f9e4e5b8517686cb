// One item of the gopher shop, built from a price-list record: its model,
// names, price, stock and requirements, and what the carousel drives (x
// position, fade progress).
#pragma once

#include "Math/TVector4.h"
#include "MiniGame/GopherShop/AGopherPriceList.h"
#include "MiniGame/GopherShop/AGopherShopPurchase.h"
#include "Vorlen/TPString8.h"

class AAnimatableObject;

class AGopherShopItem
{
public:
  static constexpr Vorlen::TINT32 MAX_REQUIREMENTS = 11;
  // Requirement text, terminator included.
  static constexpr Vorlen::TINT32 REQUIREMENTS_TEXT_SIZE = 128;
  static constexpr Vorlen::TINT32 DEFAULT_KEY = 101;
  static constexpr Vorlen::TFLOAT DEGREES_TO_RADIANS = 0.017453292f;

  AGopherShopItem() = default;
  // Destroys the model.
  ~AGopherShopItem();
  AGopherShopItem(const AGopherShopItem&) = delete;
  AGopherShopItem& operator=(const AGopherShopItem&) = delete;

  // A new item from the record (whose key -1 becomes 101 in place); its
  // model when the animatable type of its name exists.
  static AGopherShopItem* CreateFromRecord(AGopherCostRecord& a_rRecord);

  void SetKey(const Vorlen::TPString8& a_rName, Vorlen::TINT32 a_iKey);
  // -1 for an unlimited stock.
  Vorlen::TINT32 GetRemaining() const { return m_iStockLimit == -1 ? -1 : m_iStockLimit - m_iBought; }
  Vorlen::TBOOL IsSoldOut() const { return m_iStockLimit != -1 && m_iBought == m_iStockLimit; }
  void AddBought()
  {
    if (!IsSoldOut()) m_iBought++;
  }
  void RemoveBought() { m_iBought--; }
  Vorlen::TBOOL HasBought() const { return m_iBought > 0; }
  Vorlen::TBOOL IsUnlocked() const;
  void MakePurchase(AGopherShopPurchase& a_rOut) const;
  // Places the model (see the shop carousel); keys 310, 312 and 313 stand
  // 0.5 higher.
  void PlaceModel(Vorlen::TBOOL a_bSetPosition, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rRotation, Vorlen::TFLOAT a_fScale);
  // The translation PlaceModel gives for a position (no model needed).
  Vorlen::TFLOAT GetLift() const { return m_iKey == 310 || m_iKey == 312 || m_iKey == 313 ? 0.5f : 0.0f; }
  // The requirements' text split at its commas.
  void SetRequirements(const char* a_szText);

  Vorlen::TINT32 GetKind() const { return m_iKind; }
  void SetKind(Vorlen::TINT32 a_iKind) { m_iKind = a_iKind; }
  Vorlen::TINT32 GetKey() const { return m_iKey; }
  Vorlen::TINT32 GetCost() const { return m_iCost; }
  void SetCost(Vorlen::TINT32 a_iCost) { m_iCost = a_iCost; }
  Vorlen::TINT32 GetStockLimit() const { return m_iStockLimit; }
  void SetStockLimit(Vorlen::TINT32 a_iLimit) { m_iStockLimit = a_iLimit; }
  Vorlen::TINT32 GetBought() const { return m_iBought; }
  void SetBought(Vorlen::TINT32 a_iBought) { m_iBought = a_iBought; }
  const Vorlen::TPString8& GetName() const { return m_strName; }
  void SetName(const Vorlen::TPString8& a_rName) { m_strName = a_rName; }
  const Vorlen::TWCHAR* GetNameText() const { return m_wszNameText; }
  AAnimatableObject* GetModel() const { return m_pModel; }
  const Vorlen::TPString8& GetAddModel() const { return m_strAddModel; }
  const Vorlen::TPString8& GetSubModel() const { return m_strSubModel; }
  const Vorlen::TPString8& GetUnlockQuest() const { return m_strUnlockQuest; }
  void SetUnlockQuest(const Vorlen::TPString8& a_rQuest) { m_strUnlockQuest = a_rQuest; }
  const Vorlen::TPString8& GetReplacedArea() const { return m_strReplacedArea; }
  Vorlen::TINT32 GetNumRequirements() const { return m_iNumRequirements; }
  const Vorlen::TPString8& GetRequirement(Vorlen::TINT32 a_iIndex) const { return m_astrRequirements[a_iIndex]; }
  const Vorlen::TVector4& GetRotation() const { return m_vRotation; }
  Vorlen::TFLOAT GetScale() const { return m_fScale; }

  // Driven by the carousel.
  Vorlen::TFLOAT m_fCarouselX = 0.0f;
  Vorlen::TFLOAT m_fCarouselProgress = 0.0f;

private:
  void CreateModel();

  Vorlen::TVector4 m_vRotation = Vorlen::TVector4(-1.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TINT32 m_iKind = 0;
  Vorlen::TFLOAT m_fScale = 1.0f;
  const Vorlen::TWCHAR* m_wszNameText = TNULL;
  Vorlen::TINT32 m_iKey = 0;
  AAnimatableObject* m_pModel = TNULL;
  Vorlen::TPString8 m_strName;
  Vorlen::TINT32 m_iBought = 0;
  Vorlen::TINT32 m_iCost = -1;
  Vorlen::TINT32 m_iStockLimit = 1;
  Vorlen::TPString8 m_strAddModel;
  Vorlen::TPString8 m_strSubModel;
  Vorlen::TPString8 m_strUnlockQuest;
  Vorlen::TPString8 m_strReplacedArea;
  Vorlen::TINT32 m_iNumRequirements = 0;
  Vorlen::TPString8 m_astrRequirements[MAX_REQUIREMENTS];
};
