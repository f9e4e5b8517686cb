/*
 * Turns one high-score record into a board with a title and a grid of rows, all hung from the GUI
 * root. Create must run first, since it puts the row items into the grid in column order.
 * ShowRecord then fills the board, the icon and each row, lays out the grid, and sizes the row
 * backings from the result. It also picks the row whose colours Update toggles later. Showing is a
 * separate step through SetVisible, so a record can be filled in while the chart is hidden.
 */
#include "GUI/AHighScoreChart.h"

#include <initializer_list>

#include "GUI/AGUI2.h"
#include "GUI/AGUI2Sections.h"
#include "GUI/T2GUIFontManager.h"
#include "Math/TMath.h"
#include "MiniGame/AMiniGameCallbacks.h"
#include "Player/APlayerProfileManager.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "T2Locale/T2Locale.h"
#include "Vorlen/T2String16.h"

using namespace Vorlen;

// Shared by all charts; 0 means not taken yet, so ShowBoard tries again as long as the GUI root
// has given no width.
TFLOAT AHighScoreChart::ms_fBoardWidth = 0.0f;

namespace {

// A locale text; empty when there is none.
const TWCHAR* HighScoreChartText(TINT32 a_iId)
{
  // The id is checked against the table before the lookup, so ids from a record can be passed
  // unchecked, and callers can measure the result without a null test.
  T2Locale* pLocale = T2Locale::GetSingleton();
  const TWCHAR* wszText = pLocale && a_iId >= 0 && a_iId < pLocale->GetNumStrings() ? pLocale->GetString(a_iId) : TNULL;
  return wszText ? wszText : u"";
}

const TWCHAR* HighScoreChartPlayerName()
{
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  const TWCHAR* wszName = pProfiles ? pProfiles->GetMainProfile()->GetName().GetString() : TNULL;
  return wszName ? wszName : u"";
}

// A score as a whole number: a saved score that is no number shows 0, one
// beyond the integers their end.
TINT32 HighScoreChartWhole(TFLOAT a_fScore)
{
  // NaN is the one value unequal to itself. The limits are tested before the cast because
  // converting a float outside the integer range is undefined; 2147483647 has no exact float, so
  // the upper test uses 2147483648, which has one.
  if (!(a_fScore == a_fScore)) return 0;
  if (a_fScore >= 2147483648.0f) return 2147483647;
  if (a_fScore <= -2147483648.0f) return -2147483647 - 1;
  return TINT32(a_fScore);
}

// Used for text scales, so text is shrunk to fit but never enlarged: 1.4 becomes 1, 0.7 stays.
TFLOAT HighScoreChartClip01(TFLOAT a_fValue)
{
  return a_fValue < 0.0f ? 0.0f : a_fValue > 1.0f ? 1.0f : a_fValue;
}

}  // namespace

// The elements are members of the chart, but the board and the grid hang from the GUI root, so
// they are unhooked before their memory goes. Children leave before their parents: row items
// before the grid, label before title before board.
AHighScoreChart::~AHighScoreChart()
{
  for (TINT32 i = 0; i < NUM_ROWS; i++)
  {
    m_aRowBackings[i].RemoveSelf();
    m_aPlaceItems[i].RemoveSelf();
    m_aPortraitItems[i].RemoveSelf();
    m_aNameItems[i].RemoveSelf();
    m_aScoreItems[i].RemoveSelf();
    m_aGradeItems[i].RemoveSelf();
  }
  m_oTitleLabel.RemoveSelf();
  m_oTitle.RemoveSelf();
  m_oIcon.RemoveSelf();
  m_oBoard.RemoveSelf();
  m_oHeading.RemoveSelf();
  m_oGrid.RemoveSelf();
}

const TWCHAR* AHighScoreChart::GetScorerName(TINT32 a_iScorer)
{
  return a_iScorer <= 0 ? HighScoreChartPlayerName() : HighScoreChartText(a_iScorer);
}

// Positive words are the locale ids GetScorerName reads, so a new scorer needs a case here too or
// it shows the placeholder.
const char* AHighScoreChart::GetPortraitSection(TINT32 a_iScorer)
{
  switch (a_iScorer)
  {
    case 130: return "Score_Ormond";
    case 131: return "Score_Alwyn";
    case 132: return "Score_Halvard";
    case 133: return "Score_Marek";
    case 134: return "Score_Gwenda";
    case 135: return "Score_Pig";
    case 136: return "Score_Ulric";
    case 138: return "Score_Leofric";
    case 139: return "Score_Tovin";
    case 141: return "Score_Tobin";
    case 142: return "Score_Jorund";
    case 143: return "Score_Brodie";
    // These words take the portrait from the main profile's hide texture, and the placeholder when
    // there is no profile manager or no texture name.
    case -1:
    case -2:
      if (APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton())
        if (const char* szHide = pProfiles->GetMainProfile()->GetHideTextureName(-1, 2)) return szHide;
      return "Place_Holder";
    default: return "Place_Holder";
  }
}

