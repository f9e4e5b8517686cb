/*
 * Assembles a score panel from member elements and keeps its clock moving. Create sizes the parts,
 * links them into one tree, anchors them through Layout and adds the clock when the stopwatch bit
 * is set. The stopwatch hangs in a holder: the holder carries the position, the stopwatch itself
 * the turn. SetTime feeds m_oFace and redraws the two sectors, while Tick runs the fade and the
 * shake. Create comes first, since SetTime does nothing until Layout has stored the stopwatch bit.
 */
#include "GUI/AGUI2Portrait.h"

#include "GUI/AGUI2Sections.h"
#include "GUI/T2GUIFontManager.h"
#include "Math/TMath.h"
#include "Vorlen/T2String16.h"

#include <initializer_list>

using namespace Vorlen;

AGUI2Portrait::AGUI2Portrait()
    : m_fSectorWidth(0.0f),
      m_fSectorHeight(0.0f),
      m_fTotalTime(1.0f),
      m_wszName{},
      m_iNumDigits(0),
      m_iFlags(0),
      m_oFace(SHAKE_ANGLE),
      m_fFadeStartAlpha(0.0f),
      m_fFadeTargetAlpha(0.0f),
      m_fFadeDuration(0.0f),
      m_fFadeElapsed(0.0f),
      m_bFading(TFALSE),
      m_bShakeEnabled(TTRUE)
{
}

AGUI2Portrait::~AGUI2Portrait()
{
  m_oNameBox.RemoveSelf();
  m_oPicture.RemoveSelf();
  m_oPanel.RemoveSelf();
  m_oScoreTicker.RemoveSelf();
  m_oStopwatchHolder.RemoveSelf();
}

// The picture and the plank get their sizes before Layout, which derives offsets from them.
// SetupStopwatch runs after Layout because it replaces the picture's corner anchor with a centred
// one.
TBOOL AGUI2Portrait::Create(const char* a_szPicture, TINT32 a_iFlags, void*)
{
  // Two digits win over four when both bits are set; with neither the ticker has three.
  m_iNumDigits = (a_iFlags & FLAGS_TWO_DIGITS) ? 2 : (a_iFlags & FLAGS_FOUR_DIGITS) ? 4 : 3;
  m_oScoreTicker.Create(m_iNumDigits, "darts_wheel_window", 1.0f, 8.0f);
  m_oScoreTicker.Show();
  m_oScoreTicker.SetEnabled(TFALSE);
  m_oScoreTicker.SetScore(0);
  const TFLOAT fTickerHeight = m_oScoreTicker.GetHeight();

  T2GUITextureSection* pWood = AGUI2Sections::Find("Score_Wood");
  const TFLOAT fWoodW = AGUI2Sections::Width(pWood), fWoodH = AGUI2Sections::Height(pWood);
  T2GUITextureSection* pPicture = AGUI2Sections::Find(a_szPicture);
  const TFLOAT fPictureW = AGUI2Sections::Width(pPicture);
  AGUI2Sections::Apply(m_oPicture, pPicture);
  m_oPanel.SetAlpha(0.0f);
  // The name gets the wood left beside the picture, at least 100 wide: wood 256 and picture 120
  // give 136, picture 200 gives 100.
  m_oNameBox.Create(T2GUIFontManager::FindFont("Rekord26"), (fWoodW - fPictureW > 100.0f ? fWoodW - fPictureW : 100.0f));
  m_oNameBox.SetScale(0.8f);
  if (a_iFlags & FLAGS_NAME_HIDDEN) m_oNameBox.Hide();
  m_oPlank.SetDimensions(fPictureW * 0.5f + fWoodW, fWoodH);
  m_oPlank.SetTextureSection(pWood);
  AGUI2Sections::Apply(m_oStopwatch, "stopwatch");
  m_oStopwatchHolder.SetDimensions(m_oStopwatch.GetWidth(), m_oStopwatch.GetHeight());
  m_oStopwatchHolder.AddChildTail(m_oStopwatch);

  m_oPlank.AddChildTail(m_oScoreTicker);
  m_oPanel.AddChildTail(m_oPlank);
  m_oPanel.AddChildTail(m_oNameBox);
  if (a_iFlags & FLAGS_STOPWATCH)
  {
    m_oPanel.AddChildTail(m_oStopwatchHolder);
    m_oStopwatch.AddChildTail(m_oClockFace);
    m_oStopwatch.AddChildTail(m_oPicture);
    m_oPlank.SetWidth(m_oPlank.GetWidth() * 1.2f);
  }
  else
    m_oPanel.AddChildTail(m_oPicture);
  m_oPanel.SetDimensions(m_oPlank.GetWidth(), m_oPlank.GetHeight());
  AddChildTail(m_oPanel);
  Layout(a_iFlags);
  T2GUIElement::SetDimensions(m_oPanel.GetWidth(), m_oPanel.GetHeight());
  if (a_iFlags & FLAGS_STOPWATCH) SetupStopwatch();

  // The drums fill the plank's height less a margin.
  T2GUITransform oScale;
  // Scales the height alone, to the wood's height over 1.2: wood 96 and ticker 100 give a factor
  // of 0.8. A ticker without height keeps 1, which avoids dividing by zero.
  oScale.Set(TVector2(1.0f, 0.0f), TVector2(0.0f, fTickerHeight != 0.0f ? fWoodH / (fTickerHeight * 1.2f) : 1.0f), TVector2(0.0f, 0.0f));
  m_oScoreTicker.GetTransform().PreMultiply(oScale);
  return TTRUE;
}

