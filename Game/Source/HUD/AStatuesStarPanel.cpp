/*
 * Shows the statues game: a timer dial with a score board, stars with bonus labels, and rows of
 * keys for the player to follow. The panel is itself the timer and hangs as a child in its own
 * score group. HandleInput follows the keys along one row and returns the finished pose;
 * ShowPoseRows switches between the rows and the title, and Update moves the pieces towards the
 * state held in m_bResultShown and m_iStarCount. Create builds the pieces and Destroy takes them
 * down, while the pose records stay with the caller.
 */
#include "HUD/AStatuesStarPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "GUI/AGUI2Sections.h"
#include "GUI/T2GUIFont.h"
#include "GUI/T2GUIFontManager.h"
#include "Locale/ALocale.h"
#include "Services/AGameMode.h"
#include "T2Locale/T2Locale.h"

using namespace Vorlen;

namespace {

// Icons of inputs 0-3 by device.
constexpr const char* kStatuesKeyboardIcons[4] = {"3_Key", "1_Key", "2_Key", "Space_Key"};
constexpr const char* kStatuesXInputIcons[4] = {"gc_A", "gc_Y", "gc_B", "gc_X"};
constexpr const char* kStatuesPadIcons[4] = {"ps2_cross_big_old", "ps2_tri_big_old", "ps2_circle_big_old", "ps2_squ_big_old"};

// Stars rest at this part of their section's size.
constexpr TFLOAT kStatuesStarRest = 0.8f;
// A star passing this scale pops the next one to the pop scale.
constexpr TFLOAT kStatuesWaveScale = 1.3f;
// Being above the wave scale, a popped star shrinks through 1.3 in its turn and hands the pop on.
constexpr TFLOAT kStatuesWavePop = 1.5f;

}  // namespace

AStatuesStarPanel::AStatuesStarPanel()
    : m_apRows{TNULL, TNULL, TNULL}, m_wszInstructions{}, m_pLabelFont(TNULL), m_pBonusFont(TNULL), m_pStarSection(TNULL), m_iCurrentRow(-1),
      m_iPosition(0), m_iStarCount(0), m_fSlideSpeed(0.0f), m_fResultStartX(0.0f), m_fResultStartScale(1.0f), m_bCreated(TFALSE),
      m_bStarPictureShown(TFALSE), m_bResultShown(TFALSE)
{
}

AStatuesStarPanel::~AStatuesStarPanel()
{
  if (m_bCreated) Destroy();
}

// Returns null for inputs outside 0 to 3, KEY_NONE among them, and callers take that as no icon.
// The device is asked at each call, so an icon on screen keeps its old device's picture until
// SetInputIcon runs for it again.
const char* AStatuesStarPanel::GetIconSection(TINT32 a_iInput)
{
  if (a_iInput < 0 || a_iInput > 3) return TNULL;
  if (!AGameMode::IsControllerUsed()) return kStatuesKeyboardIcons[a_iInput];
  return AGameMode::IsControllerXInput() ? kStatuesXInputIcons[a_iInput] : kStatuesPadIcons[a_iInput];
}

const TWCHAR* AStatuesStarPanel::LocaleString(TINT32 a_iString) const
{
  T2Locale* pLocale = T2Locale::GetSingleton();
  const TWCHAR* wszText = pLocale ? pLocale->GetString(a_iString) : TNULL;
  return wszText ? wszText : u"";
}

TFLOAT AStatuesStarPanel::TextScale(TFLOAT a_fHeight) const
{
  const TFLOAT fLine = m_pLabelFont ? m_pLabelFont->GetLineHeight() : 0.0f;
  return fLine > 0.0f ? a_fHeight / fLine : 1.0f;
}

// Building.

