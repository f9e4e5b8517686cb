// The score book: the player's mini-game records as a score card, five per
// page with name, best score on a drum counter and grade picture, paged with
// arrows (wrapping while only played records are listed); a summary of the
// games, games played and stars while nothing has been played. OK or Shoot
// close it; Cancel does not.
#pragma once

#include "GUI/AGUI2ScoreTickerAdvanced.h"
#include "GUI/AGUI2TextBox.h"
#include "GUI/T2GUIRectangle.h"
#include "GameInterface/Stack/AGameState.h"
#include "GameInterface/Widgets/APageInput.h"

class AGamesPlayedDisplayState : public AGameState
{
  TDECLARE_CLASS(AGamesPlayedDisplayState, AGameState)

public:
  static constexpr Vorlen::TINT32 NUM_RECORDS = 81;
  static constexpr Vorlen::TINT32 PER_PAGE = 5;
  static constexpr Vorlen::TINT32 NO_GRADE = 5;
  static const char* const ms_apGradeSections[6];

  AGamesPlayedDisplayState();
  ~AGamesPlayedDisplayState() override = default;

  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  void OnRemoval() override;
  void OnActivate() override;
  void OnDeactivate() override;

  // The record of the page's first row; -1 for the summary.
  Vorlen::TINT32 GetPage() const { return m_iPage; }
  const Vorlen::TWCHAR* GetPageText() const { return m_awcPageText; }
  Vorlen::TINT32 GetRowRecord(Vorlen::TINT32 a_iRow) const { return m_aRowRecords[a_iRow]; }
  Vorlen::TINT32 GetRowGrade(Vorlen::TINT32 a_iRow) const { return m_aiRowGrades[a_iRow]; }
  Vorlen::TFLOAT GetRowScore(Vorlen::TINT32 a_iRow) const { return m_afRowScores[a_iRow]; }
  Vorlen::T2GUIRectangle& GetSummary() { return m_oSummary; }
  Vorlen::T2GUIRectangle& GetLeftArrow() { return m_oLeftArrow; }
  const Vorlen::TWCHAR* GetSummaryNumber(Vorlen::TINT32 a_iLine) const { return m_aawcNumbers[a_iLine]; }

private:
  Vorlen::TBOOL IsListed(Vorlen::TINT32 a_iRecord) const;
  Vorlen::TINT32 GetNumPages() const { return (m_iNumListed + PER_PAGE - 1) / PER_PAGE; }
  // The page of a listed record (0 for none), and the first record of a
  // page (-1 for none).
  Vorlen::TINT32 GetPageOf(Vorlen::TINT32 a_iRecord) const;
  Vorlen::TINT32 GetFirstOfPage(Vorlen::TINT32 a_iPage) const;
  // The listed record a_iSteps listed records away; -1 past either end.
  Vorlen::TINT32 StepListed(Vorlen::TINT32 a_iRecord, Vorlen::TINT32 a_iSteps) const;
  void Build();
  void BuildHeader(Vorlen::T2GUIFont* a_pFont);
  void BuildList();
  void BuildSummary();
  void Refresh();
  void FillRow(Vorlen::TINT32 a_iRow, Vorlen::TINT32 a_iRecord);

  Vorlen::T2GUIRectangle m_oFrame;
  Vorlen::T2GUIRectangle m_oCard;
  Vorlen::T2GUIRectangle m_oHeader;
  Vorlen::T2GUIRectangle m_oHeaderBox;
  Vorlen::T2GUIRectangle m_oSummary;
  AGUI2TextBox m_aoSummaryLabels[3];
  AGUI2TextBox m_aoSummaryNumbers[3];
  AGUI2TextBox m_oHeaderLabel;
  AGUI2TextBox m_oPageTextBox;
  Vorlen::T2GUIRectangle m_oLeftArrow;
  Vorlen::T2GUIRectangle m_oRightArrow;
  AGUI2TextBox m_oDisplayTitleTextBox;
  AGUI2TextBox m_oHintTextBox;
  Vorlen::T2GUIRectangle m_oList;
  Vorlen::T2GUIRectangle m_aRows[PER_PAGE];
  AGUI2TextBox m_aRowNames[PER_PAGE];
  AGUI2ScoreTickerAdvanced m_aRowTickers[PER_PAGE];
  Vorlen::T2GUIRectangle m_aRowGrades[PER_PAGE];
  APageInput m_oInput;
  Vorlen::TINT32 m_iPage;
  Vorlen::TINT32 m_iShownPage;
  Vorlen::TINT32 m_iNumListed;
  Vorlen::TINT32 m_iNumGames;
  Vorlen::TINT32 m_iNumPlayed;
  Vorlen::TINT32 m_aRowRecords[PER_PAGE];
  Vorlen::TINT32 m_aiRowGrades[PER_PAGE];
  Vorlen::TFLOAT m_afRowScores[PER_PAGE];
  Vorlen::TFLOAT m_fTickerDelay;
  Vorlen::TFLOAT m_fRowWidth;
  Vorlen::TBOOL m_bPlayedOnly;
  Vorlen::TWCHAR m_awcPageText[16];
  Vorlen::TWCHAR m_aawcNumbers[3][8];
  Vorlen::TWCHAR m_awcHint[256];
};
