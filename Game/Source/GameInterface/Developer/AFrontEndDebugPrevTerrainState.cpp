/*
 * Lists the terrain names as buttons for as long as the state is active. OnActivate widens the
 * names from GetTerrainName into m_pTerrainNames and builds the list from them; OnDeactivate
 * unlinks the list but keeps the names, which the next activation or the destructor frees.
 * Commands go to the list first, apart from those that leave the screen and "Start".
 */
#include "GameInterface/Developer/AFrontEndDebugPrevTerrainState.h"
#include "GameInterface/Stack/AStateInputMap.h"

#include <cstdio>

#include "GameInterface/Developer/AFrontEndDebugList.h"

using namespace Vorlen;

TDEFINE_CLASS(AFrontEndDebugPrevTerrainState, AGameState, 0, 1)

AFrontEndDebugPrevTerrainState::AFrontEndDebugPrevTerrainState() : m_pButtons(new AGUI2Button[NUM_TERRAINS]), m_pTerrainNames(TNULL) {}

AFrontEndDebugPrevTerrainState::~AFrontEndDebugPrevTerrainState()
{
  // The member menu is destroyed only after this body, so the buttons should already have been
  // unlinked by OnDeactivate.
  delete[] m_pButtons;
  FreeNames();
}

const char* AFrontEndDebugPrevTerrainState::GetTerrainName(TINT32 a_iTerrain)
{
  static const char* const s_aszFirst[] = {"Sim", "GateCrash", "Barn"};
  static const char* const s_aszMiddle[] = {"OrmondRange", "FrontEnd", "Statue", "PellowStatues", "Woods", "Barn_Day", "GopherShop",
                                             "CowTipping", "VeggieDefender", "PoolRoom", "PoolBoat", "WhackARacc", "Tapping", "CarChase",
                                             "Cooking", "Cocktail", "ChasingChicks", "SquirterTovinsHill", "SquirterPellowFarm",
                                             "ChickenCoopInterior", "FarmHouseInterior", "Darts", "SSDarts", "Test1", "SS01", "SS02", "SS03",
                                             "SS04", "SS05", "SS06", "SS07a", "SS07b", "SS08", "SS09", "SS10", "SS11"};
  // One buffer for each golf name, so an earlier returned pointer stays good after later calls.
  // The longest, "Golf18", takes 7 of the 8 bytes with its terminator.
  static char s_aszGolf[18][8];
  if (a_iTerrain < 0 || a_iTerrain >= NUM_TERRAINS) return "";
  // Numbers 0 to 2 come from the first table, 3 to 20 give "Golf1" to "Golf18", and 21 to 56 index
  // the second table, so 21 is "OrmondRange".
  if (a_iTerrain < 3) return s_aszFirst[a_iTerrain];
  if (a_iTerrain < 21)
  {
    std::snprintf(s_aszGolf[a_iTerrain - 3], sizeof(s_aszGolf[0]), "Golf%d", int(a_iTerrain - 2));
    return s_aszGolf[a_iTerrain - 3];
  }
  return s_aszMiddle[a_iTerrain - 21];
}

void AFrontEndDebugPrevTerrainState::FreeNames()
{
  if (!m_pTerrainNames) return;
  for (TINT32 i = 0; i < NUM_TERRAINS; i++) delete[] m_pTerrainNames[i];
  delete[] m_pTerrainNames;
  // Set to null so that a second call returns early.
  m_pTerrainNames = TNULL;
}

void AFrontEndDebugPrevTerrainState::OnInsertion()
{
  AStateInputMap_Set(*this, "DialogInputMap");
  AGameState::OnInsertion();
  GetHUDParams().SetFlags(0x40);
}

void AFrontEndDebugPrevTerrainState::OnActivate()
{
  // The state can be activated more than once, so the names of the previous round go first.
  FreeNames();
  m_pTerrainNames = new TWCHAR*[NUM_TERRAINS];
  for (TINT32 i = 0; i < NUM_TERRAINS; i++)
  {
    const char* szName = GetTerrainName(i);
    TINT32 iLength = 0;
    while (szName[iLength]) iLength++;
    m_pTerrainNames[i] = new TWCHAR[iLength + 1];
    // Runs through iLength itself to copy the terminator. The cast to TUINT8 keeps a char above
    // 127 from being sign-extended into a wrong wide character.
    for (TINT32 c = 0; c <= iLength; c++) m_pTerrainNames[i][c] = TWCHAR(TUINT8(szName[c]));
  }
  AFrontEndDebugList::Build(m_oListMenu, m_pButtons, m_pTerrainNames, NUM_TERRAINS, &AFrontEndDebugPrevTerrainState::OnItemActivated, this);
  AGameState::OnActivate();
}

void AFrontEndDebugPrevTerrainState::OnDeactivate()
{
  AFrontEndDebugList::Unlink(m_oListMenu, m_pButtons, NUM_TERRAINS);
  AGameState::OnDeactivate();
}

void AFrontEndDebugPrevTerrainState::OnItemActivated(void* a_pUserData, AGUI2MenuItem*)
{
  // The terrain is only shown, not loaded.
  static_cast<AFrontEndDebugPrevTerrainState*>(a_pUserData)->m_oListMenu.Hide();
}

TBOOL AFrontEndDebugPrevTerrainState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  if (a_eCommand == AInputCommand_Quit || a_eCommand == AInputCommand_Cancel)
  {
    Remove();
    return TTRUE;
  }
  // "Start" is held back from the list and goes to the base class.
  if (a_eCommand != AInputCommand_Start && AFrontEndDebugList::ProcessCommand(m_oListMenu, a_eCommand, a_pEvent)) return TTRUE;
  return AGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
}
