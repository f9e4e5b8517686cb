// The static data of unit types whose units take part in interactions:
// whether they start interactions by themselves and may converse.
#pragma once

#include "Units/Core/AUnitStaticData.h"

class AInteractionComponentData : public AUnitStaticData
{
  TDECLARE_CLASS(AInteractionComponentData, AUnitStaticData)

public:
  AInteractionComponentData() : m_bSpontaneousInteractions(TTRUE), m_bAllowConversation(TTRUE) {}
  ~AInteractionComponentData() override = default;

  // "spontaneousinteractions" and "allowconversation": a non-zero payload is
  // true; absent keys stay true. Always true.
  Vorlen::TBOOL Parse(const PBProperties* a_pProperties) override;
  // An interaction component from the manager's pool, with the two
  // settings; none when the pool is full.
  void CreateComponent(AUnit* a_pUnit) override;

  Vorlen::TBOOL IsSpontaneousInteractions() const { return m_bSpontaneousInteractions; }
  Vorlen::TBOOL IsAllowConversation() const { return m_bAllowConversation; }

private:
  Vorlen::TBOOL m_bSpontaneousInteractions;
  Vorlen::TBOOL m_bAllowConversation;
};
