// The commands the bartender could not carry out yet (a lane change in the
// cooldown, a fill away from the tap), replayed before the next command
// and every frame. A ring of 51 entries; a full ring is emptied before the
// next entry is stored.
#pragma once

#include "Core/Types.h"
#include "Input/AInputCommand.h"

class ATapperCommandHandler;

class TapperCommandQueue
{
public:
  static constexpr Vorlen::TINT32 NUM_ENTRIES = 51;

  struct Entry
  {
    AInputCommand m_eCommand;
    Vorlen::TINT32 m_iEventType;  // 0 pressed, 1 released, 2 repeated
  };

  TapperCommandQueue() { Clear(); }

  // A command handled clears the drain flag; one not handled is stored,
  // unless it is a replay (the drain flag set) that failed again.
  void Push(Vorlen::TBOOL a_bHandled, Vorlen::TBOOL& a_rbDrain, AInputCommand a_eCommand, Vorlen::TINT32 a_iEventType);
  // Replays the entries in order until one fails again (it stays); a
  // replayed press is followed by its release.
  void Drain(ATapperCommandHandler& a_rHandler);
  void Clear() { m_iRead = m_iWrite = 0; }

  Vorlen::TBOOL IsEmpty() const { return m_iRead == m_iWrite; }
  Vorlen::TINT32 GetCount() const { return (m_iWrite - m_iRead + NUM_ENTRIES) % NUM_ENTRIES; }
  // The i-th entry from the read position.
  const Entry& GetEntry(Vorlen::TINT32 a_iIndex) const { return m_aEntries[(m_iRead + a_iIndex) % NUM_ENTRIES]; }

private:
  Entry m_aEntries[NUM_ENTRIES] = {};
  Vorlen::TINT32 m_iRead = 0;
  Vorlen::TINT32 m_iWrite = 0;
};
