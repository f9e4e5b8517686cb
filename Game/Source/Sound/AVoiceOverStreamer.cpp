/*
 * Plays spoken lines from one open voice-over bank, with room for a second bank that is set aside
 * while another is pushed over it. Load opens a bank in the background, the Play methods select a
 * sub-stream, and Update carries the state from opening through ready and selected to playing.
 * Stop and an Unload without waiting merely set a state that Update acts on, so Update has to run
 * regularly. Quest lines are found by name in sets from a resource loaded with the quest bank; a
 * set's line numbers are sub-stream indexes in that bank.
 */
#include "Sound/AVoiceOverStreamer.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "FMOD/FMOD.h"
#include "File/TFileManager.h"
#include "File/TKVZRange.h"
#include "Services/ALoadScreenService.h"
#include "Sound/ASoundManager.h"
#include "T2Locale/T2Locale.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

const char* const AVoiceOverStreamer::QUEST_RESOURCE = "data/sound/QuestVO.kvz";
// Shared by all streamers. -1 matches no value VoiceOverLanguage returns, so the first Load cannot
// be mistaken for a repeat.
TINT32 AVoiceOverStreamer::ms_iLastLanguage = -1;
char AVoiceOverStreamer::ms_szLineName[LINE_NAME_SIZE] = {};

namespace {

// Languages 3, 5 and 6 have banks of their own.
const char* const s_aszVoiceOverFolders[AVoiceOverStreamer::NUM_LANGUAGES] = {"", "", "", "GER/", "", "SPA/", "FRE/", ""};

constexpr TINT32 kVoiceOverSleepMs = 5;
constexpr unsigned int kVoiceOverNonBlocking = 0x01000000;
constexpr unsigned int kVoiceOverHardware3D = 0x1000;
constexpr unsigned int kVoiceOverHardware2D = 0x80000;
constexpr unsigned int kVoiceOverNoLoop = 0x1;
constexpr TFLOAT kVoiceOverDefaultMinDistance = 1.2f;
constexpr TFLOAT kVoiceOverMaxDistance = 10000.0f;

// The result is always a valid index into the folder table; a missing locale or an unknown
// language counts as 0.
TINT32 VoiceOverLanguage()
{
  const T2Locale* pLocale = T2Locale::GetSingleton();
  const TINT32 iLanguage = pLocale ? pLocale->GetLanguage() : 0;
  return (iLanguage >= 0 && iLanguage < AVoiceOverStreamer::NUM_LANGUAGES) ? iLanguage : 0;
}

}  // namespace

AVoiceOverStreamer::AVoiceOverStreamer() : m_pSets(TNULL), m_iNumSets(0), m_vPosition(0.0f, 0.0f, 0.0f, 1.0f), m_pPendingSet(TNULL), m_bPositional(TFALSE)
{
  m_oPauseListener.Connect(g_oSystemManager.GetPauseEmitter(), this, &AVoiceOverStreamer::OnPauseChanged, 0);
}

AVoiceOverStreamer::~AVoiceOverStreamer()
{
  // Disconnected first, so no pause change can reach the streamer while its streams are being
  // closed.
  m_oPauseListener.Disconnect();
  for (StreamSlot* pSlot : {&m_oCurrent, &m_oSaved})
    if (pSlot->m_pStream) FSOUND_Stream_Close(pSlot->m_pStream);
  CloseQuestSets();
}

// Each language has its own static buffer, so a returned name stays intact when another language
// is asked for. Language 3 gives "data/sound/FSB/GER/QuestVO.fsb", which fits well within the 48
// characters.
const char* AVoiceOverStreamer::GetQuestBankName(TINT32 a_iLanguage)
{
  static char s_aszNames[NUM_LANGUAGES][48];
  const TINT32 iLanguage = (a_iLanguage >= 0 && a_iLanguage < NUM_LANGUAGES) ? a_iLanguage : 0;
  snprintf(s_aszNames[iLanguage], sizeof(s_aszNames[iLanguage]), "data/sound/FSB/%sQuestVO.fsb", s_aszVoiceOverFolders[iLanguage]);
  return s_aszNames[iLanguage];
}

const char* AVoiceOverStreamer::GetSequenceBankName(TINT32 a_iLanguage)
{
  static char s_aszNames[NUM_LANGUAGES][48];
  const TINT32 iLanguage = (a_iLanguage >= 0 && a_iLanguage < NUM_LANGUAGES) ? a_iLanguage : 0;
  snprintf(s_aszNames[iLanguage], sizeof(s_aszNames[iLanguage]), "data/sound/FSB/%sSS.fsb", s_aszVoiceOverFolders[iLanguage]);
  return s_aszNames[iLanguage];
}

