// The full-screen picture viewer of the art gallery: one set of pictures,
// one at a time, with a page counter between two arrows. Left and Right
// turn the pages (wrapping), OK or Cancel leave.
#pragma once

#include "GUI/AGUI2TextBox.h"
#include "GUI/T2GUIRectangle.h"
#include "GameInterface/Stack/AGameState.h"

class AGalleryState : public AGameState
{
  TDECLARE_CLASS(AGalleryState, AGameState)

public:
  static constexpr Vorlen::TINT32 NUM_SETS = 9;
  static constexpr Vorlen::TINT32 PAGE_TEXT_LENGTH = 16;
  // Each set's picture series and count; the names run from 01.
  static const char* const ms_aszSetNames[NUM_SETS];
  static const Vorlen::TINT32 ms_aiSetSizes[NUM_SETS];

  explicit AGalleryState(Vorlen::TINT32 a_iSet = 0);
  ~AGalleryState() override = default;

  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  void OnInsertion() override;
  void OnRemoval() override;
  void OnActivate() override;
  void OnDeactivate() override;

  // The picture's name, "bkg_Gallery_<series>_NN".
  static void GetPictureName(Vorlen::TINT32 a_iSet, Vorlen::TINT32 a_iPicture, char* a_szName, Vorlen::TINT32 a_iSize);
  Vorlen::TINT32 GetSet() const { return m_iSet; }
  Vorlen::TINT32 GetPicture() const { return m_iPicture; }
  const Vorlen::TWCHAR* GetPageText() const { return m_wszPageText; }

private:
  Vorlen::TINT32 GetSetSize() const;
  void ShowPicture();

  Vorlen::TINT32 m_iSet;
  Vorlen::TINT32 m_iPicture;
  Vorlen::TWCHAR m_wszPageText[PAGE_TEXT_LENGTH];
  AGUI2TextBox m_oPageTextBox;
  Vorlen::T2GUIRectangle m_aArrows[2];
};
