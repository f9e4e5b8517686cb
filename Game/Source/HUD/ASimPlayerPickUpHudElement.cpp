/*
 * Shows the money count on a board that resizes to the number's width. The constructor builds and
 * attaches the pieces, then calls SetCount, which writes the text, restores full alpha, restarts
 * the fade clock and enlarges the coin. Update shrinks the coin back and, with auto-fade on, later
 * lowers the alpha. The board's alpha doubles as the fade's progress, so SetAlpha keeps coin, text
 * and board at the same value.
 */
#include "HUD/ASimPlayerPickUpHudElement.h"

#include "GUI/AGUI2Sections.h"
#include "GUI/T2GUIFontManager.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "HUD/AHudRoot.h"
#include "Math/TMath.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSimProfile.h"
#include "Vorlen/T2String16.h"

using namespace Vorlen;

TDEFINE_CLASS(ASimPlayerPickUpHudElement, AHudElement, 0, 1)

ASimPlayerPickUpHudElement::ASimPlayerPickUpHudElement() : AHudElement(0x50008006)
{
  // The text box is given this buffer below, before SetCount has formatted anything into it.
  m_wszText[0] = 0;
  T2GUIElement* pRoot = AHudRoot::Get();
  // Without a game GUI there is nothing to look up or draw on.
  if (pRoot) m_pFont = T2GUIFontManager::FindFont("Rekord26");

  AGUI2Sections::Apply(m_oPanel, AHudRoot::Section("Score_Wood_Thin"));
  m_oPanel.SetAttachment(T2GUIATTACHMENT_TOPRIGHT, T2GUIATTACHMENT_TOPRIGHT);

  T2GUITextureSection* pCoin = AHudRoot::Section("PastRel_Buck");
  m_oCoin.SetTextureSection(pCoin);
  m_oCoin.SetDimensions(0.75f * AGUI2Sections::Width(pCoin), 0.75f * AGUI2Sections::Height(pCoin));
  // The holder keeps the coin's unscaled size, so the pop scales the coin alone and the width
  // computed in SetCount does not change with it.
  m_oCoinHolder.SetDimensions(m_oCoin.GetWidth(), m_oCoin.GetHeight());
  m_oCoinHolder.SetAttachment(T2GUIATTACHMENT_MIDDLELEFT, T2GUIATTACHMENT_MIDDLELEFT);
  // Taken from the board's width before SetCount resizes it, so the coin's margin stays the same
  // however long the number gets.
  m_oCoinHolder.SetTranslation(0.1f * m_oPanel.GetWidth(), 0.0f);
  m_oCoinHolder.AddChildTail(m_oCoin);
  m_oPanel.AddChildTail(m_oCoinHolder);

  m_oText.Create(m_pFont, 0.0f);
  m_oText.SetTextAlign(T2GUIFont::TextAlign(0));
  m_oText.SetAttachment(T2GUIATTACHMENT_MIDDLERIGHT, T2GUIATTACHMENT_MIDDLERIGHT);
  m_oText.SetText(m_wszText);
  const TFLOAT fZeroHeight = m_pFont ? m_pFont->GetLineHeight() : 0.0f;
  const TFLOAT fMargin = m_pFont ? m_pFont->GetLinesMargin() : 0.0f;
  m_oText.SetTranslation(-20.0f, 0.1f * (fZeroHeight - fMargin));
  m_oPanel.AddChildTail(m_oText);

  if (m_oCoinHolder.GetHeight() > m_oPanel.GetHeight()) m_oPanel.SetHeight(m_oCoinHolder.GetHeight());
  AHudRoot::Attach(m_oPanel);

  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  if (APlayerSimProfile* pProfile = pProfiles ? pProfiles->GetMainProfile() : TNULL)
  {
    const TBOOL bMain = AGameLoader::IsMainGameLoaded() || AGameLoader::IsBarnExploreMiniGame();
    SetCount(bMain ? pProfile->GetDisplayedPickups() : pProfile->GetMiniGamePickups());
  }
  else
  {
    SetCount(0);
  }
  m_oPanel.Hide();
  m_bShown = TFALSE;
}

