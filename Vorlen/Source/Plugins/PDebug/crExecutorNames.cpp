// Names by prefix: enumeration (whole or grouped by dotted segments),
// completion and the aligned listings.
#include <cstdlib>
#include <cstring>

#include "Plugins/PDebug/crExecutor.h"
#include "Plugins/PDebug/crRegistry.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace crExecutorNames {

// A name takes at most 127 characters plus its terminator; ReduceName cuts longer ones to fit.
constexpr TINT32 kNameCapacity = 128;
constexpr TINT32 kMaxCandidates = 2048;
// The longest text up to and including the last dot that crExecutor_Complete accepts; its buffer
// has one more byte for the terminator.
constexpr TINT32 kMaxHeadLength = 255;

// Completion candidates, reset by each completion.
char s_aacCandidates[kMaxCandidates][kNameCapacity];
// Pointers into s_aacCandidates, so sorting swaps pointers and leaves the 128-byte rows where they
// are.
char* s_apCandidates[kMaxCandidates];
TINT32 s_iNumCandidates = 0;

// The pieces between dots (or newlines) of the prefix.
TINT32 CountSegments(const char* a_szPrefix)
{
  // A segment is counted at its first character, so neighbouring dots add nothing: "ui." gives 1,
  // "ui.so" gives 2, and an empty prefix gives 0.
  TINT32 iSegments = 0;
  TBOOL bInSegment = TFALSE;
  for (const char* p = a_szPrefix; *p; p++)
  {
    if (*p == '.' || *p == '\n')
      bInSegment = TFALSE;
    else if (!bInSegment)
    {
      bInSegment = TTRUE;
      iSegments++;
    }
  }
  return iSegments;
}

// The name's first a_iSegments segments, ending in '.' when more follow.
void ReduceName(const char* a_szName, TINT32 a_iSegments, char* a_pOut)
{
  // p steps to the start of the next segment and becomes null once the dots run out, in which case
  // the whole name is copied. "a.b.c" reduced to 2 segments is "a.b.", and to 3 it is "a.b.c".
  const char* p = a_szName;
  for (TINT32 i = 0; i < a_iSegments && p; i++)
  {
    const char* szDot = strchr(p, '.');
    p = szDot ? szDot + 1 : TNULL;
  }
  const size_t uiLength = p ? size_t(p - a_szName) : strlen(a_szName);
  const size_t uiCopy = uiLength < size_t(kNameCapacity - 1) ? uiLength : size_t(kNameCapacity - 1);
  memcpy(a_pOut, a_szName, uiCopy);
  a_pOut[uiCopy] = '\0';
}

// One list's walk of crExecutor_EnumerateNames.
template <class T>
void Enumerate(const T* a_pFirst, const char* a_szPrefix, TINT32 a_iSegments, TINT32 a_iMaxCalls, TBOOL a_bWholeNames,
               void (*a_pfnFunc)(const char*, void*), void* a_pUser, TINT32& a_riCalls)
{
  // The walk relies on the list being sorted: names before the prefix are skipped, and the first
  // one after it ends the walk.
  const TINT32 iLength = TINT32(strlen(a_szPrefix));
  char acLast[kNameCapacity];
  acLast[0] = '\0';
  TBOOL bHasLast = TFALSE;
  // A limit of -1 means no limit. The count belongs to the caller and is tested before each name,
  // so a limit of 0 reports nothing.
  for (const T* p = a_pFirst; p && (a_iMaxCalls == -1 || a_riCalls < a_iMaxCalls); p = p->m_pNext)
  {
    const TINT32 iOrder = crRegistry::CompareNames(p->m_szName, a_szPrefix, iLength);
    if (iOrder > 0) break;
    if (iOrder < 0) continue;
    if (a_bWholeNames)
    {
      a_pfnFunc(p->m_szName, a_pUser);
      a_riCalls++;
      continue;
    }
    char acName[kNameCapacity];
    // One segment more than the prefix has: "ui." turns "ui.sound.volume" into "ui.sound.". A
    // prefix without a closing dot counts its unfinished segment too, so "ui.so" gives the full
    // "ui.sound.volume".
    ReduceName(p->m_szName, a_iSegments + 1, acName);
    // In a sorted list, names that reduce to the same text are neighbours, so comparing with the
    // last one reported is enough to report each group once.
    if (bHasLast && crRegistry::CompareNames(acName, acLast) == 0) continue;
    memcpy(acLast, acName, sizeof(acLast));
    bHasLast = TTRUE;
    a_pfnFunc(acName, a_pUser);
    a_riCalls++;
  }
}

void AddCandidate(const char* a_szName, void*)
{
  // crExecutor_Complete passes the same number as its call limit; this check keeps the table
  // within bounds on its own as well.
  if (s_iNumCandidates >= kMaxCandidates) return;
  char* pEntry = s_aacCandidates[s_iNumCandidates];
  crExecutor_StrCopy(pEntry, kNameCapacity, a_szName);
  s_apCandidates[s_iNumCandidates++] = pEntry;
}

int CompareCandidates(const void* a_pA, const void* a_pB)
{
  // qsort passes pointers to the array's elements, which are themselves char pointers, hence the
  // extra dereference.
  return crRegistry::CompareNames(*static_cast<char* const*>(a_pA), *static_cast<char* const*>(a_pB));
}

// Where the candidate's segment after the head ends (the next '.' or the end).
TINT32 SegmentEnd(const char* a_szCandidate, TINT32 a_iHeadLength)
{
  // The result counts from the start of the candidate, head included, and leaves out the dot:
  // "ui.sound." with a head of 3 gives 8.
  const TINT32 iLength = TINT32(strlen(a_szCandidate));
  if (a_iHeadLength >= iLength) return iLength;
  const char* szDot = strchr(a_szCandidate + a_iHeadLength, '.');
  return szDot ? TINT32(szDot - a_szCandidate) : iLength;
}

