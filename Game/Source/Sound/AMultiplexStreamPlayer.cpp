/*
 * Plays one FMOD stream at a time through a small state machine. The constructor reads the
 * descriptions into m_aEntries; SelectStream opens an entry without blocking, Update moves it to
 * STATE_READY once FMOD has it open, and Play starts it and sets the pan and volume of its
 * sub-channels. StopPlayback and Stop without waiting only note what is wanted, and a later Update
 * stops or closes the stream, so Update has to keep running. The pause count is static and
 * separate from the states.
 */
#include "Sound/AMultiplexStreamPlayer.h"

#include <strings.h>
#include <unistd.h>

#include "FMOD/FMOD.h"
#include "File/TFileManager.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Sound/ASoundManager.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

const char* const AMultiplexStreamPlayer::STREAMS_FILE = "data/sound/multiplexstreams.kvz";
TINT32 AMultiplexStreamPlayer::ms_iPauseCount = 0;

// The entry owns these arrays. They are still null when its block had no "ChannelCategories",
// which delete[] accepts.
AMultiplexStreamPlayer::MultiplexStream::~MultiplexStream()
{
  delete[] m_pCategories;
  delete[] m_pMaxVolumes;
  delete[] m_pVolumes;
  delete[] m_pPans;
}

AMultiplexStreamPlayer::AMultiplexStreamPlayer()
    : m_pStream(TNULL), m_iState(STATE_CLOSED), m_iChannel(-1), m_iNumSubChannels(-1), m_iNumEntries(0), m_iCurrentEntry(-1)
{
  LoadStreams();
  m_oPauseListener.Connect(g_oSystemManager.GetPauseEmitter(), this, &AMultiplexStreamPlayer::OnPauseChanged, 0);
}

AMultiplexStreamPlayer::~AMultiplexStreamPlayer()
{
  m_oFile.Close();
  m_oPauseListener.Disconnect();
}

void AMultiplexStreamPlayer::LoadStreams()
{
  // When loading fails here or below, m_iNumEntries stays 0, so SelectStream finds no name and
  // GetEntry answers null.
  if (m_oFile.Load(TString8(STREAMS_FILE), 0) != TKVZ::LOAD_OK) return;
  const PBProperties* pMain = PBProperties::GetMainFromKVZ(m_oFile);
  const char* szReason = TNULL;
  if (!pMain || !PBProperties::IsInside(pMain, m_oFile, &szReason))
  {
    TUtil::Log(TUtil::LogType_Warning, "AMultiplexStreamPlayer: \"%s\" has no usable \"Main\" (%s)\n", STREAMS_FILE, szReason ? szReason : "missing");
    return;
  }
  m_iNumEntries = TINT32(pMain->GetPropertyCount());
  if (m_iNumEntries > MAX_NUM_STREAMS)
  {
    TUtil::Log(TUtil::LogType_Warning, "AMultiplexStreamPlayer: \"%s\" describes %d streams; the first %d are kept\n", STREAMS_FILE, m_iNumEntries,
               MAX_NUM_STREAMS);
    m_iNumEntries = MAX_NUM_STREAMS;
  }
  for (TINT32 i = 0; i < m_iNumEntries; i++)
  {
    const PBProperties::PBProperty& rProperty = (*pMain)[TUINT32(i)];
    const PBPropertyValue* pValue = rProperty.GetValue();
    // A property of another name still uses up its slot, left as a default entry, so indices
    // follow the order of the file: with the second of three skipped, the streams are at 0 and 2.
    if (!rProperty.GetName() || !rProperty.GetName()->GetString() || strcmp(rProperty.GetName()->GetString(), "MultiplexStream") != 0) continue;
    if (pValue && pValue->GetType() == PBPropertyValue::Type::Properties && pValue->GetProperties())
      LoadStreamEntry(m_aEntries[i], *pValue->GetProperties());
  }
}