ASimPlayerPickUpHudElement::~ASimPlayerPickUpHudElement()
{
  m_oText.SetText(TNULL);
  m_oText.RemoveSelf();
  m_oCoin.RemoveSelf();
  m_oCoinHolder.RemoveSelf();
  m_oPanel.RemoveSelf();
  T2GUIFontManager::ReleaseFont(m_pFont);
}

void ASimPlayerPickUpHudElement::Show()
{
  m_oPanel.Show();
  AHudElement::Show();
}

void ASimPlayerPickUpHudElement::Hide()
{
  m_oPanel.Hide();
  AHudElement::Hide();
}

void ASimPlayerPickUpHudElement::SetAlpha(TFLOAT a_fAlpha)
{
  m_oCoin.SetAlpha(a_fAlpha);
  m_oText.SetAlpha(a_fAlpha);
  m_oPanel.SetAlpha(a_fAlpha);
}

void ASimPlayerPickUpHudElement::SetCount(TINT32 a_iCount)
{
  m_iCount = a_iCount;
  // Seven characters fit: a count beyond them shows the nearest one that
  // fits, never some of its digits.
  const TINT32 iShown = a_iCount > MAX_SHOWN_COUNT ? MAX_SHOWN_COUNT : (a_iCount < MIN_SHOWN_COUNT ? MIN_SHOWN_COUNT : a_iCount);
  T2String16::Format(m_wszText, TEXT_LENGTH, u"%d", iShown);
  // Each character counts as wide as a zero, a minus sign too: "250" takes three digit widths.
  const TFLOAT fDigitWidth = m_pFont ? m_pFont->GetTextWidth(u"0", 1.0f) : 0.0f;
  const TFLOAT fTextWidth = TFLOAT(T2String16::Length(m_wszText)) * fDigitWidth;
  m_oText.Create(m_pFont, fTextWidth);
  m_oText.SetText(m_wszText);
  m_oPanel.SetWidth(1.25f * m_oCoinHolder.GetWidth() + fTextWidth + 20.0f);
  SetAlpha(1.0f);
  m_fFadeTime = 0.0f;
  T2GUITransform& rCoin = m_oCoin.GetTransform();
  // A coin still settling from an earlier pop is left alone: at 1.1 it goes on shrinking, at 1.005
  // it pops again.
  if (rCoin.GetScaleX() < 1.01f) rCoin.SetScale(1.25f, 1.25f);
}

void ASimPlayerPickUpHudElement::GetCoinScreenPosition(TVector2& a_rOut) const
{
  T2GUITransform oScreen;
  m_oCoin.GetScreenTransform(oScreen);
  a_rOut = oScreen.GetTranslation();
}

void ASimPlayerPickUpHudElement::Update(TFLOAT a_fDeltaTime)
{
  T2GUITransform& rCoin = m_oCoin.GetTransform();
  TFLOAT fScale;
  if (m_bAutoFade)
  {
    m_fFadeTime += a_fDeltaTime;
    if (m_fFadeTime > FADE_DELAY)
    {
      // From full alpha the fade takes half a second. The return leaves the coin's scale as it is
      // until SetCount restarts the clock.
      const TFLOAT fAlpha = m_oPanel.GetAlpha() - 2.0f * a_fDeltaTime;
      SetAlpha(fAlpha < 0.0f ? 0.0f : fAlpha);
      return;
    }
    // A frame of 0.02 s goes a tenth of the way: 1.25 becomes 1.225.
    fScale = TMath::Lerp(rCoin.GetScaleX(), 1.0f, 5.0f * a_fDeltaTime);
  }
  else
  {
    fScale = TMath::LerpNoOvershoot(rCoin.GetScaleX(), 1.0f, 5.0f * a_fDeltaTime);
  }
  rCoin.SetScale(fScale, fScale);
}