void AStatuesStarPanel::Create(T2GUIElement* a_pParent)
{
  m_iCurrentRow = -1;
  m_iPosition = 0;
  m_iStarCount = 0;
  // Built again after a game that ended on a title: the rows show.
  m_bResultShown = TFALSE;
  if (!m_pLabelFont) m_pLabelFont = T2GUIFontManager::FindFont("rekord26");
  if (!m_pBonusFont) m_pBonusFont = T2GUIFontManager::FindFont("Rekord26");
  CreateStars();
  CreateScoreGroup();
  CreateInputArea();
  CreateInstructions();
  if (a_pParent)
  {
    a_pParent->AddChildTail(m_oStarPicture);
    a_pParent->AddChildTail(m_oScoreGroup);
    a_pParent->AddChildTail(m_oInputArea);
    a_pParent->AddChildTail(m_oInstructions);
  }
  m_bCreated = TTRUE;
}

void AStatuesStarPanel::CreateStars()
{
  AGUI2Sections::Apply(m_oStarPicture, "5_Star_Panel");
  m_oStarPicture.SetDimensions(1.5f * m_oStarPicture.GetWidth(), 1.5f * m_oStarPicture.GetHeight());
  m_oStarPicture.SetAttachment(T2GUIATTACHMENT_BOTTOMLEFT, T2GUIATTACHMENT_BOTTOMLEFT);
  m_oStarPicture.Hide();
  m_bStarPictureShown = TFALSE;

  m_pStarSection = AGUI2Sections::Find("Statue_GoldStar");
  const TFLOAT fStarWidth = AGUI2Sections::Width(m_pStarSection), fStarHeight = AGUI2Sections::Height(m_pStarSection);
  m_oStarPicture.SetTranslation(0.0f, -0.5f * fStarHeight);
  for (TINT32 i = 0; i < NUM_STARS; i++)
  {
    T2GUIRectangle& rStar = m_aStars[i];
    AGUI2Sections::Apply(rStar, m_pStarSection);
    // Half size lies under the resting size of 0.8, so the first Update brings the star up to rest
    // at once.
    rStar.SetDimensions(0.5f * fStarWidth, 0.5f * fStarHeight);
    rStar.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
    // Star 2 sits in the middle and neighbours are 18.5% of the picture's width apart: on a
    // picture 200 wide, stars 0 to 2 stand at -74, -37 and 0.
    rStar.SetTranslation(TFLOAT(i - 2) * 0.185f * m_oStarPicture.GetWidth(), 0.0f);
    rStar.Hide();
    m_oStarPicture.AddChildTail(rStar);

    T2GUIString& rLabel = m_aBonusLabels[i];
    rLabel.SetFont(m_pBonusFont);
    rLabel.SetText(m_astrBonus[i].GetString());
    rLabel.SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_BOTTOMCENTER);
    rLabel.SetColour(LABEL_YELLOW);
    rLabel.Hide();
    rStar.AddChildTail(rLabel);
  }
}

// Measures how far the dial reaches from its centre, starting with half the timer's own size and
// widening to the farthest vertex of the two sweeps. A timer 60 wide with a vertex at x = -38
// gives a half width of 38.
void AStatuesStarPanel::GetDialHalfSize(TFLOAT& a_rHalfWidth, TFLOAT& a_rHalfHeight)
{
  a_rHalfWidth = 0.5f * GetWidth();
  a_rHalfHeight = 0.5f * GetHeight();
  for (T2GUIPolygon* pSweep : {&GetSweepLeft(), &GetSweepRight()})
  {
    const TVector2* pVertices = pSweep->GetVertices();
    if (!pVertices) continue;
    const TFLOAT fOffsetY = pSweep->GetTransform().GetTranslation().y;
    for (TUINT32 i = 0; i < pSweep->GetNumVertices(); i++)
    {
      a_rHalfWidth = std::max(a_rHalfWidth, std::fabs(pVertices[i].x));
      a_rHalfHeight = std::max(a_rHalfHeight, std::fabs(pVertices[i].y + fOffsetY));
    }
  }
}

