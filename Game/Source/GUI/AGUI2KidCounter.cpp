/*
 * Shows a count as a grid of twenty entries, five to a row, each with an off and an on icon at the
 * same place. SetMode and SetCapacity choose the entries in use and reset the shown count;
 * SetTarget records the wanted count, and Update rolls the shown count towards it while easing the
 * icons. Lit and size changes only start timers, so nothing moves without Update. Create comes
 * first, as it builds the entries and finds the sections that SetMode swaps.
 */
#include "GUI/AGUI2KidCounter.h"

#include <cmath>

#include "GUI/AGUI2Sections.h"
#include "GUI/T2GUIFontManager.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

const TFLOAT KID_COUNTER_PI = 3.14159265358979f;

TINT32 KidCounterLength(const TWCHAR* a_wszText)
{
  TINT32 iLength = 0;
  while (a_wszText && a_wszText[iLength]) iLength++;
  return iLength;
}

}  // namespace

// Factors that make the overshooting eases end at 1. Sine peaks before 0.75 pi, so a lit icon
// swells to about 1.41 and settles back; the size ease overshoots by about 5 per cent.
const TFLOAT AGUI2KidCounter::ms_fLitEase = 1.0f / sinf(0.75f * KID_COUNTER_PI);
const TFLOAT AGUI2KidCounter::ms_fSizeEase = 1.0f / sinf(0.6f * KID_COUNTER_PI);

AGUI2KidCounter::AGUI2KidCounter()
    : m_pOnSection(TNULL),
      m_pSeekSection(TNULL),
      m_bCreated(TFALSE),
      m_fRollTime(0.0f),
      m_fOnScale(1.0f),
      m_iTarget(0),
      m_iShown(0),
      m_fIconSize(0.0f),
      m_iCapacity(10),
      m_iMode(0)
{
}

AGUI2KidCounter::~AGUI2KidCounter()
{
  if (m_bCreated) RemoveSelf();
}

void AGUI2KidCounter::Create(T2GUIElement* a_pParent)
{
  if (m_bCreated) return;
  SetDimensions(136.0f, 72.0f);
  SetAttachment(T2GUIATTACHMENT_BOTTOMRIGHT, T2GUIATTACHMENT_BOTTOMRIGHT);
  SetTransform(a_pParent ? -a_pParent->GetWidth() / 64.0f : 0.0f, 0.0f, 0.0f);
  if (a_pParent) a_pParent->AddChildTail(*this);
  m_pOnSection = AGUI2Sections::FindIfOpen("Kester_on");
  m_pSeekSection = AGUI2Sections::FindIfOpen("Kester_Kid_Seeking");
  T2GUITextureSection* pOffSection = AGUI2Sections::FindIfOpen("Kester_off");
  m_fIconSize = 32.0f;
  for (TINT32 i = 0; i < NUM_ENTRIES; i++)
  {
    Entry& rEntry = m_aEntries[i];
    rEntry.m_oOff.SetTextureSection(pOffSection);
    rEntry.m_oOff.SetDimensions(32.0f, 32.0f);
    rEntry.m_oOn.SetTextureSection(m_pOnSection);
    rEntry.m_oOn.SetDimensions(0.0f, 0.0f);
    AddChildTail(rEntry.m_oOff);
    AddChildTail(rEntry.m_oOn);
    rEntry.m_oOff.Hide();
    rEntry.m_oOn.Hide();
    rEntry.m_fOnTimer = rEntry.m_fSizeTimer = 0.0f;
    rEntry.m_fOnTarget = rEntry.m_fSizeTarget = 0.0f;
    rEntry.m_fOnFrom = rEntry.m_fSizeFrom = 0.0f;
    // Starts the growth to full size. The off icon stays 32 wide until PlaceEntry has spaced the
    // entry by that width; both icons are then set to 0 so that they grow from nothing.
    if (m_fIconSize != 0.0f) SetEntrySize(rEntry, m_fIconSize);
    rEntry.m_iIndex = i;
    // Entries 15 to 19 are the bottom row (row 0), 0 to 4 the top (row 3).
    const TINT32 iRow = 3 - i / 5;
    rEntry.m_fRowY = (0.25f - TFLOAT(iRow)) * 32.0f;
    PlaceEntry(rEntry);
    rEntry.m_oOff.SetDimensions(0.0f, 0.0f);
    rEntry.m_oOn.SetDimensions(0.0f, 0.0f);
  }
  m_oLabel.Create(T2GUIFontManager::FindFont("rekord26"), 0.0f);
  m_oLabel.SetText(u"");
  m_oLabel.SetScale(0.7f);
  m_oLabel.SetColour(0xFFFFC800u);
  m_oLabel.SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_BOTTOMCENTER);
  AddChildTail(m_oLabel);
  m_bCreated = TTRUE;
}

