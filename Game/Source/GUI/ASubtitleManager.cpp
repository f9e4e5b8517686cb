/*
 * Loads the subtitle file for the current language and lends out subtitles from a fixed pool.
 * CreateSubtitle checks a record in the file, takes a subtitle from the free list and puts it on
 * the timed or the driven list. OnUpdate advances only the timed ones and releases them when they
 * show no line; driven ones are left to the caller's clock and release. Every subtitle in use
 * points into the loaded file, so all are released before it is closed.
 */
#include "GUI/ASubtitleManager.h"

#include <cstdio>
#include <cstring>

#include "File/TKVZ.h"
#include "File/TKVZRange.h"
#include "Locale/ALocaleManager.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(ASubtitleManager, TTask, 0, 1)

ASubtitleManager::ASubtitleManager() : m_pSubtitleFile(TNULL), m_pSubtitles(new ASubtitle[NUM_SUBTITLES])
{
  for (TINT32 i = 0; i < NUM_SUBTITLES; i++) m_oFreeList.PushBack(&m_pSubtitles[i]);
}

ASubtitleManager::~ASubtitleManager()
{
  // The list nodes live inside the pool array, so the lists are walked and emptied before the
  // array is deleted.
  for (auto it = m_oTimedList.Begin(); it != m_oTimedList.End(); it = it.Next()) it->Reset();
  for (auto it = m_oDrivenList.Begin(); it != m_oDrivenList.End(); it = it.Next()) it->Reset();
  m_oTimedList.Clear();
  m_oDrivenList.Clear();
  m_oFreeList.Clear();
  delete[] m_pSubtitles;
  delete m_pSubtitleFile;
}

const char* ASubtitleManager::GetLanguageFolder(TINT32 a_iLanguage)
{
  return a_iLanguage == ALocaleManager::Lang_EnglishUK ? "GBR" : ALocaleManager::GetLanguageName(a_iLanguage);
}

TBOOL ASubtitleManager::LoadSubtitles(const char* a_szName)
{
  // The old file and its subtitles go first, so a failed load leaves none loaded, while
  // m_oFileName still holds the name asked for.
  UnloadSubtitles();
  const char* szName = a_szName ? a_szName : "";
  m_oFileName = szName;
  // The name goes into a path: it must stay a name.
  if (strchr(szName, '/') || strchr(szName, '\\') || strstr(szName, ".."))
  {
    TUtil::Log(TUtil::LogType_Warning, "ASubtitleManager: the subtitle name '%s' is not a plain name\n", szName);
    return TFALSE;
  }
  T2Locale* pLocale = T2Locale::GetSingleton();
  char szPath[PATH_SIZE];
  const int iLength =
      snprintf(szPath, sizeof(szPath), "Data/Subs/%s/%s.kvz", GetLanguageFolder(pLocale ? pLocale->GetLanguage() : ALocaleManager::Lang_English), szName);
  // snprintf returns the length it needed, so a result of PATH_SIZE or more means the path was cut
  // and could name a different file.
  if (iLength < 0 || iLength >= PATH_SIZE)
  {
    TUtil::Log(TUtil::LogType_Warning, "ASubtitleManager: the subtitle name '%s' is too long\n", szName);
    return TFALSE;
  }
  TKVZ* pFile = new TKVZ;
  // The member is set only after a successful load, so a non-null m_pSubtitleFile is a loaded
  // file.
  if (pFile->Load(TString8(szPath), 0) != TKVZ::LOAD_OK)
  {
    TUtil::Log(TUtil::LogType_Warning, "ASubtitleManager: the subtitle file '%s' did not load\n", szPath);
    delete pFile;
    return TFALSE;
  }
  m_pSubtitleFile = pFile;
  TUtil::Log(TUtil::LogType_Info, "ASubtitleManager: loaded %s\n", szPath);
  return TTRUE;
}

