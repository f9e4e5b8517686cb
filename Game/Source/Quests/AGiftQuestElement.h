// A quest step done when the player has given a unit enough of a gift; the
// gifts then leave the receiver's inventory.
#pragma once

#include "Quests/AQuestElement.h"
#include "Units/Core/AUnitReference.h"

class AGiftQuestElement : public AQuestElement
{
  TDECLARE_CLASS(AGiftQuestElement, AQuestElement)

public:
  AGiftQuestElement();
  ~AGiftQuestElement() override = default;

  Vorlen::TBOOL ReadProperties(const PBProperties* a_pProperties, Vorlen::TINT32* a_piDataSize) override;
  // The receiver: the first unit of the receiver type without a receiver
  // name, else the unit of that name.
  Vorlen::TBOOL InitInstanceData(Vorlen::TUINT8* a_pData) override;
  void ReleaseInstanceData(Vorlen::TUINT8* a_pData) override;
  Vorlen::TBOOL GetDescription(const Vorlen::TWCHAR** a_ppText) override;
  void SaveInstanceData(AHackedQuickSave::Buffer* a_pBuffer, Vorlen::TUINT8* a_pData) override;
  void LoadInstanceData(AHackedQuickSave::Buffer* a_pBuffer, Vorlen::TUINT8* a_pData) override;
  // Complete at the first gift event of the receiver from the player of
  // this gift type and at least the amount.
  Vorlen::TINT32 CheckProgress(Vorlen::TUINT8* a_pData) override;

  AUnitReference* Receiver(Vorlen::TUINT8* a_pData) const { return reinterpret_cast<AUnitReference*>(a_pData + m_iReferenceOffset); }
  const Vorlen::TPString8& GetGiftType() const { return m_strGiftType; }
  const Vorlen::TPString8& GetReceiverType() const { return m_strReceiverType; }
  const Vorlen::TPString8& GetReceiverName() const { return m_strReceiverName; }
  Vorlen::TINT32 GetAmount() const { return m_iAmount; }

private:
  Vorlen::TPString8 m_strGiftType;
  Vorlen::TPString8 m_strReceiverType;
  Vorlen::TPString8 m_strReceiverName;
  Vorlen::TINT32 m_iAmount;
  Vorlen::TINT32 m_iReferenceOffset;
};
