// A quest step done when the player comes within a radius of a unit (mode
// 1) or of an interior-network goal (mode 0).
#pragma once

#include "Quests/AQuestElement.h"
#include "Units/Core/AUnitReference.h"

class ALocateQuestElement : public AQuestElement
{
  TDECLARE_CLASS(ALocateQuestElement, AQuestElement)

public:
  enum Mode : Vorlen::TINT32
  {
    MODE_GOAL = 0,
    MODE_UNIT = 1,
  };

  ALocateQuestElement();
  ~ALocateQuestElement() override = default;

  Vorlen::TBOOL ReadProperties(const PBProperties* a_pProperties, Vorlen::TINT32* a_piDataSize) override;
  Vorlen::TBOOL InitInstanceData(Vorlen::TUINT8* a_pData) override;
  void ReleaseInstanceData(Vorlen::TUINT8* a_pData) override;
  Vorlen::TBOOL GetDescription(const Vorlen::TWCHAR** a_ppText) override;
  void SaveInstanceData(AHackedQuickSave::Buffer* a_pBuffer, Vorlen::TUINT8* a_pData) override;
  void LoadInstanceData(AHackedQuickSave::Buffer* a_pBuffer, Vorlen::TUINT8* a_pData) override;
  // Complete while the player stands strictly within the radius.
  Vorlen::TINT32 CheckProgress(Vorlen::TUINT8* a_pData) override;

  // Mode 1: the unit still referenced; else one spawned (with the spawn
  // flag), the first of the type (no name) or the one of the name.
  AUnit* ResolveUnit(Vorlen::TUINT8* a_pData);

  AUnitReference* Located(Vorlen::TUINT8* a_pData) const { return reinterpret_cast<AUnitReference*>(a_pData + m_iReferenceOffset); }
  Vorlen::TINT32 GetMode() const { return m_iMode; }
  // Squared.
  Vorlen::TFLOAT GetRadiusSq() const { return m_fRadiusSq; }
  Vorlen::TBOOL GetSpawn() const { return m_bSpawn; }
  const Vorlen::TPString8& GetUnitType() const { return m_strUnitType; }
  const Vorlen::TPString8& GetUnitName() const { return m_strUnitName; }

private:
  Vorlen::TPString8 m_strUnitType;
  Vorlen::TPString8 m_strGoal;
  Vorlen::TPString8 m_strNetwork;
  Vorlen::TPString8 m_strUnitName;
  Vorlen::TFLOAT m_fRadiusSq;
  Vorlen::TBOOL m_bSpawn;
  Vorlen::TPString8 m_strLocation;
  Vorlen::TINT32 m_iMode;
  Vorlen::TINT32 m_iReferenceOffset;
};
