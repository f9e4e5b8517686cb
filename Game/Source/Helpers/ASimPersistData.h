// The data of the simulation that persists between levels: a game-system
// manager object.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"
#include "Vorlen/TSingleton.h"

class ASimPersistData : public Vorlen::TObject, public Vorlen::TSingleton<ASimPersistData>
{
  TDECLARE_CLASS(ASimPersistData, Vorlen::TObject)

public:
  ASimPersistData() = default;
  ~ASimPersistData() override = default;

  void AllocateRecord() { m_bHasRecord = TTRUE; }
  void FreeRecord() { m_bHasRecord = TFALSE; }
  Vorlen::TBOOL HasRecord() const { return m_bHasRecord; }
  // The current act.
  Vorlen::TINT32 GetAct() const { return m_iAct; }
  void SetAct(Vorlen::TINT32 a_iAct) { m_iAct = a_iAct; }

private:
  Vorlen::TBOOL m_bHasRecord = TFALSE;
  Vorlen::TINT32 m_iAct = 0;
};
