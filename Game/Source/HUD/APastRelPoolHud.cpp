/*
 * Builds and drives the display of a two-sided ball game: one panel per side plus four lines of
 * text. Create must come first, since it fetches the fonts and ball pictures that later calls use.
 * Calls for a team pass through the outer class, which ignores any index but 0 and 1, to that
 * team's panel. Ball icons appear only after ShowBalls and stay until Reset, while the fading
 * lines need Update every frame.
 */
#include "HUD/APastRelPoolHud.h"

#include <initializer_list>

#include "GUI/AGUI2.h"
#include "GUI/AGUI2Sections.h"
#include "GUI/T2GUIFontManager.h"
#include "Locale/ALocale.h"
#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "T2Locale/T2Locale.h"
#include "Vorlen/T2String16.h"

using namespace Vorlen;

namespace {

// Falls back to the GUI root when no parent is given; the result is still null when there is no
// GUI, so callers check it.
T2GUIElement* PoolHudParent(T2GUIElement* a_pParent)
{
  if (a_pParent) return a_pParent;
  AGUI2* pGUI = AGUI2::GetSingleton();
  return pGUI ? pGUI->GetRootElement() : TNULL;
}

}  // namespace

// A team's panel.

APastRelPoolHud::TeamHud::~TeamHud()
{
  T2GUIFontManager::ReleaseFont(m_pFont);
}

TBOOL APastRelPoolHud::TeamHud::Create(TBOOL a_bLeft, T2GUIElement* a_pParent)
{
  T2GUIElement* pParent = PoolHudParent(a_pParent);
  m_pRedBall = AGUI2Sections::Find("ball_red2");
  m_pYellowBall = AGUI2Sections::Find("ball_yellow2");
  if (!m_pFont) m_pFont = T2GUIFontManager::FindFont("Rekord26");

  T2Locale* pLocale = T2Locale::GetSingleton();
  // Needs the font fetched above, as it measures the name. On a first Create its own call to
  // FitScoreBar does nothing, because the bar's width is not known yet; that is why the bar is
  // fitted again below.
  SetPortrait("Halvard", pLocale ? pLocale->GetString(STRING_OPPONENT) : u"", a_bLeft);
  T2GUITransform oScale;
  oScale.SetFromScale(1.2f, 1.2f);
  m_oPortrait.GetTransform().PreMultiply(oScale);

  AGUI2Sections::Apply(m_oScoreBar, "Score_Wood_Thin");
  // Remembered before any stretching, so that a short name after a long one brings the bar back to
  // this width.
  m_fBarWidth = m_oScoreBar.GetWidth();
  FitScoreBar();
  m_oScoreBar.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
  m_oPortrait.SetTranslation(0.0f, 0.0f);
  const TFLOAT fPortraitWidth = m_oPortrait.GetWidth();
  if (a_bLeft)
  {
    m_oPortrait.SetAttachment(T2GUIATTACHMENT_MIDDLELEFT, T2GUIATTACHMENT_MIDDLELEFT);
    m_oScoreBar.SetTransform(fPortraitWidth, 10.0f, 0.0f);
  }
  else
  {
    m_oPortrait.SetAttachment(T2GUIATTACHMENT_MIDDLERIGHT, T2GUIATTACHMENT_MIDDLERIGHT);
    m_oScoreBar.SetTransform(-fPortraitWidth, 10.0f, 0.0f);
  }
  AddChildTail(m_oScoreBar);
  AddChildTail(m_oPortrait);

  // Four balls in a row and three above them, then the black ball.
  const T2GUIATTACHMENT eCorner = a_bLeft ? T2GUIATTACHMENT_BOTTOMLEFT : T2GUIATTACHMENT_BOTTOMRIGHT;
  // With left-hand balls 20 by 20, balls 0 to 3 stand at x 0, 20, 40 and 60 with y -2. Then x
  // returns to 0 and y becomes -22 for balls 4 to 6, and the black ball closes the upper row at x
  // 60. On the right the x values are negative.
  TFLOAT fX = 0.0f, fY = -2.0f;
  for (TINT32 i = 0; i < NUM_BALLS; i++)
  {
    T2GUIRectangle& rBall = m_aBalls[i];
    AGUI2Sections::Apply(rBall, i == NUM_BALLS - 1 ? AGUI2Sections::Find("ball_blk2") : (a_bLeft ? m_pRedBall : m_pYellowBall));
    rBall.SetAttachment(eCorner, eCorner);
    rBall.SetTranslation(fX, fY);
    fX += a_bLeft ? rBall.GetWidth() : -rBall.GetWidth();
    if (i == 3)
    {
      fX = 0.0f;
      fY -= rBall.GetHeight();
    }
    rBall.Hide();
    // The balls belong to the parent and not to this panel, so SetVisible has to switch them
    // separately.
    if (pParent) pParent->AddChildHead(rBall);
  }

  // This height and the width below replace the size that SetPortrait gave the panel.
  SetHeight(1.1f * m_oScoreBar.GetHeight());
  m_oScoreBar.AddChildTail(m_oName);
  m_oName.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
  SetAttachment(a_bLeft ? T2GUIATTACHMENT_TOPLEFT : T2GUIATTACHMENT_TOPRIGHT, a_bLeft ? T2GUIATTACHMENT_TOPLEFT : T2GUIATTACHMENT_TOPRIGHT);
  SetWidth(200.0f);
  if (pParent) pParent->AddChildTail(*this);
  return TTRUE;
}

