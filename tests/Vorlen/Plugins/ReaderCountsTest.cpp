// The plug-in readers' bounded counts, each just past its bound (and where it
// matters at it): binary property trees nested or fanned out past what the
// check walks, and text property files included past their depth. Past the
// bound the file is refused with its log line; at it, it reads.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "File/TKVZ.h"
#include "Fixtures/KVZWriter.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "PropertyFileSupport.h"

using namespace Vorlen;
using namespace propertytest;
using fixtures::KVZWriter;

namespace {

typedef PBPropertyValue::Type Type;

// A tree record with a_uiCount properties, each named a_uiName and holding
// the value record a_uiValue (shared); returns the tree's offset.
uint32_t PutSharedTree(KVZWriter::Section& a_rSection, int64_t a_iParent, uint32_t a_uiCount, uint32_t a_uiName, uint32_t a_uiValue)
{
  const uint32_t uiTree = a_rSection.PutZeros(12);
  if (a_iParent >= 0) a_rSection.SetPointer(uiTree, a_rSection, uint32_t(a_iParent));
  a_rSection.Set<uint32_t>(uiTree + 8, a_uiCount);
  if (a_uiCount == 0) return uiTree;
  const uint32_t uiProperties = a_rSection.PutZeros(8 * a_uiCount);
  a_rSection.SetPointer(uiTree + 4, a_rSection, uiProperties);
  for (uint32_t i = 0; i < a_uiCount; i++)
  {
    a_rSection.SetPointer(uiProperties + 8 * i, a_rSection, a_uiName);
    a_rSection.SetPointer(uiProperties + 8 * i + 4, a_rSection, a_uiValue);
  }
  return uiTree;
}

uint32_t PutName(KVZWriter::Section& a_rSection, const char* a_szText)
{
  const uint32_t uiText = a_rSection.PutString(a_szText);
  a_rSection.Align(4);
  const uint32_t uiName = a_rSection.PutZeros(4);
  a_rSection.SetPointer(uiName, a_rSection, uiText);
  return uiName;
}

// A value record of a nested tree whose pointer is set later.
uint32_t PutTreeValue(KVZWriter::Section& a_rSection)
{
  const uint32_t uiValue = a_rSection.Put<uint32_t>(uint32_t(Type::Properties));
  a_rSection.PutZeros(4);
  return uiValue;
}

std::string WriteMain(KVZWriter& a_rWriter, KVZWriter::Section& a_rSection, uint32_t a_uiMain)
{
  a_rWriter.AddSymbol("Main", a_rSection, a_uiMain);
  const std::string oName = NewFolder() + "/tree.kvz";
  a_rWriter.WriteFile(oName);
  return oName;
}

// a_iTrees trees, each the only property of the one before.
std::string NestedTrees(int a_iTrees)
{
  KVZWriter oWriter;
  KVZWriter::Section& rSection = oWriter.AddSection();
  const uint32_t uiName = PutName(rSection, "inner");
  std::vector<uint32_t> aTrees;
  uint32_t uiValue = PutTreeValue(rSection);
  aTrees.push_back(PutSharedTree(rSection, -1, 1, uiName, uiValue));
  for (int i = 1; i < a_iTrees; i++)
  {
    const bool bLast = i == a_iTrees - 1;
    const uint32_t uiNext = bLast ? 0 : PutTreeValue(rSection);
    const uint32_t uiTree = PutSharedTree(rSection, aTrees.back(), bLast ? 0 : 1, uiName, uiNext);
    rSection.SetPointer(uiValue + 4, rSection, uiTree);
    aTrees.push_back(uiTree);
    uiValue = uiNext;
  }
  return WriteMain(oWriter, rSection, aTrees[0]);
}

// Main holds a_uiFan properties naming one tree, which holds a_uiFan
// properties naming one empty tree: 1 + a_uiFan + a_uiFan² records walked.
std::string FannedTrees(uint32_t a_uiFan)
{
  KVZWriter oWriter;
  KVZWriter::Section& rSection = oWriter.AddSection();
  const uint32_t uiName = PutName(rSection, "fan");
  const uint32_t uiToMiddle = PutTreeValue(rSection);
  const uint32_t uiToLeaf = PutTreeValue(rSection);
  const uint32_t uiMain = PutSharedTree(rSection, -1, a_uiFan, uiName, uiToMiddle);
  const uint32_t uiMiddle = PutSharedTree(rSection, uiMain, a_uiFan, uiName, uiToLeaf);
  const uint32_t uiLeaf = PutSharedTree(rSection, uiMiddle, 0, uiName, 0);
  rSection.SetPointer(uiToMiddle + 4, rSection, uiMiddle);
  rSection.SetPointer(uiToLeaf + 4, rSection, uiLeaf);
  return WriteMain(oWriter, rSection, uiMain);
}

struct Outcome
{
  bool bRead;
  std::vector<std::string> oLines;
};

Outcome ReadBinaryTree(const std::string& a_rFile)
{
  TKVZ oFile;
  EXPECT_EQ(oFile.Load(a_rFile.c_str(), 0), TKVZ::LOAD_OK);
  PPropertyReader oUnused;
  Recorder oRecorder(oUnused);
  const bool bRead = PBProperties::GetMainFromKVZ(oFile) != nullptr;
  return {bRead, oRecorder.LogLines()};
}

// depth0.txt includes depth1.txt and so on; the last includes nothing. Read
// from a_iFirst, a_iLast - a_iFirst files are included.
Outcome ReadIncludeChain(int a_iFirst, int a_iLast)
{
  const std::string oFolder = NewFolder();
  for (int i = a_iFirst; i <= a_iLast; i++)
  {
    std::string oText = "v" + std::to_string(i) + " = " + std::to_string(i) + ";\n";
    if (i < a_iLast) oText += "#include \"depth" + std::to_string(i + 1) + ".txt\"\n";
    WriteFile(oFolder + "/depth" + std::to_string(i) + ".txt", oText);
  }
  PPropertyReader oReader;
  Recorder oRecorder(oReader);
  EXPECT_TRUE(oReader.Open((oFolder + "/depth" + std::to_string(a_iFirst) + ".txt").c_str(), 2));
  PProperties* pTree = oReader.ParseProperties();
  const bool bRead = pTree != nullptr;
  delete pTree;
  return {bRead, oRecorder.LogLines()};
}

}  // namespace