// With a stopwatch the score and the name are moved in by the holder's width, otherwise by the
// picture's. Layout must have stored m_iFlags before, since the branch reads it.
void AGUI2Portrait::LayoutLeft(TFLOAT a_fPictureWidth, TFLOAT a_fPictureHeight)
{
  const TFLOAT fHolderW = m_oStopwatchHolder.GetWidth(), fHolderH = m_oStopwatchHolder.GetHeight();
  m_oPicture.SetAttachment(T2GUIATTACHMENT_BOTTOMLEFT, T2GUIATTACHMENT_BOTTOMLEFT);
  m_oPlank.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_BOTTOMCENTER);
  m_oNameBox.SetTextAlign(T2GUIFont::TextAlign_Left);
  m_oScoreTicker.SetAttachment(T2GUIATTACHMENT_MIDDLELEFT, T2GUIATTACHMENT_MIDDLELEFT);
  m_oNameBox.SetAttachment(T2GUIATTACHMENT_BOTTOMLEFT, T2GUIATTACHMENT_BOTTOMLEFT);
  if (m_iFlags & FLAGS_STOPWATCH)
  {
    m_oScoreTicker.SetTransform(fHolderW, -1.0f, 0.0f);
    m_oNameBox.SetTransform(fHolderW * 0.85f, a_fPictureHeight * 0.25f, 0.0f);
    m_oStopwatchHolder.SetTransform(0.0f, fHolderH * 0.12f, 0.0f);
    m_oPanel.SetTransform(m_oPlank.GetWidth() * 0.05f, 0.0f, 0.0f);
  }
  else
  {
    m_oNameBox.SetTransform(a_fPictureWidth, a_fPictureHeight * 0.25f, 0.0f);
    m_oScoreTicker.SetTransform(a_fPictureWidth * 0.75f, -1.0f, 0.0f);
  }
  m_oPanel.SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_TOPLEFT);
  m_oStopwatchHolder.SetAttachment(T2GUIATTACHMENT_MIDDLELEFT, T2GUIATTACHMENT_MIDDLELEFT);
}

