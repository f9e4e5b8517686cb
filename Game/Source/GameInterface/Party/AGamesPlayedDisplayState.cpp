/*
 * Shows a score card that is paged through, either as a list of records with score counters and
 * grades or as a summary of totals. m_iPage holds the index of the record at the top of the page,
 * not a page number, and -1 stands for the summary. IsListed is the single filter through which
 * the paging helpers count, so page numbers and rows agree. OnInsertion counts the records, picks
 * the filter, builds the widgets and calls Refresh; after that OnUpdate turns input into a new
 * m_iPage and calls Refresh again.
 */
#include "GameInterface/Party/AGamesPlayedDisplayState.h"

#include "GUI/AGUI2.h"
#include "GUI/T2GUIFontManager.h"
#include "GUI/AGUI2Sections.h"
#include "GameInterface/Stack/AKnownInputMap.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "Locale/ALocale.h"
#include "Locale/ALocaleManager.h"
#include "Vorlen/T2String16.h"

using namespace Vorlen;

TDEFINE_CLASS(AGamesPlayedDisplayState, AGameState, 0, 1)

const char* const AGamesPlayedDisplayState::ms_apGradeSections[6] = {"Grade_Star", "Grade_A", "Grade_B", "Grade_C", "Grade_D", "Grade_F"};

namespace {

constexpr TINT32 kGamesTitleText = 1856;
constexpr TINT32 kGamesHeaderText = 1855;
constexpr TINT32 kGamesHintText = 1776;
// The order matches aiNumbers in Refresh: games, games played, stars.
constexpr TINT32 kGamesSummaryTexts[3] = {1857, 1858, 1859};

const TWCHAR* GamesPlayedString(TINT32 a_iId)
{
  // A negative id is not looked up, and a missing string becomes an empty one, so callers never
  // get null.
  const TWCHAR* wszText = a_iId >= 0 ? ALocaleManager::FindString(a_iId) : TNULL;
  return wszText ? wszText : u"";
}

const AHighScoreRecord* GamesPlayedRecord(TINT32 a_iRecord)
{
  return AHighScoreManager::GetRecord(a_iRecord);
}

void GamesPlayedArrow(T2GUIRectangle& a_rArrow, TBOOL a_bMirrored)
{
  // One texture section serves both arrows; the right one is the left one mirrored.
  if (T2GUITextureSection* pSection = AGUI2Sections::Find("left_arrow")) a_rArrow.SetTextureSectionAndSize(pSection);
  if (a_bMirrored) a_rArrow.MirrorUVs();
}

}  // namespace

AGamesPlayedDisplayState::AGamesPlayedDisplayState()
    : m_iPage(-1), m_iShownPage(-2), m_iNumListed(0), m_iNumGames(0), m_iNumPlayed(0), m_fTickerDelay(0.0f), m_fRowWidth(0.0f), m_bPlayedOnly(TFALSE)
{
  for (TINT32 i = 0; i < PER_PAGE; i++)
  {
    m_aRowRecords[i] = -1;
    m_aiRowGrades[i] = NO_GRADE;
    m_afRowScores[i] = 0.0f;
  }
  m_awcPageText[0] = m_awcHint[0] = 0;
  for (auto& rNumber : m_aawcNumbers) rNumber[0] = 0;
}

// Records

TBOOL AGamesPlayedDisplayState::IsListed(TINT32 a_iRecord) const
{
  const AHighScoreRecord* pRecord = GamesPlayedRecord(a_iRecord);
  // Missing and hidden records are never listed. Unplayed ones are left out only while
  // m_bPlayedOnly is set.
  return pRecord && !pRecord->IsHidden() && (!m_bPlayedOnly || pRecord->IsPlayed());
}

TINT32 AGamesPlayedDisplayState::StepListed(TINT32 a_iRecord, TINT32 a_iSteps) const
{
  // The start must itself be a listed record, because its position among the listed ones is what
  // the steps are added to.
  if (a_iRecord < 0 || a_iRecord >= NUM_RECORDS || !IsListed(a_iRecord)) return -1;
  TINT32 iPosition = -1;
  // Starting from -1 and adding one per listed record gives a position counted from 0. If records
  // 2, 5 and 9 are listed, record 5 is at position 1; one step on finds record 9, and two steps on
  // run off the end and return -1.
  for (TINT32 i = 0; i <= a_iRecord; i++) iPosition += IsListed(i);
  const TINT32 iTarget = iPosition + a_iSteps;
  if (iTarget < 0) return -1;
  for (TINT32 i = 0, iAt = -1; i < NUM_RECORDS; i++)
    if (IsListed(i) && ++iAt == iTarget) return i;
  return -1;
}

