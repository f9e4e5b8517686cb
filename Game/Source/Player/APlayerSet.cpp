/*
 * Builds a line-up in which computer players start out as a mere number and get their slots last.
 * Until FinishUpAddingAIs has run, the counters and the slot vector therefore disagree, and the
 * limit of four is applied to the counters. Teams sit in a table of their own, indexed by slot
 * position, and MakeTeamsFair takes the humans to be in the first positions. Units are reached
 * through the proxy a slot holds.
 */
#include "Player/APlayerSet.h"

#include "Input/TInputDeviceController.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;

APlayerSet::APlayerSet() : m_aiTeams{}, m_iNumAIPlayers(0), m_iNumHumanPlayers(0)
{
  // The zeroed table would put everybody on team 0, which is a real team; Reset turns the entries
  // into NO_TEAM.
  Reset();
}

void APlayerSet::Reset()
{
  m_strName = TPString8();
  m_vecPlayerSlots.Clear();
  for (TINT32& riTeam : m_aiTeams) riTeam = NO_TEAM;
  m_iNumAIPlayers = 0;
  m_iNumHumanPlayers = 0;
}

TINT32 APlayerSet::AddAIPlayer()
{
  if (GetTotalPlayerCount() < MAX_PLAYERS) m_iNumAIPlayers++;
  return m_iNumAIPlayers;
}

APlayerSlot* APlayerSet::AddHumanPlayer(TInputDeviceController* a_pController, TINT32)
{
  if (GetTotalPlayerCount() > MAX_PLAYERS - 1)
  {
    // With two humans and two wanted computer players the total is 4, so the wanted number drops
    // to 1 and the new human brings the total back to 4.
    m_iNumAIPlayers--;
    if (m_iNumAIPlayers < 0)
    {
      TASSERT_TEXT(TFALSE, "TFALSE", "TASSERT");
      m_iNumAIPlayers = 0;
    }
  }
  TINT32 iPosition = 0;
  // The newest human goes in front: after A and then B, B has slot 0 and A slot 1. The team table
  // does not shift along, so teams are assigned after the humans.
  for (TINT32 i = 0; i < m_vecPlayerSlots.Size(); i++)
  {
    if (m_vecPlayerSlots[i].m_uiFlags != APlayerSlot::FLAG_HUMAN) continue;
    iPosition = i;
    break;
  }
  auto it = m_vecPlayerSlots.Insert(T2Vector<APlayerSlot, MAX_PLAYERS>::Iterator(&m_vecPlayerSlots, iPosition),
                                    APlayerSlot(a_pController, APlayerSlot::FLAG_HUMAN));
  // A fifth slot is refused by the vector and counts nobody.
  if (it == m_vecPlayerSlots.End()) return TNULL;
  m_iNumHumanPlayers++;
  return &m_vecPlayerSlots[iPosition];
}

void APlayerSet::FinishUpAddingAIs()
{
  // Counting the computer slots already there lets a repeated call append just the shortfall.
  TINT32 iCount = 0;
  for (TINT32 i = 0; i < m_vecPlayerSlots.Size(); i++)
    if (m_vecPlayerSlots[i].m_uiFlags & APlayerSlot::FLAG_AI) iCount++;
  while (iCount < m_iNumAIPlayers && !m_vecPlayerSlots.IsFull())
  {
    m_vecPlayerSlots.PushBack(APlayerSlot(TNULL, APlayerSlot::FLAG_AI));
    iCount++;
  }
}

void APlayerSet::MakeTeamsFair()
{
  if (m_aiTeams[0] == NO_TEAM) return;
  const TINT32 iCount = GetTotalPlayerCount();
  if (iCount <= 1) return;
  TBOOL bAllEqual = TTRUE;
  for (TINT32 i = 1; i < iCount; i++)
    if (m_aiTeams[i] != m_aiTeams[0]) bAllEqual = TFALSE;
  if (bAllEqual) return;

  // Humans keep their teams while computer players are dealt out again. One human with teams
  // {0,1,1,1} becomes {0,-,-,-}, then the ties and the smaller side give {0,1,1,0}.
  for (TINT32 i = m_iNumHumanPlayers; i < iCount; i++) m_aiTeams[i] = NO_TEAM;
  TINT32 iTeam0 = 0;
  TINT32 iTeam1 = 0;
  for (TINT32 i = 0; i < iCount; i++)
  {
    if (m_aiTeams[i] == 0) iTeam0++;
    if (m_aiTeams[i] == 1) iTeam1++;
  }
  for (TINT32 i = 0; i < iCount; i++)
  {
    if (m_aiTeams[i] != NO_TEAM) continue;
    if (iTeam0 < iTeam1)
    {
      m_aiTeams[i] = 0;
      iTeam0++;
    }
    else
    {
      m_aiTeams[i] = 1;
      iTeam1++;
    }
  }
}

