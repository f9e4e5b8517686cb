/*
 * Plays the score card as a timed sequence: the stat lines roll one after another, then the
 * branding iron strikes, the grade appears in smoke, the iron withdraws and the prompt shows. The
 * constructor computes the data and builds the lines, OnInsertion lays them out, and UpdatePhase
 * drives m_ePhase from 0 to 5 using m_fTimer. ScoreStat reports back through its own state, which
 * UpdatePhase polls. OK hurries the lines and later sets m_bContinue, on which OnUpdate hands over
 * to the high-score chart or removes the card.
 */
#include "GameInterface/Party/AAnticScoreState.h"

#include <cmath>

#include "GameInterface/Party/AAnticHighScoreState.h"
#include "GameInterface/Party/APartyMenuButton.h"
#include "GameInterface/Party/APartyScreen.h"
#include "Math/TMath.h"
#include "MiniGame/AMiniGame.h"
#include "MiniGame/AMiniGameResult.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerSet.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "Services/ACameraService.h"
#include "Services/AMiniGameService.h"
#include "Services/ASoundService.h"
#include "Sound/ASoundManager.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AAnticScoreState, AGameState, 0, 1)

const char* const AAnticScoreState::ms_aszGradeSections[NUM_GRADES] = {"Grade_Star", "Grade_A", "Grade_B", "Grade_C", "Grade_D", "Grade_F"};
const TINT32 AAnticScoreState::ms_aiGradeTexts[NUM_GRADES] = {241, 244, 245, 246, 247, 276};
// GUI units per second, shared by all cards; UpdatePhase sets it to 2000 before the strike and to
// 1000 before the return, so no old value carries over.
TFLOAT AAnticScoreState::ms_fBrandSpeed = 2000.0f;

namespace {

const TVector2 kScoreBrandHome(-400.0f, 80.0f);
// Up and to the right of the home position, since y grows downwards; MoveBrand relies on this to
// tell the strike from the return.
const TVector2 kScoreBrandStrike(-120.0f, 0.0f);

void ScoreCue(TINT32 a_iCue)
{
  if (ASoundManager* pSound = ASoundManager::GetSingleton()) pSound->PlayCue(a_iCue);
}

APlayerSet* ScoreCurrentPlayerSet()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  return pPlayers ? pPlayers->GetCurrentPlayerSet() : TNULL;
}

TINT32 ScoreHumanCount()
{
  APlayerSet* pSet = ScoreCurrentPlayerSet();
  return pSet ? pSet->GetHumanPlayerCount() : 0;
}

void ScoreSetUniformScale(T2GUIElement& a_rElement, TFLOAT a_fScale)
{
  a_rElement.GetTransform().SetScale(a_fScale, a_fScale);
}

TFLOAT ScoreClamp(TFLOAT a_fValue, TFLOAT a_fLow, TFLOAT a_fHigh)
{
  return a_fValue < a_fLow ? a_fLow : a_fValue > a_fHigh ? a_fHigh : a_fValue;
}

}  // namespace

// Score line

AAnticScoreState::ScoreStat::ScoreStat() : m_eState(STATE_WAITING), m_fTimer(0.0f), m_fLabelScale(2.0f) {}

// Takes the parts off from the inside out before they are destroyed, so no parent keeps a link to
// a dead element.
AAnticScoreState::ScoreStat::~ScoreStat()
{
  m_oLabelTextBox.Unlink();
  m_oTicker.Unlink();
  m_oBacking.Unlink();
  Unlink();
}