TEST(PluginReaderCounts, EachCountPastItsBoundRefusesTheFileWithItsLogLine)
{
  struct Case
  {
    const char* szName;
    std::function<Outcome()> fnRead;
    bool bRead;
    const char* szLine;
  };
  const Case aCases[] = {
      {"a tree 64 deep", [] { return ReadBinaryTree(NestedTrees(PBProperties::MAX_DEPTH + 1)); }, true, nullptr},
      {"a tree 65 deep", [] { return ReadBinaryTree(NestedTrees(PBProperties::MAX_DEPTH + 2)); }, false,
       "Binary property tree at \"Main\" is damaged: the tree is nested too deeply"},
      // 1 + 2047 + 2047² records; 1 + 2048 + 2048² is past 2^22.
      {"4,192,257 records", [] { return ReadBinaryTree(FannedTrees(2047)); }, true, nullptr},
      {"4,196,353 records", [] { return ReadBinaryTree(FannedTrees(2048)); }, false,
       "Binary property tree at \"Main\" is damaged: the tree has too many records"},
      {"32 files included in a row", [] { return ReadIncludeChain(1, 33); }, true, nullptr},
      {"33 files included in a row", [] { return ReadIncludeChain(0, 33); }, false, "Include files nested too deeply at '"},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szName);
    const Outcome oOutcome = rCase.fnRead();
    EXPECT_EQ(oOutcome.bRead, rCase.bRead);
    bool bLogged = false;
    for (const std::string& rLine : oOutcome.oLines)
      if (rCase.szLine && rLine.find(rCase.szLine) != std::string::npos) bLogged = true;
    if (rCase.szLine)
    {
      EXPECT_TRUE(bLogged) << (oOutcome.oLines.empty() ? "" : oOutcome.oLines[0]);
    }
    else
    {
      EXPECT_TRUE(oOutcome.oLines.empty()) << oOutcome.oLines[0];
    }
  }
}