void AStatuesStarPanel::CreateScoreGroup()
{
  AGUI2Timer::Create(0.0f, 0.0f);
  SetDimensions(0.75f * GetWidth(), 0.75f * GetHeight());
  // The sweep takes the new size.
  SetTimeLeft(1.0f);
  const TFLOAT fTimerWidth = GetWidth(), fTimerHeight = GetHeight();
  // The dial's sweep reaches past the timer's own square.
  TFLOAT fDialHalfWidth = 0.0f, fDialHalfHeight = 0.0f;
  // Measured after SetTimeLeft, since it reads the sweeps' vertices.
  GetDialHalfSize(fDialHalfWidth, fDialHalfHeight);
  // The overhang on one side: a half width of 38 on a timer 60 wide leaves 8.
  const TFLOAT fDialShift = fDialHalfWidth - 0.5f * fTimerWidth;

  m_oScoreCounter.Create(3, "darts_wheel_window", -1.0f, -1.0f);
  m_oScoreCounter.Show();
  m_oScoreCounter.SetEnabled(TFALSE);
  m_oScoreCounter.SetScore(0);

  T2GUITextureSection* pWood = AGUI2Sections::Apply(m_oScoreBoard, "Score_Wood");
  // Beside the dial, not under it: as wide as the counter and its margins.
  m_oScoreBoard.SetDimensions(m_oScoreCounter.GetWidth() + 2.0f * DIAL_GAP, 1.1f * AGUI2Sections::Height(pWood));
  m_oScoreCounter.SetAttachment(T2GUIATTACHMENT_MIDDLELEFT, T2GUIATTACHMENT_MIDDLELEFT);
  m_oScoreCounter.SetTranslation(DIAL_GAP, -2.0f);
  const TFLOAT fCounterHeight = m_oScoreCounter.GetHeight();
  // Brings the counter's height to the board's divided by 1.2: a board 66 high and a counter 50
  // high give a factor of 1.1, so 55.
  if (fCounterHeight > 0.0f) m_oScoreCounter.GetTransform().Scale(1.0f, m_oScoreBoard.GetHeight() / (1.2f * fCounterHeight));
  m_oScoreBoard.AddChildTail(m_oScoreCounter);

  // The group stands off the screen's corner by the dial's overhang and is
  // high enough for the raised dial at its middle left; the board stands
  // beside the whole dial.
  const TFLOAT fDialRight = fTimerWidth + fDialShift + DIAL_GAP;
  m_oScoreGroup.SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_TOPLEFT);
  // The last height allows for the dial being raised by a tenth of the timer's height: its top
  // needs half the dial plus that tenth above the group's middle, so both count twice.
  m_oScoreGroup.SetDimensions(fDialRight + m_oScoreBoard.GetWidth() + 3.0f,
                              std::max({fTimerHeight, m_oScoreBoard.GetHeight() + 12.0f, 2.0f * fDialHalfHeight + 0.2f * fTimerHeight}));
  m_oScoreGroup.SetTranslation(fDialShift + DIAL_GAP, DIAL_GAP);
  m_oScoreBoard.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_BOTTOMCENTER);
  // The offset is from the group's middle; with the width set above, the board's left edge lands
  // 4.5 to the right of fDialRight.
  m_oScoreBoard.SetTranslation(0.5f * fDialRight + 3.0f, 12.0f);
  SetAttachment(T2GUIATTACHMENT_MIDDLELEFT, T2GUIATTACHMENT_MIDDLELEFT);
  SetTranslation(0.0f, -0.1f * fTimerHeight);
  m_oScoreGroup.AddChildTail(m_oScoreBoard);
  m_oScoreGroup.AddChildTail(*this);
}