// Builds the line around the ticker: its height sets the backing, and its width limits the label.
// A null label returns early with nothing built or laid out.
TBOOL AAnticScoreState::ScoreStat::Create(const TWCHAR* a_wszLabel, TINT32 a_iValue)
{
  m_eState = STATE_WAITING;
  if (!a_wszLabel) return TFALSE;
  const TFLOAT fWidth = APartyScreen::RootWidth();
  APartyScreen::SetFittedText(m_oLabelTextBox, "Rekord26", a_wszLabel);
  m_oLabelTextBox.SetAttachment(T2GUIATTACHMENT_MIDDLELEFT, T2GUIATTACHMENT_MIDDLELEFT);
  m_oLabelTextBox.SetTranslation(40.0f, 0.0f);
  ScoreSetUniformScale(m_oLabelTextBox, 2.0f);
  m_oLabelTextBox.SetColour(0xFFFFFFFF);
  m_oLabelTextBox.Hide();

  APartyScreen::SetPicture(m_oBacking, "ScoreBacking");
  AddChildTail(m_oBacking);
  m_oTicker.Create(4, TNULL, -1.0f, -1.0f);
  m_oTicker.Reset();
  m_oTicker.SetScore(a_iValue);
  m_oTicker.SetAttachment(T2GUIATTACHMENT_MIDDLERIGHT, T2GUIATTACHMENT_MIDDLERIGHT);
  ScoreSetUniformScale(m_oTicker, 1.1f);
  m_oTicker.SetTranslation(-0.05f * fWidth, 2.0f);
  m_oBacking.AddChildTail(m_oTicker);
  m_oBacking.SetDimensions(0.8f * fWidth, m_oTicker.GetHeight());
  SetDimensions(m_oBacking.GetWidth(), m_oBacking.GetHeight());

  m_oBacking.AddChildTail(m_oLabelTextBox);
  // Room left beside the ticker, less a margin. With a root of 800 the backing is 640; a ticker of
  // 200 leaves 640 - 200 - 120 = 320. A label 200 wide needs 400 at scale 2, so its scale becomes
  // 2 * 320 / 400 = 1.6.
  const TFLOAT fRoom = m_oBacking.GetWidth() - m_oTicker.GetWidth() - 0.15f * fWidth;
  const TFLOAT fLabelWidth = m_oLabelTextBox.GetWidth() * 2.0f;
  if (fLabelWidth > fRoom && fLabelWidth > 0.0f) ScoreSetUniformScale(m_oLabelTextBox, 2.0f * fRoom / fLabelWidth);
  m_fLabelScale = m_oLabelTextBox.GetTransform().GetScaleX();
  m_oLabelTextBox.SetTextAlign(T2GUIFont::TextAlign_Left);
  m_fTimer = 0.0f;
  const TFLOAT fLabelHeight = m_oLabelTextBox.GetHeight() * m_fLabelScale;
  SetDimensions(GetWidth(), fLabelHeight > m_oBacking.GetHeight() ? fLabelHeight : m_oBacking.GetHeight());
  return TTRUE;
}

void AAnticScoreState::ScoreStat::SetState(TINT32 a_eState)
{
  if (a_eState == STATE_ROLLING)
  {
    m_fTimer = 0.0f;
    m_oTicker.SetEnabled(TTRUE);
    ScoreCue(SOUND_ROLL);
  }
  else if (a_eState == STATE_DONE)
  {
    // A line hurried along may be in mid-pulse, so the resting scale is put back.
    ScoreSetUniformScale(m_oLabelTextBox, m_fLabelScale);
    // A line finished early stops its drums on their digits.
    m_oTicker.ShowFinalValue();
    m_oTicker.SetEnabled(TFALSE);
  }
  m_eState = a_eState;
}

void AAnticScoreState::ScoreStat::Update(TFLOAT a_fDeltaTime)
{
  if (m_eState == STATE_ROLLING)
  {
    m_oLabelTextBox.Show();
    // Half a sine wave: the label swells by 0.2 at about 0.157 seconds and is back at pi / 10,
    // about 0.314 seconds. The bound also keeps the sine from going negative and shrinking the
    // label.
    if (m_fTimer <= 3.1415927f / 10.0f)
      ScoreSetUniformScale(m_oLabelTextBox, m_fLabelScale + 0.2f * std::sin(10.0f * m_fTimer));
    else
    {
      ScoreSetUniformScale(m_oLabelTextBox, m_fLabelScale);
      // Both the pulse and the ticker must have finished, so even a value that rolls quickly holds
      // the line for the length of the pulse.
      if (!m_oTicker.IsEnabled())
      {
        m_eState = STATE_DONE;
        m_oLabelTextBox.SetColour(0xFFFFC800);
      }
    }
    m_fTimer += a_fDeltaTime;
  }
  else if (m_eState == STATE_DONE)
  {
    // Needed because a line can be finished before its first rolling update has shown the hidden
    // label.
    m_oLabelTextBox.Show();
    m_oLabelTextBox.SetColour(0xFFFFC800);
    m_oTicker.ShowFinalValue();
  }
}