// The x offsets are those of LayoutLeft with the sign turned, because the anchors lie on the right
// edge and the parts have to move inward from there.
void AGUI2Portrait::LayoutRight(TFLOAT a_fPictureWidth, TFLOAT a_fPictureHeight)
{
  const TFLOAT fHolderW = m_oStopwatchHolder.GetWidth(), fHolderH = m_oStopwatchHolder.GetHeight();
  m_oPicture.SetAttachment(T2GUIATTACHMENT_BOTTOMRIGHT, T2GUIATTACHMENT_BOTTOMRIGHT);
  m_oPlank.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_BOTTOMCENTER);
  m_oNameBox.SetTextAlign(T2GUIFont::TextAlign_Right);
  m_oScoreTicker.SetAttachment(T2GUIATTACHMENT_MIDDLERIGHT, T2GUIATTACHMENT_MIDDLERIGHT);
  m_oNameBox.SetAttachment(T2GUIATTACHMENT_BOTTOMRIGHT, T2GUIATTACHMENT_BOTTOMRIGHT);
  if (m_iFlags & FLAGS_STOPWATCH)
  {
    m_oScoreTicker.SetTransform(-fHolderW, -1.0f, 0.0f);
    m_oNameBox.SetTransform(fHolderW * -0.85f, a_fPictureHeight * 0.25f, 0.0f);
    m_oStopwatchHolder.SetTransform(0.0f, fHolderH * 0.12f, 0.0f);
    m_oPanel.SetTransform(m_oPlank.GetWidth() * -0.05f, 0.0f, 0.0f);
  }
  else
  {
    m_oNameBox.SetTransform(-a_fPictureWidth, a_fPictureHeight * -0.25f, 0.0f);
    m_oScoreTicker.SetTransform(a_fPictureWidth * -0.75f, -1.0f, 0.0f);
  }
  m_oPanel.SetAttachment(T2GUIATTACHMENT_TOPRIGHT, T2GUIATTACHMENT_TOPRIGHT);
  m_oStopwatchHolder.SetAttachment(T2GUIATTACHMENT_MIDDLERIGHT, T2GUIATTACHMENT_MIDDLERIGHT);
  m_oPicture.MirrorUVs();
}

void AGUI2Portrait::Layout(TINT32 a_iFlags)
{
  m_iFlags = a_iFlags;
  const TFLOAT fPictureW = m_oPicture.GetWidth(), fPictureH = m_oPicture.GetHeight();
  if (a_iFlags & FLAGS_LEFT) LayoutLeft(fPictureW, fPictureH);
  if (a_iFlags & FLAGS_RIGHT) LayoutRight(fPictureW, fPictureH);
  // Runs after the panel took its size and its shift from the plank, so neither includes these 10
  // %: wood 200 and picture 100 give a plank of 250, widened to 300, which the panel copies, and
  // then to 330.
  if ((a_iFlags & FLAGS_STOPWATCH) && !(a_iFlags & FLAGS_TWO_DIGITS)) m_oPlank.SetWidth(m_oPlank.GetWidth() * 1.1f);
  GetTransform().Scale(0.75f, 0.75f);
}

void AGUI2Portrait::SetupStopwatch()
{
  m_oStopwatch.SetAlpha(1.0f);
  m_oStopwatch.GetTransform().SetIdentity();
  m_oStopwatch.GetTransform().Scale(0.75f, 0.75f);
  // The picture is a child of the stopwatch; 0.75 x 1.3333334 is 1, so it keeps its size inside
  // the shrunken watch.
  m_oPicture.GetTransform().Scale(1.3333334f, 1.3333334f);
  m_oPicture.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
  AGUI2Sections::Apply(m_oClockFace, "clockred");
  m_oClockFace.SetAlpha(0.75f);
  m_oClockFace.GetTransform().Scale(1.1f, 1.1f);
  SetupClockPie(m_oStopwatch.GetWidth(), m_oStopwatch.GetWidth());
}

