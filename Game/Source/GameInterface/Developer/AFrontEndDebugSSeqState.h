// The developer list of the game's scripted sequences: choosing one hands
// it to the game loader, which plays it and comes back to a new list.
#pragma once

#include "FSM/ASSeqRegistry.h"
#include "GUI/AGUI2Button.h"
#include "GUI/AGUI2Menu.h"
#include "GameInterface/Stack/AGameState.h"

class AFrontEndDebugSSeqState : public AGameState
{
  TDECLARE_CLASS(AFrontEndDebugSSeqState, AGameState)

public:
  static constexpr Vorlen::TINT32 NUM_SEQUENCES = ASSeqRegistry::NUM_ROWS;

  AFrontEndDebugSSeqState();
  ~AFrontEndDebugSSeqState() override = default;

  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  void OnInsertion() override;
  void OnRemoval() override;
  void OnActivate() override;

  AGUI2Menu& GetListMenu() { return m_oListMenu; }
  Vorlen::TBOOL HasCreatedInstanceManager() const { return m_bCreatedInstanceManager; }

private:
  static void OnItemActivated(void* a_pUserData, AGUI2MenuItem* a_pItem);

  AGUI2Menu m_oListMenu;
  AGUI2Button m_aButtons[NUM_SEQUENCES];
  Vorlen::TBOOL m_bCreatedInstanceManager;
};