// Score card

AAnticScoreState::AAnticScoreState(AMiniGameResult* a_pResults)
    : m_ePhase(0), m_fTimer(0.0f), m_bContinue(TFALSE), m_pStats(TNULL), m_iNumStats(0), m_pResults(a_pResults), m_vBrandTarget(0.0f, 0.0f),
      m_iCurrentStat(0), m_iGrade(3), m_bRedDone(TFALSE), m_wszPrompt()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  const TINT32 iPlayer = pPlayers ? pPlayers->GetCurrentPlayerIterator() : 0;
  static const AMiniGameResult s_oNoResults;
  const AMiniGameResult& rResults = m_pResults ? *m_pResults : s_oNoResults;
  const AMiniGameResult::Player& rPlayer = rResults.GetPlayer(iPlayer);
  BuildStats(rPlayer);
  AHighScoreManager* pScores = AHighScoreManager::GetSingleton();
  // A lost game or a missing manager gives F. The range check below protects the grade tables,
  // which are indexed with this value unchecked.
  m_iGrade = !rResults.IsWon() ? GRADE_F : pScores ? pScores->GetLastRecordGrade(rPlayer.m_iTotal) : GRADE_F;
  if (m_iGrade < 0 || m_iGrade >= NUM_GRADES) m_iGrade = GRADE_F;
  AMiniGameService* pMiniGames = AMiniGameService::GetLive();
  AMiniGameResult* pPartyScores = pMiniGames ? pMiniGames->GetAnticsScoreboard() : TNULL;
  // Adds this round to the running party score on construction, so a card must be built once per
  // round. It precedes BuildHeadline, whose tie test reads the new sums.
  if (ScoreHumanCount() > 1 && pPartyScores && iPlayer >= 0 && iPlayer < 4) pPartyScores->GetPlayer(iPlayer).m_iScore += rPlayer.m_iTotal;
  BuildHeadline(rResults.IsWon());
  BuildPrompt();
}

AAnticScoreState::~AAnticScoreState()
{
  delete[] m_pStats;
}

// Leaves m_iNumStats at 0 when there are no results or no total, which makes BuildPrompt skip the
// show. Otherwise the total follows the ordinary lines: 3 lines give 4 stats, with the total at
// index 3.
void AAnticScoreState::BuildStats(const AMiniGameResult::Player& a_rPlayer)
{
  const TINT32 iLines = a_rPlayer.GetNumLines();
  if (!m_pResults || !m_pResults->m_bHasTotal) return;
  m_iNumStats = iLines + 1;
  m_pStats = new ScoreStat[m_iNumStats];
  for (TINT32 i = 0; i < iLines; i++) m_pStats[i].Create(a_rPlayer.m_aLines[i].m_wszLabel, a_rPlayer.m_aLines[i].m_iValue);
  m_pStats[iLines].Create(a_rPlayer.m_wszTotalLabel, a_rPlayer.m_iTotal);
}

void AAnticScoreState::BuildHeadline(TBOOL a_bWon)
{
  TINT32 iText = a_bWon ? HEADLINE_WON : HEADLINE_LOST;
  AMiniGameService* pMiniGames = AMiniGameService::GetLive();
  const AMiniGameResult* pScores = pMiniGames ? pMiniGames->GetAnticsScoreboard() : TNULL;
  if (!a_bWon && ScoreHumanCount() > 1 && pScores)
  {
    // Only the first two players are compared, and only when the result is not a win.
    if (pScores->GetPlayer(0).m_iScore == pScores->GetPlayer(1).m_iScore) iText = HEADLINE_TIE;
  }
  APartyScreen::SetFittedText(m_oHeadlineTextBox, "Rekord26", APartyMenuButton::Text(iText));
}