void AMultiplexStreamPlayer::LoadStreamEntry(MultiplexStream& a_rEntry, const PBProperties& a_rBlock)
{
  a_rBlock.GetOptionalPString("Name", a_rEntry.m_strName);
  a_rBlock.GetOptionalPString("FSB", a_rEntry.m_strSoundFile);
  const PBPropertyValueArray* pCategories = TNULL;
  if (a_rBlock.GetOptionalArray("ChannelCategories", pCategories) && pCategories)
  {
    const TINT32 n = TINT32(pCategories->GetSize());
    a_rEntry.m_iNumSubChannels = n;
    a_rEntry.m_pCategories = new TPString8[n];
    a_rEntry.m_pMaxVolumes = new TFLOAT[n];
    a_rEntry.m_pVolumes = new TFLOAT[n];
    a_rEntry.m_pPans = new TINT32[n];
    // Every layer gets its defaults before the optional arrays are read, so a short or missing
    // array leaves full volume and pan 128, the middle of FMOD's range of 0 to 255.
    for (TINT32 i = 0; i < n; i++)
    {
      const PBPropertyValue* pName = pCategories->GetValue(TUINT32(i));
      if (pName && pName->GetType() == PBPropertyValue::Type::String) a_rEntry.m_pCategories[i] = TPString8(pName->GetString());
      a_rEntry.m_pMaxVolumes[i] = 1.0f;
      a_rEntry.m_pVolumes[i] = 1.0f;
      a_rEntry.m_pPans[i] = 128;
    }
  }
  // Pans and maximum volumes beyond the categories have no sub-channel.
  const PBPropertyValueArray* pPans = TNULL;
  if (a_rBlock.GetOptionalArray("ChannelPan", pPans) && pPans)
    for (TINT32 i = 0; i < TINT32(pPans->GetSize()) && i < a_rEntry.m_iNumSubChannels; i++)
      if (const PBPropertyValue* pPan = pPans->GetValue(TUINT32(i))) a_rEntry.m_pPans[i] = pPan->GetInteger();
  const PBPropertyValueArray* pMaxima = TNULL;
  if (a_rBlock.GetOptionalArray("ChannelMaxVolumes", pMaxima) && pMaxima)
    for (TINT32 i = 0; i < TINT32(pMaxima->GetSize()) && i < a_rEntry.m_iNumSubChannels; i++)
    {
      const PBPropertyValue* pMax = pMaxima->GetValue(TUINT32(i));
      if (!pMax) continue;
      // The number may be stored as an integer or a float, so both are read; an integer 3 becomes
      // 3.0 and is then cut to 1.0.
      TFLOAT fMax = pMax->GetType() == PBPropertyValue::Type::Int ? TFLOAT(pMax->GetInteger()) : pMax->GetFloat();
      a_rEntry.m_pMaxVolumes[i] = fMax < 0.0f ? 0.0f : (fMax > 1.0f ? 1.0f : fMax);
    }
  a_rBlock.GetOptionalBool("Loop", a_rEntry.m_bLoop);
  // Set before the optional read, so 2000 milliseconds stand when the block gives no size.
  a_rEntry.m_iBufferSize = 2000;
  a_rBlock.GetOptionalInt("StreamBufferSize", a_rEntry.m_iBufferSize);
}

const AMultiplexStreamPlayer::MultiplexStream* AMultiplexStreamPlayer::GetEntry(TINT32 a_iIndex) const
{
  return a_iIndex >= 0 && a_iIndex < m_iNumEntries ? &m_aEntries[a_iIndex] : TNULL;
}

const AMultiplexStreamPlayer::MultiplexStream* AMultiplexStreamPlayer::GetCurrent() const
{
  return GetEntry(m_iCurrentEntry);
}

AMultiplexStreamPlayer::MultiplexStream* AMultiplexStreamPlayer::GetCurrent()
{
  return m_iCurrentEntry >= 0 && m_iCurrentEntry < m_iNumEntries ? &m_aEntries[m_iCurrentEntry] : TNULL;
}