void AGUI2Portrait::SetupClockPie(TFLOAT a_fWidth, TFLOAT a_fHeight)
{
  m_fSectorWidth = a_fWidth;
  m_fSectorHeight = a_fHeight;
  T2GUIMaterial* pMaterial = AGUI2Sections::Material(AGUI2Sections::Find("clockyellow"));
  for (T2GUIPolygon* pSector : {&m_oSecondHalf, &m_oFirstHalf})
  {
    if (!pSector->GetVertices()) pSector->Create(5);
    pSector->SetMaterial(pMaterial);
    pSector->SetAlpha(SECTOR_ALPHA);
  }
  m_oPicture.AddChildTail(m_oFirstHalf);
  m_oPicture.AddChildTail(m_oSecondHalf);
  m_fTotalTime = 1.0f;
  // One of one is a full clock. The sector size must be set by now, as SetTime places the vertices
  // with it.
  SetTime(1.0f);
}

// Unlinks without freeing: the parts are members and live on with the portrait. The plank stays
// under the panel and the sectors under the picture.
void AGUI2Portrait::RemoveElements()
{
  m_oScoreTicker.RemoveSelf();
  m_oNameBox.RemoveSelf();
  m_oPicture.RemoveSelf();
  m_oPanel.RemoveSelf();
  m_oStopwatch.RemoveSelf();
  m_oStopwatchHolder.RemoveSelf();
  m_oClockFace.RemoveSelf();
}

AGUI2ScoreTicker* AGUI2Portrait::SetScore(TINT32 a_iScore)
{
  m_oScoreTicker.SetScore(a_iScore);
  // Create left the ticker disabled, and its Tick rolls no drum until it is enabled.
  m_oScoreTicker.SetEnabled(TTRUE);
  return &m_oScoreTicker;
}

void AGUI2Portrait::SetName(const TWCHAR* a_wszName)
{
  T2String16::Format(m_wszName, NAME_SIZE, u"%s", a_wszName ? a_wszName : u"");
  T2GUIFont* pFont = T2GUIFontManager::FindFont("Rekord26");
  // Made anew at the text's own width in place of the width chosen in Create; without a font the
  // width is 0.
  m_oNameBox.Create(pFont, pFont ? pFont->GetTextWidth(m_wszName, 1.0f) : 0.0f);
  m_oNameBox.SetText(m_wszName);
  m_oNameBox.SetScale(0.8f);
}

void AGUI2Portrait::SetNameColour(TFLOAT a_fRed, TFLOAT a_fGreen, TFLOAT a_fBlue)
{
  // Each channel is rounded down to a byte below an opaque alpha: (1, 0.5, 0) gives 0xFFFF7F00. A
  // value above 1 would spill into the neighbouring channel.
  m_oNameBox.SetColour(0xFF000000 + TUINT32(TMath::Floor(a_fRed * 255.0f)) * 0x10000 + TUINT32(TMath::Floor(a_fGreen * 255.0f)) * 0x100 +
                       TUINT32(TMath::Floor(a_fBlue * 255.0f)));
}

// Built up from identity on each call, so that angles replace one another instead of adding up.
void AGUI2Portrait::TurnStopwatch(TFLOAT a_fAngle)
{
  T2GUITransform& rTransform = m_oStopwatch.GetTransform();
  rTransform.SetIdentity();
  rTransform.Scale(0.75f, 0.75f);
  rTransform.Rotate(a_fAngle);
}

void AGUI2Portrait::SetTime(TFLOAT a_fTimeLeft)
{
  if (!(m_iFlags & FLAGS_STOPWATCH)) return;
  // Comes first, because the cue and the fraction below are read back from m_oFace.
  m_oFace.SetTimeLeft(a_fTimeLeft, m_fTotalTime);
  const TINT32 iCue = m_oFace.GetStageCue();
  if (iCue == AGUI2ClockFace::CUE_NONE) SetSectorColour(AGUI2ClockFace::COLOUR_GREEN);
  // Green is set on each call without a cue, yellow and red only when EnterStage reports true. The
  // first swing happens here; Tick goes on with the later ones.
  if (m_oFace.EnterStage(iCue))
  {
    TurnStopwatch(m_oFace.GetShakeAngle());
    m_oFace.ToggleShake();
    if (iCue == AGUI2ClockFace::CUE_WARNING)
      SetSectorColour(AGUI2ClockFace::COLOUR_YELLOW);
    else if (iCue == AGUI2ClockFace::CUE_URGENT)
      SetSectorColour(AGUI2ClockFace::COLOUR_RED);
  }
  AGUI2ClockFace::SetSectorUVs(m_oFirstHalf, m_oSecondHalf, m_oFace.GetFraction());
  AGUI2ClockFace::PlaceVertices(m_oFirstHalf, m_fSectorWidth * 1.02f, m_fSectorHeight * 1.02f);
  AGUI2ClockFace::PlaceVertices(m_oSecondHalf, m_fSectorWidth * 1.02f, m_fSectorHeight * 1.02f);
}

