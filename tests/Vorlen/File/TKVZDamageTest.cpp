// Damaged resource files: each fails its load with a result code and no
// access outside the memory the loader allocated (the sanitizer build checks
// the second half).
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
using fixtures::JWFWriter;
using fixtures::KVZWriter;
using testsupport::TTempFolder;

namespace {

// Counts live blocks so that every test can check that Close frees all.
struct TLiveCount
{
  // Goes up only for blocks really handed out, so a refused request leaves nothing to give back
  // and 0 means that all is freed.
  int iLive = 0;
  // Kind of memory to refuse. Kinds arrive as TUINT8, so -1 matches none of them and nothing is
  // refused.
  int iFailKind = -1;

  // The user pointer has to be the TLiveCount given to SetMemoryFunctions. The alignment asked for
  // is ignored: each block is aligned to 16.
  static void* Allocate(TUINT8 a_uiKind, TUINT32 a_uiSize, TINT16, TUINT32, void* a_pUser)
  {
    TLiveCount* pCount = static_cast<TLiveCount*>(a_pUser);
    if (int(a_uiKind) == pCount->iFailKind) return nullptr;
    void* pBlock = TMemalign(a_uiSize, 16);
    if (pBlock) pCount->iLive++;
    return pBlock;
  }
  static void Free(TUINT8, void* a_pBlock, TINT16, TUINT32, void* a_pUser)
  {
    static_cast<TLiveCount*>(a_pUser)->iLive--;
    TFree(a_pBlock);
  }
};

// Keeps a file manager running around each test. The members are built before SetUp and destroyed
// after TearDown, so the folder outlives the manager.
class TKVZDamageTest : public testing::Test
{
protected:
  void SetUp() override { ASSERT_TRUE(TFileManager::Create()); }
  void TearDown() override { TFileManager::Destroy(); }

  // Loads the bytes into a fresh object and closes it again; returns the
  // result. Every block must be freed by Close.
  TUINT8 Load(const std::vector<uint8_t>& a_rBytes, const char* a_szName = "damaged.kvz")
  {
    // The bytes go to damaged.kvz whatever name is passed, so a_szName has to be another way to
    // reach that same file, as "mem:damaged.kvz" is.
    fixtures::WriteBytes("damaged.kvz", a_rBytes);
    // Declared outside the inner block because the destructor of oKVZ still calls Free with this
    // pointer. The count is compared with 0 only after that block has ended.
    TLiveCount oCount;
    TUINT8 uiResult;
    {
      TKVZ oKVZ;
      oKVZ.SetMemoryFunctions(TLiveCount::Allocate, TLiveCount::Free, &oCount);
      uiResult = oKVZ.Load(a_szName, 0);
      if (uiResult != TKVZ::LOAD_OK) {
        EXPECT_EQ(oKVZ.GetSymbolTable(), nullptr);
      }
    }
    EXPECT_EQ(oCount.iLive, 0);
    return uiResult;
  }

  // Two sections (16 and 8 bytes) pointing at each other, two relocations
  // and two symbols.
  static void Build(KVZWriter& a_rWriter)
  {
    // Both references are used after the second AddSection, so the writer must keep its sections
    // in place. First is 4 + 4 + 8 bytes with its pointer at offset 4; Second is 4 + 4 bytes with
    // its pointer at offset 0.
    auto& rFirst = a_rWriter.AddSection();
    auto& rSecond = a_rWriter.AddSection();
    rFirst.Put<uint32_t>(0xAAAAAAAA);
    rFirst.PutPointer(rSecond, 4);
    rFirst.Put<uint64_t>(0x0123456789ABCDEFull);
    rSecond.PutPointer(rFirst, 8);
    rSecond.Put<uint32_t>(5);
    // With their terminators the names take 6 + 7 = 13 bytes. The symbol cases further down count
    // on that length and on Second being the later entry.
    a_rWriter.AddSymbol("First", rFirst, 0);
    a_rWriter.AddSymbol("Second", rSecond, 4);
  }

