// A character's social profile as bit masks for the interaction system: two
// reputation masks, a relationship mask and two interest masks, the first of
// which starts as the unit type's interests. Saved with the unit.
#pragma once

#include "Units/Components/AUnitComponent.h"

class AUnitProfileComponent : public AUnitComponent
{
  TDECLARE_CLASS(AUnitProfileComponent, AUnitComponent)

public:
  AUnitProfileComponent() : m_auiReputations{0, 0}, m_uiRelationships(0), m_auiInterests{0, 0} {}
  ~AUnitProfileComponent() override = default;

  // The general component manager.
  AUnitComponentManager* GetManager() override;
  // The five masks in field order, no tag.
  void SaveState(AHackedQuickSave::Buffer* a_pBuffer) override;
  void LoadState(AHackedQuickSave::Buffer* a_pBuffer) override;

  // Mask 0 or 1 (an index outside is taken modulo 2).
  Vorlen::TUINT32 GetReputations(Vorlen::TINT32 a_iIndex) const { return m_auiReputations[a_iIndex & 1]; }
  void SetReputations(Vorlen::TINT32 a_iIndex, Vorlen::TUINT32 a_uiMask) { m_auiReputations[a_iIndex & 1] = a_uiMask; }
  Vorlen::TUINT32 GetRelationships() const { return m_uiRelationships; }
  void SetRelationships(Vorlen::TUINT32 a_uiMask) { m_uiRelationships = a_uiMask; }
  Vorlen::TUINT32 GetInterests(Vorlen::TINT32 a_iIndex) const { return m_auiInterests[a_iIndex & 1]; }
  void SetInterests(Vorlen::TINT32 a_iIndex, Vorlen::TUINT32 a_uiMask) { m_auiInterests[a_iIndex & 1] = a_uiMask; }

private:
  Vorlen::TUINT32 m_auiReputations[2];
  Vorlen::TUINT32 m_uiRelationships;
  Vorlen::TUINT32 m_auiInterests[2];
};
