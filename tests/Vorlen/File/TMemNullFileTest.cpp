/*
 * Checks what TFile promises when the name starts with "mem:" or "null:", plus formatted output to
 * a plain file. Names go through TFile::Create, which picks the kind of file by prefix; after that
 * the tests use the shared TFile calls and end with Destroy. The fixture lays out its files before
 * it creates the manager and destroys the manager after the test body, so handles have to be gone
 * by then.
 */
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "File/TFileManager.h"
#include "Core/TMemory.h"
#include "File/TMemFile.h"
#include "support/TAssertCounter.h"
#include "support/TTempFolder.h"

using namespace Vorlen;
using testsupport::TTempFolder;

namespace {

class TMemNullFileTest : public testing::Test
{
protected:
  void SetUp() override
  {
    TTempFolder::MakeFolder("Data");
    TTempFolder::WriteFile("Data/ten.bin", "0123456789");
    TTempFolder::WriteFile("Data/empty.bin", "");
    ASSERT_TRUE(TFileManager::Create());
  }

  void TearDown() override { TFileManager::Destroy(); }

  TTempFolder m_oFolder;
};

}  // namespace

TEST_F(TMemNullFileTest, AMemoryFileReadsAllOrNothing)
{
  // The case differs from the "Data/ten.bin" on disk, so this open also depends on names being
  // matched without regard to case.
  TFile* pFile = TFile::Create("mem:DATA/Ten.bin", TFILEMODE_READ);
  ASSERT_NE(pFile, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(static_cast<TMemFile*>(pFile)->GetData()) % 64, 0u);
  EXPECT_EQ(pFile->GetSize(), 10u);

  char aBuffer[16] = {};
  EXPECT_EQ(pFile->Read(aBuffer, 0), TUINT32(-1));
  EXPECT_EQ(pFile->Read(aBuffer, TUINT32(-3)), TUINT32(-1));
  EXPECT_EQ(pFile->Read(aBuffer, 4), 4u);
  EXPECT_EQ(std::string(aBuffer, 4), "0123");
  // Six bytes are left, so asking for seven fails whole: the result is -1 and the position stays
  // at 4, with no short count as a native file would give.
  EXPECT_EQ(pFile->Read(aBuffer, 7), TUINT32(-1));
  EXPECT_EQ(pFile->Tell(), 4u);
  EXPECT_EQ(pFile->Read(aBuffer, 6), 6u);
  EXPECT_EQ(pFile->GetCChar(), -1);

  struct Case
  {
    TINT32 iStart;
    TINT32 iOffset;
    TSEEK eOrigin;
    TUINT32 uiResult;
  };
  // Targets outside 0 to 10 fall back to 0 (3 + 8 = 11 gives 0), TSEEK_END ignores its offset, and
  // an unknown origin leaves the position at 3. Seek returns true in all of these, so Tell alone
  // shows the outcome.
  const Case aCases[] = {
      {0, 11, TSEEK_SET, 0}, {0, 10, TSEEK_SET, 10}, {0, -1, TSEEK_SET, 0}, {0, 5, TSEEK_END, 10},
      {0, -5, TSEEK_END, 10}, {3, 4, TSEEK_CUR, 7}, {3, 8, TSEEK_CUR, 0}, {3, -4, TSEEK_CUR, 0},
      {3, -3, TSEEK_CUR, 0}, {3, 1, TSEEK(7), 3},
  };
  for (const Case& rCase : aCases)
  {
    pFile->Seek(rCase.iStart, TSEEK_SET);
    EXPECT_TRUE(pFile->Seek(rCase.iOffset, rCase.eOrigin));
    EXPECT_EQ(pFile->Tell(), rCase.uiResult) << rCase.iStart << " " << rCase.iOffset << " " << rCase.eOrigin;
  }

  pFile->Seek(9, TSEEK_SET);
  EXPECT_EQ(pFile->GetCChar(), '9');
  EXPECT_EQ(pFile->GetWChar(), 0xFFFF);
  pFile->Seek(0, TSEEK_SET);
  // Ten bytes lie ahead here, yet the result is still 0xFFFF: a memory file yields no 16-bit
  // characters.
  EXPECT_EQ(pFile->GetWChar(), 0xFFFF);
  // Writes report success but neither change the data nor move the position, which is why the full
  // read from 0 below still works.
  EXPECT_EQ(pFile->Write("abc", 3), 3u);
  EXPECT_EQ(pFile->PutCChar('z'), 'z');
  EXPECT_EQ(pFile->Read(aBuffer, 10), 10u);
  EXPECT_EQ(std::string(aBuffer, 10), "0123456789");
  pFile->Destroy();

  TFile* pEmpty = TFile::Create("mem:Data/empty.bin", TFILEMODE_READ);
  ASSERT_NE(pEmpty, nullptr);
  EXPECT_EQ(pEmpty->GetSize(), 0u);
  EXPECT_EQ(pEmpty->Read(aBuffer, 1), TUINT32(-1));
  EXPECT_EQ(pEmpty->GetCChar(), -1);
  EXPECT_TRUE(pEmpty->Seek(0, TSEEK_END));
  EXPECT_EQ(pEmpty->Tell(), 0u);
  pEmpty->Destroy();

  EXPECT_EQ(TFile::Create("mem:Data/missing.bin", TFILEMODE_READ), nullptr);
  EXPECT_EQ(TFile::Create("mem:Data", TFILEMODE_READ), nullptr);
}