  TTempFolder m_oFolder;
  // Lives as long as the test, so a report raised by any of its loads can still be asked for at
  // the end.
  testsupport::TAssertCounter m_oCounter;
};

// The payload of an "HDRX" hunk for sections of the given sizes.
std::vector<uint8_t> HeaderOf(std::initializer_list<uint32_t> a_oSizes)
{
  // Version and count take 8 bytes and each section 16 more, of which only the size at offset 4 is
  // set. One section of 10 bytes gives a payload of 24 bytes.
  ByteBuffer oHeader;
  oHeader.Put<uint32_t>(0x10000);
  oHeader.Put<int32_t>(int32_t(a_oSizes.size()));
  for (uint32_t uiSize : a_oSizes)
  {
    oHeader.PutZeros(4);
    oHeader.Put(uiSize);
    oHeader.PutZeros(8);
  }
  return oHeader.Bytes();
}

}  // namespace

TEST_F(TKVZDamageTest, ACompressedSectionThatFailsFailsTheLoad)
{
  struct Case
  {
    const char* szName;
    std::vector<uint8_t> oStream;
    TUINT8 uiResult;
  };
  // The sound stream: 0x80 'a' puts out one literal, and 0x08 0x00 copies 8 + 1 = 9 bytes from 1
  // byte back, which makes 10. Copy length and distance are both stored less one, and a literal
  // run of n starts with 0x80 + n - 1.
  std::vector<uint8_t> oBadMagic = fixtures::MakeRNKZ({0x80, 'a', 0x08, 0x00}, 10);
  oBadMagic[0] = 'X';
  // Only the packed size changes here: it now promises 100 bytes, far more than the hunk holds.
  std::vector<uint8_t> oLongPacked = fixtures::MakeRNKZ({0x80, 'a', 0x08, 0x00}, 10);
  oLongPacked[8] = 100;
  // The section has 10 bytes in each case. A stream may fill less of it (1 + 8 = 9) but not more
  // (1 + 10 = 11). Distance byte 0x01 means 2 back when a single byte has been written, so the
  // copy would read in front of the block. "Copy past the size" promises 10 bytes and its commands
  // make 11; 0x85 announces 6 literals and 2 follow.
  const Case aCases[] = {
      {"sound", fixtures::MakeRNKZ({0x80, 'a', 0x08, 0x00}, 10), TKVZ::LOAD_OK},
      {"shorter than its section", fixtures::MakeRNKZ({0x80, 'a', 0x07, 0x00}, 9), TKVZ::LOAD_OK},
      {"magic", oBadMagic, TKVZ::LOAD_FAILED},
      {"version", fixtures::MakeRNKZ({0x80, 'a', 0x08, 0x00}, 10, 0x10001), TKVZ::LOAD_FAILED},
      {"larger than its section", fixtures::MakeRNKZ({0x80, 'a', 0x09, 0x00}, 11), TKVZ::LOAD_FAILED},
      {"distance before the start", fixtures::MakeRNKZ({0x80, 'a', 0x08, 0x01}, 10), TKVZ::LOAD_FAILED},
      {"long distance before the start", fixtures::MakeRNKZ({0x80, 'a', 0x08, 0xFF, 0xFF}, 10), TKVZ::LOAD_FAILED},
      {"copy past the size", fixtures::MakeRNKZ({0x80, 'a', 0x09, 0x00}, 10), TKVZ::LOAD_FAILED},
      {"literal past the size", fixtures::MakeRNKZ({0x81, 'a', 'b'}, 1), TKVZ::LOAD_FAILED},
      {"ends inside a command", fixtures::MakeRNKZ({0x80, 'a', 0x08}, 10), TKVZ::LOAD_FAILED},
      {"ends inside a literal run", fixtures::MakeRNKZ({0x85, 'a', 'b'}, 10), TKVZ::LOAD_FAILED},
      {"fewer bytes than promised", fixtures::MakeRNKZ({0x80, 'a'}, 10), TKVZ::LOAD_FAILED},
      {"packed size past the hunk", oLongPacked, TKVZ::LOAD_FAILED},
      {"no stream", {}, TKVZ::LOAD_FAILED},
      {"cut header", {'R', 'N', 'K', 'Z', 2, 0, 1}, TKVZ::LOAD_FAILED},
  };
  for (const Case& rCase : aCases)
  {
    JWFWriter oJWF("KVZF");
    oJWF.Hunk("HDRX", HeaderOf({10}));
    oJWF.Hunk("SECC", rCase.oStream);
    EXPECT_EQ(Load(oJWF.Finish()), rCase.uiResult) << rCase.szName;
  }
  // Asks for the report once for all cases together; it does not tie the report to one stream.
  EXPECT_TRUE(m_oCounter.Saw("Wrong decompressed size"));
}

