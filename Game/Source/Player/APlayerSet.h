// The line-up of one game mode: up to four player slots, each held by a
// human on an input device or by the computer, with the unit that plays in
// it and a team per slot. Filled in a fixed order: Reset, the humans, the
// wanted computer players (counted), optionally MakeTeamsFair, then
// FinishUpAddingAIs, which makes the computer slots; the units are entered
// as they are created.
#pragma once

#include "Units/Core/AUnitProxy.h"
#include "Vorlen/T2Vector.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TRefCounted.h"

class AUnit;
namespace Vorlen {
class TInputDevice;
class TInputDeviceController;
}

// One player of a set.
class APlayerSlot
{
public:
  enum Flags : Vorlen::TUINT8
  {
    FLAG_HUMAN = 0x1,
    FLAG_AI = 0x2,
  };

  APlayerSlot(Vorlen::TInputDevice* a_pDevice, Vorlen::TUINT8 a_uiFlags) : m_pDevice(a_pDevice), m_uiFlags(a_uiFlags) {}

  // The unit reference and the name are let go.
  void Clear()
  {
    m_oUnit = TNULL;
    m_strName = Vorlen::TPString8();
  }

  Vorlen::TRef<AUnitProxy> m_oUnit;
  Vorlen::TInputDevice* m_pDevice;
  Vorlen::TPString8 m_strName;
  Vorlen::TUINT8 m_uiFlags;
};

class APlayerSet
{
public:
  static constexpr Vorlen::TINT32 MAX_PLAYERS = 4;
  // The team of a slot without one.
  static constexpr Vorlen::TINT32 NO_TEAM = 2;

  APlayerSet();
  virtual ~APlayerSet() = default;

  // No name, no slots, no team, no players counted.
  void Reset();
  // One more wanted computer player while the total is below 4; the count.
  Vorlen::TINT32 AddAIPlayer();
  // A human slot in front of the first human slot (slot 0 when there is
  // none); a human beyond four players displaces a wanted computer player.
  // The int is not used.
  APlayerSlot* AddHumanPlayer(Vorlen::TInputDeviceController* a_pController, Vorlen::TINT32 a_iUnused);
  // Computer slots are appended until there are as many as wanted.
  void FinishUpAddingAIs();
  // The slots without a team join the smaller team (a tie goes to team 1);
  // nothing unless slot 0 has a team and the players' teams differ.
  void MakeTeamsFair();

  APlayerSlot* GetPlayerSlot(Vorlen::TINT32 a_iSlot);
  // The n-th computer slot, or null.
  APlayerSlot* GetAIPlayerSlot(Vorlen::TINT32 a_iN);
  // The first slot of the device; 0 when no slot holds it.
  Vorlen::TINT32 GetPlayerSlotIndexByDevice(Vorlen::TInputDevice* a_pDevice) const;
  // The slot's unit (null without one, or for a slot that does not exist).
  AUnit* GetPlayerUnit(Vorlen::TINT32 a_iSlot) const;
  // The unit of the n-th human slot, or null.
  AUnit* GetHumanPlayerUnit(Vorlen::TINT32 a_iN) const;
  // Into that slot; a negative slot takes the first one without a live
  // unit (false when every slot has one, or there are no slots).
  Vorlen::TBOOL SetPlayerUnit(AUnit* a_pUnit, Vorlen::TINT32 a_iSlot);
  void ResetPlayerUnits();

  Vorlen::TBOOL IsPlayerSlotUsedByHuman(Vorlen::TINT32 a_iSlot) const;
  Vorlen::TBOOL IsPlayerSlotUsedByAI(Vorlen::TINT32 a_iSlot) const;
  Vorlen::TINT32 GetHumanPlayerCount() const { return m_iNumHumanPlayers; }
  Vorlen::TINT32 GetNumAIPlayers() const { return m_iNumAIPlayers; }
  // The wanted computer players and the humans (not the slots made).
  Vorlen::TINT32 GetTotalPlayerCount() const { return m_iNumAIPlayers + m_iNumHumanPlayers; }
  Vorlen::TUINT32 GetPlayerTeam(Vorlen::TINT32 a_iSlot) const;
  void SetPlayerTeam(Vorlen::TINT32 a_iSlot, Vorlen::TINT32 a_iTeam);
  Vorlen::TINT32 GetNumSlots() const { return m_vecPlayerSlots.Size(); }
  const Vorlen::TPString8& GetName() const { return m_strName; }
  void SetName(const Vorlen::TPString8& a_rName) { m_strName = a_rName; }

private:
  static AUnit* UnitOf(const APlayerSlot& a_rSlot);

  Vorlen::TPString8 m_strName;
  Vorlen::T2Vector<APlayerSlot, MAX_PLAYERS> m_vecPlayerSlots;
  Vorlen::TINT32 m_aiTeams[MAX_PLAYERS];
  Vorlen::TINT32 m_iNumAIPlayers;
  Vorlen::TINT32 m_iNumHumanPlayers;
};