// A null name skips the search and counts as not found: an open stream is closed and nothing new
// opens.
void AMultiplexStreamPlayer::SelectStream(const char* a_szName)
{
  TINT32 iFound = -1;
  for (TINT32 i = 0; i < m_iNumEntries && a_szName; i++)
    if (strcasecmp(m_aEntries[i].m_strName.GetString(), a_szName) == 0)
    {
      iFound = i;
      break;
    }
  if (m_pStream)
  {
    // After Stop(TFALSE) the current entry is already -1 while the stream is still closing, so
    // even the same name does not match here; Stop(TTRUE) then finishes the closing and the stream
    // is opened afresh.
    if (iFound == m_iCurrentEntry) return;
    Stop(TTRUE);
  }
  if (iFound < 0) return;
  const MultiplexStream& rEntry = m_aEntries[iFound];
  TNativeFileInfo oInfo;
  TFileManager* pFiles = TFileManager::GetSingleton();
  // Without the file's native place there is nothing to open.
  if (rEntry.m_strSoundFile.IsEmpty() || !pFiles || !pFiles->GetFileInfo(TString8(rEntry.m_strSoundFile.GetString()), oInfo))
  {
    TUtil::Log(TUtil::LogType_Warning, "AMultiplexStreamPlayer: stream \"%s\" has no sound file \"%s\"\n", a_szName,
               rEntry.m_strSoundFile.GetString());
    return;
  }
  m_iCurrentEntry = iFound;
  // FMOD applies this size to streams opened after the call, so it must come before the open.
  FSOUND_Stream_SetBufferSize(rEntry.m_iBufferSize);
  // With FSOUND_NONBLOCKING the open returns before the stream is usable; Update polls its open
  // state to learn when it is.
  const unsigned int uiMode = FSOUND_NONBLOCKING | FSOUND_2D | (rEntry.m_bLoop ? FSOUND_LOOP_NORMAL : 0);
  m_pStream = FSOUND_Stream_Open(oInfo.m_strPath.GetString(), uiMode, TINT32(oInfo.m_uiOffset), TINT32(oInfo.m_uiLength));
  // It stays opening, silent; the sound layer's line says why.
  if (!m_pStream)
    TUtil::Log(TUtil::LogType_Warning, "AMultiplexStreamPlayer: stream \"%s\" did not open \"%s\"\n", a_szName, rEntry.m_strSoundFile.GetString());
  m_iState = STATE_OPENING;
}

TBOOL AMultiplexStreamPlayer::Play(TFLOAT a_fVolume)
{
  const MultiplexStream* pEntry = GetCurrent();
  if (m_iState != STATE_READY || !pEntry) return TFALSE;
  // Started paused, so that pans and volumes are in place before anything is heard. The last step
  // lifts this pause unless the shared count is above 0.
  m_iChannel = FSOUND_Stream_PlayEx(FSOUND_FREE, m_pStream, TNULL, TTRUE);
  // FSOUND_FREE passes over reserved channels, so no other sound can be given this one while the
  // stream plays.
  FSOUND_SetReserved(m_iChannel, TTRUE);
  m_iState = STATE_PLAYING;
  // The smaller count is kept: 6 sub-channels against 4 described categories gives 4, which keeps
  // the indexing of the entry's arrays in range.
  m_iNumSubChannels = FSOUND_GetNumSubChannels(m_iChannel);
  // Sub-channels the description does not name stay as the layer has them.
  if (m_iNumSubChannels > pEntry->m_iNumSubChannels) m_iNumSubChannels = pEntry->m_iNumSubChannels;
  for (TINT32 i = 0; i < m_iNumSubChannels; i++)
  {
    const TINT32 iSub = FSOUND_GetSubChannel(m_iChannel, i);
    FSOUND_SetPan(iSub, pEntry->m_pPans[i]);
    FSOUND_SetReserved(iSub, TTRUE);
    SetChannelVolume(a_fVolume, i, TTRUE);
  }
  if (ms_iPauseCount < 1) FSOUND_SetPaused(m_iChannel, TFALSE);
  return TTRUE;
}

// Needs m_iChannel to find the sub-channels, so callers set it to -1 only after this.
void AMultiplexStreamPlayer::UnreserveChannels()
{
  if (m_iChannel == -1) return;
  FSOUND_SetReserved(m_iChannel, TFALSE);
  for (TINT32 i = 0; i < m_iNumSubChannels; i++) FSOUND_SetReserved(FSOUND_GetSubChannel(m_iChannel, i), TFALSE);
}

// The stream itself is stopped by a later Update. Until then m_iChannel is -1, so volume and pause
// calls no longer reach it.
void AMultiplexStreamPlayer::StopPlayback()
{
  if (m_iChannel == -1) return;
  UnreserveChannels();
  m_iState = STATE_STOPPING;
  m_iChannel = -1;
}

void AMultiplexStreamPlayer::Stop(TBOOL a_bWait)
{
  UnreserveChannels();
  m_iChannel = -1;
  // An open state of -2 means FMOD is still opening the stream, and it is not closed before that
  // ends. Waiting polls every 5 milliseconds and blocks the caller; otherwise STATE_CLOSING leaves
  // the closing to Update.
  if (a_bWait)
  {
    while (m_pStream && FSOUND_Stream_GetOpenState(m_pStream) == -2) usleep(5000);
    if (m_pStream) FSOUND_Stream_Close(m_pStream);
    m_pStream = TNULL;
    m_iState = STATE_CLOSED;
  }
  else
    m_iState = STATE_CLOSING;
  m_iCurrentEntry = -1;
}