// Sections are never handed out with what their memory held before.
TEST_F(TKVZDamageTest, SectionsNeverKeepStaleMemory)
{
  // Fills each block with 0xCD, so a byte the loader forgets to write shows up as 0xCD and cannot
  // pass for a 0 that happened to be there.
  struct Stale
  {
    static void* Allocate(TUINT8, TUINT32 a_uiSize, TINT16, TUINT32, void*)
    {
      void* pBlock = TMemalign(a_uiSize, 16);
      if (pBlock) memset(pBlock, 0xCD, a_uiSize);
      return pBlock;
    }
    static void Free(TUINT8, void* a_pBlock, TINT16, TUINT32, void*) { TFree(a_pBlock); }
  };
  {
    // A header without any section data.
    JWFWriter oJWF("KVZF");
    // A section of 10 bytes with no data hunk has to fail, while one of size 0 needs no data and
    // loads.
    oJWF.Hunk("HDRX", HeaderOf({10}));
    EXPECT_EQ(Load(oJWF.Finish()), TKVZ::LOAD_FAILED);
    JWFWriter oEmpty("KVZF");
    oEmpty.Hunk("HDRX", HeaderOf({0}));
    EXPECT_EQ(Load(oEmpty.Finish()), TKVZ::LOAD_OK);
  }
  // A compressed stream of 9 bytes fills a 10-byte section: the last is 0.
  JWFWriter oJWF("KVZF");
  oJWF.Hunk("HDRX", HeaderOf({10}));
  oJWF.Hunk("SECC", fixtures::MakeRNKZ({0x80, 'a', 0x07, 0x00}, 9));
  fixtures::WriteBytes("short.kvz", oJWF.Finish());
  TKVZ oKVZ;
  oKVZ.SetMemoryFunctions(Stale::Allocate, Stale::Free, nullptr);
  ASSERT_EQ(oKVZ.Load("short.kvz", 0), TKVZ::LOAD_OK);
  const TUINT8* pData = oKVZ.GetSectionInfoList()[0].m_pData.Get();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(pData), 9), "aaaaaaaaa");
  // The stream ends at byte 8, so this 0 can only come from the loader clearing the rest: the
  // allocator left 0xCD there.
  EXPECT_EQ(pData[9], 0);
}

TEST_F(TKVZDamageTest, CutAtEveryByte)
{
  KVZWriter oWriter;
  Build(oWriter);
  for (bool bCompressed : {false, true})
  {
    std::vector<JWFWriter::HunkInfo> oHunks;
    const std::vector<uint8_t> oBytes = oWriter.Write(bCompressed, &oHunks);
    ASSERT_EQ(Load(oBytes), TKVZ::LOAD_OK);
    // Only the last hunk's padding may go missing.
    const size_t uiComplete = oHunks.back().uiDataOffset + oHunks.back().uiSize;
    for (const char* szName : {"damaged.kvz", "mem:damaged.kvz"})
    {
      // Below 12 bytes the form's tag, size and type are incomplete and the file does not open.
      // From there to the end of the last hunk's data the load fails, even for a cut that falls
      // exactly between two hunks, because the stored form size still counts what is gone.
      for (size_t uiCut = 0; uiCut < oBytes.size(); uiCut++)
      {
        const std::vector<uint8_t> oCut(oBytes.begin(), oBytes.begin() + long(uiCut));
        const TUINT8 uiExpected = uiCut >= uiComplete ? TKVZ::LOAD_OK : uiCut < 12 ? TKVZ::LOAD_OPENFAILED : TKVZ::LOAD_FAILED;
        EXPECT_EQ(Load(oCut, szName), uiExpected) << szName << " compressed " << bCompressed << " cut " << uiCut;
      }
    }
  }
}

