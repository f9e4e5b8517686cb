// The voice-over streamer: banks by language and name, lines by number and
// by quest set, 3D lines, the push of a bank, and damaged set files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "FMOD/FMOD.h"
#include "File/TFileManager.h"
#include "FMOD/FMODLayer.h"
#include "Fixtures/FSBWriter.h"
#include "Fixtures/VoiceOverWriter.h"
#include "Sound/AVoiceOverStreamer.h"
#include "Win32/Win32Layer.h"
#include "support/TAssertCounter.h"
#include "support/TFileScope.h"
#include "support/TLogRecord.h"
#include "support/TSoundCues.h"
#include "support/TTempFolder.h"

using namespace Vorlen;
using fixtures::QuestVOSetDesc;

namespace {

// Runs the voice-over streamer on three small banks and a file of quest sets written into a
// temporary folder. A test loads a bank, asks for a line and calls Update until it starts, then
// compares the recorded FSOUND calls with the state of the current slot. Opening, stopping and
// closing may finish in a later Update, so the slot passes through states of its own between
// request and result. A second slot holds the bank that a push has set aside until the new one
// closes. The last line's name is read through a static method, without a streamer.
class AVoiceOverStreamerTest : public ::testing::Test
{
protected:
  AVoiceOverStreamerTest()
  {
    // The members are constructed before this body runs, so the folder, the file layer and the
    // sound layer are there when the banks are written.
    std::filesystem::create_directories("Data/Sound/FSB");
    WriteBank("Data/Sound/FSB/QuestVO.fsb", "q");
    WriteBank("Data/Sound/FSB/SS.fsb", "s");
    WriteBank("Data/Sound/FSB/other.fsb", "o");
    // cow_moo has three lines, is placed in 3D and has a minimum distance of 1.5; hen_cluck has
    // one line and plays flat.
    WriteSets({{"cow_moo", {3, 4, 5}, 2, 1.5f}, {"hen_cluck", {1}, 0, 1.0f}});
    m_pStreamer = std::make_unique<AVoiceOverStreamer>();
    // Drops the calls made so far, so that NumOpens and the other counts begin with the test's
    // own.
    FMODLayer::ClearCalls();
  }

  // Where the file layer reads it and where it reports its native place
  // (which the sound layer opens): in this program the two differ.
  static void WriteFile(const std::string& a_rPath, const std::vector<uint8_t>& a_rBytes)
  {
    std::ofstream(a_rPath, std::ios::binary).write(reinterpret_cast<const char*>(a_rBytes.data()), std::streamsize(a_rBytes.size()));
    // Without the flush the path cache could still answer from before the file was written.
    Win32Layer::FlushPathCache();
    TNativeFileInfo oInfo;
    // With no file manager, or a file it cannot find, the copy just written has to do.
    if (!TFileManager::GetSingleton() || !TFileManager::GetSingleton()->GetFileInfo(TString8(a_rPath.c_str()), oInfo)) return;
    std::string oNative = oInfo.m_strPath.GetString();
    // The native path may use backslashes, which std::filesystem takes as separators on Windows
    // only.
    for (char& rChar : oNative)
      if (rChar == '\\') rChar = '/';
    std::error_code oError;
    // The error code keeps equivalent() from throwing when the native file does not exist yet. It
    // then returns false and the second copy is written.
    if (std::filesystem::equivalent(oNative, a_rPath, oError)) return;
    std::filesystem::create_directories(std::filesystem::path(oNative).parent_path());
    std::ofstream(oNative, std::ios::binary).write(reinterpret_cast<const char*>(a_rBytes.data()), std::streamsize(a_rBytes.size()));
    Win32Layer::FlushPathCache();
  }
  // Eight short lines named <prefix>0 to <prefix>7.
  static void WriteBank(const std::string& a_rPath, const std::string& a_rPrefix)
  {
    std::vector<fixtures::FSBWriter::Entry> aLines;
    // The tones rise from 200 to 550 Hz in steps of 50, and each lasts 0.2 s, the 200 ms that
    // GetLength reports.
    for (int i = 0; i < 8; i++) aLines.push_back(fixtures::FSBWriter::Tone(a_rPrefix + std::to_string(i), 200.0f + 50.0f * float(i), 22050, 0.2f));
    WriteFile(a_rPath, fixtures::FSBWriter::Write(aLines));
  }
  // A stored count, when given, replaces the true number of sets in the file, which makes a
  // damaged file possible.
  static void WriteSets(const std::vector<QuestVOSetDesc>& a_rSets, std::optional<int32_t> a_oStoredNumSets = std::nullopt)
  {
    WriteFile("Data/Sound/QuestVO.kvz", fixtures::WriteQuestVOSets(a_rSets, a_oStoredNumSets));
  }
  // Updates until the line started (at most a few polls).
  void Settle()
  {
    // No time passes in these updates; they just let the streamer poll the stream and move on to
    // its next state.
    for (int i = 0; i < 4; i++) m_pStreamer->Update(0.0f);
  }
  static std::vector<int> SubStreams()
  {
    std::vector<int> aLines;
    // 27 is the length of "FSOUND_Stream_SetSubStream(", so stoi reads the line number behind it.
    for (const std::string& rCall : FMODLayer::FindCalls("FSOUND_Stream_SetSubStream(")) aLines.push_back(std::stoi(rCall.substr(27)));
    return aLines;
  }
  static size_t NumOpens() { return FMODLayer::FindCalls("FSOUND_Stream_Open(").size(); }
  static std::string LastOpen()
  {
    const std::vector<std::string> aOpens = FMODLayer::FindCalls("FSOUND_Stream_Open(");
    // back() needs an element, so with no open recorded an empty string is returned and the
    // caller's find fails cleanly.
    return aOpens.empty() ? "" : aOpens.back();
  }