TEST_F(TMemNullFileTest, AMemoryFileTheHeapCannotHoldIsRefusedAsAMissingOne)
{
  TMemory::MemInfo oHeap;
  TMemory::GetMemInfo(oHeap, TMemory::GetMemory()->GetGlobalBlock());
  TTempFolder::WriteFile("Data/huge.bin", "");
  // truncate extends the empty file to 16 MiB more than the heap's total size without writing any
  // data.
  ASSERT_EQ(truncate("Data/huge.bin", off_t(oHeap.m_uiTotalSize) + (16 << 20)), 0);
  testsupport::TAssertCounter oAsserts;
  EXPECT_EQ(TFile::Create("mem:Data/huge.bin", TFILEMODE_READ), nullptr);
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();
  TFile* pFile = TFile::Create("mem:Data/ten.bin", TFILEMODE_READ);
  ASSERT_NE(pFile, nullptr);
  pFile->Destroy();
}

TEST_F(TMemNullFileTest, ANullFileSwallowsWritesAndFailsReads)
{
  TFile* pFile = TFile::Create("null:whatever/name", TFILEMODE_READ | TFILEMODE_CREATENEW);
  ASSERT_NE(pFile, nullptr);
  char aBuffer[4];
  EXPECT_EQ(pFile->Read(aBuffer, 4), TUINT32(-1));
  EXPECT_EQ(pFile->Write("1234567", 7), 7u);
  EXPECT_EQ(pFile->Tell(), 0u);
  EXPECT_EQ(pFile->GetSize(), 0u);
  EXPECT_TRUE(pFile->Seek(100, TSEEK_SET));
  EXPECT_EQ(pFile->GetCChar(), -1);
  EXPECT_EQ(pFile->GetWChar(), 0xFFFF);
  // As a signed char this is negative; the result is the byte value 233, which cannot be confused
  // with the -1 of a failure.
  EXPECT_EQ(pFile->PutCChar('\xE9'), 0xE9);
  EXPECT_EQ(pFile->PutWChar(u'\x263A'), 0x263A);
  EXPECT_EQ(pFile->GetDate(), 0u);
  EXPECT_EQ(pFile->CPrintf("%d-%s", 42, "x"), 4);
  EXPECT_EQ(pFile->WPrintf(u"%d%s", 7, u"ab"), 3);
  pFile->Destroy();
  EXPECT_FALSE(TTempFolder::Exists("whatever"));
}

TEST_F(TMemNullFileTest, FormattedWritesAreNeverCut)
{
  TFile* pFile = TFile::Create("Data/text.txt", TFILEMODE_CREATENEW);
  ASSERT_NE(pFile, nullptr);
  const std::string oLong(700, 'L');
  EXPECT_EQ(pFile->CPrintf("<%s>", oLong.c_str()), 702);
  // With its terminator this text takes 512 characters, and the next one takes 513.
  EXPECT_EQ(pFile->CPrintf("%s", std::string(511, 's').c_str()), 511);
  EXPECT_EQ(pFile->CPrintf("%s", std::string(512, 't').c_str()), 512);
  std::u16string oWide(600, u'w');
  EXPECT_EQ(pFile->WPrintf(u"%s!", oWide.c_str()), 601);
  pFile->Destroy();

  std::string oExpected = "<" + oLong + ">" + std::string(511, 's') + std::string(512, 't');
  // The explicit length keeps the zero byte; 601 wide characters become 1202 bytes, low byte
  // first.
  for (int i = 0; i < 600; i++) oExpected.append("w\0", 2);
  oExpected.append("!\0", 2);
  EXPECT_EQ(TTempFolder::ReadFile("Data/text.txt"), oExpected);
}