TINT32 AGamesPlayedDisplayState::GetPageOf(TINT32 a_iRecord) const
{
  TINT32 iCount = 0;
  for (TINT32 i = 0; i <= a_iRecord && i < NUM_RECORDS; i++) iCount += IsListed(i);
  // The division rounds up, so pages count from 1: with 5 rows per page the sixth listed record
  // gives (6 + 4) / 5 = 2. A negative record, the summary, is page 0.
  return a_iRecord < 0 ? 0 : (iCount + PER_PAGE - 1) / PER_PAGE;
}

TINT32 AGamesPlayedDisplayState::GetFirstOfPage(TINT32 a_iPage) const
{
  // A page outside the valid range gives -1, the same value that stands for the summary in
  // m_iPage.
  if (a_iPage <= 0 || a_iPage > GetNumPages()) return -1;
  for (TINT32 i = 0, iAt = -1; i < NUM_RECORDS; i++)
    if (IsListed(i) && ++iAt == (a_iPage - 1) * PER_PAGE) return i;
  return -1;
}

// Building

void AGamesPlayedDisplayState::BuildHeader(T2GUIFont* a_pFont)
{
  m_oHeaderLabel.Create(a_pFont, 0.0f);
  m_oHeaderLabel.SetTextAndFitWidth(GamesPlayedString(kGamesHeaderText));
  m_oHeaderLabel.SetColour(0xFFFFFFDD);
  m_oHeaderLabel.SetAttachment(T2GUIATTACHMENT_MIDDLELEFT, T2GUIATTACHMENT_MIDDLELEFT);
  TWCHAR awcWidest[16];
  // The box is sized once for a wide sample text, so it keeps its width while Refresh changes the
  // page numbers.
  T2String16::Format(awcWidest, 16, u"%i/%i", 99, 999);
  m_oPageTextBox.Create(a_pFont, a_pFont ? a_pFont->GetTextWidth(awcWidest, 1.0f) : 0.0f);
  m_oPageTextBox.SetColour(0xFFFFFF00);
  m_oPageTextBox.SetAttachment(T2GUIATTACHMENT_MIDDLERIGHT, T2GUIATTACHMENT_MIDDLERIGHT);
  GamesPlayedArrow(m_oLeftArrow, TFALSE);
  GamesPlayedArrow(m_oRightArrow, TTRUE);
  m_oLeftArrow.SetAttachment(T2GUIATTACHMENT_MIDDLELEFT, T2GUIATTACHMENT_MIDDLELEFT);
  m_oRightArrow.SetAttachment(T2GUIATTACHMENT_MIDDLERIGHT, T2GUIATTACHMENT_MIDDLERIGHT);
  const TFLOAT fLine = a_pFont ? a_pFont->GetLineHeight() : 0.0f;
  // The header is as high as the taller of the arrow and a line of text.
  const TFLOAT fHeight = m_oLeftArrow.GetHeight() > fLine ? m_oLeftArrow.GetHeight() : fLine;
  m_oHeaderBox.SetDimensions(m_oHeaderLabel.GetWidth() + m_oPageTextBox.GetWidth(), fHeight);
  m_oHeaderBox.SetColour(0x00000000);
  m_oHeaderBox.AddChildTail(m_oHeaderLabel);
  m_oHeaderBox.AddChildTail(m_oPageTextBox);
  // Four extra arrow widths hold the two arrows at the ends and leave two widths as space between
  // them and the text.
  m_oHeader.SetDimensions(m_oHeaderBox.GetWidth() + 4.0f * m_oLeftArrow.GetWidth(), fHeight);
  m_oHeader.SetColour(0x00000000);
  m_oHeader.SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
  m_oHeader.SetTranslation(0.0f, 26.0f);
  m_oHeader.AddChildTail(m_oLeftArrow);
  m_oHeader.AddChildTail(m_oHeaderBox);
  m_oHeader.AddChildTail(m_oRightArrow);
  m_oCard.AddChildTail(m_oHeader);
}

