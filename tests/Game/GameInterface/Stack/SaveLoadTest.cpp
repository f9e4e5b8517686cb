// The save-file state: saves by temporary file and rename (the old save
// kept whole by a writer stopped before the rename or a full disc, a file a
// load refused set aside beside the new save), loads
// over several frames with their results and messages, damaged files, the
// save folder and its fallback, the hand-over to the next state, and the
// controller's save that asks first while a quest is assigned.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "Fixtures/SaveWriter.h"
#include "Fixtures/StoryWriter.h"
#include "Game/Helpers/GameFlowSupport.h"
#include "GameInterface/Play/ASleepCycleChooseState.h"
#include "GameInterface/Stack/SaveLoadSKU.h"
#include "Helpers/APlayerProgress.h"
#include "Helpers/ASimPersistData.h"
#include "Player/APlayerProfileManager.h"
#include "Quests/AQuestManager.h"
#include "support/TAssertCounter.h"
#include "support/TLogRecord.h"

using namespace Vorlen;
using gameflow::ReadBytes;
using gameflow::WriteBytes;

namespace {

typedef std::vector<unsigned char> Bytes;

// The native layer, with the temporary file's steps recorded, a hook
// before the rename, and writes or renames that fail (a full disc: the
// write leaves part of the file).
class RecordingLayer : public SaveLoadSKU::NativeFileLayer
{
public:
  TBOOL WriteFile(const char* a_szPath, const void* a_pBuffer, TUINT32 a_uiSize) override
  {
    m_aSteps.push_back(std::string("write ") + a_szPath + " " + std::to_string(a_uiSize));
    if (m_bFailWrite) return NativeFileLayer::WriteFile(a_szPath, a_pBuffer, a_uiSize / 2) && TFALSE;
    // A full disc: the bytes that fit are written, then the write fails.
    if (m_iRoomLeft >= 0 && a_uiSize > TUINT32(m_iRoomLeft))
    {
      NativeFileLayer::WriteFile(a_szPath, a_pBuffer, TUINT32(m_iRoomLeft));
      return TFALSE;
    }
    return NativeFileLayer::WriteFile(a_szPath, a_pBuffer, a_uiSize);
  }
  TBOOL ReplaceFile(const char* a_szFrom, const char* a_szTo) override
  {
    m_aSteps.push_back(std::string("rename ") + a_szFrom + " " + a_szTo);
    if (m_fnBeforeRename) m_fnBeforeRename();
    return !m_bFailRename && NativeFileLayer::ReplaceFile(a_szFrom, a_szTo);
  }

  std::vector<std::string> m_aSteps;
  std::function<void()> m_fnBeforeRename;
  // Bytes a write may still put on the disc; -1: no limit.
  int m_iRoomLeft = -1;
  bool m_bFailWrite = false;
  bool m_bFailRename = false;
};

class SaveLoadTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    SaveLoadSKU::SetFileLayer(&m_oLayer);
    m_oFolder = SaveLoadSKU::GetSaveDirectory();
    m_oPath = m_oFolder + "/savedata.pz";
    std::filesystem::remove_all(m_oFolder);
    m_oWorld.m_pProgress->SetCurrentSlotIndex(0);
    SaveLoadSKU::ResetRefusal();
  }

  void TearDown() override
  {
    SaveLoadSKU::ResetRefusal();
    m_oWorld.m_pStates->ResetStack();
    SaveLoadSKU::SetFileLayer(nullptr);
    SaveLoadSKU::Dev_SetSavePath(nullptr);
    std::filesystem::remove_all(m_oFolder);
  }

  // Inserts the state and updates it until its chain of steps has ended;
  // the frames taken. The state is still on the stack afterwards.
  int RunChain(SaveLoadSKU* a_pState)
  {
    m_oWorld.m_pStates->PushState(a_pState);
    int iFrames = 0;
    while (a_pState->GetCurrentStep() && iFrames < 100)
    {
      m_oWorld.m_pStates->OnUpdate(1.0f / 30.0f);
      iFrames++;
    }
    return iFrames;
  }

  // A save of the current game (with the profile in its slot), written.
  Bytes Save(TBOOL a_bSettingsOnly = TFALSE)
  {
    m_oWorld.m_pQuickSave->SaveProfileState();
    SaveLoadSKU* pSave = new SaveLoadSKU(m_oWorld.m_pProgress, TFALSE, TNULL);
    pSave->StartSave(TFALSE, a_bSettingsOnly, TFALSE);
    RunChain(pSave);
    m_iLastResult = pSave->GetResult();
    m_iLastMessage = pSave->GetLastMessage();
    m_oWorld.UpdateWhileOnStack(pSave);
    return ReadBytes(m_oPath);
  }

  // A load of the save file in the mode; its result.
  int Load(int* a_piFrames = nullptr)
  {
    SaveLoadSKU* pLoad = new SaveLoadSKU(m_oWorld.m_pProgress, TFALSE, TNULL);
    pLoad->StartLoad();
    const int iFrames = RunChain(pLoad);
    if (a_piFrames) *a_piFrames = iFrames;
    m_iLastResult = pLoad->GetResult();
    m_iLastMessage = pLoad->GetLastMessage();
    m_oWorld.UpdateWhileOnStack(pLoad);
    return m_iLastResult;
  }

  // The file as a fresh progress buffer would save it, changed by the
  // function and checksummed again.
  void WriteDamaged(const Bytes& a_rValid, const std::function<void(APlayerProgress&)>& a_fnDamage)
  {
    memcpy(m_oWorld.m_pProgress->GetSaveBuffer(), a_rValid.data(), a_rValid.size());
    a_fnDamage(*m_oWorld.m_pProgress);
    m_oWorld.m_pProgress->UpdateChecksum();
    WriteBytes(m_oPath, Bytes(m_oWorld.m_pProgress->GetSaveBuffer(), m_oWorld.m_pProgress->GetSaveBuffer() + 214532));
  }

  testsupport::TAssertCounter m_oAsserts;
  gameflow::FlowWorld m_oWorld;
  APlayerProfileManager m_oProfiles;
  ASimPersistData m_oPersist;
  RecordingLayer m_oLayer;
  std::string m_oFolder;
  std::string m_oPath;
  int m_iLastResult = -1;
  int m_iLastMessage = -1;
};

}  // namespace

