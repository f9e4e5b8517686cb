// A registered class of 17 pointer slots, all null. Nothing fills it: the
// table list of AFunctionTable is what the script binding uses.
#pragma once

#include "Vorlen/TObject.h"

class AFunctionCollection : public Vorlen::TObject
{
  TDECLARE_CLASS(AFunctionCollection, Vorlen::TObject)

public:
  static constexpr Vorlen::TINT32 NUM_SLOTS = 17;

  AFunctionCollection() : m_apSlots() {}
  ~AFunctionCollection() override = default;

  void* GetSlot(Vorlen::TINT32 a_iIndex) const { return a_iIndex >= 0 && a_iIndex < NUM_SLOTS ? m_apSlots[a_iIndex] : TNULL; }

private:
  void* m_apSlots[NUM_SLOTS];
};
