/*
 * Runs speech bubbles through a small state machine and writes their texts to the log. ShowDialog,
 * SkipDialog and CloseDialog change a bubble's state on request, while OnUpdate moves the timed
 * states on: opening, typing, the pause after typing, and closing. Shown and hidden bubbles wait
 * for the next call. ShowBubble and FadeOutAll start a change and report whether it is over, so a
 * caller repeats them until they return true, with OnUpdate running in between.
 */
#include "Units/ASpeechDialogManager.h"

#include "Vorlen/T2String16.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(ASpeechDialogManager, TTask, 0, 1)

namespace {

// Nothing is drawn yet: the bubbles' texts go to the log (as 8-bit text).
void SpeechDialogLog(const char* a_szWhat, const TWCHAR* a_wszName, const TWCHAR* a_wszText)
{
  char szName[ASpeechDialogManager::NAME_SIZE];
  char szText[ASpeechDialogManager::TEXT_SIZE];
  TINT32 i = 0;
  // The bound keeps one byte for the terminator, a null string logs as empty, and characters from
  // 128 up become '?'.
  for (; a_wszName && a_wszName[i] && i < ASpeechDialogManager::NAME_SIZE - 1; i++) szName[i] = a_wszName[i] < 128 ? char(a_wszName[i]) : '?';
  szName[i] = 0;
  for (i = 0; a_wszText && a_wszText[i] && i < ASpeechDialogManager::TEXT_SIZE - 1; i++) szText[i] = a_wszText[i] < 128 ? char(a_wszText[i]) : '?';
  szText[i] = 0;
  TUtil::Log(TUtil::LogType_Info, "[speech] %s: %s: %s\n", a_szWhat, szName, szText);
}

}  // namespace

TBOOL ASpeechDialogManager::OnUpdate(TFLOAT a_fDeltaTime)
{
  for (Bubble& rBubble : m_aBubbles) UpdateBubble(rBubble, a_fDeltaTime);
  return TTRUE;
}

// Handles one state per call, so time left over when a state ends is not carried into the next
// one.
void ASpeechDialogManager::UpdateBubble(Bubble& a_rBubble, TFLOAT a_fDeltaTime)
{
  switch (a_rBubble.m_eState)
  {
    case STATE_OPENING:
      a_rBubble.m_fScale += FADE_RATE * a_fDeltaTime;
      if (a_rBubble.m_fScale < 1.0f) return;
      a_rBubble.m_fScale = 1.0f;
      a_rBubble.m_fTimer = 0.0f;
      // An empty text has nothing to type, so the bubble is at once ready for the next line.
      a_rBubble.m_eState = a_rBubble.m_wszText[0] ? STATE_TYPING : STATE_SHOWN;
      return;
    case STATE_TYPING:
    {
      a_rBubble.m_fTimer += a_fDeltaTime;
      const TINT32 iLength = TINT32(T2String16::Length(a_rBubble.m_wszText));
      // A long frame types several characters and keeps the remainder: 0.12 s from a zero timer
      // types two and leaves 0.02 s, so typing speed does not depend on the frame rate.
      while (a_rBubble.m_fTimer >= TYPE_TIME && a_rBubble.m_iShown < iLength)
      {
        a_rBubble.m_fTimer -= TYPE_TIME;
        a_rBubble.m_iShown++;
      }
      if (a_rBubble.m_iShown < iLength) return;
      a_rBubble.m_fTimer = 0.0f;
      a_rBubble.m_eState = STATE_TYPED;
      return;
    }
    case STATE_TYPED:
      a_rBubble.m_fTimer += a_fDeltaTime;
      if (a_rBubble.m_fTimer >= TYPED_PAUSE) a_rBubble.m_eState = STATE_SHOWN;
      return;
    case STATE_CLOSING:
      a_rBubble.m_fScale -= FADE_RATE * a_fDeltaTime;
      if (a_rBubble.m_fScale > 0.0f) return;
      // A fresh Bubble is in STATE_FREE with no id, unit or text, which makes the slot available
      // again.
      a_rBubble = Bubble();
      return;
    default: return;
  }
}

// Empties both buffers first, so a null argument leaves an empty string, and restarts the typing
// count. State and scale are left to the caller.
void ASpeechDialogManager::SetText(Bubble& a_rBubble, const TWCHAR* a_wszName, const TWCHAR* a_wszText)
{
  a_rBubble.m_wszName[0] = 0;
  a_rBubble.m_wszText[0] = 0;
  if (a_wszName) T2String16::CopySafe(a_rBubble.m_wszName, a_wszName, NAME_SIZE);
  if (a_wszText) T2String16::CopySafe(a_rBubble.m_wszText, a_wszText, TEXT_SIZE);
  a_rBubble.m_iShown = 0;
  a_rBubble.m_fTimer = 0.0f;
}

