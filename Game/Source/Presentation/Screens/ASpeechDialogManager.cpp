/*
 * Runs the speech box and the answer list as small state machines that OnUpdate moves on by the
 * frame time. The pool's one entry travels between a free and an active list. The calls fit
 * together in this order: OpenDialog until it answers true, ShowSpeech for a line, IsSpeechDone or
 * AdvanceSpeech until the line is done, EndSpeech, and at the end CloseAllDialogs until it answers
 * true. EndSpeech belongs before CloseAllDialogs, because it sets the box back to shown whatever
 * its state was.
 */
#include "Presentation/Screens/ASpeechDialogManager.h"

#include "GUI/T2GUIFont.h"
#include "GUI/T2GUI.h"
#include "GUI/T2GUIFontManager.h"
#include "GUI/T2GUITextureSectionManager.h"
#include "Units/Core/AUnit.h"
#include "Vorlen/T2String16.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(ASpeechDialogManager, TTask, 0, 1)

namespace {

// The box's lines also go to the log (as 8-bit text).
void SpeechDialogLog(const char* a_szWhat, const TWCHAR* a_wszName, const TWCHAR* a_wszText)
{
  char szName[ASpeechDialogManager::NAME_SIZE];
  char szText[ASpeechDialogManager::TEXT_SIZE];
  TINT32 i = 0;
  // A null name or text gives an empty string, and a character from 128 up is logged as '?'. One
  // place is kept for the terminator.
  for (; a_wszName && a_wszName[i] && i < ASpeechDialogManager::NAME_SIZE - 1; i++) szName[i] = a_wszName[i] < 128 ? char(a_wszName[i]) : '?';
  szName[i] = 0;
  for (i = 0; a_wszText && a_wszText[i] && i < ASpeechDialogManager::TEXT_SIZE - 1; i++) szText[i] = a_wszText[i] < 128 ? char(a_wszText[i]) : '?';
  szText[i] = 0;
  TUtil::Log(TUtil::LogType_Info, "[speech] %s: %s: %s\n", a_szWhat, szName, szText);
}

// The box is built and shown only in a GUI with its texture sections.
TBOOL SpeechDialogHasGUI()
{
  return T2GUI::GetContext() != TNULL && T2GUITextureSectionManager::IsOpen();
}

// The font of the lines: the named font with 8 more between its lines.
T2GUIFont* SpeechDialogCloneFont()
{
  // The found font is given back as soon as the clone exists; the clone belongs to the manager,
  // which deletes it. The result is null when the font or its definition is missing.
  T2GUIFont* pFont = T2GUIFontManager::FindFont(ASpeechDialogManager::FONT_NAME);
  T2GUIFont* pClone = pFont && pFont->GetFontDef() ? pFont->Clone() : TNULL;
  T2GUIFontManager::ReleaseFont(pFont);
  // The wider margin goes into the clone's definition. The sum is stored as a TINT8, so the named
  // font's margin may be at most 119 (119 + 8 = 127).
  if (pClone && pClone->GetFontDef())
    pClone->GetFontDef()->iLinesMargin = TINT8(pClone->GetFontDef()->iLinesMargin + TINT32(ASpeechDialogManager::FONT_EXTRA_MARGIN));
  return pClone;
}

}  // namespace

// The box

ASpeechDialogManager::DialogEntry::DialogEntry()
    : m_iConversationId(0),
      m_pDialog(new ASpeechDialog),
      m_uiTextColour(TEXT_COLOUR),
      m_uiNameColour(NAME_COLOUR),
      m_fScale(1.0f),
      m_pwszText(TNULL),
      m_wcHeldChar(0),
      m_iRevealIndex(-1),
      m_fTimer(0.0f),
      m_eState(STATE_FREE),
      m_wszName{},
      m_wszText{}
{
  // The box can ask its owner for the state through GetState.
  if (m_pDialog) m_pDialog->SetOwner(this);
}

ASpeechDialogManager::DialogEntry::~DialogEntry()
{
  delete m_pDialog;
  m_oSpeaker = TNULL;
}

// The texts and m_pwszText are left as they are; the next visible line sets them anew. EndSpeech
// passes STATE_SHOWN to keep the box open, ReleaseDialog passes STATE_FREE.
void ASpeechDialogManager::DialogEntry::Clear(State a_eState)
{
  m_iConversationId = 0;
  m_oSpeaker = TNULL;
  m_eState = a_eState;
  m_fTimer = 0.0f;
  m_iRevealIndex = -1;
  m_wcHeldChar = 0;
}