TEST_F(TKVZDamageTest, CorruptSizesCountsIndicesAndOffsets)
{
  KVZWriter oWriter;
  Build(oWriter);
  std::vector<JWFWriter::HunkInfo> oHunks;
  const std::vector<uint8_t> oBytes = oWriter.Write(false, &oHunks);
  ASSERT_EQ(oHunks.size(), 4u);
  // Hunks come in the order header, section data, relocations, symbols. A hunk's size field sits
  // right before its data, which is why the cases below write to the data offset minus 4.
  const uint32_t uiHDRX = oHunks[0].uiDataOffset;
  const uint32_t uiSECT = oHunks[1].uiDataOffset;
  const uint32_t uiRELC = oHunks[2].uiDataOffset;
  const uint32_t uiSYMB = oHunks[3].uiDataOffset;

  struct Case
  {
    const char* szName;
    uint32_t uiOffset;
    uint32_t uiValue;
    int iWidth;
    TUINT8 uiResult;
  };
  // Sound values are the base for each case. The header is 8 + 2 * 16 = 40 bytes, so 39 is one
  // short. A relocation entry is holder (2 bytes), target (2) and field offset (4): offset 12 in
  // the 16-byte section ends at 16 and passes, 13 ends at 17 and fails. Offset 0xFFFFFFFE plus 4
  // wraps to 2 in 32 bits, so a bounds check by plain addition would let it through. A symbol may
  // point at its section's end (8 of 8) but not beyond, and name offset 13 is the first outside
  // the 13 name bytes.
  const Case aCases[] = {
      {"form size huge", 4, 0xFFFFFFFF, 4, TKVZ::LOAD_FAILED},
      {"form size past 2 GiB", 4, 0x80000000, 4, TKVZ::LOAD_FAILED},
      {"form size inside the header hunk", 4, 20, 4, TKVZ::LOAD_FAILED},
      {"form size without hunks", 4, 4, 4, TKVZ::LOAD_FAILED},
      {"form size 0", 4, 0, 4, TKVZ::LOAD_FAILED},
      {"header hunk size huge", uiHDRX - 4, 0xFFFFFFFF, 4, TKVZ::LOAD_FAILED},
      {"header hunk size short", uiHDRX - 4, 7, 4, TKVZ::LOAD_FAILED},
      {"header hunk size one entry short", uiHDRX - 4, 39, 4, TKVZ::LOAD_FAILED},
      {"section count above the room", uiHDRX + 4, 3, 4, TKVZ::LOAD_FAILED},
      {"section count negative", uiHDRX + 4, 0xFFFFFFFF, 4, TKVZ::LOAD_FAILED},
      {"section count huge", uiHDRX + 4, 0x7FFFFFFF, 4, TKVZ::LOAD_FAILED},
      {"section size larger than the data", uiHDRX + 8 + 4, 17, 4, TKVZ::LOAD_FAILED},
      {"section size beyond memory", uiHDRX + 8 + 4, 0xFFFFFFF0, 4, TKVZ::LOAD_FAILED},
      {"section data hunk size 0", uiSECT - 4, 0, 4, TKVZ::LOAD_FAILED},
      {"section data hunk size huge", uiSECT - 4, 0xFFFFFFFC, 4, TKVZ::LOAD_FAILED},
      {"relocation count above the room", uiRELC, 3, 4, TKVZ::LOAD_FAILED},
      {"relocation count huge", uiRELC, 0xFFFFFFFF, 4, TKVZ::LOAD_FAILED},
      {"relocation hunk size short", uiRELC - 4, 12, 4, TKVZ::LOAD_FAILED},
      {"relocation section negative", uiRELC + 4, 0xFFFF, 2, TKVZ::LOAD_FAILED},
      {"relocation section past the count", uiRELC + 4, 2, 2, TKVZ::LOAD_FAILED},
      {"relocation target negative", uiRELC + 6, 0x8000, 2, TKVZ::LOAD_FAILED},
      {"relocation target past the count", uiRELC + 6, 2, 2, TKVZ::LOAD_FAILED},
      {"relocation field at the section's end", uiRELC + 8, 12, 4, TKVZ::LOAD_OK},
      {"relocation field across the section's end", uiRELC + 8, 13, 4, TKVZ::LOAD_FAILED},
      {"relocation field far outside", uiRELC + 8, 0xFFFFFFFE, 4, TKVZ::LOAD_FAILED},
      {"relocation field in a 8-byte section", uiRELC + 16, 5, 4, TKVZ::LOAD_FAILED},
      {"symbol count above the room", uiSYMB, 3, 4, TKVZ::LOAD_FAILED},
      {"symbol count huge", uiSYMB, 0xFFFFFFFF, 4, TKVZ::LOAD_FAILED},
      {"symbol section past the count", uiSYMB + 4, 2, 2, TKVZ::LOAD_FAILED},
      {"symbol name outside the table", uiSYMB + 6, 13, 2, TKVZ::LOAD_FAILED},
      {"symbol name not terminated", uiSYMB + 4 + 24 + 12, 'x', 1, TKVZ::LOAD_FAILED},
      {"symbol data past its section", uiSYMB + 16 + 8, 9, 4, TKVZ::LOAD_FAILED},
      {"symbol data at its section's end", uiSYMB + 16 + 8, 8, 4, TKVZ::LOAD_OK},
      {"symbol hunk size short", uiSYMB - 4, 3, 4, TKVZ::LOAD_FAILED},
  };
  for (const Case& rCase : aCases)
  {
    // Starts from a new copy of the sound file, so each case carries exactly one wrong field.
    ByteBuffer oFile(oBytes);
    if (rCase.iWidth == 4) oFile.Set<uint32_t>(rCase.uiOffset, rCase.uiValue);
    if (rCase.iWidth == 2) oFile.Set<uint16_t>(rCase.uiOffset, uint16_t(rCase.uiValue));
    if (rCase.iWidth == 1) oFile.Set<uint8_t>(rCase.uiOffset, uint8_t(rCase.uiValue));
    EXPECT_EQ(Load(oFile.Bytes()), rCase.uiResult) << rCase.szName;
  }
}