void AStatuesStarPanel::CreateInputArea()
{
  m_oInputArea.SetDimensions(INPUT_WIDTH, INPUT_HEIGHT);
  m_oInputArea.SetAttachment(T2GUIATTACHMENT_TOPRIGHT, T2GUIATTACHMENT_TOPRIGHT);

  AGUI2Sections::Apply(m_oInputBase, "Statue_Input_base");
  m_oInputBase.SetDimensions(INPUT_WIDTH, INPUT_HEIGHT);
  m_oInputBase.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
  m_oInputBase.SetAlpha(0.7f);
  m_fSlideSpeed = 4.0f * m_oInputBase.GetWidth();
  m_oInputArea.AddChildTail(m_oInputBase);

  m_oResultText.SetFont(m_pLabelFont);
  m_oResultText.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
  m_oResultText.Hide();
  m_oInputArea.AddChildTail(m_oResultText);

  for (TINT32 iRow = 0; iRow < NUM_ROWS; iRow++)
  {
    T2GUIString& rLabel = m_aRowLabels[iRow];
    rLabel.SetFont(m_pLabelFont);
    rLabel.SetScale(TextScale(24.0f * 0.5f));
    rLabel.SetAttachment(T2GUIATTACHMENT_MIDDLERIGHT, T2GUIATTACHMENT_MIDDLERIGHT);
    rLabel.SetTranslation(-96.0f, TFLOAT(iRow - 1) * 16.0f);
    rLabel.SetColour(0xFFFFFFFF);
    m_oInputArea.AddChildTail(rLabel);
    for (TINT32 iPosition = 0; iPosition < NUM_ICONS; iPosition++)
    {
      T2GUIRectangle& rIcon = m_aIcons[iRow][iPosition];
      // A first size; SetInputIcon sizes the icon from the base's height once it gets a picture.
      rIcon.SetDimensions(24.0f, 24.0f);
      rIcon.SetTranslation(TFLOAT(iPosition - 2) * 32.0f + 96.0f, TFLOAT(iRow - 1) * 32.0f);
      rIcon.SetColour(0xFFFFFFFF);
      rIcon.Hide();
      m_oInputArea.AddChildTail(rIcon);
    }
  }
}

void AStatuesStarPanel::CreateInstructions()
{
  m_oInstructions.Create(m_pLabelFont, 256.0f);
  m_oInstructions.SetAttachment(T2GUIATTACHMENT_BOTTOMRIGHT, T2GUIATTACHMENT_BOTTOMRIGHT);
  m_oInstructions.SetTranslation(-8.0f, -8.0f);
  ALocale::FormatInputTags(m_wszInstructions, INSTRUCTIONS_SIZE, STRING_INSTRUCTIONS);
  m_oInstructions.SetText(m_wszInstructions);
  m_oInstructions.SetScale(TextScale(16.0f));
}

void AStatuesStarPanel::Destroy()
{
  // Children leave before their parents, and the fonts are released after the texts have been
  // removed. m_apRows keeps its pointers through this, so the poses must still exist if the rows
  // are used again.
  for (T2GUIRectangle& rStar : m_aStars) rStar.RemoveSelf();
  for (T2GUIString& rLabel : m_aBonusLabels) rLabel.RemoveSelf();
  for (T2GUIString& rLabel : m_aRowLabels) rLabel.RemoveSelf();
  for (auto& rRow : m_aIcons)
    for (T2GUIRectangle& rIcon : rRow) rIcon.RemoveSelf();
  m_oScoreCounter.RemoveSelf();
  m_oScoreCounter.Release();
  m_oResultText.RemoveSelf();
  m_oInputBase.RemoveSelf();
  m_oScoreBoard.RemoveSelf();
  m_oStarPicture.RemoveSelf();
  m_oInstructions.RemoveSelf();
  m_oInputArea.RemoveSelf();
  RemoveSelf();
  m_oScoreGroup.RemoveSelf();
  T2GUIFontManager::ReleaseFont(m_pLabelFont);
  T2GUIFontManager::ReleaseFont(m_pBonusFont);
  m_pLabelFont = TNULL;
  m_pBonusFont = TNULL;
  m_bCreated = TFALSE;
}

void AStatuesStarPanel::HideAll()
{
  // The flags for the star picture and the title are left as they are, so ShowAll can bring back
  // what was showing.
  m_oScoreBoard.Hide();
  m_oStarPicture.Hide();
  m_oInputBase.Hide();
  m_oInstructions.Hide();
  m_oResultText.Hide();
  SetClockVisible(TFALSE);
  m_oScoreCounter.Hide();
}

void AStatuesStarPanel::ShowAll()
{
  m_oScoreBoard.Show();
  m_oInputBase.Show();
  m_oInstructions.Show();
  SetClockVisible(TTRUE);
  m_oScoreCounter.Show();
  if (m_bStarPictureShown) m_oStarPicture.Show();
  if (m_bResultShown) m_oResultText.Show();
}

void AStatuesStarPanel::SetScore(TINT32 a_iScore)
{
  m_oScoreCounter.SetScore(a_iScore);
  m_oScoreCounter.SetEnabled(TTRUE);
}

