/*
 * Checks what a sound KVZ file looks like once it is loaded: section contents, relocated pointers,
 * symbol lookups, and the memory requested and freed on the way. Most tests build a file in memory
 * with KVZWriter, write it to test.kvz through LoadBytes and compare the loaded object with what
 * the writer was given. Relocated fields hold real addresses, so expected values are worked out
 * after the load from the section addresses. A TMemoryLog given to SetMemoryFunctions must outlive
 * the TKVZ that uses it, since closing the object still calls Free.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Fixtures/KVZWriter.h"
#include "Fixtures/RNKZStream.h"
#include "Core/TMemory.h"
#include "File/TFileManager.h"
#include "File/TKVZ.h"
#include "support/TAssertCounter.h"
#include "support/TTempFolder.h"

using namespace Vorlen;
using fixtures::ByteBuffer;
using fixtures::KVZWriter;
using testsupport::TTempFolder;

namespace {

// Records the memory calls of a TKVZ and serves them from the engine heap.
struct TMemoryLog
{
  // One callback call, in the order made. Free is not told a size, so its entries store 0 there.
  struct Call
  {
    bool bAlloc;
    TUINT8 uiKind;
    TUINT32 uiSize;
    TINT16 iAlignment;
    TUINT32 uiUserValue;
    void* pBlock;
  };
  std::vector<Call> oCalls;
  int iLive = 0;
  // Kind whose allocations fail (-1: none).
  int iFailKind = -1;

  // A refused request is logged too, with a null block, but does not count as live. The alignment
  // asked for is only recorded: blocks are aligned to 16 in any case.
  static void* Allocate(TUINT8 a_uiKind, TUINT32 a_uiSize, TINT16 a_iAlignment, TUINT32 a_uiUserValue, void* a_pUser)
  {
    TMemoryLog* pLog = static_cast<TMemoryLog*>(a_pUser);
    void* pBlock = int(a_uiKind) == pLog->iFailKind ? nullptr : TMemalign(a_uiSize, 16);
    if (pBlock) pLog->iLive++;
    pLog->oCalls.push_back({true, a_uiKind, a_uiSize, a_iAlignment, a_uiUserValue, pBlock});
    return pBlock;
  }
  static void Free(TUINT8 a_uiKind, void* a_pBlock, TINT16 a_iAlignment, TUINT32 a_uiUserValue, void* a_pUser)
  {
    TMemoryLog* pLog = static_cast<TMemoryLog*>(a_pUser);
    pLog->iLive--;
    pLog->oCalls.push_back({false, a_uiKind, 0, a_iAlignment, a_uiUserValue, a_pBlock});
    TFree(a_pBlock);
  }
};

// Copies the bytes instead of casting the pointer, so the offset need not be aligned and the type
// of the memory does not matter.
TUINT32 KVZWord(const void* a_pMemory, TUINT32 a_uiOffset)
{
  TUINT32 uiValue;
  memcpy(&uiValue, static_cast<const TUINT8*>(a_pMemory) + a_uiOffset, 4);
  return uiValue;
}

// Drops the upper half of a 64-bit pointer. That loses nothing for sections, which have to lie
// where a 32-bit field can reach them; the first test checks that one lies below 2 GiB.
TUINT32 Address(const void* a_pMemory)
{
  return TUINT32(reinterpret_cast<uintptr_t>(a_pMemory));
}

// The file manager is created before and destroyed after each test body, so objects local to a
// test are closed while it still exists.
class TKVZTest : public testing::Test
{
protected:
  void SetUp() override { ASSERT_TRUE(TFileManager::Create()); }
  void TearDown() override { TFileManager::Destroy(); }

  // Takes the caller's object and leaves it open, so that the test can look into it. Loading again
  // into the same object is allowed and replaces what it held.
  TUINT8 LoadBytes(TKVZ& a_rKVZ, const std::vector<uint8_t>& a_rBytes, const char* a_szName = "test.kvz")
  {
    fixtures::WriteBytes("test.kvz", a_rBytes);
    return a_rKVZ.Load(a_szName, 0);
  }

  TTempFolder m_oFolder;
};

// The smallest complete file: one section holding a pointer to its own
// second word and the value 7, and the symbol "Main".
const uint8_t kExampleFile[112] = {
    'J', 'W', 'F', 'L', 104, 0, 0, 0, 'K', 'V', 'Z', 'F',
    'H', 'D', 'R', 'X', 24, 0, 0, 0,
    0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    'S', 'E', 'C', 'T', 8, 0, 0, 0, 4, 0, 0, 0, 7, 0, 0, 0,
    'R', 'E', 'L', 'C', 12, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    'S', 'Y', 'M', 'B', 21, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xD9, 0x79, 0, 0, 0, 0,
    'M', 'a', 'i', 'n', 0, 0, 0, 0,
};

}  // namespace

TEST_F(TKVZTest, TheSmallestFileLoadsAndRelocatesInPlace)
{
  // The sizes in the table add up like this: the form size 104 is the 112 bytes less tag and size
  // field. The symbol hunk says 21 = 4 (count) + 12 (entry) + 5 (name with terminator), and three
  // zeros that are not counted pad it to 24.
  const std::vector<uint8_t> oExample(std::begin(kExampleFile), std::end(kExampleFile));

  // The fixture writer lays the same file out byte for byte.
  KVZWriter oWriter;
  auto& rSection = oWriter.AddSection();
  rSection.PutPointer(rSection, 4);
  rSection.Put<uint32_t>(7);
  oWriter.AddSymbol("Main", rSection, 0);
  EXPECT_EQ(oWriter.Write(false), oExample);

  TKVZ oKVZ;
  ASSERT_EQ(LoadBytes(oKVZ, oExample), TKVZ::LOAD_OK);
  ASSERT_EQ(oKVZ.GetNumSections(), 1);
  const TKVZ::SecInfo* pInfo = oKVZ.GetSectionInfo(0);
  void* pSection = oKVZ.GetSection(0);
  ASSERT_NE(pSection, nullptr);
  // Pointers inside sections are 32 bits wide, so a section above that range could not be pointed
  // at.
  EXPECT_LT(reinterpret_cast<uintptr_t>(pSection), uintptr_t(1) << 31);
  EXPECT_EQ(pInfo->m_iAlignment, 16);
  EXPECT_EQ(pInfo->m_uiSize, 8u);
  EXPECT_EQ(pInfo->m_pData.Get(), pSection);
  // The file stores 4 in this word, the offset in the target section. The loader adds the
  // section's address to it in place.
  EXPECT_EQ(KVZWord(pSection, 0), Address(pSection) + 4);
  EXPECT_EQ(KVZWord(pSection, 4), 7u);

  // Each step multiplies by 31 and adds the character: 77, 2484, 77109, 2390489. The low 16 bits
  // of the last are 0x79D9, stored in the file as D9 79.
  EXPECT_EQ(TKVZ::HashString("Main"), TINT16(0x79D9));
  EXPECT_EQ(oKVZ.GetSymbolAddress("Main"), pSection);
  EXPECT_EQ(oKVZ.GetNumSymbols(), 1u);
  EXPECT_STREQ(oKVZ.GetSymbolName(0), "Main");
  EXPECT_EQ(oKVZ.GetSymbolIndex("Main"), 0);

  // Read in place through a 32-bit address field.
  struct Record
  {
    TPtr32<TUINT32> pValue;
    TUINT32 uiValue;
  };
  // The struct is laid over the section bytes, so it must match them exactly. With an ordinary
  // 64-bit pointer it would be 16 bytes and uiValue would be read from the wrong place.
  static_assert(sizeof(Record) == 8);
  const Record* pRecord = oKVZ.CastSymbol<Record>("Main");
  ASSERT_NE(pRecord, nullptr);
  EXPECT_EQ(*pRecord->pValue, 7u);

  // After Close the object answers like an empty one, and it can be loaded again, as happens
  // below.
  oKVZ.Close();
  EXPECT_EQ(oKVZ.GetHeader(), nullptr);
  EXPECT_EQ(oKVZ.GetSymbolAddress("Main"), nullptr);
  EXPECT_EQ(oKVZ.GetNumSymbols(), 0u);

  // In a big-endian container only the container's fields turn around.
  oWriter.SetBigEndianContainer();
  const std::vector<uint8_t> oBig = oWriter.Write(false);
  ASSERT_EQ(oBig.size(), oExample.size());
  // The sizes and the hunk tag are reversed, the form type KVZF is not. The 24 payload bytes of
  // the header compared next are the same as in the little-endian file.
  EXPECT_EQ(std::vector<uint8_t>(oBig.begin(), oBig.begin() + 20),
            (std::vector<uint8_t>{'J', 'W', 'F', 'B', 0, 0, 0, 104, 'K', 'V', 'Z', 'F', 'X', 'R', 'D', 'H', 0, 0, 0, 24}));
  EXPECT_EQ(std::vector<uint8_t>(oBig.begin() + 20, oBig.begin() + 44), std::vector<uint8_t>(oExample.begin() + 20, oExample.begin() + 44));
  ASSERT_EQ(LoadBytes(oKVZ, oBig), TKVZ::LOAD_OK);
  EXPECT_EQ(KVZWord(oKVZ.GetSection(0), 0), Address(oKVZ.GetSection(0)) + 4);
  EXPECT_EQ(oKVZ.GetSymbolAddress("Main"), oKVZ.GetSection(0));
}

TEST_F(TKVZTest, TheHeaderVersionChoosesTheRelocationBase)
{
  // The relocation names section 1 as holder and section 0 as target. From version 0x10000 on, the
  // target's address is added to the stored 0x20; one below that, the holder's own address is.
  for (TUINT32 uiVersion : {0x10000u, 0xFFFFu})
  {
    KVZWriter oWriter;
    oWriter.SetVersion(uiVersion);
    oWriter.AddSection().Put<uint64_t>(0);
    auto& rHolder = oWriter.AddSection();
    rHolder.Put<uint64_t>(0);
    rHolder.Put<uint32_t>(0x20);
    // Field at offset 8 of section 1, aimed at section 0. The two differ on purpose: if they were
    // the same section, both versions would give the same result.
    oWriter.AddRelocation(1, 0, 8);

    TKVZ oKVZ;
    ASSERT_EQ(LoadBytes(oKVZ, oWriter.Write()), TKVZ::LOAD_OK);
    const TUINT32 uiBase = Address(oKVZ.GetSection(uiVersion >= 0x10000 ? 0 : 1));
    EXPECT_EQ(KVZWord(oKVZ.GetSection(1), 8), uiBase + 0x20) << std::hex << uiVersion;
  }
}

TEST_F(TKVZTest, RelocationsInBatchesMatchOnePass)
{
  // 1,000 fields over three sections (batches of 512 and 488), pointing
  // into every section, some relocated twice.
  KVZWriter oWriter;
  auto& rA = oWriter.AddSection();
  auto& rB = oWriter.AddSection();
  auto& rC = oWriter.AddSection();
  KVZWriter::Section* apSections[] = {&rA, &rB, &rC};
  for (auto* pSection : apSections) pSection->PutZeros(2048);
  // With a fixed seed the same fields are hit on each run.
  std::mt19937 oRandom(7);
  for (int i = 0; i < 1000; i++)
  {
    KVZWriter::Section& rHolder = *apSections[oRandom() % 3];
    // A multiple of 4 from 0 to 2044, so the 4-byte field always ends within the 2048 bytes.
    const uint32_t uiOffset = (oRandom() % 512) * 4;
    const int16_t iTarget = int16_t(oRandom() % 3);
    // A field drawn a second time keeps its first value. Its two relocations then add up: stored
    // value plus both target addresses.
    if (rHolder.Get<uint32_t>(uiOffset) == 0) rHolder.Set<uint32_t>(uiOffset, oRandom() % 2048);
    oWriter.AddRelocation(rHolder.Index(), iTarget, uiOffset);
  }

  for (bool bCompressed : {false, true})
  {
    TKVZ oKVZ;
    ASSERT_EQ(LoadBytes(oKVZ, oWriter.Write(bCompressed)), TKVZ::LOAD_OK);
    std::vector<std::vector<uint32_t>> oExpected;
    // Starts from the bytes as the writer holds them, before any address was added.
    for (auto* pSection : apSections)
    {
      oExpected.emplace_back(512);
      memcpy(oExpected.back().data(), pSection->Bytes().data(), 2048);
    }
    // Applies the relocations in one plain pass. Sums are 32-bit, and a field listed twice is
    // increased twice. If the loader dropped or repeated an entry where two batches meet, the
    // comparison below would show it.
    for (const auto& rEntry : oWriter.Relocations())
      oExpected[rEntry.iSection][rEntry.uiOffset / 4] += Address(oKVZ.GetSection(rEntry.iTarget));
    for (int i = 0; i < 3; i++) EXPECT_EQ(memcmp(oKVZ.GetSection(i), oExpected[i].data(), 2048), 0) << i;
  }
}

TEST_F(TKVZTest, CompressedSectionsLoadLikePlainOnes)
{
  KVZWriter oWriter;
  auto& rText = oWriter.AddSection();
  // Seventeen different lines over and over, so the section compresses well; the size check below
  // relies on that.
  for (int i = 0; i < 400; i++) rText.PutString("the barn needs " + std::to_string(i % 17) + " planks");
  auto& rTable = oWriter.AddSection(64, 0x1234);
  std::mt19937 oRandom(3);
  for (int i = 0; i < 3000; i++) rTable.Put<uint8_t>(uint8_t(oRandom() % 7));
  // An empty section in the middle checks that the data of the next one is still found in both
  // forms.
  oWriter.AddSection();  // empty
  auto& rPointers = oWriter.AddSection();
  rPointers.PutPointer(rText, 16);
  rPointers.PutPointer(rTable, 5);
  oWriter.AddSymbol("Text", rText, 0);
  oWriter.AddSymbol("Table", rTable, 100);

  TKVZ oPlain;
  TKVZ oPacked;
  const std::vector<uint8_t> oPackedBytes = oWriter.Write(true);
  // Makes sure that the packed file really is packed. Without it the comparison could pass with
  // two plain files.
  EXPECT_LT(oPackedBytes.size(), oWriter.Write(false).size() / 2);
  ASSERT_EQ(LoadBytes(oPlain, oWriter.Write(false)), TKVZ::LOAD_OK);
  ASSERT_EQ(LoadBytes(oPacked, oPackedBytes), TKVZ::LOAD_OK);
  // Stops before section 3: its pointers hold addresses, which differ between two objects loaded
  // at the same time. The loop further down checks them against each object's own sections.
  for (int i = 0; i < 3; i++)
  {
    ASSERT_EQ(oPacked.GetSectionInfo(i)->m_uiSize, oPlain.GetSectionInfo(i)->m_uiSize);
    EXPECT_EQ(memcmp(oPacked.GetSection(i), oPlain.GetSection(i), oPlain.GetSectionInfo(i)->m_uiSize), 0) << i;
  }
  EXPECT_EQ(oPacked.GetSectionInfo(1)->m_iAlignment, 64);
  EXPECT_EQ(oPacked.GetSectionInfo(1)->m_uiUserValue, 0x1234u);
  for (TKVZ* pKVZ : {&oPlain, &oPacked})
  {
    const TUINT8* pPointers = static_cast<const TUINT8*>(pKVZ->GetSection(3));
    EXPECT_EQ(KVZWord(pPointers, 0), Address(pKVZ->GetSection(0)) + 16);
    EXPECT_EQ(KVZWord(pPointers, 4), Address(pKVZ->GetSection(1)) + 5);
    EXPECT_STREQ(pKVZ->CastSymbol<char>("Text"), "the barn needs 0 planks");
    EXPECT_EQ(pKVZ->GetSymbolAddress("Table"), static_cast<TUINT8*>(pKVZ->GetSection(1)) + 100);
  }
}

TEST_F(TKVZTest, MemoryComesFromTheCallbacks)
{
  struct Case
  {
    bool bOldHeader;
    bool bCompressed;
  };
  // Plain and compressed data with the new header, then plain data with the old one.
  for (Case oCase : {Case{false, false}, Case{false, true}, Case{true, false}})
  {
    KVZWriter oWriter;
    oWriter.UseOldHeader(oCase.bOldHeader);
    oWriter.AddSection(0, 5).Put<uint32_t>(1);
    oWriter.AddSection(32, 9).PutZeros(40);
    oWriter.AddSymbol("A", oWriter.GetSection(0), 0);

    TMemoryLog oLog;
    {
      TKVZ oKVZ;
      oKVZ.SetMemoryFunctions(TMemoryLog::Allocate, TMemoryLog::Free, &oLog);
      ASSERT_EQ(LoadBytes(oKVZ, oWriter.Write(oCase.bCompressed)), TKVZ::LOAD_OK);
      EXPECT_EQ(oKVZ.GetHeader()->m_uiVersion, oCase.bOldHeader ? 0u : 0x10000u);
      // The writer was given alignment 0 for this section, and it is reported as 16.
      EXPECT_EQ(oKVZ.GetSectionInfo(0)->m_iAlignment, 16);
      EXPECT_EQ(oKVZ.GetSectionInfo(1)->m_iAlignment, 32);
      // The old header carries no user value, so the 9 given to the writer comes back as 0.
      EXPECT_EQ(oKVZ.GetSectionInfo(1)->m_uiUserValue, oCase.bOldHeader ? 0u : 9u);
      // Call 0 is the header, so call 1 is the first section. The object hands out the very block
      // it got from the callback.
      EXPECT_EQ(oKVZ.GetSection(0), oLog.oCalls[1].pBlock);
      // Header, two sections and symbol table.
      EXPECT_EQ(oLog.iLive, 4);
    }
    EXPECT_EQ(oLog.iLive, 0);

    // Header, two sections, symbol table; then sections, header, table freed.
    ASSERT_EQ(oLog.oCalls.size(), 8u);
    const TUINT32 uiHeaderSize = oCase.bOldHeader ? 8 + 16 * 2 : 8 + 16 * 2;
    // With the old header the callback is asked for alignment 0, although the section info reports
    // 16 and 32 after the load. The symbol table is 4 (count) + 12 (one entry) + 2 ("A" with
    // terminator) = 18 bytes. Free gets alignment 0 in each case but the same user value as the
    // allocation. The null blocks are placeholders and are not compared.
    const TMemoryLog::Call aExpected[8] = {
        {true, TKVZ::MEMORY_HEADER, uiHeaderSize, 0, 0, nullptr},
        {true, TKVZ::MEMORY_SECTION, 4, TINT16(oCase.bOldHeader ? 0 : 16), oCase.bOldHeader ? 0u : 5u, nullptr},
        {true, TKVZ::MEMORY_SECTION, 40, TINT16(oCase.bOldHeader ? 0 : 32), oCase.bOldHeader ? 0u : 9u, nullptr},
        {true, TKVZ::MEMORY_SYMBOLTABLE, 4 + 12 + 2, 0, 0, nullptr},
        {false, TKVZ::MEMORY_SECTION, 0, 0, oCase.bOldHeader ? 0u : 5u, nullptr},
        {false, TKVZ::MEMORY_SECTION, 0, 0, oCase.bOldHeader ? 0u : 9u, nullptr},
        {false, TKVZ::MEMORY_HEADER, 0, 0, 0, nullptr},
        {false, TKVZ::MEMORY_SYMBOLTABLE, 0, 0, 0, nullptr},
    };
    for (int i = 0; i < 8; i++)
    {
      const auto& rCall = oLog.oCalls[i];
      EXPECT_EQ(rCall.bAlloc, aExpected[i].bAlloc) << i;
      EXPECT_EQ(rCall.uiKind, aExpected[i].uiKind) << i;
      EXPECT_EQ(rCall.uiSize, aExpected[i].uiSize) << i;
      EXPECT_EQ(rCall.iAlignment, aExpected[i].iAlignment) << i;
      EXPECT_EQ(rCall.uiUserValue, aExpected[i].uiUserValue) << i;
    }
  }
}

TEST_F(TKVZTest, TheOldHeaderChecksItsCount)
{
  KVZWriter oWriter;
  oWriter.UseOldHeader();
  oWriter.AddSection().Put<uint32_t>(1);
  oWriter.AddSection().Put<uint32_t>(2);
  std::vector<fixtures::JWFWriter::HunkInfo> oHunks;
  const std::vector<uint8_t> oBytes = oWriter.Write(false, &oHunks);
  ASSERT_EQ(oHunks[0].oTag, "HEAD");

  struct Case
  {
    uint32_t uiStored;
    TUINT8 uiResult;
    TINT32 iSections;
    int iReports;
  };
  // The file really has two sections. A smaller stored count wins: one section is loaded and the
  // mismatch is reported. A larger one is reported too and fails the load, which leaves no
  // sections behind.
  for (Case oCase : {Case{2, TKVZ::LOAD_OK, 2, 0}, Case{1, TKVZ::LOAD_OK, 1, 1}, Case{3, TKVZ::LOAD_FAILED, 0, 1},
                     Case{0xFFFFFFFFu, TKVZ::LOAD_FAILED, 0, 1}})
  {
    ByteBuffer oFile(oBytes);
    oFile.Set<uint32_t>(oHunks[0].uiDataOffset, oCase.uiStored);
    // New for each case and built before the load, so that Count covers this load alone.
    testsupport::TAssertCounter oCounter;
    TKVZ oKVZ;
    EXPECT_EQ(LoadBytes(oKVZ, oFile.Bytes()), oCase.uiResult) << oCase.uiStored;
    EXPECT_EQ(oKVZ.GetNumSections(), oCase.iSections) << oCase.uiStored;
    EXPECT_EQ(oCounter.Count(), oCase.iReports) << oCase.uiStored;
    if (oCase.iReports) {
      EXPECT_TRUE(oCounter.Saw("HEAD section has wrong num of sections"));
    }
    if (oCase.uiResult == TKVZ::LOAD_OK) {
      EXPECT_EQ(KVZWord(oKVZ.GetSection(0), 0), 1u);
    }
  }
}

TEST_F(TKVZTest, SymbolLookups)
{
  KVZWriter oWriter;
  auto& rSection = oWriter.AddSection();
  rSection.PutZeros(64);
  // Symbols keep the order in which they are added, so the indices below are 0 "Barn", 1 "barn", 2
  // "Barn" and 3 "".
  oWriter.AddSymbol("Barn", rSection, 8);
  oWriter.AddSymbol("barn", rSection, 16);
  oWriter.AddSymbol("Barn", rSection, 24);  // a second of the same name is never found
  oWriter.AddSymbol("", rSection, 32);
  // Five bytes is an odd length on purpose: the reader has to skip the padding as well to find the
  // next hunk.
  oWriter.AddHunk("JUNK", {1, 2, 3, 4, 5});
  oWriter.AddHunk("ZZZZ", {});
  // A nested form is passed over like any other unknown hunk.
  oWriter.AddHunk("FORM", {'N', 'E', 'S', 'T', 'S', 'E', 'C', 'T', 0, 0, 0, 0});

  TKVZ oKVZ;
  ASSERT_EQ(LoadBytes(oKVZ, oWriter.Write()), TKVZ::LOAD_OK);
  TUINT8* pSection = static_cast<TUINT8*>(oKVZ.GetSection(0));
  EXPECT_EQ(oKVZ.GetNumSymbols(), 4u);
  EXPECT_EQ(oKVZ.GetSymbolAddress("Barn"), pSection + 8);
  EXPECT_EQ(oKVZ.GetSymbolAddress("barn"), pSection + 16);
  // Names compare by case and in full, so neither "BARN" nor the shorter "Bar" finds anything.
  EXPECT_EQ(oKVZ.GetSymbolAddress("BARN"), nullptr);
  EXPECT_EQ(oKVZ.GetSymbolAddress("Bar"), nullptr);
  EXPECT_EQ(oKVZ.GetSymbolAddress(""), pSection + 32);
  EXPECT_EQ(oKVZ.GetSymbolIndex("barn"), 1);
  EXPECT_EQ(oKVZ.GetSymbolIndex("Barns"), -1);
  EXPECT_EQ(oKVZ.GetSymbol("barn"), oKVZ.GetSymbol(1));
  EXPECT_EQ(oKVZ.GetSymbol(4), nullptr);
  EXPECT_EQ(oKVZ.GetSymbol(-1), nullptr);
  // The second "Barn" can be reached by index, though a lookup by name stops at the first.
  EXPECT_STREQ(oKVZ.GetSymbolName(2), "Barn");
  EXPECT_EQ(oKVZ.GetSymbolName(7), nullptr);
  EXPECT_EQ(oKVZ.GetSymbol(2)->m_iHash, TKVZ::HashString("Barn"));
  EXPECT_EQ(oKVZ.GetSymbolAddress(*oKVZ.GetSymbol(2)), pSection + 24);
  EXPECT_EQ(oKVZ.GetSection(1), nullptr);
  EXPECT_EQ(oKVZ.GetSectionInfo(-1), nullptr);
  // The section list follows the header directly in the same block. That gives the sizes below: 8
  // + 3 * 16 = 56 for the header, and 4 + 3 * 12 = 40 for a symbol table without its names.
  EXPECT_EQ(static_cast<void*>(oKVZ.GetSectionInfoList()), static_cast<void*>(oKVZ.GetHeader() + 1));
  EXPECT_EQ(TKVZ::GetHeaderSize(3), 56u);
  EXPECT_EQ(TKVZ::GetSymbolTableSize(3), 40u);

  // Bytes 0x80 and up count as negative.
  EXPECT_EQ(TKVZ::HashString("\xFF"), TINT16(-1));
  // 97 * 31 - 128 = 2879. With unsigned characters the last step would add 128 and give another
  // hash.
  EXPECT_EQ(TKVZ::HashString("a\x80"), TINT16(97 * 31 - 128));
  EXPECT_EQ(TKVZ::HashString(""), 0);

  // Without a symbol table every lookup comes back empty.
  KVZWriter oBare;
  oBare.AddSection().Put<uint32_t>(3);
  TKVZ oNoSymbols;
  ASSERT_EQ(LoadBytes(oNoSymbols, oBare.Write()), TKVZ::LOAD_OK);
  EXPECT_EQ(oNoSymbols.GetNumSymbols(), 0u);
  EXPECT_EQ(oNoSymbols.GetSymbolTable(), nullptr);
  EXPECT_EQ(oNoSymbols.GetSymbolIndex("Main"), -1);
  EXPECT_EQ(oNoSymbols.GetSymbolAddress("Main"), nullptr);
  EXPECT_EQ(oNoSymbols.GetSymbol(0), nullptr);
  EXPECT_EQ(oNoSymbols.GetSymbolName(0), nullptr);
  EXPECT_EQ(KVZWord(oNoSymbols.GetSection(0), 0), 3u);

  // An empty object answers the same way.
  TKVZ oEmpty;
  EXPECT_EQ(oEmpty.GetSymbolIndex("Main"), -1);
  EXPECT_EQ(oEmpty.GetSection(0), nullptr);
  EXPECT_EQ(oEmpty.GetSectionInfoList(), nullptr);
}

TEST_F(TKVZTest, OpenAndFormFailures)
{
  TMemoryLog oLog;
  // One object goes through all the loads below, so each failure must also leave it fit for the
  // next load.
  TKVZ oKVZ;
  oKVZ.SetMemoryFunctions(TMemoryLog::Allocate, TMemoryLog::Free, &oLog);
  EXPECT_EQ(oKVZ.Load("missing.kvz", 0), TKVZ::LOAD_OPENFAILED);

  std::vector<uint8_t> oBytes(std::begin(kExampleFile), std::end(kExampleFile));
  oBytes[3] = 'X';
  // A wrong container tag, like a file too short for the 12-byte form header, counts as a failure
  // to open. A sound container with another form type gets its own code, LOAD_NOTKVZ.
  EXPECT_EQ(LoadBytes(oKVZ, oBytes), TKVZ::LOAD_OPENFAILED);
  EXPECT_EQ(LoadBytes(oKVZ, {'J', 'W', 'F', 'L', 4, 0}), TKVZ::LOAD_OPENFAILED);

  oBytes[3] = 'L';
  oBytes[11] = 'G';
  EXPECT_EQ(LoadBytes(oKVZ, oBytes), TKVZ::LOAD_NOTKVZ);
  // All failures so far come before the first allocation.
  EXPECT_TRUE(oLog.oCalls.empty());

  // A form with no header fails; so does section data before the header.
  EXPECT_EQ(LoadBytes(oKVZ, fixtures::JWFWriter("KVZF").Finish()), TKVZ::LOAD_FAILED);
  fixtures::JWFWriter oEarly("KVZF");
  oEarly.Hunk("SECT", std::vector<uint8_t>(8));
  // Bytes 20 to 43 of the example are its header payload. The hunk itself is sound; it just comes
  // after the section data that needs it.
  oEarly.Hunk("HDRX", std::vector<uint8_t>(std::begin(kExampleFile) + 20, std::begin(kExampleFile) + 44));
  EXPECT_EQ(LoadBytes(oKVZ, oEarly.Finish()), TKVZ::LOAD_FAILED);
  fixtures::JWFWriter oLate("KVZF");
  oLate.Hunk("RELC", std::vector<uint8_t>(4));
  EXPECT_EQ(LoadBytes(oKVZ, oLate.Finish()), TKVZ::LOAD_FAILED);
  oKVZ.Close();
  EXPECT_EQ(oLog.iLive, 0);

  // Every file is closed again: the same name can be replaced at once.
  EXPECT_EQ(LoadBytes(oKVZ, std::vector<uint8_t>(std::begin(kExampleFile), std::end(kExampleFile))), TKVZ::LOAD_OK);
  // A second load replaces the first.
  EXPECT_EQ(LoadBytes(oKVZ, std::vector<uint8_t>(std::begin(kExampleFile), std::end(kExampleFile))), TKVZ::LOAD_OK);
  // Header, one section and symbol table of the second load. If the first had not been released,
  // this would be 6.
  EXPECT_EQ(oLog.iLive, 3);
  oKVZ.Close();
  EXPECT_EQ(oLog.iLive, 0);
}
