/*
 * Runs the opening countdown from two values, the step and the time elapsed in it. SetMode must
 * come before Start, since the mode picks the text, the first picture and the way Update proceeds.
 * In the three-step modes m_oCurrent holds the step's picture while m_oPrevious shows the one
 * before it fading and growing; the single-picture modes fade m_oCurrent and the text together.
 * Both ways end in Finish, after which IsFinished stays true until the next Start.
 */
#include "HUD/AStartMiniGameHudElement.h"

#include <algorithm>
#include <initializer_list>

#include "GUI/AGUI2Sections.h"
#include "GUI/T2GUIFontManager.h"
#include "HUD/AHudRoot.h"
#include "Locale/ALocale.h"
#include "Math/TMath.h"
#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "Services/ASoundService.h"

using namespace Vorlen;

namespace {

// The picture's uniform scale, its translation kept.
void StartMiniGameScale(T2GUIElement& a_rElement, TFLOAT a_fScale)
{
  a_rElement.GetTransform().SetScale(a_fScale, a_fScale);
}

// Scale moved towards the target by the fraction (at most all the way).
void StartMiniGameZoom(T2GUIElement& a_rElement, TFLOAT a_fTarget, TFLOAT a_fFraction)
{
  const TFLOAT fScale = a_rElement.GetTransform().GetScaleX();
  StartMiniGameScale(a_rElement, TMath::Lerp(fScale, a_fTarget, a_fFraction < 1.0f ? a_fFraction : 1.0f));
}

// Alpha lowered by the amount, not below 0; true when it reached 0.
TBOOL StartMiniGameFade(T2GUIElement& a_rElement, TFLOAT a_fAmount)
{
  TFLOAT fAlpha = a_rElement.GetAlpha() - a_fAmount;
  if (fAlpha < 0.0f) fAlpha = 0.0f;
  a_rElement.SetAlpha(fAlpha);
  return fAlpha <= 0.0f;
}

}  // namespace

AStartMiniGameHudElement::~AStartMiniGameHudElement()
{
  Deinitialise();
}

void AStartMiniGameHudElement::FindPictures()
{
  static const char* const s_aStartPictures[NUM_STEPS] = {"Ready", "Set", "Go"};
  for (TINT32 i = 0; i < NUM_STEPS; i++) m_apPictures[i] = AHudRoot::Section(s_aStartPictures[i]);
}

TBOOL AStartMiniGameHudElement::Initialise()
{
  FindPictures();
  for (T2GUIRectangle* pPicture : {&m_oCurrent, &m_oPrevious})
  {
    AGUI2Sections::Apply(*pPicture, m_apPictures[0]);
    pPicture->SetTranslation(0.0f, PICTURE_Y);
    AHudRoot::Attach(*pPicture);
  }
  m_oPrevious.Hide();
  Hide();
  return TTRUE;
}

void AStartMiniGameHudElement::Deinitialise()
{
  m_oText.SetText(TNULL);
  m_oText.RemoveSelf();
  m_oCurrent.RemoveSelf();
  m_oPrevious.RemoveSelf();
  T2GUIFontManager::ReleaseFont(m_pFont);
  // A null font makes the next Start look it up again.
  m_pFont = TNULL;
}

void AStartMiniGameHudElement::Show()
{
  m_oCurrent.Show();
  // Mode 5 runs without its text.
  if (m_iMode != 5) m_oText.Show();
  // Past the first step the outgoing picture comes back too; if it had already faded out, the next
  // countdown frame finds its alpha at 0 and hides it again. Mode 5 begins at step 2 with no
  // picture before it.
  if (m_iStep > 0 && m_iMode != 5) m_oPrevious.Show();
  // Zero elapsed time means the step has not run yet, so showing the element again halfway through
  // a step stays quiet.
  if (m_fElapsed == 0.0f && !IsSilent()) ASoundService::Get().PlayCue(SOUND_STEP);
  AHudElement::Show();
}

void AStartMiniGameHudElement::Hide()
{
  m_oCurrent.Hide();
  m_oPrevious.Hide();
  m_oText.Hide();
  AHudElement::Hide();
}

