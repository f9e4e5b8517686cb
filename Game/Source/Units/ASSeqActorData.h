// The static data of actor unit types: which actor of the scripted
// sequences the type plays.
// Least version: only what its callers need so far.
#pragma once

#include "Units/AUnitStaticData.h"

class ASSeqActorData : public AUnitStaticData
{
  TDECLARE_CLASS(ASSeqActorData, AUnitStaticData)

public:
  ASSeqActorData() : m_iActorId(-1) {}
  ~ASSeqActorData() override = default;

  // -1 until the actor's name is known.
  Vorlen::TINT32 GetActorId() const { return m_iActorId; }
  void SetActorId(Vorlen::TINT32 a_iActorId) { m_iActorId = a_iActorId; }

private:
  Vorlen::TINT32 m_iActorId;
};