  // Members are destroyed in reverse order: the streamer goes first, while the sound and file
  // layers it uses still exist, and the folder goes last.
  testsupport::TTempFolder m_oFolder;
  testsupport::TFileScope m_oFiles;
  testsupport::TAssertCounter m_oAsserts;
  testsupport::TSoundCues m_oSound;
  std::unique_ptr<AVoiceOverStreamer> m_pStreamer;
};

TEST_F(AVoiceOverStreamerTest, BanksOpenByNameOncePerLanguage)
{
  // With the second argument TTRUE, Load returns once the bank is open and the slot is ready; with
  // TFALSE, as further down, it returns with the slot still opening.
  m_pStreamer->Load("Data/Sound/FSB/Other.fsb", TTRUE, TFALSE);
  EXPECT_EQ(m_pStreamer->GetCurrentSlot().m_iState, AVoiceOverStreamer::STATE_READY);
  EXPECT_STREQ(m_pStreamer->GetCurrentSlot().m_szFileName, "data/sound/fsb/other.fsb");
  // The stored name is in lower case, so another spelling of the same path is recognised and
  // nothing is opened again.
  m_pStreamer->Load("data/sound/fsb/other.FSB", TTRUE, TFALSE);
  EXPECT_EQ(NumOpens(), 1u) << "the same bank in the same language";

  // Any name with "questvo" is the quest bank, the sequence bank by its
  // path; the bank in use is closed first.
  m_pStreamer->Load("whatever_QUESTVO_else", TFALSE, TFALSE);
  EXPECT_NE(LastOpen().find("QuestVO.fsb,0x1001000,"), std::string::npos) << LastOpen();
  EXPECT_EQ(FMODLayer::FindCalls("FSOUND_Stream_Close(").size(), 1u);
  EXPECT_EQ(m_pStreamer->GetCurrentSlot().m_iState, AVoiceOverStreamer::STATE_OPENING);
  Settle();
  EXPECT_EQ(m_pStreamer->GetCurrentSlot().m_iState, AVoiceOverStreamer::STATE_READY);
  EXPECT_EQ(m_pStreamer->GetNumSets(), 2);
  // Unload with TTRUE finishes the closing before it returns, whereas TFALSE leaves it to later
  // updates.
  m_pStreamer->Unload(TTRUE);
  EXPECT_EQ(m_pStreamer->GetNumSets(), 0) << "the sets go with the quest bank";
  m_pStreamer->Load("DATA/SOUND/FSB/SS.FSB", TTRUE, TFALSE);
  EXPECT_NE(LastOpen().find("SS.fsb,0x1080000,"), std::string::npos) << LastOpen();

  // Languages 3, 5 and 6 have their own folders; one outside 0-7 uses 0's.
  EXPECT_STREQ(AVoiceOverStreamer::GetQuestBankName(3), "data/sound/FSB/GER/QuestVO.fsb");
  EXPECT_STREQ(AVoiceOverStreamer::GetSequenceBankName(6), "data/sound/FSB/FRE/SS.fsb");
  EXPECT_STREQ(AVoiceOverStreamer::GetSequenceBankName(5), "data/sound/FSB/SPA/SS.fsb");
  // 9 and -1 lie outside the table of languages and must not be used as an index, so they get the
  // name of language 0.
  EXPECT_STREQ(AVoiceOverStreamer::GetQuestBankName(9), "data/sound/FSB/QuestVO.fsb");
  EXPECT_STREQ(AVoiceOverStreamer::GetQuestBankName(-1), "data/sound/FSB/QuestVO.fsb");
  EXPECT_EQ(AVoiceOverStreamer::GetLastLanguage(), 0) << "no locale: language 0";
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(AVoiceOverStreamerTest, SetsCycleThroughTheirLinesAndPlaceThemIn3D)
{
  m_pStreamer->Load("QuestVO", TTRUE, TFALSE);
  const TVector4 vAt(1.0f, 2.0f, 3.0f, 1.0f);
  for (int i = 0; i < 4; i++)
  {
    // The two parts are joined with an underscore to find the set "cow_moo".
    m_pStreamer->PlayNamed("cow", "moo", vAt);
    EXPECT_TRUE(m_pStreamer->IsPlayPending());
    Settle();
    EXPECT_TRUE(m_pStreamer->IsPlaying());
  }
  // Four plays of a three-line set wrap around: 3, 4, 5 and then 3 again.
  EXPECT_EQ(SubStreams(), (std::vector<int>{3, 4, 5, 3}));
  EXPECT_STREQ(AVoiceOverStreamer::GetLineName(), "cow_moo");
  // Read after the last play has settled, because the calls compared below must carry the channel
  // of that line.
  const int iChannel = m_pStreamer->GetCurrentSlot().m_iChannel;
  const std::vector<std::string> aPlaces = FMODLayer::FindCalls("FSOUND_3D_SetAttributes(");
  ASSERT_FALSE(aPlaces.empty());
  EXPECT_EQ(aPlaces.back(), "FSOUND_3D_SetAttributes(" + std::to_string(iChannel) + ",1,2,-3)");
  EXPECT_EQ(FMODLayer::FindCalls("FSOUND_3D_SetMinMaxDistance(").back(), "FSOUND_3D_SetMinMaxDistance(" + std::to_string(iChannel) + ",1.5,10000)");
  EXPECT_STREQ(m_pStreamer->GetCurrentSampleName(), "q3");
  EXPECT_EQ(m_pStreamer->GetLength(), 200);

  // A flat set: centre pan; unknown names play nothing.
  FMODLayer::ClearCalls();
  // The position is passed here as well, but a flat set ignores it: no 3D call, one pan.
  m_pStreamer->PlayNamed("hen", "cluck", vAt);
  Settle();
  EXPECT_EQ(FMODLayer::FindCalls("FSOUND_3D_SetAttributes(").size(), 0u);
  EXPECT_EQ(FMODLayer::FindCalls("FSOUND_SetPan(").size(), 1u);
  m_pStreamer->PlayNamed("dog", "woof", vAt);
  // A null name is accepted and, like an unknown one, leaves no line waiting.
  m_pStreamer->PlaySet(nullptr, vAt);
  EXPECT_FALSE(m_pStreamer->IsPlayPending());

  // A line by number at a place, then stopped.
  m_pStreamer->PlaySubStreamAt(7, TVector4(4.0f, 5.0f, -6.0f, 1.0f));
  Settle();
  EXPECT_EQ(FMODLayer::FindCalls("FSOUND_3D_SetAttributes(").back(), "FSOUND_3D_SetAttributes(" + std::to_string(m_pStreamer->GetCurrentSlot().m_iChannel) + ",4,5,6)");
  m_pStreamer->Stop();
  // Stop is only a request: the line no longer counts as playing, but the slot becomes ready in
  // the next Update.
  EXPECT_EQ(m_pStreamer->GetCurrentSlot().m_iState, AVoiceOverStreamer::STATE_STOPPING);
  EXPECT_FALSE(m_pStreamer->IsPlaying());
  m_pStreamer->Update(0.0f);
  EXPECT_EQ(m_pStreamer->GetCurrentSlot().m_iState, AVoiceOverStreamer::STATE_READY);
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(AVoiceOverStreamerTest, ThePauseHoldsTheLine)
{
  m_pStreamer->Load("data/sound/FSB/other.fsb", TTRUE, TFALSE);
  m_pStreamer->PlaySubStream(2, TFALSE);
  Settle();
  const int iChannel = m_pStreamer->GetCurrentSlot().m_iChannel;
  TBOOL bPaused = TTRUE;
  // The callback is static, so the streamer comes in as the first argument and the new pause state
  // through the pointer.
  EXPECT_TRUE(AVoiceOverStreamer::OnPauseChanged(m_pStreamer.get(), nullptr, &bPaused));
  EXPECT_TRUE(FSOUND_GetPaused(iChannel));
  bPaused = TFALSE;
  AVoiceOverStreamer::OnPauseChanged(m_pStreamer.get(), nullptr, &bPaused);
  EXPECT_FALSE(FSOUND_GetPaused(iChannel));
  EXPECT_EQ(m_pStreamer->GetTime(), 0);
  // 4,410 samples at 44,100 a second are 0.1 s, hence the 100 ms expected. Until the mixer runs,
  // the line's time stays at 0.
  FMODLayer::Mix(4410);
  EXPECT_EQ(m_pStreamer->GetTime(), 100);
}

TEST_F(AVoiceOverStreamerTest, APushedBankComesBackWhenTheNewOneCloses)
{
  m_pStreamer->Load("data/sound/FSB/other.fsb", TTRUE, TFALSE);
  m_pStreamer->PlaySubStream(1, TFALSE);
  Settle();
  // The pointer is kept to show later that the very same stream comes back and that the bank was
  // not opened a second time.
  FSOUND_STREAM* pOld = m_pStreamer->GetCurrentSlot().m_pStream;
  m_pStreamer->Load("data/sound/FSB/SS.fsb", TFALSE, TTRUE);
  EXPECT_EQ(m_pStreamer->GetSavedSlot().m_pStream, pOld);
  EXPECT_EQ(m_pStreamer->GetSavedSlot().m_iState, AVoiceOverStreamer::STATE_READY);
  EXPECT_NE(m_pStreamer->GetCurrentSlot().m_pStream, pOld);

  // While a bank is saved: no lines by set or place, no second push.
  m_pStreamer->PlaySubStreamAt(2, TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_FALSE(m_pStreamer->IsPlayPending());
  // There is one saved slot. A second push would overwrite the bank in it, so the request is
  // refused and SS.fsb stays current.
  m_pStreamer->Load("data/sound/FSB/QuestVO.fsb", TFALSE, TTRUE);
  EXPECT_STREQ(m_pStreamer->GetCurrentSlot().m_szFileName, "data/sound/fsb/ss.fsb");

  m_pStreamer->Unload(TFALSE);
  // Without waiting, the bank is still closing here; the saved one returns in the updates that
  // follow.
  EXPECT_EQ(m_pStreamer->GetCurrentSlot().m_iState, AVoiceOverStreamer::STATE_CLOSING);
  Settle();
  EXPECT_EQ(m_pStreamer->GetCurrentSlot().m_pStream, pOld);
  EXPECT_EQ(m_pStreamer->GetCurrentSlot().m_iState, AVoiceOverStreamer::STATE_READY);
  EXPECT_EQ(m_pStreamer->GetSavedSlot().m_pStream, nullptr);
  // Playing from the returned bank shows that its slot works again and is not merely filled in.
  m_pStreamer->PlaySubStream(4, TFALSE);
  Settle();
  EXPECT_STREQ(m_pStreamer->GetCurrentSampleName(), "o4");
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(AVoiceOverStreamerTest, APushNeitherHangsOnAFailedBankNorWaitsForEver)
{
  // A failed bank is closed and the new one takes its place.
  FMODLayer::ScriptOpenState("other.fsb", 0, FSOUND_OPEN_FAILED);
  m_pStreamer->Load("data/sound/FSB/other.fsb", TFALSE, TFALSE);
  // The push would normally save the current bank, but a failed one is not worth keeping: the
  // saved slot must stay empty.
  m_pStreamer->Load("data/sound/FSB/SS.fsb", TFALSE, TTRUE);
  EXPECT_EQ(m_pStreamer->GetSavedSlot().m_pStream, nullptr);
  EXPECT_STREQ(m_pStreamer->GetCurrentSlot().m_szFileName, "data/sound/fsb/ss.fsb");
  m_pStreamer->Unload(TTRUE);

  // A bank still opening after two seconds keeps its place.
  testsupport::TLogRecord oLog;
  // A million polls mean that the bank does not become ready within this test.
  FMODLayer::ScriptOpenState("QuestVO.fsb", 1000000, FSOUND_OPEN_READY);
  m_pStreamer->Load("QuestVO", TFALSE, TFALSE);
  // A bank can be set aside once it has opened, so the push waits for it. After two seconds it
  // gives up, logs a message and leaves both slots as they were.
  m_pStreamer->Load("data/sound/FSB/other.fsb", TFALSE, TTRUE);
  EXPECT_STREQ(m_pStreamer->GetCurrentSlot().m_szFileName, "questvo");
  EXPECT_EQ(m_pStreamer->GetSavedSlot().m_pStream, nullptr);
  EXPECT_TRUE(oLog.Saw("is still opening"));
}

TEST_F(AVoiceOverStreamerTest, SetCountsAndNextLinesStayWithinTheSet)
{
  // A count past twelve stops at twelve; the next line is taken within it.
  QuestVOSetDesc oLong{"pig_oink", {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3}, 0, 1.0f, 30, 200};
  QuestVOSetDesc oEmpty{"pig_none", {}, 0, 1.0f};
  WriteSets({oLong, oEmpty});
  m_pStreamer->Load("QuestVO", TTRUE, TFALSE);
  for (int i = 0; i < 3; i++)
  {
    m_pStreamer->PlayNamed("pig", "oink", TVector4(0.0f, 0.0f, 0.0f, 1.0f));
    Settle();
  }
  EXPECT_EQ(SubStreams(), (std::vector<int>{6, 7, 0}));
  m_pStreamer->PlayNamed("pig", "none", TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  // A set without lines has no next line to work out, so the request ends before anything is
  // queued.
  EXPECT_FALSE(m_pStreamer->IsPlayPending());
  // The built name is cut to 63 characters.
  m_pStreamer->PlayNamed(std::string(80, 'a').c_str(), "b", TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  // The joined name would have 82 characters (80 + 1 + 1), so the cut removes the underscore and
  // the "b" too. The name is kept although no such set exists.
  EXPECT_EQ(std::string(AVoiceOverStreamer::GetLineName()), std::string(63, 'a'));
}

TEST_F(AVoiceOverStreamerTest, DamagedSetFilesGiveNoSets)
{
  struct Case
  {
    const char* szName;
    int32_t iStoredNumSets;
  } aCases[] = {{"more sets than stored", 5}, {"a negative count", -7}};
  for (const Case& rCase : aCases)
  {
    // A new record for each case, so that the message of the first cannot satisfy the check of the
    // second.
    testsupport::TLogRecord oLog;
    WriteSets({{"cow_moo", {3}, 0, 1.0f}}, rCase.iStoredNumSets);
    // Loading the bank already in use does nothing, so without this unload the second case would
    // not read its damaged file.
    m_pStreamer->Unload(TTRUE);
    m_pStreamer->Load("QuestVO", TTRUE, TFALSE);
    // The file holds one good set, yet none is taken: a count that does not fit the data rejects
    // the whole file.
    EXPECT_EQ(m_pStreamer->GetNumSets(), 0) << rCase.szName;
    EXPECT_TRUE(oLog.Saw("QuestVO.kvz")) << rCase.szName;
    m_pStreamer->PlayNamed("cow", "moo", TVector4(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(m_pStreamer->IsPlayPending()) << rCase.szName;
  }
}

}  // namespace
