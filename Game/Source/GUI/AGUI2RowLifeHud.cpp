/*
 * Draws lives as a row of glasses and plays the shattering of lost ones. Each slot stacks three
 * sprites at one place: the whole glass, the broken glass and the shattering one. SetLives
 * switches the slots at once, whereas ChangeLives marks a lost slot in m_uBreakingMask and leaves
 * it to Update to run the frames and swap the glasses. Update therefore has to be called
 * regularly, and after Create, which looks up the frames.
 */
#include "GUI/AGUI2RowLifeHud.h"

#include "GUI/AGUI2Sections.h"
#include "Math/TMath.h"

#include <initializer_list>

using namespace Vorlen;

namespace {

TINT32 RowLifeHudClampSlots(TINT32 a_iCount)
{
  return a_iCount < 0 ? 0 : a_iCount > AGUI2RowLifeHud::MAX_SLOTS ? AGUI2RowLifeHud::MAX_SLOTS : a_iCount;
}

}  // namespace

AGUI2RowLifeHud::AGUI2RowLifeHud()
    : m_bCreated(TFALSE), m_iLives(0), m_uBreakingMask(0), m_afBreakTimers{}, m_apBreakFrames(TNULL), m_fScale(1.0f), m_iMaxLives(0)
{
}

AGUI2RowLifeHud::~AGUI2RowLifeHud()
{
  // The sections in the table are looked up, not owned, so the array alone is freed.
  delete[] m_apBreakFrames;
  for (TINT32 i = 0; i < MAX_SLOTS; i++)
  {
    m_aBreaking[i].RemoveSelf();
    m_aIcons[i].RemoveSelf();
    m_aBroken[i].RemoveSelf();
  }
  m_oPlank.RemoveSelf();
}

void AGUI2RowLifeHud::Create(T2GUIElement* a_pParent, T2GUIATTACHMENT a_eAnchor, T2GUIATTACHMENT a_ePivot, TINT32 a_iMaxLives, const char* a_szIcon,
                             TFLOAT a_fScale, TFLOAT a_fOffsetY, TBOOL a_bUnscaledGlass)
{
  m_fScale = a_fScale;
  m_iMaxLives = RowLifeHudClampSlots(a_iMaxLives);
  m_bCreated = TTRUE;
  AGUI2Sections::Apply(m_oPlank, "Score_Wood");
  m_oPlank.SetAttachment(a_eAnchor, a_ePivot);
  m_oPlank.SetTranslation(0.0f, a_fOffsetY);
  if (a_pParent) a_pParent->AddChildTail(m_oPlank);

  T2GUITextureSection* pIcon = AGUI2Sections::Find(a_szIcon);
  T2GUITextureSection* pBroken = AGUI2Sections::Find("Tap_Broken_Glass");
  const TFLOAT fAmplitude = AGUI2Sections::Width(pIcon) / 8.0f;
  const TFLOAT fBrokenScale = a_bUnscaledGlass ? 1.0f : a_fScale;
  TFLOAT fX = 5.0f;
  for (TINT32 i = 0; i < m_iMaxLives; i++)
  {
    // The absolute sine is 0, 1, 0, 1, 0 over the slots, a zigzag: an icon 64 wide gives y of -8,
    // 0, -8, 0, -8.
    const TFLOAT fY = TMath::Abs(TMath::Sin(TFLOAT(i) * TMath::HALF_PI)) * fAmplitude - 8.0f;
    m_aIcons[i].SetDimensions(AGUI2Sections::Width(pIcon) * a_fScale, AGUI2Sections::Height(pIcon) * a_fScale);
    m_aIcons[i].SetTextureSection(pIcon);
    for (T2GUIRectangle* pSprite : {&m_aBroken[i], &m_aBreaking[i]})
    {
      pSprite->SetDimensions(AGUI2Sections::Width(pBroken) * fBrokenScale, AGUI2Sections::Height(pBroken) * fBrokenScale);
      pSprite->SetTextureSection(pBroken);
      pSprite->Hide();
    }
    for (T2GUIRectangle* pSprite : {&m_aIcons[i], &m_aBroken[i], &m_aBreaking[i]})
    {
      pSprite->SetTransform(fX, fY, 0.0f);
      pSprite->SetAttachment(T2GUIATTACHMENT_MIDDLELEFT, T2GUIATTACHMENT_MIDDLELEFT);
    }
    // The shattering sprite over the glass, the glass over the broken glass.
    m_oPlank.AddChildHead(m_aBreaking[i]);
    m_oPlank.AddChildHead(m_aIcons[i]);
    m_oPlank.AddChildHead(m_aBroken[i]);
    // Spaced by the icon's height: 100 at scale 1 puts the slots at 5, 65 and 125, and three slots
    // end with a plank 195 wide.
    fX += AGUI2Sections::Height(pIcon) * a_fScale * 0.55f + 5.0f;
  }
  SetLives(m_iLives, TFALSE);
  m_oPlank.SetWidth(fX + 10.0f);
  static const char* const s_aszFrames[NUM_BREAK_FRAMES] = {"Break_Glass_01", "Break_Glass_02", "Break_Glass_03", "Break_Glass_04"};
  delete[] m_apBreakFrames;
  m_apBreakFrames = new T2GUITextureSection*[NUM_BREAK_FRAMES];
  for (TINT32 i = 0; i < NUM_BREAK_FRAMES; i++) m_apBreakFrames[i] = AGUI2Sections::Find(s_aszFrames[i]);
}

