// The farmer train: a short training scene over the free-roaming play. A
// blinking message shows at the top of the screen and the interaction
// prompt asks for "Quad"; once the player's unit is on its "land" model the
// scene counts five seconds and removes itself.
#pragma once

#include "GUI/AGUI2TextBox.h"
#include "GameInterface/Stack/AGameState.h"

class AInteractionHudElement;

class AFarmerTrainMicroGame : public AGameState
{
  TDECLARE_CLASS(AFarmerTrainMicroGame, AGameState)

public:
  static constexpr Vorlen::TUINT32 MODE_LAND = 2;
  static constexpr Vorlen::TINT32 PROMPT_SIZE = 64;

  AFarmerTrainMicroGame();
  ~AFarmerTrainMicroGame() override;

  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent) override;
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  void OnRemoval() override;
  void OnActivate() override;
  void OnDeactivate() override;

  void SwitchLandMode();

  Vorlen::TBOOL IsLandMode() const { return (m_uiModeFlags & MODE_LAND) != 0; }
  Vorlen::TFLOAT GetLandTime() const { return m_fLandTime; }
  Vorlen::TFLOAT GetSwitchGuard() const { return m_fSwitchGuard; }
  AGUI2TextBox& GetMessageBox() { return m_oMessageBox; }
  AInteractionHudElement* GetPromptElement() const { return m_pPromptElement; }
  // The scene's own mask over the owner's, which it keeps aside.
  void MaskOwnerHud();
  void RestoreOwnerHud();

private:
  void ShowPrompt(Vorlen::TBOOL a_bShow);

  Vorlen::TUINT32 m_uiModeFlags;
  AGUI2TextBox m_oMessageBox;
  Vorlen::TFLOAT m_fBlinkTime;
  Vorlen::TFLOAT m_fSwitchGuard;
  Vorlen::TFLOAT m_fLandTime;
  Vorlen::TFLOAT m_fLandTimeNeeded;
  Vorlen::TWCHAR m_wszPrompt[PROMPT_SIZE];
  AInteractionHudElement* m_pPromptElement;
  // "Rekord26", held from insertion to removal.
  Vorlen::T2GUIFont* m_pFont;
  // A scene added as a child: the owner whose HUD mask it keeps aside and
  // that mask, given back at removal (the scene's mask alone applies while
  // it runs).
  AGameState* m_pMaskedOwner = TNULL;
  Vorlen::TUINT32 m_uiOwnerHudMask = 0;
};