// Reveals one more character by moving a terminator through the line: the held character goes
// back, the next one is held and replaced by 0. For "Hi" the box gets "", then "H", then "Hi", so
// a line of n characters takes n + 1 steps. The real terminator ends the typing, at the first step
// for an empty line.
void ASpeechDialogManager::DialogEntry::TypeStep()
{
  if (m_iRevealIndex >= 0) m_pwszText[m_iRevealIndex] = m_wcHeldChar;
  m_iRevealIndex++;
  if (m_pwszText[m_iRevealIndex] == 0)
  {
    m_iRevealIndex = -1;
    m_pDialog->ShowPrompt();
    m_fTimer = 0.0f;
    m_eState = STATE_TYPED;
  }
  else
  {
    m_wcHeldChar = m_pwszText[m_iRevealIndex];
    m_pwszText[m_iRevealIndex] = 0;
  }
  m_pDialog->SetText(m_pwszText, m_uiTextColour);
}

TBOOL ASpeechDialogManager::DialogEntry::Update(TFLOAT a_fDeltaTime)
{
  switch (m_eState)
  {
    case STATE_FREE: return TFALSE;
    case STATE_OPENING:
      // From 0 to 1 at 3.3333333 per second takes 0.3 s. An opened box goes to shown, not to
      // typing: the line it was opened with is not typed.
      m_fScale += a_fDeltaTime * FADE_RATE;
      if (m_fScale >= 1.0f)
      {
        m_fScale = 1.0f;
        m_eState = STATE_SHOWN;
      }
      m_pDialog->SetScale(m_fScale);
      break;
    case STATE_TYPING:
      m_fTimer += a_fDeltaTime;
      // One character a frame at most.
      if (m_fTimer > TYPE_TIME)
      {
        // Subtracting keeps the remainder, so the average pace holds at 0.05 s a character when
        // frames are shorter than that. With longer frames the surplus adds up in the timer until
        // the line ends.
        m_fTimer -= TYPE_TIME;
        if (m_pwszText)
          TypeStep();
        else
          m_eState = STATE_TYPED;
      }
      break;
    case STATE_TYPED:
      m_fTimer += a_fDeltaTime;
      // The pause of 0.3 s keeps IsSpeechDone and AdvanceSpeech false for a moment after the last
      // character.
      if (m_fTimer > TYPED_PAUSE) m_eState = STATE_SHOWN;
      break;
    case STATE_CLOSING:
      m_fScale -= a_fDeltaTime * FADE_RATE;
      if (m_fScale <= 0.0f)
      {
        m_fScale = 0.0f;
        // This frame still returns true; the next Update returns false, and then OnUpdate releases
        // the entry.
        m_eState = STATE_FREE;
      }
      else
        m_pDialog->SetScale(m_fScale);
      break;
    default: break;
  }
  if (m_eState != STATE_HIDDEN) m_pDialog->Update(a_fDeltaTime);
  return TTRUE;
}

void ASpeechDialogManager::DialogEntry::FinishTyping()
{
  if (m_eState != STATE_TYPING) return;
  // Putting the held character back makes the line whole. Stopped at index 2, "Hello" is stored as
  // "He", 0, "lo" with 'l' held.
  if (m_iRevealIndex >= 0 && m_pwszText) m_pwszText[m_iRevealIndex] = m_wcHeldChar;
  m_iRevealIndex = -1;
  m_pDialog->ShowPrompt();
  m_fTimer = 0.0f;
  m_eState = STATE_TYPED;
  m_pDialog->SetText(m_pwszText, m_uiTextColour);
}

// The answer list

ASpeechDialogManager::ChoiceEntry::ChoiceEntry() : m_pChoiceDialog(new ASpeechChoiceDialog), m_fScale(1.0f), m_eState(CHOICE_CLOSED) {}

ASpeechDialogManager::ChoiceEntry::~ChoiceEntry()
{
  delete m_pChoiceDialog;
}

void ASpeechDialogManager::ChoiceEntry::SetSelection(TINT32 a_iSelection)
{
  if (m_pChoiceDialog) m_pChoiceDialog->SetSelection(a_iSelection);
}

