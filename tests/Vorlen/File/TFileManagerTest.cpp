/*
 * Runs the file manager on real files in a temporary folder and checks which file system answers
 * for a name. SetUp writes one small file and creates the manager singleton, which TearDown
 * destroys again. OpenedBy opens a name, notes the system behind the file and destroys the file,
 * so routing can be compared as plain text. A recording system that opens nothing is placed ahead
 * of others in the search to show whether, and with which name, it was asked. Systems that a test
 * creates itself are gone before TearDown, while the manager still exists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "File/TFileManager.h"
#include "File/TMemFile.h"
#include "File/TNativeFileSystem.h"
#include "File/TNullFile.h"
#include "support/TAssertCounter.h"
#include "support/TTempFolder.h"

using namespace Vorlen;
using testsupport::TTempFolder;

namespace {

// Records the names it is offered and opens nothing.
class TRecordingFileSystem : public TFileSystem
{
public:
  // Mounts itself, so the manager has to exist first. The base class has stored the name by then,
  // which mounting needs for its check on duplicates.
  explicit TRecordingFileSystem(const char* a_szName) : TFileSystem(a_szName) { TFileManager::GetSingleton()->MountFileSystem(this); }

  // TNULL means that the file is not here, so the search goes on to the next system in the path.
  TFile* CreateFile(const TString8& a_rFileName, TUINT16) override
  {
    m_oNames.emplace_back(a_rFileName.GetString());
    return TNULL;
  }
  // Has nothing to do, as CreateFile never hands out a file.
  void DestroyFile(TFile*) override {}
  TString8 MakeInternalPath(const TString8& a_rPath) override { return TString8("rec:") + a_rPath.GetString(); }

  std::vector<std::string> m_oNames;
};

// Reads GetSize() bytes and leaves the file open; destroying it is up to the caller. An empty file
// is not read at all.
std::string ReadWhole(TFile* a_pFile)
{
  std::string oData(a_pFile->GetSize(), '\0');
  if (!oData.empty())
  {
    EXPECT_EQ(a_pFile->Read(oData.data(), TUINT32(oData.size())), oData.size());
  }
  return oData;
}

class TFileManagerTest : public testing::Test
{
protected:
  // The temporary folder is a member, so it exists before this runs and is removed after TearDown.
  // A failed ASSERT here keeps the test body from running without a manager.
  void SetUp() override
  {
    TTempFolder::MakeFolder("Data");
    TTempFolder::WriteFile("Data/a.kvz", "contents of a");
    ASSERT_TRUE(TFileManager::Create());
    m_pManager = TFileManager::GetSingleton();
    ASSERT_NE(m_pManager, nullptr);
  }

  void TearDown() override
  {
    TFileManager::Destroy();
    EXPECT_EQ(TFileManager::GetSingleton(), nullptr);
  }

  // The name of the system that opens a_szName, "" when none does.
  std::string OpenedBy(const char* a_szName, std::string* a_pData = nullptr)
  {
    // When nothing opens, *a_pData is left as it was, so a caller must check the returned name
    // before trusting the data.
    TFile* pFile = TFile::Create(a_szName, TFILEMODE_READ);
    if (!pFile) return "";
    if (a_pData) *a_pData = ReadWhole(pFile);
    // The name is copied before Destroy(), because it is reached through the file.
    std::string oName = pFile->GetFileSystem()->GetName().GetString();
    pFile->Destroy();
    return oName;
  }

  TTempFolder m_oFolder;
  TFileManager* m_pManager = nullptr;
};

}  // namespace

TEST_F(TFileManagerTest, StartsWithFourSystemsAndSearchesLocal)
{
  for (const char* szName : {"local", "abs", "null", "mem"}) EXPECT_NE(m_pManager->FindFileSystem(szName), nullptr) << szName;
  EXPECT_STREQ(m_pManager->GetSystemPath(), "local");
  EXPECT_STREQ(m_pManager->GetWorkingDirectory(), "/");

  std::string oPrefix = m_oFolder.Path();
  // The folder's path is turned to backslashes, the form in which a native system keeps its
  // prefix.
  for (char& rc : oPrefix)
    if (rc == '/') rc = '\\';
  EXPECT_STREQ(m_pManager->FindFileSystem("local")->GetPrefix(), oPrefix.c_str());
  EXPECT_STREQ(m_pManager->FindFileSystem("abs")->GetPrefix(), "");
}

TEST_F(TFileManagerTest, NamesOpenThroughTheirPrefixOrTheSearchedSystems)
{
  std::string oData;
  EXPECT_EQ(OpenedBy("local:Data/a.kvz", &oData), "local");
  EXPECT_EQ(oData, "contents of a");
  EXPECT_EQ(OpenedBy("Data/a.kvz", &oData), "local");
  EXPECT_EQ(oData, "contents of a");
  // Case and the kind of slash do not matter: this is still Data/a.kvz.
  EXPECT_EQ(OpenedBy("data\\A.KVZ", &oData), "local");
  EXPECT_EQ(oData, "contents of a");
  EXPECT_EQ(OpenedBy(("abs:" + m_oFolder.Path() + "/Data/a.kvz").c_str(), &oData), "abs");
  EXPECT_EQ(oData, "contents of a");

  TFile* pNull = TFile::Create("null:anything at all", TFILEMODE_READ);
  ASSERT_NE(pNull, nullptr);
  EXPECT_NE(dynamic_cast<TNullFile*>(pNull), nullptr);
  EXPECT_STREQ(pNull->GetFileSystem()->GetName(), "null");
  pNull->Destroy();

  TFile* pMem = TFile::Create("mem:Data/a.kvz", TFILEMODE_READ);
  ASSERT_NE(pMem, nullptr);
  ASSERT_NE(dynamic_cast<TMemFile*>(pMem), nullptr);
  EXPECT_EQ(pMem->GetSize(), 13u);
  // The length is given because the data is raw bytes, with no terminator to rely on. "contents of
  // a" has 13 characters.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(static_cast<TMemFile*>(pMem)->GetData()), 13), "contents of a");
  pMem->Destroy();

  EXPECT_EQ(OpenedBy("Data/missing.kvz"), "");
  EXPECT_EQ(OpenedBy("mem:Data/missing.kvz"), "");
}

TEST_F(TFileManagerTest, APrefixThatNamesASystemIsFinalAndOtherColonsGoToTheSearchedSystems)
{
  // "rec" stands before "local" in the path, so a name that reaches the search is offered to the
  // recorder first.
  TRecordingFileSystem* pRecorder = new TRecordingFileSystem("rec");
  m_pManager->SetSystemPath("rec;local");

  // "abs" refuses a drive letter; nothing else is asked.
  EXPECT_EQ(OpenedBy("abs:D:\\a.kvz"), "");
  EXPECT_EQ(OpenedBy("local:Data/missing.kvz"), "");
  // An empty record proves that a failed open through a known prefix does not fall back to the
  // search.
  EXPECT_TRUE(pRecorder->m_oNames.empty());

  // 'C' names no system: the whole name is offered to each searched system.
  EXPECT_EQ(OpenedBy("C:\\a.kvz"), "");
  EXPECT_EQ(pRecorder->m_oNames, std::vector<std::string>{"C:\\a.kvz"});

  // The searched systems are asked in the order of the path.
  EXPECT_EQ(OpenedBy("Data/a.kvz"), "local");
  EXPECT_EQ(pRecorder->m_oNames.back(), "Data/a.kvz");
  delete pRecorder;
}

TEST_F(TFileManagerTest, TheSystemPathIsSplitAtSemicolonsAndValidatedLazily)
{
  // Repeated, empty and unknown parts add nothing: "local;local" counts 1 and "nothing;null"
  // counts just "null". With "abs;local" both count and the first one opens the file.
  struct Case
  {
    const char* szPath;
    TINT32 iCount;
    const char* szOpener;
  };
  // Both native systems open relative names from the current folder.
  const Case aCases[] = {
      {"local", 1, "local"}, {"local;local", 1, "local"}, {"local;", 1, "local"}, {"abs;local", 2, "abs"},
      {"nothing;null", 1, "null"}, {"", 0, ""}, {";local", 1, "local"}, {"nothing", 0, ""},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szPath);
    m_pManager->SetSystemPath(rCase.szPath);
    // The open comes before the count, so the count is read after the path has been put to use.
    EXPECT_EQ(OpenedBy("Data/a.kvz"), rCase.szOpener);
    EXPECT_EQ(m_pManager->GetNumFileSystems(), rCase.iCount);
  }
}

TEST_F(TFileManagerTest, FileInfoGivesTheNativePath)
{
  const std::string oLocal = m_pManager->FindFileSystem("local")->GetPrefix().GetString();
  TNativeFileInfo oInfo;

  // One searched system answers without looking for the file.
  ASSERT_TRUE(m_pManager->GetFileInfo("Data/missing.fsb", oInfo));
  EXPECT_EQ(std::string(oInfo.m_strPath), oLocal + "\\Data\\missing.fsb");
  EXPECT_EQ(oInfo.m_uiOffset, 0u);
  EXPECT_EQ(oInfo.m_uiLength, 0u);

  // "mem" reports the native path its data comes from, the same as "local" would. "null" has no
  // path but still answers true.
  ASSERT_TRUE(m_pManager->GetFileInfo("mem:Data/a.kvz", oInfo));
  EXPECT_EQ(std::string(oInfo.m_strPath), oLocal + "\\Data\\a.kvz");
  ASSERT_TRUE(m_pManager->GetFileInfo("null:Data/a.kvz", oInfo));
  EXPECT_STREQ(oInfo.m_strPath, "");

  // With more than one, the file is probed and its system answers.
  TRecordingFileSystem* pRecorder = new TRecordingFileSystem("rec");
  m_pManager->SetSystemPath("rec;local");
  ASSERT_TRUE(m_pManager->GetFileInfo("Data/a.kvz", oInfo));
  EXPECT_EQ(std::string(oInfo.m_strPath), oLocal + "\\Data\\a.kvz");
  // The same missing name succeeded above with a single system; here it is probed and nobody opens
  // it.
  EXPECT_FALSE(m_pManager->GetFileInfo("Data/missing.fsb", oInfo));

  m_pManager->SetSystemPath("");
  EXPECT_FALSE(m_pManager->GetFileInfo("Data/a.kvz", oInfo));
  delete pRecorder;
}

TEST_F(TFileManagerTest, NativeInternalPaths)
{
  TNativeFileSystem* pGame = new TNativeFileSystem("game");
  pGame->SetPrefix("C:/Game/");
  EXPECT_STREQ(pGame->GetPrefix(), "C:\\Game\\");
  // Without a closing separator this time; joining adds it, as the first row shows.
  pGame->SetPrefix("C:\\Game");
  TFileSystem* pAbs = m_pManager->FindFileSystem("abs");

  struct Case
  {
    TFileSystem* pSystem;
    const char* szPath;
    const char* szResult;
  };
  // "." vanishes and "y/.." cancels out, but a leading ".." has nothing to cancel and stays,
  // without eating into the prefix. For "abs" a plain relative name gets a leading backslash,
  // while drive and server names keep their start.
  const Case aCases[] = {
      {pGame, "Data/x.kvz", "C:\\Game\\Data\\x.kvz"},
      {pGame, "../x", "C:\\Game\\..\\x"},
      {pGame, "/Data/./y/../x.kvz", "C:\\Game\\Data\\x.kvz"},
      {pAbs, "Data/x.kvz", "\\Data\\x.kvz"},
      {pAbs, "D:\\x", "D:\\x"},
      {pAbs, "\\\\server\\x", "\\\\server\\x"},
      {pAbs, "//server/x", "\\\\server\\x"},
  };
  for (const Case& rCase : aCases) EXPECT_STREQ(rCase.pSystem->MakeInternalPath(rCase.szPath), rCase.szResult) << rCase.szPath;
  EXPECT_STREQ(m_pManager->FindFileSystem("mem")->MakeInternalPath("Data/x"),
               m_pManager->FindFileSystem("local")->MakeInternalPath("Data/x"));
  delete pGame;
  // Deleting a system also takes it out of the manager's lookup.
  EXPECT_EQ(m_pManager->FindFileSystem("game"), nullptr);
}

TEST_F(TFileManagerTest, MountingTwiceIsReportedAndRefused)
{
  testsupport::TAssertCounter oCounter;
  TRecordingFileSystem* pDuplicate = new TRecordingFileSystem("local");
  EXPECT_TRUE(oCounter.Saw("TFileManager::FindFileSystem( a_pFileSystem->GetName() ) == TNULL"));
  // The first system of the name is still the one found.
  EXPECT_NE(m_pManager->FindFileSystem("local"), pDuplicate);

  // Forgets the asserts of the first mount, so the next check can be met only by the second.
  oCounter.Clear();
  // The constructor has already linked this object, so mounting it again trips the link check.
  m_pManager->MountFileSystem(pDuplicate);
  EXPECT_TRUE(oCounter.Saw("!a_pFileSystem->IsLinked()"));
  delete pDuplicate;
  EXPECT_EQ(OpenedBy("Data/a.kvz"), "local");

  // A copy, made or assigned, takes the names and stays out of the lists.
  TRecordingFileSystem oOriginal("copied");
  oOriginal.SetPrefix("C:/x");
  // Copying does not run the constructor that mounts, so the copy is unlinked and the original
  // stays the one found by name.
  TRecordingFileSystem oCopy(oOriginal);
  EXPECT_TRUE(oOriginal.IsLinked());
  EXPECT_FALSE(oCopy.IsLinked());
  EXPECT_STREQ(oCopy.GetName(), "copied");
  EXPECT_STREQ(oCopy.GetPrefix(), "C:\\x");
  // The cast picks the base class assignment, as the right side is a plain TFileSystem. The
  // recorded names are not touched.
  static_cast<TFileSystem&>(oCopy) = *m_pManager->FindFileSystem("local");
  EXPECT_FALSE(oCopy.IsLinked());
  EXPECT_STREQ(oCopy.GetName(), "local");
  EXPECT_EQ(m_pManager->FindFileSystem("copied"), &oOriginal);
}

TEST_F(TFileManagerTest, FolderListingsRemovalAndFolders)
{
  TNativeFileSystem* pLocal = static_cast<TNativeFileSystem*>(m_pManager->FindFileSystem("local"));
  EXPECT_TRUE(pLocal->MakeDirectory("Data\\Sub"));
  EXPECT_FALSE(pLocal->MakeDirectory("Data\\Sub"));
  // A path with ".." in it is refused.
  EXPECT_FALSE(pLocal->MakeDirectory("Data\\..\\Up"));

  // Entries of an unwanted kind answer false without ending the listing.
  auto List = [pLocal](const char* a_szFolder, TUINT16 a_uiFlags) {
    std::vector<std::string> oNames;
    TString8 strName;
    if (pLocal->GetFirstFile(a_szFolder, strName, a_uiFlags)) oNames.emplace_back(strName.GetString());
    // A fixed number of calls instead of a stop at the first false: when folders are listed, a.kvz
    // answers false and "Sub" comes after it. Ten calls are more than the four entries need.
    for (int i = 0; i < 10; i++)
      if (pLocal->GetNextFile(strName, a_uiFlags)) oNames.emplace_back(strName.GetString());
    return oNames;
  };
  EXPECT_EQ(List("data", TFileSystem::FileKind_File), std::vector<std::string>{"a.kvz"});
  EXPECT_EQ(List("Data/", TFileSystem::FileKind_Folder), (std::vector<std::string>{".", "..", "Sub"}));
  EXPECT_EQ(List("Data\\", TFileSystem::FileKind_File | TFileSystem::FileKind_Folder),
            (std::vector<std::string>{".", "..", "a.kvz", "Sub"}));
  EXPECT_TRUE(List("Missing", TFileSystem::FileKind_File).empty());

  EXPECT_TRUE(pLocal->RemoveFile("DATA\\A.kvz"));
  EXPECT_FALSE(TTempFolder::Exists("Data/a.kvz"));
  EXPECT_FALSE(pLocal->RemoveFile("Data\\a.kvz"));
  // RemoveFile works on files alone, so the folder survives the call.
  EXPECT_FALSE(pLocal->RemoveFile("Data\\Sub"));
  EXPECT_TRUE(TTempFolder::Exists("Data/Sub"));
}