void AGamesPlayedDisplayState::BuildList()
{
  T2GUIFont* pSmall = T2GUIFontManager::FindFont("Rekord18");
  // The list takes the card's height below the header, so BuildHeader has to run first.
  m_oList.SetDimensions(0.85f * m_oCard.GetWidth(), m_oCard.GetHeight() - 35.0f - m_oHeader.GetHeight());
  m_oList.SetColour(0x00000000);
  m_oList.SetAnchor(T2GUIATTACHMENT_BOTTOMCENTER);
  m_oList.SetPivot(T2GUIATTACHMENT_TOPCENTER);
  m_fRowWidth = m_oList.GetWidth();
  // Each row takes a fifth of the list's height and is placed by its index times that height.
  const TFLOAT fRowHeight = 0.2f * m_oList.GetHeight();
  for (TINT32 i = 0; i < PER_PAGE; i++)
  {
    T2GUIRectangle& rRow = m_aRows[i];
    rRow.SetDimensions(m_fRowWidth, fRowHeight);
    rRow.SetColour(0x00000000);
    rRow.SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_TOPLEFT);
    rRow.SetTranslation(0.0f, TFLOAT(i) * fRowHeight);
    m_aRowNames[i].Create(pSmall, m_fRowWidth);
    m_aRowNames[i].SetAttachment(T2GUIATTACHMENT_MIDDLELEFT, T2GUIATTACHMENT_MIDDLELEFT);
    m_aRowGrades[i].SetDimensions(0.75f * fRowHeight, 0.75f * fRowHeight);
    m_aRowGrades[i].SetAttachment(T2GUIATTACHMENT_MIDDLERIGHT, T2GUIATTACHMENT_MIDDLERIGHT);
    m_aRowTickers[i].SetAttachment(T2GUIATTACHMENT_MIDDLERIGHT, T2GUIATTACHMENT_MIDDLERIGHT);
    // The counter is moved left by exactly the width of the grade picture, so it ends where the
    // grade begins.
    m_aRowTickers[i].SetTranslation(-0.75f * fRowHeight, 0.0f);
    rRow.AddChildTail(m_aRowNames[i]);
    rRow.AddChildTail(m_aRowTickers[i]);
    rRow.AddChildTail(m_aRowGrades[i]);
    m_oList.AddChildTail(rRow);
  }
  // The list is a child of the header, pinned to its bottom edge, and moves with it.
  m_oHeader.AddChildTail(m_oList);
}

void AGamesPlayedDisplayState::BuildSummary()
{
  T2GUIFont* pSmall = T2GUIFontManager::FindFont("Rekord18");
  T2GUIFont* pLarge = T2GUIFontManager::FindFont("Rekord26");
  const TFLOAT fWidth = 0.6f * m_oFrame.GetWidth();
  m_oSummary.SetDimensions(fWidth, 0.75f * (m_oCard.GetHeight() - m_oHeader.GetHeight()));
  m_oSummary.SetColour(0x00000000);
  m_oSummary.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_BOTTOMCENTER);
  m_oSummary.SetTranslation(0.0f, -24.0f);
  for (TINT32 i = 0; i < 3; i++)
  {
    // The numbers are drawn at scale 1.5, so the spacing is one and a half line heights plus 10.
    // With a line height of 20 the lines sit at 0, 40 and 80.
    const TFLOAT fY = TFLOAT(i) * ((pSmall ? pSmall->GetLineHeight() : 0.0f) * 1.5f + 10.0f);
    m_aoSummaryLabels[i].Create(pSmall, fWidth);
    m_aoSummaryLabels[i].SetText(GamesPlayedString(kGamesSummaryTexts[i]));
    m_aoSummaryLabels[i].SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_TOPLEFT);
    m_aoSummaryLabels[i].SetTranslation(0.0f, fY);
    m_aoSummaryNumbers[i].Create(i == 2 ? pLarge : pSmall, 0.3f * fWidth);
    m_aoSummaryNumbers[i].SetTextAlign(T2GUIFont::TextAlign_Right);
    m_aoSummaryNumbers[i].SetColour(0xFFFF5500);
    m_aoSummaryNumbers[i].SetScale(1.5f);
    m_aoSummaryNumbers[i].SetAttachment(T2GUIATTACHMENT_TOPRIGHT, T2GUIATTACHMENT_TOPRIGHT);
    m_aoSummaryNumbers[i].SetTranslation(0.0f, fY);
    m_oSummary.AddChildTail(m_aoSummaryLabels[i]);
    m_oSummary.AddChildTail(m_aoSummaryNumbers[i]);
  }
  m_oCard.AddChildTail(m_oSummary);
}

