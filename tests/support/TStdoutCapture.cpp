/*
 * Points the stdout descriptor at a temporary file and puts the saved one back on destruction, so
 * writes that bypass stdio are caught too.
 */
#include "support/TStdoutCapture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace testsupport {

TStdoutCapture::TStdoutCapture()
{
  // Text buffered earlier must reach the old target, not the capture.
  fflush(stdout);
  char szName[] = "/tmp/vorlen-stdout-XXXXXX";
  m_iFileFd = mkstemp(szName);
  if (m_iFileFd < 0) throw std::runtime_error("mkstemp");
  unlink(szName);
  m_iSavedFd = dup(STDOUT_FILENO);
  dup2(m_iFileFd, STDOUT_FILENO);
}

TStdoutCapture::~TStdoutCapture()
{
  fflush(stdout);
  dup2(m_iSavedFd, STDOUT_FILENO);
  close(m_iSavedFd);
  close(m_iFileFd);
}

std::string TStdoutCapture::Text()
{
  fflush(stdout);
  std::string oText;
  char aBuffer[4096];
  off_t iOffset = 0;
  for (;;)
  {
    // Reading by explicit offset leaves alone the file position that stdout's writes share.
    ssize_t iRead = pread(m_iFileFd, aBuffer, sizeof(aBuffer), iOffset);
    if (iRead <= 0) break;
    oText.append(aBuffer, size_t(iRead));
    iOffset += iRead;
  }
  return oText;
}

}  // namespace testsupport