// Null for a grade outside the table.
const char* AHighScoreChart::GetGradeSection(TINT32 a_iGrade)
{
  static const char* const s_aszGrades[AHighScoreManager::NUM_GRADES] = {"Grade_Star", "Grade_A", "Grade_B", "Grade_C", "Grade_D", "Grade_F"};
  return a_iGrade >= 0 && a_iGrade < AHighScoreManager::NUM_GRADES ? s_aszGrades[a_iGrade] : TNULL;
}

void AHighScoreChart::Create()
{
  if (AHighScoreManager* pManager = AHighScoreManager::GetSingleton()) pManager->HideChart();
  Clear();
  SetVisible(TFALSE);
  T2GUIFont* pFont = T2GUIFontManager::FindFont("Rekord26");
  m_oGrid.SetGridSize(NUM_ROWS, 5, 5.0f, 5.0f);
  m_oHeading.Create(pFont, 0.0f);
  m_oHeading.SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_BOTTOMCENTER);
  m_oGrid.AddChildTail(m_oHeading);
  m_oGrid.SetTranslation(0.0f, -10.0f);
  for (TINT32 i = 0; i < NUM_ROWS; i++)
  {
    m_aRowBackings[i].SetAttachment(T2GUIATTACHMENT_MIDDLELEFT, T2GUIATTACHMENT_MIDDLELEFT);
    m_aPlaceItems[i].AddChildTail(m_aRowBackings[i]);
    m_aPlaceItems[i].Create(pFont, 0.0f, TNULL, 0.0f);
    m_aNameItems[i].Create(pFont, 0.0f, TNULL, 0.0f);
    // Items are added row by row, and this order decides the columns: place, portrait, name,
    // score, grade. The column scales below follow the same order, so a change here must be made
    // there too.
    m_oGrid.AddItem(m_aPlaceItems[i]);
    m_oGrid.AddItem(m_aPortraitItems[i]);
    m_oGrid.AddItem(m_aNameItems[i]);
    m_oGrid.AddItem(m_aScoreItems[i]);
    m_oGrid.AddItem(m_aGradeItems[i]);
  }
  if (AGUI2* pGUI = AGUI2::GetSingleton()) pGUI->GetRootElement()->AddChildTail(m_oGrid);
  m_oGrid.Hide();
  m_oGrid.SetIndent(10.0f);
  static const TFLOAT s_afColumns[5] = {0.2f, 0.7f, 1.1f, 1.0f, 0.5f};
  for (TINT32 i = 0; i < 5; i++) m_oGrid.SetColumnScale(i, s_afColumns[i]);
}

void AHighScoreChart::ShowBoard(const AHighScoreRecord& a_rRecord)
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  TFLOAT fRootWidth = 0.0f, fRootHeight = 0.0f;
  if (pGUI) pGUI->GetDimensions(fRootWidth, fRootHeight);
  // Taken once and kept: a root 800 wide gives a board of 640, also for later records.
  if (ms_fBoardWidth == 0.0f) ms_fBoardWidth = 0.8f * fRootWidth;
  T2GUIFont* pFont = T2GUIFontManager::FindFont("Rekord26");
  AGUI2Sections::Apply(m_oBoard, "Result_Wood");

  const TWCHAR* wszTitle = HighScoreChartText(a_rRecord.m_iNameId);
  m_oTitle.Create(pFont, pFont ? pFont->GetTextWidth(wszTitle, 1.0f) : 0.0f);
  m_oTitle.SetText(wszTitle);
  m_oTitle.SetAttachment(T2GUIATTACHMENT_MIDDLELEFT, T2GUIATTACHMENT_MIDDLELEFT);
  m_oTitle.SetColour(COLOUR_WHITE);
  // Reset before the translations and the scale below, so nothing set for an earlier record
  // carries over.
  m_oTitle.GetTransform().SetIdentity();
  m_oTitleLabel.GetTransform().SetIdentity();
  m_oBoard.GetTransform().SetIdentity();

  const TWCHAR* wszLabel = HighScoreChartText(LABEL_TEXT);
  m_oTitleLabel.Create(pFont, pFont ? pFont->GetTextWidth(wszLabel, 1.0f) : 0.0f);
  m_oTitleLabel.SetText(wszLabel);
  m_oTitleLabel.SetAttachment(T2GUIATTACHMENT_MIDDLERIGHT, T2GUIATTACHMENT_MIDDLELEFT);
  m_oTitleLabel.SetColour(COLOUR_PALE_YELLOW);
  m_oTitle.AddChildTail(m_oTitleLabel);

  m_oBoard.AddChildTail(m_oTitle);
  m_oBoard.SetAttachment(T2GUIATTACHMENT_TOPRIGHT, T2GUIATTACHMENT_TOPRIGHT);
  m_oBoard.SetWidth(ms_fBoardWidth);
  m_oBoard.SetTranslation(-0.02f * fRootWidth, 0.02f * fRootHeight);
  m_oTitle.SetTranslation(0.05f * m_oBoard.GetWidth(), 0.0f);
  m_oTitleLabel.SetTranslation(25.0f, 0.0f);
  // Title, label and the gap of 25 must fit in 0.9 of the board. With a board of 640 that is 576;
  // a title of 400 and a label of 295 need 720, so the scale is 0.8. The gap also keeps the
  // divisor above zero when both texts are empty.
  const TFLOAT fScale = HighScoreChartClip01(0.9f * ms_fBoardWidth / (m_oTitleLabel.GetWidth() + m_oTitle.GetWidth() + 25.0f));
  m_oTitle.GetTransform().Scale(fScale, fScale);
  if (pGUI) pGUI->GetRootElement()->AddChildTail(m_oBoard);
}

