/*
 * Matches by backtracking, and text and shape must run out together; searching inside a text is
 * the same match with a star at each end.
 */
#include "support/TTextShape.h"

namespace testsupport {

namespace {

bool Match(const char* a_pText, const char* a_pShape)
{
  for (; *a_pShape; a_pShape++, a_pText++)
  {
    if (*a_pShape == '*')
    {
      // Tries the shortest run first: for "a*c" on "abc", the rest "bc" fails, then "c" matches.
      for (const char* pRest = a_pText;; pRest++)
      {
        if (Match(pRest, a_pShape + 1)) return true;
        if (!*pRest) return false;
      }
    }
    if (!*a_pText) return false;
    if (*a_pShape == '#' ? !(*a_pText >= '0' && *a_pText <= '9') : (*a_pShape != '?' && *a_pShape != *a_pText)) return false;
  }
  return *a_pText == '\0';
}

}  // namespace

bool MatchesShape(const std::string& a_rText, const std::string& a_rShape)
{
  return Match(a_rText.c_str(), a_rShape.c_str());
}

bool ContainsShape(const std::string& a_rText, const std::string& a_rShape)
{
  return Match(a_rText.c_str(), ("*" + a_rShape + "*").c_str());
}

}  // namespace testsupport
