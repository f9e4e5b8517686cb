// The record panel: the spot's record holder with portrait and score.
#include "MiniGame/SuperSquirt/ASuperSquirtMicroGame.h"

#include "GUI/AHighScoreChart.h"
#include "GUI/T2GUIFontManager.h"
#include "GUI/T2GUITextureSectionManager.h"
#include "Locale/ALocaleManager.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "T2Locale/T2Locale.h"

using namespace Vorlen;

namespace {

constexpr TINT32 kSquirtRecordUnit = 1182;

// The scale is set before the text, so that the fitted width is worked out with the scale in
// place. The width of 10 is only a starting value.
void SquirtStyleText(AGUI2TextBox& a_rBox, T2GUIFont* a_pFont, TUINT32 a_uiColour, const TWCHAR* a_wszText)
{
  a_rBox.Create(a_pFont, 10.0f);
  a_rBox.SetColour(a_uiColour);
  a_rBox.SetShadow(TTRUE, 0xA0000000);
  a_rBox.SetScale(1.2f);
  a_rBox.SetTextAndFitWidth(a_wszText);
}

// Null while no section file is open.
T2GUITextureSection* SquirtSection(const char* a_szName)
{
  return a_szName && T2GUITextureSectionManager::IsOpen() ? T2GUITextureSectionManager::GetTextureSection(a_szName) : TNULL;
}

// Under the parent, whichever it was under before.
void SquirtAttach(T2GUIElement& a_rParent, T2GUIElement& a_rChild)
{
  if (a_rChild.GetParent()) a_rChild.RemoveSelf();
  a_rParent.AddChildTail(a_rChild);
}

}  // namespace

// Runs on insertion and again after each new rank, so every step must bear repeating. Without a
// record for the spot the entrant is -1 and the score 0, and the panel is still built.
void ASuperSquirtMicroGame::BuildRecordPanel()
{
  const AHighScoreRecord* pRecord = AHighScoreManager::GetRecord(m_iSpot);
  const TINT32 iEntrant = pRecord ? pRecord->m_aiPlayers[0] : -1;
  const TFLOAT fScore = pRecord ? pRecord->m_afScores[0] : 0.0f;
  if (!m_pFont) m_pFont = T2GUIFontManager::FindFont("rekord18");
  T2GUIFont* pFont = m_pFont;
  // Named as the high-score chart names its scorers.
  SquirtStyleText(m_oHolderText, pFont, 0xFFFFFFFF, AHighScoreChart::GetScorerName(iEntrant));
  ALocaleManager* pLocale = ALocaleManager::Interface();
  ASuperSquirtRules::FormatRecord(m_wszRecordText, ASuperSquirtRules::TEXT_SIZE, pLocale ? pLocale->GetLanguage() : 0, fScore,
                                  ALocaleManager::FindString(kSquirtRecordUnit));
  SquirtStyleText(m_oRecordText, pFont, 0xFFFFC800, m_wszRecordText);
  const char* szPortrait = AHighScoreChart::GetPortraitSection(iEntrant);
  T2GUITextureSection* pPortrait = SquirtSection(szPortrait);
  if (pPortrait)
  {
    m_oPortrait.SetTextureSectionAndSize(pPortrait);
    m_oPortrait.SetAlpha(1.0f);
  }
  else
  {
    // Without a portrait the element stays as a transparent 1 by 1 square, because the texts hang
    // from it and its size enters the layout.
    m_oPortrait.SetDimensions(1.0f, 1.0f);
    m_oPortrait.SetAlpha(0.0f);
  }
  LayOutPanel();
}

// Builds a chain: the record text hangs from the holder's name, the name from the portrait, the
// portrait from the panel and the panel from the frame. Placing the frame therefore places
// everything. The sizes of texts and portrait must be final before this runs.
void ASuperSquirtMicroGame::LayOutPanel()
{
  const TFLOAT fTextWidth = m_oHolderText.GetWidth() > m_oRecordText.GetWidth() ? m_oHolderText.GetWidth() : m_oRecordText.GetWidth();
  const TFLOAT fTexts = m_oHolderText.GetHeight() + m_oRecordText.GetHeight();
  // With texts 80 and 60 wide and 20 high each, and a portrait of 32 by 32, the panel is 80 + 32 +
  // 4 = 116 wide and 40 + 4 = 44 high.
  const TFLOAT fHeight = (m_oPortrait.GetHeight() > fTexts ? m_oPortrait.GetHeight() : fTexts) + 4.0f;
  m_oPanel.SetDimensions(fTextWidth + m_oPortrait.GetWidth() + 4.0f, fHeight);
  m_oPanel.SetTextureSection(SquirtSection("Panel_01"));
  m_oHolderText.SetAttachment(T2GUIATTACHMENT(2), T2GUIATTACHMENT(0));
  m_oHolderText.SetTranslation(4.0f, 0.0f);
  SquirtAttach(m_oPortrait, m_oHolderText);
  m_oRecordText.SetAttachment(T2GUIATTACHMENT(6), T2GUIATTACHMENT(0));
  m_oRecordText.SetTranslation(0.0f, 3.0f);
  SquirtAttach(m_oHolderText, m_oRecordText);
  m_oPortrait.SetAttachment(T2GUIATTACHMENT(0), T2GUIATTACHMENT(0));
  SquirtAttach(m_oPanel, m_oPortrait);
  m_oPanelFrame.SetDimensions(m_oPanel.GetWidth(), m_oPanel.GetHeight());
  m_oPanelFrame.SetAlpha(0.0f);
  m_oPanel.SetAttachment(T2GUIATTACHMENT(6), T2GUIATTACHMENT(6));
  SquirtAttach(m_oPanelFrame, m_oPanel);
  T2GUIFont* pFont = m_pFont;
  m_oPanelFrame.SetAttachment(T2GUIATTACHMENT(6), T2GUIATTACHMENT(6));
  // The offset follows the font: a line height of 20 gives -30. Without a font the frame is not
  // shifted.
  m_oPanelFrame.SetTranslation(0.0f, pFont ? -1.5f * pFont->GetLineHeight() : 0.0f);
}