TBOOL ASpeechDialogManager::ChoiceEntry::Update(TFLOAT a_fDeltaTime)
{
  if (m_eState == CHOICE_OPENING)
  {
    m_fScale += a_fDeltaTime * FADE_RATE;
    if (m_fScale >= 1.0f)
    {
      m_fScale = 1.0f;
      m_eState = CHOICE_SHOWN;
    }
  }
  else if (m_eState == CHOICE_CLOSING)
  {
    m_fScale -= a_fDeltaTime * FADE_RATE;
    if (m_fScale <= 0.0f)
    {
      m_fScale = 0.0f;
      m_eState = CHOICE_CLOSED;
    }
  }
  // A scale of 0 is not passed on; the list keeps its last positive scale for the frame in which
  // it closes.
  if (m_fScale > 0.0f) m_pChoiceDialog->SetScale(m_fScale);
  m_pChoiceDialog->Update(a_fDeltaTime);
  return m_eState != CHOICE_CLOSED;
}

// The manager

ASpeechDialogManager::ASpeechDialogManager()
    : m_pDialogPool(TNULL), m_pChoiceEntry(new ChoiceEntry), m_bChoicesOpen(TFALSE), m_pFont(SpeechDialogCloneFont())
{
  ASpeechDialogService::Set(this);
}

ASpeechDialogManager::~ASpeechDialogManager()
{
  // The service is cleared only if it still points here, so another registered manager stays.
  if (ASpeechDialogService::GetSet() == this) ASpeechDialogService::Set(TNULL);
  CloseAllDialogs();
  // No update will follow to run the fade, so the boxes are closed at once. The entries are
  // themselves the list nodes and must leave both lists before the pool is deleted.
  while (DialogEntry* pEntry = m_oActiveDialogs.Head())
  {
    m_oActiveDialogs.PopFront();
    pEntry->m_pDialog->Close();
  }
  while (m_oFreeDialogs.Head()) m_oFreeDialogs.PopFront();
  delete[] m_pDialogPool;
  if (m_bChoicesOpen && m_pChoiceEntry->m_eState != ChoiceEntry::CHOICE_CLOSED) m_pChoiceEntry->m_eState = ChoiceEntry::CHOICE_CLOSING;
  delete m_pChoiceEntry;
  // Deleted after the box and the answer list, which were both given this font.
  delete m_pFont;
}

TBOOL ASpeechDialogManager::OnCreate()
{
  if (!m_pDialogPool)
  {
    // Created once, even if OnCreate runs again. Before that the free list is empty and ShowSpeech
    // answers NO_DIALOG.
    m_pDialogPool = new DialogEntry[NUM_DIALOGS];
    for (TINT32 i = 0; i < NUM_DIALOGS; i++) m_oFreeDialogs.PushBack(&m_pDialogPool[i]);
  }
  return TTask::OnCreate();
}

const ASpeechDialogManager::DialogEntry* ASpeechDialogManager::GetDialog(TINT32 a_iIndex) const
{
  // The unsigned comparison also refuses negative indices: -1 becomes 4294967295.
  return m_pDialogPool && TUINT32(a_iIndex) < TUINT32(NUM_DIALOGS) ? &m_pDialogPool[a_iIndex] : TNULL;
}

ASpeechDialogManager::DialogEntry* ASpeechDialogManager::FindDialog(TINT32 a_iConversationId) const
{
  for (auto it = m_oActiveDialogs.Begin(); it != m_oActiveDialogs.End(); ++it)
    if (it->m_iConversationId == a_iConversationId) return &*it;
  return TNULL;
}

ASpeechDialogManager::DialogEntry* ASpeechDialogManager::FindReusableDialog() const
{
  // A box that is opening, typing, pausing or closing does not count, so a new line cannot break
  // into one that is still running.
  for (auto it = m_oActiveDialogs.Begin(); it != m_oActiveDialogs.End(); ++it)
    if (it->m_eState == STATE_SHOWN || it->m_eState == STATE_HIDDEN) return &*it;
  return TNULL;
}