void AGamesPlayedDisplayState::Build()
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL;
  TFLOAT fWidth = 0.0f, fHeight = 0.0f;
  if (pGUI) pGUI->GetDimensions(fWidth, fHeight);
  const TFLOAT fFrame = 0.95f * fWidth;
  m_oFrame.SetDimensions(fFrame, 0.95f * fHeight);
  m_oFrame.SetColour(0x00000000);
  m_oFrame.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
  // The frame stays hidden until OnActivate shows it.
  m_oFrame.Hide();
  if (T2GUITextureSection* pSection = AGUI2Sections::Find("Score_Card")) m_oCard.SetTextureSection(pSection);
  // The two factors multiply: on a 1280 by 720 screen the card is 1155.2 wide and 581.4 high.
  m_oCard.SetDimensions(0.95f * fFrame, 0.85f * 0.95f * fHeight);
  m_oCard.SetColour(0xFFFFFFFF);
  m_oCard.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
  m_oFrame.AddChildTail(m_oCard);

  T2GUIFont* pLarge = T2GUIFontManager::FindFont("Rekord26");
  m_oDisplayTitleTextBox.Create(pLarge, 0.95f * fFrame);
  m_oDisplayTitleTextBox.SetText(GamesPlayedString(kGamesTitleText));
  m_oDisplayTitleTextBox.SetTextAlign(T2GUIFont::TextAlign_Center);
  m_oDisplayTitleTextBox.SetScale(1.1f);
  m_oDisplayTitleTextBox.SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
  ALocale::FormatInputTags(m_awcHint, 256, kGamesHintText);
  m_oHintTextBox.Create(T2GUIFontManager::FindFont("Rekord18"), 0.95f * fFrame);
  m_oHintTextBox.SetText(m_awcHint);
  m_oHintTextBox.SetTextAlign(T2GUIFont::TextAlign_Center);
  m_oHintTextBox.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_BOTTOMCENTER);

  // The header goes first, since both the list and the summary subtract its height.
  BuildHeader(pLarge);
  BuildList();
  BuildSummary();
  if (pRoot)
  {
    pRoot->AddChildTail(m_oFrame);
    pRoot->AddChildTail(m_oDisplayTitleTextBox);
    pRoot->AddChildTail(m_oHintTextBox);
  }
}

// Pages

void AGamesPlayedDisplayState::FillRow(TINT32 a_iRow, TINT32 a_iRecord)
{
  // The record is stored even when it is -1, because OnUpdate uses it to skip the counters of
  // empty rows.
  m_aRowRecords[a_iRow] = a_iRecord;
  const AHighScoreRecord* pRecord = GamesPlayedRecord(a_iRecord);
  if (!pRecord)
  {
    m_aRows[a_iRow].Hide();
    return;
  }
  // The sub-name is preferred; -1 means the record has none.
  const TINT32 iNameId = pRecord->m_iSubNameId != -1 ? pRecord->m_iSubNameId : pRecord->m_iNameId;
  AGUI2TextBox& rName = m_aRowNames[a_iRow];
  // Rows are reused from page to page, so the scale and width that a long name may have left
  // behind are reset before measuring.
  rName.SetScale(1.0f);
  rName.SetWidth(m_fRowWidth);
  rName.SetTextAndFitWidth(GamesPlayedString(iNameId));
  AGUI2ScoreTickerAdvanced& rTicker = m_aRowTickers[a_iRow];
  // The old counter is released first because the next record may need a different layout:
  // integer, time or decimal.
  rTicker.Release();
  const TINT32 iFormat = pRecord->GetScoreFormat();
  if (iFormat == 0 || iFormat == 1)
    rTicker.CreateInteger(3, "Wheel_Window", 0.0f, 0.0f);
  else if (iFormat == 4 || iFormat == 5)
    rTicker.CreateTime(2, 2, 2, "Wheel_Window", 0.0f, 0.0f);
  else
    rTicker.CreateDecimal(2, 2, "Wheel_Window", 0.0f, 0.0f);
  rTicker.Reset();
  TINT32 iPlayerRow = -1;
  // The first table row with a negative player number is taken as the player's own. Without one
  // the score is 0 and the grade is NO_GRADE.
  for (TINT32 j = 0; j < AHighScoreRecord::NUM_ROWS && iPlayerRow < 0; j++)
    if (pRecord->m_aiPlayers[j] < 0) iPlayerRow = j;
  m_afRowScores[a_iRow] = iPlayerRow >= 0 ? pRecord->m_afScores[iPlayerRow] : 0.0f;
  m_aiRowGrades[a_iRow] = iPlayerRow >= 0 ? AHighScoreManager::GetGrade(a_iRecord, m_afRowScores[a_iRow]) : NO_GRADE;
  rTicker.SetValue(m_afRowScores[a_iRow]);
  // The grade indexes ms_apGradeSections, so a value outside 0 to NO_GRADE is replaced by
  // NO_GRADE.
  const TINT32 iGrade = m_aiRowGrades[a_iRow] >= 0 && m_aiRowGrades[a_iRow] <= NO_GRADE ? m_aiRowGrades[a_iRow] : NO_GRADE;
  if (T2GUITextureSection* pSection = AGUI2Sections::Find(ms_apGradeSections[iGrade])) m_aRowGrades[a_iRow].SetTextureSection(pSection);
  const TFLOAT fRoom = m_fRowWidth - m_aRowGrades[a_iRow].GetWidth() - rTicker.GetWidth() - 7.0f;
  const TFLOAT fNameWidth = rName.GetWidth();
  if (fNameWidth > fRoom && fRoom > 0.0f)
  {
    // A name that is slightly too long is shrunk, a much longer one keeps its size in a narrower
    // box. With room for 180, a name 200 wide is scaled to 0.9; with room for 120 the ratio is
    // 0.6, so the width is limited instead.
    if (fRoom / fNameWidth > 0.8f)
      rName.SetScale(fRoom / fNameWidth);
    else
      rName.SetWidth(fRoom);
  }
  m_aRows[a_iRow].Show();
}