TINT32 AVoiceOverStreamer::PollOpenState() const
{
  // -6 is neither pending nor ready, so without a stream waits end at once and Update starts
  // nothing.
  return m_oCurrent.m_pStream ? FSOUND_Stream_GetOpenState(m_oCurrent.m_pStream) : -6;
}

// Sleeps in 5 ms steps while the bank opens; a negative limit waits without end. A limit of 12
// sleeps at 0, 5 and 10 and gives up at 15. TTRUE means only that opening is over, which includes
// failure, so callers that care must check the state.
TBOOL AVoiceOverStreamer::WaitWhileOpening(TINT32 a_iMilliseconds, TBOOL a_bLoadScreen)
{
  for (TINT32 iWaited = 0; PollOpenState() == FSOUND_OPEN_PENDING; iWaited += kVoiceOverSleepMs)
  {
    if (a_iMilliseconds >= 0 && iWaited >= a_iMilliseconds) return TFALSE;
    if (a_bLoadScreen) ALoadScreenService::Get().UpdateLoadScreen();
    usleep(kVoiceOverSleepMs * 1000);
  }
  return TTRUE;
}

// Makes a bank the current one. Without a_bPush the old bank is closed; with it the old bank moves
// to m_oSaved until CloseCurrent brings it back. Only one bank can be set aside, and the quest
// bank is never pushed.
void AVoiceOverStreamer::Load(const char* a_szName, TBOOL a_bWait, TBOOL a_bPush)
{
  if (!a_szName) return;
  const TINT32 iLanguage = VoiceOverLanguage();
  char szLower[FILE_NAME_SIZE];
  snprintf(szLower, sizeof(szLower), "%s", a_szName);
  // The lower-case copy serves for comparing and recording; other banks are opened by the name as
  // given. The cast matters because tolower is undefined for negative char values.
  for (char* p = szLower; *p; p++) *p = char(tolower(static_cast<unsigned char>(*p)));
  const TBOOL bQuest = strstr(szLower, "questvo") != TNULL;
  const char* szFile = a_szName;
  if (bQuest)
    szFile = GetQuestBankName(iLanguage);
  else if (strstr(szLower, "data/sound/fsb/ss.fsb"))
    szFile = GetSequenceBankName(iLanguage);

  // The language is compared too, because the same requested name can stand for a different file
  // in each language.
  if (iLanguage == ms_iLastLanguage && strcmp(m_oCurrent.m_szFileName, szLower) == 0 && m_oCurrent.m_pStream) return;
  ms_iLastLanguage = iLanguage;

  if (a_bPush)
  {
    if (m_oSaved.m_pStream || bQuest) return;
    if (m_oCurrent.m_pStream)
    {
      // The bank in use must be ready to be set aside: a failed one is
      // closed, one still opening after the wait refuses the push.
      if (!WaitWhileOpening(PUSH_WAIT_MS, TFALSE))
      {
        TUtil::Log(TUtil::LogType_Warning, "AVoiceOverStreamer: \"%s\" is still opening; \"%s\" is not pushed over it\n", m_oCurrent.m_szFileName,
                   a_szName);
        return;
      }
      if (PollOpenState() != FSOUND_OPEN_READY)
      {
        FSOUND_Stream_Close(m_oCurrent.m_pStream);
        m_oCurrent.Empty();
      }
      else
      {
        // The wait above went past Update, so the state is brought up to date by hand before the
        // slot is copied; it comes back from m_oSaved as ready.
        m_oCurrent.m_iState = STATE_READY;
        FSOUND_Stream_Stop(m_oCurrent.m_pStream);
        // Copying and then emptying hands the stream over, so only one slot owns it and it is
        // closed once.
        m_oSaved = m_oCurrent;
        m_oCurrent.Empty();
      }
    }
  }
  else if (m_oCurrent.m_pStream)
  {
    // The bank in use gives way to the new one.
    FSOUND_Stream_Close(m_oCurrent.m_pStream);
    m_oCurrent.Empty();
  }

  // Recorded before the file is looked up, since the repeat check and Unload's quest test both
  // read this name.
  memcpy(m_oCurrent.m_szFileName, szLower, sizeof(szLower));
  TNativeFileInfo oInfo;
  TFileManager* pFiles = TFileManager::GetSingleton();
  if (!pFiles || !pFiles->GetFileInfo(TString8(szFile), oInfo))
  {
    TUtil::Log(TUtil::LogType_Warning, "AVoiceOverStreamer: no voice-over bank \"%s\"\n", szFile);
    // With no stream, PollOpenState never reports ready, so the slot stays in this state and
    // SelectSubStream turns requests away.
    m_oCurrent.m_iState = STATE_OPENING;
    return;
  }
  const unsigned int uiMode = kVoiceOverNonBlocking | (bQuest ? kVoiceOverHardware3D : kVoiceOverHardware2D);
  // Applies to streams opened afterwards, so it must come before the open call.
  FSOUND_Stream_SetBufferSize(2000);
  // Offset and length let the bank lie inside a larger file.
  m_oCurrent.m_pStream = FSOUND_Stream_Open(oInfo.m_strPath.GetString(), uiMode, TINT32(oInfo.m_uiOffset), TINT32(oInfo.m_uiLength));
  if (!m_oCurrent.m_pStream) TUtil::Log(TUtil::LogType_Warning, "AVoiceOverStreamer: voice-over bank \"%s\" did not open\n", szFile);
  if (a_bWait)
  {
    // Blocks until opening ends and keeps the load screen moving meanwhile.
    WaitWhileOpening(-1, TTRUE);
    m_oCurrent.m_iState = STATE_READY;
  }
  else
    m_oCurrent.m_iState = STATE_OPENING;

  if (bQuest) LoadQuestSets();
}

