// The hints the player has collected, one page each, over the paused game.
// In new-hint mode (the default, when a hint is found) the next hint is
// collected and only its page shows; in browse mode (from the inventory's
// notebook) the pages wrap through a summary page with the share collected.
#pragma once

#include "GameInterface/Stack/AGameState.h"
#include "GameInterface/Widgets/APageBook.h"
#include "GameInterface/Widgets/APageInput.h"

class AHintDisplayState : public AGameState
{
  TDECLARE_CLASS(AHintDisplayState, AGameState)

public:
  static constexpr Vorlen::TINT32 TITLE_TEXT = 452;
  static constexpr Vorlen::TINT32 LABEL_TEXT = 1789;
  // A hint's text is this id plus its index.
  static constexpr Vorlen::TINT32 FIRST_HINT_TEXT = 1791;

  AHintDisplayState();
  explicit AHintDisplayState(Vorlen::TBOOL a_bNewHint);
  ~AHintDisplayState() override = default;

  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  void OnRemoval() override;
  void OnActivate() override;
  void OnDeactivate() override;

  // The page shown: a hint's index, or -1 for the summary.
  Vorlen::TINT32 GetHintIndex() const { return m_iHintIndex; }
  Vorlen::TBOOL IsNewHintMode() const { return m_bNewHint; }
  APageBook& GetBook() { return m_oBook; }
  AGUI2TextBox& GetHintText() { return m_oHintText; }

private:
  void Refresh();

  APageBook m_oBook;
  Vorlen::T2GUIRectangle m_oHintArea;
  AGUI2TextBox m_oHintText;
  APageInput m_oInput;
  Vorlen::TINT32 m_iHintIndex;
  Vorlen::TBOOL m_bNewHint;
};