void AAnticScoreState::BuildPrompt()
{
  APartyScreen::BuildPrompt(m_oPromptTextBox, m_wszPrompt, TFALSE);
  if (m_iNumStats == 0)
  {
    // Phases 0 to 4 index m_pStats, so a card without lines must start past them, with its prompt
    // already shown.
    m_ePhase = 5;
    m_oPromptTextBox.Show();
  }
}

void AAnticScoreState::LayOutBoard(TFLOAT a_fWidth)
{
  const AMiniGameService* pMiniGames = AMiniGameService::GetLive();
  const AMiniGame* pMiniGame = pMiniGames ? pMiniGames->GetCurrentMiniGame() : TNULL;
  APartyScreen::SetPicture(m_oBoard, "Result_Wood");
  APartyScreen::SetFittedText(m_oGameNameTextBox, "Rekord26", APartyMenuButton::Text(pMiniGame ? pMiniGame->GetNameTextId() : -1));
  m_oGameNameTextBox.SetAttachment(T2GUIATTACHMENT_MIDDLELEFT, T2GUIATTACHMENT_MIDDLELEFT);
  m_oGameNameTextBox.SetColour(0xFFFFFFFF);
  APartyScreen::SetFittedText(m_oSubtitleTextBox, "Rekord26", APartyMenuButton::Text(SUBTITLE_TEXT));
  m_oSubtitleTextBox.SetColour(0xFFFFF0AF);
  m_oSubtitleTextBox.SetAttachment(T2GUIATTACHMENT_MIDDLERIGHT, T2GUIATTACHMENT_MIDDLELEFT);
  m_oSubtitleTextBox.SetTranslation(25.0f, 0.0f);
  m_oGameNameTextBox.AddChildTail(m_oSubtitleTextBox);
  const TFLOAT fBoardWidth = 0.8f * a_fWidth;
  m_oBoard.SetDimensions(fBoardWidth, m_oBoard.GetHeight());
  m_oGameNameTextBox.SetTranslation(0.05f * fBoardWidth, 0.0f);
  const TFLOAT fTitleWidth = m_oGameNameTextBox.GetWidth() + m_oSubtitleTextBox.GetWidth() + 25.0f;
  // Shrinks name and subtitle together to 80 percent of the board but does not enlarge them. With
  // a board of 640 and a title of 1024 the factor is 512 / 1024 = 0.5; a zero width avoids the
  // division.
  const TFLOAT fFit = fTitleWidth > 0.0f ? 0.8f * fBoardWidth / fTitleWidth : 1.0f;
  ScoreSetUniformScale(m_oGameNameTextBox, fFit < 1.0f ? fFit : 1.0f);
  m_oBoard.AddChildTail(m_oGameNameTextBox);
  m_oBoard.SetAttachment(T2GUIATTACHMENT_TOPRIGHT, T2GUIATTACHMENT_TOPRIGHT);
  m_oBoard.SetTranslation(-0.02f * a_fWidth, 0.02f * APartyScreen::RootHeight());
  APartyScreen::AddToRoot(m_oBoard);

  APartyScreen::SetPicture(m_oPicture, pMiniGame ? pMiniGame->GetPictureName() : TNULL);
  m_oPicture.SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_TOPRIGHT);
  m_oPicture.SetTranslation(-10.0f, 0.0f);
  m_oBoard.AddChildTail(m_oPicture);
}