void AStartMiniGameHudElement::Start(TINT32 a_iNumHumans, TINT32 a_iPlayer)
{
  FindPictures();
  m_bFinished = TFALSE;
  // Players count from 0 in the code and from 1 in the text: player 0 is shown as 1.
  const PPropertyValue oPlayer(TINT32(a_iPlayer + 1));
  if (a_iNumHumans == 1)
    ALocale::FormatTags(m_wszText, TEXT_LENGTH, m_iMode == 5 ? 989 : 987);
  else if (m_iMode == 2)
    ALocale::FormatTags(m_wszText, TEXT_LENGTH, 984, oPlayer);
  else if (m_iMode == 3)
    ALocale::FormatTags(m_wszText, TEXT_LENGTH, 992, oPlayer);
  else
    ALocale::FormatTags(m_wszText, TEXT_LENGTH, m_iMode == 4 ? 991 : (m_iMode == 5 ? 989 : 987));
  m_iStep = m_iMode == 5 ? STEP_GO : 0;
  AGUI2Sections::Apply(m_oCurrent, m_apPictures[m_iStep]);

  if (!m_pFont && AHudRoot::Get()) m_pFont = T2GUIFontManager::FindFont("Rekord26");
  m_oText.Create(m_pFont, 0.0f);
  m_oText.SetText(m_wszText);
  m_oText.SetWidth((m_pFont ? m_pFont->GetTextWidth(m_wszText, 1.0f) : 0.0f) * m_oText.GetScale());
  // Needs the text's height, so it comes after the text is set.
  PlaceText();
  for (T2GUIElement* pElement : {static_cast<T2GUIElement*>(&m_oCurrent), static_cast<T2GUIElement*>(&m_oText)})
  {
    // Undoes the fade and zoom left by an earlier run.
    pElement->SetAlpha(1.0f);
    StartMiniGameScale(*pElement, 1.0f);
  }
  if (m_iMode == 5) m_oText.Hide();
  SetHidden(TFALSE);
  m_fElapsed = 0.0f;
}

// Whose turn it is, centred under the pictures as large as the countdown
// zooms them: no step's picture, "Go" at its double size and the pictures
// growing as they fade, reaches it.
void AStartMiniGameHudElement::PlaceText()
{
  TFLOAT fHeight = 0.0f;
  for (T2GUITextureSection* pPicture : m_apPictures) fHeight = std::max(fHeight, AGUI2Sections::Height(pPicture));
  m_oText.RemoveSelf();
  // With the tallest picture 80 high and the text 30 high, the pictures' lower edge at triple size
  // is -100 + 120 = 20, and the text's centre goes to 35.
  m_oText.SetTranslation(0.0f, PICTURE_Y + 0.5f * COUNTDOWN_ZOOM * fHeight + 0.5f * m_oText.GetHeight());
  AHudRoot::Attach(m_oText);
}

void AStartMiniGameHudElement::Update(TFLOAT a_fDeltaTime)
{
  m_fElapsed += a_fDeltaTime;
  switch (m_iMode)
  {
    case 0:
    case 2: UpdateCountdown(a_fDeltaTime); break;
    case 1:
    case 3:
    case 4:
    case 5: UpdateSingle(a_fDeltaTime); break;
    default: break;
  }
}

// The first two steps stand for 1.25 s each; the last stands for 1 s and then fades in 0.2 s, so
// the whole countdown lasts about 3.7 s.
void AStartMiniGameHudElement::UpdateCountdown(TFLOAT a_fDeltaTime)
{
  if (m_oPrevious.IsVisible())
  {
    if (StartMiniGameFade(m_oPrevious, 5.0f * a_fDeltaTime)) m_oPrevious.Hide();
    StartMiniGameZoom(m_oPrevious, COUNTDOWN_ZOOM, 2.0f * a_fDeltaTime);
  }
  if (m_fElapsed < 1.0f) return;
  if (m_iStep == STEP_GO)
  {
    const TBOOL bGone = StartMiniGameFade(m_oCurrent, 5.0f * a_fDeltaTime);
    StartMiniGameZoom(m_oCurrent, COUNTDOWN_ZOOM, 2.0f * a_fDeltaTime);
    if (bGone) Finish();
    return;
  }
  if (m_fElapsed < STEP_TIME) return;
  NextStep();
}

void AStartMiniGameHudElement::NextStep()
{
  m_fElapsed = 0.0f;
  // UpdateCountdown calls this while the step is below STEP_GO, which keeps both picture indices
  // within the array.
  m_iStep++;
  AGUI2Sections::Apply(m_oPrevious, m_apPictures[m_iStep - 1]);
  m_oPrevious.SetAlpha(1.0f);
  m_oPrevious.Show();
  AGUI2Sections::Apply(m_oCurrent, m_apPictures[m_iStep]);
  StartMiniGameScale(m_oPrevious, 1.0f);
  StartMiniGameScale(m_oCurrent, 1.0f);
  // Replaces the scale of 1 set just above, so the last picture starts at double size and grows
  // from there towards 3.
  if (m_iStep == STEP_GO) StartMiniGameScale(m_oCurrent, 2.0f);
  if (!IsSilent()) ASoundService::Get().PlayCue(m_iStep == STEP_GO ? SOUND_GO : SOUND_STEP);
}

void AStartMiniGameHudElement::UpdateSingle(TFLOAT a_fDeltaTime)
{
  // After a full second the picture takes a third of a second to vanish, and the text copies its
  // alpha.
  if (m_fElapsed < 1.0f) return;
  const TBOOL bGone = StartMiniGameFade(m_oCurrent, 3.0f * a_fDeltaTime);
  m_oText.SetAlpha(m_oCurrent.GetAlpha());
  StartMiniGameZoom(m_oCurrent, 5.0f, 3.0f * a_fDeltaTime);
  if (bGone) Finish();
}

void AStartMiniGameHudElement::Finish()
{
  SetHidden(TTRUE);
  m_bFinished = TTRUE;
}
