/*
 * Runs a one-line banner through showing, an optional change of text and a fade. Start picks the
 * text and resets the timer, then Update advances the run each frame. The current opacity is not
 * stored here but read back from the text box, so Show, which makes the box opaque, and Update
 * work on the same value.
 */
#include "HUD/AMiniGameRoundHudElement.h"

#include "GUI/AGUI2.h"
#include "GUI/T2GUIFontManager.h"
#include "Locale/ALocale.h"
#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "T2Locale/T2Locale.h"
#include "Vorlen/T2String16.h"

using namespace Vorlen;

AMiniGameRoundHudElement::~AMiniGameRoundHudElement()
{
  T2GUIFontManager::ReleaseFont(m_pFont);
}

TBOOL AMiniGameRoundHudElement::Initialise()
{
  // Idle counts as done, so IsDone is true before the first Start.
  m_bDone = TTRUE;
  m_bFinal = TFALSE;
  AGUI2* pGUI = AGUI2::GetSingleton();
  T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL;
  if (pRoot && !m_pFont) m_pFont = T2GUIFontManager::FindFont("Rekord26");
  m_oTextBox.Create(m_pFont, 0.0f);
  m_oTextBox.SetText(m_wszText);
  m_oTextBox.SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
  if (pRoot)
  {
    m_oTextBox.SetTranslation(0.0f, 0.25f * pRoot->GetHeight());
    pRoot->AddChildTail(m_oTextBox);
  }
  return TTRUE;
}

void AMiniGameRoundHudElement::Deinitialise()
{
  m_oTextBox.RemoveSelf();
}

void AMiniGameRoundHudElement::Show()
{
  m_oTextBox.Show();
  m_oTextBox.SetAlpha(1.0f);
  AHudElement::Show();
}

void AMiniGameRoundHudElement::Hide()
{
  m_oTextBox.Hide();
  AHudElement::Hide();
}

void AMiniGameRoundHudElement::SetParent(T2GUIElement* a_pParent)
{
  if (!a_pParent) return;
  m_oTextBox.RemoveSelf();
  a_pParent->AddChildTail(m_oTextBox);
}

void AMiniGameRoundHudElement::SetRoundText()
{
  ALocale::FormatTags(m_wszText, TEXT_SIZE, STRING_ROUND, PPropertyValue(int(m_iRound)));
}

void AMiniGameRoundHudElement::SetLocaleText(TINT32 a_iString)
{
  T2Locale* pLocale = T2Locale::GetSingleton();
  const TWCHAR* wszString = pLocale ? pLocale->GetString(a_iString) : TNULL;
  // A missing locale or string leaves an empty text.
  T2String16::CopySafe(m_wszText, wszString ? wszString : u"", TEXT_SIZE);
}

void AMiniGameRoundHudElement::Start(TBOOL a_bFinal, TINT32 a_iRound)
{
  // Stored before the text is chosen, because SetRoundText reads it.
  m_iRound = a_iRound;
  m_fTimer = 0.0f;
  m_bDone = TFALSE;
  m_bFollowUpShown = TFALSE;
  SetHidden(TFALSE);
  m_bFinal = a_bFinal;
  if (!a_bFinal)
    SetRoundText();
  else if (m_iFinalTextId < 0)
    T2String16::CopySafe(m_wszText, MISSING_FINAL_TEXT, TEXT_SIZE);
  else
    SetLocaleText(m_iFinalTextId);
  m_oTextBox.SetTextAndFitWidth(m_wszText);
}

void AMiniGameRoundHudElement::Update(TFLOAT a_fDeltaTime)
{
  // A final round's clock starts at -1, which delays every later stage by one second.
  const TFLOAT fTime = m_bFinal ? m_fTimer - 1.0f : m_fTimer;
  if (fTime > m_fHoldTime + 4.0f)
  {
    m_bDone = TTRUE;
    return;
  }
  // The top byte of the colour is the alpha. A box that is already transparent ends the run at
  // once.
  TFLOAT fAlpha = TFLOAT(m_oTextBox.GetColour() >> 24) / 255.0f;
  m_fTimer += a_fDeltaTime;
  if (fAlpha <= 0.0f)
  {
    fAlpha = 0.0f;
    m_bDone = TTRUE;
    SetHidden(TTRUE);
  }
  else if (fTime > m_fHoldTime + 1.5f)
  {
    // With the default hold time of 1, fading starts after 2.5 s; a tick of 0.02 s takes off 0.1.
    // The update after alpha reaches 0 marks the run done and hides the element.
    fAlpha -= 5.0f * a_fDeltaTime;
    if (fAlpha < 0.0f) fAlpha = 0.0f;
  }
  else if (fTime > 0.0f && !m_bFollowUpShown)
  {
    // Happens once per run, on the first update with a time above 0. Without a follow-up id an
    // ordinary round just gets its round text again.
    const TINT32 iString = m_bFinal ? m_iFinalTextId : m_iFollowUpTextId;
    if (iString >= 0)
      SetLocaleText(iString);
    else
      SetRoundText();
    m_oTextBox.SetTextAndFitWidth(m_wszText);
    m_bFollowUpShown = TTRUE;
  }
  m_oTextBox.SetAlpha(fAlpha);
}