// Checks the count, the set array and each set's name against the file's range before publishing
// them. The sets are then used in place, so m_oQuestResource must stay open as long as m_pSets is
// set.
void AVoiceOverStreamer::LoadQuestSets()
{
  CloseQuestSets();
  if (m_oQuestResource.Load(TString8(QUEST_RESOURCE), 0) != TKVZ::LOAD_OK)
  {
    TUtil::Log(TUtil::LogType_Warning, "AVoiceOverStreamer: \"%s\" could not be loaded\n", QUEST_RESOURCE);
    m_oQuestResource.Close();
    return;
  }
  const TINT32* pCount = m_oQuestResource.CastSymbol<TINT32>("NumQuestVOSets");
  QuestVOSet* pSets = m_oQuestResource.CastSymbol<QuestVOSet>("QuestVOSets");
  const TKVZRange oRange(m_oQuestResource);
  const char* szFault = TNULL;
  // The count's own location is checked before it is read, and the range check below relies on the
  // count not being negative.
  if (!oRange.ContainsRecords(pCount, 1) || *pCount < 0)
    szFault = "no valid \"NumQuestVOSets\"";
  else if (*pCount > 0 && !oRange.ContainsRecords(pSets, TUINT64(*pCount)))
    szFault = "\"QuestVOSets\" does not hold that many sets";
  else
    for (TINT32 i = 0; i < *pCount && !szFault; i++)
      if (!oRange.ContainsString(pSets[i].m_pName.Get())) szFault = "a set's name lies outside the file";
  if (szFault)
  {
    TUtil::Log(TUtil::LogType_Error, "AVoiceOverStreamer: \"%s\": %s\n", QUEST_RESOURCE, szFault);
    m_oQuestResource.Close();
    return;
  }
  m_iNumSets = *pCount;
  m_pSets = m_iNumSets > 0 ? pSets : TNULL;
  m_oQuestResource.DeleteSymbolTable();
}

void AVoiceOverStreamer::CloseQuestSets()
{
  m_oQuestResource.Close();
  m_pSets = TNULL;
  m_iNumSets = 0;
  // The pending set points into the resource just closed; a line still waiting to start then uses
  // the default minimum distance.
  m_pPendingSet = TNULL;
}

// Closes the current bank and, if one was set aside, makes it current again, moving ownership of
// its stream back.
void AVoiceOverStreamer::CloseCurrent()
{
  if (m_oCurrent.m_pStream) FSOUND_Stream_Close(m_oCurrent.m_pStream);
  m_oCurrent.Empty();
  if (m_oSaved.m_pStream)
  {
    m_oCurrent = m_oSaved;
    m_oSaved.Empty();
    m_oSaved.m_szFileName[0] = '\0';
  }
}

void AVoiceOverStreamer::Unload(TBOOL a_bWait)
{
  // Read before closing, because CloseCurrent may put another bank's name in this slot.
  const TBOOL bQuest = strstr(m_oCurrent.m_szFileName, "questvo") != TNULL;
  if (a_bWait)
  {
    WaitWhileOpening(-1, TFALSE);
    CloseCurrent();
  }
  else
    m_oCurrent.m_iState = STATE_CLOSING;
  // The sets go at once, even when the bank itself is left for Update to close.
  if (bQuest) CloseQuestSets();
}

