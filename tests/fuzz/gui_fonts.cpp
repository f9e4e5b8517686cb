// Opens a GUI font file, then measures and draws text with every font it
// made: single lines and wrapped text over codes of several pages, clones
// and releases.
#include "fuzz/FuzzSupport.h"
#include "File/TKVZ.h"
#include "GUI/T2GUIFont.h"
#include "GUI/T2GUIFontManager.h"
#include "fuzz/FuzzGUI.h"

using namespace Vorlen;

namespace {

void UseFont(T2GUIFont* a_pFont)
{
  static const TWCHAR s_wszText[] = u"Ab c\u00A0d\n\n ef\u0141\u3000gh ijklmnop qr\x01\u0250 st\n";
  float fSum = a_pFont->GetTextWidth(s_wszText, 1.5f) + a_pFont->GetTextHeightWrapped(s_wszText, 40.0f, 1.0f);
  for (TINT32 eAlign = 0; eAlign < 3; eAlign++)
    a_pFont->DrawTextWrapped(s_wszText, 0.0f, 0.0f, 30.0f * TFLOAT(eAlign + 1), 0.0f, 0xFFFFFFFF, 1.0f, T2GUIFont::TextAlign(eAlign), TNULL);
  a_pFont->DrawTextSingleLine(s_wszText, 5.0f, 5.0f, 0x80FFFFFF, 2.0f);
  if (T2GUIFont* pClone = a_pFont->Clone())
  {
    pClone->GetFontDef()->iLinesMargin += 8;
    fSum += pClone->GetTextHeightWrapped(s_wszText, 1e30f, 1.0f);
    delete pClone;
  }
  fuzz::Keep(fSum);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve("data/gui/fonts.kvz", a_pData, a_uiSize);
    fuzz::GUIScope oGUI({"gui_rekord18.tga", "gui_rekord26.tga", "page0.tga", "page1.tga"}, 256, 128);

    if (T2GUIFontManager::Open("data/gui/fonts.kvz"))
    {
      // The fonts are named by the file's symbols.
      TKVZ oFile;
      if (oFile.Load(TString8("data/gui/fonts.kvz"), 0) == TKVZ::LOAD_OK)
      {
        for (TUINT32 i = 0; i < oFile.GetNumSymbols(); i++)
        {
          T2GUIFont* pFont = T2GUIFontManager::FindFont(oFile.GetSymbolName(TINT32(i)));
          if (!pFont) continue;
          UseFont(pFont);
          T2GUIFontManager::ReleaseFont(pFont);
        }
      }
      T2GUIFontManager::Close("data/gui/fonts.kvz");
    }
  });
}
