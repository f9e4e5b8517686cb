// Reads a definition file of the data-driven GUI through the GUI manager's
// blocks, then uses what it registered: texture sections and animations
// drawn at several times into tiled rectangles, fonts measured, laid out,
// drawn, cloned and written back, dialogs and styles written back.
#include "fuzz/FuzzSupport.h"
#include "Plugins/PPropertyParser/PProperties.h"
#include "TGUI/TGUIFont.h"
#include "TGUI/TGUIManager.h"
#include "TGUI/TGUIStyle.h"
#include "TGUI/TGUITextureSection.h"
#include "TGUI/TGUIWidget.h"
#include "support/TFakeGUIFactories.h"
#include "support/TRecordingDisplayContext.h"

using namespace Vorlen;

namespace fuzzguidefinitions {

// The widget class that dialog blocks of the seeds name.
class TFuzzGUIWidget : public TGUIWidget
{
  TDECLARE_CLASS(TFuzzGUIWidget, TGUIWidget)

public:
  TGUIWidget* Clone() const override { return new TFuzzGUIWidget; }
};

TDEFINE_CLASS(TFuzzGUIWidget, TGUIWidget, 0, 1)

void UseSections(TGUIManager& a_rManager, testsupport::TRecordingDisplayContext& a_rContext)
{
  TNodeList<TGUITextureSection>& rSections = a_rManager.GetTextureSections();
  for (TGUITextureSection* pSection = rSections.Begin(); pSection != rSections.End(); pSection = pSection->Next())
  {
    for (TFLOAT fTime : {0.0f, 0.37f, 2.5f, 1000.0f, -1.0f})
    {
      a_rContext.SetTime(fTime);
      for (TINT32 iMode = 0; iMode < 4; iMode++) a_rContext.DrawTextureSection(pSection, TColor(0xFFFFFFFFu), 3, 4, 37 + iMode, 64, iMode, 3 - iMode);
    }
  }
}

void UseFonts(TGUIManager& a_rManager, testsupport::TRecordingDisplayContext& a_rContext)
{
  static const TWCHAR s_wszText[] = u"Ab c\u00A0d\n\n ef\u2400gh ijklmnop qr\x01 st\r\n";
  TNodeList<TGUIFont>& rFonts = a_rManager.GetFonts();
  double dSum = 0.0;
  for (TGUIFont* pFont = rFonts.Begin(); pFont != rFonts.End(); pFont = pFont->Next())
  {
    TINT32 iWidth = 0;
    TINT32 iHeight = 0;
    pFont->GetTextSize(s_wszText, iWidth, iHeight);
    dSum += iWidth + iHeight + pFont->GetFirstCharCode() + pFont->GetLastCharCode();
    for (TINT32 iMaxWidth : {-1, 0, 30, 200})
    {
      TGUITextLineList oLines;
      pFont->LayoutText(s_wszText, &oLines, iMaxWidth & 3, TColor(), iWidth, iHeight, iMaxWidth, -1);
      a_rContext.DrawTextLines(oLines, 0, 0, 100, 100);
      dSum += iWidth + iHeight;
    }
    a_rContext.DrawText(TGUIRect(1, 2, 3, 4), pFont, TColor(), s_wszText, TGUIRect(1, 1, 2, 2));
    TGUIFont* pClone = pFont->Clone();
    if (pClone)
    {
      pClone->RemoveTexture(pClone->GetTextures().Size() > 0 ? pClone->GetTextures()[0] : 0);
      pClone->RebuildTextureList();
      PProperties oOut;
      pClone->Serialise(&oOut);
      delete pClone;
    }
  }
  fuzz::Keep(dSum);
}

void WriteBack(TGUIManager& a_rManager)
{
  for (TGUIStyle* pStyle = a_rManager.GetStyles().Begin(); pStyle != a_rManager.GetStyles().End(); pStyle = pStyle->Next())
  {
    PProperties oOut;
    pStyle->Serialise(&oOut);
  }
  for (TGUIManager::DialogEntry* pEntry = a_rManager.GetDialogs().Begin(); pEntry != a_rManager.GetDialogs().End(); pEntry = pEntry->Next())
  {
    PProperties oOut;
    pEntry->GetWidget()->Serialise(&oOut);
  }
}

}  // namespace fuzzguidefinitions

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve(fuzz::SplitFiles(a_pData, a_uiSize, "main.gui"));
    testsupport::TFakeTextureFactory oTextures;
    oTextures.Refuse("missing.tga");
    testsupport::TFakeFontFactory oFonts;
    {
      TGUIManager* pManager = new TGUIManager;
      pManager->SetTextureFactory(&oTextures);
      pManager->SetFontFactory(&oFonts);
      pManager->LoadDefinitionFile(TString8("main.gui"));
      testsupport::TRecordingDisplayContext oContext;
      fuzzguidefinitions::UseSections(*pManager, oContext);
      fuzzguidefinitions::UseFonts(*pManager, oContext);
      fuzzguidefinitions::WriteBack(*pManager);
      fuzz::Keep(double(oContext.Calls().size()));
      TGUIManager::DestroySingleton();
    }
  });
}
