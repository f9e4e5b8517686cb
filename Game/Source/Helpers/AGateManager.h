// The gates.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/AHackedQuickSave.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"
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

  // The gate whose padlock is near the player, or null. No gate is placed
  // yet: the one set.
  void* GetNearbyPadlock() const { return m_pNearbyPadlock; }
  void SetNearbyPadlock(void* a_pGate) { m_pNearbyPadlock = a_pGate; }

  // Its record at the buffer's cursor: nothing yet; true.
  Vorlen::TBOOL Save(AHackedQuickSave::Buffer*) { return TTRUE; }
  Vorlen::TBOOL Load(AHackedQuickSave::Buffer*) { return TTRUE; }
  // The gates of a type open or close; with no gates placed yet, a gate
  // found by type and index is open when its type was opened.
  void OpenGatesOfType(Vorlen::TINT32 a_iType, Vorlen::TBOOL a_bInstant) { m_uiOpenTypes |= TypeBit(a_iType); }
  void CloseGatesOfType(Vorlen::TINT32 a_iType) { m_uiOpenTypes &= ~TypeBit(a_iType); }
  Vorlen::TBOOL AreGatesOfTypeOpen(Vorlen::TINT32 a_iType) const { return (m_uiOpenTypes & TypeBit(a_iType)) != 0; }
  Vorlen::TBOOL IsGateOpen(Vorlen::TINT32 a_iType, Vorlen::TINT32 a_iIndex) const { return AreGatesOfTypeOpen(a_iType); }

  // Opens or closes the gate of that name; only the last request is kept
  // yet.
  void SetGate(const Vorlen::TPString8& a_rName, Vorlen::TBOOL a_bOpen)
  {
    m_strLastGate = a_rName;
    m_bLastGateOpen = a_bOpen;
  }
  const Vorlen::TPString8& GetLastGate() const { return m_strLastGate; }
  Vorlen::TBOOL IsLastGateOpen() const { return m_bLastGateOpen; }

private:
  Vorlen::TPString8 m_strLastGate;
  Vorlen::TBOOL m_bLastGateOpen = TFALSE;
  static Vorlen::TUINT32 TypeBit(Vorlen::TINT32 a_iType) { return a_iType >= 0 && a_iType < 32 ? 1u << a_iType : 0u; }
  Vorlen::TUINT32 m_uiOpenTypes = 0;
  void* m_pNearbyPadlock = TNULL;
};