void AVoiceOverStreamer::Update(TFLOAT)
{
  const TINT32 iOpenState = PollOpenState();
  switch (m_oCurrent.m_iState)
  {
    case STATE_OPENING:
      // A bank that failed to open never becomes ready and stays in this state until it is
      // unloaded or replaced.
      if (iOpenState == FSOUND_OPEN_READY) m_oCurrent.m_iState = STATE_READY;
      break;
    case STATE_SELECTED:
      // The selected sub-stream may need time to become ready, so the start is tried again at each
      // update.
      if (iOpenState == FSOUND_OPEN_READY)
      {
        StartPlayback();
        m_oCurrent.m_iState = STATE_PLAYING;
      }
      break;
    case STATE_STOPPING:
      if (iOpenState == FSOUND_OPEN_READY)
      {
        FSOUND_Stream_Stop(m_oCurrent.m_pStream);
        m_oCurrent.m_iState = STATE_READY;
      }
      break;
    case STATE_CLOSING:
      // Anything but pending will do: a failed bank or an empty slot is closed here as well.
      if (iOpenState != FSOUND_OPEN_PENDING) CloseCurrent();
      break;
    default: break;
  }
}

// Starts the channel paused, sets mode, position or pan, and volume, then lets it sound, so no
// part of the line is heard with old settings.
void AVoiceOverStreamer::StartPlayback()
{
  m_oCurrent.m_iChannel = FSOUND_Stream_PlayEx(FSOUND_FREE, m_oCurrent.m_pStream, TNULL, TTRUE);
  if (m_bPositional)
  {
    FSOUND_Stream_SetMode(m_oCurrent.m_pStream, kVoiceOverHardware3D | kVoiceOverNoLoop);
    const TFLOAT fMin = m_pPendingSet ? m_pPendingSet->m_fMinDistance : kVoiceOverDefaultMinDistance;
    FSOUND_3D_SetMinMaxDistance(m_oCurrent.m_iChannel, fMin, kVoiceOverMaxDistance);
    // z is not negated here, because the Play methods already stored it reversed.
    const float afPosition[3] = {m_vPosition.x, m_vPosition.y, m_vPosition.z};
    FSOUND_3D_SetAttributes(m_oCurrent.m_iChannel, afPosition, TNULL);
  }
  else
  {
    FSOUND_Stream_SetMode(m_oCurrent.m_pStream, kVoiceOverHardware2D | kVoiceOverNoLoop);
    FSOUND_SetPan(m_oCurrent.m_iChannel, 128);
  }
  const ASoundManager* pSound = ASoundManager::GetSingleton();
  const TFLOAT fVolume = pSound ? pSound->GetCategoryVolume("VO") : 1.0f;
  FSOUND_SetVolume(m_oCurrent.m_iChannel, TINT32(fVolume * 255.0f));
  FSOUND_SetPaused(m_oCurrent.m_iChannel, TFALSE);
  // Used up, so the next line does not inherit this set's minimum distance.
  m_pPendingSet = TNULL;
}

// Asks for a line; Update starts it once the stream is ready. Requests are dropped, not kept,
// while the bank is opening, closing or closed. A line already playing gives way to the new one.
void AVoiceOverStreamer::SelectSubStream(TINT32 a_iSubStream)
{
  if (!m_oCurrent.m_pStream || m_oCurrent.m_iState == STATE_OPENING || m_oCurrent.m_iState == STATE_CLOSING ||
      m_oCurrent.m_iState == STATE_CLOSED)
    return;
  FSOUND_Stream_SetSubStream(m_oCurrent.m_pStream, a_iSubStream);
  m_oCurrent.m_iState = STATE_SELECTED;
}

void AVoiceOverStreamer::PlaySubStream(TINT32 a_iSubStream, TBOOL a_bPositional)
{
  // No position is passed in, so a positional line sounds from the last stored m_vPosition.
  m_bPositional = a_bPositional;
  SelectSubStream(a_iSubStream);
}

void AVoiceOverStreamer::PlaySubStreamAt(TINT32 a_iSubStream, const TVector4& a_rPosition)
{
  // While a bank is set aside, the current one is the pushed bank, and positioned lines are not
  // played from it.
  if (m_oSaved.m_pStream) return;
  m_vPosition.Set(a_rPosition.x, a_rPosition.y, -a_rPosition.z, 1.0f);
  m_pPendingSet = TNULL;
  m_bPositional = TTRUE;
  SelectSubStream(a_iSubStream);
}