// The grade text is the root of the group: echo, picture, smoke and iron hang from it directly or
// through the picture. They start hidden, and UpdatePhase reveals them.
void AAnticScoreState::LayOutGrade(TFLOAT a_fWidth, TFLOAT a_fHeight)
{
  T2GUIFont* pFont = T2GUIFontManager::FindFont("Rekord26");
  m_oGradeEchoTextBox.Hide();
  for (AGUI2TextBox* pBox : {&m_oGradeTextBox, &m_oGradeEchoTextBox})
  {
    // Only the grades at indexes 0 to 2 get the echo. It was hidden before the loop because this
    // exit leaves it untouched.
    if (pBox == &m_oGradeEchoTextBox && m_iGrade > 2) break;
    pBox->Create(pFont, 200.0f);
    pBox->SetText(APartyMenuButton::Text(ms_aiGradeTexts[m_iGrade]));
    pBox->SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_TOPLEFT);
    pBox->SetColour(0xFFFFC800);
    pBox->Hide();
  }
  m_oGradeTextBox.SetTranslation(0.05f * a_fWidth, 0.3f * a_fHeight);
  if (m_iGrade <= 2) m_oGradeTextBox.AddChildTail(m_oGradeEchoTextBox);

  APartyScreen::SetPicture(m_oGradePicture, ms_aszGradeSections[m_iGrade]);
  m_oGradePicture.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_TOPCENTER);
  ScoreSetUniformScale(m_oGradePicture, 1.5f);
  m_oGradePicture.SetTranslation(0.0f, 20.0f);
  m_oGradePicture.SetColour(0xFFFFFFFF);
  m_oGradePicture.Hide();
  m_oGradeTextBox.AddChildTail(m_oGradePicture);
  for (T2GUIRectangle& rSmoke : m_aSmoke)
  {
    APartyScreen::SetPicture(rSmoke, "Smoke");
    rSmoke.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_BOTTOMCENTER);
    rSmoke.GetTransform().SetScale(1.0f, 0.85f);
    rSmoke.Hide();
    m_oGradePicture.AddChildTail(rSmoke);
  }
  APartyScreen::SetPicture(m_oBrand, "Brand_Iron");
  m_oBrand.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_TOPCENTER);
  ScoreSetUniformScale(m_oBrand, 2.0f);
  m_oBrand.SetTranslation(kScoreBrandHome);
  m_oBrand.Hide();
  m_oGradeTextBox.AddChildTail(m_oBrand);
  APartyScreen::AddToRoot(m_oGradeTextBox);
}

// With no stats iLines is -1 and neither loop runs. The ordinary lines share the smallest label
// scale so that their captions match; the total is placed apart at the bottom.
void AAnticScoreState::LayOutStats(TFLOAT a_fWidth, TFLOAT a_fHeight)
{
  const TINT32 iLines = m_iNumStats - 1;
  TFLOAT fLabelScale = 2.0f;
  for (TINT32 i = 0; i < iLines; i++)
    if (m_pStats[i].GetLabelScale() < fLabelScale) fLabelScale = m_pStats[i].GetLabelScale();
  TFLOAT fY = 0.2f * a_fHeight;
  for (TINT32 i = 0; i < m_iNumStats; i++)
  {
    ScoreStat& rStat = m_pStats[i];
    ScoreSetUniformScale(rStat, 0.7f);
    const TBOOL bTotal = i == iLines;
    rStat.SetAttachment(bTotal ? T2GUIATTACHMENT_BOTTOMRIGHT : T2GUIATTACHMENT_TOPRIGHT, bTotal ? T2GUIATTACHMENT_BOTTOMRIGHT : T2GUIATTACHMENT_TOPRIGHT);
    if (bTotal)
      rStat.SetTranslation(-0.02f * a_fWidth, -0.1f * a_fHeight);
    else
    {
      rStat.SetTranslation(-0.02f * a_fWidth, fY);
      // 0.56 is 0.8 of the 0.7 scale, so lines overlap a little: a height of 50 is drawn 35 high
      // and the next line starts 28 lower.
      fY += 0.56f * rStat.GetHeight();
    }
    rStat.SetLabelScale(bTotal ? 2.0f : fLabelScale);
    ScoreSetUniformScale(rStat.GetLabel(), rStat.GetLabelScale());
    APartyScreen::AddToRoot(rStat);
  }
}

void AAnticScoreState::OnInsertion()
{
  APartyScreen::SetDialogInputMap(*this);
  const TFLOAT fWidth = APartyScreen::RootWidth();
  const TFLOAT fHeight = APartyScreen::RootHeight();
  LayOutBoard(fWidth);
  LayOutGrade(fWidth, fHeight);
  LayOutStats(fWidth, fHeight);
  m_oHeadlineTextBox.SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
  m_oHeadlineTextBox.SetTranslation(0.0f, 2.0f * m_oHeadlineTextBox.GetHeight());
  APartyScreen::AddToRoot(m_oHeadlineTextBox);
  AGameState::OnInsertion();
}