template <class T, class F>
void PrintList(const T* a_pFirst, const char* a_szPrefix, F a_fnSecondColumn)
{
  if (!a_szPrefix) a_szPrefix = "";
  const TINT32 iLength = TINT32(strlen(a_szPrefix));
  for (const T* p = a_pFirst; p; p = p->m_pNext)
  {
    const TINT32 iOrder = crRegistry::CompareNames(p->m_szName, a_szPrefix, iLength);
    if (iOrder > 0) break;
    if (iOrder < 0) continue;
    // Pads the first column to 19 characters: a name of 5 gets 14 spaces. A longer name gets none
    // and pushes its second column to the right.
    const TINT32 iPad = 19 - TINT32(strlen(p->m_szName));
    char acPad[20];
    memset(acPad, ' ', sizeof(acPad));
    acPad[iPad > 0 ? iPad : 0] = '\0';
    TUtil::Log(TUtil::LogType_Info, "%s%s %s\n", p->m_szName, acPad, a_fnSecondColumn(p));
  }
}

}  // namespace crExecutorNames

TINT32 crExecutor_EnumerateNames(const char* a_szPrefix, TINT32 a_iMaxCalls, TBOOL a_bWholeNames,
                                 void (*a_pfnFunc)(const char* a_szName, void* a_pUser), void* a_pUser)
{
  if (!a_szPrefix) a_szPrefix = "";
  // Without a callback, or with a space in the prefix, neither list is walked.
  if (!a_pfnFunc || strchr(a_szPrefix, ' ')) return 0;
  const TINT32 iSegments = crExecutorNames::CountSegments(a_szPrefix);
  TINT32 iCalls = 0;
  // iCalls runs on from the commands into the variables, so the limit covers both lists together.
  // Repeats are dropped only within one list; a group found in both is reported twice.
  crExecutorNames::Enumerate(crRegistry::FirstCommand(), a_szPrefix, iSegments, a_iMaxCalls, a_bWholeNames, a_pfnFunc, a_pUser, iCalls);
  crExecutorNames::Enumerate(crRegistry::FirstVariable(), a_szPrefix, iSegments, a_iMaxCalls, a_bWholeNames, a_pfnFunc, a_pUser, iCalls);
  return iCalls;
}

TBOOL crExecutor_Complete(const char* a_szPartial, char* a_pOut, TINT32 a_iCapacity)
{
  using namespace crExecutorNames;
  if (!a_szPartial || !a_pOut || a_iCapacity <= 0) return TFALSE;
  s_iNumCandidates = 0;

  // Splits the text after its last dot: "ui.so" has the head "ui.", whose level is enumerated.
  // Without a dot the head is empty and the top level is enumerated.
  const char* szLastDot = strrchr(a_szPartial, '.');
  const TINT32 iHeadLength = szLastDot ? TINT32(szLastDot - a_szPartial) + 1 : 0;
  if (iHeadLength > kMaxHeadLength) return TFALSE;
  char acHead[kMaxHeadLength + 1];
  memcpy(acHead, a_szPartial, size_t(iHeadLength));
  acHead[iHeadLength] = '\0';

  crExecutor_EnumerateNames(acHead, kMaxCandidates, TFALSE, AddCandidate, TNULL);
  if (s_iNumCandidates == 0) return TFALSE;
  // Commands and variables arrive as two sorted runs. Merging them puts equal names side by side,
  // which the skipping loop below needs.
  qsort(s_apCandidates, size_t(s_iNumCandidates), sizeof(s_apCandidates[0]), CompareCandidates);

  const TINT32 iLength = TINT32(strlen(a_szPartial));
  TINT32 iFound = 0;
  while (iFound < s_iNumCandidates && crRegistry::CompareNames(s_apCandidates[iFound], a_szPartial, iLength) != 0) iFound++;
  if (iFound == s_iNumCandidates) return TFALSE;

  // Already complete: the next name of the level, wrapping at the end.
  if (SegmentEnd(s_apCandidates[iFound], iHeadLength) == iLength)
  {
    // Steps over each entry that ends its segment where the typed text ends, such as "ui.sound"
    // and the group "ui.sound.". With "ui.music" as the only other candidate, completing
    // "ui.sound" wraps round to "ui.music".
    while (iFound < s_iNumCandidates && crRegistry::CompareNames(s_apCandidates[iFound], a_szPartial, iLength) == 0 &&
           SegmentEnd(s_apCandidates[iFound], iHeadLength) == iLength)
      iFound++;
    if (iFound == s_iNumCandidates) iFound = 0;
  }

  const char* szChosen = s_apCandidates[iFound];
  // The copy stops before the dot of a group, so going down a level takes a typed dot.
  TINT32 iCopy = SegmentEnd(szChosen, iHeadLength);
  if (iCopy > a_iCapacity - 1) iCopy = a_iCapacity - 1;
  memcpy(a_pOut, szChosen, size_t(iCopy));
  a_pOut[iCopy] = '\0';
  return TTRUE;
}

void crExecutor_PrintCommands(const char* a_szPrefix)
{
  crExecutorNames::PrintList(crRegistry::FirstCommand(), a_szPrefix, [](const crCFunc* a_pFunc) { return a_pFunc->m_szDescription; });
}

void crExecutor_PrintVariables(const char* a_szPrefix)
{
  // One buffer serves all rows, because each row is logged before the next value is formatted.
  char acValue[256];
  crExecutorNames::PrintList(crRegistry::FirstVariable(), a_szPrefix,
                             [&acValue](const crCVar* a_pVar) { return crCVar_ToString(a_pVar, acValue, sizeof(acValue)); });
}
