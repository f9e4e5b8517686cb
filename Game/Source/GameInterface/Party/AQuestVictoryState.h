// The dialog shown when a quest has been completed: a glowing frame with a
// message and two buttons. The first saves the game (the controller's save,
// forced even while quests are assigned), the second only closes it. The
// root task is paused and the main profile does not update while it is up.
#pragma once

#include "GameInterface/Stack/AGameState.h"
#include "GUI/AGUI2Button.h"
#include "GUI/AGUI2Dialog.h"
#include "GUI/AGUI2Menu.h"
#include "GUI/AGUI2TextBox.h"
#include "GUI/T2GUIRectangle.h"

namespace Vorlen {
class T2GUIFont;
}

class AQuestVictoryState : public AGameState
{
  TDECLARE_CLASS(AQuestVictoryState, AGameState)

public:
  static constexpr Vorlen::TINT32 MESSAGE_STRING = 1075;
  static constexpr Vorlen::TINT32 SAVE_STRING = 1218;
  static constexpr Vorlen::TINT32 CLOSE_STRING = 1219;

  AQuestVictoryState() = default;
  ~AQuestVictoryState() override;

  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  void OnRemoval() override;
  void OnActivate() override { AGameState::OnActivate(); }
  void OnDeactivate() override { AGameState::OnDeactivate(); }

  AGUI2Menu& GetMenu() { return m_oMenu; }
  AGUI2Button& GetSaveButton() { return m_oSaveButton; }
  AGUI2Button& GetCloseButton() { return m_oCloseButton; }
  const AGUI2Dialog& GetFrame() const { return m_oFrame; }
  Vorlen::TBOOL IsClosing() const { return m_bClosing; }

private:
  static void OnButtonActivated(void* a_pUserData, AGUI2MenuItem* a_pItem);
  void CreateButton(AGUI2Button& a_rButton, Vorlen::TINT32 a_iString, Vorlen::TFLOAT a_fWidth);

  Vorlen::T2GUIFont* m_pTitleFont = TNULL;
  Vorlen::T2GUIFont* m_pButtonFont = TNULL;
  AGUI2Dialog m_oFrame;
  AGUI2TextBox m_oMessage;
  Vorlen::T2GUIRectangle m_oContent;
  AGUI2Menu m_oMenu;
  AGUI2Button m_oSaveButton;
  AGUI2Button m_oCloseButton;
  Vorlen::TBOOL m_bClosing = TFALSE;
  Vorlen::TBOOL m_bSaveRequested = TFALSE;
};
