/*
 * Checks the JWF container from both sides. A file is a top-level form holding hunks and nested
 * forms; a hunk is a four-byte tag, a four-byte size and data padded to a multiple of four, with
 * tags and sizes in the file's byte order. The writer's output is compared with bytes built by the
 * JWFWriter fixture, and the reader is fed such bytes from memory. Reading goes from Open to
 * ReadHunk, then to the data, a skip, or ReadFORM and PushForm to enter a nested form and PopForm
 * to leave it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Fixtures/JWFWriter.h"
#include "Fixtures/MemoryFile.h"
#include "File/TCompress.h"
#include "File/TFileManager.h"
#include "File/TJWFI.h"
#include "File/TJWFO.h"
#include "Math/TQuaternion.h"
#include "Math/TVector3.h"
#include "Math/TVector4.h"
#include "support/TAssertCounter.h"
#include "support/TTempFolder.h"

using namespace Vorlen;
using fixtures::JWFWriter;
using fixtures::MemoryFile;
using testsupport::TTempFolder;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadBytes(const char* a_szName)
{
  const std::string oData = TTempFolder::ReadFile(a_szName);
  return Bytes(oData.begin(), oData.end());
}

// Copies four bytes in the host's order, without swapping. The copy also allows offsets that are
// not aligned, such as 29.
TUINT32 JWFWord(const Bytes& a_rBytes, size_t a_uiOffset)
{
  TUINT32 uiValue;
  memcpy(&uiValue, a_rBytes.data() + a_uiOffset, 4);
  return uiValue;
}

// A reader over bytes in memory; the file is not the reader's to destroy.
class TReader
{
public:
  explicit TReader(const Bytes& a_rBytes) : m_oFile(a_rBytes) {}
  // TFALSE keeps Close from destroying the file, which is a member of this object and not a heap
  // allocation.
  ~TReader() { m_oReader.Close(TFALSE); }

  TJWFI* operator->() { return &m_oReader; }
  MemoryFile& File() { return m_oFile; }

private:
  MemoryFile m_oFile;
  TJWFI m_oReader;
};

class TJWFTest : public testing::Test
{
protected:
  void SetUp() override { ASSERT_TRUE(TFileManager::Create()); }
  void TearDown() override { TFileManager::Destroy(); }

  TTempFolder m_oFolder;
};

}  // namespace

TEST_F(TJWFTest, TheWriterLaysOutFormsAndHunks)
{
  {
    TJWFO oOut;
    ASSERT_EQ(oOut.Create("empty.jwf", "KVZF", TJWF::Endianess_Little), 0u);
    oOut.Close();
  }
  EXPECT_EQ(ReadBytes("empty.jwf"), (Bytes{'J', 'W', 'F', 'L', 4, 0, 0, 0, 'K', 'V', 'Z', 'F'}));

  const uint8_t aFive[5] = {1, 2, 3, 4, 5};
  const uint8_t aFour[4] = {9, 8, 7, 6};
  for (TUINT8 uiEndianess : {TJWF::Endianess_Little, TJWF::Endianess_Big})
  {
    const bool bBig = uiEndianess == TJWF::Endianess_Big;
    {
      TJWFO oOut;
      ASSERT_EQ(oOut.Create("hunks.jwf", "TEST", uiEndianess), 0u);
      // The result counts the bytes written: 8 of header, 5 of data and 3 of padding make 16.
      EXPECT_EQ(oOut.WriteHunk(TFourCC("FIVE"), aFive, 5), 16u);
      EXPECT_EQ(oOut.BeginForm("NEST"), 12u);
      EXPECT_EQ(oOut.WriteHunk(TFourCC("FOUR"), aFour, 4), 12u);
      // EndForm returns the size as it is stored in the file, hence reversed for big-endian. It
      // covers the form type and the inner hunk, 4 + 12 = 16, but not the form's own 8-byte
      // header.
      EXPECT_EQ(oOut.EndForm(), bBig ? TJWF::ReverseBytes(16) : 16u);
      EXPECT_EQ(oOut.WriteHunk(TFourCC("SECT"), aFive, 1), 12u);
      // With a null pointer just the 8-byte header is written, although the header says 3. A
      // reader would look for data that is not there, so the test puts this hunk last.
      EXPECT_EQ(oOut.WriteHunk(TFourCC("NONE"), nullptr, 3), 8u);
      oOut.Close();
    }
    JWFWriter oExpected("TEST", bBig);
    oExpected.Hunk("FIVE", aFive, 5).BeginForm("NEST").Hunk("FOUR", aFour, 4).EndForm().Hunk("SECT", aFive, 1);
    // A hunk without data keeps its stated size.
    oExpected.Raw(bBig ? "ENON" : "NONE", 4);
    // Raw copies bytes as they are, so the test has to reverse the size, like the tag above, for
    // the big-endian file.
    const uint32_t uiThree = bBig ? TJWF::ReverseBytes(3) : 3;
    oExpected.Raw(&uiThree, 4);
    const Bytes oBytes = ReadBytes("hunks.jwf");
    EXPECT_EQ(oBytes, oExpected.Finish()) << bBig;
    EXPECT_EQ(oBytes.size(), 12u + 16 + 12 + 12 + 12 + 8);
    EXPECT_EQ(memcmp(oBytes.data(), bBig ? "JWFB" : "JWFL", 4), 0);
    // The "SECT" header starts at 52: 12 for the top-level header, 16 for "FIVE", 12 for the
    // header of "NEST" and 12 for "FOUR".
    if (bBig)
    {
      // "SECT" reversed and a size of 1 in big-endian order.
      EXPECT_EQ(Bytes(oBytes.begin() + 52, oBytes.begin() + 60), (Bytes{'T', 'C', 'E', 'S', 0, 0, 0, 1}));
    }
  }
}

TEST_F(TJWFTest, TheReaderWalksHunksAndNestedForms)
{
  const uint8_t aFive[5] = {1, 2, 3, 4, 5};
  for (bool bBig : {false, true})
  {
    // Offsets checked below: "FIVE" starts at 12, "NEST" at 28, "FOUR" at 40, "ONE!" at 52 and
    // "LAST" at 64, and the file ends at 76.
    JWFWriter oJWF("TEST", bBig);
    oJWF.Hunk("FIVE", aFive, 5).BeginForm("NEST").Hunk("FOUR", aFive, 4).Hunk("ONE!", aFive, 1).EndForm().Hunk("LAST", aFive, 2);
    TReader oReader(oJWF.Finish());

    ASSERT_EQ(oReader->Open(&oReader.File()), 0u);
    EXPECT_EQ(oReader->GetEndianess(), bBig ? TJWF::Endianess_Big : TJWF::Endianess_Little);
    EXPECT_EQ(oReader->GetFormType(), TFourCC("TEST"));
    EXPECT_EQ(oReader->GetNumForms(), 1u);

    // Two bytes read, then the skip moves by 6 to the next header.
    ASSERT_EQ(oReader->ReadHunk(), 0u);
    EXPECT_EQ(oReader->GetCurrentHunk().m_uiTag, TFourCC("FIVE"));
    // The size is the bare 5 bytes of data; the padding is on disk but not part of the stated
    // size.
    EXPECT_EQ(oReader->GetCurrentHunk().m_uiSize, 5u);
    uint8_t aBuffer[8] = {};
    EXPECT_EQ(oReader->ReadRaw(aBuffer, 2), 2u);
    EXPECT_EQ(oReader.File().Tell(), 22u);
    EXPECT_EQ(oReader->SkipHunk(), 0u);
    EXPECT_EQ(oReader.File().Tell(), 28u);

    ASSERT_EQ(oReader->ReadHunk(), 0u);
    EXPECT_EQ(oReader->GetCurrentHunk().m_uiTag, TJWF::IDFORM);
    // The size of a form covers its type and its padded hunks: 4 + 12 + 12 = 28.
    EXPECT_EQ(oReader->GetCurrentHunk().m_uiSize, 4u + 12 + 12);
    // A form is refused as plain data, and the position stays at 36, so ReadFORM can still read
    // the type from there.
    EXPECT_EQ(oReader->ReadHunkData(aBuffer), TUINT32(TJWFI::RESULT_ISFORM));
    EXPECT_EQ(oReader.File().Tell(), 36u);
    TFORM oForm;
    ASSERT_EQ(oReader->ReadFORM(&oForm), 0u);
    EXPECT_EQ(oForm.m_uiFormType, TFourCC("NEST"));
    // ReadFORM has consumed the type, which leaves the position at 40, the first hunk inside.
    // PushForm then makes this the current form.
    ASSERT_EQ(oReader->PushForm(), 0u);
    EXPECT_EQ(oReader->GetNumForms(), 2u);
    ASSERT_EQ(oReader->ReadHunk(), 0u);
    EXPECT_EQ(oReader->GetCurrentHunk().m_uiTag, TFourCC("FOUR"));
    EXPECT_EQ(oReader->PushForm(), TUINT32(TJWFI::RESULT_NOTFORM));
    EXPECT_EQ(oReader->ReadFORM(&oForm), TUINT32(TJWFI::RESULT_NOTFORM));
    ASSERT_EQ(oReader->ReadHunkData(aBuffer), 0u);
    EXPECT_EQ(memcmp(aBuffer, aFive, 4), 0);

    // Leaving the form skips what is left of it.
    EXPECT_EQ(oReader->PopForm(), 0u);
    // Only "FOUR" was read, up to 52; PopForm moved over the unread "ONE!" to the end of the form
    // at 64.
    EXPECT_EQ(oReader.File().Tell(), 64u);
    // The whole form now counts as read, all 28 bytes of it, so the SkipHunk that follows has
    // nothing left to move over.
    EXPECT_EQ(oReader->GetReadPos(), 28u);
    EXPECT_EQ(oReader->SkipHunk(), 0u);
    EXPECT_EQ(oReader.File().Tell(), 64u);

    ASSERT_EQ(oReader->ReadHunk(), 0u);
    EXPECT_EQ(oReader->GetCurrentHunk().m_uiTag, TFourCC("LAST"));
    ASSERT_EQ(oReader->ReadHunkData(aBuffer), 0u);
    EXPECT_EQ(oReader.File().Tell(), 76u);
    // The read position includes the padding here: 2 bytes of data and 2 of padding.
    EXPECT_EQ(oReader->GetReadPos(), 4u);
    // The end of the file has no result of its own: a header that cannot be read is reported as a
    // short read.
    EXPECT_EQ(oReader->ReadHunk(), TUINT32(TJWFI::RESULT_SHORTREAD));

    oReader->Close(TFALSE);
    EXPECT_EQ(oReader->GetNumForms(), 0u);
    // Close has let go of the file. TReader's destructor will call Close again, so a second call
    // has to be harmless.
    EXPECT_EQ(oReader->GetFile(), nullptr);
    EXPECT_EQ(oReader->PopForm(), TUINT32(TJWFI::RESULT_NOOPENFORM));
  }
}

TEST_F(TJWFTest, OpenResults)
{
  TJWFI oReader;
  EXPECT_EQ(oReader.Open(static_cast<TFile*>(nullptr)), TUINT32(TJWFI::RESULT_NOFILE));
  EXPECT_EQ(oReader.Open("missing.jwf"), TUINT32(TJWFI::RESULT_NOFILE));

  struct Case
  {
    Bytes oBytes;
    TUINT32 uiResult;
  };
  // The first two cases differ in the byte order of the size as well as in the last letter of the
  // magic. A header cut short gives RESULT_BADMAGIC too, even when the magic itself is whole, as
  // in the case of 11 bytes.
  const Case aCases[] = {
      {{'J', 'W', 'F', 'L', 4, 0, 0, 0, 'K', 'V', 'Z', 'F'}, 0},
      {{'J', 'W', 'F', 'B', 0, 0, 0, 4, 'K', 'V', 'Z', 'F'}, 0},
      {{'J', 'W', 'F', 'X', 4, 0, 0, 0, 'K', 'V', 'Z', 'F'}, TJWFI::RESULT_BADMAGIC},
      {{'j', 'W', 'F', 'L', 4, 0, 0, 0, 'K', 'V', 'Z', 'F'}, TJWFI::RESULT_BADMAGIC},
      {{'J', 'W', 'F', 'L', 4, 0, 0, 0, 'K', 'V', 'Z'}, TJWFI::RESULT_BADMAGIC},
      {{'J', 'W', 'F'}, TJWFI::RESULT_BADMAGIC},
      {{}, TJWFI::RESULT_BADMAGIC},
  };
  for (const Case& rCase : aCases)
  {
    TReader oMemory(rCase.oBytes);
    EXPECT_EQ(oMemory->Open(&oMemory.File()), rCase.uiResult);
    if (rCase.uiResult == 0)
    {
      // After Open the current hunk is the top-level form itself. Its size reads as 4 in both byte
      // orders, so it has been converted to the host's order.
      EXPECT_EQ(oMemory->GetCurrentHunk().m_uiTag, oMemory->GetMagic());
      EXPECT_EQ(oMemory->GetCurrentHunk().m_uiSize, 4u);
      EXPECT_EQ(oMemory->GetNumForms(), 1u);
    }
  }

  // By name; Close destroys the file when asked.
  fixtures::WriteBytes("empty.jwf", aCases[0].oBytes);
  // This reader has already failed to open twice, so a failed Open must not prevent a later one.
  ASSERT_EQ(oReader.Open("empty.jwf"), 0u);
  EXPECT_NE(oReader.GetFile(), nullptr);
  oReader.Close(TTRUE);
  EXPECT_EQ(oReader.GetFile(), nullptr);
}

TEST_F(TJWFTest, CallsOutOfOrder)
{
  testsupport::TAssertCounter oCounter;

  // The writer refuses everything without a file; EndForm without a form
  // writes nothing.
  TJWFO oIdle;
  EXPECT_EQ(oIdle.WriteHunk(TFourCC("SECT"), "x", 1), 0u);
  EXPECT_EQ(oIdle.WriteUInt32(1), 0u);
  EXPECT_EQ(oIdle.WriteAlignmentPad(), 0u);
  EXPECT_EQ(oIdle.EndForm(), 0u);
  EXPECT_TRUE(oCounter.Saw("TJWFO is not created"));
  TJWFO::HunkMark oMark;
  EXPECT_FALSE(oIdle.OpenHunk(&oMark, "SECT"));

  TJWFO oOut;
  ASSERT_EQ(oOut.Create("forms.jwf", "TEST", TJWF::Endianess_Little), 0u);
  EXPECT_FALSE(oOut.OpenHunk(nullptr, "SECT"));
  EXPECT_FALSE(oOut.CloseHunk(nullptr));
  EXPECT_TRUE(oCounter.Saw("HunkMark is TNULL"));
  EXPECT_TRUE(oCounter.Saw("hunkMark != TNULL"));

  // 32 forms at most, the top-level one included.
  for (int i = 1; i < 32; i++) EXPECT_EQ(oOut.BeginForm("DEEP"), 12u);
  // Drops the asserts counted so far, so that the count below belongs to the refused form alone.
  oCounter.Clear();
  EXPECT_EQ(oOut.BeginForm("DEEP"), 0u);
  EXPECT_EQ(oCounter.Count(), 1);
  // Forms close from the inside out. The innermost holds just its type and returns 4, the next 4 +
  // 12 = 16, and the outermost nested one 4 + 12 * 30 = 364.
  for (int i = 1; i < 32; i++) EXPECT_EQ(oOut.EndForm(), TUINT32(4 + 12 * (i - 1)));
  // The top-level form is still open here; Close fills in its size, which is read back below as 4
  // + 31 * 12 = 376.
  oOut.Close();
  const Bytes oBytes = ReadBytes("forms.jwf");
  EXPECT_EQ(oBytes.size(), 12u + 31 * 12);
  EXPECT_EQ(JWFWord(oBytes, 4), 4u + 31 * 12);

  // The reader enters 32 forms and refuses the 33rd.
  JWFWriter oDeep("TEST");
  for (int i = 0; i < 40; i++) oDeep.BeginForm("DEEP");
  TReader oReader(oDeep.Finish());
  ASSERT_EQ(oReader->Open(&oReader.File()), 0u);
  for (int i = 1; i < 40; i++)
  {
    TFORM oForm;
    ASSERT_EQ(oReader->ReadHunk(), 0u);
    ASSERT_EQ(oReader->ReadFORM(&oForm), 0u);
    // The top-level form counts as one, so i = 31 enters the 32nd form and i = 32 is the first
    // refusal. A refused push leaves the position inside that form, so the next ReadHunk finds the
    // one nested in it.
    EXPECT_EQ(oReader->PushForm(), i < 32 ? 0u : TUINT32(TJWFI::RESULT_NOTFORM)) << i;
  }
  EXPECT_EQ(oReader->GetNumForms(), 32u);
}

TEST_F(TJWFTest, OpenHunkTypedWritesAndCompressedData)
{
  // The text repeats every 17 bytes, so the 3000 bytes pack into fewer than 200.
  Bytes oData;
  for (int i = 0; i < 3000; i++) oData.push_back(uint8_t("barn and turnips "[i % 17]));

  for (TUINT8 uiEndianess : {TJWF::Endianess_Little, TJWF::Endianess_Big})
  {
    TUINT32 uiPacked = 0;
    {
      TJWFO oOut;
      ASSERT_EQ(oOut.Create("typed.jwf", "TEST", uiEndianess), 0u);
      TJWFO::HunkMark oMark;
      ASSERT_TRUE(oOut.OpenHunk(&oMark, "TYPE"));
      // OpenHunk leaves the size to CloseHunk, so values of different types can be written in
      // sequence without adding up their length beforehand. They come to 1 + 1 + 1 + 2 + 4 + 4 + 4
      // + 12 + 16 + 16 + 3 = 64 bytes.
      EXPECT_EQ(oOut.WriteBool(TTRUE), 1u);
      EXPECT_EQ(oOut.WriteInt8(-2), 1u);
      EXPECT_EQ(oOut.WriteUInt8(3), 1u);
      EXPECT_EQ(oOut.WriteUInt16(0x0405), 2u);
      EXPECT_EQ(oOut.WriteInt32(-6), 4u);
      EXPECT_EQ(oOut.WriteUInt32(7), 4u);
      EXPECT_EQ(oOut.WriteFloat(8.5f), 4u);
      EXPECT_EQ(oOut.WriteVector3(TVector3(1, 2, 3)), 12u);
      EXPECT_EQ(oOut.WriteVector4(TVector4(1, 2, 3, 4)), 16u);
      EXPECT_EQ(oOut.WriteQuaternion(TQuaternion()), 16u);
      EXPECT_EQ(oOut.WriteRaw("xyz", 3), 3u);
      ASSERT_TRUE(oOut.CloseHunk(&oMark));
      // The mark can be used again as soon as CloseHunk has finished with it.
      ASSERT_TRUE(oOut.OpenHunk(&oMark, "PACK"));
      uiPacked = oOut.WriteCompressed(oData.data(), TUINT32(oData.size()));
      ASSERT_TRUE(oOut.CloseHunk(&oMark));
      oOut.WriteHunk(TFourCC("LAST"), "z", 1);
      oOut.Close();
    }
    const Bytes oBytes = ReadBytes("typed.jwf");
    ASSERT_GE(oBytes.size(), 24u);
    // 64 bytes of values, padded to 68.
    EXPECT_EQ(oBytes[12 + 8], 1);
    EXPECT_EQ(oBytes[12 + 8 + 1], 0xFE);
    // Nine bytes of values come before this one: 1 + 1 + 1 + 2 + 4. JWFWord does not swap, and 7
    // is expected in both rounds, so WriteUInt32 keeps the host's order even in a big-endian file.
    EXPECT_EQ(JWFWord(oBytes, 12 + 8 + 9), 7u);

    TReader oReader(oBytes);
    ASSERT_EQ(oReader->Open(&oReader.File()), 0u);
    ASSERT_EQ(oReader->ReadHunk(), 0u);
    EXPECT_EQ(oReader->GetCurrentHunk().m_uiSize, 64u);
    EXPECT_EQ(oReader->SkipHunk(), 0u);
    EXPECT_EQ(oReader.File().Tell(), 12u + 8 + 64);

    ASSERT_EQ(oReader->ReadHunk(), 0u);
    EXPECT_EQ(oReader->GetCurrentHunk().m_uiTag, TFourCC("PACK"));
    // WriteCompressed pads inside the open hunk.
    EXPECT_EQ(oReader->GetCurrentHunk().m_uiSize, (16 + uiPacked + 3) / 4 * 4);
    // uiPacked leaves out the 16 bytes in front of the packed data. If it were 50, the hunk would
    // hold 66 bytes and state a size of 68.
    EXPECT_LT(uiPacked, 200u);
    Bytes oOut(oData.size());
    // This flag is static and thus shared by the whole program. It has to match the byte order of
    // the stream while ReadCompressed runs, and is put back before another test can see it.
    TCompress::ms_bIsBigEndian = uiEndianess == TJWF::Endianess_Big;
    // EXPECT rather than ASSERT, so the flag is reset below even when this check fails.
    EXPECT_EQ(oReader->ReadCompressed(oOut.data(), TUINT32(oOut.size())), TINT32(oData.size()));
    TCompress::ms_bIsBigEndian = TFALSE;
    EXPECT_EQ(oOut, oData);
    // ReadCompressed stops at the end of the packed data and does not count the padding; the skip
    // below moves over that to reach "LAST".
    EXPECT_EQ(oReader->GetReadPos(), 16 + uiPacked);
    EXPECT_EQ(oReader->SkipHunk(), 0u);
    ASSERT_EQ(oReader->ReadHunk(), 0u);
    EXPECT_EQ(oReader->GetCurrentHunk().m_uiTag, TFourCC("LAST"));

    // CompressSection writes the stream in the reader's byte order.
    MemoryFile oStream;
    // No byte order is passed: it comes from the file this reader has opened. The packed size is
    // the same in both orders, while the magic appears reversed.
    EXPECT_EQ(oReader->CompressSection(&oStream, oData.data(), TUINT32(oData.size()), 0), uiPacked);
    EXPECT_EQ(memcmp(oStream.Data().data(), uiEndianess == TJWF::Endianess_Big ? "ZKNR" : "RNKZ", 4), 0);
  }
}

TEST_F(TJWFTest, ShortFilesAreReported)
{
  const uint8_t aData[10] = {};
  JWFWriter oJWF("TEST");
  // The whole file is 32 bytes: 12 for the top-level header, 8 for the hunk's header, 10 of data
  // and 2 of padding.
  oJWF.Hunk("DATA", aData, 10);
  const Bytes oBytes = oJWF.Finish();

  // Cut inside the data: ReadHunkData and SkipHunk both notice.
  for (size_t uiCut : {20u, 25u, 29u})
  {
    // Each cut leaves the hunk's header whole, so ReadHunk succeeds. What remains of the data is
    // none of it, 5 bytes or 9.
    TReader oReader(Bytes(oBytes.begin(), oBytes.begin() + long(uiCut)));
    ASSERT_EQ(oReader->Open(&oReader.File()), 0u);
    ASSERT_EQ(oReader->ReadHunk(), 0u);
    uint8_t aBuffer[10];
    EXPECT_EQ(oReader->ReadHunkData(aBuffer), TUINT32(TJWFI::RESULT_SHORTREAD)) << uiCut;
    // A second reader, because the failed read has already moved the first one.
    TReader oSkipper(Bytes(oBytes.begin(), oBytes.begin() + long(uiCut)));
    ASSERT_EQ(oSkipper->Open(&oSkipper.File()), 0u);
    ASSERT_EQ(oSkipper->ReadHunk(), 0u);
    EXPECT_EQ(oSkipper->SkipHunk(), TUINT32(TJWFI::RESULT_SHORTREAD)) << uiCut;
  }
  // A last hunk without its padding is still whole.
  TReader oReader(Bytes(oBytes.begin(), oBytes.begin() + 30));
  ASSERT_EQ(oReader->Open(&oReader.File()), 0u);
  ASSERT_EQ(oReader->ReadHunk(), 0u);
  // At 30 bytes the data is complete and just the padding is gone, which SkipHunk accepts; one
  // byte less, as in the cut at 29, is an error.
  EXPECT_EQ(oReader->SkipHunk(), 0u);
  EXPECT_EQ(oReader->ReadHunk(), TUINT32(TJWFI::RESULT_SHORTREAD));
}