// Must follow ShowBoard, because it replaces the board's attachment: top right with an icon beside
// it, top centre without one.
void AHighScoreChart::ShowIcon(TINT32 a_iTitleId)
{
  const TINT32 iTitle = a_iTitleId == TITLE_SHARING_ICON ? TITLE_OF_SHARED_ICON : a_iTitleId;
  const char* szIcon = AMiniGameCallbacks::FindIconByTitle(iTitle);
  if (!szIcon)
  {
    m_oIcon.RemoveSelf();
    m_oBoard.SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
    return;
  }
  AGUI2Sections::Apply(m_oIcon, szIcon);
  m_oIcon.SetTranslation(-10.0f, 0.0f);
  m_oIcon.SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_TOPRIGHT);
  m_oBoard.AddChildTail(m_oIcon);
  m_oBoard.SetAttachment(T2GUIATTACHMENT_TOPRIGHT, T2GUIATTACHMENT_TOPRIGHT);
}

// Needs the grid's column width set beforehand, as the name is scaled against it. Each item is
// counted into the cell size once filled, ready for the Layout call in ShowRecord.
void AHighScoreChart::ShowRow(const AHighScoreRecord& a_rRecord, TINT32 a_iRow)
{
  T2GUIFont* pFont = T2GUIFontManager::FindFont("Rekord26");
  AGUI2Sections::Apply(m_aRowBackings[a_iRow], "ScoreBacking");

  TWCHAR* wszPlace = m_awszPlace[a_iRow];
  T2String16::Format(wszPlace, 7, u"%i", a_iRow + 1);
  AGUI2MenuGridTextItem& rPlace = m_aPlaceItems[a_iRow];
  rPlace.Create(pFont, pFont ? pFont->GetTextWidth(wszPlace, 1.0f) : 0.0f, wszPlace, 0.0f);
  rPlace.GetTextBox().SetColour(COLOUR_AMBER);
  rPlace.GetTextBox().SetTextAlign(T2GUIFont::TextAlign_Center);
  m_oGrid.IncludeInCellSize(rPlace);

  const TINT32 iScorer = a_rRecord.m_aiPlayers[a_iRow];
  m_aPortraitItems[a_iRow].SetImage(AGUI2Sections::Find(GetPortraitSection(iScorer)), 50.0f, 50.0f);
  m_oGrid.IncludeInCellSize(m_aPortraitItems[a_iRow]);

  const TWCHAR* wszName = GetScorerName(iScorer);
  const TFLOAT fNameWidth = pFont ? pFont->GetTextWidth(wszName, 1.0f) : 0.0f;
  // A name 200 wide in a column of 140 is scaled by 0.7. An empty name has no width and keeps 1,
  // which avoids a division by zero.
  const TFLOAT fNameScale = fNameWidth > 0.0f ? HighScoreChartClip01(m_oGrid.GetColumnWidth() / fNameWidth) : 1.0f;
  AGUI2MenuGridTextItem& rName = m_aNameItems[a_iRow];
  rName.Create(pFont, fNameWidth, wszName, 0.0f);
  AGUI2TextBox& rNameBox = rName.GetTextBox();
  rNameBox.GetTransform().SetIdentity();
  rNameBox.GetTransform().Scale(fNameScale, fNameScale);
  rNameBox.SetAttachment(T2GUIATTACHMENT_MIDDLELEFT, T2GUIATTACHMENT_MIDDLELEFT);
  rNameBox.SetColour(COLOUR_AMBER);
  rNameBox.SetTextAlign(T2GUIFont::TextAlign_Left);
  m_oGrid.IncludeInCellSize(rName);

  const TFLOAT fScore = a_rRecord.m_afScores[a_iRow];
  m_aScoreItems[a_iRow].SetValue(HighScoreChartWhole(fScore));
  m_oGrid.IncludeInCellSize(m_aScoreItems[a_iRow]);

  AHighScoreManager* pManager = AHighScoreManager::GetSingleton();
  // Without a manager the row gets the last grade.
  const TINT32 iGrade = pManager ? pManager->GetGrade(a_rRecord.m_iRecord, fScore) : AHighScoreManager::NUM_GRADES - 1;
  m_aGradeItems[a_iRow].SetImage(AGUI2Sections::Find(GetGradeSection(iGrade)), 50.0f, 50.0f);
  m_oGrid.IncludeInCellSize(m_aGradeItems[a_iRow]);
}

