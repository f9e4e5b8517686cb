/*
 * Sets up a temporary data folder and a controller for a test, and carries a written sequence from
 * its bytes to a running scene. Play writes the file, loads and starts it through the controller
 * and runs one frame; the test then steps time with Frames.
 */
#include "Game/Presentation/Sequences/SSeqTestSupport.h"

#include "Fixtures/JWFWriter.h"
#include "Units/Core/ASSeqActorData.h"
#include "Win32/Win32File.h"

using namespace Vorlen;

namespace sseqtest {

void SSeqTest::SetUp()
{
  m_pFolder = std::make_unique<testsupport::TTempFolder>();
  m_pStrings = std::make_unique<testsupport::TStringPoolScope>();
  m_pAsserts = std::make_unique<testsupport::TAssertCounter>();
  m_pLog = std::make_unique<testsupport::TLogRecord>();
  m_pController = std::make_unique<ASSeqController>();
  m_pController->CreateActorSlots(ASSeqActorData::NUM_ACTOR_KINDS);
  testsupport::TTempFolder::MakeFolder("Data/ScriptedSequence");
}

void SSeqTest::TearDown()
{
  // The controller goes first, while the log and the assert counter still record what its end
  // reports.
  m_pController.reset();
  ASSeq::SetRealClock(nullptr);
  m_pLog.reset();
  EXPECT_EQ(m_pAsserts->Count(), m_iExpectedAsserts) << m_pAsserts->Describe();
  m_pAsserts.reset();
  m_pStrings.reset();
  m_pFolder.reset();
}

void SSeqTest::WriteSequence(const std::string& a_rFile, const std::vector<uint8_t>& a_rBytes)
{
  fixtures::WriteBytes("Data/ScriptedSequence/" + a_rFile, a_rBytes);
  Win32Layer::FlushPathCache();
}

ASSeq* SSeqTest::Play(const fixtures::SSeqWriter& a_rWriter, const std::string& a_rName, float a_fSyncRate)
{
  const std::string oFile = a_rName + ".qmx";
  WriteSequence(oFile, a_rWriter.Write());
  // The probe is loaded only to learn the sequence's own name, which may differ from the file's.
  ASSeq oProbe;
  if (!oProbe.Load(oFile.c_str(), TVector4()) || !m_pController->LoadSequence(oFile.c_str(), TVector4(0.0f, 0.0f, 0.0f, 1.0f))) return nullptr;
  if (!m_pController->StartSequence(oProbe.GetName(), oFile.c_str(), 0.0f, a_fSyncRate)) return nullptr;
  ASSeq* pSequence = m_pController->GetPlayingSequence(m_pController->GetNumPlayingSequences() - 1);
  // A frame of no time begins the scene without using up its waits.
  Frames(1, 0.0f);
  return pSequence;
}

void SSeqTest::Frames(int a_iCount, float a_fDeltaTime)
{
  for (int i = 0; i < a_iCount; i++) m_pController->OnUpdate(a_fDeltaTime);
}

}  // namespace sseqtest