// Each release moves the first subtitle to the free list, which is what ends the loops.
void ASubtitleManager::UnloadSubtitles()
{
  // Their lines point into the file.
  while (!m_oTimedList.IsEmpty()) ReleaseSubtitle(m_oTimedList.Begin().Get());
  while (!m_oDrivenList.IsEmpty()) ReleaseSubtitle(m_oDrivenList.Begin().Get());
  m_oFileName = "";
  if (!m_pSubtitleFile) return;
  m_pSubtitleFile->Close();
  delete m_pSubtitleFile;
  m_pSubtitleFile = TNULL;
}

const ASubtitleData* ASubtitleManager::FindCheckedRecord(const TKVZ& a_rFile, const char* a_szName)
{
  const ASubtitleData* pData = static_cast<const ASubtitleData*>(a_rFile.GetSymbolAddress(a_szName));
  const TKVZRange oRange(a_rFile);
  // The order of the checks matters: the count is read only once its bytes are known to lie in the
  // file, and the strings only once the line array does. A negative count must be refused before
  // the cast to 64 bits makes it huge.
  if (!oRange.Contains(pData, sizeof(TINT32), alignof(ASubtitleData)) || pData->iNumLines < 0) return TNULL;
  const ASubtitleLine* pLines = pData->GetLines();
  if (pData->iNumLines > 0 && !oRange.ContainsRecords(pLines, TUINT64(pData->iNumLines))) return TNULL;
  for (TINT32 i = 0; i < pData->iNumLines; i++)
    if (!oRange.ContainsString(pLines[i].wszText.Get())) return TNULL;
  return pData;
}

ASubtitle* ASubtitleManager::CreateSubtitle(const char* a_szName, TFLOAT a_fDuration, TBOOL a_bTimed)
{
  if (!m_pSubtitleFile || !a_szName) return TNULL;
  const ASubtitleData* pData = FindCheckedRecord(*m_pSubtitleFile, a_szName);
  // When the pool is used up the caller gets null; no running subtitle is taken over.
  if (!pData || m_oFreeList.IsEmpty()) return TNULL;
  ASubtitle* pSubtitle = m_oFreeList.PopBack().Get();
  pSubtitle->Create(pData);
  // Must follow Create, which resets the scale. 2.5 seconds become 2500 milliseconds; 0 or less
  // keeps the file's own times.
  if (a_fDuration > 0.0f) pSubtitle->SetDuration(TINT32(a_fDuration * 1000.0f));
  (a_bTimed ? m_oTimedList : m_oDrivenList).PushBack(pSubtitle);
  return pSubtitle;
}

TBOOL ASubtitleManager::ListHolds(const t_List& a_rList, const ASubtitle* a_pSubtitle)
{
  for (auto it = a_rList.Begin(); it != a_rList.End(); it = it.Next())
    if (it.Get() == a_pSubtitle) return TTRUE;
  return TFALSE;
}

void ASubtitleManager::ReleaseSubtitle(ASubtitle* a_pSubtitle)
{
  if (!a_pSubtitle) return;
  a_pSubtitle->Reset();
  // A subtitle found on neither list is already free and is not moved, so a second release does
  // not link it twice.
  if (ListHolds(m_oTimedList, a_pSubtitle))
    m_oTimedList.Transfer(a_pSubtitle, m_oFreeList);
  else if (ListHolds(m_oDrivenList, a_pSubtitle))
    m_oDrivenList.Transfer(a_pSubtitle, m_oFreeList);
}

TBOOL ASubtitleManager::OnUpdate(TFLOAT a_fDeltaTime)
{
  auto it = m_oTimedList.Begin();
  while (it != m_oTimedList.End())
  {
    ASubtitle* pSubtitle = it.Get();
    // The iterator steps on before the update, because a release moves the node to the free list
    // and its link no longer leads through this one.
    it = it.Next();
    if (!pSubtitle->Update(a_fDeltaTime)) ReleaseSubtitle(pSubtitle);
  }
  return TTRUE;
}