// Picks a bubble that is ready for a new line, else a free one. With the single bubble still
// opening, typing, pausing or closing, the call is dropped, and a later IsDialogShown for the new
// id is true because no bubble carries it.
void ASpeechDialogManager::ShowDialog(const TWCHAR* a_wszName, const TWCHAR* a_wszText, AUnit* a_pUnit, TINT32 a_iId, TBOOL a_bHidden)
{
  Bubble* pBubble = TNULL;
  for (Bubble& rBubble : m_aBubbles)
    if (rBubble.m_eState == STATE_SHOWN || rBubble.m_eState == STATE_HIDDEN)
    {
      pBubble = &rBubble;
      break;
    }
  // Taken before the search for a free bubble, because only a reused bubble at full scale may skip
  // the opening. One that was hidden from the start still has scale 0, so its next visible line
  // opens it.
  const TBOOL bReused = pBubble != TNULL;
  for (TINT32 i = 0; !pBubble && i < NUM_BUBBLES; i++)
    if (m_aBubbles[i].m_eState == STATE_FREE) pBubble = &m_aBubbles[i];
  if (!pBubble) return;
  SetText(*pBubble, a_wszName, a_wszText);
  if (a_wszText) SpeechDialogLog(a_bHidden ? "hidden line" : "line", pBubble->m_wszName, pBubble->m_wszText);
  pBubble->m_iId = a_iId;
  pBubble->m_pUnit = a_pUnit;
  if (a_bHidden)
  {
    pBubble->m_eState = STATE_HIDDEN;
    // The whole text counts as typed, since OnUpdate does nothing for a hidden bubble.
    pBubble->m_iShown = TINT32(T2String16::Length(pBubble->m_wszText));
  }
  else if (bReused && pBubble->m_fScale >= 1.0f)
    pBubble->m_eState = pBubble->m_wszText[0] ? STATE_TYPING : STATE_SHOWN;
  else
  {
    pBubble->m_fScale = 0.0f;
    pBubble->m_eState = STATE_OPENING;
  }
}

ASpeechDialogManager::Bubble* ASpeechDialogManager::Find(TINT32 a_iId)
{
  // Free bubbles are skipped because their default id 0 would match a search for 0. An open bubble
  // emptied by CloseDialog, or opened by ShowBubble, does match 0.
  for (Bubble& rBubble : m_aBubbles)
    if (rBubble.m_eState != STATE_FREE && rBubble.m_iId == a_iId) return &rBubble;
  return TNULL;
}

const ASpeechDialogManager::Bubble* ASpeechDialogManager::FindBubble(TINT32 a_iId) const
{
  // The cast only lets both versions share one search; Find changes nothing.
  return const_cast<ASpeechDialogManager*>(this)->Find(a_iId);
}

TBOOL ASpeechDialogManager::IsDialogShown(TINT32 a_iId) const
{
  const Bubble* pBubble = FindBubble(a_iId);
  // A missing bubble counts as shown, so a caller waiting for a line that was dropped or closed
  // does not wait forever.
  return !pBubble || pBubble->m_eState == STATE_SHOWN || pBubble->m_eState == STATE_HIDDEN;
}

TBOOL ASpeechDialogManager::SkipDialog(TINT32 a_iId)
{
  Bubble* pBubble = Find(a_iId);
  if (!pBubble) return TTRUE;
  switch (pBubble->m_eState)
  {
    case STATE_TYPING:
      SpeechDialogLog("line completed", pBubble->m_wszName, pBubble->m_wszText);
      pBubble->m_iShown = TINT32(T2String16::Length(pBubble->m_wszText));
      pBubble->m_fTimer = 0.0f;
      // Goes through the pause rather than straight to shown, so a second skip right after this
      // one still returns false until TYPED_PAUSE has run out.
      pBubble->m_eState = STATE_TYPED;
      return TFALSE;
    case STATE_SHOWN:
    case STATE_HIDDEN: return TTRUE;
    default: return TFALSE;
  }
}

void ASpeechDialogManager::CloseDialog(TINT32 a_iId)
{
  Bubble* pBubble = Find(a_iId);
  if (!pBubble) return;
  SpeechDialogLog("line over", pBubble->m_wszName, pBubble->m_wszText);
  SetText(*pBubble, TNULL, TNULL);
  pBubble->m_iId = 0;
  pBubble->m_pUnit = TNULL;
  // Opening and closing bubbles keep their state so the fade runs to its end; with the text now
  // empty, an opening one goes straight to shown. Typing and typed ones are cut short here.
  if (pBubble->m_eState != STATE_HIDDEN && pBubble->m_eState != STATE_OPENING && pBubble->m_eState != STATE_CLOSING) pBubble->m_eState = STATE_SHOWN;
}

TBOOL ASpeechDialogManager::ShowBubble()
{
  TBOOL bOpen = TFALSE;
  for (const Bubble& rBubble : m_aBubbles) bOpen = bOpen || rBubble.m_eState != STATE_FREE;
  if (!bOpen)
  {
    TUtil::Log(TUtil::LogType_Info, "[speech] a bubble opens\n");
    // Id 0 and no unit mark a bubble that belongs to no conversation; ShowDialog can reuse it once
    // it is open.
    ShowDialog(TNULL, TNULL, TNULL, 0, TFALSE);
  }
  for (const Bubble& rBubble : m_aBubbles)
    if (rBubble.m_eState == STATE_OPENING) return TFALSE;
  return TTRUE;
}

TBOOL ASpeechDialogManager::FadeOutAll()
{
  TBOOL bOpen = TFALSE;
  for (Bubble& rBubble : m_aBubbles)
  {
    if (rBubble.m_eState == STATE_FREE) continue;
    bOpen = TTRUE;
    if (rBubble.m_eState == STATE_HIDDEN)
      rBubble = Bubble();
    else if (rBubble.m_eState != STATE_CLOSING)
    {
      TUtil::Log(TUtil::LogType_Info, "[speech] a bubble fades out\n");
      rBubble.m_eState = STATE_CLOSING;
    }
  }
  // Tells what was open on entry, so even when the last hidden bubble ended just now the answer is
  // false, and true comes with the next call.
  return !bOpen;
}