void APastRelPoolHud::TeamHud::SetPortrait(const char* a_szSection, const TWCHAR* a_wszName, TBOOL a_bLeft)
{
  AGUI2Sections::Apply(m_oPortrait, a_szSection);
  T2String16::Copy(m_wszName, a_wszName ? a_wszName : u"", NAME_SIZE - 1);
  // Ends the text by hand, so a name that fills all 31 characters is still terminated.
  m_wszName[NAME_SIZE - 1] = 0;
  m_oName.SetTransform(T2GUITransform());
  m_oName.Create(m_pFont, m_pFont ? m_pFont->GetTextWidth(m_wszName, 1.0f) : 0.0f);
  m_oName.SetText(m_wszName);
  m_oName.SetTransform(0.0f, -3.0f, 0.0f);
  // Done after the section is applied, so the mirroring works on the new picture. Team 1 always
  // passes through here, as the outer class treats only team 0 as left.
  if (!a_bLeft) m_oPortrait.MirrorUVs();
  SetDimensions(m_oName.GetWidth() + 0.5f * m_oPortrait.GetWidth(), m_oPortrait.GetHeight());
  FitScoreBar();
}

void APastRelPoolHud::TeamHud::FitScoreBar()
{
  if (m_fBarWidth <= 0.0f) return;
  // The rim is half the bar's height at each end. For a bar 200 wide and 40 high, a name of 180
  // needs 220 and stretches it, while a name of 100 needs 140 and leaves it at 200.
  const TFLOAT fRim = 0.5f * m_oScoreBar.GetHeight();
  const TFLOAT fWidth = m_oName.GetWidth() + 2.0f * fRim;
  m_oScoreBar.SetWidth(fWidth > m_fBarWidth ? fWidth : m_fBarWidth);
}

void APastRelPoolHud::TeamHud::ShowBalls(TINT32 a_iGroup)
{
  // The first group given holds; another one is ignored until Reset clears the flag.
  if (m_bBallsShown) return;
  T2GUITextureSection* pSection = a_iGroup == 2 ? m_pYellowBall : m_pRedBall;
  // The last ball is left out because it keeps the black picture from Create.
  for (TINT32 i = 0; i < NUM_BALLS - 1; i++) m_aBalls[i].SetTextureSection(pSection);
  for (T2GUIRectangle& rBall : m_aBalls) rBall.Show();
  m_bBallsShown = TTRUE;
}

void APastRelPoolHud::TeamHud::SetBallCount(TINT32 a_iCount)
{
  // A count of 3 lights balls 0 to 2. The black ball has index 7, so it is lit only from a count
  // of 8.
  for (TINT32 i = 0; i < NUM_BALLS; i++) m_aBalls[i].SetAlpha(i < a_iCount ? 1.0f : 0.2f);
}

void APastRelPoolHud::TeamHud::Reset()
{
  m_bBallsShown = TFALSE;
  for (T2GUIRectangle& rBall : m_aBalls)
  {
    rBall.SetAlpha(0.5f);
    rBall.Hide();
  }
}

void APastRelPoolHud::TeamHud::SetAlpha(TFLOAT a_fAlpha)
{
  m_oPortrait.SetAlpha(a_fAlpha);
  m_oName.SetAlpha(a_fAlpha);
  m_oScoreBar.SetAlpha(a_fAlpha);
}

void APastRelPoolHud::TeamHud::SetVisible(TBOOL a_bVisible)
{
  // Without this check, showing the panel would bring out balls that no group has been given to
  // yet.
  if (m_bBallsShown)
    for (T2GUIRectangle& rBall : m_aBalls) rBall.T2GUIElement::SetVisible(a_bVisible);
  m_oPortrait.T2GUIElement::SetVisible(a_bVisible);
  m_oScoreBar.T2GUIElement::SetVisible(a_bVisible);
  m_oName.T2GUIElement::SetVisible(a_bVisible);
  // The base is named explicitly; a plain call would enter this method again without end.
  T2GUIElement::SetVisible(a_bVisible);
}

// The display.

APastRelPoolHud::~APastRelPoolHud()
{
  // These three lines use the font released below, so they leave the tree before it goes.
  m_oInfoLine.RemoveSelf();
  m_oTurnLine.RemoveSelf();
  m_oMiddleLine.RemoveSelf();
  T2GUIFontManager::ReleaseFont(m_pFont18);
}