// Stars.

TFLOAT AStatuesStarPanel::GetStarScale(TINT32 a_iStar) const
{
  // Scale 1 is the resting size, not the section's: with a section 50 wide, rest is 40 and a star
  // 50 wide has scale 1.25.
  const TFLOAT fRest = kStatuesStarRest * AGUI2Sections::Width(m_pStarSection);
  return fRest > 0.0f ? m_aStars[a_iStar].GetWidth() / fRest : 1.0f;
}

void AStatuesStarPanel::SetStarScale(TINT32 a_iStar, TFLOAT a_fScale)
{
  const TFLOAT fScale = kStatuesStarRest * a_fScale;
  m_aStars[a_iStar].SetDimensions(fScale * AGUI2Sections::Width(m_pStarSection), fScale * AGUI2Sections::Height(m_pStarSection));
}

void AStatuesStarPanel::SetStars(TINT32 a_iCount, TINT32 a_iBonus)
{
  for (TINT32 i = 0; i < NUM_STARS; i++) m_aStars[i].SetVisible(i < a_iCount);
  // Only a rise in the count animates, and just the newest star: from 1 to 3, the second star
  // simply appears while the third pops.
  if (a_iCount > m_iStarCount && a_iCount <= NUM_STARS)
  {
    const TINT32 iStar = a_iCount - 1;
    const TFLOAT fWidth = AGUI2Sections::Width(m_pStarSection), fHeight = AGUI2Sections::Height(m_pStarSection);
    // Full section size is scale 1.25, which UpdateStars brings down to 1 in an eighth of a
    // second.
    m_aStars[iStar].SetDimensions(fWidth, fHeight);
    if (a_iBonus != 0)
    {
      m_astrBonus[iStar].Format(u"+%d", a_iBonus);
      m_aBonusLabels[iStar].SetText(m_astrBonus[iStar].GetString());
      m_aBonusLabels[iStar].SetAlpha(1.0f);
      m_aBonusLabels[iStar].Show();
    }
    if (a_iCount == NUM_STARS) m_aStars[0].SetDimensions(0.75f * fWidth, 0.75f * fHeight);
  }
  m_iStarCount = a_iCount;
}

void AStatuesStarPanel::SetStarPanel(TINT32 a_iCount)
{
  m_bStarPictureShown = a_iCount != 0;
  if (!m_bStarPictureShown)
  {
    m_oStarPicture.Hide();
    return;
  }
  char szSection[32];
  snprintf(szSection, sizeof(szSection), "%d_Star_Panel", int(a_iCount));
  // The picture changes but keeps the size CreateStars gave it from the five-star section.
  m_oStarPicture.SetTextureSection(AGUI2Sections::Find(szSection));
  m_oStarPicture.Show();
}

// Pose rows.

void AStatuesStarPanel::SetInputIcon(TINT32 a_iRow, TINT32 a_iPosition, TINT32 a_iInput, TBOOL a_bEnlarged)
{
  if (!IsRow(a_iRow) || a_iPosition < 0 || a_iPosition >= NUM_ICONS) return;
  T2GUIRectangle& rIcon = m_aIcons[a_iRow][a_iPosition];
  const char* szSection = GetIconSection(a_iInput);
  if (!szSection)
  {
    rIcon.Hide();
    return;
  }
  rIcon.SetTextureSection(AGUI2Sections::Find(szSection));
  // A base 96 high gives icons of 24, or 36 when enlarged for a pressed key.
  const TFLOAT fSize = 0.25f * m_oInputBase.GetHeight() * (a_bEnlarged ? 1.5f : 1.0f);
  rIcon.SetDimensions(fSize, fSize);
  // While the title is up, the icon is updated but stays hidden.
  rIcon.SetVisible(!m_bResultShown);
}

