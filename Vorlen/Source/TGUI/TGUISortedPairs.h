// Bisection over arrays kept sorted by an integer key, shared by the
// action map and the input context: finding the first element of a key,
// and inserting after every element of an equal key.
#pragma once

#include "Vorlen/TArray.h"

namespace Vorlen {
namespace guisortedpairs {

// The low index where the key goes (past equal keys when a_bAfterEqual),
// or, with a_bAfterEqual false, the first index of an equal run (-1 when
// the key is missing).
template <class T, class KEY>
TINT32 Bisect(const TArray<T>& a_rArray, TINT32 a_iKey, KEY a_fKey, TBOOL a_bAfterEqual)
{
  TINT32 iLow = 0;
  TINT32 iHigh = a_rArray.Size() - 1;
  while (iLow <= iHigh)
  {
    const TINT32 iMiddle = (iLow + iHigh) / 2;
    const TINT32 iMiddleKey = a_fKey(a_rArray[iMiddle]);
    if (a_iKey < iMiddleKey)
      iHigh = iMiddle - 1;
    else if (a_iKey > iMiddleKey)
      iLow = iMiddle + 1;
    else if (a_bAfterEqual)
    {
      iLow = iMiddle;
      while (iLow < a_rArray.Size() && a_fKey(a_rArray[iLow]) == a_iKey) iLow++;
      return iLow;
    }
    else
    {
      TINT32 iFirst = iMiddle;
      while (iFirst > 0 && a_fKey(a_rArray[iFirst - 1]) == a_iKey) iFirst--;
      return iFirst;
    }
  }
  return a_bAfterEqual ? iLow : -1;
}

template <class T, class KEY>
TINT32 FindFirst(const TArray<T>& a_rArray, TINT32 a_iKey, KEY a_fKey)
{
  return Bisect(a_rArray, a_iKey, a_fKey, TFALSE);
}

template <class T, class KEY>
void InsertAfterEqual(TArray<T>& a_rArray, const T& a_rValue, KEY a_fKey)
{
  const TINT32 iAt = Bisect(a_rArray, a_fKey(a_rValue), a_fKey, TTRUE);
  a_rArray.Insert(typename TArray<T>::Iterator(&a_rArray, iAt), a_rValue);
}

}  // namespace guisortedpairs
}  // namespace Vorlen