TBOOL APastRelPoolHud::Create(TINT32, T2GUIElement* a_pParent)
{
  T2GUIElement* pParent = PoolHudParent(a_pParent);
  if (!m_aTeams[0].Create(TTRUE, pParent) || !m_aTeams[1].Create(TFALSE, pParent)) return TFALSE;
  if (!m_pFont18) m_pFont18 = T2GUIFontManager::FindFont("Rekord18");
  m_oInfoLine.Create(m_pFont18, pParent ? 0.65f * pParent->GetWidth() : 0.0f);
  m_oInfoLine.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_BOTTOMCENTER);
  m_oInfoLine.SetTranslation(0.0f, -5.0f);
  if (pParent) pParent->AddChildTail(m_oInfoLine);
  // Each line is the parent of the one below it, hence the order: top, middle, turn.
  m_oTopLine.Create(TNULL, pParent, T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
  m_oMiddleLine.Create(m_pFont18, &m_oTopLine, T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_TOPCENTER);
  m_oTurnLine.Create(m_pFont18, &m_oMiddleLine, T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_TOPCENTER);
  for (AGUI2FadingText* pLine : {&m_oTurnLine, &m_oMiddleLine, &m_oTopLine}) pLine->m_fHoldTime = 2.0f;
  return TTRUE;
}

void APastRelPoolHud::Reset()
{
  m_aTeams[0].Reset();
  m_aTeams[1].Reset();
  m_oInfoLine.SetText(u"");
  for (AGUI2FadingText* pLine : {&m_oTurnLine, &m_oMiddleLine, &m_oTopLine}) pLine->ShowText(u"", 0);
}

void APastRelPoolHud::Update(TFLOAT a_fDeltaTime)
{
  for (AGUI2FadingText* pLine : {&m_oTurnLine, &m_oMiddleLine, &m_oTopLine}) pLine->Update(a_fDeltaTime);
}

void APastRelPoolHud::SetVisible(TBOOL a_bVisible)
{
  // Only the panels are switched; the text lines keep their own state.
  m_aTeams[0].SetVisible(a_bVisible);
  m_aTeams[1].SetVisible(a_bVisible);
}

void APastRelPoolHud::SetActiveTeam(TBOOL a_bFirst)
{
  m_aTeams[0].SetAlpha(a_bFirst ? 1.0f : 0.0f);
  // The waiting team's balls stay in view, since a panel's SetAlpha does not touch them.
  m_aTeams[1].SetAlpha(a_bFirst ? 0.0f : 1.0f);
}

void APastRelPoolHud::SetTeamPortrait(const char* a_szSection, const TWCHAR* a_wszName, TINT32 a_iTeam)
{
  if (!IsTeam(a_iTeam)) return;
  m_aTeams[a_iTeam].SetPortrait(a_szSection, a_wszName, a_iTeam == 0);
  // The panel copies the name but this pointer does not, so the caller's string must outlive its
  // use through GetTeamName.
  m_apTeamNames[a_iTeam] = a_wszName;
  // Only team 0 needs a prepared sentence; the other side's turn uses a fixed locale string.
  if (a_iTeam == 0) ALocale::FormatTags(m_wszTurnText, TURN_TEXT_SIZE, STRING_TURN, PPropertyValue(a_wszName ? a_wszName : u""));
}

void APastRelPoolHud::ShowBalls(TINT32 a_iTeam, TINT32 a_iGroup)
{
  if (IsTeam(a_iTeam)) m_aTeams[a_iTeam].ShowBalls(a_iGroup);
}

void APastRelPoolHud::SetBallCount(TINT32 a_iTeam, TINT32 a_iCount)
{
  if (IsTeam(a_iTeam)) m_aTeams[a_iTeam].SetBallCount(a_iCount);
}

void APastRelPoolHud::SetInfoText(const TWCHAR* a_wszText)
{
  // Null hides the line but leaves its text, whereas an empty string blanks it and keeps it shown.
  if (!a_wszText)
  {
    m_oInfoLine.Hide();
    return;
  }
  m_oInfoLine.SetText(a_wszText);
  m_oInfoLine.SetAlpha(1.0f);
  m_oInfoLine.Show();
}

void APastRelPoolHud::ShowTurnText(TBOOL a_bOther)
{
  // The prepared text is empty until SetTeamPortrait has been called for team 0.
  if (a_bOther)
    m_oTurnLine.ShowLocalisedText(STRING_OTHER_TURN, 0);
  else
    m_oTurnLine.ShowText(m_wszTurnText, 0);
}

void APastRelPoolHud::ShowTopText(const TWCHAR* a_wszText)
{
  m_oTopLine.ShowText(a_wszText, 0);
}

void APastRelPoolHud::ShowMiddleText(const TWCHAR* a_wszText)
{
  m_oMiddleLine.ShowText(a_wszText, 0);
}