void AGUI2KidCounter::Init(TINT32 a_iMode, TINT32 a_iCapacity)
{
  SetMode(a_iMode, a_iCapacity);
  // One step of 1000 s outlasts the timers and the roll of the count, so the display starts
  // settled.
  Update(1000.0f);
}

void AGUI2KidCounter::SetMode(TINT32 a_iMode, TINT32 a_iCapacity)
{
  Entry& rSeeker = m_aEntries[SEEKER_ENTRY];
  // Undoes the seeking picture that mode 3 puts on this entry.
  rSeeker.m_oOn.SetTextureSection(m_pOnSection);
  switch (a_iMode)
  {
    case 1: m_fIconSize = 50.0f; break;
    case 2: m_fIconSize = 31.99f; break;
    case 3:
      m_fIconSize = 100.0f;
      a_iCapacity = 1;
      rSeeker.m_oOn.SetTextureSection(m_pSeekSection);
      break;
    default: m_fIconSize = 32.0f; break;
  }
  // Set before SetCapacity, which reads the mode through IsEntryInUse.
  m_iMode = a_iMode;
  SetCapacity(a_iCapacity);
}

TBOOL AGUI2KidCounter::IsEntryInUse(TINT32 a_iIndex) const
{
  if (m_iMode == 3) return a_iIndex == SEEKER_ENTRY;
  // Up to 10 entries fill from the end: a capacity of 7 uses 13 to 19. Above 10 they fill from the
  // start: 12 uses 0 to 11. FirstEntryInUse must keep to the same split.
  if (m_iCapacity <= 10) return a_iIndex >= NUM_ENTRIES - m_iCapacity && a_iIndex < NUM_ENTRIES;
  return a_iIndex >= 0 && a_iIndex < m_iCapacity;
}

TINT32 AGUI2KidCounter::FirstEntryInUse() const
{
  if (m_iMode == 3) return SEEKER_ENTRY;
  return m_iCapacity <= 10 ? NUM_ENTRIES - m_iCapacity : 0;
}

void AGUI2KidCounter::SetCapacity(TINT32 a_iCapacity)
{
  m_iCapacity = a_iCapacity < 1 ? 1 : (a_iCapacity > NUM_ENTRIES ? NUM_ENTRIES : a_iCapacity);
  if (m_iTarget > m_iCapacity) m_iTarget = m_iCapacity;
  for (TINT32 i = 0; i < NUM_ENTRIES; i++)
  {
    const TBOOL bInUse = IsEntryInUse(i);
    // Lit before size, because SetEntryLit divides the drawn width by the size target it was drawn
    // for.
    SetEntryLit(m_aEntries[i], bInUse ? 1.0f : 0.0f);
    SetEntrySize(m_aEntries[i], bInUse ? m_fIconSize : 0.0f);
  }
  // Outside mode 3 this turns the entries off again and sets the shown count to 0, so Update rolls
  // up to the target afresh.
  ShowCount(0);
}

void AGUI2KidCounter::SetTarget(TINT32 a_iTarget)
{
  if (a_iTarget == m_iTarget) return;
  m_iTarget = a_iTarget;
  m_fOnScale = 1.0f;
}

void AGUI2KidCounter::SetLabel(const TWCHAR* a_wszText)
{
  const TINT32 iLength = KidCounterLength(a_wszText);
  m_oLabel.SetScale(iLength > 12 ? 0.4f : (iLength >= 10 ? 0.6f : 0.7f));
  m_oLabel.SetTextAndFitWidth(a_wszText);
}