void AGUI2Portrait::SetClockVisible(TBOOL a_bVisible)
{
  m_oFirstHalf.SetVisible(a_bVisible);
  m_oSecondHalf.SetVisible(a_bVisible);
}

// Turning it off stops the swings in Tick but leaves the watch at its present angle; ResetClock
// turns it upright.
void AGUI2Portrait::SetStopwatchActive(TBOOL a_bActive)
{
  m_bShakeEnabled = a_bActive;
  SetClockVisible(a_bActive);
}

void AGUI2Portrait::ResetClock(TBOOL a_bResetScore)
{
  m_oFace.StopCue();
  SetSectorColour(AGUI2ClockFace::COLOUR_GREEN);
  m_oFace.ResetShake();
  TurnStopwatch(0.0f);
  m_oFace.SetCue(AGUI2ClockFace::CUE_NONE);
  // The ticker's Reset hides the numbers too; the next SetScore brings them back, even for a score
  // of 0.
  if (a_bResetScore) m_oScoreTicker.Reset();
}

void AGUI2Portrait::SetSectorAlpha(TFLOAT a_fAlpha)
{
  m_oFirstHalf.SetAlpha(a_fAlpha);
  m_oSecondHalf.SetAlpha(a_fAlpha);
}

void AGUI2Portrait::FadeClock(TFLOAT a_fStartAlpha, TFLOAT a_fTargetAlpha, TFLOAT a_fDuration)
{
  m_fFadeStartAlpha = a_fStartAlpha;
  m_fFadeTargetAlpha = a_fTargetAlpha;
  m_fFadeDuration = a_fDuration;
  SetSectorAlpha(a_fStartAlpha);
  m_fFadeElapsed = 0.0f;
  m_bFading = TTRUE;
}

// The time is added after the alpha is set, so the first tick shows the start. Fading 1 to 0 over
// 0.5 s with ticks of 0.25 s gives 1, 0.5, 0, and the tick after that ends the fade.
void AGUI2Portrait::TickFade(TFLOAT a_fDeltaTime)
{
  if (!m_bFading) return;
  // A fade without duration is at its end at once.
  const TFLOAT fProgress = m_fFadeDuration > 0.0f ? (m_fFadeElapsed < m_fFadeDuration ? m_fFadeElapsed / m_fFadeDuration : 1.0f) : 1.0f;
  SetSectorAlpha(m_fFadeStartAlpha + (m_fFadeTargetAlpha - m_fFadeStartAlpha) * fProgress);
  if (m_fFadeElapsed > m_fFadeDuration)
  {
    SetSectorAlpha(m_fFadeTargetAlpha);
    m_bFading = TFALSE;
  }
  m_fFadeElapsed += a_fDeltaTime;
}

void AGUI2Portrait::Tick(TFLOAT a_fDeltaTime)
{
  TickFade(a_fDeltaTime);
  if (m_bShakeEnabled)
  {
    switch (m_oFace.TickShake(a_fDeltaTime))
    {
      case AGUI2ClockFace::SHAKE_UPRIGHT: TurnStopwatch(0.0f); break;
      case AGUI2ClockFace::SHAKE_SWING:
        TurnStopwatch(m_oFace.GetShakeAngle());
        m_oFace.ToggleShake();
        break;
      default: break;
    }
  }
  T2GUIElement::Tick(a_fDeltaTime);
}
