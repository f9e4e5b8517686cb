// The gates.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/AHackedQuickSave.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TSingleton.h"

class AGateManager : public Vorlen::TObject, public Vorlen::TSingleton<AGateManager>
{
  TDECLARE_CLASS(AGateManager, Vorlen::TObject)

public:
  AGateManager() = default;
  ~AGateManager() override = default;

  // Every unpaused frame while it exists.
  void Update(Vorlen::TFLOAT a_fDeltaTime) {}
  // In the main scene; nothing is drawn yet.
  void Render() {}
  // Its record at the buffer's cursor: nothing yet; true.
  Vorlen::TBOOL Save(AHackedQuickSave::Buffer*) { return TTRUE; }
  Vorlen::TBOOL Load(AHackedQuickSave::Buffer*) { return TTRUE; }
  // The gates of a type open or close; with no gates placed yet, a gate
  // found by type and index is open when its type was opened.
  void OpenGatesOfType(Vorlen::TINT32 a_iType, Vorlen::TBOOL a_bInstant) { m_uiOpenTypes |= TypeBit(a_iType); }
  void CloseGatesOfType(Vorlen::TINT32 a_iType) { m_uiOpenTypes &= ~TypeBit(a_iType); }
  Vorlen::TBOOL AreGatesOfTypeOpen(Vorlen::TINT32 a_iType) const { return (m_uiOpenTypes & TypeBit(a_iType)) != 0; }
  Vorlen::TBOOL IsGateOpen(Vorlen::TINT32 a_iType, Vorlen::TINT32 a_iIndex) const { return AreGatesOfTypeOpen(a_iType); }

private:
  static Vorlen::TUINT32 TypeBit(Vorlen::TINT32 a_iType) { return a_iType >= 0 && a_iType < 32 ? 1u << a_iType : 0u; }
  Vorlen::TUINT32 m_uiOpenTypes = 0;
};