void AGamesPlayedDisplayState::Refresh()
{
  // When only played games are listed there is no summary page, so -1 becomes the first listed
  // record.
  if (m_bPlayedOnly && m_iPage == -1) m_iPage = GetFirstOfPage(1);
  // With a single page, turning it leads back to the same record; returning here keeps its
  // counters from being reset.
  if (m_bPlayedOnly && m_iPage == m_iShownPage) return;
  m_iShownPage = m_iPage;
  T2String16::Format(m_awcPageText, 16, u"%i/%i", m_iPage < 0 ? 0 : GetPageOf(m_iPage), GetNumPages());
  m_oPageTextBox.SetText(m_awcPageText);
  // m_iNumListed equals the number of played games, so the arrows are hidden when nothing has been
  // played.
  m_oLeftArrow.SetVisible(m_iNumListed > 0);
  m_oRightArrow.SetVisible(m_iNumListed > 0);
  if (m_iPage == -1)
  {
    const TINT32 aiNumbers[3] = {m_iNumGames, m_iNumPlayed,
                                 AHighScoreManager::GetNumStars(AHighScoreManager::PLAYER_1) + AHighScoreManager::GetNumStars(AHighScoreManager::PLAYER_2)};
    for (TINT32 i = 0; i < 3; i++)
    {
      T2String16::Format(m_aawcNumbers[i], 8, u"%i", aiNumbers[i]);
      m_aoSummaryNumbers[i].SetText(m_aawcNumbers[i]);
    }
    m_oSummary.Show();
    m_oList.Hide();
    return;
  }
  m_oSummary.Hide();
  m_oList.Show();
  TINT32 iRecord = m_iPage;
  for (TINT32 i = 0; i < PER_PAGE; i++)
  {
    FillRow(i, iRecord);
    // Once the records run out iRecord stays -1, and FillRow hides each remaining row.
    iRecord = iRecord >= 0 ? StepListed(iRecord, 1) : -1;
  }
  // Each newly drawn list page restarts the wait before its counters roll.
  m_fTickerDelay = 0.5f;
}

// State

void AGamesPlayedDisplayState::OnInsertion()
{
  m_iNumGames = m_iNumPlayed = 0;
  for (TINT32 i = NUM_RECORDS - 1; i >= 0; i--)
  {
    const AHighScoreRecord* pRecord = GamesPlayedRecord(i);
    if (!pRecord || pRecord->IsHidden()) continue;
    m_iNumGames++;
    m_iNumPlayed += pRecord->IsPlayed();
  }
  m_iNumListed = m_iNumPlayed;
  m_iShownPage = -2;
  // With at least one played game the screen opens on the played records; with none it opens on
  // the summary. The filter must be set before Refresh, which counts through it.
  m_bPlayedOnly = m_iNumPlayed > 0;
  Build();
  Refresh();
  AGameState::OnInsertion();
}

