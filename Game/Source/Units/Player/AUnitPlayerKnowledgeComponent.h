// Which numbered facts about the player a character knows, as a bit mask
// (fact n is bit n modulo 32). Not saved.
#pragma once

#include "Units/Components/AUnitComponent.h"

class AUnitPlayerKnowledgeComponentData;

class AUnitPlayerKnowledgeComponent : public AUnitComponent
{
  TDECLARE_CLASS(AUnitPlayerKnowledgeComponent, AUnitComponent)

public:
  AUnitPlayerKnowledgeComponent() : m_pData(TNULL), m_uiKnowledge(0) {}
  ~AUnitPlayerKnowledgeComponent() override = default;

  // The general component manager.
  AUnitComponentManager* GetManager() override;

  void SetKnowledge(Vorlen::TINT32 a_iFact) { m_uiKnowledge |= Bit(a_iFact); }
  Vorlen::TBOOL HasKnowledge(Vorlen::TINT32 a_iFact) const { return (m_uiKnowledge & Bit(a_iFact)) != 0; }
  Vorlen::TUINT32 GetKnowledge() const { return m_uiKnowledge; }
  void SetData(AUnitPlayerKnowledgeComponentData* a_pData) { m_pData = a_pData; }
  AUnitPlayerKnowledgeComponentData* GetData() const { return m_pData; }

private:
  static Vorlen::TUINT32 Bit(Vorlen::TINT32 a_iFact) { return 1u << (Vorlen::TUINT32(a_iFact) & 31u); }

  AUnitPlayerKnowledgeComponentData* m_pData;
  Vorlen::TUINT32 m_uiKnowledge;
};