void AStatuesStarPanel::SetSequence(TINT32 a_iRow, const AStatuesPose* a_pPose)
{
  if (!IsRow(a_iRow)) return;
  for (TINT32 i = 0; i < NUM_ICONS; i++) SetInputIcon(a_iRow, i, a_pPose ? a_pPose->aiKeys[i] : AStatuesPose::KEY_NONE, TFALSE);
  if (a_pPose && a_pPose->iTitle >= 0)
  {
    m_aRowLabels[a_iRow].SetText(LocaleString(a_pPose->iTitle));
    // HandleInput turns the chosen row white and dims the others; the colour is put back here and
    // the alpha below.
    m_aRowLabels[a_iRow].SetColour(LABEL_YELLOW);
  }
  // Kept as a pointer, so the pose must outlive its use here.
  m_apRows[a_iRow] = a_pPose;
  for (T2GUIString& rLabel : m_aRowLabels) rLabel.SetAlpha(1.0f);
}

void AStatuesStarPanel::ShowPoseRows(TBOOL a_bRows)
{
  m_bResultShown = !a_bRows;
  for (TINT32 iRow = 0; iRow < NUM_ROWS; iRow++)
  {
    m_aRowLabels[iRow].SetVisible(a_bRows);
    for (TINT32 i = 0; i < NUM_ICONS; i++)
      m_aIcons[iRow][i].SetVisible(a_bRows && m_apRows[iRow] && GetIconSection(m_apRows[iRow]->aiKeys[i]));
  }
}

void AStatuesStarPanel::ResetSequences()
{
  // Setting each row to its own pose again shrinks the enlarged icons and restores the labels.
  // m_iPosition can wait, since HandleInput zeroes it when it picks a row.
  for (TINT32 iRow = 0; iRow < NUM_ROWS; iRow++) SetSequence(iRow, m_apRows[iRow]);
  m_iCurrentRow = -1;
}

// Gives three answers: null while the sequence goes on, the pose when it is complete, and the
// address of m_oEmptyRecord for a wrong input, which also drops all progress. With no row chosen,
// the input itself is the row number, which relies on a pose's first key being its row. For keys
// 1, 0, 2, 1, KEY_NONE the inputs 1, 0 and 2 return null and the last 1 returns the pose.
const AStatuesPose* AStatuesStarPanel::HandleInput(TINT32 a_iInput)
{
  if (IsRow(a_iInput))
  {
    if (m_iCurrentRow < 0)
    {
      m_iCurrentRow = a_iInput;
      m_iPosition = 0;
    }
    const AStatuesPose* pPose = m_apRows[m_iCurrentRow];
    if (pPose && m_iPosition < NUM_ICONS && pPose->aiKeys[m_iPosition] == a_iInput)
    {
      for (TINT32 iRow = 0; iRow < NUM_ROWS; iRow++)
      {
        if (iRow == m_iCurrentRow)
          m_aRowLabels[iRow].SetColour(0xFFFFFFFF);
        else
          m_aRowLabels[iRow].SetAlpha(0.5f);
      }
      SetInputIcon(m_iCurrentRow, m_iPosition, a_iInput, TTRUE);
      m_iPosition++;
      if (m_iPosition < NUM_ICONS && pPose->aiKeys[m_iPosition] != AStatuesPose::KEY_NONE) return TNULL;
      ShowResult();
      return pPose;
    }
  }
  // The wrong input does not open a new row itself; the next one does.
  ResetSequences();
  return &m_oEmptyRecord;
}

void AStatuesStarPanel::ShowResult()
{
  const AStatuesPose* pPose = m_apRows[m_iCurrentRow];
  m_oResultText.SetText(pPose->iTitle >= 0 ? LocaleString(pPose->iTitle) : u"");
  m_fResultStartScale = TextScale(24.0f * 0.5f);
  m_oResultText.SetScale(m_fResultStartScale);
  // The width must be read after the text and scale are set. For an area 400 wide and a title 80
  // wide the start is 100 - 96 - 20 = -16.
  m_fResultStartX = 0.25f * m_oInputArea.GetWidth() - 96.0f - 0.25f * m_oResultText.GetWidth();
  m_oResultText.SetTranslation(m_fResultStartX, TFLOAT(m_iCurrentRow - 1) * 16.0f);
  m_oResultText.Show();
  m_aRowLabels[m_iCurrentRow].Hide();
  // The title stays once the game shows it (ShowPoseRows); until then the
  // next frame brings the rows back.
  m_iCurrentRow = -1;
  m_iPosition = 0;
}

