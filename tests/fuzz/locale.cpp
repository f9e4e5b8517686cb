// Loads locale tables (symbol "LocaleStrings") into the locale's arena and
// reads every text.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "T2Locale/T2Locale.h"

using namespace Vorlen;

namespace {

class FuzzLocale : public T2Locale
{
public:
  FuzzLocale() : T2Locale(8, 307200, TNULL) {}
  // The language index is ignored, so whichever language is set, the name is that of the one file
  // served below.
  const char* GetLanguageFilename(TINT32) override { return "Data/Locale/lang.kvz"; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve("Data/Locale/lang.kvz", a_pData, a_uiSize);
    FuzzLocale oLocale;
    oLocale.SetLanguage(1);
    TUINT32 uiSum = 0;
    // A null string adds nothing and the walk goes on with the next. Each text is read up to its
    // zero character, so a text without one would be read past its end.
    for (TINT32 i = 0; i < oLocale.GetNumStrings(); i++)
      for (const TWCHAR* p = oLocale.GetString(i); p && *p; p++) uiSum += *p;
    fuzz::Keep(uiSum);
    oLocale.SetLanguage(-1);
  });
}