TFLOAT ASpeechDialogManager::ShowSpeech(const TWCHAR* a_wszName, const TWCHAR* a_wszText, AUnit* a_pSpeaker, TINT32 a_iConversationId,
                                        TBOOL a_bHidden)
{
  DialogEntry* pEntry = FindReusableDialog();
  const TBOOL bFresh = pEntry == TNULL;
  if (bFresh)
  {
    pEntry = m_oFreeDialogs.Head();
    // The only box is busy; nothing has been changed, and the caller can try again later.
    if (!pEntry) return NO_DIALOG;
    m_oFreeDialogs.PopFront();
    m_oActiveDialogs.PushBack(pEntry);
  }
  pEntry->m_iConversationId = a_iConversationId;
  pEntry->m_oSpeaker = TNULL;
  if (a_pSpeaker) a_pSpeaker->GetProxyRef(pEntry->m_oSpeaker);

  // Emptied first, so a null name or text does not leave the previous line's in place.
  pEntry->m_wszName[0] = 0;
  pEntry->m_wszText[0] = 0;
  if (a_wszName) T2String16::CopySafe(pEntry->m_wszName, a_wszName, NAME_SIZE);
  if (a_wszText) T2String16::CopySafe(pEntry->m_wszText, a_wszText, TEXT_SIZE);
  if (a_wszText) SpeechDialogLog(a_bHidden ? "hidden line" : "line", pEntry->m_wszName, pEntry->m_wszText);

  ASpeechDialog& rBox = *pEntry->m_pDialog;
  rBox.SetVisible(!a_bHidden);
  if (a_bHidden)
  {
    // A hidden line is stored and logged but not typed, and IsSpeechDone is true for it at once.
    pEntry->m_eState = STATE_HIDDEN;
    return DIALOG_SHOWN;
  }
  if (bFresh)
  {
    pEntry->m_eState = STATE_OPENING;
    // Without a GUI the states still run, so a conversation can go on with no box on screen.
    if (SpeechDialogHasGUI())
    {
      rBox.Create(FONT_NAME, m_pFont);
      rBox.Open();
    }
    pEntry->m_fScale = 0.0f;
  }
  else
  {
    pEntry->m_eState = STATE_TYPING;
    rBox.Reset();
    pEntry->m_fScale = 1.0f;
  }
  // With a null text, Update goes from typing to typed at its first step without touching a
  // buffer.
  pEntry->m_pwszText = a_wszText ? pEntry->m_wszText : TNULL;
  pEntry->m_wcHeldChar = 0;
  pEntry->m_iRevealIndex = -1;
  pEntry->m_fTimer = 0.0f;
  pEntry->m_uiNameColour = NAME_COLOUR;
  pEntry->m_uiTextColour = TEXT_COLOUR;
  rBox.SetText(TNULL, TEXT_COLOUR);
  rBox.HidePrompt();
  rBox.SetName(pEntry->m_wszName, pEntry->m_uiNameColour);
  rBox.SetScale(pEntry->m_fScale);
  return DIALOG_SHOWN;
}

TBOOL ASpeechDialogManager::OpenDialog()
{
  if (m_oActiveDialogs.IsEmpty())
  {
    TUtil::Log(TUtil::LogType_Info, "[speech] a bubble opens\n");
    // The empty box carries id 0 and no speaker until a line takes it over.
    ShowSpeech(TNULL, TNULL, TNULL, 0, TFALSE);
  }
  for (auto it = m_oActiveDialogs.Begin(); it != m_oActiveDialogs.End(); ++it)
    if (it->m_eState == STATE_OPENING) return TFALSE;
  return TTRUE;
}

TBOOL ASpeechDialogManager::IsSpeechDone(TINT32 a_iConversationId) const
{
  const DialogEntry* pEntry = FindDialog(a_iConversationId);
  // An absent id counts as done, so that a conversation whose box has gone does not wait for ever.
  return !pEntry || pEntry->m_eState == STATE_SHOWN || pEntry->m_eState == STATE_HIDDEN;
}

TBOOL ASpeechDialogManager::AdvanceSpeech(TINT32 a_iConversationId)
{
  DialogEntry* pEntry = FindDialog(a_iConversationId);
  if (!pEntry) return TTRUE;
  switch (pEntry->m_eState)
  {
    case STATE_TYPING:
      pEntry->FinishTyping();
      // Logged after FinishTyping, because until then the stored text is cut at the held
      // character.
      SpeechDialogLog("line completed", pEntry->m_wszName, pEntry->m_wszText);
      return TFALSE;
    case STATE_SHOWN:
    case STATE_HIDDEN: return TTRUE;
    default: return TFALSE;
  }
}

void ASpeechDialogManager::EndSpeech(TINT32 a_iConversationId)
{
  DialogEntry* pEntry = FindDialog(a_iConversationId);
  if (!pEntry) return;
  // A line ended while still typing is whole again before it goes.
  if (pEntry->m_iRevealIndex >= 0 && pEntry->m_pwszText) pEntry->m_pwszText[pEntry->m_iRevealIndex] = pEntry->m_wcHeldChar;
  SpeechDialogLog("line over", pEntry->m_wszName, pEntry->m_wszText);
  pEntry->Clear(STATE_SHOWN);
  pEntry->m_pDialog->Reset();
}

