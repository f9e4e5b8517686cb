// Support of the scripted-sequence tests: a temporary folder for
// "Data/ScriptedSequence/", a controller with the actor table, sequences
// written by the fixture writer and loaded through the controller, and
// frames of the controller.
//
//   fixtures::SSeqWriter oWriter("Scene");
//   int iMaster = oWriter.AddTrack(0);
//   oWriter.Wait(iMaster, 0, 1.0f);
//   ASSeq* pScene = Play(oWriter);    // loaded, started, begun
//   Frames(3, 0.5f);
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Fixtures/SSeqWriter.h"
#include "Presentation/Sequences/ASSeq.h"
#include "Presentation/Sequences/ASSeqController.h"
#include "support/TAssertCounter.h"
#include "support/TLogRecord.h"
#include "support/TStringPoolScope.h"
#include "support/TTempFolder.h"

namespace sseqtest {

class SSeqTest : public ::testing::Test
{
protected:
  void SetUp() override;
  void TearDown() override;

  // The bytes as "Data/ScriptedSequence/<file>".
  void WriteSequence(const std::string& a_rFile, const std::vector<uint8_t>& a_rBytes);
  // Written as "<file base>.qmx", loaded by the controller, started by its
  // own name (no fade, the given sync rate) and begun with one frame; null
  // when it did not load.
  ASSeq* Play(const fixtures::SSeqWriter& a_rWriter, const std::string& a_rName, float a_fSyncRate = 0.0f);
  // Frames of the controller.
  void Frames(int a_iCount, float a_fDeltaTime);
  // The opcode of the track's current command.
  static int Opcode(const ASSeq* a_pSequence, int a_iTrack) { return a_pSequence->GetCommand(a_iTrack)->GetType(); }

  std::unique_ptr<testsupport::TTempFolder> m_pFolder;
  std::unique_ptr<testsupport::TStringPoolScope> m_pStrings;
  std::unique_ptr<testsupport::TAssertCounter> m_pAsserts;
  std::unique_ptr<testsupport::TLogRecord> m_pLog;
  std::unique_ptr<ASSeqController> m_pController;
  int m_iExpectedAsserts = 0;
};

}  // namespace sseqtest
