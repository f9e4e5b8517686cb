// The treasure.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"
#include "Vorlen/TSingleton.h"

class ATreasureManager : public Vorlen::TObject, public Vorlen::TSingleton<ATreasureManager>
{
  TDECLARE_CLASS(ATreasureManager, Vorlen::TObject)

public:
  ATreasureManager() = default;
  ~ATreasureManager() override = default;

  void CreateFreeList(Vorlen::TINT32 a_iNumEntries) { m_iNumEntries = a_iNumEntries; }
  Vorlen::TINT32 GetNumEntries() const { return m_iNumEntries; }
  // Every unpaused frame.
  void Update(Vorlen::TFLOAT a_fDeltaTime) {}

private:
  Vorlen::TINT32 m_iNumEntries = 0;
};