void AAnticScoreState::OnActivate()
{
  m_bContinue = TFALSE;
  AGameState::OnActivate();
}

void AAnticScoreState::OnRemoval()
{
  for (T2GUIElement* pElement : std::initializer_list<T2GUIElement*>{&m_oGameNameTextBox, &m_oSubtitleTextBox, &m_oBoard, &m_oPicture, &m_oGradePicture,
                                                                    &m_oBrand, &m_oGradeTextBox, &m_oGradeEchoTextBox, &m_oPromptTextBox})
    pElement->Unlink();
  for (T2GUIRectangle& rSmoke : m_aSmoke) rSmoke.Unlink();
  // Unlinked before the array is freed; clearing the pointer and the count afterwards leaves
  // nothing for the destructor or a later loop to touch.
  for (TINT32 i = 0; i < m_iNumStats; i++) m_pStats[i].Unlink();
  delete[] m_pStats;
  m_pStats = TNULL;
  m_iNumStats = 0;
  m_oHeadlineTextBox.Unlink();
  AGameState::OnRemoval();
}

// Stretches each visible puff towards a height scale of 5 while it drifts upwards. It gains
// opacity until the scale passes 2, which takes about 0.65 seconds from 0.85 with short steps, and
// then fades out while still growing.
void AAnticScoreState::UpdateSmoke(TFLOAT a_fDeltaTime)
{
  for (T2GUIRectangle& rSmoke : m_aSmoke)
  {
    if (!rSmoke.IsVisible()) continue;
    T2GUITransform& rTransform = rSmoke.GetTransform();
    const TFLOAT fScaleY = TMath::Lerp(rTransform.GetScaleY(), 5.0f, 0.5f * a_fDeltaTime);
    rTransform.SetScale(rTransform.GetScaleX(), fScaleY);
    rTransform.GetTranslation().y -= 3.0f * a_fDeltaTime;
    const TBOOL bGrowing = fScaleY <= 2.0f;
    rSmoke.SetAlpha(TMath::Lerp(rSmoke.GetAlpha(), bGrowing ? 0.75f : 0.0f, bGrowing ? 5.0f * a_fDeltaTime : a_fDeltaTime));
  }
}

TBOOL AAnticScoreState::MoveBrand(TFLOAT a_fDeltaTime, TFLOAT a_fTargetScale)
{
  TVector2& rPosition = m_oBrand.GetTransform().GetTranslation();
  const TFLOAT fDX = m_vBrandTarget.x - rPosition.x;
  const TFLOAT fDY = m_vBrandTarget.y - rPosition.y;
  const TFLOAT fDistance = std::sqrt(fDX * fDX + fDY * fDY);
  if (fDistance > 0.0f)
  {
    const TFLOAT fStep = ms_fBrandSpeed * a_fDeltaTime;
    const TFLOAT fShare = fStep >= fDistance ? 1.0f : fStep / fDistance;
    rPosition.x += fDX * fShare;
    rPosition.y += fDY * fShare;
  }
  // Never past the target: it lies right and above on the strike, left and
  // below on the way back.
  const TBOOL bStrike = m_vBrandTarget.x > kScoreBrandHome.x;
  if (bStrike ? rPosition.x > m_vBrandTarget.x : rPosition.x < m_vBrandTarget.x) rPosition.x = m_vBrandTarget.x;
  if (bStrike ? rPosition.y < m_vBrandTarget.y : rPosition.y > m_vBrandTarget.y) rPosition.y = m_vBrandTarget.y;
  const TFLOAT fScale = TMath::Lerp(m_oBrand.GetTransform().GetScaleX(), a_fTargetScale, 2.0f * a_fDeltaTime);
  m_oBrand.GetTransform().SetScale(fScale, fScale);
  const TFLOAT fLeftX = m_vBrandTarget.x - rPosition.x;
  const TFLOAT fLeftY = m_vBrandTarget.y - rPosition.y;
  return fLeftX * fLeftX + fLeftY * fLeftY <= 0.1f;
}

