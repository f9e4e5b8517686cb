// The developer list of the game's terrains; choosing one only hides the
// list.
#pragma once

#include "GUI/AGUI2Button.h"
#include "GUI/AGUI2Menu.h"
#include "GameInterface/Stack/AGameState.h"

// Owns the buttons and the widened names, both on the heap; the names exist from the first
// activation on.
class AFrontEndDebugPrevTerrainState : public AGameState
{
  TDECLARE_CLASS(AFrontEndDebugPrevTerrainState, AGameState)

public:
  // The sum of GetTerrainName's ranges, 3 + 18 + 36; a new terrain has to change both.
  static constexpr Vorlen::TINT32 NUM_TERRAINS = 57;

  AFrontEndDebugPrevTerrainState();
  ~AFrontEndDebugPrevTerrainState() override;

  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  void OnInsertion() override;
  void OnActivate() override;
  void OnDeactivate() override;

  // The terrain's name by number.
  static const char* GetTerrainName(Vorlen::TINT32 a_iTerrain);
  AGUI2Menu& GetListMenu() { return m_oListMenu; }
  // Null before the first activation; the index is not checked.
  const Vorlen::TWCHAR* GetName(Vorlen::TINT32 a_iTerrain) const { return m_pTerrainNames ? m_pTerrainNames[a_iTerrain] : TNULL; }

private:
  // Static to fit the menu's callback type, so the state arrives as a_pUserData.
  static void OnItemActivated(void* a_pUserData, AGUI2MenuItem* a_pItem);
  void FreeNames();

  AGUI2Menu m_oListMenu;
  AGUI2Button* m_pButtons;
  // NUM_TERRAINS separately allocated strings, released by FreeNames.
  Vorlen::TWCHAR** m_pTerrainNames;
};
