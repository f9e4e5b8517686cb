// The treasure.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/AHackedQuickSave.h"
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

  // Its record at the buffer's cursor: nothing yet; true.
  Vorlen::TBOOL Save(AHackedQuickSave::Buffer*) { return TTRUE; }
  Vorlen::TBOOL Load(AHackedQuickSave::Buffer*) { return TTRUE; }
  // Started with the main game, stopped (the treasure removed) when it goes.
  void Activate() { m_bActive = TTRUE; }
  void Deactivate() { m_bActive = TFALSE; }
  Vorlen::TBOOL IsActive() const { return m_bActive; }

private:
  Vorlen::TINT32 m_iNumEntries = 0;
  Vorlen::TBOOL m_bActive = TFALSE;
};
