// The reward screen the interaction system pushes when the player is given
// an object or money: the object (or the amount) over a wooden picture with
// four pulsing flares, a title, a subtitle and an "OK" prompt. An object
// that unlocks a loading picture still locked shows that picture on the
// first "OK"; the next "OK" (or the first, without one) fades the screen out
// and removes the state.
#pragma once

#include "GUI/AGUI2ModelRenderer.h"
#include "GUI/AGUI2TextBox.h"
#include "GUI/T2GUIRectangle.h"
#include "GameInterface/Stack/AGameState.h"

class AUnitType;

class ABarnRewardState : public AGameState
{
  TDECLARE_CLASS(ABarnRewardState, AGameState)

public:
  AGameMode::Mode GetGameMode() const override { return AGameMode::MODE_BARN_REWARD; }
  static constexpr Vorlen::TINT32 KIND_MONEY = 2;
  static constexpr Vorlen::TINT32 NUM_FLARES = 4;
  static constexpr Vorlen::TINT32 TITLE_TEXT = 326;
  static constexpr Vorlen::TINT32 SUBTITLE_TEXT = 354;
  static constexpr Vorlen::TINT32 AMOUNT_TEXT = 355;
  static constexpr Vorlen::TINT32 PROMPT_TEXT = 279;

  struct Flare
  {
    Vorlen::T2GUIRectangle m_oRectangle;
    Vorlen::TFLOAT m_fFrequency = 0.0f;
    Vorlen::TFLOAT m_fTime = 0.0f;
  };

  // Money: the amount.
  ABarnRewardState(Vorlen::TINT32 a_iKind, Vorlen::TINT32 a_iAmount);
  // An object of that unit type, and the loading picture it unlocks (-1 none).
  ABarnRewardState(Vorlen::TINT32 a_iKind, const Vorlen::TPString8& a_rUnitType, Vorlen::TINT32 a_iPicture);
  ~ABarnRewardState() override;

  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent) override { return TFALSE; }
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  void OnActivate() override;
  void OnDeactivate() override;

  Vorlen::TINT32 GetKind() const { return m_eKind; }
  Vorlen::TINT32 GetAmount() const { return m_iAmount; }
  Vorlen::TINT32 GetPicture() const { return m_iPicture; }
  Vorlen::TINT32 GetPage() const { return m_ePage; }
  AUnitType* GetUnitType() const { return m_pUnitType; }
  const Flare& GetFlare(Vorlen::TINT32 a_iIndex) const { return m_aFlares[a_iIndex]; }
  Vorlen::TFLOAT GetScreenSize() const { return m_fScreenSize; }
  // The object's turning model, or null.
  AAnimatableObject* GetModel() const { return m_pModel; }
  AGUI2ModelRenderer& GetModelView() { return m_oModelView; }
  AGUI2TextBox& GetNameTextBox() { return m_oName; }
  Vorlen::T2GUIElement& GetRewardFrame() { return m_oRewardFrame; }

private:
  void BuildRewardView();
  void ShowPicture();
  void SizeFlares();
  // The unit type's first model in the model view, when it has one.
  void CreateModel();
  // Turning about its own centre, as the item is held.
  void TurnModel();

  Vorlen::TINT32 m_eKind;
  AUnitType* m_pUnitType;
  Vorlen::TINT32 m_iAmount;
  Flare m_aFlares[NUM_FLARES];
  Vorlen::T2GUIElement m_oRewardFrame;
  Vorlen::T2GUIElement m_oPictureFrame;
  AGUI2TextBox m_oTitle;
  AGUI2TextBox m_oSubtitle;
  AGUI2TextBox m_oName;
  Vorlen::TWCHAR m_wszAmount[64];
  AGUI2TextBox m_oPrompt;
  Vorlen::TWCHAR m_wszPrompt[64];
  Vorlen::TFLOAT m_fScreenSize;
  Vorlen::TFLOAT m_fSpin;
  AGUI2ModelRenderer m_oModelView;
  AAnimatableObject* m_pModel;
  Vorlen::TINT32 m_ePage;
  Vorlen::TINT32 m_iPicture;
};