// A frame.

void AStatuesStarPanel::Update(TFLOAT a_fDeltaTime)
{
  UpdateStars(a_fDeltaTime);
  UpdateBonusLabels(a_fDeltaTime);
  UpdateInputBase(a_fDeltaTime);
  UpdateResult(a_fDeltaTime);
}

void AStatuesStarPanel::UpdateStars(TFLOAT a_fDeltaTime)
{
  const TFLOAT fStep = 2.0f * a_fDeltaTime;
  for (TINT32 i = 0; i < NUM_STARS; i++)
  {
    const TFLOAT fScale = GetStarScale(i);
    // True in the frame that carries a star from above 1.3 to 1.3 or below. With steps of 0.06,
    // 1.5 goes to 1.44, 1.38 and 1.32, where the 0.02 left is within a step and the next star is
    // set to 1.5. The loop reaches that star later in the same frame, so it starts shrinking at
    // once.
    if (m_iStarCount == NUM_STARS && i < NUM_STARS - 1 && fScale > kStatuesWaveScale && fScale - kStatuesWaveScale <= fStep)
      SetStarScale(i + 1, kStatuesWavePop);
    SetStarScale(i, std::max(fScale - fStep, 1.0f));
  }
}

void AStatuesStarPanel::UpdateBonusLabels(TFLOAT a_fDeltaTime)
{
  for (T2GUIString& rLabel : m_aBonusLabels)
  {
    if (!rLabel.IsVisible()) continue;
    // A label fades out in about 1.33 s.
    const TFLOAT fAlpha = rLabel.GetAlpha() - 0.75f * a_fDeltaTime;
    if (fAlpha > 0.0f)
    {
      rLabel.SetAlpha(fAlpha);
      continue;
    }
    rLabel.Hide();
    rLabel.SetAlpha(1.0f);
  }
}

void AStatuesStarPanel::UpdateInputBase(TFLOAT a_fDeltaTime)
{
  const TFLOAT fStep = m_bResultShown ? m_fSlideSpeed * a_fDeltaTime : -m_fSlideSpeed * a_fDeltaTime;
  // The base slides right by its width and 16 more while the title shows, and otherwise back to 0:
  // one 256 wide covers the 272 in about 0.27 s.
  const TFLOAT fMax = m_oInputBase.GetWidth() + 16.0f;
  const TVector2& rAt = m_oInputBase.GetTransform().GetTranslation();
  m_oInputBase.SetTranslation(std::clamp(rAt.x + fStep, 0.0f, fMax), rAt.y);
}

void AStatuesStarPanel::UpdateResult(TFLOAT a_fDeltaTime)
{
  if (!m_bResultShown)
  {
    m_oResultText.Hide();
    // Brings back the label ShowResult hid, if the title was not kept.
    for (T2GUIString& rLabel : m_aRowLabels) rLabel.Show();
    return;
  }
  m_oResultText.Show();
  const TVector2 vAt = m_oResultText.GetTransform().GetTranslation();
  const TFLOAT fStep = RESULT_SPEED * a_fDeltaTime;
  // The title has arrived when one step covers the rest. A start at 0 also ends here, which keeps
  // the division by m_fResultStartX below from dividing by zero.
  if (std::fabs(vAt.x) <= fStep || m_fResultStartX == 0.0f)
  {
    m_oResultText.SetTranslation(0.0f, 0.0f);
    m_oResultText.SetScale(1.0f);
    return;
  }
  const TFLOAT fX = vAt.x > 0.0f ? vAt.x - fStep : vAt.x + fStep;
  const TFLOAT fLeft = fX / m_fResultStartX;
  // Y shrinks in proportion to x, so the title runs straight to the middle. With a start at x = 40
  // and scale 0.4, reaching x = 10 leaves a quarter of the way, and the scale is 1 - 0.6 * 0.25 =
  // 0.85.
  m_oResultText.SetTranslation(fX, vAt.y * fX / vAt.x);
  m_oResultText.SetScale(1.0f - (1.0f - m_fResultStartScale) * fLeft);
}