TEST_F(TKVZDamageTest, MissingMemoryFailsTheLoad)
{
  KVZWriter oWriter;
  Build(oWriter);
  fixtures::WriteBytes("damaged.kvz", oWriter.Write());
  // The kinds are refused one at a time, so the load stops at different stages. Blocks obtained
  // before the refusal must still be freed when the object goes.
  for (int iKind : {TKVZ::MEMORY_HEADER, TKVZ::MEMORY_SECTION, TKVZ::MEMORY_SYMBOLTABLE})
  {
    TLiveCount oCount;
    oCount.iFailKind = iKind;
    {
      TKVZ oKVZ;
      oKVZ.SetMemoryFunctions(TLiveCount::Allocate, TLiveCount::Free, &oCount);
      EXPECT_EQ(oKVZ.Load("damaged.kvz", 0), TKVZ::LOAD_FAILED) << iKind;
    }
    EXPECT_EQ(oCount.iLive, 0);
  }
}

TEST_F(TKVZDamageTest, RandomDamage)
{
  KVZWriter oWriter;
  Build(oWriter);
  // A fixed seed gives the same damage on each run, so a failure can be repeated.
  std::mt19937 oRandom(11);
  for (bool bCompressed : {false, true})
  {
    const std::vector<uint8_t> oBytes = oWriter.Write(bCompressed);
    int aiResults[4] = {};
    for (int i = 0; i < 1500; i++)
    {
      std::vector<uint8_t> oDamaged = oBytes;
      const int iChanges = 1 + int(oRandom() % 4);
      for (int j = 0; j < iChanges; j++) oDamaged[oRandom() % oDamaged.size()] = uint8_t(oRandom());
      // About one file in four is also cut, to any length from 0 to one byte less than before.
      if (oRandom() % 4 == 0) oDamaged.resize(oRandom() % oDamaged.size());
      const TUINT8 uiResult = Load(oDamaged);
      // Has to come before the next line, which uses the result as an index into four counters.
      ASSERT_LE(uiResult, 3);
      aiResults[uiResult]++;
    }
    // A changed byte may land in padding or plain data, or get its old value again, so single
    // results are not fixed. Failures must turn up somewhere in the 1500 loads, or the damage
    // tested nothing.
    EXPECT_GT(aiResults[TKVZ::LOAD_FAILED], 0);
  }
}