void AMultiplexStreamPlayer::Update(TFLOAT)
{
  // -6 stands for no stream. It is neither 0 (ready) nor -2 (still opening), so STATE_OPENING
  // waits on while STATE_CLOSING completes at once.
  const TINT32 iOpen = m_pStream ? FSOUND_Stream_GetOpenState(m_pStream) : -6;
  switch (m_iState)
  {
    case STATE_OPENING:
      if (iOpen == 0) m_iState = STATE_READY;
      break;
    case STATE_STOPPING:
      if (iOpen == 0)
      {
        FSOUND_Stream_Stop(m_pStream);
        m_iState = STATE_READY;
      }
      break;
    case STATE_CLOSING:
      if (iOpen != -2)
      {
        if (m_pStream) FSOUND_Stream_Close(m_pStream);
        m_pStream = TNULL;
        m_iState = STATE_CLOSED;
      }
      break;
    default:
      break;
  }
}

TINT32 AMultiplexStreamPlayer::SetChannelVolume(TFLOAT a_fVolume, TINT32 a_iSubChannel, TBOOL a_bStore)
{
  MultiplexStream* pEntry = GetCurrent();
  if (m_iChannel == -1 || !pEntry) return 0;
  const TFLOAT fVolume = a_fVolume < 0.0f ? 0.0f : (a_fVolume > 1.0f ? 1.0f : a_fVolume);
  ASoundManager* pSound = ASoundManager::GetSingleton();
  if (a_iSubChannel == -1)
  {
    const TFLOAT fCategory = pSound ? pSound->GetCategoryVolume("Ingame") : 1.0f;
    FSOUND_SetVolume(m_iChannel, TINT32(fCategory * fVolume * 255.0f));
    if (a_bStore) pEntry->m_fStreamVolume = fVolume;
    return 1;
  }
  if (a_iSubChannel < 0 || a_iSubChannel >= m_iNumSubChannels || a_iSubChannel >= pEntry->m_iNumSubChannels) return 0;
  const TINT32 iSub = FSOUND_GetSubChannel(m_iChannel, a_iSubChannel);
  if (iSub == -1) return 0;
  const TFLOAT fCategory = pSound ? pSound->GetCategoryVolume(pEntry->m_pCategories[a_iSubChannel].GetString()) : 1.0f;
  // A category at 0.5, a layer maximum of 0.5 and a volume of 1.0 give 63.75, cut to 63 on FMOD's
  // scale of 0 to 255. Only the 1.0 is stored, so a fade that reads GetChannelVolume is not
  // disturbed by the other two factors.
  FSOUND_SetVolume(iSub, TINT32(fCategory * pEntry->m_pMaxVolumes[a_iSubChannel] * fVolume * 255.0f));
  if (a_bStore) pEntry->m_pVolumes[a_iSubChannel] = fVolume;
  return 1;
}

TFLOAT AMultiplexStreamPlayer::GetChannelVolume(TINT32 a_iSubChannel) const
{
  const MultiplexStream* pEntry = GetCurrent();
  if (!pEntry) return 0.0f;
  if (a_iSubChannel == -1) return pEntry->m_fStreamVolume;
  return a_iSubChannel >= 0 && a_iSubChannel < pEntry->m_iNumSubChannels ? pEntry->m_pVolumes[a_iSubChannel] : 0.0f;
}

// Only the steps from 0 to 1 and from 1 to 0 reach FMOD. The count also changes while no channel
// plays, because Play reads it to decide whether the next stream starts paused. A resume at 0 is
// ignored, which keeps the count from going negative.
void AMultiplexStreamPlayer::SetPaused(TBOOL a_bPaused)
{
  if (a_bPaused)
  {
    if (ms_iPauseCount == 0 && m_iChannel != -1) FSOUND_SetPaused(m_iChannel, TTRUE);
    ms_iPauseCount++;
  }
  else if (ms_iPauseCount > 0 && --ms_iPauseCount == 0 && m_iChannel != -1)
    FSOUND_SetPaused(m_iChannel, TFALSE);
}

TBOOL AMultiplexStreamPlayer::OnPauseChanged(AMultiplexStreamPlayer* a_pPlayer, TSystemManager*, TBOOL* a_pPaused)
{
  if (a_pPlayer && a_pPaused) a_pPlayer->SetPaused(*a_pPaused);
  return TTRUE;
}
