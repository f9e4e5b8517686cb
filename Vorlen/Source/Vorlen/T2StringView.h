// A non-owning view of a zero-terminated text.
#pragma once

#include <string>

#include "Core/Types.h"

namespace Vorlen {

// Holds nothing but the pointer: the text must outlive the view, and its length is not stored.
template <class Traits>
class T2StringViewBase
{
public:
  typedef typename Traits::char_type CharType;

  constexpr T2StringViewBase() : m_pchString(TNULL) {}
  constexpr T2StringViewBase(const CharType* a_pchString) : m_pchString(a_pchString) {}

  constexpr const CharType* Get() const { return m_pchString; }
  constexpr operator const CharType*() const { return m_pchString; }
  // A view of an empty text is not null; only one without a pointer is.
  constexpr TBOOL IsNull() const { return m_pchString == TNULL; }

private:
  const CharType* m_pchString;
};

typedef T2StringViewBase<std::char_traits<char>> T2StringView;

}  // namespace Vorlen
