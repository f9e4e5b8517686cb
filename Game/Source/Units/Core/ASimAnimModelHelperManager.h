// The animated model helpers of the world: a game-system task that advances
// each registered helper once a frame.
#pragma once

#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class ASimAnimModelHelper;

class ASimAnimModelHelperManager : public Vorlen::TTask, public Vorlen::TSingleton<ASimAnimModelHelperManager>
{
  TDECLARE_CLASS(ASimAnimModelHelperManager, Vorlen::TTask)

public:
  static constexpr Vorlen::TINT32 MAX_NUM_HELPERS = 2;

  ASimAnimModelHelperManager() = default;
  ~ASimAnimModelHelperManager() override = default;

  // The helper's index; a third helper is refused (-1, asserted).
  Vorlen::TINT32 AddModelHelper(ASimAnimModelHelper* a_pHelper);
  // The first entry of the helper goes, the later ones move down.
  void RemoveModelHelper(ASimAnimModelHelper* a_pHelper);
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;

  Vorlen::TINT32 GetNumHelpers() const { return m_iNumHelpers; }
  ASimAnimModelHelper* GetHelper(Vorlen::TINT32 a_iIndex) const { return a_iIndex >= 0 && a_iIndex < m_iNumHelpers ? m_apHelpers[a_iIndex] : TNULL; }

private:
  Vorlen::TINT32 m_iNumHelpers = 0;
  ASimAnimModelHelper* m_apHelpers[MAX_NUM_HELPERS] = {};
};