void AGUI2KidCounter::ShowCount(TINT32 a_iCount)
{
  if (a_iCount > m_iCapacity) a_iCount = m_iCapacity;
  if (m_iMode == 3)
  {
    for (TINT32 i = 0; i < NUM_ENTRIES; i++) SetEntryLit(m_aEntries[i], i == SEEKER_ENTRY ? 1.0f : 0.0f);
    m_iShown = 1;
    return;
  }
  const TINT32 iFirst = FirstEntryInUse();
  // With 7 entries in use and a count of 3, entries 13, 14 and 15 light up.
  for (TINT32 i = 0; i < NUM_ENTRIES; i++)
    SetEntryLit(m_aEntries[i], IsEntryInUse(i) && i - iFirst < a_iCount ? 1.0f : 0.0f);
  m_iShown = a_iCount;
}

void AGUI2KidCounter::SetIconSize(TFLOAT a_fSize)
{
  m_fIconSize = a_fSize;
  for (Entry& rEntry : m_aEntries) SetEntrySize(rEntry, a_fSize);
}

void AGUI2KidCounter::SetEntryLit(Entry& a_rEntry, TFLOAT a_fScale)
{
  // ShowCount calls this for all entries at each change; leaving here keeps a running ease from
  // starting over.
  if (a_fScale == a_rEntry.m_fOnTarget) return;
  // Starts from the fraction now drawn, so a change half-way does not jump: 16 wide of 32 gives
  // 0.5. The test avoids dividing by a size target of 0.
  a_rEntry.m_fOnFrom = a_rEntry.m_fSizeTarget != 0.0f ? a_rEntry.m_oOn.GetWidth() / a_rEntry.m_fSizeTarget : 0.0f;
  a_rEntry.m_fOnTimer = LIT_TIME;
  a_rEntry.m_fOnTarget = a_fScale;
  a_rEntry.m_oOn.Show();
}

void AGUI2KidCounter::SetEntrySize(Entry& a_rEntry, TFLOAT a_fSize)
{
  if (a_fSize == a_rEntry.m_fSizeTarget) return;
  a_rEntry.m_fSizeFrom = a_rEntry.m_oOn.GetWidth();
  a_rEntry.m_fSizeTimer = SIZE_TIME;
  a_rEntry.m_fSizeTarget = a_fSize;
  a_rEntry.m_oOff.Show();
}

void AGUI2KidCounter::PlaceEntry(Entry& a_rEntry)
{
  const TFLOAT fWidth = a_rEntry.m_oOff.GetWidth();
  TFLOAT fX = 0.0f;
  TFLOAT fY;
  if (m_iMode == 3)
    fY = -0.1f * fWidth;
  else
  {
    // Columns sit 0.7 of a width apart and so overlap: at 32 wide the first is at -44.8 and the
    // middle one at 0.
    fX = TFLOAT(a_rEntry.m_iIndex % 5 - 2) * 0.7f * fWidth;
    fY = a_rEntry.m_fRowY;
    // Above 10 the entries fill from the top row, so the grid moves down: 15 entries at 32 wide
    // shift by 16.
    if (m_iCapacity > 10) fY += fWidth * TFLOAT(m_iCapacity - 10) * 0.1f;
    // Larger icons rise by their excess: 50 wide moves up 18.
    if (fWidth > 32.0f) fY -= fWidth - 32.0f;
  }
  a_rEntry.m_oOff.SetTransform(fX, fY, 0.0f);
  a_rEntry.m_oOn.SetTransform(fX, fY, 0.0f);
}