// A null record leaves the chart as it was.
void AHighScoreChart::ShowRecord(const AHighScoreRecord* a_pRecord)
{
  if (!a_pRecord) return;
  const AHighScoreRecord& rRecord = *a_pRecord;
  ShowBoard(rRecord);
  ShowIcon(rRecord.m_iNameId);

  T2GUIFont* pFont = T2GUIFontManager::FindFont("Rekord26");
  if (rRecord.m_iSubNameId < 0)
    m_oHeading.Hide();
  else
  {
    const TWCHAR* wszHeading = HighScoreChartText(rRecord.m_iSubNameId);
    m_oHeading.Create(pFont, pFont ? pFont->GetTextWidth(wszHeading, 1.0f) : 0.0f);
    m_oHeading.SetText(wszHeading);
    m_oHeading.Show();
  }
  // Seven wide letters set the column width; this must precede the rows, which fit their names to
  // it.
  m_oGrid.SetColumnWidth(pFont ? pFont->GetTextWidth(u"WWWWWWW", 1.0f) : 0.0f);
  for (TINT32 i = 0; i < NUM_ROWS; i++) ShowRow(rRecord, i);

  TFLOAT fRootWidth = 0.0f, fRootHeight = 0.0f;
  if (AGUI2* pGUI = AGUI2::GetSingleton()) pGUI->GetDimensions(fRootWidth, fRootHeight);
  m_oGrid.SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
  m_oGrid.SetTranslation(0.0f, 0.25f * fRootHeight);
  m_oGrid.Layout();
  for (T2GUIRectangle& rBacking : m_aRowBackings)
  {
    // Only valid after Layout, which settles the grid's size. A grid 600 wide gives a backing of
    // 660 moved left by 30, so it overhangs 30 at each end.
    rBacking.SetDimensions(1.1f * m_oGrid.GetWidth(), 1.3f * m_oGrid.GetMaxItemSize().y);
    rBacking.SetTranslation(-0.05f * m_oGrid.GetWidth(), 0.05f * rBacking.GetHeight());
  }
  // A row the save data names outside the table blinks nothing.
  m_iBlinkRow = rRecord.m_iLastRank >= 0 && rRecord.m_iLastRank < NUM_ROWS ? rRecord.m_iLastRank : -1;
}

// Only the two top elements are switched; the title, icon, heading and rows hang from them.
void AHighScoreChart::SetVisible(TBOOL a_bVisible)
{
  m_oBoard.SetVisible(a_bVisible);
  m_oGrid.SetVisible(a_bVisible);
}

void AHighScoreChart::Clear()
{
  for (TINT32 i = 0; i < NUM_ROWS; i++)
  {
    m_aPlaceItems[i].SetText(u"");
    m_aNameItems[i].SetText(u"");
    m_aScoreItems[i].GetTicker().Reset();
  }
}

// Does nothing until ShowRecord has chosen a row. The timer restarts from 0, so time beyond the
// full second is dropped: 0.98 plus 0.05 toggles and leaves 0.
void AHighScoreChart::Update(TFLOAT a_fDeltaTime)
{
  if (m_iBlinkRow < 0 || m_iBlinkRow >= NUM_ROWS) return;
  m_fBlinkTimer += a_fDeltaTime;
  if (m_fBlinkTimer < 1.0f) return;
  m_fBlinkTimer = 0.0f;
  // The current colour is the only blink state. ShowRow sets both boxes to amber, so they toggle
  // in step and a new record starts from amber.
  for (AGUI2TextBox* pBox : {&m_aPlaceItems[m_iBlinkRow].GetTextBox(), &m_aNameItems[m_iBlinkRow].GetTextBox()})
    pBox->SetColour(pBox->GetColour() == COLOUR_WHITE ? COLOUR_AMBER : COLOUR_WHITE);
}
