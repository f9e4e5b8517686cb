/*
 * Allocates each value array as one block, header first, and hands out a pointer to the first
 * value behind the header. Stepping back from that pointer finds both the count and the address to
 * free, so only pointers made by CreateValues may be passed back. The arrays of pointers built on
 * top have no header, and their callers must remember the count.
 */
#include "Plugins/PGUI/PGUIPropertyValueFactory.h"

#include <new>

#include "Core/TMemory.h"

using namespace Vorlen;

namespace {

// The count sits in a header as large as the values' alignment.
constexpr TUINT32 kPropertyValueHeader = alignof(PPropertyValue) > sizeof(TUINT32) ? alignof(PPropertyValue) : 16;

TUINT32* PropertyValueHeader(PPropertyValue* a_pValues)
{
  return reinterpret_cast<TUINT32*>(reinterpret_cast<char*>(a_pValues) - kPropertyValueHeader);
}

}  // namespace

PGUIPropertyValueFactory* PGUIPropertyValueFactory::GetInstance()
{
  static PGUIPropertyValueFactory* s_pInstance = TNULL;
  if (!s_pInstance) s_pInstance = new PGUIPropertyValueFactory;
  return s_pInstance;
}

PPropertyValue* PGUIPropertyValueFactory::CreateValues(TUINT32 a_uiCount)
{
  // Worked out in 64 bits so that a large count cannot wrap round and pass the check below.
  const TUINT64 uiSize = TUINT64(kPropertyValueHeader) + TUINT64(a_uiCount) * sizeof(PPropertyValue);
  if (!TVERIFY(uiSize < 0x7FFFFFFFull)) return TNULL;
  char* pMem = static_cast<char*>(TMalloc(TUINT32(uiSize)));
  if (!pMem) return TNULL;
  *reinterpret_cast<TUINT32*>(pMem) = a_uiCount;
  PPropertyValue* pValues = reinterpret_cast<PPropertyValue*>(pMem + kPropertyValueHeader);
  // TMalloc gives raw memory, so each value is constructed in place; DestroyValues calls the
  // destructors by hand to match.
  for (TUINT32 i = 0; i < a_uiCount; i++) new (pValues + i) PPropertyValue();
  return pValues;
}

PPropertyValue** PGUIPropertyValueFactory::CreateValueArrays(const TUINT32* a_puiCounts, TINT32 a_iCount)
{
  if (a_iCount < 0) return TNULL;
  // At least one slot is allocated, so a count of 0 still gives a pointer and null can mean
  // failure.
  PPropertyValue** ppArrays = static_cast<PPropertyValue**>(TMalloc(TUINT32(sizeof(PPropertyValue*)) * TUINT32(a_iCount > 0 ? a_iCount : 1)));
  if (!ppArrays) return TNULL;
  // An array that could not be made is left as a null entry, which DestroyValues and GetCount
  // accept.
  for (TINT32 i = 0; i < a_iCount; i++) ppArrays[i] = CreateValues(a_puiCounts[i]);
  return ppArrays;
}

void PGUIPropertyValueFactory::CreateTable(const TUINT32* a_puiCounts, TUINT32 a_uiCount, PPropertyValue**& a_rpArrays, TUINT32*& a_rpFlags)
{
  // Either result can be null while the other is not; the caller checks both, and DestroyTable
  // takes any mix.
  a_rpArrays = CreateValueArrays(a_puiCounts, TINT32(a_uiCount));
  a_rpFlags = static_cast<TUINT32*>(TMalloc(TUINT32(sizeof(TUINT32)) * (a_uiCount > 0 ? a_uiCount : 1)));
}

void PGUIPropertyValueFactory::DestroyValues(PPropertyValue* a_pValues)
{
  if (!a_pValues) return;
  const TUINT32 uiCount = *PropertyValueHeader(a_pValues);
  for (TUINT32 i = 0; i < uiCount; i++) a_pValues[i].~PPropertyValue();
  TFree(PropertyValueHeader(a_pValues));
}

void PGUIPropertyValueFactory::DestroyValueArrays(TINT32 a_iCount, PPropertyValue** a_ppArrays)
{
  if (!a_ppArrays) return;
  // The count must be the one the arrays were created with.
  for (TINT32 i = 0; i < a_iCount; i++) DestroyValues(a_ppArrays[i]);
  TFree(a_ppArrays);
}

void PGUIPropertyValueFactory::DestroyTable(TINT32 a_iCount, PPropertyValue** a_ppArrays, TUINT32* a_puiFlags)
{
  DestroyValueArrays(a_iCount, a_ppArrays);
  if (a_puiFlags) TFree(a_puiFlags);
}

TUINT32 PGUIPropertyValueFactory::GetCount(const PPropertyValue* a_pValues)
{
  if (!a_pValues) return 0;
  return *reinterpret_cast<const TUINT32*>(reinterpret_cast<const char*>(a_pValues) - kPropertyValueHeader);
}