void AGUI2KidCounter::UpdateEntry(Entry& a_rEntry, TFLOAT a_fDeltaTime)
{
  if (a_rEntry.m_fSizeTimer > 0.0f)
  {
    a_rEntry.m_fSizeTimer -= a_fDeltaTime;
    if (a_rEntry.m_fSizeTimer <= 0.0f)
    {
      a_rEntry.m_oOff.SetDimensions(a_rEntry.m_fSizeTarget, a_rEntry.m_fSizeTarget);
      PlaceEntry(a_rEntry);
      const TBOOL bVisible = a_rEntry.m_fSizeTarget > 0.1f;
      a_rEntry.m_oOff.SetVisible(bVisible);
      a_rEntry.m_oOn.SetVisible(bVisible);
    }
    else
    {
      const TFLOAT fT = (SIZE_TIME - a_rEntry.m_fSizeTimer) * 5.0f;
      // Growing overshoots, 0 to 32 peaking near 33.6 at fT = 0.83; shrinking uses a quarter sine,
      // which stays between the two sizes.
      TFLOAT fE = a_rEntry.m_fSizeTarget >= a_rEntry.m_fSizeFrom ? sinf(0.6f * KID_COUNTER_PI * fT) * ms_fSizeEase
                                                                  : sinf(KID_COUNTER_PI * 0.5f * fT);
      if (fE < 0.0f) fE = 0.0f;
      const TFLOAT fSize = a_rEntry.m_fSizeFrom + (a_rEntry.m_fSizeTarget - a_rEntry.m_fSizeFrom) * fE;
      a_rEntry.m_oOff.SetDimensions(fSize, fSize);
      PlaceEntry(a_rEntry);
    }
  }
  // Runs after the size part, which may just have shown the on icon; an unlit one is hidden again
  // here when its timer ends.
  if (a_rEntry.m_fOnTimer > 0.0f)
  {
    a_rEntry.m_fOnTimer -= a_fDeltaTime;
    if (a_rEntry.m_fOnTimer <= 0.0f)
    {
      const TFLOAT fSize = a_rEntry.m_fSizeTarget * a_rEntry.m_fOnTarget;
      a_rEntry.m_oOn.SetDimensions(fSize, fSize);
      a_rEntry.m_oOn.SetVisible(a_rEntry.m_fOnTarget > 0.1f);
    }
    else
    {
      TFLOAT fT = (LIT_TIME - a_rEntry.m_fOnTimer) * 3.3333333f;
      if (fT > 1.0f) fT = 1.0f;
      TFLOAT fE = a_rEntry.m_fOnTarget >= a_rEntry.m_fOnFrom ? sinf(0.75f * KID_COUNTER_PI * fT) * ms_fLitEase
                                                              : sinf(KID_COUNTER_PI * 0.5f * fT);
      if (fE < 0.0f) fE = 0.0f;
      const TFLOAT fSize = (a_rEntry.m_fOnFrom + (a_rEntry.m_fOnTarget - a_rEntry.m_fOnFrom) * fE) * a_rEntry.m_fSizeTarget;
      a_rEntry.m_oOn.SetDimensions(fSize, fSize);
    }
  }
}

void AGUI2KidCounter::Update(TFLOAT a_fDeltaTime)
{
  if (m_iShown != m_iTarget)
  {
    const TFLOAT fTime = a_fDeltaTime + m_fRollTime;
    // 20 steps a second: 0.12 s gives 2 steps, and the time left over is carried into the next
    // update.
    TINT32 iSteps = TINT32(fTime * 20.0f);
    m_fRollTime = fmodf(fTime, ROLL_STEP);
    TINT32 iShown = m_iShown;
    while (iSteps-- > 0 && iShown != m_iTarget) iShown += iShown < m_iTarget ? 1 : -1;
    ShowCount(iShown);
  }
  for (Entry& rEntry : m_aEntries) UpdateEntry(rEntry, a_fDeltaTime);
  if (m_iMode == 3)
  {
    Entry& rSeeker = m_aEntries[SEEKER_ENTRY];
    // Repeated each update, since the end of a size ease shows the off icon again; its width still
    // sets the layout.
    rSeeker.m_oOff.Hide();
    const TFLOAT fWidth = rSeeker.m_oOff.GetWidth();
    SetDimensions(2.5f * fWidth, 0.9f * fWidth + 8.0f);
    return;
  }
  // Measures an entry in use, as SetCapacity shrinks the others to 0. Ten entries at 32 wide give
  // 152 x 72.
  const Entry& rFirst = m_aEntries[FirstEntryInUse()];
  SetDimensions(4.5f * rFirst.m_oOff.GetWidth() + 8.0f, rFirst.m_oOff.GetHeight() * TFLOAT(m_iCapacity / 5) + 8.0f);
}