TBOOL AGamesPlayedDisplayState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL&)
{
  // Input is only collected here; OnUpdate acts on it.
  return m_oInput.ProcessCommand(a_eCommand, a_pEvent);
}

TBOOL AGamesPlayedDisplayState::OnUpdate(TFLOAT a_fDeltaTime)
{
  m_oInput.Update(a_fDeltaTime);
  if (m_oInput.Has(APageInput::PREVIOUS))
  {
    // m_iPage is the start of a page, so stepping by PER_PAGE lands on another start. Going back
    // from the first page gives -1, which is the summary, or wraps to the last page when only
    // played games are listed.
    m_iPage = m_iPage < 0 ? GetFirstOfPage(GetNumPages()) : StepListed(m_iPage, -PER_PAGE);
    if (m_iPage < 0 && m_bPlayedOnly) m_iPage = GetFirstOfPage(GetNumPages());
    Refresh();
  }
  else if (m_oInput.Has(APageInput::NEXT))
  {
    // With 12 listed records and 5 per page the pages start at positions 0, 5 and 10. Next from
    // position 10 asks for 15, gets -1, and shows the summary or wraps to the first page.
    m_iPage = m_iPage < 0 ? GetFirstOfPage(1) : StepListed(m_iPage, PER_PAGE);
    if (m_iPage < 0 && m_bPlayedOnly) m_iPage = GetFirstOfPage(1);
    Refresh();
  }
  else if (m_oInput.Has(APageInput::ACCEPT))
  {
    m_oInput.Clear();
    Remove();
    // After the removal the counters and the base class update are skipped.
    return TTRUE;
  }
  // The input is cleared on every update, so one press turns one page.
  m_oInput.Clear();
  // The counters start rolling once the delay has run out.
  if (m_fTickerDelay > 0.0f)
  {
    // The delay ends at or below zero, which closes the outer test, so the counters are enabled
    // once per drawn page.
    m_fTickerDelay -= a_fDeltaTime;
    if (m_fTickerDelay <= 0.0f)
      for (TINT32 i = 0; i < PER_PAGE; i++)
        if (m_aRowRecords[i] >= 0) m_aRowTickers[i].SetEnabled(TTRUE);
  }
  return AGameState::OnUpdate(a_fDeltaTime);
}

void AGamesPlayedDisplayState::OnActivate()
{
  m_oFrame.Show();
  SetKnownInputMap(*this, "DialogInputMap");
  AGameState::OnActivate();
}

void AGamesPlayedDisplayState::OnDeactivate()
{
  m_oFrame.Hide();
  AGameState::OnDeactivate();
}

void AGamesPlayedDisplayState::OnRemoval()
{
  // The widgets are members, so they are unlinked here one by one, children before the elements
  // that hold them: row contents before rows, rows before the list, and the frame last.
  m_oDisplayTitleTextBox.RemoveSelf();
  m_oHintTextBox.RemoveSelf();
  for (TINT32 i = 0; i < 3; i++)
  {
    m_aoSummaryLabels[i].RemoveSelf();
    m_aoSummaryNumbers[i].RemoveSelf();
  }
  T2GUIElement* apHeader[] = {&m_oSummary, &m_oHeaderLabel, &m_oPageTextBox, &m_oHeaderBox, &m_oLeftArrow, &m_oRightArrow};
  for (T2GUIElement* pElement : apHeader) pElement->RemoveSelf();
  for (TINT32 i = 0; i < PER_PAGE; i++)
  {
    // The counter frees what its Create call in FillRow set up before it leaves the tree.
    m_aRowTickers[i].Release();
    m_aRowTickers[i].RemoveSelf();
    m_aRowNames[i].RemoveSelf();
    m_aRowGrades[i].RemoveSelf();
    m_aRows[i].RemoveSelf();
  }
  m_oList.RemoveSelf();
  m_oHeader.RemoveSelf();
  m_oCard.RemoveSelf();
  m_oFrame.RemoveSelf();
  AGameState::OnRemoval();
}
