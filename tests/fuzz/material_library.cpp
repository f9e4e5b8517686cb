// Reads material libraries through the game's manager: the table "MLQ" of
// "data/matlibs/fuzz.mlq" (its records, names and DDS images) from the file
// of its own, then the table "fuzz_MLQ" of the same file opened as a shared
// asset file (the file's own "MLQ" when it has none); the textures take
// slots, and an override of a texture ("Data/Textures/<name>") is read when
// the input holds one. The input holds several files (see FuzzSupport.h).
#include "Assets/AMaterialLibrary.h"
#include "Assets/AMaterialLibraryManager.h"
#include "File/TKVZ.h"
#include "fuzz/FuzzGame.h"
#include "fuzz/FuzzSupport.h"
#include "Vorlen/TPString8.h"

using namespace Vorlen;

namespace {

void LoadAndUnload(AMaterialLibraryManager& a_rManager, TKVZ* a_pKVZ)
{
  const TPString8 oName("fuzz");
  a_rManager.LoadLibrary(oName, a_pKVZ, TFALSE);
  TFLOAT fSum = TFLOAT(a_rManager.GetNumUsedTextures());
  if (AMaterialLibrary* pLibrary = a_rManager.GetLibrary(oName))
  {
    for (TINT32 i = 0; i < pLibrary->GetNumTextures() && i < 64; i++)
    {
      const AMaterialLibrary::TextureEntry* pEntry = pLibrary->GetTexture(TUINT32(i));
      fSum += TFLOAT(pEntry->m_oName.Length());
      if (pEntry->m_pTexture) fSum += TFLOAT(a_rManager.FindTexture(pEntry->m_oName.GetString()) != TNULL);
    }
  }
  fuzz::Keep(fSum);
  a_rManager.UnloadLibrary(oName, TFALSE);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::GameRenderer();
    static AMaterialLibraryManager* s_pManager = [] {
      fuzz::KeptForProcess oKept;
      return new AMaterialLibraryManager;
    }();
    fuzz::Serve(fuzz::SplitFiles(a_pData, a_uiSize, "data/matlibs/fuzz.mlq"));
    LoadAndUnload(*s_pManager, TNULL);
    TKVZ oFile;
    if (oFile.Load("data/matlibs/fuzz.mlq", 0) == TKVZ::LOAD_OK) LoadAndUnload(*s_pManager, &oFile);
    oFile.Close();
  });
}