APlayerSlot* APlayerSet::GetPlayerSlot(TINT32 a_iSlot)
{
  TASSERT_TEXT(a_iSlot < m_vecPlayerSlots.Size(), "a_iSlot < m_vecPlayerSlots.Size()", "TASSERT");
  if (a_iSlot < 0 || a_iSlot >= m_vecPlayerSlots.Size()) return TNULL;
  return &m_vecPlayerSlots[a_iSlot];
}

APlayerSlot* APlayerSet::GetAIPlayerSlot(TINT32 a_iN)
{
  for (TINT32 i = 0; i < m_vecPlayerSlots.Size(); i++)
  {
    if (!(m_vecPlayerSlots[i].m_uiFlags & APlayerSlot::FLAG_AI)) continue;
    // The count drops at each computer slot, so 0 means the first one; a negative number finds
    // none.
    if (a_iN-- == 0) return &m_vecPlayerSlots[i];
  }
  return TNULL;
}

TINT32 APlayerSet::GetPlayerSlotIndexByDevice(TInputDevice* a_pDevice) const
{
  // Computer slots hold a null device, so searching for null can find one of them.
  for (TINT32 i = 0; i < m_vecPlayerSlots.Size(); i++)
    if (m_vecPlayerSlots[i].m_pDevice == a_pDevice) return i;
  return 0;
}

AUnit* APlayerSet::UnitOf(const APlayerSlot& a_rSlot)
{
  const AUnitProxy* pProxy = a_rSlot.m_oUnit.Get();
  return pProxy ? pProxy->GetUnit() : TNULL;
}

AUnit* APlayerSet::GetPlayerUnit(TINT32 a_iSlot) const
{
  if (a_iSlot < 0 || a_iSlot >= m_vecPlayerSlots.Size()) return TNULL;
  return UnitOf(m_vecPlayerSlots[a_iSlot]);
}

AUnit* APlayerSet::GetHumanPlayerUnit(TINT32 a_iN) const
{
  for (TINT32 i = 0; i < m_vecPlayerSlots.Size(); i++)
  {
    if (!(m_vecPlayerSlots[i].m_uiFlags & APlayerSlot::FLAG_HUMAN)) continue;
    if (a_iN-- == 0) return UnitOf(m_vecPlayerSlots[i]);
  }
  return TNULL;
}

TBOOL APlayerSet::SetPlayerUnit(AUnit* a_pUnit, TINT32 a_iSlot)
{
  if (a_iSlot >= 0)
  {
    if (!TVERIFY_TEXT(a_iSlot < m_vecPlayerSlots.Size(), "a_iIndex < m_iNumElements", "TASSERT")) return TFALSE;
    APlayerSlot& rSlot = m_vecPlayerSlots[a_iSlot];
    if (a_pUnit)
      a_pUnit->GetProxyRef(rSlot.m_oUnit);
    else
      rSlot.m_oUnit = TNULL;
    return TTRUE;
  }
  for (TINT32 i = 0; i < m_vecPlayerSlots.Size(); i++)
  {
    APlayerSlot& rSlot = m_vecPlayerSlots[i];
    // A proxy that no longer yields a unit counts as vacant, just like an empty reference.
    if (UnitOf(rSlot)) continue;
    if (a_pUnit)
      a_pUnit->GetProxyRef(rSlot.m_oUnit);
    else
      rSlot.m_oUnit = TNULL;
    return TTRUE;
  }
  return TFALSE;
}

void APlayerSet::ResetPlayerUnits()
{
  for (TINT32 i = 0; i < m_vecPlayerSlots.Size(); i++) m_vecPlayerSlots[i].m_oUnit = TNULL;
}

TBOOL APlayerSet::IsPlayerSlotUsedByHuman(TINT32 a_iSlot) const
{
  return a_iSlot >= 0 && (m_vecPlayerSlots[a_iSlot].m_uiFlags & APlayerSlot::FLAG_HUMAN) != 0;
}

TBOOL APlayerSet::IsPlayerSlotUsedByAI(TINT32 a_iSlot) const
{
  return a_iSlot >= 0 && (m_vecPlayerSlots[a_iSlot].m_uiFlags & APlayerSlot::FLAG_AI) != 0;
}

TUINT32 APlayerSet::GetPlayerTeam(TINT32 a_iSlot) const
{
  return a_iSlot >= 0 && a_iSlot < MAX_PLAYERS ? TUINT32(m_aiTeams[a_iSlot]) : TUINT32(NO_TEAM);
}

void APlayerSet::SetPlayerTeam(TINT32 a_iSlot, TINT32 a_iTeam)
{
  // The bound is the table's size, not the number of slots, so a computer player can get a team
  // before its slot exists.
  if (a_iSlot >= 0 && a_iSlot < MAX_PLAYERS) m_aiTeams[a_iSlot] = a_iTeam;
}