TBOOL ASpeechDialogManager::CloseAllDialogs()
{
  if (m_oActiveDialogs.IsEmpty()) return TTRUE;
  for (auto it = m_oActiveDialogs.Begin(); it != m_oActiveDialogs.End(); ++it)
  {
    if (it->m_eState == STATE_HIDDEN)
      it->m_eState = STATE_FREE;
    else if (it->m_eState != STATE_FREE && it->m_eState != STATE_CLOSING)
    {
      TUtil::Log(TUtil::LogType_Info, "[speech] a bubble fades out\n");
      it->m_eState = STATE_CLOSING;
    }
  }
  return TFALSE;
}

TBOOL ASpeechDialogManager::OpenChoices(const TWCHAR* const* a_pwszTexts, TINT32 a_iNumTexts)
{
  if (m_bChoicesOpen || !a_pwszTexts || a_iNumTexts <= 0) return TFALSE;
  // The surplus texts are dropped. The list keeps the pointers, so the texts must outlive it.
  if (a_iNumTexts > ASpeechChoiceDialog::MAX_CHOICES) a_iNumTexts = ASpeechChoiceDialog::MAX_CHOICES;
  ASpeechChoiceDialog& rList = *m_pChoiceEntry->m_pChoiceDialog;
  rList.Clear();
  rList.SetFont(m_pFont);
  for (TINT32 i = 0; i < a_iNumTexts; i++) rList.SetChoiceText(i, a_pwszTexts[i]);
  rList.SetLastChoice(a_iNumTexts - 1);
  rList.SetSelection(0);
  if (SpeechDialogHasGUI()) rList.Open();
  m_pChoiceEntry->m_fScale = 0.0f;
  m_pChoiceEntry->m_eState = ChoiceEntry::CHOICE_OPENING;
  m_bChoicesOpen = TTRUE;
  return TTRUE;
}

void ASpeechDialogManager::CloseChoices()
{
  const ChoiceEntry::ChoiceState eState = m_pChoiceEntry->m_eState;
  // Starts the shrinking only; m_bChoicesOpen stays set, and OpenChoices refuses, until
  // UpdateChoices sees the list closed.
  if (m_bChoicesOpen && eState != ChoiceEntry::CHOICE_CLOSED && eState != ChoiceEntry::CHOICE_CLOSING)
    m_pChoiceEntry->m_eState = ChoiceEntry::CHOICE_CLOSING;
}

void ASpeechDialogManager::ReleaseDialog(DialogEntry* a_pEntry)
{
  a_pEntry->m_pDialog->Close();
  a_pEntry->Clear(STATE_FREE);
  // Out of one list before it enters the other: an entry has a single set of links.
  m_oActiveDialogs.Erase(a_pEntry);
  m_oFreeDialogs.PushBack(a_pEntry);
}

void ASpeechDialogManager::UpdateChoices(TFLOAT a_fDeltaTime)
{
  if (!m_bChoicesOpen) return;
  if (m_pChoiceEntry->Update(a_fDeltaTime)) return;
  m_pChoiceEntry->m_pChoiceDialog->Clear();
  m_pChoiceEntry->m_eState = ChoiceEntry::CHOICE_CLOSED;
  m_bChoicesOpen = TFALSE;
}

TBOOL ASpeechDialogManager::OnUpdate(TFLOAT a_fDeltaTime)
{
  for (auto it = m_oActiveDialogs.Begin(); it != m_oActiveDialogs.End();)
  {
    DialogEntry* pEntry = &*it;
    // Advanced before the update, because ReleaseDialog moves the entry to the free list and the
    // iterator would follow its new links.
    ++it;
    if (!pEntry->Update(a_fDeltaTime)) ReleaseDialog(pEntry);
  }
  UpdateChoices(a_fDeltaTime);
  return TTask::OnUpdate(a_fDeltaTime);
}

TBOOL ASpeechDialogManager::Reset()
{
  // Unlike CloseAllDialogs alone, Reset does not wait for a fade: the loop below releases the
  // boxes and the answer list is cleared in the same call.
  CloseAllDialogs();
  while (DialogEntry* pEntry = m_oActiveDialogs.Head()) ReleaseDialog(pEntry);
  CloseChoices();
  m_pChoiceEntry->m_pChoiceDialog->Clear();
  m_pChoiceEntry->m_eState = ChoiceEntry::CHOICE_CLOSED;
  m_bChoicesOpen = TFALSE;
  return TTRUE;
}