void AVoiceOverStreamer::PlaySet(const char* a_szName, const TVector4& a_rPosition)
{
  if (m_oSaved.m_pStream) return;
  QuestVOSet* pSet = FindSet(a_szName);
  if (!pSet) return;
  m_vPosition.Set(a_rPosition.x, a_rPosition.y, -a_rPosition.z, 1.0f);
  // Set before the line is selected, because StartPlayback reads the minimum distance from it
  // later.
  m_pPendingSet = pSet;
  PlayFromSet(pSet);
}

void AVoiceOverStreamer::PlayNamed(const char* a_szPrefix, const char* a_szName, const TVector4& a_rPosition)
{
  if (m_oSaved.m_pStream) return;
  // A null part counts as empty, and a name too long for the buffer is cut off, so it would then
  // be looked up in its shortened form.
  snprintf(ms_szLineName, sizeof(ms_szLineName), "%s_%s", a_szPrefix ? a_szPrefix : "", a_szName ? a_szName : "");
  PlaySet(ms_szLineName, a_rPosition);
}

// Compares with case and returns the first match. The pointer leads into the quest resource and is
// valid until CloseQuestSets.
AVoiceOverStreamer::QuestVOSet* AVoiceOverStreamer::FindSet(const char* a_szName) const
{
  if (!a_szName) return TNULL;
  for (TINT32 i = 0; i < m_iNumSets; i++)
    if (strcmp(m_pSets[i].m_pName.Get(), a_szName) == 0) return &m_pSets[i];
  return TNULL;
}

void AVoiceOverStreamer::PlayFromSet(QuestVOSet* a_pSet)
{
  if (m_oSaved.m_pStream || !a_pSet) return;
  // The file's count stops at the twelve lines a set holds, and its next
  // line is taken within the count.
  const TUINT32 uiCount = a_pSet->m_uiCount < MAX_SET_LINES ? a_pSet->m_uiCount : TUINT32(MAX_SET_LINES);
  if (uiCount == 0) return;
  const TUINT32 uiNext = a_pSet->m_uiNext % uiCount;
  const TINT32 iLine = a_pSet->m_auiLines[uiNext];
  // Written into the loaded resource itself, so the turn starts afresh when the quest sets are
  // loaded again.
  a_pSet->m_uiNext = TUINT16((uiNext + 1) % uiCount);
  m_bPositional = (a_pSet->m_uiFlags & QuestVOSet::FLAG_POSITIONAL) != 0;
  SelectSubStream(iLine);
}

void AVoiceOverStreamer::Stop()
{
  if (m_oCurrent.m_iState == STATE_CLOSED || m_oCurrent.m_iState == STATE_CLOSING) return;
  m_oCurrent.m_iState = STATE_STOPPING;
  // Forgetting the channel makes IsPlaying answer TFALSE at once, ahead of the actual stop in
  // Update.
  m_oCurrent.m_iChannel = -1;
}

TBOOL AVoiceOverStreamer::IsPlaying() const
{
  return m_oCurrent.m_iChannel != -1 && FSOUND_IsPlaying(m_oCurrent.m_iChannel);
}

TINT32 AVoiceOverStreamer::GetLength() const
{
  // Asks the stream only while a line plays; 0 therefore also means nothing is playing.
  return IsPlaying() ? FSOUND_Stream_GetLengthMs(m_oCurrent.m_pStream) : 0;
}

TINT32 AVoiceOverStreamer::GetTime() const
{
  return IsPlaying() ? FSOUND_Stream_GetTime(m_oCurrent.m_pStream) : 0;
}

const char* AVoiceOverStreamer::GetCurrentSampleName() const
{
  if (!IsPlaying()) return TNULL;
  FSOUND_SAMPLE* pSample = FSOUND_GetCurrentSample(m_oCurrent.m_iChannel);
  return pSample ? FSOUND_Sample_GetName(pSample) : TNULL;
}

TBOOL AVoiceOverStreamer::OnPauseChanged(AVoiceOverStreamer* a_pStreamer, TSystemManager*, TBOOL* a_pPaused)
{
  // Only the current bank's channel is touched; a bank that was set aside had its stream stopped
  // when it was pushed.
  if (a_pStreamer && a_pPaused && a_pStreamer->m_oCurrent.m_iChannel >= 0) FSOUND_SetPaused(a_pStreamer->m_oCurrent.m_iChannel, *a_pPaused);
  return TTRUE;
}