TEST_F(SaveLoadTest, ASaveWritesTheWholeBufferThroughATemporaryFile)
{
  EXPECT_EQ(m_oFolder, gameflow::Folder() + "/data-home/pastrel/Save");
  m_oProfiles.GetMainProfile()->SetName(u"Wren");
  const Bytes aFile = Save();
  EXPECT_EQ(m_iLastResult, SaveLoadSKU::RESULT_SUCCESS);
  EXPECT_EQ(m_iLastMessage, SaveLoadSKU::MESSAGE_SAVED);
  ASSERT_EQ(aFile.size(), 214532u);
  EXPECT_EQ(m_oLayer.m_aSteps, (std::vector<std::string>{"write " + m_oPath + ".tmp 214532", "rename " + m_oPath + ".tmp " + m_oPath}));
  EXPECT_FALSE(std::filesystem::exists(m_oPath + ".tmp"));
  EXPECT_EQ(memcmp(aFile.data(), m_oWorld.m_pProgress->GetSaveBuffer(), aFile.size()), 0);
  EXPECT_TRUE(m_oWorld.m_pProgress->Validate());
  // The slot is in use and stamped with the date.
  const APlayerProgress::SaveSlot* pSlot = m_oWorld.m_pProgress->GetSlot(0);
  EXPECT_EQ(pSlot->m_uiInUse, 1);
  EXPECT_GE(pSlot->GetSaveDate() >> 16, 2024u);
  EXPECT_EQ(pSlot->GetSaveTime() & 0xFF, 0u);
  // The same game saves the same bytes but for the stamp and checksum.
  const Bytes aAgain = Save();
  EXPECT_EQ(memcmp(aAgain.data() + 16, aFile.data() + 16, 68 + 53608 - 16), 0);
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(SaveLoadTest, ALoadTakesItsFramesAndGivesTheGameBack)
{
  m_oProfiles.GetMainProfile()->SetName(u"Wren");
  m_oWorld.m_pProgress->SetUnk24(0x10);
  const Bytes aFile = Save();
  m_oWorld.m_pProgress->ClearAllSlots();
  m_oWorld.m_pProgress->SetUnk24(0x01);
  m_oWorld.m_pProgress->SetUnlockedFlags(0);

  int iFrames = 0;
  EXPECT_EQ(Load(&iFrames), SaveLoadSKU::RESULT_SUCCESS);
  EXPECT_GE(iFrames, 3);
  EXPECT_EQ(m_iLastMessage, SaveLoadSKU::MESSAGE_LOADED);
  EXPECT_EQ(m_oWorld.m_pProgress->GetSlot(0)->m_uiInUse, 1);
  // The header's progress words are added to the game's.
  EXPECT_EQ(m_oWorld.m_pProgress->GetUnk24(), 0x11u);
  EXPECT_EQ(m_oWorld.m_pProgress->GetUnlockedFlags(), 0x0040380Fu);

  // No file: nothing to load is no failure.
  std::filesystem::remove(m_oPath);
  EXPECT_EQ(Load(), SaveLoadSKU::RESULT_SUCCESS);
  EXPECT_EQ(m_iLastMessage, SaveLoadSKU::MESSAGE_LOAD_FAILED);
  // No folder: the chain ends at once.
  std::filesystem::remove_all(m_oFolder);
  EXPECT_EQ(Load(&iFrames), SaveLoadSKU::RESULT_SUCCESS);
  EXPECT_EQ(iFrames, 1);
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(SaveLoadTest, ShortDamagedAndCorruptFilesFailAndClearTheSlots)
{
  const Bytes aValid = Save();
  ASSERT_EQ(aValid.size(), 214532u);
  testsupport::TLogRecord oLog;

  struct Case
  {
    const char* szWhat;
    std::function<void(APlayerProgress&)> fnDamage;
  };
  auto Slot = [](APlayerProgress& a_rProgress) { return a_rProgress.GetSlot(0); };
  auto Set32 = [](TUINT8* a_pBytes, TUINT32 a_uiValue) { memcpy(a_pBytes, &a_uiValue, 4); };
  const TUINT32 uiProfile = TUINT32(AHackedQuickSave::GetSlotDataOffset(AHackedQuickSave::BUFFER_PROFILE));
  const Case aCases[] = {
      {"an in-use mark of 2", [&](APlayerProgress& p) { Slot(p)->m_uiInUse = 2; }},
      {"unknown slot flags", [&](APlayerProgress& p) { Slot(p)->m_uiFlags = 0x40; }},
      {"a gender of 9", [&](APlayerProgress& p) { Set32(Slot(p)->m_aProgressInfo, 9); }},
      {"a costume of 7", [&](APlayerProgress& p) { Set32(Slot(p)->m_aProgressInfo + 4, 7); }},
      {"an act of 4", [&](APlayerProgress& p) { Set32(Slot(p)->m_aProgressInfo + 8, 4); }},
      {"picture 13", [&](APlayerProgress& p) { Set32(Slot(p)->m_aProgressInfo + 12, 1u << 13); }},
      {"a buffer's cursor past its end", [&](APlayerProgress& p) { Set32(Slot(p)->m_aQuickSave + uiProfile - 4, 14337); }},
      {"a buffer's unknown flags", [&](APlayerProgress& p) { Set32(Slot(p)->m_aQuickSave + 8 + 25600, 0x80); }},
      {"the profile's gender", [&](APlayerProgress& p) { Set32(Slot(p)->m_aQuickSave + uiProfile, 7); }},
      {"the profile's costume", [&](APlayerProgress& p) { Set32(Slot(p)->m_aQuickSave + uiProfile + 4, 0xFFFFFFFF); }},
      {"the profile's record cut short",
       [&](APlayerProgress& p) { Set32(Slot(p)->m_aQuickSave + uiProfile - 4, 12); }},
      {"the language", [&](APlayerProgress& p) { Set32(p.GetSaveData()->m_aSettings + 16, 42); }},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szWhat);
    WriteDamaged(aValid, rCase.fnDamage);
    m_oWorld.m_pProgress->GetSlot(2)->m_uiInUse = 1;
    oLog.Clear();
    EXPECT_EQ(Load(), SaveLoadSKU::RESULT_FAILED);
    EXPECT_EQ(m_iLastMessage, SaveLoadSKU::MESSAGE_LOAD_FAILED);
    EXPECT_EQ(m_oWorld.m_pProgress->GetSlot(0)->m_uiInUse, 0);
    EXPECT_EQ(m_oWorld.m_pProgress->GetSlot(2)->m_uiInUse, 0);
    EXPECT_TRUE(oLog.Saw("is damaged")) << rCase.szWhat;
  }

  // A short file, and one with a wrong checksum.
  for (size_t uiSize : {size_t(0), size_t(68), size_t(214531)})
  {
    WriteBytes(m_oPath, Bytes(aValid.begin(), aValid.begin() + long(uiSize)));
    m_oWorld.m_pProgress->GetSlot(1)->m_uiInUse = 1;
    oLog.Clear();
    EXPECT_EQ(Load(), SaveLoadSKU::RESULT_FAILED) << uiSize;
    EXPECT_EQ(m_iLastMessage, SaveLoadSKU::MESSAGE_LOAD_FAILED);
    EXPECT_EQ(m_oWorld.m_pProgress->GetSlot(1)->m_uiInUse, 0);
    EXPECT_TRUE(oLog.Saw("is too short"));
  }
  Bytes aWrong = aValid;
  aWrong[12] ^= 0x01;
  WriteBytes(m_oPath, aWrong);
  oLog.Clear();
  EXPECT_EQ(Load(), SaveLoadSKU::RESULT_FAILED);
  EXPECT_TRUE(oLog.Saw("is not a save of this game"));
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(SaveLoadTest, OnlyARegularFileAtTheSavePathIsRead)
{
  std::filesystem::create_directories(m_oFolder);
  ASSERT_EQ(mkfifo(m_oPath.c_str(), 0600), 0);
  // A pipe with no writer: reading or copying it must not wait for one.
  SaveLoadSKU::NativeFileLayer oLayer;
  const std::string oCopy = m_oFolder + "/copy.pz";
  const std::function<bool()> aUses[] = {
      [&]() {
        char aBytes[16];
        TUINT32 uiRead = 0;
        return bool(oLayer.ReadFile(m_oPath.c_str(), aBytes, sizeof(aBytes), uiRead));
      },
      [&]() { return bool(oLayer.CopyFileNoOverwrite(m_oPath.c_str(), oCopy.c_str())); },
  };
  bool bBlocked = false;
  for (const auto& fnUse : aUses)
  {
    std::future<bool> oUse = std::async(std::launch::async, fnUse);
    if (oUse.wait_for(std::chrono::seconds(5)) == std::future_status::timeout)
    {
      ADD_FAILURE() << "the pipe was opened and waited on";
      bBlocked = true;
      close(open(m_oPath.c_str(), O_WRONLY));
    }
    EXPECT_FALSE(oUse.get());
  }
  EXPECT_FALSE(std::filesystem::exists(oCopy));
  if (!bBlocked)
  {
    m_oWorld.m_pProgress->GetSlot(1)->m_uiInUse = 1;
    EXPECT_EQ(Load(), SaveLoadSKU::RESULT_FAILED);
    EXPECT_EQ(m_oWorld.m_pProgress->GetSlot(1)->m_uiInUse, 1) << "the slots stay as they were";
  }

  // A folder in its place cannot be read either; the slots stay.
  std::filesystem::remove(m_oPath);
  std::filesystem::create_directories(m_oPath);
  m_oWorld.m_pProgress->GetSlot(1)->m_uiInUse = 1;
  testsupport::TLogRecord oLog;
  EXPECT_EQ(Load(), SaveLoadSKU::RESULT_FAILED);
  EXPECT_EQ(m_iLastMessage, SaveLoadSKU::MESSAGE_LOAD_FAILED);
  EXPECT_EQ(m_oWorld.m_pProgress->GetSlot(1)->m_uiInUse, 1);
  EXPECT_TRUE(oLog.Saw("cannot be read"));
  std::filesystem::remove_all(m_oPath);
}

TEST_F(SaveLoadTest, AWrittenFixtureLoadsIntoTheGame)
{
  fixtures::SaveSlot oSlot;
  oSlot.iSlot = 2;
  oSlot.oProfile.oName = u"Wren";
  oSlot.oProfile.iPickups = 77;
  oSlot.oProfile.oUsed = {{100, 1}};
  oSlot.aiProgress[0] = 1;
  std::filesystem::create_directories(m_oFolder);
  WriteBytes(m_oPath, fixtures::WriteSave({oSlot}));
  EXPECT_EQ(Load(), SaveLoadSKU::RESULT_SUCCESS);
  ASSERT_EQ(m_oWorld.m_pProgress->GetSlot(2)->m_uiInUse, 1);
  EXPECT_EQ(m_oWorld.m_pProgress->GetSlot(2)->GetProgressInfo(0), 1);

  // The slot's quick save gives the profile back.
  ASSERT_TRUE(m_oWorld.m_pQuickSave->LoadFromSlotData(m_oWorld.m_pProgress->GetSlot(2)->m_aQuickSave, APlayerProgress::QUICKSAVE_SIZE));
  m_oWorld.m_pQuickSave->GetBuffer(0)->SetFull(TTRUE);
  m_oWorld.m_pQuickSave->SetCurrentBufferIndex(0);
  m_oWorld.m_pQuickSave->LoadProfileState();
  EXPECT_EQ(std::u16string(m_oProfiles.GetMainProfile()->GetName().GetString()), u"Wren");
  EXPECT_EQ(m_oProfiles.GetMainProfile()->GetPickups(), 77);
  EXPECT_EQ(m_oProfiles.GetMainProfile()->GetNumUsedItems(), 1);
}

TEST_F(SaveLoadTest, ASaveWithoutASlotWritesTheFileAndReportsFailure)
{
  m_oWorld.m_pProgress->SetCurrentSlotIndex(-1);
  const Bytes aFile = Save();
  EXPECT_EQ(aFile.size(), 214532u);
  EXPECT_EQ(m_iLastMessage, SaveLoadSKU::MESSAGE_SAVE_FAILED);
  EXPECT_EQ(m_iLastResult, SaveLoadSKU::RESULT_NONE);
  // Only the settings were wanted: that is a success.
  const Bytes aSettings = Save(TTRUE);
  EXPECT_EQ(m_iLastMessage, SaveLoadSKU::MESSAGE_SAVED);
  EXPECT_EQ(m_iLastResult, SaveLoadSKU::RESULT_SUCCESS);
}

TEST_F(SaveLoadTest, ASaveThatFailsLeavesTheOldSaveAndNoTemporaryFile)
{
  m_oProfiles.GetMainProfile()->SetName(u"Old");
  const Bytes aOld = Save();
  ASSERT_EQ(aOld.size(), 214532u);
  // The folders made for the saves are the user's alone.
  struct stat oStat;
  ASSERT_EQ(stat(m_oFolder.c_str(), &oStat), 0);
  EXPECT_EQ(oStat.st_mode & 0777, 0700u);

  m_oProfiles.GetMainProfile()->SetName(u"New");
  for (bool bFailWrite : {true, false})
  {
    SCOPED_TRACE(bFailWrite ? "the write fails" : "the rename fails");
    m_oLayer.m_bFailWrite = bFailWrite;
    m_oLayer.m_bFailRename = !bFailWrite;
    EXPECT_EQ(Save(), aOld);
    EXPECT_EQ(m_iLastMessage, SaveLoadSKU::MESSAGE_SAVE_FAILED);
    EXPECT_FALSE(std::filesystem::exists(m_oPath + ".tmp"));
  }
  m_oLayer.m_bFailRename = false;
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(SaveLoadTest, AWriterStoppedBeforeTheRenameLeavesTheOldSave)
{
  m_oProfiles.GetMainProfile()->SetName(u"Old");
  const Bytes aOld = Save();
  ASSERT_EQ(aOld.size(), 214532u);

  m_oProfiles.GetMainProfile()->SetName(u"New");
  fflush(nullptr);
  const pid_t iChild = fork();
  ASSERT_GE(iChild, 0);
  if (iChild == 0)
  {
    // The process ends between the write and the rename.
    m_oLayer.m_fnBeforeRename = []() { _exit(0); };
    Save();
    _exit(3);
  }
  int iStatus = 0;
  ASSERT_EQ(waitpid(iChild, &iStatus, 0), iChild);
  ASSERT_TRUE(WIFEXITED(iStatus));
  EXPECT_EQ(WEXITSTATUS(iStatus), 0);
  EXPECT_EQ(ReadBytes(m_oPath), aOld);
  const Bytes aTemp = ReadBytes(m_oPath + ".tmp");
  EXPECT_EQ(aTemp.size(), 214532u);
  EXPECT_NE(aTemp, aOld);

  // The next save replaces both: the file is the game's new save.
  const Bytes aNew = Save();
  ASSERT_EQ(aNew.size(), 214532u);
  EXPECT_NE(aNew, aOld);
  EXPECT_EQ(memcmp(aNew.data(), m_oWorld.m_pProgress->GetSaveBuffer(), aNew.size()), 0);
  EXPECT_FALSE(std::filesystem::exists(m_oPath + ".tmp"));
  EXPECT_EQ(Load(), SaveLoadSKU::RESULT_SUCCESS);
}

TEST_F(SaveLoadTest, AWriteThatFillsTheDiscLeavesTheOldSave)
{
  m_oProfiles.GetMainProfile()->SetName(u"Old");
  const Bytes aOld = Save();
  ASSERT_EQ(aOld.size(), 214532u);

  m_oProfiles.GetMainProfile()->SetName(u"New");
  for (int iRoom : {0, 1000, 214531})
  {
    SCOPED_TRACE(iRoom);
    m_oLayer.m_iRoomLeft = iRoom;
    m_oLayer.m_aSteps.clear();
    EXPECT_EQ(Save(), aOld);
    EXPECT_EQ(m_iLastMessage, SaveLoadSKU::MESSAGE_SAVE_FAILED);
    EXPECT_NE(m_iLastResult, SaveLoadSKU::RESULT_SUCCESS);
    EXPECT_EQ(m_oLayer.m_aSteps, (std::vector<std::string>{"write " + m_oPath + ".tmp 214532"})) << "no rename";
  }

  // The old save still loads; with room again the new one is written.
  EXPECT_EQ(Load(), SaveLoadSKU::RESULT_SUCCESS);
  m_oLayer.m_iRoomLeft = -1;
  const Bytes aNew = Save();
  EXPECT_EQ(m_iLastResult, SaveLoadSKU::RESULT_SUCCESS);
  ASSERT_EQ(aNew.size(), 214532u);
  EXPECT_NE(aNew, aOld);
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

// A file a load refused is renamed beside the next save before the new one
// takes its place, once; the front end's notice is given once a run. A
// refused file that cannot be set aside is not overwritten.
TEST_F(SaveLoadTest, ARefusedSaveIsKeptBesideTheNextOneAndToldOnce)
{
  Load();
  EXPECT_FALSE(SaveLoadSKU::TakeUnreadableNotice()) << "no file is no refusal";
  Bytes aRefused = Save();
  ASSERT_EQ(aRefused.size(), 214532u);
  aRefused[68 + 1000] ^= 0x01;
  WriteBytes(m_oPath, aRefused);
  EXPECT_EQ(Load(), SaveLoadSKU::RESULT_FAILED);
  EXPECT_STREQ(SaveLoadSKU::GetRefusedPath(), m_oPath.c_str());

  // The save that cannot set it aside fails and leaves it.
  m_oLayer.m_bFailRename = true;
  m_oLayer.m_aSteps.clear();
  testsupport::TLogRecord oLog;
  EXPECT_EQ(Save(), aRefused);
  EXPECT_EQ(m_iLastMessage, SaveLoadSKU::MESSAGE_SAVE_FAILED);
  EXPECT_TRUE(oLog.Saw("cannot be kept aside"));
  EXPECT_EQ(m_oLayer.m_aSteps, (std::vector<std::string>{"write " + m_oPath + ".tmp 214532", "rename " + m_oPath + " " + m_oPath + ".bad"}));
  EXPECT_FALSE(std::filesystem::exists(m_oPath + ".tmp"));

  m_oLayer.m_bFailRename = false;
  m_oLayer.m_aSteps.clear();
  const Bytes aNew = Save();
  EXPECT_EQ(m_iLastResult, SaveLoadSKU::RESULT_SUCCESS);
  EXPECT_EQ(m_oLayer.m_aSteps, (std::vector<std::string>{"write " + m_oPath + ".tmp 214532", "rename " + m_oPath + " " + m_oPath + ".bad",
                                                         "rename " + m_oPath + ".tmp " + m_oPath}));
  EXPECT_EQ(ReadBytes(m_oPath + ".bad"), aRefused);
  EXPECT_EQ(Load(), SaveLoadSKU::RESULT_SUCCESS);
  EXPECT_EQ(ReadBytes(m_oPath), aNew);
  // Set aside once: the next save replaces its own file.
  m_oLayer.m_aSteps.clear();
  Save();
  EXPECT_EQ(m_oLayer.m_aSteps.size(), 2u);
  EXPECT_EQ(ReadBytes(m_oPath + ".bad"), aRefused);

  EXPECT_TRUE(SaveLoadSKU::TakeUnreadableNotice());
  EXPECT_FALSE(SaveLoadSKU::TakeUnreadableNotice());
  // Another refusal in the same run is not told again, but its file is kept.
  WriteBytes(m_oPath, Bytes(aNew.begin(), aNew.begin() + 68));
  EXPECT_EQ(Load(), SaveLoadSKU::RESULT_FAILED);
  EXPECT_FALSE(SaveLoadSKU::TakeUnreadableNotice());
  Save();
  EXPECT_EQ(ReadBytes(m_oPath + ".bad").size(), 68u);
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

// While a quest is assigned a save asks first: the sleep-cycle choice in
// its notice mode, and nothing is written; a forced or a settings-only save
// goes ahead, and so does any save once no quest is assigned.
TEST_F(SaveLoadTest, WhileAQuestIsAssignedTheSaveAsksFirst)
{
  using fixtures::PropertyNode;
  std::filesystem::create_directories("Data/Quests");
  WriteBytes("Data/QuestLst.kvz", fixtures::QuestListFile({"story"}));
  WriteBytes("Data/Quests/story.kvz",
             fixtures::QuestFile({{"q0", PropertyNode::Block({{"name", PropertyNode::String("Errand")}, {"qgiver", PropertyNode::String("hen")}})}}));
  WriteBytes("Data/Quests/tier_data.kvz", fixtures::TierDataFile({{0, 0, "Errand"}}));
  AQuestManager* pQuests = new AQuestManager;
  ASSERT_TRUE(pQuests->Create());
  AQuestInstance* pErrand = pQuests->AssignQuest(nullptr, TPString8("Errand"));
  ASSERT_NE(pErrand, nullptr);

  struct Case
  {
    bool bFirst, bForce, bSettingsOnly, bAsks;
  };
  const Case aCases[] = {{false, false, false, true}, {true, false, false, true}, {false, true, false, false}, {false, false, true, false}};
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(testing::Message() << rCase.bFirst << rCase.bForce << rCase.bSettingsOnly);
    std::filesystem::remove(m_oPath);
    m_oWorld.m_pStates->SaveCurrentGameState(rCase.bFirst, rCase.bForce, rCase.bSettingsOnly);
    AGameState* pState = m_oWorld.m_pStates->GetCurrentState();
    if (rCase.bAsks)
    {
      ASSERT_TRUE(pState->IsA(&TGetClass(ASleepCycleChooseState)));
      EXPECT_TRUE(static_cast<ASleepCycleChooseState*>(pState)->IsNoticeMode());
      for (int i = 0; i < 4; i++) m_oWorld.m_pStates->OnUpdate(1.0f / 30.0f);
      EXPECT_FALSE(std::filesystem::exists(m_oPath));
      m_oWorld.m_pStates->ResetStack();
    }
    else
    {
      ASSERT_TRUE(pState->IsA(&TGetClass(SaveLoadSKU)));
      m_oWorld.UpdateWhileOnStack(pState);
      EXPECT_TRUE(std::filesystem::exists(m_oPath));
    }
  }

  pQuests->RemoveQuest(pErrand, TFALSE, TFALSE);
  m_oWorld.m_pStates->SaveCurrentGameState(TFALSE, TFALSE, TFALSE);
  EXPECT_TRUE(m_oWorld.m_pStates->IsCurrentState(&TGetClass(SaveLoadSKU)));
  m_oWorld.m_pStates->ResetStack();
  delete pQuests;
  std::filesystem::remove_all("Data/Quests");
  std::filesystem::remove("Data/QuestLst.kvz");
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(SaveLoadTest, TheNextStateAndTheModes)
{
  // Mode 2 with no file: the result is 1 and the next state takes over.
  AGameState* pNext = new AGameState;
  SaveLoadSKU* pLoad = new SaveLoadSKU(m_oWorld.m_pProgress, TTRUE, pNext);
  pLoad->StartMode2();
  EXPECT_FALSE(pLoad->GetBackground()->IsVisible());
  RunChain(pLoad);
  EXPECT_TRUE(pLoad->GetBackground()->IsVisible());
  EXPECT_EQ(pLoad->GetResult(), SaveLoadSKU::RESULT_SUCCESS);
  m_oWorld.m_pStates->OnUpdate(1.0f / 30.0f);
  EXPECT_EQ(m_oWorld.m_pStates->GetCurrentState(), pNext);
  m_oWorld.m_pStates->ResetStack();

  // Cancelled before its chain ends, a mode-2 load drops its next state
  // and clears the slots.
  Save();
  ASSERT_EQ(m_oWorld.m_pProgress->GetSlot(0)->m_uiInUse, 1);
  pLoad = new SaveLoadSKU(m_oWorld.m_pProgress, TFALSE, new AGameState);
  pLoad->StartMode2();
  m_oWorld.m_pStates->PushState(pLoad);
  pLoad->Cancel();
  m_oWorld.m_pStates->OnUpdate(1.0f / 30.0f);
  pLoad->Cancel();
  m_oWorld.UpdateWhileOnStack(pLoad);
  EXPECT_EQ(m_oWorld.m_pStates->GetNumStates(), 1);
  EXPECT_EQ(m_oWorld.m_pProgress->GetSlot(0)->m_uiInUse, 0);

  // Idle: removed at the first update. A load is silent; a save shows its
  // message while it runs.
  SaveLoadSKU* pIdle = new SaveLoadSKU(m_oWorld.m_pProgress, TFALSE, TNULL);
  EXPECT_EQ(pIdle->GetMode(), SaveLoadSKU::MODE_IDLE);
  m_oWorld.m_pStates->PushState(pIdle);
  EXPECT_EQ(pIdle->GetCurrentStep(), nullptr);
  EXPECT_EQ(m_oWorld.UpdateWhileOnStack(pIdle), 1);
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

namespace {

// A program path so long that the save file's path does not fit.
class LongPathLayer : public SaveLoadSKU::NativeFileLayer
{
public:
  TUINT32 GetModuleFileName(char* a_szOut, TUINT32 a_uiSize) override
  {
    const std::string oPath = gameflow::Folder() + "/" + std::string(252 - gameflow::Folder().size() - 3, 'd') + "/p";
    snprintf(a_szOut, a_uiSize, "%s", oPath.c_str());
    return TUINT32(strlen(a_szOut));
  }
};

}  // namespace

TEST_F(SaveLoadTest, APathThatDoesNotFitIsNotUsed)
{
  testsupport::TLogRecord oLog;
  LongPathLayer oLayer;
  SaveLoadSKU::SetFileLayer(&oLayer);
  EXPECT_EQ(strlen(SaveLoadSKU::GetSaveDirectory()), 255u);
  SaveLoadSKU* pSave = new SaveLoadSKU(m_oWorld.m_pProgress, TFALSE, TNULL);
  EXPECT_FALSE(pSave->IsSavePathUsable());
  EXPECT_STREQ(pSave->GetSavePath(), "");
  EXPECT_TRUE(oLog.Saw("the save folder's path is too long"));
  pSave->StartSave(TFALSE, TTRUE, TFALSE);
  RunChain(pSave);
  EXPECT_EQ(pSave->GetLastMessage(), SaveLoadSKU::MESSAGE_SAVE_FAILED);
  EXPECT_EQ(pSave->GetResult(), SaveLoadSKU::RESULT_NONE);
  m_oWorld.UpdateWhileOnStack(pSave);
  // A load finds no folder: nothing is loaded, and nothing fails.
  EXPECT_EQ(Load(), SaveLoadSKU::RESULT_SUCCESS);
  SaveLoadSKU::SetFileLayer(&m_oLayer);
  std::filesystem::remove_all(gameflow::Folder() + "/" + std::string(252 - gameflow::Folder().size() - 3, 'd'));
}

TEST_F(SaveLoadTest, TheDeveloperSavePathNamesItsFolder)
{
  SaveLoadSKU::Dev_SetSavePath("here\\saves/dev.pz");
  SaveLoadSKU oState(m_oWorld.m_pProgress, TFALSE, TNULL);
  EXPECT_STREQ(oState.GetSavePath(), "here\\saves/dev.pz");
  EXPECT_STREQ(oState.GetSaveDirectoryOfState(), "here\\saves");
  SaveLoadSKU::Dev_SetSavePath("a/b\\c.pz");
  SaveLoadSKU oOther(m_oWorld.m_pProgress, TFALSE, TNULL);
  EXPECT_STREQ(oOther.GetSaveDirectoryOfState(), "a/b");
  // Longer than 260 characters: refused, logged.
  SaveLoadSKU::Dev_SetSavePath(std::string(300, 'x').c_str());
  EXPECT_STREQ(SaveLoadSKU::Dev_GetSavePath(), "");
}

namespace {

// A Windows machine in a folder: "C:\..." paths map below it, and the
// program's own folder cannot be written.
class WindowsLayer : public SaveLoadSKU::NativeFileLayer
{
public:
  explicit WindowsLayer(const std::string& a_rRoot) : m_oRoot(a_rRoot) {}

  std::string Map(const char* a_szPath) const
  {
    std::string oPath(a_szPath);
    if (oPath.size() >= 2 && oPath[1] == ':') oPath = m_oRoot + "/" + oPath[0] + oPath.substr(2);
    for (char& c : oPath)
      if (c == '\\') c = '/';
    return oPath;
  }
  bool IsReadOnly(const char* a_szPath) const { return std::string(a_szPath).rfind("C:\\Games\\Pastrel", 0) == 0 && m_bProgramReadOnly; }

  TUINT32 GetModuleFileName(char* a_szOut, TUINT32 a_uiSize) override
  {
    snprintf(a_szOut, a_uiSize, "C:\\Games\\Pastrel\\pastrel.exe");
    return TUINT32(strlen(a_szOut));
  }
  const char* GetEnvironment(const char* a_szName) override
  {
    return strcmp(a_szName, "LOCALAPPDATA") == 0 ? "C:\\Users\\Ann\\AppData\\Local" : nullptr;
  }
  TBOOL MakeDirectory(const char* a_szPath) override
  {
    m_aMade.push_back(a_szPath);
    if (IsReadOnly(a_szPath) || (m_bFallbackReadOnly && !IsReadOnly(a_szPath))) return TFALSE;
    return mkdir(Map(a_szPath).c_str(), 0755) == 0;
  }
  TBOOL GetAttributes(const char* a_szPath, TBOOL& a_rbDirectory) override { return NativeFileLayer::GetAttributes(Map(a_szPath).c_str(), a_rbDirectory); }
  TBOOL CanCreateFile(const char* a_szPath) override
  {
    if (IsReadOnly(a_szPath) || m_bFallbackReadOnly) return TFALSE;
    return NativeFileLayer::CanCreateFile(Map(a_szPath).c_str());
  }
  TBOOL CopyFileNoOverwrite(const char* a_szFrom, const char* a_szTo) override
  {
    return NativeFileLayer::CopyFileNoOverwrite(Map(a_szFrom).c_str(), Map(a_szTo).c_str());
  }

  std::string m_oRoot;
  bool m_bProgramReadOnly = true;
  bool m_bFallbackReadOnly = false;
  std::vector<std::string> m_aMade;
};

}  // namespace

TEST(SaveFolder, AProgramFolderThatCannotBeWrittenFallsBackToTheVirtualStore)
{
  const std::string oRoot = gameflow::Folder() + "/windows";
  std::filesystem::remove_all(oRoot);
  std::filesystem::create_directories(oRoot + "/C/Games/Pastrel/Save");
  std::filesystem::create_directories(oRoot + "/C/Users/Ann/AppData/Local/VirtualStore/Games/Pastrel/Save");
  WriteBytes(oRoot + "/C/Games/Pastrel/Save/savedata.pz", Bytes{1, 2, 3});
  WriteBytes(oRoot + "/C/Games/Pastrel/Save/Quelbrook.cfg", Bytes{'n', 'e', 'w'});
  // Already in the fallback: never overwritten.
  WriteBytes(oRoot + "/C/Users/Ann/AppData/Local/VirtualStore/Games/Pastrel/Save/Quelbrook.cfg", Bytes{'o', 'l', 'd'});

  testsupport::TLogRecord oLog;
  WindowsLayer oLayer(oRoot);
  SaveLoadSKU::SetFileLayer(&oLayer);
  EXPECT_STREQ(SaveLoadSKU::GetSaveDirectory(), "C:\\Users\\Ann\\AppData\\Local\\VirtualStore\\Games\\Pastrel\\Save");
  const std::string oFallback = oRoot + "/C/Users/Ann/AppData/Local/VirtualStore/Games/Pastrel/Save/";
  EXPECT_EQ(ReadBytes(oFallback + "savedata.pz"), (Bytes{1, 2, 3}));
  EXPECT_EQ(ReadBytes(oFallback + "Quelbrook.cfg"), (Bytes{'o', 'l', 'd'}));
  EXPECT_FALSE(std::filesystem::exists(oFallback + "Quelbrook_dev.cfg"));
  EXPECT_TRUE(oLog.Saw("C:\\Games\\Pastrel\\Save isn't writable, saving to C:\\Users\\Ann\\AppData\\Local\\VirtualStore\\Games\\Pastrel\\Save"));
  // Every folder along the fallback was made, from its fourth character on.
  EXPECT_EQ(oLayer.m_aMade[0], "C:\\Users");
  // Chosen once: asked again, the folder is not tried again.
  const size_t uiMade = oLayer.m_aMade.size();
  SaveLoadSKU::GetSaveDirectory();
  EXPECT_EQ(oLayer.m_aMade.size(), uiMade);

  // Neither folder writable: the program's own, with one warning.
  SaveLoadSKU::ResetSaveDirectory();
  oLayer.m_bFallbackReadOnly = true;
  oLog.Clear();
  EXPECT_STREQ(SaveLoadSKU::GetSaveDirectory(), "C:\\Games\\Pastrel\\Save");
  EXPECT_EQ(oLog.Count("is writable"), 1);
  SaveLoadSKU::GetSaveDirectory();
  EXPECT_EQ(oLog.Count("is writable"), 1);

  // A writable program folder is used as it is.
  SaveLoadSKU::ResetSaveDirectory();
  oLayer.m_bProgramReadOnly = false;
  oLayer.m_bFallbackReadOnly = false;
  EXPECT_STREQ(SaveLoadSKU::GetSaveDirectory(), "C:\\Games\\Pastrel\\Save");
  SaveLoadSKU::SetFileLayer(nullptr);
}