void AAnticScoreState::UpdateGradeColour(TFLOAT a_fDeltaTime)
{
  const TUINT32 uiColour = m_oGradePicture.GetColour();
  TFLOAT fAlpha = TFLOAT(uiColour >> 24) / 255.0f;
  TFLOAT fRed = TFLOAT((uiColour >> 16) & 0xFF) / 255.0f;
  TFLOAT fGreen = TFLOAT((uiColour >> 8) & 0xFF) / 255.0f;
  TFLOAT fBlue = TFLOAT(uiColour & 0xFF) / 255.0f;
  // Green and blue drain first, leaving red; only then do red and alpha sink, with alpha held at
  // about 0.7 by the clamp.
  if (!m_bRedDone)
  {
    fGreen -= 0.1f * a_fDeltaTime;
    fBlue -= 0.1f * a_fDeltaTime;
    if (fGreen <= 0.0f && fBlue <= 0.0f) m_bRedDone = TTRUE;
  }
  else
  {
    fRed -= 0.01f * a_fDeltaTime;
    fAlpha -= 0.01f * a_fDeltaTime;
  }
  auto fnByte = [](TFLOAT a_fValue) { return TUINT32(a_fValue * 255.0f); };
  m_oGradePicture.SetColour((fnByte(ScoreClamp(fAlpha, 0.7f, 1.0f)) << 24) | (fnByte(ScoreClamp(fRed, 0.0f, 1.0f)) << 16) |
                            (fnByte(ScoreClamp(fGreen, 0.0f, 1.0f)) << 8) | fnByte(ScoreClamp(fBlue, 0.0f, 1.0f)));
}

void AAnticScoreState::UpdatePhase(TFLOAT a_fDeltaTime)
{
  // Is -1 for an empty card, which starts in phase 5 and so does not use it as an index.
  const TINT32 iLast = m_iNumStats - 1;
  switch (m_ePhase)
  {
    case 0:
      if (m_fTimer < 0.5f) break;
      m_ePhase = 1;
      m_fTimer = 0.0f;
      m_iCurrentStat = 0;
      m_pStats[0].SetState(ScoreStat::STATE_ROLLING);
      break;
    case 1:
      // If the total is the only line, or OK has already moved on to it, the block is skipped and
      // phase 2 begins at once.
      if (m_iCurrentStat < iLast)
      {
        if (m_pStats[m_iCurrentStat].GetState() != ScoreStat::STATE_DONE) break;
        m_iCurrentStat++;
        if (m_iCurrentStat == iLast) m_ePhase = 2;
        m_pStats[m_iCurrentStat].SetState(ScoreStat::STATE_ROLLING);
        break;
      }
      m_ePhase = 2;
      // A line hurried onto the last one is already rolling.
      if (m_pStats[iLast].GetState() == ScoreStat::STATE_WAITING) m_pStats[iLast].SetState(ScoreStat::STATE_ROLLING);
      break;
    case 2:
      if (m_pStats[iLast].GetState() != ScoreStat::STATE_DONE) break;
      m_oGradeTextBox.Show();
      if (m_iGrade <= 2) m_oGradeEchoTextBox.Show();
      m_oBrand.Show();
      m_fTimer = 0.0f;
      ms_fBrandSpeed = 2000.0f;
      m_vBrandTarget = kScoreBrandStrike;
      m_ePhase = 3;
      break;
    case 3:
      if (!MoveBrand(a_fDeltaTime, 1.5f)) break;
      m_ePhase = 4;
      m_aSmoke[0].Show();
      m_aSmoke[0].SetAlpha(0.2f);
      m_oGradePicture.Show();
      m_fTimer = 0.0f;
      // The cue is placed at the camera's own position, row 3 of its matrix, or at the origin
      // without a camera.
      if (const TMatrix44* pCamera = ACameraService::Get().GetCameraMatrix())
        ASoundService::Get().PlayCueAtPosition(SOUND_BRAND, pCamera->AsBasisVector4(3));
      else
        ASoundService::Get().PlayCueAtPosition(SOUND_BRAND, TVector4(0.0f, 0.0f, 0.0f, 1.0f));
      break;
    case 4:
      // The first puff rose with the strike; the others follow at 0.25 and 0.5 seconds.
      for (TINT32 i = 1; i < 3; i++)
        if (m_fTimer >= 0.25f * TFLOAT(i) && !m_aSmoke[i].IsVisible())
        {
          m_aSmoke[i].Show();
          m_aSmoke[i].SetAlpha(0.2f);
        }
      if (m_fTimer < 0.75f) break;
      m_ePhase = 5;
      m_fTimer = 0.0f;
      m_vBrandTarget = kScoreBrandHome;
      ms_fBrandSpeed = 1000.0f;
      m_bRedDone = TFALSE;
      break;
    default:
      // The withdrawal accelerates: from 1000 it reaches 2000 after half a second.
      ms_fBrandSpeed += 2000.0f * a_fDeltaTime;
      // Without lines the iron was not shown and was given no target, so it is left alone.
      if (m_iNumStats > 0) MoveBrand(a_fDeltaTime, 2.0f);
      if (m_iNumStats > 0 && m_fTimer > 1.0f) UpdateGradeColour(a_fDeltaTime);
      if (m_fTimer > 2.0f) m_oPromptTextBox.Show();
      break;
  }
}

