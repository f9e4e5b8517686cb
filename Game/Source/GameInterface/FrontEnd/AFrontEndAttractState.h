// The front end's press-Start screen: the animated farm, the title and a
// blinking plank with the prompt. Start opens the main menu; 30 s without
// input play the attract movie, after which a new attract screen comes back.
#pragma once

#include "GUI/AGUI2TextBox.h"
#include "GUI/T2GUIRectangle.h"
#include "GameInterface/Stack/AGameState.h"
#include "Vorlen/TGenericListener.h"

class AWindmillHelper;

class AFrontEndAttractState : public AGameState
{
  TDECLARE_CLASS(AFrontEndAttractState, AGameState)

public:
  static constexpr Vorlen::TFLOAT IDLE_LIMIT = 30.0f;
  static constexpr Vorlen::TFLOAT BLINK_PERIOD = 0.75f;
  static constexpr Vorlen::TINT32 FRONTEND_TERRAIN = 22;

  // The helper is handed on, never destroyed here.
  explicit AFrontEndAttractState(AWindmillHelper* a_pWindmillHelper = TNULL);
  ~AFrontEndAttractState() override = default;

  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent) override;
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  void OnRemoval() override;
  void OnActivate() override;
  void OnDeactivate() override;

  AWindmillHelper* GetWindmillHelper() const { return m_pWindmillHelper; }
  Vorlen::T2GUIRectangle& GetPromptPlank() { return m_oPromptPlank; }
  Vorlen::T2GUIRectangle& GetTitleLogo() { return m_oTitleLogo; }
  Vorlen::TBOOL IsMoviePending() const { return m_oFadeListener.IsLinked(); }

private:
  static Vorlen::TBOOL OnFadeOver(void* a_pCaller, void* a_pOwner, void* a_pData);
  Vorlen::TBOOL StartMovie();

  Vorlen::TFLOAT m_fBlinkTime;
  Vorlen::TFLOAT m_fIdleTime;
  Vorlen::TGenericListener m_oFadeListener;
  Vorlen::T2GUIRectangle m_oPromptPlank;
  AGUI2TextBox m_oPromptText;
  AWindmillHelper* m_pWindmillHelper;
  Vorlen::T2GUIRectangle m_oTitleLogo;
  Vorlen::T2GUIRectangle m_oTitleLogoShadow;
};
