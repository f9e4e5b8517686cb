// Opens the GUI's texture-section table, from its own file and as the
// symbol of a loaded pack, then looks every section up, draws it and brings
// the materials in line with the textures.
#include "fuzz/FuzzSupport.h"
#include "File/TKVZ.h"
#include "GUI/T2GUIRectangle.h"
#include "GUI/T2GUITextureSectionManager.h"
#include "fuzz/FuzzGUI.h"

using namespace Vorlen;

namespace {

void UseSections(testsupport::TRecordingGUIRenderer& a_rRenderer)
{
  T2GUIContext* pContext = T2GUI::GetContext();
  TUINT32 uiSum = 0;
  for (TINT32 i = 0; i < T2GUITextureSectionManager::GetNumSections(); i++)
  {
    T2GUITextureSection* pSection = T2GUITextureSectionManager::GetSection(i);
    for (const char* p = pSection->GetName(); *p; p++) uiSum += TUINT8(*p);
    T2GUIRectangle oRectangle;
    // Looks the section up again by its name instead of using pSection, so the name search runs
    // for every entry.
    oRectangle.SetTextureSectionAndSize(T2GUITextureSectionManager::GetTextureSection(pSection->GetName()));
    pContext->GetRootElement()->AddChildTail(oRectangle);
    pContext->Render();
    // The rectangle is local to this pass, so it leaves the root element before it goes out of
    // scope, and the next pass draws without it.
    oRectangle.RemoveSelf();
  }
  // The materials are updated once with the texture gone and once with it back at 64 by 32, not
  // the 128 by 64 given to the scope; a second call under the same scope starts from the smaller
  // one.
  a_rRenderer.RemoveTexture("gui_sections.tga");
  T2GUITextureSectionManager::UpdateMaterials();
  a_rRenderer.AddTexture("gui_sections.tga", 64, 32);
  T2GUITextureSectionManager::UpdateMaterials();
  fuzz::Keep(uiSum);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve("data/gui/texsec.kvz", a_pData, a_uiSize);
    fuzz::GUIScope oGUI({"gui_sections.tga"}, 128, 64);
    if (T2GUITextureSectionManager::Open("data/gui/texsec.kvz", TNULL)) UseSections(oGUI.Renderer());
    T2GUITextureSectionManager::Close();
    {
      TKVZ oPack;
      if (oPack.Load(TString8("data/gui/texsec.kvz"), 0) == TKVZ::LOAD_OK &&
          T2GUITextureSectionManager::Open("data/gui/texsec.kvz", &oPack))
        UseSections(oGUI.Renderer());
      // Closed inside the block, while oPack still exists.
      T2GUITextureSectionManager::Close();
    }
  });
}
