// Character and string traits, and the comparator that orders C strings by
// their whole text (byte order, case-sensitive) for trees and maps.
#pragma once

#include "Core/Types.h"
#include "Vorlen/T2String16.h"
#include "Vorlen/T2String8.h"

namespace Vorlen {

template <typename TChar>
class T2CharTraits
{
public:
  typedef TChar CharType;
};

template <typename TChar, typename TCharTraits>
class T2StringTraits;

template <typename TCharTraits>
class T2StringTraits<char, TCharTraits>
{
public:
  typedef char CharType;
  typedef const char* StringType;
  // T2String8::Compare over the whole strings, inline for tree descents.
  static TINT32 Compare(const char* a_szA, const char* a_szB)
  {
    const int iResult = __builtin_strcmp(a_szA, a_szB);
    return (iResult > 0) - (iResult < 0);
  }
};

template <typename TCharTraits>
class T2StringTraits<TWCHAR, TCharTraits>
{
public:
  typedef TWCHAR CharType;
  typedef const TWCHAR* StringType;
  static TINT32 Compare(const TWCHAR* a_szA, const TWCHAR* a_szB) { return T2String16::Compare(a_szA, a_szB); }
};

template <typename TStringTraits>
class T2StringComparator
{
public:
  typedef typename TStringTraits::StringType StringType;
  static TINT32 Compare(const StringType& a_rA, const StringType& a_rB) { return TStringTraits::Compare(a_rA, a_rB); }
};

typedef T2StringComparator<T2StringTraits<char, T2CharTraits<char>>> T2String8Comparator;

}  // namespace Vorlen
