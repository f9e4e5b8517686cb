// A quest as read from a quest file: its name, giver, offer text, time
// allowance, start and end sequences and its list of elements. A quest
// never changes after reading; its runs keep their progress in quest
// instances.
#pragma once

#include "Units/Core/AUnitModelStaticData.h"
#include "Vorlen/TArray.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"

class AQuestElement;
class PBProperties;

class AQuest : public Vorlen::TObject
{
  TDECLARE_CLASS(AQuest, Vorlen::TObject)

public:
  enum Flags : Vorlen::TUINT8
  {
    FLAG_DAY = 0x1,
    FLAG_NIGHT = 0x2,
    FLAG_BARN = 0x4,
    FLAG_8 = 0x8,
  };

  // A quest instance keeps one pending bit per element in 16 bits.
  static constexpr Vorlen::TINT32 MAX_ELEMENTS = 16;
  static constexpr Vorlen::TINT32 MAX_UNIT_NAMES = 10;

  AQuest();
  // The elements go with the quest.
  ~AQuest() override;

  // Reads the quest's keys (by their first characters) and its elements;
  // true.
  virtual Vorlen::TBOOL ReadProperties(const PBProperties* a_pProperties);

  // The offer text in the current language; null without one.
  const Vorlen::TWCHAR* GetOfferText() const;
  // A name of the involved units equals the pooled name.
  Vorlen::TBOOL IsUnitInvolved(const Vorlen::TPString8& a_rName) const;

  const Vorlen::TPString8& GetName() const { return m_strName; }
  Vorlen::TINT32 GetOfferTextId() const { return m_iOfferTextId; }
  Vorlen::TINT32 GetNumElements() const { return m_aElements.Size(); }
  AQuestElement* GetElement(Vorlen::TINT32 a_iIndex) const { return m_aElements[a_iIndex]; }
  Vorlen::TFLOAT GetTime() const { return m_fTime; }
  Vorlen::TINT32 GetInstanceDataSize() const { return m_iInstanceDataSize; }
  const Vorlen::TPString8& GetEndSequence() const { return m_strEndSequence; }
  Vorlen::TBOOL GetEndSequenceBlocks() const { return m_bEndSequenceBlocks; }
  const Vorlen::TPString8& GetStartSequence() const { return m_strStartSequence; }
  const Vorlen::TPString8& GetGiver() const { return m_strGiver; }
  Vorlen::TUINT8 GetFlags() const { return m_uiFlags; }
  const AUnitModelStaticData::ModelNameArray& GetUnitNames() const { return m_oUnitNames; }
  Vorlen::TINT32 GetRequirementTextId() const { return m_iRequirementTextId; }

private:
  // Elements of the "elements" block, in order, until a name matches no
  // element class.
  void ReadElements(const PBProperties* a_pElements);

  Vorlen::TPString8 m_strName;
  Vorlen::TINT32 m_iOfferTextId;
  mutable Vorlen::TArray<AQuestElement*> m_aElements;
  Vorlen::TFLOAT m_fTime;
  Vorlen::TINT32 m_iInstanceDataSize;
  Vorlen::TPString8 m_strEndSequence;
  Vorlen::TBOOL m_bEndSequenceBlocks;
  Vorlen::TPString8 m_strStartSequence;
  Vorlen::TPString8 m_strGiver;
  Vorlen::TUINT8 m_uiFlags;
  AUnitModelStaticData::ModelNameArray m_oUnitNames;
  Vorlen::TINT32 m_iRequirementTextId;
};