TBOOL AAnticScoreState::OnUpdate(TFLOAT a_fDeltaTime)
{
  UpdateSmoke(a_fDeltaTime);
  UpdatePhase(a_fDeltaTime);
  m_fTimer += a_fDeltaTime;
  if (m_oGradeEchoTextBox.IsVisible())
  {
    m_oGradeEchoTextBox.SetAlpha(TMath::Lerp(m_oGradeEchoTextBox.GetAlpha(), 0.0f, 2.0f * a_fDeltaTime));
    const TFLOAT fScale = TMath::Lerp(m_oGradeEchoTextBox.GetTransform().GetScaleX(), 2.0f, 2.0f * a_fDeltaTime);
    ScoreSetUniformScale(m_oGradeEchoTextBox, fScale);
  }
  for (TINT32 i = 0; i < m_iNumStats; i++) m_pStats[i].Update(a_fDeltaTime);
  if (!m_bContinue) return AGameState::OnUpdate(a_fDeltaTime);
  AGameState* pOwner = GetOwnerState();
  // The chart follows only for a single human player; with other counts, or without an owner, the
  // card simply removes itself.
  if (ScoreHumanCount() == 1 && pOwner)
    pOwner->ReplaceChildState(this, new AAnticHighScoreState(m_pResults));
  else
    Remove();
  return TTRUE;
}

TBOOL AAnticScoreState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent*, TBOOL&)
{
  if (a_eCommand != AInputCommand_OK) return TFALSE;
  const TINT32 iLast = m_iNumStats - 1;
  if (m_ePhase == 1 && m_iCurrentStat < m_iNumStats)
  {
    m_pStats[m_iCurrentStat].SetState(ScoreStat::STATE_DONE);
    if (m_iCurrentStat < iLast)
    {
      // May reach the total while m_ePhase is still 1; UpdatePhase catches up on its next run.
      m_iCurrentStat++;
      m_pStats[m_iCurrentStat].SetState(ScoreStat::STATE_ROLLING);
    }
    return TTRUE;
  }
  if (m_ePhase == 2 && iLast >= 0)
  {
    m_pStats[iLast].SetState(ScoreStat::STATE_DONE);
    return TTRUE;
  }
  // UpdatePhase shows the prompt 2 seconds into phase 5, and BuildPrompt does so at once for a
  // card without lines; OK counts as continue only when the prompt is visible.
  if (m_ePhase != 1 && m_ePhase != 2 && m_oPromptTextBox.IsVisible())
  {
    m_bContinue = TTRUE;
    return TTRUE;
  }
  return TFALSE;
}
