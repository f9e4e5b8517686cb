// The high-score table shown after a mini-game: a wooden title board in the
// top-right corner (the mini-game's icon beside it) and, below the middle
// of the screen, a grid of five rows (place, portrait, name, score, grade
// badge); the row of a new entry blinks. Built once, filled from one record
// at a time; it lives with the high-score manager.
#pragma once

#include "GUI/AGUI2MenuGrid.h"
#include "GUI/AGUI2MenuGridRectItem.h"
#include "GUI/AGUI2MenuGridTextItem.h"
#include "GUI/AGUI2MenuGridTickerItem.h"
#include "GUI/AGUI2TextBox.h"
#include "Helpers/AHighScoreRecord.h"

class AHighScoreChart
{
public:
  static constexpr Vorlen::TINT32 NUM_ROWS = AHighScoreRecord::NUM_ROWS;
  static constexpr Vorlen::TINT32 LABEL_TEXT = 277;
  static constexpr Vorlen::TUINT32 COLOUR_WHITE = 0xFFFFFFFF;
  static constexpr Vorlen::TUINT32 COLOUR_PALE_YELLOW = 0xFFFFF0AF;
  static constexpr Vorlen::TUINT32 COLOUR_AMBER = 0xFFFFC800;
  // The title whose icon is the one of another title.
  static constexpr Vorlen::TINT32 TITLE_SHARING_ICON = 785;
  static constexpr Vorlen::TINT32 TITLE_OF_SHARED_ICON = 619;

  AHighScoreChart() = default;
  // Detaches every element.
  ~AHighScoreChart();
  AHighScoreChart(const AHighScoreChart&) = delete;
  AHighScoreChart& operator=(const AHighScoreChart&) = delete;

  // Builds the grid under the GUI root, hidden.
  void Create();
  // Fills the chart from the record and places it; the visibility stays.
  void ShowRecord(const AHighScoreRecord* a_pRecord);
  void SetVisible(Vorlen::TBOOL a_bVisible);
  Vorlen::TBOOL IsVisible() const { return m_oGrid.IsVisible(); }
  // Empties the place and name texts and resets the score tickers.
  void Clear();
  // Blinks the new entry's row once a second.
  void Update(Vorlen::TFLOAT a_fDeltaTime);
  // The portrait section of a scorer word.
  static const char* GetPortraitSection(Vorlen::TINT32 a_iScorer);
  // The name a scorer word shows: the main profile's for 0 or less, else
  // its locale text ("" for none). Every panel naming a scorer uses it.
  static const Vorlen::TWCHAR* GetScorerName(Vorlen::TINT32 a_iScorer);
  static const char* GetGradeSection(Vorlen::TINT32 a_iGrade);

  Vorlen::T2GUIRectangle& GetBoard() { return m_oBoard; }
  Vorlen::T2GUIRectangle& GetIcon() { return m_oIcon; }
  AGUI2TextBox& GetTitle() { return m_oTitle; }
  AGUI2TextBox& GetHeading() { return m_oHeading; }
  AGUI2MenuGrid& GetGrid() { return m_oGrid; }
  AGUI2MenuGridTextItem& GetPlaceItem(Vorlen::TINT32 a_iRow) { return m_aPlaceItems[a_iRow]; }
  AGUI2MenuGridRectItem& GetPortraitItem(Vorlen::TINT32 a_iRow) { return m_aPortraitItems[a_iRow]; }
  AGUI2MenuGridTextItem& GetNameItem(Vorlen::TINT32 a_iRow) { return m_aNameItems[a_iRow]; }
  AGUI2MenuGridTickerItem& GetScoreItem(Vorlen::TINT32 a_iRow) { return m_aScoreItems[a_iRow]; }
  AGUI2MenuGridRectItem& GetGradeItem(Vorlen::TINT32 a_iRow) { return m_aGradeItems[a_iRow]; }
  Vorlen::TINT32 GetBlinkRow() const { return m_iBlinkRow; }

private:
  void ShowBoard(const AHighScoreRecord& a_rRecord);
  void ShowIcon(Vorlen::TINT32 a_iTitleId);
  void ShowRow(const AHighScoreRecord& a_rRecord, Vorlen::TINT32 a_iRow);

  Vorlen::TWCHAR m_awszPlace[NUM_ROWS][7] = {};
  Vorlen::TINT32 m_iBlinkRow = -1;
  AGUI2TextBox m_oTitle;
  AGUI2TextBox m_oTitleLabel;
  Vorlen::T2GUIRectangle m_oBoard;
  Vorlen::T2GUIRectangle m_oIcon;
  AGUI2TextBox m_oHeading;
  AGUI2MenuGrid m_oGrid;
  AGUI2MenuGridTextItem m_aPlaceItems[NUM_ROWS];
  AGUI2MenuGridRectItem m_aPortraitItems[NUM_ROWS];
  AGUI2MenuGridTextItem m_aNameItems[NUM_ROWS];
  AGUI2MenuGridTickerItem m_aScoreItems[NUM_ROWS];
  AGUI2MenuGridRectItem m_aGradeItems[NUM_ROWS];
  Vorlen::T2GUIRectangle m_aRowBackings[NUM_ROWS];
  Vorlen::TFLOAT m_fBlinkTimer = 0.0f;
  // The board's width: 0.8 of the GUI root's, taken at the first record.
  static Vorlen::TFLOAT ms_fBoardWidth;
};
