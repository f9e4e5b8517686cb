// Reads text property files with their includes: the whole file as one
// property list, and again section by section through registered blocks.
// The input holds several files (see FuzzSupport.h); the first is
// "main.txt".
#include "fuzz/FuzzSupport.h"
#include "Plugins/PPropertyParser/PPropertyReader.h"
#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "Plugins/PPropertyParser/PPropertyValueArray.h"

using namespace Vorlen;

namespace {

// Keeps the tree of the last section it is given.
class FuzzBlock : public PPropertyBlock
{
public:
  explicit FuzzBlock(const char* a_szName) : PPropertyBlock(TPString8(a_szName), 0) {}
  ~FuzzBlock() override { delete m_pTree; }

  TBOOL Read(PPropertyReader* a_pReader) override
  {
    delete m_pTree;
    m_pTree = a_pReader->ParseProperties();
    return m_pTree != TNULL;
  }
  TBOOL Write(PPropertyWriter*) override { return TFALSE; }

  PProperties* m_pTree = TNULL;
};

// Touches every value of a tree.
TUINT32 VisitText(const PProperties* a_pTree, int a_iDepth)
{
  TUINT32 uiCount = 0;
  if (!a_pTree || a_iDepth > 300) return uiCount;
  for (PProperties::Iterator it = a_pTree->Begin(); it != a_pTree->End(); ++it)
  {
    uiCount++;
    const PPropertyValue* pValue = it->GetValue();
    if (!pValue) continue;
    if (pValue->GetType() == PPropertyValue::TYPE_PROPS()) uiCount += VisitText(pValue->GetProperties(), a_iDepth + 1);
  }
  return uiCount;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve(fuzz::SplitFiles(a_pData, a_uiSize, "main.txt"));
    {
      PPropertyReader oReader;
      if (oReader.Open("main.txt", 2))
      {
        PProperties* pTree = oReader.ParseProperties();
        fuzz::Keep(VisitText(pTree, 0));
        delete pTree;
      }
    }
    {
      PPropertyReader oReader;
      oReader.RegisterBlock(new FuzzBlock("Farm"));
      oReader.RegisterBlock(new FuzzBlock("Field"));
      if (oReader.Open("main.txt", 2)) oReader.ReadBlocks();
    }
  });
}
