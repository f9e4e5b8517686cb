// Reads binary property trees from resource files: the tree at "Main" is
// checked against the file, read through its typed accessors and converted
// into a property tree.
#include "File/TKVZ.h"
#include "fuzz/FuzzSupport.h"
#include "Math/TVector4.h"
#include "Plugins/PPropertyParser/PBProperties.h"

using namespace Vorlen;

namespace {

// Declared ahead because trees and values recurse into each other: Visit calls VisitValue, which
// calls Visit for a nested tree.
TUINT32 Visit(const PBProperties* a_pTree, int a_iDepth);

// The TUINT8 cast stops a byte above 127 from being sign-extended: 0xE9 adds 233. Null and empty
// text both give 0.
TUINT32 FirstChar(const char* a_szText) { return a_szText ? TUINT8(a_szText[0]) : 0; }

// Counts 1 for the value itself plus something drawn from its content, so that the accessor for
// its type really is read: the integer 7 gives 8. The sum is unsigned, so negative integers and
// large totals simply wrap.
TUINT32 VisitValue(const PBPropertyValue* a_pValue, int a_iDepth)
{
  if (!a_pValue) return 0;
  TUINT32 uiCount = 1;
  switch (a_pValue->GetType())
  {
  case PBPropertyValue::Type::Int: uiCount += TUINT32(a_pValue->GetInteger()); break;
  case PBPropertyValue::Type::Float: uiCount += a_pValue->GetFloat() > 0.0f; break;
  case PBPropertyValue::Type::Bool: uiCount += a_pValue->GetBool(); break;
  case PBPropertyValue::Type::String: uiCount += FirstChar(a_pValue->GetString()); break;
  case PBPropertyValue::Type::PropertyName:
    // Two things can be null here, the name and its text; FirstChar handles the second.
    if (a_pValue->GetPropertyName()) uiCount += FirstChar(a_pValue->GetPropertyName()->GetString());
    break;
  case PBPropertyValue::Type::Properties: uiCount += Visit(a_pValue->GetProperties(), a_iDepth + 1); break;
  case PBPropertyValue::Type::Array:
  {
    const PBPropertyValueArray* pArray = a_pValue->GetArray();
    // An array level adds to the depth as a tree level does: a tree inside an array of the root is
    // visited at depth 2. Null elements count 0.
    for (TUINT32 i = 0; i < pArray->GetSize(); i++) uiCount += VisitValue(pArray->GetValue(i), a_iDepth + 1);
    TVector4 vValue;
    // Tried on every array, whatever its length or element types, so GetVector4 has to decide by
    // itself whether the array is a vector.
    uiCount += a_pValue->GetVector4(vValue);
    break;
  }
  default: break;
  }
  return uiCount;
}

TUINT32 Visit(const PBProperties* a_pTree, int a_iDepth)
{
  // The limit is inclusive: a tree at MAX_DEPTH is still read, and one level deeper ends the
  // recursion with 0.
  if (!a_pTree || a_iDepth > PBProperties::MAX_DEPTH) return 0;
  TUINT32 uiCount = 0;
  for (TUINT32 i = 0; i < a_pTree->GetPropertyCount(); i++)
  {
    const PBProperties::PBProperty& rProperty = (*a_pTree)[i];
    if (rProperty.GetName()) uiCount += FirstChar(rProperty.GetName()->GetString());
    uiCount += VisitValue(rProperty.GetValue(), a_iDepth);
  }
  TINT32 iValue = 0;
  uiCount += a_pTree->GetOptionalInt("count", iValue);
  uiCount += a_pTree->GetParent() != TNULL;
  return uiCount;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve("tree.kvz", a_pData, a_uiSize);
    TKVZ oFile;
    if (oFile.Load("tree.kvz", 0) == TKVZ::LOAD_OK)
    {
      const PBProperties* pTree = PBProperties::GetMainFromKVZ(oFile);
      fuzz::Keep(Visit(pTree, 0));
      // The converted tree belongs to the caller and is deleted at once. The conversion must come
      // before oFile.Close(), since pTree was obtained from the open file.
      if (pTree) delete PBProperties::ToPProperties(pTree);
    }
    oFile.Close();
  });
}
