// The static data of actor unit types: which scripted-sequence actor kind
// the type plays ("ActorName", a name of the kind table; -1 none). A kind is
// the index of its name in a fixed table of 265 names, the same in every
// sequence file.
#pragma once

#include "Units/Core/AUnitStaticData.h"

class ASSeqActorData : public AUnitStaticData
{
  TDECLARE_CLASS(ASSeqActorData, AUnitStaticData)

public:
  static constexpr Vorlen::TINT32 NUM_ACTOR_KINDS = 265;

  ASSeqActorData() : m_iActorKind(-1) {}
  ~ASSeqActorData() override = default;

  // "ActorName" into the kind; true.
  Vorlen::TBOOL Parse(const PBProperties* a_pProperties) override;

  // The kind of a name (case-insensitive), -1 when not in the table.
  static Vorlen::TINT32 GetActorKind(const char* a_szName);
  // The name of a kind, null outside the table.
  static const char* GetActorKindName(Vorlen::TINT32 a_iKind);

  Vorlen::TINT32 GetActorKind() const { return m_iActorKind; }
  void SetActorKind(Vorlen::TINT32 a_iKind) { m_iActorKind = a_iKind; }

private:
  static const char* const ms_aKindNames[NUM_ACTOR_KINDS];

  Vorlen::TINT32 m_iActorKind;
};