void AGUI2RowLifeHud::SetLives(TINT32 a_iLives, TBOOL a_bHideEmpty)
{
  m_iLives = RowLifeHudClampSlots(a_iLives);
  for (TINT32 i = 0; i < MAX_SLOTS; i++)
  {
    const TBOOL bFull = i < m_iLives;
    m_aIcons[i].SetVisible(bFull);
    m_aBroken[i].SetVisible(!bFull && !a_bHideEmpty);
  }
}

void AGUI2RowLifeHud::ChangeLives(TINT32 a_iDelta)
{
  for (TINT32 i = 0; i < a_iDelta; i++)
    if (m_iLives < MAX_SLOTS && m_iLives < m_iMaxLives) SetLives(m_iLives + 1, TFALSE);
  // The count drops at once, but the whole glass stays until Update reaches frame 1.
  for (TINT32 i = 0; i < -a_iDelta; i++)
  {
    m_iLives--;
    TINT32 iSlot = m_iLives;
    if (iSlot >= 0)
      m_uBreakingMask |= TUINT8(1u << iSlot);
    else
    {
      m_iLives = 0;
      iSlot = 0;
    }
    m_afBreakTimers[iSlot] = 0.0f;
    m_aBreaking[iSlot].Show();
  }
}

void AGUI2RowLifeHud::Update(TFLOAT a_fDeltaTime)
{
  for (TINT32 i = 0; i < MAX_SLOTS; i++)
  {
    if (!IsBreaking(i)) continue;
    // The life was regained while its glass was breaking, so the animation is dropped.
    if (i < m_iLives)
    {
      m_uBreakingMask &= TUINT8(~(1u << i));
      m_aBreaking[i].Hide();
      m_aBroken[i].Hide();
      continue;
    }
    // Ten frames a second: the whole glass goes at 0.1 s, the broken one appears at 0.3 s, and at
    // 0.4 s the animation ends, with the index held at the table's last entry, 3.
    m_afBreakTimers[i] += 10.0f * a_fDeltaTime;
    TINT32 iFrame = TINT32(m_afBreakTimers[i]);
    if (iFrame == 1 || iFrame == 2) m_aIcons[i].Hide();
    if (iFrame >= 3) m_aBroken[i].Show();
    if (iFrame > 3)
    {
      m_uBreakingMask &= TUINT8(~(1u << i));
      iFrame = 3;
      m_aBreaking[i].Hide();
    }
    if (m_apBreakFrames) m_aBreaking[i].SetTextureSection(m_apBreakFrames[iFrame]);
  }
}
