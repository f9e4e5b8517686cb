/*
 * Shows a race position as a large number with a smaller ordinal suffix beside it on a wooden bar.
 * Initialise builds the bar with first place on it, and SetPlacing swaps both texts and moves the
 * suffix to fit the new number. Number and suffix are children of the bar, so Show and Hide only
 * need to switch the bar.
 */
#include "HUD/ARacePlacingHudElement.h"

#include "GUI/AGUI2.h"
#include "GUI/AGUI2Sections.h"
#include "GUI/T2GUIFontManager.h"
#include "T2Locale/T2Locale.h"

using namespace Vorlen;

TDEFINE_CLASS(ARacePlacingHudElement, AHudElement, 0, 1)

namespace {

struct RacePlacingEntry
{
  const TWCHAR* wszNumber;
  TINT32 iSuffix;
};

// Indexed from 0, so entry 0 is first place; the last two share one suffix string.
constexpr RacePlacingEntry kRacePlacings[5] = {{u"1", 267}, {u"2", 268}, {u"3", 269}, {u"4", 270}, {u"5", 270}};

// Turns a missing locale or string into an empty text, so the text boxes never receive null.
const TWCHAR* RacePlacingString(TINT32 a_iString)
{
  T2Locale* pLocale = T2Locale::GetSingleton();
  const TWCHAR* wszText = pLocale ? pLocale->GetString(a_iString) : TNULL;
  return wszText ? wszText : u"";
}

}  // namespace

ARacePlacingHudElement::~ARacePlacingHudElement()
{
  T2GUIFontManager::ReleaseFont(m_pFont);
}

TBOOL ARacePlacingHudElement::Initialise()
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL;
  if (pRoot && !m_pFont) m_pFont = T2GUIFontManager::FindFont("Rekord26");

  AGUI2Sections::Apply(m_oBar, "Score_Wood_Thin");
  if (pRoot) pRoot->AddChildTail(m_oBar);
  m_oBar.Hide();
  // Narrows the bar to 65% of its section's width; this relies on Apply having set that width
  // above.
  m_oBar.SetWidth(0.65f * m_oBar.GetWidth());

  m_oNumber.Create(m_pFont, 0.0f);
  m_oNumber.SetAttachment(T2GUIATTACHMENT_MIDDLELEFT, T2GUIATTACHMENT_MIDDLELEFT);
  m_oNumber.SetTranslation(10.0f, 0.0f);
  // Drawn at double size, which is why the suffix offsets use twice the number's width.
  m_oNumber.GetTransform().Scale(2.0f, 2.0f);
  m_oNumber.SetColour(TEXT_COLOUR);
  m_oBar.AddChildTail(m_oNumber);

  m_oSuffix.Create(m_pFont, 0.0f);
  m_oSuffix.SetAttachment(T2GUIATTACHMENT_MIDDLELEFT, T2GUIATTACHMENT_MIDDLELEFT);
  m_oSuffix.SetColour(TEXT_COLOUR);
  m_oBar.AddChildTail(m_oSuffix);

  m_oNumber.SetTextAndFitWidth(kRacePlacings[0].wszNumber);
  m_oSuffix.SetTextAndFitWidth(RacePlacingString(STRING_FIRST));
  m_oSuffix.SetTranslation(2.0f * m_oNumber.GetWidth() + 10.0f, 0.0f);

  m_oBar.Hide();
  m_oBar.SetAttachment(T2GUIATTACHMENT_TOPRIGHT, T2GUIATTACHMENT_TOPRIGHT);
  m_oBar.SetTransform(-20.0f, 30.0f, 0.0f);
  return TTRUE;
}

void ARacePlacingHudElement::Deinitialise()
{
  m_oNumber.RemoveSelf();
  m_oSuffix.RemoveSelf();
  m_oBar.RemoveSelf();
}

void ARacePlacingHudElement::Show()
{
  m_oBar.Show();
  AHudElement::Show();
}

void ARacePlacingHudElement::Hide()
{
  m_oBar.Hide();
  AHudElement::Hide();
}

void ARacePlacingHudElement::SetPlacing(TUINT32 a_uiPlacing)
{
  // An unchanged placing skips the text work, so this can be called every frame.
  if (a_uiPlacing == m_uiPlacing) return;
  m_uiPlacing = a_uiPlacing;
  // Any value from 4 up shows as "5": a placing of 7 uses entry 4.
  const RacePlacingEntry& rEntry = kRacePlacings[a_uiPlacing < 4 ? a_uiPlacing : 4];
  m_oNumber.SetTextAndFitWidth(rEntry.wszNumber);
  m_oSuffix.SetTextAndFitWidth(RacePlacingString(rEntry.iSuffix));
  // The number starts at 10, so a width of 14 drawn double ends at 38 and the suffix starts at 40.
  m_oSuffix.SetTranslation(2.0f * m_oNumber.GetWidth() + 12.0f, 0.0f);
}
